/*
 * Translates between the bytes at the front of a DBF table and the DbfHeader and Schema
 * structures, in both directions. Reading takes two steps in a fixed order: parseHeader decodes
 * the first 32 bytes, and parseFields then relies on the header length and record length found
 * there to walk the field descriptors. Both report inconsistent input as ErrorCode::Damaged with a
 * message that starts with `what`. The encoders build the same layout in memory but check nothing,
 * so the lengths in the header they are given must already agree with the schema.
 */
#include "platform/xbase/header.h"

#include <QtEndian>

namespace qb::xbase {
namespace {

Status headerDamaged(const QString& what, const QString& why) {
    return {ErrorCode::Damaged, QStringLiteral("%1 is damaged: %2").arg(what, why)};
}

} // namespace

bool isKnownVersion(std::uint8_t v) {
    switch (v) {
    case 0x03: case 0x83: case 0xE5: case 0xF5: // plain, DBT, SMT, FPT
    case 0x30: case 0x31: case 0x32:            // Visual FoxPro
    case 0x07: case 0x87:                       // CA-VO
    case 0x06: case 0x86: case 0xE6: case 0xF6: // SIx-encrypted forms
        return true;
    default:
        return false;
    }
}

// Looks at the low four bits only, so 0x06, 0x86, 0xE6 and 0xF6 all match; a byte that
// isKnownVersion refuses, such as 0x16, matches too.
bool isEncryptedVersion(std::uint8_t v) { return (v & 0x0F) == 0x06; }

// The high four bits pick the memo format: 0x83 gives Dbt, 0xE5 gives Smt, and 0x03 gives None.
MemoKind memoKindOf(std::uint8_t v) {
    switch (v & 0xF0) {
    case 0xE0: return MemoKind::Smt;
    case 0xF0: return MemoKind::Fpt;
    case 0x80: return MemoKind::Dbt;
    case 0x30: return MemoKind::Fpt; // VFP keeps memos in .FPT
    default: return MemoKind::None;
    }
}

// Fills `h` as it goes, so after a failure it may hold some of the values read.
Status parseHeader(QByteArrayView b, const QString& what, DbfHeader& h) {
    if (b.size() < 32) return headerDamaged(what, QStringLiteral("the header is shorter than 32 bytes"));
    const auto* p = reinterpret_cast<const uchar*>(b.data());
    h.version = p[0];
    if (!isKnownVersion(h.version))
        return headerDamaged(what, QStringLiteral("0x%1 is not a table version").arg(h.version, 2, 16, QLatin1Char('0')));
    h.year = p[1];
    h.month = p[2];
    h.day = p[3];
    h.recordCount = qFromLittleEndian<quint32>(p + 4);
    h.headerLength = qFromLittleEndian<quint16>(p + 8);
    h.recordLength = qFromLittleEndian<quint16>(p + 10);
    h.flags = p[28];
    h.languageDriver = p[29];
    // The minimum is 65 bytes: the fixed part, one 32-byte descriptor and the terminator.
    if (h.headerLength < 32 + 32 + 1)
        return headerDamaged(what, QStringLiteral("header length %1 leaves no room for a field").arg(h.headerLength));
    // One byte goes to the deletion flag, so a field needs at least a second.
    if (h.recordLength < 2) return headerDamaged(what, QStringLiteral("record length %1").arg(h.recordLength));
    return Status::ok();
}

// `out` is cleared first; after a failure it can still hold the fields read up to that point.
Status parseFields(QByteArrayView block, const DbfHeader& h, const QString& what, Schema& out) {
    out = Schema{};
    if (block.size() < h.headerLength) return headerDamaged(what, QStringLiteral("the file ends inside the header"));
    const auto* p = reinterpret_cast<const uchar*>(block.data());
    // Byte 0 of a record is the deletion flag, so the first field starts at 1.
    int offset = 1;
    int pos = 32;
    bool terminated = false;
    while (pos < h.headerLength) {
        if (p[pos] == 0x0D) {
            terminated = true;
            break;
        }
        // Keeps the descriptor reads inside the header; leaving here without a terminator ends in
        // the error after the loop.
        if (pos + 32 > h.headerLength) break;
        const uchar* d = p + pos;
        FieldDesc f;
        int n = 0;
        while (n < 11 && d[n] != 0) ++n;
        f.name = QByteArray(reinterpret_cast<const char*>(d), n).trimmed();
        f.type = char(d[11]);
        f.length = d[16];
        f.decimals = d[17];
        f.flags = d[18];
        // A text field uses the decimals byte as the high byte of its length: 44 and 1 give 44 +
        // 256 = 300.
        if (f.type == 'C' || f.type == 'c') {
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        if (f.name.isEmpty())
            return headerDamaged(what, QStringLiteral("field %1 has no name").arg(out.fields.size() + 1));
        if (f.length <= 0)
            return headerDamaged(what, QStringLiteral("field %1 has length 0").arg(QString::fromLatin1(f.name)));
        // A number's decimals live inside its width: "9.99" in N(4,2).
        if ((f.type == 'N' || f.type == 'F') && f.decimals >= f.length)
            return headerDamaged(what, QStringLiteral("number field %1 has %2 decimals in a width of %3")
                                     .arg(QString::fromLatin1(f.name))
                                     .arg(f.decimals)
                                     .arg(f.length));
        f.offset = offset;
        offset += f.length;
        out.fields.append(f);
        pos += 32;
    }
    if (!terminated) return headerDamaged(what, QStringLiteral("the field list has no terminator"));
    if (out.fields.isEmpty()) return headerDamaged(what, QStringLiteral("the table has no fields"));
    // `offset` is now 1 plus all field widths, so fields of 10 and 4 bytes need a record length of
    // 15.
    if (offset != h.recordLength)
        return headerDamaged(what, QStringLiteral("record length %1 does not match the fields (%2)")
                                 .arg(h.recordLength)
                                 .arg(offset));
    out.recordLength = h.recordLength;
    out.headerLength = h.headerLength;
    return Status::ok();
}

QByteArray encodeDescriptor(const FieldDesc& f) {
    QByteArray d(32, '\0');
    // Ten characters at most leave the eleventh byte zero, which ends the name when it is read
    // back.
    const QByteArray name = f.name.left(10).toUpper();
    std::copy(name.begin(), name.end(), d.begin());
    d[11] = f.type;
    if (f.type == 'C' && f.length > 255) {
        d[16] = char(f.length & 0xFF);
        d[17] = char(f.length >> 8);
    } else {
        d[16] = char(f.length);
        d[17] = char(f.decimals);
    }
    d[18] = char(f.flags);
    return d;
}

QByteArray encodeDateAndCount(std::uint8_t year, std::uint8_t month, std::uint8_t day, std::uint32_t count) {
    QByteArray b(7, '\0');
    b[0] = char(year);
    b[1] = char(month);
    b[2] = char(day);
    // The count follows the three date bytes, which puts it at header bytes 4 to 7 once the block
    // is inserted at 1.
    qToLittleEndian<quint32>(count, b.data() + 3);
    return b;
}

QByteArray encodeHeaderBlock(const DbfHeader& h, const Schema& schema) {
    QByteArray b(32, '\0');
    b[0] = char(h.version);
    b.replace(1, 7, encodeDateAndCount(h.year, h.month, h.day, h.recordCount));
    qToLittleEndian<quint16>(h.headerLength, b.data() + 8);
    qToLittleEndian<quint16>(h.recordLength, b.data() + 10);
    b[28] = char(h.flags);
    b[29] = char(h.languageDriver);
    for (const FieldDesc& f : schema.fields) b += encodeDescriptor(f);
    b += '\x0D';
    b += '\0';
    return b;
}

} // namespace qb::xbase
