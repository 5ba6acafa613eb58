#include "sizing/result/ResultRow.h"

#include "sizing/core/NumberText.h"
#include "sizing/locale/UnitManage.h"

#include <cmath>

namespace sizing {

namespace {

constexpr std::array<int, 9> RowDecimals{0, 0, 0, 2, 1, 1, 2, 2, 2};
constexpr std::array<int, 9> RowUnitLists{900, 900, 910, 920, 930, 930, 920, 960, 930};

bool validRow(int row)
{
    return row >= 1 && row <= 9;
}

// The value keeps the row's own decimals while it is shown in the default
// unit; in any other unit it takes that unit's, as the unit button writes it.
int valueDecimals(const TResultRow& row, const TRowUnit& unit)
{
    if (unit.IsDefault()) return ResultRowDecimals(row.Row);
    return unit.Shown->Avail_DecPoint;
}

int boundDecimals(const TResultRow& row, const TRowUnit& unit)
{
    if (unit.Shown) return unit.Shown->Avail_DecPoint;
    if (unit.Default) return unit.Default->Avail_DecPoint;
    return ResultRowDecimals(row.Row);
}

bool upperAvailable(const TResultRow& row)
{
    return std::isfinite(row.Upper) && row.Upper != TResultRow::NotAvailable;
}

// The number a text of FormatFixed stands for, so that judging uses exactly
// what the page shows.
double shownNumber(double x, int decimals)
{
    return QLocale::c().toDouble(FormatFixed(x, decimals, QLocale::c()));
}

} // namespace

double TRowUnit::FromDefault(double x) const
{
    if (IsDefault()) return x;
    if (Default) return TUnitManage::Convert(*Default, *Shown, x);
    return TUnitManage::FromBase(*Shown, x);
}

void TResultRow::Clear()
{
    const int row = Row;
    const bool applies = Applies;
    const int place = Place;
    *this = TResultRow();
    Row = row;
    Applies = applies;
    Place = place;
}

int ResultRowDecimals(int row)
{
    return validRow(row) ? RowDecimals[std::size_t(row - 1)] : 0;
}

int ResultRowUnitList(int row)
{
    return validRow(row) ? RowUnitLists[std::size_t(row - 1)] : 0;
}

void FormatResultRow(TResultRow& row, const TRowUnit& unit, const QString& rangeSeparator,
                     const QLocale& locale)
{
    row.ValueText = row.ValueAvailable
                        ? FormatFixed(unit.FromDefault(row.Value), valueDecimals(row, unit), locale)
                        : QStringLiteral("-");
    if (!row.BoundsSet) {
        row.LowerText.clear();
        row.UpperText.clear();
        row.AllowedText.clear();
        return;
    }
    const int decimals = boundDecimals(row, unit);
    row.LowerText =
        row.HasLower() ? FormatFixed(unit.FromDefault(row.Lower), decimals, locale) : QStringLiteral("0");
    row.UpperText = upperAvailable(row) ? FormatFixed(unit.FromDefault(row.Upper), decimals, locale)
                                        : QStringLiteral("-");
    if (row.Row == 8)
        row.AllowedText = QStringLiteral("0") + rangeSeparator + QStringLiteral("1");
    else if (!upperAvailable(row))
        row.AllowedText = QStringLiteral("-");
    else
        row.AllowedText = row.LowerText + rangeSeparator + row.UpperText;
}

void JudgeResultRow(TResultRow& row, const TRowUnit& unit, const QString& rangeSeparator,
                    const QLocale& locale)
{
    FormatResultRow(row, unit, rangeSeparator, locale);
    row.Rate.reset();
    row.RateText.clear();
    row.Verdict = TVerdict::None;
    row.UnitEnabled = true;
    if (!row.Applies || row.ValueText.isEmpty() || row.UpperText.isEmpty()) return;

    const QString dash = QStringLiteral("-");
    // A row that applies but cannot be judged (row 8 whose curve failed, a
    // limit that cannot be worked out) is never passed: what it would allow is
    // unknown, so it counts as beyond its limit.
    if (!row.ValueAvailable) {
        row.RateText = dash;
        row.UnitEnabled = false;
        row.Verdict = TVerdict::NG;
        return;
    }
    if (!upperAvailable(row)) {
        row.RateText = dash;
        row.UnitEnabled = row.Row != 4 && row.Row != 7;
        row.Verdict = TVerdict::NG;
        return;
    }

    const double v = shownNumber(unit.FromDefault(row.Value), valueDecimals(row, unit));
    const double upper = shownNumber(unit.FromDefault(row.Upper), boundDecimals(row, unit));
    bool ng = false;
    bool judged = false;
    if (upper > 0) {
        // value > upper is r > 100 without the rounding of the quotient.
        row.Rate = v / upper * 100;
        ng = v > upper;
        judged = true;
    }
    else if (upper == 0) {
        // A limit of 0 allows nothing above 0 (a pushing force beyond the duty
        // ratios of its table, say); the quotient is undefined, so only row 4
        // has a load factor for it.
        if (row.Row == 4) {
            row.Rate = v > 0 ? 110.0 : 100.0;
            row.UnitEnabled = false;
        }
        ng = v > 0;
        judged = true;
    }
    else {
        // A computed limit below zero (the rod-end load of a long stroke):
        // nothing is allowed. The quotient would be negative and mean nothing.
        ng = v > upper;
        judged = true;
    }
    // The lower bound of rows 3, 6 and 9 needs no quotient: falling below it
    // is NG even where the upper bound gave no verdict.
    if (row.HasLower() && v < shownNumber(unit.FromDefault(row.Lower), boundDecimals(row, unit))) {
        ng = true;
        judged = true;
    }

    // Row 6 never shows its load factor, row 4 not against a limit of 0; a
    // quotient too large for a double is no load factor either.
    if (row.Row == 6 || (row.Row == 4 && upper == 0) || (row.Rate && !std::isfinite(*row.Rate)))
        row.Rate.reset();
    row.RateText = row.Rate ? FormatFixed(*row.Rate, 1, locale) + QStringLiteral("%") : dash;
    if (judged) row.Verdict = ng ? TVerdict::NG : TVerdict::OK;
}

TVerdict OverallVerdict(const std::array<TResultRow, 9>& rows)
{
    bool any = false;
    for (const TResultRow& row : rows) {
        if (!row.Applies) continue;
        // With its bounds known, a row without a verdict is one nobody judged.
        if (row.Verdict == TVerdict::None) {
            if (row.BoundsSet) return TVerdict::NG;
            continue;
        }
        if (row.Verdict == TVerdict::NG) return TVerdict::NG;
        any = true;
    }
    return any ? TVerdict::OK : TVerdict::None;
}

} // namespace sizing
