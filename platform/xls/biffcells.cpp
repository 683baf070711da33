#include "platform/xls/biffcells.h"

#include "platform/xls/xlscells.h"

#include <QDate>
#include <QHash>
#include <QtEndian>

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qb::xls {

namespace {

enum : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kMulRk = 0x00BD,
    kNumber = 0x0203,
    kRk = 0x027E,
    kDateMode = 0x0022,
    kContinue = 0x003C,
    kCodePage = 0x0042,
    kBoundSheet = 0x0085,
    kXf = 0x00E0,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kFormat = 0x041E,
    kArray = 0x0221,
    kTable = 0x0236,
    kSharedFormula = 0x04BC,
    kBof = 0x0809,
};

struct Record {
    quint16 id = 0;
    QByteArrayView data;
};

// The records of the stream from `pos` on; stops at the stream's end or at a
// record that runs past it.
class Records {
  public:
    Records(QByteArrayView stream, qsizetype pos) : m_s(stream), m_pos(pos) {}
    bool next(Record* r) {
        if (m_pos < 0 || m_pos + 4 > m_s.size()) return false;
        const quint16 id = qFromLittleEndian<quint16>(m_s.data() + m_pos);
        const quint16 len = qFromLittleEndian<quint16>(m_s.data() + m_pos + 2);
        if (m_pos + 4 + len > m_s.size()) return false;
        *r = {id, m_s.sliced(m_pos + 4, len)};
        m_pos += 4 + len;
        return true;
    }
    // The next record's id without reading it; 0 at the end.
    quint16 peek() const {
        return m_pos + 4 <= m_s.size() ? qFromLittleEndian<quint16>(m_s.data() + m_pos) : 0;
    }

  private:
    QByteArrayView m_s;
    qsizetype m_pos;
};

quint16 u16(QByteArrayView d, qsizetype at) {
    return at + 2 <= d.size() ? qFromLittleEndian<quint16>(d.data() + at) : 0;
}
quint32 u32(QByteArrayView d, qsizetype at) {
    return at + 4 <= d.size() ? qFromLittleEndian<quint32>(d.data() + at) : 0;
}

// Eight-bit text of a BIFF5 workbook in its code page.
QString codePageText(QByteArrayView bytes, int codePage) {
    if (bytes.isEmpty()) return QString();
    // Some writers mark a BIFF5 workbook UTF-16 and store its texts so.
    if (codePage == 1200) {
        QString text;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            text.append(QChar(qFromLittleEndian<quint16>(bytes.data() + i)));
        return text;
    }
    if (codePage == 367 || codePage == 0) return QString::fromLatin1(bytes);
    const QByteArray name = codePage == 949 ? QByteArrayLiteral("CP949") : "CP" + QByteArray::number(codePage);
    iconv_t cd = iconv_open("UTF-8", name.constData());
    if (cd == iconv_t(-1)) return QString::fromLatin1(bytes);
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // A byte the code page does not know stands as "?".
        ++in;
        --inLeft;
        if (outLeft == 0) break;
        *o++ = '?';
        --outLeft;
    }
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

// A BIFF8 text of `chars` characters starting with its option byte at `pos`
// of `parts[0]`, continued in the later parts, each of which starts with an
// option byte of its own.
QString unicodeText(const QList<QByteArrayView>& parts, qsizetype pos, qsizetype chars) {
    QString out;
    for (qsizetype part = 0; part < parts.size() && out.size() < chars; ++part) {
        const QByteArrayView d = parts[part];
        if (pos >= d.size()) break;
        const quint8 flags = quint8(d[pos]);
        qsizetype at = pos + 1;
        if (part == 0) {
            if (flags & 0x08) at += 2; // rich text runs
            if (flags & 0x04) at += 4; // phonetic data
        }
        const int width = flags & 1 ? 2 : 1;
        for (; out.size() < chars && at + width <= d.size(); at += width)
            out.append(width == 2 ? QChar(qFromLittleEndian<quint16>(d.data() + at)) : QChar(uchar(d[at])));
        pos = 0;
    }
    return out;
}

// Whether a number format shows dates and times; the built-in ones by their
// number (with those of East Asian versions), the others by their codes.
enum class Shown { Number, Date, Time, DateTime };

Shown formatShows(int index, const QString& code) {
    if ((index >= 14 && index <= 17) || (index >= 27 && index <= 31) || (index >= 34 && index <= 36) ||
        (index >= 50 && index <= 58))
        return Shown::Date;
    if ((index >= 18 && index <= 21) || index == 32 || index == 33 || (index >= 45 && index <= 47))
        return Shown::Time;
    if (index == 22) return Shown::DateTime;
    if (code.isEmpty() || code.compare(u"General", Qt::CaseInsensitive) == 0) return Shown::Number;
    bool date = false, time = false, month = false;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // the next character is shown as it is
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0) break;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (inside == u"h" || inside == u"hh" || inside == u"m" || inside == u"mm" || inside == u"s" || inside == u"ss")
                time = true;
            i = end;
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        } else if (c == u';') {
            break; // the first section decides
        }
    }
    if (month && !time) date = true;
    if (date && time) return Shown::DateTime;
    if (date) return Shown::Date;
    if (time) return Shown::Time;
    return Shown::Number;
}

QString two(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

// A serial day as readXls gives dates, the day the spreadsheet shows for it;
// empty when it is none (before 1900 or after 9999).
QString dateText(double serial, bool from1904, Shown shown) {
    if (!std::isfinite(serial) || serial < 0) return QString();
    qint64 seconds = qint64(std::llround(serial * 86400.0));
    qint64 days = seconds / 86400;
    seconds %= 86400;
    QDate day;
    if (from1904)
        day = QDate(1904, 1, 1).addDays(days);
    else if (days >= 61)
        day = QDate(1899, 12, 30).addDays(days);
    else
        day = QDate(1899, 12, 31).addDays(days);
    if (day.year() > 9999) return QString();
    const QString time =
        two(int(seconds / 3600)) + u':' + two(int(seconds / 60 % 60)) + u':' + two(int(seconds % 60));
    // Spreadsheets count the 29th of February 1900 as a day (serial 60), as
    // an old one did; it is shown so, and no reader takes it for a date.
    const QString date = !from1904 && days == 60
                             ? QStringLiteral("1900-02-29")
                             : QString::number(day.year()).rightJustified(4, u'0') + u'-' + two(day.month()) + u'-' +
                                   two(day.day());
    switch (shown) {
    case Shown::Time:
        return time;
    case Shown::DateTime:
        return date + u' ' + time;
    default:
        return date;
    }
}

// A formula's number as the spreadsheet shows it: 15 significant digits, so
// that =1001*1.1 gives 1101.1, not 1101.1000000000001.
QString shownNumber(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return numberText(std::strtod(buf, nullptr));
}

// The number an RK value holds: a 30-bit integer or the high bits of a
// double, either maybe in hundredths.
double rkValue(quint32 rk) {
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100.0 : value;
}

QString errorName(quint8 code) {
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#ERR%1").arg(code);
    }
}

} // namespace

QList<BiffCell> formulaCells(QByteArrayView stream) {
    QList<BiffCell> out;
    Records globals(stream, 0);
    Record r;
    if (!globals.next(&r) || r.id != kBof) return out;
    const bool biff8 = u16(r.data, 0) == 0x0600;
    if (!biff8 && u16(r.data, 0) != 0x0500) return out;
    int codePage = 1252;
    bool from1904 = false;
    QHash<int, QString> formats;
    QList<int> xfFormats;
    qsizetype sheetAt = -1;
    while (globals.next(&r) && r.id != kEof) {
        switch (r.id) {
        case kCodePage:
            codePage = u16(r.data, 0);
            break;
        case kDateMode:
            from1904 = u16(r.data, 0) == 1;
            break;
        case kFormat:
            if (biff8)
                formats.insert(u16(r.data, 0), unicodeText({r.data}, 4, u16(r.data, 2)));
            else if (r.data.size() >= 3)
                formats.insert(u16(r.data, 0), codePageText(r.data.sliced(3, std::min<qsizetype>(uchar(r.data[2]), r.data.size() - 3)), codePage));
            break;
        case kXf:
            xfFormats.append(u16(r.data, 2));
            break;
        case kBoundSheet:
            if (sheetAt < 0 && r.data.size() >= 6 && quint8(r.data[5]) == 0) sheetAt = u32(r.data, 0);
            break;
        default:
            break;
        }
    }
    if (sheetAt <= 0 || sheetAt >= stream.size()) return out;
    auto shownOf = [&](int xf) {
        const int format = xf >= 0 && xf < xfFormats.size() ? xfFormats[xf] : 0;
        return formatShows(format, formats.value(format));
    };

    Records sheet(stream, sheetAt);
    if (!sheet.next(&r) || r.id != kBof) return out;
    int depth = 1; // charts inside the sheet come as sheets of their own
    while (depth > 0 && sheet.next(&r)) {
        if (r.id == kBof) {
            ++depth;
            continue;
        }
        if (r.id == kEof) {
            --depth;
            continue;
        }
        if (depth > 1 || r.data.size() < 8) continue;
        // A number cell in a date format: the day as the spreadsheet shows it.
        const auto dateCell = [&](quint32 row, quint16 column, int xf, double value) {
            const Shown shown = shownOf(xf);
            if (shown == Shown::Number) return;
            BiffCell cell;
            cell.row = row;
            cell.column = column;
            cell.text = dateText(value, from1904, shown);
            if (!cell.text.isEmpty()) out.append(cell);
        };
        if (r.id == kNumber && r.data.size() >= 14) {
            dateCell(u16(r.data, 0), u16(r.data, 2), u16(r.data, 4), qFromLittleEndian<double>(r.data.data() + 6));
            continue;
        }
        if (r.id == kRk && r.data.size() >= 10) {
            dateCell(u16(r.data, 0), u16(r.data, 2), u16(r.data, 4), rkValue(u32(r.data, 6)));
            continue;
        }
        if (r.id == kMulRk) {
            const quint16 row = u16(r.data, 0);
            quint16 column = u16(r.data, 2);
            for (qsizetype at = 4; at + 6 <= r.data.size() - 2; at += 6, ++column)
                dateCell(row, column, u16(r.data, at), rkValue(u32(r.data, at + 2)));
            continue;
        }
        BiffCell cell;
        cell.row = u16(r.data, 0);
        cell.column = u16(r.data, 2);
        const int xf = u16(r.data, 4);
        if (r.id == kBoolErr) {
            const quint8 value = quint8(r.data[6]);
            const bool error = quint8(r.data[7]) != 0;
            cell.flag = error ? CellFlag::Error : CellFlag::Boolean;
            cell.text = error ? errorName(value) : value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            out.append(cell);
        } else if (r.id == kFormula && r.data.size() >= 14) {
            const QByteArrayView result = r.data.sliced(6, 8);
            if (u16(result, 6) != 0xFFFF) {
                const double value = qFromLittleEndian<double>(result.data());
                const Shown shown = shownOf(xf);
                if (shown != Shown::Number) cell.text = dateText(value, from1904, shown);
                if (cell.text.isEmpty()) cell.text = shownNumber(value);
            } else {
                switch (quint8(result[0])) {
                case 0: // a text, in the STRING record that follows (none for an empty one)
                    // past the shared or array formula the cell may head
                    while ((sheet.peek() == kSharedFormula || sheet.peek() == kArray || sheet.peek() == kTable) &&
                           sheet.next(&r)) {
                    }
                    if (sheet.peek() == kString && sheet.next(&r)) {
                        const qsizetype chars = u16(r.data, 0);
                        if (biff8) {
                            QList<QByteArrayView> parts{r.data};
                            while (sheet.peek() == kContinue && sheet.next(&r))
                                parts.append(r.data);
                            cell.text = unicodeText(parts, 2, chars);
                        } else {
                            cell.text = r.data.size() < 2 ? QString() : codePageText(r.data.sliced(2, std::min(chars, r.data.size() - 2)), codePage);
                        }
                    }
                    break;
                case 1:
                    cell.flag = CellFlag::Boolean;
                    cell.text = result[2] ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    break;
                case 2:
                    cell.flag = CellFlag::Error;
                    cell.text = errorName(quint8(result[2]));
                    break;
                default: // an empty text
                    break;
                }
                if (cell.text.isEmpty() && cell.flag == CellFlag::None) cell.flag = CellFlag::Empty;
            }
            out.append(cell);
        }
    }
    return out;
}

} // namespace qb::xls
