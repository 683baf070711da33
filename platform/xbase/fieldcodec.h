#pragma once
// Field bytes <-> values, as the family stores them: N right-aligned ASCII with
// '.' and '-', padded with blanks on the left; L 'T' / 'F'; text padded with
// blanks. A number too wide for its field is stored as '*' over the width.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace qb::xbase::codec {

// Writes `value` with `decimals` decimals right-aligned into `out` (width
// bytes). False when it does not fit: `out` is then filled with '*'.
bool formatNumber(double value, int decimals, char* out, int width);
bool formatInteger(std::int64_t value, int decimals, char* out, int width);

// The number a field holds: blanks around it are ignored, a blank field is 0,
// anything that is no number reads as far as it is one (like Val()).
double parseDouble(QByteArrayView field);
// The integer part, without going through a double (exact for 18 digits).
// nullopt when it does not fit in 64 bits.
std::optional<std::int64_t> parseInteger(QByteArrayView field);

// True for the letters the family reads as true: T, t, Y, y.
inline bool isTrue(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

// Text as a number for an N field: nullopt when the text is not a number
// (surrounding blanks are fine). `blank` is set for all-blank text.
std::optional<double> textToNumber(QByteArrayView text, bool* blank);

} // namespace qb::xbase::codec
