#pragma once
// Index keys as the NSX file stores them, compared with memcmp.
//
// Character keys are the raw field bytes (CP949), cut or padded with blanks to
// the key size, so keys sort in plain byte order (the machine collation).
// Numeric and date keys are 8 bytes: the IEEE-754 double written big-endian,
// with the top bit flipped for values >= 0 (and -0) and all bits inverted for
// negative values, so that byte order is numeric order. A date key is the
// Julian day number of the date (0 for a blank date). Logical keys are one
// byte, 'T' or 'F'.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <cstring>

namespace qb::xbase {

// The key type codes of the tag header.
enum class KeyType : std::uint16_t {
    Char = 0x0400,
    Numeric = 0x0008, // a double
    Long = 0x0002,    // read as numeric
    Date = 0x0020,
    Timestamp = 0x0040,
    Logical = 0x0080,
};

// The byte that fills the end of a key and that leaf compression leaves out.
inline std::uint8_t keyTrail(KeyType t) {
    return (t == KeyType::Char || t == KeyType::Logical) ? std::uint8_t(' ') : std::uint8_t(0);
}
// True for the 8-byte keys that hold a number.
inline bool isNumericKey(KeyType t) {
    return t != KeyType::Char && t != KeyType::Logical;
}

void encodeNumberKey(double value, std::uint8_t out[8]);
double decodeNumberKey(const std::uint8_t in[8]);
QByteArray numberKey(double value);

// The value of an N field's text ("   -12.50"). Blanks, an empty field and a
// field filled with '*' (too wide a number) are 0.
double parseNumber(const char* text, int length);

// Julian day number of a date given as "YYYYMMDD" (a D field) or
// "YYYY.MM.DD"; 0 for a blank or invalid date.
double julianDay(QByteArrayView date);
// The date of a Julian day number as "YYYYMMDD" (blank for 0).
QByteArray dateOfJulianDay(double jd);

// Character key of `bytes`: cut or padded with blanks to `size`.
QByteArray charKey(QByteArrayView bytes, int size);

// Byte comparison of the first `n` bytes (keys are compared as unsigned bytes).
inline int compareKeyBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    return n ? std::memcmp(a, b, n) : 0;
}

} // namespace qb::xbase
