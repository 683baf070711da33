/*
 * Scrambles and unscrambles blocks of bytes in place with a key stream. The constructor derives
 * the stream's first value and the running state from the key, extend() appends values as longer
 * blocks ask for them, and encrypt() and decrypt() both start at position 0 on every call.
 */
#include "platform/xbase/crypt.h"

namespace qb::xbase {
namespace {

inline std::uint32_t swapHalves(std::uint32_t x) { return (x >> 16) | (x << 16); }
inline std::uint8_t rotr8(std::uint8_t v, unsigned r) { return std::uint8_t((v >> r) | (v << ((8 - r) & 7))); }
inline std::uint8_t rotl8(std::uint8_t v, unsigned r) { return std::uint8_t((v << r) | (v >> ((8 - r) & 7))); }

} // namespace

SixCipher::SixCipher(const CryptKey& key) : m_key(key) {
    auto w = [&](int j) { return std::uint32_t(m_key[j]) | (std::uint32_t(m_key[j + 1]) << 8); };
    std::uint32_t s = 0;
    for (int j = 0; j < 7; ++j) s = swapHalves(s) * 17u + w(j);
    s |= 1u;
    m_stream.push_back(std::uint16_t(s & 0xFFFF));
    m_state = swapHalves(s);
}

void SixCipher::extend(std::size_t n) {
    while (m_stream.size() < n) {
        // The constructor's first entry keeps this from wrapping below zero. At p = 6 the word is
        // made of key bytes 6 and 7, the last pair.
        const std::size_t p = m_stream.size() - 1; // the step after position p
        m_state *= 0x278DDE6Du;
        const std::uint16_t word = std::uint16_t(m_key[p % 7] | (m_key[p % 7 + 1] << 8));
        m_stream.push_back(std::uint16_t(((m_state >> 16) | 1u) + word));
    }
}

std::uint16_t SixCipher::streamAt(std::size_t p) {
    extend(p + 1);
    return m_stream[p];
}

void SixCipher::encrypt(std::uint8_t* data, std::size_t n) {
    extend(n);
    for (std::size_t p = 0; p < n; ++p) {
        const std::uint16_t k = m_stream[p];
        data[p] = std::uint8_t(rotr8(data[p], k & 7) + (k & 0xFF));
    }
}

void SixCipher::decrypt(std::uint8_t* data, std::size_t n) {
    extend(n);
    for (std::size_t p = 0; p < n; ++p) {
        const std::uint16_t k = m_stream[p];
        // Undoes encrypt() in reverse order: subtract first, then rotate left by the same count.
        data[p] = rotl8(std::uint8_t(data[p] - (k & 0xFF)), k & 7);
    }
}

CryptKey SixCipher::workKey(QByteArrayView password) {
    CryptKey pad{};
    for (qsizetype i = 0; i < password.size() && i < 8; ++i) pad[size_t(i)] = std::uint8_t(password[i]);
    CryptKey out = pad;
    SixCipher(pad).encrypt(out.data(), out.size());
    return out;
}

} // namespace qb::xbase
