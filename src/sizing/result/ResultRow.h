#pragma once

#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace sizing {

struct TSinglePop;

enum class TVerdict { None, OK, NG };

// The unit a result row is shown in: Shown and Default are units of the row's
// parameter (ResultRowUnitList). Null Shown means the default unit; with both
// null the row is shown in its default unit with the row's own decimals.
struct TRowUnit {
    const TSinglePop* Shown = nullptr;
    const TSinglePop* Default = nullptr;

    bool IsDefault() const { return Shown == nullptr || Shown == Default; }
    // A number of the row (default unit) in the shown unit.
    double FromDefault(double x) const;
};

using TRowUnits = std::array<TRowUnit, 9>;

// One of the nine result rows. Numbers are in the row's default unit; texts
// in its shown unit. A bound that cannot be worked out is NotAvailable.
struct TResultRow {
    static constexpr double NotAvailable = -1;

    int Row = 0;          // 1 to 9
    bool Applies = false; // shown on the page
    int Place = 0;        // line on the page (1 to 5) of a row that applies, else 0

    double Value = 0;
    bool ValueAvailable = false; // false: shown as "-" (or not worked out)
    double Lower = 0;            // rows 3, 6 and 9; 0 for the others
    double Upper = 0;
    bool BoundsSet = false; // false when the model's record could not be read

    QString ValueText;          // empty until worked out, "-" when not available
    QString LowerText;          // "0" for rows without a lower bound
    QString UpperText;          // "-" when not available
    QString AllowedText;        // lower, separator, upper; "-"; row 8 always "0", separator, "1"
    QString RateText;           // load factor with one decimal and "%", or "-"; empty when not judged
    std::optional<double> Rate; // percent, as RateText shows it; none where it shows "-"
    TVerdict Verdict = TVerdict::None;
    bool UnitEnabled = true; // rows 4, 7 and 8 disable their unit button in their "-" cases

    bool HasLower() const { return Row == 3 || Row == 6 || Row == 9; }
    // Drops everything worked out; the row number and its place stay.
    void Clear();
};

// Decimals of a row's value in its default unit: 0 0 0 2 1 1 2 2 2.
int ResultRowDecimals(int row);
// The parameter (unit list) a row is shown through: 900 900 910 920 930 930 920 960 930.
int ResultRowUnitList(int row);

// Writes the value and bound texts of a row in `unit`. The load factor and the
// verdict are left as they are: switching a row's unit converts value and
// range together and keeps the load factor text.
void FormatResultRow(TResultRow& row, const TRowUnit& unit, const QString& rangeSeparator,
                     const QLocale& locale = QLocale());

// FormatResultRow, then the load factor and the verdict, from the numbers as
// they are shown (value and bounds rounded to their decimals in `unit`).
// Rows that do not apply, and rows without a value or bound text, are not
// judged. A row that applies is NG when its value or its upper bound cannot
// be worked out, and when its upper bound is 0 (or below) and the value above it.
void JudgeResultRow(TResultRow& row, const TRowUnit& unit, const QString& rangeSeparator,
                    const QLocale& locale = QLocale());

// OK when every row that applies was judged OK; NG when one is NG or has its
// bounds but no verdict; None when no row was judged.
TVerdict OverallVerdict(const std::array<TResultRow, 9>& rows);

} // namespace sizing
