#pragma once
// How sheet cells and the texts of the program meet. The import callers take
// every cell as text; the export writes a text as a number only where reading
// that number back gives the very same text, so codes such as "0001",
// postcodes and customer numbers never lose their zeros.

#include <QString>

#include <optional>

namespace qb::xls {

// A number as the import callers expect its text: whole numbers without a
// fraction ("12", not "12.0"), others in the shortest form that reads back as
// the same value, never with an exponent ("0.1", "1234.5", "0.0000001");
// minus zero is "0". A value that is not finite (no sheet holds one) is empty.
QString numberText(double value);

// The value to store as a number cell for `text`, or none when the text must
// stay text: only plain decimals ("-12", "3.5") whose numberText is exactly
// `text`, with at most 15 significant digits (what a spreadsheet keeps), so
// "0001", "1.50", "+3", " 7", "1e5" and "12345678901234567" stay text.
std::optional<double> exactNumber(QStringView text);

} // namespace qb::xls
