/*
 * Pins the text forms of doubles produced by FilterNumber, GeneralNumber and ExactFilterNumber.
 * Finite values get at most 15 significant digits in fixed form from 0.00001 up to 999999999999999
 * and exponent form with 'E' outside that range. Non-finite values become NULL in filter text and
 * NAN or INF in general text. Two tests run filter texts through an in-memory SQLite database to
 * show each parses as a single literal, and the exact form is checked on pseudo-random doubles to
 * read back bit for bit.
 */
#include "sizing/core/NumberText.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace sizing;

namespace {

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Finite values: the same text in filters and in trace lines.
const struct {
    // Each value must give this text from both FilterNumber and GeneralNumber; the table covers
    // rounding to 15 digits (0.1 + 0.2 gives 0.3), negative zero, and the switch points between
    // fixed and exponent form.
    double value;
    const char* text;
} GeneralCases[] = {
    {1, "1"},
    {2.5, "2.5"},
    {0.1 + 0.2, "0.3"},
    {-2.5, "-2.5"},
    {0, "0"},
    {-0.0, "0"},
    {100, "100"},
    {123.456, "123.456"},
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {0.00001, "0.00001"}, // the smallest value in fixed form
    {0.000015, "0.000015"},
    {0.0000099, "9.9E-6"},
    {1e-7, "1E-7"},
    {-1.5e-7, "-1.5E-7"},
    {999999999999999, "999999999999999"}, // the largest in fixed form
    {999999999999999.9, "1E15"},          // rounds up to 16 digits
    {1e15, "1E15"},
    {-1e20, "-1E20"},
    {123456789012345678.0, "1.23456789012346E17"},
    {std::numeric_limits<double>::max(), "1.79769313486232E308"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
};

} // namespace

TEST(NumberText, GeneralFormOfFiniteNumbers)
{
    for (const auto& k : GeneralCases) {
        EXPECT_EQ(FilterNumber(k.value), QString(k.text)) << k.text;
        EXPECT_EQ(GeneralNumber(k.value), QString(k.text)) << k.text;
    }
}

TEST(NumberText, NonFiniteNumbers)
{
    EXPECT_EQ(FilterNumber(NaN), "NULL");
    EXPECT_EQ(FilterNumber(Inf), "NULL");
    EXPECT_EQ(FilterNumber(-Inf), "NULL");
    EXPECT_EQ(GeneralNumber(NaN), "NAN");
    EXPECT_EQ(GeneralNumber(Inf), "INF");
    EXPECT_EQ(GeneralNumber(-Inf), "-INF");
    // Non-finite text ignores the locale: German still gives '-INF'.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(GeneralNumber(-Inf, german), "-INF");
}

TEST(NumberText, GeneralFormWithTheLocalesSeparator)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // Only the decimal separator follows the locale; no group separators are inserted and the
    // exponent letter stays E.
    EXPECT_EQ(GeneralNumber(1234567.25, german), "1234567,25"); // no grouping
    EXPECT_EQ(GeneralNumber(-1.5e-7, german), "-1,5E-7");
    EXPECT_EQ(GeneralNumber(3, german), "3");
    EXPECT_EQ(GeneralNumber(2.5, QLocale::c()), "2.5");
}

// Whatever the number, the text is one SQL literal that reads back as the
// number to 15 digits, and a non-finite number selects nothing.
TEST(NumberText, FilterNumbersAreSqlLiterals)
{
    // A named connection, so it can be removed at the end without touching the default connection.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "numbertext");
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("create table T (v real)"));
        // The NULL row shows that a NULL filter text selects nothing, since v = NULL is never true
        // in SQL.
        ASSERT_TRUE(q.exec("insert into T values (1), (2.5), (NULL)"));
        // A filter text must be exactly one literal: optional minus, digits, optional fraction and
        // optional E exponent, or NULL.
        const QRegularExpression literal(R"(^(-?\d+(\.\d+)?(E-?\d+)?|NULL)$)");
        const double values[] = {1, 2.5, 0.1 + 0.2, -7.25e-9, 6.02214076e23, -1e300, 1e-310, NaN, Inf, -Inf};
        for (double v : values) {
            const QString text = FilterNumber(v);
            EXPECT_TRUE(literal.match(text).hasMatch()) << text.toStdString();
            // Selecting the text itself checks that it parses as a value, and count(*) shows which
            // rows it matches.
            ASSERT_TRUE(q.exec("select " + text + ", count(*) from T where v = " + text))
                << text.toStdString();
            ASSERT_TRUE(q.next());
            // Finite values must read back within a relative 1e-14; non-finite ones must match no
            // row.
            if (std::isfinite(v))
                EXPECT_NEAR(q.value(0).toDouble(), v, std::fabs(v) * 1e-14) << text.toStdString();
            else
                EXPECT_EQ(q.value(1).toInt(), 0) << text.toStdString();
        }
        for (const char* text : {"1", "2.5"}) {
            ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from T where v = ") + text));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), 1);
        }
    }
    // The handle is reset before removeDatabase so no QSqlDatabase object still refers to the
    // connection being removed.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("numbertext");
}

// A number a later statement finds again by equality: the shortest text of at
// most 15 digits that reads back as the same double, else 17 digits.
TEST(NumberText, ExactFilterNumbersReadBackAsTheSameDouble)
{
    // Unlike the 15-digit form, 0.1 + 0.2 and 1.0 / 3 need 17 digits to read back, while 27.9
    // keeps its short text.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {27.9, "27.9"},
        {2.143, "2.143"},
        {0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {1e-7, "1E-7"},
        {0.00001, "0.00001"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.33333333333333331"},
        {-2.0 / 3, "-0.66666666666666663"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(ExactFilterNumber(k.value), QString(k.text)) << k.text;
    EXPECT_EQ(ExactFilterNumber(NaN), "NULL");
    EXPECT_EQ(ExactFilterNumber(-Inf), "NULL");

    // Every text reads back, through the C locale and through SQLite alike.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "exactnumber");
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(db);
        // Fixed starting bits, so the 2000 values are the same on every run; each round applies
        // three shift-and-xor steps to the bits.
        quint64 bits = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < 2000; ++i) {
            bits ^= bits << 13;
            bits ^= bits >> 7;
            bits ^= bits << 17;
            double v;
            // The 64 bits are reinterpreted as a double, so raw values span all exponents
            // including subnormals; NaN and infinity patterns are skipped.
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) continue;
            // Odd rounds replace the value by the magnitude of its fractional part scaled by 2 to
            // the power i % 60 - 30, so exponents from -30 to 29 are covered.
            if (i % 2) v = std::ldexp(std::fabs(std::fmod(v, 1.0)), i % 60 - 30); // ordinary magnitudes too
            const QString text = ExactFilterNumber(v);
            bool ok = false;
            // Reading back through the C locale must give exactly the same double.
            EXPECT_EQ(QLocale::c().toDouble(text, &ok), v) << text.toStdString();
            EXPECT_TRUE(ok);
            // SQLite's own reading is not correctly rounded near the smallest doubles.
            if (std::fabs(v) < 1e-250) continue;
            ASSERT_TRUE(q.exec("select " + text));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toDouble(), v) << text.toStdString();
        }
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("exactnumber");
}
