/*
 * Converts between UTF-8 and a service's charset, passing through QString for code page 949.
 */
#include "platform/net/wire_text.h"

#include "platform/text/cp949.h"

namespace qb::net {

std::string toWire(std::string_view utf8, Charset charset, bool* complete) {
    if (charset == Charset::Utf8) {
        if (complete) *complete = true;
        return std::string(utf8);
    }
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    const QByteArray bytes = cp949::encode(text);
    // Decoding the bytes again shows any loss: a "?" put in for another character differs from the
    // original, while a "?" that was in the text compares equal.
    if (complete) *complete = cp949::decode(bytes) == text;
    return bytes.toStdString();
}

std::string fromWire(std::string_view bytes, Charset charset) {
    if (charset == Charset::Utf8)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toStdString();
    return cp949::decode(QByteArrayView(bytes.data(), qsizetype(bytes.size()))).toStdString();
}

} // namespace qb::net
