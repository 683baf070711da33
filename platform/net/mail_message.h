#pragma once
// The pieces of an Internet mail message (RFC 5322 with MIME): encoded words
// for Korean headers, the body in base64 lines, the date and the message id,
// and a composer that puts one single-part message together from texts the
// caller already converted to the message's charset. Lines end in CR LF; the
// result goes to sendMail() as it is.
//
//   MailParts m;
//   m.charset = "euc-kr";                        // the label the readers see
//   m.subject = toWire(subject, Charset::Cp949); // bytes in that charset
//   m.toAddress = "kim@example.com"; m.toName = toWire("김철수", Charset::Cp949);
//   ...
//   m.date = mailDate(now, utcOffset); m.messageId = makeMessageId(now, random, m.fromAddress);
//   std::string message = composeMessage(m);

#include <cstdint>
#include <string>
#include <string_view>

namespace qb::net {

// The bytes in base64, in lines of at most `width` characters, each line
// ending in CR LF (nothing for no bytes).
std::string base64Lines(std::string_view bytes, size_t width = 76);

// RFC 2047 "B" encoded words for a header text in `charset`. A long text
// becomes several words on folded lines, every line at most 76 characters
// (the first counts `used` characters already standing before it, such as
// "Subject: "); a word never splits a character: UTF-8 by its sequences,
// any other label as a double-byte code page (CP949, EUC-KR).
std::string encodedWords(std::string_view bytes, std::string_view charset, size_t used = 0);

// "Sat, 01 Mar 2025 09:30:00 +0900" for a moment given as seconds since the
// epoch (UTC) and the local offset from UTC in seconds.
std::string mailDate(std::int64_t secondsSinceEpoch, int utcOffsetSeconds);

// "<20250301003000.1a2b3c4d@example.com>": the moment in UTC, a number the
// caller draws, and the sender's domain ("localhost" when it has none).
std::string makeMessageId(std::int64_t secondsSinceEpoch, std::uint64_t unique, std::string_view fromAddress);

struct MailParts {
    std::string charset = "UTF-8";         // label of the texts below, in the headers and the part
    std::string contentType = "text/html"; // of the one body part
    std::string fromAddress;               // plain addresses, "user@host"
    std::string fromName;                  // display names, in `charset`; may be empty
    std::string toAddress;
    std::string toName;
    std::string subject;   // in `charset`
    std::string body;      // in `charset`
    std::string date;      // as mailDate() makes it
    std::string messageId; // as makeMessageId() makes it
};

// The whole message: From, To, Subject, Date, Message-ID, the MIME headers
// and the body in base64. CR and LF are taken out of every header value
// first (a name from a table holding a line break would add headers), and
// "<", ">" out of the addresses.
std::string composeMessage(const MailParts& parts);

} // namespace qb::net
