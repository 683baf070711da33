#pragma once
// The family's table encryption: a byte-wise scramble keyed by 8 bytes, not
// real cryptography. Nothing in the files checks a password.
//
// Records of an encrypted table carry 'E' (live) or 'D' (deleted) in their
// first byte, which stays clear; bytes 1.. are scrambled as one block whose key
// stream restarts at byte 1 of every record. The key stream depends only on the
// key and the byte position, so one is computed per table and reused.

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <vector>

namespace qb::xbase {

using CryptKey = std::array<std::uint8_t, 8>;

class SixCipher {
public:
    // The work key of a password: its first 8 bytes (padded with 0x00)
    // scrambled with themselves as key. An empty password has no key.
    static CryptKey workKey(QByteArrayView password);

    explicit SixCipher(const CryptKey& key);

    void encrypt(std::uint8_t* data, std::size_t n);
    void decrypt(std::uint8_t* data, std::size_t n);

    // The 16-bit stream value K for byte position p (for tests).
    std::uint16_t streamAt(std::size_t p);

private:
    void extend(std::size_t n);
    CryptKey m_key;
    std::uint32_t m_state = 0;
    std::vector<std::uint16_t> m_stream; // K per position, computed on demand
};

} // namespace qb::xbase
