#pragma once
// What a mail reader makes of a message the program sent: unfolded headers,
// RFC 2047 words decoded from their charset, the base64 body decoded.
#include "platform/text/cp949.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <sstream>
#include <string>

namespace qbtest {

// What a mail reader makes of a message: unfolded headers and the body.
struct ReadMessage {
    std::map<std::string, std::string> headers;
    std::string body;
};

inline ReadMessage readMessage(const std::string& data) {
    ReadMessage m;
    const size_t end = data.find("\r\n\r\n");
    std::string head = data.substr(0, end);
    m.body = end == std::string::npos ? std::string() : data.substr(end + 4);
    std::string unfolded;
    for (size_t i = 0; i < head.size(); ++i) {
        if (head.compare(i, 3, "\r\n ") == 0 || head.compare(i, 3, "\r\n\t") == 0) {
            i += 2; // the folding blank stays, the line break goes
            unfolded += ' ';
            continue;
        }
        unfolded += head[i];
    }
    std::istringstream lines(unfolded);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        m.headers[line.substr(0, colon)] = value;
    }
    return m;
}

inline QString decodeBytes(const QByteArray& bytes, const std::string& charset) {
    if (charset == "UTF-8" || charset == "utf-8") return QString::fromUtf8(bytes);
    return qb::cp949::decode(bytes);
}

// RFC 2047 "B" words decoded; blanks between adjacent words dropped.
inline QString decodeHeader(const std::string& value) {
    QString out;
    size_t i = 0;
    bool lastWasWord = false;
    while (i < value.size()) {
        const size_t start = value.find("=?", i);
        const size_t q1 = start == std::string::npos ? start : value.find('?', start + 2);
        const size_t end = q1 == std::string::npos ? q1 : value.find("?=", q1 + 3);
        if (end == std::string::npos) {
            out += QString::fromUtf8(value.substr(i).c_str());
            break;
        }
        const std::string between = value.substr(i, start - i);
        if (!(lastWasWord && between.find_first_not_of(" \t\r\n") == std::string::npos))
            out += QString::fromUtf8(between.c_str());
        const std::string charset = value.substr(start + 2, q1 - start - 2);
        const std::string payload = value.substr(q1 + 3, end - q1 - 3);
        out += decodeBytes(QByteArray::fromBase64(QByteArray::fromStdString(payload)), charset);
        lastWasWord = true;
        i = end + 2;
    }
    return out;
}

// The body's text: base64 decoded from the charset named in Content-Type.
inline QString bodyText(const ReadMessage& m) {
    const std::string type = m.headers.count("Content-Type") ? m.headers.at("Content-Type") : std::string();
    const size_t at = type.find("charset=");
    const std::string charset = at == std::string::npos ? std::string("UTF-8") : type.substr(at + 8);
    return decodeBytes(QByteArray::fromBase64(QByteArray::fromStdString(m.body)), charset);
}

} // namespace qbtest
