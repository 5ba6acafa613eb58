#pragma once

#include <QByteArray>

namespace sizing {

// The scramble of a history file on disk: ciphertext feedback with two 8-bit
// keys, one for the even and one for the odd byte positions. Only the first
// (length mod 65536) bytes take part; the bytes beyond stay as they are, so a
// file of exactly 65536 bytes is stored as it is. Both directions apply the
// same length rule, so every length comes back.
void ScrambleHistoryBytes(QByteArray& bytes);
void UnscrambleHistoryBytes(QByteArray& bytes);

// The number of leading bytes the scramble touches for a text of that length.
constexpr qsizetype ScrambledLength(qsizetype length)
{
    return qsizetype(quint16(length & 0xFFFF));
}

} // namespace sizing
