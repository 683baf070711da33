#pragma once
// Text on the wire. The program holds text as UTF-8; the shops' services
// and mail readers expect Korean in code page 949 (labelled "euc-kr" in
// mail), a few take UTF-8. These convert at that boundary.

#include <string>
#include <string_view>

namespace qb::net {

enum class Charset { Cp949, Utf8 };

// UTF-8 -> the charset's bytes. A character CP949 cannot hold becomes "?";
// `complete`, when given, tells whether every character got through.
std::string toWire(std::string_view utf8, Charset charset, bool* complete = nullptr);
// The charset's bytes -> UTF-8. Invalid bytes become U+FFFD, nothing else is
// lost.
std::string fromWire(std::string_view bytes, Charset charset);

} // namespace qb::net
