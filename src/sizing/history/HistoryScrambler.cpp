/*
 * Scrambles and unscrambles, in place, the leading bytes of a history file with two running keys,
 * one for even and one for odd positions. Each key is fed back from the scrambled byte it has just
 * produced or read.
 */
#include "sizing/history/HistoryScrambler.h"

namespace sizing {

namespace {

// Fixed for every history file the program ever writes: changing one of them
// makes every saved file unreadable.
constexpr quint8 EvenSeed = 0x5A;
constexpr quint8 OddSeed = 0xC3;
constexpr quint8 Multiplier = 0x6D;
constexpr quint8 Addend = 0x1F;

quint8 nextKey(quint8 key, quint8 scrambled)
{
    // The next key mixes the old key with the scrambled byte, never the plain one, so both
    // directions compute the same key sequence.
    return quint8((unsigned(key) + scrambled) * Multiplier + Addend);
}

} // namespace

void ScrambleHistoryBytes(QByteArray& bytes)
{
    quint8 keys[2] = {EvenSeed, OddSeed};
    const qsizetype n = ScrambledLength(bytes.size());
    char* data = bytes.data();
    for (qsizetype i = 0; i < n; ++i) {
        quint8& key = keys[i & 1];
        const quint8 c = quint8(data[i]) ^ key;
        key = nextKey(key, c);
        data[i] = char(c);
    }
}

void UnscrambleHistoryBytes(QByteArray& bytes)
{
    quint8 keys[2] = {EvenSeed, OddSeed};
    const qsizetype n = ScrambledLength(bytes.size());
    char* data = bytes.data();
    for (qsizetype i = 0; i < n; ++i) {
        quint8& key = keys[i & 1];
        // The scrambled byte is kept before it is overwritten, because the key update needs it.
        const quint8 c = quint8(data[i]);
        data[i] = char(c ^ key);
        key = nextKey(key, c);
    }
}

} // namespace sizing
