#pragma once
// Code page 949 (Unified Hangul Code) at the boundary between memory (UTF-8 /
// QString) and the files of the data folder. Widths that the program counts
// are CP949 bytes: a Hangul syllable is two bytes. Every cut below lands on a
// character boundary, so a double-byte character is never split.

#include <QByteArray>
#include <QString>

namespace qb::cp949 {

// UTF-16 -> CP949 bytes. A character CP949 cannot hold becomes '?'.
QByteArray encode(QStringView text);
// CP949 bytes -> UTF-16. An invalid byte becomes U+FFFD and decoding goes on
// with the next byte; a lead byte cut off at the end becomes U+FFFD.
QString decode(QByteArrayView bytes);

inline bool isLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length in CP949 bytes.
qsizetype byteLength(QStringView text);

// The largest character boundary <= n (0 <= result <= bytes.size()).
qsizetype boundary(QByteArrayView bytes, qsizetype n);
// True when position n (0-based byte offset) lies on a character boundary.
bool isBoundary(QByteArrayView bytes, qsizetype n);

// First bytes of at most n bytes, cut on a character boundary.
QByteArray leftBytes(QByteArrayView bytes, qsizetype n);
// Bytes from 0-based offset `from`, at most n of them; both ends are moved
// to character boundaries (the start forward, the end back).
QByteArray midBytes(QByteArrayView bytes, qsizetype from, qsizetype n);

// Cut to at most `width` bytes (on a boundary), then pad with `fill` to
// exactly `width` bytes. A cut that had to stop before a double-byte
// character is filled up too, so the result is always `width` bytes.
QByteArray fitBytes(QByteArrayView bytes, qsizetype width, char fill = ' ');

// QString conveniences over the byte operations above.
QString left(QStringView text, qsizetype width);
QString fit(QStringView text, qsizetype width, char fill = ' ');

} // namespace qb::cp949
