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
#include <optional>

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

// What a formula's tokens tell of its value without its cells: the kind of
// value its last operation gives, and the value itself where the formula
// only joins constants ("12"&"34" gives "1234"). A program that writes
// formulas without their values leaves results that a spreadsheet may save
// again as they were (a 0 for a text); this tells such a result from one
// that can be the formula's.
enum class Gives { Unknown, Number, Text, Boolean };

struct FormulaShape {
    Gives gives = Gives::Unknown;
    std::optional<QString> joined;
};

// The bytes after a token's id; -1 for a token this reader does not know.
qsizetype tokenSize(QByteArrayView f, qsizetype at, bool biff8) {
    const quint8 id = quint8(f[at]);
    if (id >= 0x80) return -1;
    if (id >= 0x20) {
        switch ((id & 0x1F) | 0x20) {
        case 0x20: // an array of constants (its values follow the tokens)
            return 7;
        case 0x21: // a function of fixed arguments
        case 0x29: // a reference expression's length
            return 2;
        case 0x22: // a function of variable arguments
            return 3;
        case 0x23: // a name
            return biff8 ? 4 : 14;
        case 0x24: // cell references
        case 0x2A:
        case 0x2C:
            return biff8 ? 4 : 3;
        case 0x25: // area references
        case 0x2B:
        case 0x2D:
            return biff8 ? 8 : 6;
        case 0x26: // reference expressions
        case 0x27:
        case 0x28:
            return 6;
        case 0x39: // an external name
            return biff8 ? 6 : 24;
        case 0x3A: // references to other sheets
        case 0x3C:
            return biff8 ? 6 : 17;
        case 0x3B:
        case 0x3D:
            return biff8 ? 10 : 20;
        default:
            return -1;
        }
    }
    if (id == 0x01 || id == 0x02) return 4; // a shared, array or table formula's cell
    if (id >= 0x03 && id <= 0x16) return 0; // operators, parentheses, a missing argument
    switch (id) {
    case 0x17: { // a text constant
        if (at + 1 >= f.size()) return -1;
        const qsizetype chars = quint8(f[at + 1]);
        if (!biff8) return 1 + chars;
        if (at + 2 >= f.size()) return -1;
        return 2 + chars * (f[at + 2] & 1 ? 2 : 1);
    }
    case 0x19: { // an attribute: spaces, the jumps of IF and CHOOSE, SUM of one argument
        if (at + 3 >= f.size()) return -1;
        return quint8(f[at + 1]) & 0x04 ? 3 + 2 * (qsizetype(u16(f, at + 2)) + 1) : 3;
    }
    case 0x1C: // an error
    case 0x1D: // TRUE or FALSE
        return 1;
    case 0x1E: // a whole number
        return 2;
    case 0x1F: // a number
        return 8;
    default:
        return -1;
    }
}

// Functions that give a text, by their number in the file.
bool givesText(int function) {
    switch (function) {
    case 13:  // DOLLAR
    case 14:  // FIXED
    case 30:  // REPT
    case 31:  // MID
    case 48:  // TEXT
    case 111: // CHAR
    case 112: // LOWER
    case 113: // UPPER
    case 114: // PROPER
    case 115: // LEFT
    case 116: // RIGHT
    case 118: // TRIM
    case 119: // REPLACE
    case 120: // SUBSTITUTE
    case 162: // CLEAN
    case 207: // REPLACEB
    case 208: // LEFTB
    case 209: // RIGHTB
    case 210: // MIDB
    case 336: // CONCATENATE
        return true;
    default:
        return false;
    }
}

FormulaShape formulaShape(QByteArrayView f, bool biff8, int codePage) {
    FormulaShape shape;
    // Constants as texts while the formula only joins them; none once it
    // does anything else.
    std::optional<QStringList> stack = QStringList();
    int last = -1; // the last token that computes
    for (qsizetype at = 0; at < f.size();) {
        const qsizetype size = tokenSize(f, at, biff8);
        if (size < 0 || at + 1 + size > f.size()) return {};
        const quint8 id = quint8(f[at]);
        const quint8 attribute = id == 0x19 ? quint8(f[at + 1]) : 0;
        // Parentheses and spaces compute nothing; neither do the jumps of IF
        // and CHOOSE, which come before the function itself.
        const bool computes = id != 0x15 && (id != 0x19 || attribute == 0x10);
        if (computes) last = int(at);
        if (stack && computes) {
            switch (id) {
            case 0x17: {
                const qsizetype chars = quint8(f[at + 1]);
                stack->append(biff8 ? unicodeText({f}, at + 2, chars)
                                    : codePageText(f.sliced(at + 2, chars), codePage));
                break;
            }
            case 0x1E:
                stack->append(QString::number(u16(f, at + 1)));
                break;
            case 0x1F:
                stack->append(shownNumber(qFromLittleEndian<double>(f.data() + at + 1)));
                break;
            case 0x1D:
                stack->append(f[at + 1] ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                break;
            case 0x08:
                if (stack->size() < 2) return {};
                {
                    const QString right = stack->takeLast();
                    stack->last() += right;
                }
                break;
            default:
                stack.reset();
                break;
            }
        }
        at += 1 + size;
    }
    if (last < 0) return {};
    const quint8 id = quint8(f[last]);
    const quint8 base = id >= 0x20 ? quint8((id & 0x1F) | 0x20) : id;
    if ((id >= 0x03 && id <= 0x07) || (id >= 0x12 && id <= 0x14) || id == 0x1E || id == 0x1F)
        shape.gives = Gives::Number;
    else if ((id >= 0x09 && id <= 0x0E) || id == 0x1D)
        shape.gives = Gives::Boolean;
    else if (id == 0x08 || id == 0x17 || (base == 0x21 && givesText(u16(f, last + 1))) ||
             (base == 0x22 && givesText(u16(f, last + 2) & 0x7FFF)))
        shape.gives = Gives::Text;
    if (shape.gives == Gives::Text && stack && stack->size() == 1) shape.joined = stack->first();
    return shape;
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
    // The tokens of shared and array formulas by their first cell.
    QHash<std::pair<int, int>, QByteArrayView> shared;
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
            const QByteArrayView formula = r.data;
            const QByteArrayView result = formula.sliced(6, 8);
            // The tokens of a shared or array formula come once, after the
            // first of its cells; the others point at that cell.
            while ((sheet.peek() == kSharedFormula || sheet.peek() == kArray || sheet.peek() == kTable) &&
                   sheet.next(&r)) {
                const qsizetype at = r.id == kSharedFormula ? 8 : r.id == kArray ? 12 : -1;
                if (at >= 0 && r.data.size() >= at + 2)
                    shared.insert({u16(r.data, 0), quint8(r.data[4])},
                                  r.data.sliced(at + 2, std::min<qsizetype>(u16(r.data, at), r.data.size() - at - 2)));
            }
            QByteArrayView tokens;
            if (formula.size() >= 22)
                tokens = formula.sliced(22, std::min<qsizetype>(u16(formula, 20), formula.size() - 22));
            if (tokens.size() >= 5 && tokens[0] == 0x01) tokens = shared.value({u16(tokens, 1), u16(tokens, 3)});
            const FormulaShape shape = formulaShape(tokens, biff8, codePage);

            // The result stored with the formula: a number, a text in the
            // STRING record that follows (an empty one without), a truth or
            // an error; a text whose record is missing is none.
            enum class Stored { Number, Text, Boolean, Error, None } stored = Stored::None;
            const double value = qFromLittleEndian<double>(result.data());
            QString text;
            if (u16(result, 6) != 0xFFFF) {
                stored = Stored::Number;
            } else {
                switch (quint8(result[0])) {
                case 0:
                    if (sheet.peek() == kString && sheet.next(&r)) {
                        stored = Stored::Text;
                        const qsizetype chars = u16(r.data, 0);
                        if (biff8) {
                            QList<QByteArrayView> parts{r.data};
                            while (sheet.peek() == kContinue && sheet.next(&r))
                                parts.append(r.data);
                            text = unicodeText(parts, 2, chars);
                        } else {
                            text = r.data.size() < 2 ? QString() : codePageText(r.data.sliced(2, std::min(chars, r.data.size() - 2)), codePage);
                        }
                    }
                    break;
                case 1:
                    stored = Stored::Boolean;
                    break;
                case 2:
                    stored = Stored::Error;
                    break;
                case 3: // an empty text
                    stored = Stored::Text;
                    break;
                default:
                    break;
                }
            }
            const auto truth = [&](bool yes) {
                cell.flag = CellFlag::Boolean;
                cell.text = yes ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            };
            // Whether the stored result can be what the formula gives.
            bool fits = false;
            switch (stored) {
            case Stored::Error:
                fits = true;
                cell.flag = CellFlag::Error;
                cell.text = errorName(quint8(result[2]));
                break;
            case Stored::Number:
                if (shape.gives == Gives::Boolean && (value == 0 || value == 1)) {
                    // a spreadsheet that keeps a comparison's truth as 1 or 0
                    fits = true;
                    truth(value == 1);
                } else if (shape.gives == Gives::Unknown || shape.gives == Gives::Number) {
                    fits = true;
                    const Shown shown = shownOf(xf);
                    if (shown != Shown::Number) cell.text = dateText(value, from1904, shown);
                    if (cell.text.isEmpty()) cell.text = shownNumber(value);
                }
                break;
            case Stored::Boolean:
                fits = shape.gives == Gives::Unknown || shape.gives == Gives::Boolean;
                if (fits) truth(result[2] != 0);
                break;
            case Stored::Text:
                // An empty text where constants are joined is no result either.
                fits = (shape.gives == Gives::Unknown || shape.gives == Gives::Text) &&
                       !(text.isEmpty() && shape.joined);
                cell.text = text;
                break;
            case Stored::None:
                break;
            }
            if (!fits) {
                cell.text = shape.joined.value_or(QString());
                if (!shape.joined) cell.flag = CellFlag::NoValue;
            }
            if (cell.text.isEmpty() && cell.flag == CellFlag::None) cell.flag = CellFlag::Empty;
            out.append(cell);
        }
    }
    return out;
}

} // namespace qb::xls
