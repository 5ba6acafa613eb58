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
    if (!row.ValueAvailable) {
        // Row 8 whose curve failed (or any value that could not be worked out):
        // nothing to judge, and nothing to convert.
        row.RateText = dash;
        row.UnitEnabled = false;
        return;
    }
    if (!upperAvailable(row)) {
        row.RateText = dash;
        row.UnitEnabled = row.Row != 4 && row.Row != 7;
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
        if (row.Row == 4) {
            // Row 4's own rule for a mass limit of 0: nothing may be carried.
            row.Rate = v > 0 ? 110.0 : 100.0;
            ng = v > 0;
            judged = true;
            row.UnitEnabled = false;
        }
        // Elsewhere an upper bound of 0 is what a row gets when no limit of
        // that kind belongs to the case: the quotient is undefined, so the
        // row shows "-" and gets no verdict from it.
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
        if (!row.Applies || row.Verdict == TVerdict::None) continue;
        if (row.Verdict == TVerdict::NG) return TVerdict::NG;
        any = true;
    }
    return any ? TVerdict::OK : TVerdict::None;
}

} // namespace sizing
