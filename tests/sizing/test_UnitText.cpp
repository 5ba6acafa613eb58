/*
 * Tests the locale number helpers in a table-driven way: formatting in general, fixed and shortest
 * notation, parsing typed text, checking a value against range limits exactly and as shown,
 * building range messages, picking the next standard value, and spotting half-typed input. Each
 * table runs in the C locale, whose decimal separator is a dot. Single German checks confirm that
 * the comma is used in both directions.
 */
#include "sizing/locale/UnitText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace sizing;

namespace {

// Shared by every test below; the C locale gives the dot-separated texts the tables expect.
const QLocale C = QLocale::c();
const QLocale German(QLocale::German, QLocale::Germany);

} // namespace

// The digit count caps significant digits. Trailing zeros are dropped. Exponent form with "E"
// takes over when the rounded value needs more integer digits than allowed, or when it is below
// 1e-5. For example, 9999.5 at 4 digits rounds to 10000, which has five integer digits, so it
// reads "1E4".
TEST(UnitText, GeneralNotation)
{
    // One row per case: the value, the significant-digit limit and the exact expected text.
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {12345, 4, "1.235E4"}, // more integer digits than allowed: exponent form
        {1234, 4, "1234"},
        {100, 4, "100"},
        {3.937007874, 4, "3.937"},
        {9999.5, 4, "1E4"}, // the carry makes a fifth integer digit
        {-2.5, 4, "-2.5"},
        {0.0001234, 4, "0.0001234"},
        {0.00001, 4, "0.00001"},
        {0.000001, 4, "1E-6"},
        {0.0000012345, 4, "1.235E-6"},
        {0, 4, "0"},
        {-0.0, 4, "0"},
        {-0.00001, 4, "-0.00001"},
        {2.675, 3, "2.68"}, // 2.675 is 2.67499... in binary; taken to 15 digits first
        {12345678, 8, "12345678"},
        {123456789, 8, "1.2345679E8"},
        {1e20, 8, "1E20"},
        {33.3333333333, 8, "33.333333"},
    };
    // The streamed value and digit count name the failing row in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.value, c.digits, C), c.text) << c.value << " with " << c.digits;
    EXPECT_EQ(FormatGeneral(1.5, 4, German), "1,5");
    EXPECT_EQ(FormatGeneral(12345, 4, German), "1,235E4");
    // Neither NaN nor infinity has a number text, so both give the same dash.
    EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::quiet_NaN(), 4, C), "-");
    EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::infinity(), 4, C), "-");
}

// Decimals sets the places after the separator, and digits is a budget of significant digits that
// wins when the two clash. For example, 3.14159265 with 6 places but 4 digits rounds to 3.142 and
// is then padded with zeros to 3.142000. A value whose rounding carries past the budget falls back
// to exponent form, as 99999999.5 does.
TEST(UnitText, FixedNotationWithADigitBudget)
{
    const struct {
        double value;
        int decimals;
        int digits;
        const char* text;
    } cases[] = {
        {12.34, 1, 8, "12.3"},
        {12.35, 1, 8, "12.4"},
        {100, 0, 8, "100"},
        {100, 2, 8, "100.00"},
        {-1.5, 0, 8, "-2"},
        {0.004, 2, 8, "0.00"},
        {-0.004, 2, 8, "0.00"}, // rounds to zero: no sign
        {0.005, 2, 8, "0.01"},
        {3.14159265, 6, 4, "3.142000"},   // the budget cuts before the decimals do
        {123456.789, 3, 8, "123456.790"}, // likewise, with zeros to fill the places
        {99999999.4, 0, 8, "99999999"},
        {99999999.5, 0, 8, "1E8"}, // the carry leaves the budget
        {12345678901234567890.0, 0, 8, "1.2345679E19"},
    };
    // The message names the value, places and budget of a failing row.
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixedSignificant(c.value, c.decimals, c.digits, C), c.text)
            << c.value << " with " << c.decimals << " places, " << c.digits << " digits";
    EXPECT_EQ(FormatFixedSignificant(12.34, 1, 8, German), "12,3");
}

// Fifteen significant digits are enough to hide binary noise such as 0.1 + 0.2, yet keep ordinary
// inputs like 76.2 exact.
TEST(UnitText, ShortestForm)
{
    EXPECT_EQ(FormatShortest(1.96, C), "1.96");
    EXPECT_EQ(FormatShortest(25.4 * 3, C), "76.2");
    EXPECT_EQ(FormatShortest(0.1 + 0.2, C), "0.3");
    EXPECT_EQ(FormatShortest(400, C), "400");
    EXPECT_EQ(FormatShortest(1.5, German), "1,5");
    // The shortest form is general notation with 15 digits.
    for (double v : {1.96, 12345.678, 0.00001, 1e-7, 1e15, 123456789012345.0, -3.25})
        EXPECT_EQ(FormatShortest(v, C), FormatGeneral(v, 15, C)) << v;
}

// Parsing allows surrounding spaces, a leading sign, a missing integer or fraction part, and an
// exponent. It refuses group separators, trailing junk, a lone exponent marker, inf and nan, and
// values beyond the double range. A nullopt row expects refusal.
TEST(UnitText, ParsesTypedNumbers)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12", 12},
        {" 12.5 ", 12.5},
        {"-3", -3},
        {"+4", 4},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1.5E-2", 0.015},
        {"12345678901234567890", 12345678901234567890.0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1,5", std::nullopt}, // not the separator of this locale, and no grouping
        {"1.2.3", std::nullopt},
        {"1e", std::nullopt},
        {"1e400", std::nullopt}, // beyond a double
        {"1 2", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = ParseNumber(QString::fromUtf8(c.text), C);
        // ASSERT rather than EXPECT, so that the dereference below never runs on an empty
        // optional.
        ASSERT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
        }
    }
    // In German the comma is the separator, so the dot form is refused, not read as grouping.
    EXPECT_EQ(ParseNumber("1,5", German), 1.5);
    EXPECT_EQ(ParseNumber("1.5", German), std::nullopt);
    // What the number texts write reads back.
    for (double v : {12345.0, 0.000001, 3.937, -2.5})
        EXPECT_DOUBLE_EQ(ParseNumber(FormatGeneral(v, 15, German), German).value_or(NAN), v) << v;
}

// With limits 0 and 100, confine 0 excludes both limits, 1 includes only the lower, 2 only the
// upper, and 3 both. Any other confine gives nullopt rather than a verdict.
TEST(UnitText, ConfineRules)
{
    const struct {
        int confine;
        double r;
        std::optional<bool> within;
    } cases[] = {
        {0, 0, false},  {0, 50, true},  {0, 100, false}, {1, 0, true},   {1, 100, false},
        {2, 0, false},  {2, 100, true}, {3, 0, true},    {3, 100, true}, {3, 100.001, false},
        {3, -1, false}, {4, 1e9, {}},   {-1, -5, {}},
    };
    // The optional compares whole, so an unknown confine must give nullopt, not false.
    for (const auto& c : cases)
        EXPECT_EQ(WithinConfine(c.r, 0, 100, c.confine), c.within) << "confine " << c.confine << ", " << c.r;
}

// Mode 1 to 4 give the signs of confine 0 to 3, shifted by one: mode 2 is lower inclusive ("<=")
// with upper exclusive ("<"). Unknown modes give empty signs.
TEST(UnitText, RangeMessage)
{
    const struct {
        int mode;
        const char* a;
        const char* b;
    } signs[] = {{1, "<", "<"}, {2, "<=", "<"}, {3, "<", "<="}, {4, "<=", "<="}, {0, "", ""}, {5, "", ""}};
    for (const auto& s : signs) {
        const auto [a, b] = RangeSigns(s.mode);
        EXPECT_EQ(a, s.a) << s.mode;
        EXPECT_EQ(b, s.b) << s.mode;
    }
    // The text is assembled as prefix, minimum, first sign, middle text, second sign, maximum,
    // unit, suffix, with no spaces added. Limits use the locale's separator, as in the German
    // 0,04.
    EXPECT_EQ(RangeMessageText("Please enter a value in the range ", " value ", ".", "mm", 2, 0, 100, C),
              "Please enter a value in the range 0<= value <100mm.");
    EXPECT_EQ(RangeMessageText("[", "x", "]", "inch", 4, 0.04, 59.05, German), "[0,04<=x<=59,05inch]");
}

// The result is the first listed value not below the input, so an equal value returns itself.
// Above every value, or with an empty list, there is none.
TEST(UnitText, NextStandardValue)
{
    const QVector<double> values{100, 200, 300};
    EXPECT_EQ(NextStandardValue(values, 250), 300);
    EXPECT_EQ(NextStandardValue(values, 200), 200);
    EXPECT_EQ(NextStandardValue(values, -5), 100);
    EXPECT_EQ(NextStandardValue(values, 350), std::nullopt);
    EXPECT_EQ(NextStandardValue({}, 1), std::nullopt);
}

// RoundToDecimals follows the 2.675 to 2.68 rounding seen above. TestShownLimits judges a value
// against both the exact limits and the limits rounded to the shown decimals.
TEST(UnitText, LimitsAsShown)
{
    EXPECT_DOUBLE_EQ(RoundToDecimals(3000 / 9806.65, 2), 0.31);
    EXPECT_DOUBLE_EQ(RoundToDecimals(1 / 9806.65, 2), 0);
    EXPECT_DOUBLE_EQ(RoundToDecimals(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(RoundToDecimals(399.5, 0), 400);

    using H = TLimitHit;
    // Lower limit about 0.0001019, shown as 0 at two decimals.
    const double min = 1 / 9806.65;    // 0.0001019... shown as 0
    // Upper limit about 0.3059, shown as 0.31 at two decimals.
    const double max = 3000 / 9806.65; // 0.3059... shown as 0.31
    const struct {
        int confine;
        double r;
        bool within;
        H hit;
    } cases[] = {
        {3, 0.31, true, H::Upper}, // equal to the upper limit as shown
        {3, 0.3, true, H::None},
        {3, 0.306, true, H::Upper}, // beyond the exact limit, within its shown
                                    // form
        {3, 0.32, false, H::None},
        {3, 0, true, H::Lower},
        {3, 0.0001, true, H::Lower},
        {3, -0.01, false, H::None},
        {0, 0, false, H::None},      // an exclusive limit is not reached as shown
        {0, 0.0001, false, H::None}, // nor exactly
        {0, 0.01, true, H::None},
        {0, 0.31, false, H::None},
        {0, 0.3, true, H::None},
        {1, 0.31, false, H::None},
        {2, 0.31, true, H::Upper},
    };
    // Every row uses a known confine, so a result is always expected and ASSERT guards the
    // dereferences.
    for (const auto& c : cases) {
        const auto t = TestShownLimits(c.r, min, max, c.confine, 2);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->Within, c.within) << "confine " << c.confine << ", " << c.r;
        EXPECT_EQ(t->Hit, c.hit) << "confine " << c.confine << ", " << c.r;
    }
    // Confine 4 is not a rule, so no verdict comes back.
    EXPECT_EQ(TestShownLimits(5, 0, 1, 4, 2), std::nullopt);
    // A shown limit inside the exact one: a number equal to it stands for the limit too.
    const auto inside = TestShownLimits(0.3, 0, 0.3049, 3, 2);
    ASSERT_TRUE(inside.has_value());
    EXPECT_TRUE(inside->Within);
    EXPECT_EQ(inside->Hit, H::Upper);
}

// Incomplete means the text is not yet a number but could still become one: empty or blank text, a
// lone sign or separator, or a sign plus separator. Complete numbers are not incomplete, and
// neither is text that can never become a number, such as "abc", "--" or a foreign separator.
TEST(UnitText, NumbersOnTheirWay)
{
    for (const char* text : {"", " ", "-", ".", "-.", "+"})
        EXPECT_TRUE(IsIncompleteNumber(text, C)) << '"' << text << '"';
    for (const char* text : {"0", "-1", ".5", "1.", "abc", "--", ","})
        EXPECT_FALSE(IsIncompleteNumber(text, C)) << '"' << text << '"';
    // Only the locale's own separator counts, so in German "-," is on its way while "-." is not.
    EXPECT_TRUE(IsIncompleteNumber("-,", German));
    EXPECT_FALSE(IsIncompleteNumber("-.", German));
}
