/*
 * Turns doubles into locale-aware number texts and reads typed texts back, and tests typed numbers
 * against a unit's limits. decompose splits a value into 15 significant decimal digits and a point
 * position. roundTo rounds those digits, and FormatGeneral or fixedText writes them.
 * FormatFixedSignificant chooses between fixed and general form. ParseNumber builds an ASCII copy
 * for std::from_chars, and RoundToDecimals writes a value with FormatFixed in the C locale and
 * parses it back. TestShownLimits compares against limits rounded that way.
 */
#include "sizing/locale/UnitText.h"

#include "sizing/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace sizing {

namespace {

// |value| as significant digits with the decimal point after `point` of them
// (point may be 0 or negative: 0.05 is digits "5", point -1).
struct Decimal {
    std::string digits;
    int point = 0;
    bool negative = false;
    bool zero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

// Scientific form with precision 14 gives 15 significant digits, one before the point. For
// example, 1234.5 becomes "1.23450000000000e+03": the digits are "123450000000000" and the point
// is 3 + 1 = 4, since the first digit sits before the point.
Decimal decompose(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    char buf[40];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view sci(buf, std::size_t(res.ptr - buf));
    const auto e = sci.find('e');
    for (char c : sci.substr(0, e))
        if (c != '.') d.digits += c;
    int exponent = 0;
    // A leading '+' in the exponent is skipped because std::from_chars accepts '-' but not '+'.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    d.point = exponent + 1;
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero; keep may be 0
// or negative (the value then rounds to zero or to one unit of the place).
void roundTo(Decimal& d, int keep)
{
    if (keep >= int(d.digits.size())) return;
    if (keep < 0) {
        d.digits.assign(1, '0');
        return;
    }
    // Only the first dropped digit decides the rounding. With digits "1249" and keep 2, the '4'
    // leaves "12", and the '9' after it does not count.
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (!up) {
        if (d.digits.empty()) d.digits.assign(1, '0');
        return;
    }
    std::size_t i = d.digits.size();
    // Carries through trailing nines. With "999" and keep 2, "99" becomes "00", then a '1' is
    // prepended and point rises by one, giving "100".
    while (i > 0 && d.digits[i - 1] == '9')
        d.digits[--i] = '0';
    if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.point;
    }
    else {
        ++d.digits[i - 1];
    }
}

void trimTrailingZeros(Decimal& d)
{
    const auto last = d.digits.find_last_not_of('0');
    // An all-zero digit string is kept as a single "0", so zero() and digits[0] stay valid.
    d.digits.resize(last == std::string::npos ? 1 : last + 1);
}

char digitAt(const Decimal& d, int position)
{
    // Positions outside the digit string read as '0'. This pads integer places (digits "12", point
    // 4 gives "1200") and leading decimals.
    return position >= 0 && position < int(d.digits.size()) ? d.digits[std::size_t(position)] : '0';
}

// Writes the digits as they stand without rounding, so the caller rounds first. For 0.05 (digits
// "5", point -1) with 3 decimals, positions -1, 0 and 1 give "0.050".
QString fixedText(const Decimal& d, int decimals, const QLocale& locale)
{
    if (d.zero()) {
        QString s = QStringLiteral("0");
        if (decimals > 0) s += locale.decimalPoint() + QString(decimals, QLatin1Char('0'));
        return s;
    }
    QString s;
    if (d.negative) s += QLatin1Char('-');
    if (d.point <= 0) {
        s += QLatin1Char('0');
    }
    else {
        for (int p = 0; p < d.point; ++p)
            s += QLatin1Char(digitAt(d, p));
    }
    if (decimals > 0) {
        s += locale.decimalPoint();
        for (int j = 0; j < decimals; ++j)
            s += QLatin1Char(digitAt(d, d.point + j));
    }
    return s;
}

// Lowest value still written in fixed form: 1E-5 is "0.00001" (point -4).
constexpr int SmallestFixedPoint = -4;

} // namespace

QString FormatGeneral(double value, int significant, const QLocale& locale)
{
    if (!std::isfinite(value)) return QStringLiteral("-");
    // Clamped to 1..15 because decompose carries only 15 digits.
    if (significant < 1) significant = 1;
    if (significant > 15) significant = 15;
    Decimal d = decompose(value);
    roundTo(d, significant);
    // Zero, including -0.0, is caught before the sign is written, so it gives an unsigned "0".
    if (d.zero()) return QStringLiteral("0");
    trimTrailingZeros(d);
    const QString sep = locale.decimalPoint();
    QString s;
    if (d.negative) s += QLatin1Char('-');
    // For 12345.6 with 4 digits, the digits are "1235" and point 5 > 4, giving "1.235E4". For
    // 0.000001 the point is -5 < -4, giving "1E-6", while 0.00001 (point -4) stays fixed.
    if (d.point > significant || d.point < SmallestFixedPoint) {
        s += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1)
            s += sep + QString::fromLatin1(d.digits.data() + 1, qsizetype(d.digits.size() - 1));
        s += QLatin1Char('E') + QString::number(d.point - 1);
        return s;
    }
    if (d.point <= 0) {
        // The point's distance below zero gives the leading zeros. For 0.0012, digits "12" with
        // point -2 give "0.0012".
        s += QLatin1Char('0') + sep + QString(-d.point, QLatin1Char('0')) +
             QString::fromLatin1(d.digits.c_str());
        return s;
    }
    for (int p = 0; p < d.point; ++p)
        s += QLatin1Char(digitAt(d, p));
    if (int(d.digits.size()) > d.point)
        s += sep + QString::fromLatin1(d.digits.data() + d.point, qsizetype(d.digits.size()) - d.point);
    return s;
}

QString FormatShortest(double value, const QLocale& locale)
{
    if (!std::isfinite(value)) return QStringLiteral("-");
    return GeneralNumber(value, locale);
}

QString FormatFixedSignificant(double value, int decimals, int significant, const QLocale& locale)
{
    if (!std::isfinite(value)) return QStringLiteral("-");
    if (decimals < 0) decimals = 0;
    if (significant < 1) significant = 1;
    if (significant > 15) significant = 15;
    Decimal d = decompose(value);
    if (!d.zero() && d.point > significant) return FormatGeneral(value, significant, locale);
    // Within the digit budget this is plain fixed notation.
    if (d.zero() || d.point + decimals <= significant) {
        const QString s = FormatFixed(value, decimals, locale);
        // Rounding may carry into one more integer digit (99999999.5 with 8 digits).
        const qsizetype sepAt = s.indexOf(locale.decimalPoint());
        const qsizetype integerDigits =
            (sepAt < 0 ? s.size() : sepAt) - (s.startsWith(QLatin1Char('-')) ? 1 : 0);
        if (integerDigits <= significant) return s;
        return FormatGeneral(value, significant, locale);
    }
    roundTo(d, significant);
    // Rounding can carry past the budget. For 9999.99 with 4 digits and 2 places, the digits round
    // to "10000" with point 5, which falls back to "1E4".
    if (d.point > significant) return FormatGeneral(value, significant, locale);
    return fixedText(d, decimals, locale);
}

std::optional<double> ParseNumber(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    const QString sep = locale.decimalPoint();
    std::string ascii;
    ascii.reserve(std::size_t(t.size()));
    // The ASCII copy uses '.' for the locale separator and drops a '+', which std::from_chars
    // rejects. The separator is compared as a whole string.
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        if (t[i] == QLatin1Char('-')) ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    bool seenSeparator = false;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ascii += char(c.unicode());
            ++mantissaDigits;
            ++i;
        }
        else if (!seenSeparator && !sep.isEmpty() && t.mid(i, sep.size()) == sep) {
            ascii += '.';
            seenSeparator = true;
            i += sep.size();
        }
        else {
            break;
        }
    }
    // A bare sign or separator such as "-" or "." has no digits and is no number.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
            if (t[i] == QLatin1Char('-')) ascii += '-';
            ++i;
        }
        int exponentDigits = 0;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
            ascii += char(t[i].unicode());
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0) return std::nullopt;
    }
    // Any character left over, such as grouping, a unit or a second separator, refuses the whole
    // text.
    if (i != t.size()) return std::nullopt;

    double value = 0;
    const char* first = ascii.data();
    const char* last = ascii.data() + ascii.size();
    const auto res = std::from_chars(first, last, value);
    // std::from_chars reports overflow as an error, and the isfinite check also refuses anything
    // non-finite that gets through.
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> WithinConfine(double r, double min, double max, int confine)
{
    switch (confine) {
    case 0: return min < r && r < max;
    case 1: return min <= r && r < max;
    case 2: return min < r && r <= max;
    case 3: return min <= r && r <= max;
    default: return std::nullopt;
    }
}

std::pair<QString, QString> RangeSigns(int mode)
{
    const QString lt = QStringLiteral("<");
    const QString le = QStringLiteral("<=");
    switch (mode) {
    case 1: return {lt, lt};
    case 2: return {le, lt};
    case 3: return {lt, le};
    case 4: return {le, le};
    default: return {};
    }
}

QString RangeMessageText(const QString& head, const QString& middle, const QString& tail,
                         const QString& unitText, int mode, double lower, double upper, const QLocale& locale)
{
    const auto [a, b] = RangeSigns(mode);
    return head + FormatShortest(lower, locale) + a + middle + b + FormatShortest(upper, locale) + unitText +
           tail;
}

double RoundToDecimals(double value, int decimals)
{
    if (!std::isfinite(value)) return value;
    const QLocale c = QLocale::c();
    // The C locale makes the separator '.' for both steps. If the read-back fails, the unrounded
    // value is returned.
    return ParseNumber(FormatFixed(value, decimals < 0 ? 0 : decimals, c), c).value_or(value);
}

bool IsIncompleteNumber(const QString& text, const QLocale& locale)
{
    QString t = text.trimmed();
    // Only one sign is removed, so "+-" is not incomplete.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    return t.isEmpty() || t == locale.decimalPoint();
}

std::optional<TShownLimitTest> TestShownLimits(double r, double min, double max, int confine, int decimals)
{
    if (confine < 0 || confine > 3) return std::nullopt;
    const bool lowerInclusive = confine == 1 || confine == 3;
    const bool upperInclusive = confine == 2 || confine == 3;
    const double shownMin = RoundToDecimals(min, decimals);
    const double shownMax = RoundToDecimals(max, decimals);
    // For an exclusive limit, r must pass both forms. With min 0.304 shown as 0.30, r = 0.301
    // exceeds the shown form but fails r > min.
    const bool lowerOk = lowerInclusive ? r >= shownMin : (r > shownMin && r > min);
    const bool upperOk = upperInclusive ? r <= shownMax : (r < shownMax && r < max);
    TShownLimitTest t;
    t.Within = lowerOk && upperOk;
    if (!t.Within) return t;
    // Lower is tested first and wins when both limits match. With min 0.3059, decimals 2 and
    // confine 3, the shown min is 0.31, and r = 0.31 gives Lower. For min 0.304 shown as 0.30, r =
    // 0.302 is below min and also gives Lower.
    if (lowerInclusive && (r == shownMin || r < min))
        t.Hit = TLimitHit::Lower;
    else if (upperInclusive && (r == shownMax || r > max))
        t.Hit = TLimitHit::Upper;
    return t;
}

std::optional<double> NextStandardValue(const QVector<double>& ascending, double value)
{
    // Relies on ascending order and returns the first entry not below value. For {1, 2, 5}, a
    // value of 2 gives 2 and 2.1 gives 5.
    for (double v : ascending)
        if (!(v < value)) return v;
    return std::nullopt;
}

} // namespace sizing
