#include "sizing/history/HistoryScrambler.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace sizing;

namespace {

QByteArray pattern(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char((i * 31 + 7) & 0xFF);
    return b;
}

TEST(HistoryScrambler, EveryLengthComesBackAndOnlyTheLengthModulo65536IsScrambled)
{
    const struct {
        qsizetype length;
        qsizetype scrambled;
    } cases[] = {{0, 0},         {1, 1},     {2, 2},     {3, 3},      {1000, 1000},
                 {65535, 65535}, {65536, 0}, {65537, 1}, {131073, 1}, {70000, 70000 - 65536}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const QByteArray plain = pattern(c.length);
        QByteArray bytes = plain;
        ScrambleHistoryBytes(bytes);
        ASSERT_EQ(bytes.size(), plain.size());
        EXPECT_EQ(ScrambledLength(c.length), c.scrambled);
        // The bytes beyond the scrambled length are the plain ones; every
        // scrambled byte differs somewhere from the plain text.
        EXPECT_EQ(bytes.mid(c.scrambled), plain.mid(c.scrambled));
        if (c.scrambled > 0) EXPECT_NE(bytes.left(c.scrambled), plain.left(c.scrambled));
        UnscrambleHistoryBytes(bytes);
        EXPECT_EQ(bytes, plain);
    }
}

TEST(HistoryScrambler, EvenAndOddPositionsHaveKeysOfTheirOwnAndTheFeedbackCarriesAChange)
{
    QByteArray a = QByteArray(64, 'A');
    ScrambleHistoryBytes(a);
    // One key per parity: positions 0 and 1 start from different seeds.
    EXPECT_NE(a[0], a[1]);
    // A change of one byte changes the rest of its parity, and only that.
    QByteArray b = QByteArray(64, 'A');
    b[10] = 'B';
    ScrambleHistoryBytes(b);
    EXPECT_EQ(a.left(10), b.left(10));
    for (int i = 11; i < 64; i += 2)
        EXPECT_EQ(a[i], b[i]) << i;
    // The changed byte and, through the feedback, the next one of its parity.
    EXPECT_NE(a[10], b[10]);
    EXPECT_NE(a[12], b[12]);
}

TEST(HistoryScrambler, ACutFileUnscramblesItsPrefixCorrectly)
{
    const QByteArray plain = pattern(5000);
    QByteArray bytes = plain;
    ScrambleHistoryBytes(bytes);
    QByteArray cut = bytes.left(1234);
    UnscrambleHistoryBytes(cut);
    EXPECT_EQ(cut, plain.left(1234));
}

} // namespace
