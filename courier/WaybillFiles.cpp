/*
 * Writes and reads the two text files of a waybill run: the job file, with header lines, one line
 * per parcel and an end line, and the result file, which pairs parcel keys with waybill numbers.
 * Both are code page 949, and both parsers stop at the end line. Meaning hangs on position, so
 * line breaks and separators inside values are blanked before writing, and keys are brought to a
 * fixed width.
 */
#include "courier/WaybillFiles.h"

#include "platform/fs/paths.h"
#include "platform/text/cp949.h"

#include <QFile>
#include <QSaveFile>

namespace qb::courier {
namespace {

const QByteArray kCrLf("\r\n");

// Blanks and control characters off both ends, as the program trims.
QString trimmed(const QString& text) {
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
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0) end = bytes.size();
        qsizetype stop = end;
        // The test against start keeps an empty line from looking at the byte before it.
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

// Each separator or line break becomes one blank, so the value keeps its length and the record its
// number of fields.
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

// Unlike WaybillResultFile::line, this trims the key before cutting or padding it.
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
    for (const WaybillParcel& p : parcels)
        out += cp949::encode(lineKey(p.key) + p.record.text()) + kCrLf;
    out += QByteArray(kJobEnd) + kCrLf;
    return out;
}

// QSaveFile replaces the target only at commit, so a failed write leaves an existing file as it
// was.
bool WaybillJobFile::write(const QString& path, QString* error) const {
    QSaveFile f(paths::native(path));
    if (!f.open(QIODevice::WriteOnly) || f.write(encode()) < 0 || !f.commit()) {
        if (error) *error = f.errorString() + QStringLiteral(": ") + path;
        return false;
    }
    return true;
}

WaybillJobFile::Lines WaybillJobFile::parse(QByteArrayView bytes) {
    const QStringList lines = textLines(bytes);
    Lines out;
    out.header = lines.mid(0, HeaderLines);
    // The end line is looked for only after the header, so a setting with the same text does not
    // cut the job short.
    for (qsizetype i = HeaderLines; i < lines.size(); ++i) {
        if (isJobEnd(lines[i])) break;
        out.parcels << lines[i];
    }
    return out;
}

WaybillRunFiles waybillRunFiles(const QString& folder, const QString& stamp) {
    return {paths::join(folder, stamp + QStringLiteral("S.TXT")),
            paths::join(folder, stamp + QStringLiteral("R.TXT"))};
}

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
        // With a 16-character key, position 0 is the opening quote, 1 to 16 the key and 17 to 19
        // the " - ". The number starts at 20 and the closing quote is left off: a line of 24
        // characters gives 24 - 21 = 3.
        r.number = line.size() > 21 ? line.mid(20, line.size() - 21) : QString();
        if (trimmed(r.key).isEmpty() || trimmed(r.number).isEmpty()) continue;
        out << r;
    }
    return out;
}

// A missing file gives found = false and no error; a file that exists but cannot be opened gives
// found = true with the error text.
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
