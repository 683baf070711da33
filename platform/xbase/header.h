#pragma once
// The DBF header (32 bytes) and the field descriptors behind it.
//
//   0  version        1-3 date of last update (yy since 1900, mm, dd)
//   4  record count   8 header length   10 record length (with the deletion byte)
//   28 flags (bit 0: production index)  29 language driver
// Then one 32-byte descriptor per field (name 0-10, type 11, length 16,
// decimals 17; a C field longer than 255 keeps its high byte in 17), the
// terminator 0x0D, and the rest of the header (one 0x00 byte, or VFP's 263).

#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"

#include <QByteArray>

#include <cstdint>

namespace qb::xbase {

struct DbfHeader {
    std::uint8_t version = 0x03;
    std::uint8_t year = 0, month = 0, day = 0; // as stored
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::uint8_t flags = 0;        // byte 28
    std::uint8_t languageDriver = 0; // byte 29
};

enum class MemoKind { None, Smt, Dbt, Fpt };

// Version byte facts.
bool isKnownVersion(std::uint8_t version);
bool isEncryptedVersion(std::uint8_t version); // SIx table encryption: low nibble 6
MemoKind memoKindOf(std::uint8_t version);

// Reads the fixed 32 bytes. `what` names the file in error texts.
Status parseHeader(QByteArrayView bytes, const QString& what, DbfHeader& out);
// Reads the descriptors from the whole header block (headerLength bytes) and
// checks them against the record length.
Status parseFields(QByteArrayView headerBlock, const DbfHeader& header, const QString& what, Schema& out);

// The 32-byte descriptor of a field as the family writes it.
QByteArray encodeDescriptor(const FieldDesc& field);
// A complete header block for a new table with no records.
QByteArray encodeHeaderBlock(const DbfHeader& header, const Schema& schema);
// Bytes 1..7 (date and record count), written in place when the count changes.
QByteArray encodeDateAndCount(std::uint8_t year, std::uint8_t month, std::uint8_t day, std::uint32_t count);

} // namespace qb::xbase
