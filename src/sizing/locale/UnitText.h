#pragma once

#include <QLocale>
#include <QString>
#include <QVector>
#include <optional>
#include <utility>

namespace sizing {

// Number texts of the unit buttons and their fields. All of them first take
// the value to 15 significant digits (what a double carries reliably) and then
// round half away from zero, as FormatFixed does; the decimal separator is the
// locale's, there is no grouping, and NaN or an infinity gives "-".

// General notation with at most `significant` digits: trailing zeros and a
// bare separator dropped; exponent form ("1.235E4", "1E-6") when the value has
// more integer digits than `significant` or lies below 1E-5.
QString FormatGeneral(double value, int significant, const QLocale& locale = QLocale());

// The shortest form: GeneralNumber with the locale's separator (general
// notation with 15 significant digits), so 1.96 stays "1.96" and 25.4 * 3
// gives "76.2"; NaN and infinities give "-" like the other texts here.
QString FormatShortest(double value, const QLocale& locale = QLocale());

// Fixed notation with `decimals` places (always shown) but no more than
// `significant` significant digits: 12.3456 with 3 places and 4 digits gives
// "12.350". A value with more integer digits than `significant` falls back to
// FormatGeneral(value, significant).
QString FormatFixedSignificant(double value, int decimals, int significant,
                               const QLocale& locale = QLocale());

// A typed number: optional sign, digits with at most one locale decimal
// separator, optional exponent (E or e, optional sign, digits); blanks around
// it are ignored. No grouping. Nothing else, and nothing that overflows a
// double, is a number.
std::optional<double> ParseNumber(const QString& text, const QLocale& locale = QLocale());

// Limit rules of a unit (Confine): 0 min < r < max, 1 min <= r < max,
// 2 min < r <= max, 3 min <= r <= max. Any other rule makes no test (nullopt).
std::optional<bool> WithinConfine(double r, double min, double max, int confine);

// The comparison signs of a range message mode (Confine + 1): 1 "<" "<",
// 2 "<=" "<", 3 "<" "<=", 4 "<=" "<="; other modes give two empty texts.
std::pair<QString, QString> RangeSigns(int mode);

// head + lower + a + middle + b + upper + unitText + tail, the limits in the
// shortest form; head, middle and tail are the texts of MSG0017, MSG0015 and
// MSG0014.
QString RangeMessageText(const QString& head, const QString& middle, const QString& tail,
                         const QString& unitText, int mode, double lower, double upper,
                         const QLocale& locale = QLocale());

// The value as FormatFixed writes it with `decimals` places, read back:
// 0.30591 with 2 places is 0.31, 0.0001 is 0. What a range message shows of a
// limit, and what a typed number equal to it stands for.
double RoundToDecimals(double value, int decimals);

// A field text on its way to a number: empty, or nothing but a sign and the
// decimal separator ("-", ".", "-."). Not yet a number, but no typing error.
bool IsIncompleteNumber(const QString& text, const QLocale& locale = QLocale());

// Which limit a typed number stands for when it equals a limit as shown.
enum class TLimitHit { None, Lower, Upper };

struct TShownLimitTest {
    bool Within = false;
    // With Within: the inclusive limit the number was taken for, when it
    // equals the limit as shown or lies between the limit and its shown form
    // (0.31 G typed for a limit of 0.3059 G shown as 0.31), so that the value
    // held is the limit and not the rounded text.
    TLimitHit Hit = TLimitHit::None;
};

// A typed number r (as the field shows it) against a unit's limits as the
// range message shows them, rounded to `decimals` places. An inclusive limit
// takes r up to its shown form; an exclusive one never lets r reach it,
// neither as shown nor exactly. nullopt for a rule other than 0 to 3.
std::optional<TShownLimitTest> TestShownLimits(double r, double min, double max, int confine, int decimals);

// The first of the ascending standard values that is not below `value`;
// nullopt when every one is below it (or there are none).
std::optional<double> NextStandardValue(const QVector<double>& ascending, double value);

} // namespace sizing
