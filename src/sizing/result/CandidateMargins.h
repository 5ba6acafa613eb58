#pragma once

#include "sizing/actuator/ConditionJudge.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/result/ResultModel.h"
#include "sizing/result/ResultRow.h"

#include <QList>
#include <QString>
#include <optional>

namespace sizing {

// How much of its capacity one suitable model would use under the conditions:
// what the result page of that model shows first, reduced to its highest load
// factor and its cycle time.
struct TCandidateMargin {
    QString ModelNo;
    bool Found = false; // the model's record was read
    // The highest load factor among the rows the page shows with a load factor
    // (percent, rounded to one decimal as the page writes it), and the row
    // (1 to 9) it comes from; the first of equal ones in page order. None when
    // no row shows a load factor.
    std::optional<double> HighestRate;
    int HighestRow = 0;
    // T of the page's first calculation (s): the transfer move with the model's
    // resting time, or the pushing move for a pushing application. None when
    // the move cannot be worked out (a start point the move cannot reach).
    std::optional<double> CycleTime;
    // A statement that failed on the way; then nothing above was worked out.
    QString QueryFailure;
};

// What the margin is worked out with. Result carries the page's settings
// (work mode, start point modulus, locale); its diagnostic flag is not used:
// working out a list of models never opens the diagnostic window. Units are
// the units the page shows its rows in right after it was bound
// (SchemeRowUnits); the shown rounding of value and bounds decides a load
// factor, as it does on the page.
struct TCandidateOptions {
    TResultOptions Result;
    TRowUnits Units{};
};

// The result page's first calculation for modelNo under record (the rows of
// FillResultRows, the times of CalcMotionTimes with the initial working
// values), reduced to a TCandidateMargin. Replaces ctx.QueryResult.
TCandidateMargin CandidateMargin(TEngineContext& ctx, const TConditionJudge& record, const QString& modelNo,
                                 const TCandidateOptions& options = {});

// A load factor (percent) as the page writes it: rounded to one decimal.
double ShownRate(double rate);

// The highest load factor of worked-out rows, as shown: rows that apply and
// show a load factor, in page order (Place), the first of equal ones.
struct THighestRate {
    double Rate = 0;
    int Row = 0;
};
std::optional<THighestRate> HighestRate(const std::array<TResultRow, 9>& rows);

// One listed model for the recommendation: its size and highest load factor.
struct TCandidate {
    double Size = 0;
    std::optional<double> HighestRate;
};

// The model to recommend among a list: the smallest size, then among the
// models of that size the lowest highest load factor (a model without one
// comes last in its size); the first in list order among equals. None for an
// empty list.
std::optional<qsizetype> RecommendedCandidate(const QList<TCandidate>& candidates);

} // namespace sizing
