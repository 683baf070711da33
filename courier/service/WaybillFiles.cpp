/*
 * Builds and reads the text files of a waybill run: a job file with ten header lines and a line
 * per parcel, and a result file that pairs parcel keys with waybill numbers. Both are CP949 text,
 * written with CR LF, and reading stops at the job-end line or at the end of the file. Keys have a
 * fixed width, so what follows them is found by position, while a record's fields are found by
 * their separator, which is therefore blanked out of the values. The header's lines are turned
 * into typed settings in a separate step, which can refuse them.
 */
#include "courier/service/WaybillFiles.h"

#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/text/cp949.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace qb::courier {
namespace {

const QByteArray kCrLf("\r\n");

// Blanks and control characters off both ends, as the program trims.
QString trimmed(const QString& text) {
    // Only codes up to 32 count as blank, so a wide or no-break space stays. A text of nothing but
    // blanks comes out empty.
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

// The lines of a text file: split at LF, a CR before it dropped; a last line
// without a line end counts, the empty piece after a final line end does not.
QStringList textLines(QByteArrayView bytes) {
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        // Splitting the bytes before decoding is sound, as the second byte of a CP949 character is
        // never a CR or LF.
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0) end = bytes.size();
        qsizetype stop = end;
        // The bound keeps an empty line from looking at the byte before its own start.
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines << cp949::decode(bytes.sliced(start, stop - start));
        start = next;
    }
    return lines;
}

bool isJobEnd(const QString& line) {
    return trimmed(line) == QLatin1String(kJobEnd);
}

} // namespace

// A separator inside a value would shift the fields after it, and a line break would cut the
// parcel's line in two. Each becomes one blank, so the length stays.
QString WaybillRecord::cleanField(const QString& value) {
    QString v = value;
    for (QChar& c : v)
        if (c == QChar(kWaybillSeparator) || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return v;
}

QString WaybillRecord::text() const {
    QString out;
    for (int i = 0; i < FieldCount; ++i) {
        if (i > 0) out += QChar(kWaybillSeparator);
        out += cleanField(fields[size_t(i)]);
    }
    return out;
}

// Parts beyond FieldCount are ignored, too few give nothing. Empty fields keep their place, so
// what text() wrote comes back field by field.
std::optional<WaybillRecord> WaybillRecord::split(const QString& text) {
    const QStringList parts = text.split(QChar(kWaybillSeparator));
    if (parts.size() < FieldCount) return std::nullopt;
    WaybillRecord r;
    for (int i = 0; i < FieldCount; ++i)
        r.fields[size_t(i)] = parts[i];
    return r;
}

// Exactly kWaybillKeyWidth (16) characters: "AB12" gets 12 blanks, a longer key is cut. The width
// counts characters, not CP949 bytes.
QString WaybillJobFile::lineKey(const QString& key) {
    const QString k = trimmed(key);
    if (k.size() >= kWaybillKeyWidth) return k.left(kWaybillKeyWidth);
    return k + QString(kWaybillKeyWidth - k.size(), QLatin1Char(' '));
}

QByteArray WaybillJobFile::encode() const {
    QByteArray out;
    for (const QString& h : header) {
        // A line break inside a setting would shift every line after it.
        QString line = h;
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out += cp949::encode(line) + kCrLf;
    }
    // No separator stands between key and record; the padded key alone marks where the record
    // begins.
    for (const WaybillParcel& p : parcels)
        out += cp949::encode(lineKey(p.key) + p.record.text()) + kCrLf;
    out += QByteArray(kJobEnd) + kCrLf;
    return out;
}

// `error` may be null and is left alone when the write succeeds.
bool WaybillJobFile::write(const QString& path, QString* error) const {
    const fileio::Written written = fileio::writeWhole(paths::native(path), encode());
    if (!written && error) *error = written.message();
    return written.ok();
}

// Accepts a file that is too short: the header then has fewer lines and there are no parcels.
// WaybillJobHeader::read is what refuses such a header.
WaybillJobFile::Lines WaybillJobFile::parse(QByteArrayView bytes) {
    const QStringList lines = textLines(bytes);
    Lines out;
    out.header = lines.mid(0, HeaderLines);
    for (qsizetype i = HeaderLines; i < lines.size(); ++i) {
        if (isJobEnd(lines[i])) break;
        out.parcels << lines[i];
    }
    return out;
}

// Reads the number a text starts with and ignores the rest: " -3.5kg" gives -3.5, "1,200" gives 1,
// and a text without a leading number gives 0.
double leadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const auto digit = [&](qsizetype at) {
        return at < n && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9');
    };
    QString number;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) number += text[i++];
    // Counts digits on both sides of the point, so ".5" is a number while a lone sign or point
    // gives 0.
    qsizetype digits = 0;
    for (; digit(i); ++i, ++digits)
        number += text[i];
    if (i < n && text[i] == QLatin1Char('.')) {
        number += text[i++];
        for (; digit(i); ++i, ++digits)
            number += text[i];
    }
    if (digits == 0) return 0;
    // An exponent counts only with a digit after its letter and sign.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) ++j;
        // "2e3x" is thus 2000, but "2ex" stays 2.
        if (digit(j)) {
            number += text.mid(i, j - i);
            for (i = j; digit(i); ++i)
                number += text[i];
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok) return value;
    // Out of range: too large is infinite, too small is nothing.
    return std::isinf(value) ? value : 0.0;
}

// The messages count lines from 1, the list from 0: the sixth line is lines[5]. Texts are taken
// untrimmed.
std::optional<WaybillJobHeader> WaybillJobHeader::read(const QStringList& lines, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    if (lines.size() < WaybillJobFile::HeaderLines)
        return fail(
            QStringLiteral("작업 파일의 머리글이 %1줄뿐입니다 (10줄이어야 합니다).").arg(lines.size()));
    WaybillJobHeader h;
    h.strPrtGb = lines[0];
    h.strPrtNm = lines[1];
    h.strEdiComCd = lines[2];
    h.strUserId = lines[3];
    h.strPwd = lines[4];
    h.printType = lines[8];
    h.printName = lines[9];

    // Nearest integer, halves to the even one.
    const double count = leadingNumber(lines[5]);
    const double rounded = std::isfinite(count) ? std::nearbyint(count) : count;
    // Tested after rounding: "32767.4" passes as 32767, while "32767.5" becomes 32768 and is
    // refused. An infinite count fails here too.
    if (!(rounded >= std::numeric_limits<qint16>::min() && rounded <= std::numeric_limits<qint16>::max()))
        return fail(QStringLiteral("작업 파일 6번째 줄의 값이 범위를 벗어났습니다: \"%1\"").arg(lines[5]));
    h.iCnt = qint16(rounded);
    for (int line : {7, 8}) {
        const float value = float(leadingNumber(lines[line - 1]));
        // Tested after narrowing, since "1e39" is finite as a double but infinite as a float.
        if (!std::isfinite(value))
            return fail(QStringLiteral("작업 파일 %1번째 줄의 값이 범위를 벗어났습니다: \"%2\"")
                            .arg(line)
                            .arg(lines[line - 1]));
        (line == 7 ? h.pTop : h.pLeft) = value;
    }
    return h;
}

WaybillRunFiles waybillRunFiles(const QString& folder, const QString& stamp) {
    return {paths::join(folder, stamp + QStringLiteral("S.TXT")),
            paths::join(folder, stamp + QStringLiteral("R.TXT"))};
}

// The quote is at position 0, the key at 1 to 16, " - " at 17 to 19 and the number from 20 on;
// parse() relies on these positions.
QByteArray WaybillResultFile::line(const QString& key, const QString& number) {
    QString key16 = key.left(kWaybillKeyWidth);
    key16 += QString(kWaybillKeyWidth - key16.size(), QLatin1Char(' '));
    return cp949::encode(QLatin1Char('"') + key16 + QStringLiteral(" - ") + number + QLatin1Char('"')) +
           kCrLf;
}

QList<WaybillResultLine> WaybillResultFile::parse(QByteArrayView bytes) {
    QList<WaybillResultLine> out;
    for (const QString& line : textLines(bytes)) {
        if (isJobEnd(line)) break;
        WaybillResultLine r;
        r.key = line.mid(1, kWaybillKeyWidth);
        // 21 characters are the frame without a number: two quotes, the key and " - ". An 11-digit
        // number makes a line of 32, and 32 - 21 takes its 11 digits without the closing quote.
        r.number = line.size() > 21 ? line.mid(20, line.size() - 21) : QString();
        // A line without key or number is passed over, and the lines after it still count.
        if (trimmed(r.key).isEmpty() || trimmed(r.number).isEmpty()) continue;
        out << r;
    }
    return out;
}

// Tells three cases apart: no file (`found` false, no error), a file that cannot be opened
// (`found` true with `error`), and a file read, whose list may be empty.
WaybillResultFile::Read WaybillResultFile::read(const QString& path) {
    Read r;
    const QString file = paths::native(path);
    if (!QFile::exists(file)) return r;
    r.found = true;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString() + QStringLiteral(": ") + path;
        return r;
    }
    r.lines = parse(f.readAll());
    return r;
}

} // namespace qb::courier
