/*
 * Runs the gripper sizing steps over table Gurippa by growing filter texts held in the context.
 * SelectGrippers builds BaseFilter from the series and stroke. Before each later step it
 * re-queries with that filter and appends " And ID <> n" for every row that fails, so each step
 * sees only the survivors. CheckExternalLoads copies BaseFilter into StageFilter and tries one
 * load condition at a time, collecting them in ExternalFilter. PickGripperModel narrows whichever
 * filter applies, and TraceGripJudgement and EvaluateGripperModel judge the row QueryResult stands
 * on; every action clears the failure texts first.
 */
#include "sizing/gripper/GripperEngine.h"

#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/NumberText.h"

#include <cmath>

namespace sizing {

namespace {

// Keeps only the first reason of an action; returning GripCode::Failed lets callers write return
// refuse(...) directly.
int refuse(TGripperContext& ctx, const QString& reason)
{
    if (ctx.Refusal.isEmpty()) ctx.Refusal = reason;
    return GripCode::Failed;
}

QString number(double value)
{
    return ExactFilterNumber(value);
}

// The exclusion goes into BaseFilter, so it lasts for every later query of the action built on it;
// ID 42 adds " And ID <> 42".
void exclude(TGripperContext& ctx, qint64 id)
{
    ctx.BaseFilter += QLatin1String(" And ID <> ");
    ctx.BaseFilter += QString::number(id);
}

// Per-row curve values are written only once tracing has been switched on; otherwise the formulas
// get nullptr and append nothing.
QStringList* traceOf(TGripperContext& ctx)
{
    return ctx.Tracing ? &ctx.GripperTrace : nullptr;
}

// Walks every row of QueryResult, first to last, with the row's values read;
// visit returns false (with ctx.Refusal set) to end the walk. False when the
// rows lack a column or a row is refused.
template <class Visit> bool walkRows(TGripperContext& ctx, Visit&& visit)
{
    const DataTable& rows = ctx.QueryResult;
    // Column positions are resolved once per walk; a missing column refuses before any row is
    // visited.
    const auto columns = FindGripColumns(rows);
    if (!columns) {
        refuse(ctx, columns.error());
        return false;
    }
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto row = GripRowAt(rows, *columns, r);
        if (!row) {
            refuse(ctx, row.error());
            return false;
        }
        // A visit returning false stops the walk at once; rows after it are not visited.
        if (!visit(*row)) return false;
    }
    return true;
}

// Prefixes the model number, so a refusal names the row that caused it.
std::expected<double, QString> requiredForce(const TGurippaCondition& c, const TGripRow& row)
{
    auto freq = RequiredGripForce(c, row.TN);
    if (!freq) return std::unexpected(row.ModelNo + QStringLiteral(": ") + freq.error());
    return freq;
}

// Step "force at the gripping point" over the rows of QueryResult: true when
// a row allows Freq at L; the others are excluded.
std::expected<bool, QString> forceAtPoint(TGripperContext& ctx, const TGurippaCondition& c)
{
    bool passed = false;
    const bool walked = walkRows(ctx, [&](const TGripRow& row) {
        const auto freq = requiredForce(c, row);
        if (!freq) return refuse(ctx, freq.error()), false;
        // R is −1 when L lies beyond every curve; a positive Freq then fails and the row is
        // excluded.
        const double r = AllowedGripForce(c.GraspPoint, row, c.UseFriction, traceOf(ctx));
        // Equality within GripEquals' tolerance counts as passing, not only a strictly smaller
        // Freq.
        if (GripLess(*freq, r) || GripEquals(*freq, r))
            passed = true;
        else
            exclude(ctx, row.ID);
        return true;
    });
    if (!walked) return std::unexpected(ctx.Refusal);
    return passed;
}

// Step "minimum force" over the rows of QueryResult: true when a row's
// smallest force at L is not above Freq. Nothing is excluded.
std::expected<bool, QString> minimumForce(TGripperContext& ctx, const TGurippaCondition& c)
{
    bool passed = false;
    const bool walked = walkRows(ctx, [&](const TGripRow& row) {
        const auto freq = requiredForce(c, row);
        if (!freq) return refuse(ctx, freq.error()), false;
        // With the force entered directly, GripForce40 caps the 40 % value at HAND_MIN; the row
        // passes when Freq is not below it.
        const double f40 = GripForce40(c.GraspPoint, row, c.UseFriction);
        // Unlike forceAtPoint, a failing row stays in BaseFilter; only the pass flag is set.
        if (GripGreater(*freq, f40) || GripEquals(*freq, f40)) passed = true;
        return true;
    });
    if (!walked) return std::unexpected(ctx.Refusal);
    return passed;
}

// The row on which QueryResult stands.
std::expected<TGripRow, QString> currentRow(const TGripperContext& ctx)
{
    const DataTable& rows = ctx.QueryResult;
    // An eof position is refused rather than read.
    if (rows.eof()) return std::unexpected(QStringLiteral("Gurippa: no model row to judge"));
    return GripRowAt(rows, rows.recNo());
}

std::expected<double, QString> loadRatioAt(const TGurippaCondition& c, const TGripRow& row, double freq)
{
    // p = Freq / F100 × 100, so Freq 50 N against F100 200 N gives 25 %.
    auto p = LoadRatio(freq, GripForce100(c.GraspPoint, row));
    if (!p)
        return std::unexpected(row.ModelNo + QStringLiteral(" at L = ") + number(c.GraspPoint) +
                               QStringLiteral(": ") + p.error());
    return p;
}

std::expected<void, QString> finite(double value, const char* what)
{
    if (std::isfinite(value)) return {};
    return std::unexpected(QLatin1String(what) + QStringLiteral(": the value is too large to be worked out"));
}

} // namespace

bool RunGripperQuery(TGripperContext& ctx, const QString& filter)
{
    QString f = filter.trimmed();
    // Filters are chains of " And …" conditions; cutting the first "And" lets the chain follow
    // "Where" directly.
    if (f.startsWith(QLatin1String("And"))) f.remove(0, 3);
    // An empty result is false just like an SQL error; callers tell the two apart with
    // ctx.Failed().
    return ctx.ExecuteQuery(QStringLiteral("Select * From Gurippa Where ") + f) && !ctx.QueryResult.isEmpty();
}

int SelectGrippers(TGripperContext& ctx, const TGurippaCondition& c)
{
    ctx.ClearFailure();
    // All three filters start empty, so an earlier selection's exclusions never carry over into
    // this one.
    ctx.BaseFilter.clear();
    ctx.StageFilter.clear();
    ctx.ExternalFilter.clear();
    if (auto ok = CheckGripCondition(c); !ok) return refuse(ctx, ok.error());
    // Two finite inputs can still sum to infinity, and the span step compares this sum.
    if (auto ok = finite(c.GraspPoint + c.Overhang, "Overhang"); !ok) return refuse(ctx, ok.error());

    ctx.BaseFilter += QLatin1String(" And SERIES_ID = ") + SqlText(c.Series);
    // Stroke 10 keeps only models whose STR_ALL is at least 10.
    ctx.BaseFilter += QLatin1String(" And STR_ALL >=") + number(c.Stroke);

    // Force capacity.
    if (RunGripperQuery(ctx, ctx.BaseFilter)) {
        const bool walked = walkRows(ctx, [&](const TGripRow& row) {
            const auto freq = requiredForce(c, row);
            if (!freq) return refuse(ctx, freq.error()), false;
            // Models whose HAND_MAX is below Freq cannot carry the force; they are excluded here
            // rather than reported, and the next step sees the empty set.
            if (GripLess(row.HAND_MAX, *freq)) exclude(ctx, row.ID);
            return true;
        });
        if (!walked) return GripCode::Failed;
    }
    // RunGripperQuery's false cannot tell an SQL error from an empty result, so the failure texts
    // decide.
    if (ctx.Failed()) return GripCode::Failed;

    // Force at the gripping point.
    bool passed = false;
    if (RunGripperQuery(ctx, ctx.BaseFilter)) {
        const auto r = forceAtPoint(ctx, c);
        if (!r) return GripCode::Failed;
        passed = *r;
    }
    if (ctx.Failed()) return GripCode::Failed;
    // Force covers the stroke, capacity and point-force steps alike: each of them leaves no
    // passing row here.
    if (!passed) return GripCode::Force;

    // Span at the load ratio.
    passed = false;
    if (RunGripperQuery(ctx, ctx.BaseFilter)) {
        // L 30 and H 10 give a span of 40, compared against AllowedSpan at that row's load ratio.
        const double span = c.GraspPoint + c.Overhang;
        const bool walked = walkRows(ctx, [&](const TGripRow& row) {
            const auto freq = requiredForce(c, row);
            if (!freq) return refuse(ctx, freq.error()), false;
            const auto p = loadRatioAt(c, row, *freq);
            if (!p) return refuse(ctx, p.error()), false;
            // AllowedSpan returns −1 outside 0–100 %, so a positive span exceeds it and the row is
            // excluded.
            if (GripGreater(span, AllowedSpan(*p, row)))
                exclude(ctx, row.ID);
            else
                passed = true;
            return true;
        });
        if (!walked) return GripCode::Failed;
    }
    if (ctx.Failed()) return GripCode::Failed;
    if (!passed) return GripCode::Span;

    // Smallest force, with the force entered directly.
    if (!c.UseFriction) {
        passed = false;
        if (RunGripperQuery(ctx, ctx.BaseFilter)) {
            const auto r = minimumForce(ctx, c);
            if (!r) return GripCode::Failed;
            passed = *r;
        }
        if (ctx.Failed()) return GripCode::Failed;
        if (!passed) return GripCode::MinimumForce;
    }
    return GripCode::Ok;
}

int CheckExternalLoads(TGripperContext& ctx, const TGurippaCondition& c)
{
    ctx.ClearFailure();
    ctx.ExternalFilter.clear();
    // Each load condition is tried against the survivors of SelectGrippers.
    ctx.StageFilter = ctx.BaseFilter;
    if (auto ok = CheckGripCondition(c); !ok) return refuse(ctx, ok.error());
    const TGripMoments m = GripMoments(c);
    // The moments are products of the inputs and can overflow even when each input is finite.
    for (const auto& [value, name] :
         {std::pair{m.Mp, "MP_F"}, std::pair{m.My, "MY_F"}, std::pair{m.Mr, "MR_F"}})
        if (auto ok = finite(value, name); !ok) return refuse(ctx, ok.error());

    const std::pair<QString, int> conditions[] = {
        {QLatin1String(" And FV_ALL >= ") + number(c.Fv), GripLoadBit::VerticalLoad},
        {QLatin1String(" And MP_ALL >= ") + number(m.Mp), GripLoadBit::Pitch},
        {QLatin1String(" And MY_ALL >= ") + number(m.My), GripLoadBit::Yaw},
        {QLatin1String(" And MR_ALL >= ") + number(m.Mr), GripLoadBit::Roll},
    };
    int bits = 0;
    // Each condition is tested alone against StageFilter but also appended to ExternalFilter, so
    // one failing load does not hide another; failing Pitch and Roll gives 2 | 8 = 10.
    for (const auto& [condition, bit] : conditions) {
        ctx.ExternalFilter += condition;
        if (!RunGripperQuery(ctx, ctx.StageFilter + condition)) {
            // An empty result sets the bit, while a failed statement ends the check.
            if (ctx.Failed()) return GripCode::Failed;
            bits |= bit;
        }
    }
    // The minimum-force step runs only when every load passed, with all four conditions combined,
    // so 16 is never mixed with load bits.
    if (bits == 0 && !c.UseFriction) {
        bool passed = false;
        if (RunGripperQuery(ctx, ctx.StageFilter + ctx.ExternalFilter)) {
            const auto r = minimumForce(ctx, c);
            if (!r) return GripCode::Failed;
            passed = *r;
        }
        if (ctx.Failed()) return GripCode::Failed;
        if (!passed) return GripLoadBit::MinimumForce;
    }
    return bits;
}

QString PickGripperModel(TGripperContext& ctx)
{
    ctx.ClearFailure();
    // Falls back to BaseFilter only while StageFilter and ExternalFilter are empty; after
    // CheckExternalLoads, StageFilter already contains BaseFilter.
    QString filter = !ctx.StageFilter.isEmpty() || !ctx.ExternalFilter.isEmpty()
                         ? ctx.StageFilter + ctx.ExternalFilter
                         : ctx.BaseFilter;
    // The smallest value of a column over the rows (the first row's, replaced
    // only by a strictly smaller one); nullopt with ctx.Refusal on a fault.
    auto smallest = [&](const char* column) -> std::optional<double> {
        const DataTable& rows = ctx.QueryResult;
        const int at = rows.columnIndex(QLatin1String(column));
        if (at < 0) {
            refuse(ctx, QStringLiteral("Gurippa: the rows lack the column %1").arg(QLatin1String(column)));
            return std::nullopt;
        }
        double least = 0;
        for (int r = 0; r < rows.rowCount(); ++r) {
            bool ok = false;
            const double v = rows.value(r, at).toDouble(&ok);
            if (!ok || !std::isfinite(v)) {
                refuse(ctx,
                       QStringLiteral("Gurippa: %1 has no number in %2")
                           .arg(rows.value(r, QStringLiteral("Model_No")).toString(), QLatin1String(column)));
                return std::nullopt;
            }
            // r == 0 seeds the minimum from the first row, so the initial 0 is never taken for a
            // real value.
            if (r == 0 || v < least) least = v;
        }
        return least;
    };
    // Narrows twice: first to the rows at the smallest SIZE_CM, then among those to the smallest
    // HAND_MIN, each appended to the filter as an equality.
    for (const char* column : {"SIZE_CM", "HAND_MIN"}) {
        // Empty both when no row is left and when the statement failed; ctx.Failed() tells which.
        if (!RunGripperQuery(ctx, filter)) return {};
        const auto least = smallest(column);
        if (!least) return {};
        filter += QLatin1String(" And ") + QLatin1String(column) + QLatin1String(" = ") + number(*least);
    }
    if (!RunGripperQuery(ctx, filter)) return {};
    DataTable& rows = ctx.QueryResult;
    // Rows that tie on both columns leave the first one picked.
    rows.first();
    if (!rows.hasColumn(QStringLiteral("Model_No"))) {
        refuse(ctx, QStringLiteral("Gurippa: the rows lack the column Model_No"));
        return {};
    }
    return rows.asString(QStringLiteral("Model_No"));
}

std::expected<void, QString> TraceGripJudgement(TGripperContext& ctx, const TGurippaCondition& c)
{
    ctx.ClearFailure();
    // Each refusal is stored in ctx.Refusal and returned as that same text.
    if (auto ok = CheckGripCondition(c); !ok) return refuse(ctx, ok.error()), std::unexpected(ctx.Refusal);
    const auto row = currentRow(ctx);
    if (!row) return refuse(ctx, row.error()), std::unexpected(ctx.Refusal);
    const auto freq = requiredForce(c, *row);
    if (!freq) return refuse(ctx, freq.error()), std::unexpected(ctx.Refusal);
    const auto p = loadRatioAt(c, *row, *freq);
    if (!p) return refuse(ctx, p.error()), std::unexpected(ctx.Refusal);

    // Tracing is switched on and never off, so later forceAtPoint walks also append their per-row
    // curve values to GripperTrace.
    ctx.Tracing = true;
    ctx.GripperTrace.clear();
    // The trace is built in order: the three curve values from AllowedGripForce, then R, then p.
    const double r = AllowedGripForce(c.GraspPoint, *row, c.UseFriction, &ctx.GripperTrace);
    ctx.GripperTrace.append(QStringLiteral("HAND_JUD = ") + number(r));
    ctx.GripperTrace.append(QStringLiteral("JUD_P = ") + number(*p));
    if (ctx.ShowTrace) ctx.ShowTrace(ctx.GripperTrace);
    return {};
}

std::expected<TGripEvaluation, QString> EvaluateGripperModel(TGripperContext& ctx, const TGurippaCondition& c)
{
    ctx.ClearFailure();
    // Returns ctx.Refusal rather than reason, so an earlier reason from the same action wins.
    auto fail = [&](const QString& reason) -> std::unexpected<QString> {
        refuse(ctx, reason);
        return std::unexpected(ctx.Refusal);
    };
    if (auto ok = CheckGripCondition(c); !ok) return fail(ok.error());
    const auto row = currentRow(ctx);
    if (!row) return fail(row.error());

    TGripEvaluation e;
    const double L = c.GraspPoint;
    const auto freq = requiredForce(c, *row);
    if (!freq) return fail(freq.error());
    e.Freq = *freq;
    e.F100 = GripForce100(L, *row);
    // When tracing is on, this row's three curve values are appended before the re-runs add
    // theirs.
    e.R = AllowedGripForce(L, *row, c.UseFriction, traceOf(ctx));
    const auto p = loadRatioAt(c, *row, e.Freq);
    if (!p) return fail(p.error());
    e.P = *p;
    e.Span = L + c.Overhang;
    if (auto ok = finite(e.Span, "Overhang"); !ok) return fail(ok.error());
    e.J = AllowedSpan(e.P, *row);
    e.Moments = GripMoments(c);

    // The re-runs walk QueryResult; the judged row stays the current one.
    const int current = ctx.QueryResult.recNo();
    const auto atPoint = forceAtPoint(ctx, c);
    if (!atPoint) return fail(atPoint.error());
    e.ForceAtPointPassed = *atPoint;
    if (!c.UseFriction) {
        const auto least = minimumForce(ctx, c);
        if (!least) return fail(least.error());
        e.MinimumForcePassed = *least;
    }
    ctx.QueryResult.setRecNo(current);

    TGripLoadRow& force = e.Rows[GripRowForce];
    force.Value = e.Freq;
    // With R at −1, Allowed and Rate stay −1 and the page shows "-".
    if (e.R > 0) {
        force.Allowed = e.R;
        force.Rate = e.P;
    }
    // An unset optional compares unequal to false, so in friction mode only R and the
    // force-at-point step decide the verdict.
    const bool forceNg = !(e.R > 0) || !e.ForceAtPointPassed || e.MinimumForcePassed == false;
    force.Verdict = forceNg ? TGripVerdict::NG : TGripVerdict::OK;

    TGripLoadRow& span = e.Rows[GripRowSpan];
    span.Value = e.Span;
    span.Allowed = e.J;
    // With J at −1, when the ratio lies outside 0–100 %, the span row keeps verdict None.
    if (e.J != -1) span.Verdict = GripGreater(e.Span, e.J) ? TGripVerdict::NG : TGripVerdict::OK;

    const std::tuple<GripLoadRowIndex, double, double, const char*> loads[] = {
        {GripRowVertical, c.Fv, row->FV_ALL, "Fv"},
        {GripRowPitch, e.Moments.Mp, row->MP_ALL, "MP_F"},
        {GripRowYaw, e.Moments.My, row->MY_ALL, "MY_F"},
        {GripRowRoll, e.Moments.Mr, row->MR_ALL, "MR_F"},
    };
    for (const auto& [index, value, allowed, name] : loads) {
        TGripLoadRow& out = e.Rows[std::size_t(index)];
        if (auto ok = finite(value, name); !ok) return fail(ok.error());
        out.Value = value;
        // An allowed value of 0 marks a model with no such limit: the row gets no rate or verdict,
        // and no division by zero happens.
        if (allowed == 0) {
            out.Empty = true;
            continue;
        }
        out.Allowed = allowed;
        // Fv 30 against FV_ALL 120 gives 25 %, which is OK; only a rate above 100 beyond tolerance
        // is NG.
        out.Rate = value / allowed * 100;
        if (auto ok = finite(out.Rate, name); !ok) return fail(ok.error());
        out.Verdict = GripGreater(out.Rate, 100) ? TGripVerdict::NG : TGripVerdict::OK;
    }
    return e;
}

} // namespace sizing
