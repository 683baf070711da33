/*
 * Builds a mail message as text, from base64 up to the complete set of headers and body.
 * composeMessage strips line breaks from the header values first and only then has names and the
 * subject encoded. Both the encoded words and the body lines rest on the same base64 helper. The
 * functions share no state, and the date and message id are made beforehand by the caller and
 * passed in as text.
 */
#include "platform/net/mail_message.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace qb::net {

namespace {

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become 24 bits and then four digits of six bits each: "Man" gives "TWFu".
std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size, because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = unsigned(static_cast<unsigned char>(bytes[i])) << 16 |
                           unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                           unsigned(static_cast<unsigned char>(bytes[i + 2]));
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    const size_t rest = bytes.size() - i;
    // One or two bytes left over are filled up with zero bits and padded to a full quad: "A" gives
    // "QQ==", "AB" gives "QUI=".
    if (rest > 0) {
        unsigned v = unsigned(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += rest == 2 ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool isUtf8Label(std::string_view charset) {
    std::string lower;
    for (char c : charset)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower == "utf-8" || lower == "utf8";
}

// Length of the character starting at bytes[i], never past the end.
size_t charLength(std::string_view bytes, size_t i, bool utf8) {
    // Only the lead byte is looked at. In UTF-8 a stray continuation byte counts as one character,
    // so malformed text still moves forward; a sequence cut off at the end is shortened to what is
    // there.
    const auto c = static_cast<unsigned char>(bytes[i]);
    size_t n = 1;
    if (utf8) {
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
    } else if (c >= 0x81 && c <= 0xFE) {
        // The second byte of a double-byte character can lie in the ASCII range, so the text must
        // be walked from its start, never entered in the middle.
        n = 2;
    }
    return std::min(n, bytes.size() - i);
}

std::string mailMessageHeaderValue(std::string_view value) {
    std::string out;
    for (char c : value)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

std::string address(std::string_view value) {
    std::string out;
    for (char c : mailMessageHeaderValue(value))
        if (c != '<' && c != '>') out += c;
    return out;
}

// "Name <addr>" with the name encoded, or the bare address.
std::string mailbox(std::string_view name, std::string_view addr, std::string_view charset, size_t used) {
    // Stripped before the test, so a name of nothing but line breaks counts as empty and yields
    // the bare address.
    const std::string n = mailMessageHeaderValue(name);
    if (n.empty()) return address(addr);
    return encodedWords(n, charset, used) + " <" + address(addr) + ">";
}

} // namespace

std::string base64Lines(std::string_view bytes, size_t width) {
    // Keeps the loop below moving: a width of 0 would never advance i.
    width = std::max<size_t>(width, 4);
    const std::string all = base64(bytes);
    std::string out;
    out.reserve(all.size() + all.size() / width * 2 + 2);
    for (size_t i = 0; i < all.size(); i += width) {
        out.append(all, i, width);
        out += "\r\n";
    }
    return out;
}

// Fills each word with as many whole characters as its line can take, then folds. An empty text
// still gives one empty word, so composeMessage leaves out an empty name or subject itself.
std::string encodedWords(std::string_view bytes, std::string_view charset, size_t used) {
    const bool utf8 = isUtf8Label(charset);
    const std::string head = "=?" + std::string(charset) + "?B?";
    const size_t overhead = head.size() + 2;
    // Bytes that fit into one word on a line already holding `lineUsed`
    // characters, in whole base64 quads.
    const auto capacity = [&](size_t lineUsed) {
        // For "UTF-8" the overhead is 12. After "Subject: " (9) there remain 55 columns, which is
        // 13 quads or 39 bytes, thus 13 Hangul syllables of three bytes. The test before the
        // subtraction keeps the unsigned result from wrapping.
        return lineUsed + overhead < 76 ? (76 - lineUsed - overhead) / 4 * 3 : 0;
    };
    std::string out;
    size_t i = 0;
    size_t lineUsed = used;
    do {
        const size_t maxBytes = capacity(lineUsed);
        size_t end = i;
        while (end < bytes.size()) {
            const size_t n = charLength(bytes, end, utf8);
            // Without end > i, a capacity smaller than one character would leave the word empty
            // and the outer loop would never end. Such a line may exceed 76 characters.
            if (end + n - i > maxBytes && end > i) break; // at least one character per word
            end += n;
        }
        // Mail readers drop the blank between neighbouring encoded words, so folding adds nothing
        // to the displayed text.
        if (!out.empty()) out += "\r\n ";
        out += head + base64(bytes.substr(i, end - i)) + "?=";
        i = end;
        lineUsed = 1; // the folded line's leading blank
    } while (i < bytes.size());
    return out;
}

std::string mailDate(std::int64_t secondsSinceEpoch, int utcOffsetSeconds) {
    // Fixed English names, as the mail date format demands; strftime would follow the locale.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The offset is added first and the sum read as UTC, so the machine's own time zone plays no
    // part: 1740789000 with 32400 gives 09:30:00 on 1 March 2025.
    const std::time_t local = std::time_t(secondsSinceEpoch + utcOffsetSeconds);
    std::tm t{};
    gmtime_r(&local, &t);
    // The sign is printed separately, so the parts are taken from the absolute value: -12600 is
    // 210 minutes and prints as "-0330".
    const int offsetMinutes = std::abs(utcOffsetSeconds) / 60;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", days[t.tm_wday], t.tm_mday,
                  months[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                  utcOffsetSeconds < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
    return buf;
}

std::string makeMessageId(std::int64_t secondsSinceEpoch, std::uint64_t unique,
                          std::string_view fromAddress) {
    const std::time_t when = std::time_t(secondsSinceEpoch);
    std::tm t{};
    gmtime_r(&when, &t);
    std::string domain;
    const std::string from = address(fromAddress);
    const size_t at = from.rfind('@');
    if (at != std::string::npos)
        for (char c : from.substr(at + 1))
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') domain += c;
    if (domain.empty()) domain = "localhost";
    char buf[96];
    std::snprintf(buf, sizeof buf, "<%04d%02d%02d%02d%02d%02d.%llx@", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<unsigned long long>(unique));
    return buf + domain + ">";
}

std::string composeMessage(const MailParts& p) {
    // One cleaned label serves the encoded words and the Content-Type line, so both name the same
    // charset.
    const std::string charset = mailMessageHeaderValue(p.charset);
    std::string m;
    // 6, 4 and, for the subject, 9 are the lengths of "From: ", "To: " and "Subject: ", which
    // shorten the first encoded line.
    m += "From: " + mailbox(p.fromName, p.fromAddress, charset, 6) + "\r\n";
    m += "To: " + mailbox(p.toName, p.toAddress, charset, 4) + "\r\n";
    const std::string subject = mailMessageHeaderValue(p.subject);
    m += "Subject:";
    if (!subject.empty()) m += " " + encodedWords(subject, charset, 9);
    m += "\r\n";
    m += "Date: " + mailMessageHeaderValue(p.date) + "\r\n";
    m += "Message-ID: " + mailMessageHeaderValue(p.messageId) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: " + mailMessageHeaderValue(p.contentType) + "; charset=" + charset + "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    // The empty line ends the headers; everything after it is body.
    m += "\r\n";
    m += base64Lines(p.body);
    return m;
}

} // namespace qb::net
