/*
 * Turns doubles into text for filters and display: it takes their decimal digits from
 * std::to_chars in scientific form and lays those digits out by hand. FilterNumber and
 * GeneralNumber round to 15 significant digits and choose plain or exponent form by the exponent.
 * ExactFilterNumber keeps as many digits as reading back needs, up to 17. FormatFixed rounds the
 * 15 digits again, half away from zero, to a fixed number of decimals with the locale's separator.
 */
#include "sizing/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace sizing {

namespace {

// |value| correctly rounded to 15 significant digits: the digits (always 15)
// and the decimal exponent of the first one. value must be finite.
struct Digits15 {
    std::string digits;
    int exponent = 0;
};

Digits15 digits15(double value)
{
    char buf[40];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view sci(buf, std::size_t(res.ptr - buf));
    const auto e = sci.find('e');
    Digits15 out;
    for (char c : sci.substr(0, e))
        if (c != '.') out.digits += c;
    // A '+' after 'e' is skipped, because from_chars does not accept it; a '-' is read as part of
    // the number.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), out.exponent);
    return out;
}

// Significant digits (no trailing zeros needed) and decimal exponent of the
// first one, rounded to `significant` digits (1 to 17). value must be finite.
Digits15 digitsOf(double value, int significant)
{
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                   significant - 1);
    const std::string_view sci(buf, std::size_t(res.ptr - buf));
    const auto e = sci.find('e');
    Digits15 out;
    for (char c : sci.substr(0, e))
        if (c != '.') out.digits += c;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), out.exponent);
    return out;
}

// General form of finite digits with '.' as separator.
std::string generalForm(bool negative, Digits15 d)
{
    std::string& digits = d.digits;
    // Trailing zeros go first, so 1.5 prints as "1.5" and not with 13 more zeros.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (digits == "0") return "0";
    const int e = d.exponent;

    std::string out = negative ? "-" : "";
    // Exponent form from 1e15 up and below 1e-5: 1234567890123456 gives "1.23456789012346E15", and
    // 0.0000012 gives "1.2E-6".
    if (e >= 15 || e < -5) {
        out += digits[0];
        if (digits.size() > 1) out += '.' + digits.substr(1);
        out += 'E';
        out += std::to_string(e);
        return out;
    }
    // Example: 0.00012 has exponent -4, so three zeros follow "0." and give "0.00012".
    if (e < 0) {
        out += "0.";
        out.append(std::size_t(-e - 1), '0');
        out += digits;
        return out;
    }
    // Example: 1200 has digits "12" and exponent 3, so two zeros pad it to "1200"; 12.5 has digits
    // "125" and exponent 1 and splits into "12.5".
    const std::size_t whole = std::size_t(e) + 1;
    if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
    }
    else {
        out += digits.substr(0, whole) + '.' + digits.substr(whole);
    }
    return out;
}

// General form of a finite value with '.' as separator.
std::string generalForm(double value)
{
    if (value == 0) return "0";
    return generalForm(value < 0, digits15(value));
}

} // namespace

QString FilterNumber(double value)
{
    if (!std::isfinite(value)) return QStringLiteral("NULL");
    return QString::fromStdString(generalForm(value));
}

QString ExactFilterNumber(double value)
{
    if (!std::isfinite(value)) return QStringLiteral("NULL");
    if (value == 0) return QStringLiteral("0");
    // The shortest text that reads back as the value; a double needs at most 17 digits.
    char buf[48];
    // Without a precision, to_chars gives the shortest scientific text that reads back; counting
    // its digits tells how many are needed.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string_view sci(buf, std::size_t(res.ptr - buf));
    const auto e = sci.find('e');
    int significant = 0;
    for (char c : sci.substr(0, e))
        if (c != '.') ++significant;
    // Example: 0.1 needs 1 digit and prints "0.1"; 0.1 + 0.2 needs 17 and prints
    // "0.30000000000000004".
    return QString::fromStdString(
        generalForm(value < 0, digitsOf(value, significant <= 15 ? significant : 17)));
}

QString GeneralNumber(double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QString::fromStdString(generalForm(value));
}

QString GeneralNumber(double value, const QLocale& locale)
{
    QString text = GeneralNumber(value);
    // Only finite text is localized, as NAN and INF hold no point.
    return std::isfinite(value) ? text.replace(QLatin1Char('.'), locale.decimalPoint()) : text;
}

QString FormatFixed(double value, int decimals, const QLocale& locale)
{
    if (!std::isfinite(value)) return QStringLiteral("-");
    if (decimals < 0) decimals = 0;

    Digits15 d = digits15(value);
    std::string& digits = d.digits;

    // digits holds the value with the point after `point` digits.
    int point = d.exponent + 1;
    // Example: 0.004 has exponent -3, so point is -2 and three zeros go in front, giving
    // "000400000000000000" with the point after the first digit.
    if (point < 1) {
        digits.insert(0, std::size_t(1 - point), '0');
        point = 1;
    }
    const std::size_t keep = std::size_t(point) + std::size_t(decimals);
    if (digits.size() > keep) {
        // Rounding works on the 15-digit text, not on the binary value: 2.675 has the digits
        // "267500000000000", so 2 decimals give 2.68.
        const bool up = digits[keep] >= '5'; // half and above: away from zero
        digits.resize(keep);
        if (up) {
            std::size_t i = keep;
            // A carry through nines can add a digit: 9.996 with 2 decimals gives "999", then
            // "1000" with point 2, so "10.00".
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            }
            else {
                ++digits[i - 1];
            }
        }
    }
    else {
        // Short digits are padded, so 2.5 with 3 decimals gives "2.500".
        digits.append(keep - digits.size(), '0');
    }

    std::string whole = digits.substr(0, std::size_t(point));
    const std::string fraction = digits.substr(std::size_t(point));
    const auto firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;

    QString out;
    // A value that rounds to all zeros, such as -0.004 with 2 decimals, prints "0.00" without a
    // sign.
    if (value < 0 && !zero) out += QLatin1Char('-');
    out += QString::fromLatin1(whole.data(), qsizetype(whole.size()));
    if (decimals > 0)
        out += locale.decimalPoint() + QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));
    return out;
}

} // namespace sizing
