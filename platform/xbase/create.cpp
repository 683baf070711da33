/*
 * Builds a new, empty table on disk from a field list. begin() fixes the path, the options and the
 * number of fields, addField() checks and collects the definitions, and execute() turns them into
 * a header and writes the files. The order is enforced: m_begun refuses the later steps until
 * begin() has succeeded, and execute() wants exactly the announced number of fields. createTable()
 * runs the same sequence over a finished list.
 */
#include "platform/xbase/create.h"

#include "platform/seams/clock.h"
#include "platform/xbase/header.h"
#include "platform/xbase/memo.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qb::xbase {
namespace {

Status fieldError(const char* text) { return {ErrorCode::BadValue, QString::fromLatin1(text)}; }

// Letters are tested as plain ASCII ranges, so the locale plays no part and the lead byte of a
// Hangul syllable is refused.
bool validName(const QByteArray& n) {
    if (n.isEmpty() || n.size() > 10) return false;
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!isLetter(n[0])) return false;
    for (char c : n)
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

bool validLength(char type, int len, int dec) {
    switch (type) {
    case 'C': return len >= 1 && len <= 254 && dec == 0;
    // Decimals need room for the point and one digit before it: length 5 takes up to 3 (9.999),
    // length 2 takes none.
    case 'N': return len >= 1 && len <= 20 && (dec == 0 || (dec >= 1 && dec <= len - 2));
    case 'L': return len == 1 && dec == 0;
    case 'D': return len == 8 && dec == 0;
    case 'M': return len == 10 && dec == 0;
    default: return false;
    }
}

} // namespace

Status TableCreator::begin(const QString& path, int fieldCount, const CreateOptions& options) {
    // Cleared first, so a begin() that fails also ends a creation begun earlier on the same
    // object.
    m_begun = false;
    m_fields.clear();
    if (options.type != TableType::Nsx && options.type != TableType::SxNone)
        return {ErrorCode::Open, QStringLiteral("Table type %1 is not supported").arg(int(options.type))};
    if (fieldCount < 1 || fieldCount > 255)
        return {ErrorCode::BadValue, QStringLiteral("A table needs 1 to 255 fields, not %1").arg(fieldCount)};
    if (path.isEmpty()) return {ErrorCode::Open, QStringLiteral("No table file name is set")};
    m_path = path;
    m_expected = fieldCount;
    m_options = options;
    m_begun = true;
    return Status::ok();
}

Status TableCreator::addField(const FieldDef& field) {
    if (!m_begun) return {ErrorCode::InvalidState, QStringLiteral("No table creation is under way")};
    if (m_fields.size() >= m_expected)
        return {ErrorCode::InvalidState, QStringLiteral("More fields than the %1 announced").arg(m_expected)};
    const QByteArray name = field.name.trimmed().toUpper();
    if (!validName(name)) return fieldError("Invalid field name. Field names must begin with a letter");
    // Both names are trimmed and in upper case by now, so "amt " collides with "AMT".
    for (const FieldDef& f : m_fields)
        if (f.name == name) return fieldError("Invalid field name. Field names must begin with a letter");
    const char type = char(QChar::toUpper(uint(uchar(field.type))));
    if (type != 'C' && type != 'N' && type != 'L' && type != 'D' && type != 'M') return fieldError("Invalid field type");
    if (!validLength(type, field.length, field.decimals)) return fieldError("Invalid field length.");
    FieldDef f = field;
    f.name = name;
    f.type = type;
    m_fields.append(f);
    return Status::ok();
}

Status TableCreator::execute() {
    if (!m_begun) return {ErrorCode::InvalidState, QStringLiteral("No table creation is under way")};
    if (m_fields.size() != m_expected)
        return {ErrorCode::InvalidState,
                QStringLiteral("%1 of the %2 fields were added").arg(m_fields.size()).arg(m_expected)};
    Schema schema;
    for (const FieldDef& f : m_fields)
        schema.append({f.name, f.type, f.length, f.decimals});
    const int offset = schema.recordLength;
    // The header keeps the record length in 16 bits; a longer one would be cut by the cast below.
    if (offset > 0xFFFF) return {ErrorCode::BadValue, QStringLiteral("Records of %1 bytes are too long").arg(offset)};
    const bool memo = schema.hasMemo();
    if (memo && !m_options.password.isEmpty())
        return {ErrorCode::InvalidState, QStringLiteral("A table with memo fields cannot be encrypted")};

    DbfHeader h;
    h.version = memo ? 0xE5 : (m_options.password.isEmpty() ? 0x03 : 0x06);
    const QDate today = Clock::today();
    // The year is one byte counted from 1900: 2024 is stored as 124, and years after 2155 stay at
    // 255.
    h.year = std::uint8_t(std::clamp(today.year() - 1900, 0, 255));
    h.month = std::uint8_t(today.month());
    h.day = std::uint8_t(today.day());
    // 32 bytes of header, 32 for each descriptor and 2 closing bytes: 3 fields give 130, and 255
    // fields give 8194, well within 16 bits.
    h.headerLength = std::uint16_t(32 + 32 * schema.fields.size() + 2);
    h.recordLength = std::uint16_t(offset);
    QByteArray bytes = encodeHeaderBlock(h, schema);
    // With no records, the end-of-file byte follows the header directly.
    bytes += char(0x1A);

    const QFileInfo fi(m_path);
    const QString memoPath = fi.path() + '/' + fi.completeBaseName() + QStringLiteral(".SMT");
    const QByteArray native = QFile::encodeName(m_path);
    // O_EXCL makes the check for an existing file and the creation one step, so a table already
    // there is not overwritten, even when two programs create it at once.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return {ErrorCode::Open, QStringLiteral("%1 exists already").arg(m_path)};
        return {ErrorCode::Io, QStringLiteral("Cannot create %1: %2").arg(m_path, fileio::errorText())};
    }
    const bool ok = fileio::writeFully(fd, bytes.constData(), bytes.size(), 0);
    // Kept before close(), which may change errno.
    const int err = ok ? 0 : errno;
    ::close(fd);
    if (!ok) {
        // A half-written table must not stay: the next attempt would be refused because the file
        // exists.
        QFile::remove(m_path);
        return {ErrorCode::Io, QStringLiteral("Cannot write %1: %2").arg(m_path, fileio::errorText(err))};
    }
    // The memo file comes after the DBF was newly made, so a creation refused because the table
    // exists leaves that table's memo file alone.
    if (memo) {
        // A memo file left from an older table of the same name is replaced.
        if (QFileInfo::exists(memoPath)) QFile::remove(memoPath);
        Status s = SmtFile::create(memoPath, m_options.memoBlockSize);
        if (!s) {
            QFile::remove(m_path);
            return s;
        }
    }
    // Reached on success alone: after a failure the collected fields remain and execute() can be
    // called again.
    m_begun = false;
    return Status::ok();
}

Status createTable(const QString& path, const QList<FieldDef>& fields, const CreateOptions& options) {
    TableCreator c;
    Status s = c.begin(path, int(fields.size()), options);
    if (!s) return s;
    for (const FieldDef& f : fields) {
        s = c.addField(f);
        if (!s) return s;
    }
    return c.execute();
}

} // namespace qb::xbase
