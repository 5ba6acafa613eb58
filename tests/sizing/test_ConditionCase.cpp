/*
 * Checks ConditionCase, which maps an actuator type, a use and a guide choice to the number of a
 * condition case, called either with three ints or with a TConditionJudge record. Type 1 has four
 * cases from use and guide, types 2 and 3 have two each from use alone, and a type or use outside
 * the table gives 0. SeriesOfType and TypeOfSeries must invert each other over three codes.
 */
#include "sizing/actuator/ConditionCase.h"

#include <gtest/gtest.h>

using namespace sizing;

TEST(ConditionCase, EveryTypeUseAndGuideGivesTheCaseOfTheConditionScreen)
{
    // The guide choice matters for the rod type only; the slider's pushing is
    // not offered but still has its number.
    const struct {
        int type, use, guide, expected;
    } cases[] = {
        {1, 0, 0, 1}, {1, 0, 1, 2}, {1, 1, 0, 3}, {1, 1, 1, 4}, {2, 0, 0, 5}, {2, 0, 1, 5},
        {2, 1, 0, 6}, {2, 1, 1, 6}, {3, 0, 0, 7}, {3, 0, 1, 7}, {3, 1, 0, 8}, {3, 1, 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " use " << c.use << " guide " << c.guide);
        EXPECT_EQ(ConditionCase(c.type, c.use, c.guide), c.expected);
        // The record path must agree with the int path; for example type 2, use 0, guide 1 still
        // gives 5, since the guide counts for type 1 only.
        TConditionJudge record;
        record.TypeID = c.type;
        record.Use = quint8(c.use);
        record.Guide = quint8(c.guide);
        // Mounting, drive and the series code play no part.
        record.Mounting = 2;
        record.Drive = 2;
        record.Series = "QDT";
        EXPECT_EQ(ConditionCase(record), c.expected);
    }
}

TEST(ConditionCase, ATypeOrUseOutsideTheRecordsRangeHasNoCase)
{
    const struct {
        int type, use, guide;
    } cases[] = {{0, 0, 0}, {4, 0, 0}, {-1, 1, 0}, {1, 2, 0}, {3, 255, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ConditionCase(c.type, c.use, c.guide), 0)
            << "type " << c.type << " use " << c.use << " guide " << c.guide;
    TConditionJudge none; // TypeID 0 until the screen fills it
    EXPECT_EQ(ConditionCase(none), 0);
}

TEST(ConditionCase, SeriesCodeAndTypeMapBothWays)
{
    const struct {
        int type;
        const char* series;
    } cases[] = {{1, "QDR"}, {2, "QDS"}, {3, "QDT"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SeriesOfType(c.type), c.series);
        EXPECT_EQ(TypeOfSeries(c.series), c.type);
    }
    for (int type : {0, 4, -1})
        EXPECT_TRUE(SeriesOfType(type).isEmpty()) << type;
    for (const char* series : {"", "qdr", "QDX", "QDR "})
        EXPECT_EQ(TypeOfSeries(series), 0) << series;
}
