/*
 * Reduces one model's result page to its highest shown load factor and its cycle time, and picks
 * the model to recommend from a list of such reductions. CandidateMargin runs a copy of the engine
 * context through TResultModel in a fixed order: open the model, set the row units, fill the rows,
 * then work out the motion times. HighestRate scans the filled rows, using ShownRate so that rates
 * are compared as the page writes them.
 */
#include "sizing/result/CandidateMargins.h"

#include "sizing/core/NumberText.h"

#include <limits>

namespace sizing {

double ShownRate(double rate)
{
    return FormatFixed(rate, 1, QLocale::c()).toDouble();
}

std::optional<THighestRate> HighestRate(const std::array<TResultRow, 9>& rows)
{
    std::optional<THighestRate> best;
    int bestPlace = 0;
    for (const TResultRow& r : rows) {
        if (!r.Applies || !r.Rate) continue;
        const double shown = ShownRate(*r.Rate);
        // Ties on the shown rate go to the row with the lower Place, so the row earlier on the
        // page wins whatever the array order.
        const bool higher = !best || shown > best->Rate || (shown == best->Rate && r.Place < bestPlace);
        if (higher) {
            best = THighestRate{shown, r.Row};
            bestPlace = r.Place;
        }
    }
    return best;
}

TCandidateMargin CandidateMargin(TEngineContext& ctx, const TConditionJudge& record, const QString& modelNo,
                                 const TCandidateOptions& options)
{
    TCandidateMargin margin;
    margin.ModelNo = modelNo;

    // The same context without its diagnostic window.
    TEngineContext quiet = ctx;
    // Clearing the copy's diagnostic hook and failure text means no window opens, and any failure
    // text read below comes from this model alone.
    quiet.ShowDiagnostics = {};
    quiet.QueryFailure.clear();
    TResultOptions resultOptions = options.Result;
    resultOptions.TestDataVisible = 1;
    TResultModel model(quiet, resultOptions);
    margin.Found = model.Open(modelNo);
    if (!margin.Found) {
        margin.QueryFailure = quiet.QueryFailure;
        return margin;
    }
    model.SetRowUnits(options.Units);
    model.FillResultRows(record);
    if (!model.QueryFailure().isEmpty()) {
        margin.QueryFailure = model.QueryFailure();
        return margin;
    }
    if (const auto best = HighestRate(model.Rows())) {
        margin.HighestRate = best->Rate;
        margin.HighestRow = best->Row;
    }
    const TMotionOutcome& motion = model.CalcMotionTimes(model.InitialWorkingValues(record), record.Use == 1);
    if (motion.has_value()) margin.CycleTime = motion->T;
    return margin;
}

std::optional<qsizetype> RecommendedCandidate(const QList<TCandidate>& candidates)
{
    std::optional<qsizetype> best;
    constexpr double none = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const TCandidate& c = candidates[i];
        if (!best) {
            best = i;
            continue;
        }
        const TCandidate& b = candidates[*best];
        const double rate = c.HighestRate.value_or(none);
        const double bestRate = b.HighestRate.value_or(none);
        // A missing load factor counts as infinity, so within one size it loses to any rated
        // model. The strict comparisons keep the earlier of equal candidates.
        if (c.Size < b.Size || (c.Size == b.Size && rate < bestRate)) best = i;
    }
    return best;
}

} // namespace sizing
