/*
 * Works out the limits of the current product row that come from charts or formulas rather than
 * one column: allowable masses, lateral loads, pushing forces and moment load factors. Static
 * tables map a row's size and feed-screw lead, or its size and mounting, to a picture and curve
 * number. requestCurve turns that choice plus an x value into a request to ctx.Curves, and
 * curveValue and loadFactor fold failed or missing curves into NotAvailable. The pushing-force
 * operations instead interpolate linearly between the row's F_Max columns by duty ratio.
 */
#include "sizing/actuator/AllowableValues.h"

#include "sizing/core/DataTable.h"
#include "sizing/core/NumberText.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <optional>

namespace sizing {

namespace {

// -1, the value every operation here returns for a limit it cannot give.
constexpr double NotAvailable = -1;

struct CurveChoice {
    qint32 picture = 0;
    double curve = 0;
};

// The lead as the curve tables of a size compare it.
struct LeadCurves {
    qint32 size;
    qint32 picture;
    std::array<double, 3> leads; // position + 1 is the curve number; 0 ends the list
    bool rounded;                // lead rounded to the nearest integer (ties to even) first
};

// Only the first entry of the size decides: if its leads do not hold the lead, the search ends
// there. Example: in RodVerticalCurves, size 25 rounds lead 5.5 to 6 (ties to even would also send
// 6.5 to 6), which matches position 2 and gives picture 2, curve 2. Size 16 compares 2.5 unrounded
// and gives curve 3.
std::optional<CurveChoice> byLead(const LeadCurves* table, std::size_t count, qint32 size, double lead)
{
    for (std::size_t i = 0; i < count; ++i) {
        const LeadCurves& t = table[i];
        if (t.size != size) continue;
        const double l = t.rounded ? std::nearbyint(lead) : lead;
        for (std::size_t k = 0; k < t.leads.size() && t.leads[k] != 0; ++k)
            if (l == t.leads[k]) return CurveChoice{t.picture, double(k + 1)};
        return std::nullopt;
    }
    return std::nullopt;
}

template <std::size_t N>
std::optional<CurveChoice> byLead(const std::array<LeadCurves, N>& table, const DataTable& row)
{
    return byLead(table.data(), N, row.asInteger("Size_DB"), row.asFloat("Feed_screw_lead"));
}

constexpr std::array<LeadCurves, 3> RodVerticalCurves{{
    {16, 1, {10, 5, 2.5}, false},
    {25, 2, {12, 6, 3}, true},
    {32, 3, {16, 8, 4}, true},
}};
constexpr std::array<LeadCurves, 3> SliderVerticalCurves{{
    {16, 4, {10, 5, 0}, false},
    {25, 5, {12, 6, 0}, false},
    {32, 6, {16, 8, 0}, false},
}};
constexpr std::array<LeadCurves, 3> SliderDrive1Curves{{
    {16, 7, {10, 5, 0}, false},
    {25, 8, {12, 6, 0}, false},
    {32, 9, {16, 8, 0}, false},
}};
constexpr std::array<LeadCurves, 3> TableVerticalCurves{{
    {8, 26, {4, 8, 0}, false},
    {16, 27, {5, 10, 0}, false},
    {25, 28, {8, 16, 0}, false},
}};

// Overhang pictures in the order Lz, Ly, Lx.
struct OverhangPictures {
    qint32 size;
    qint32 mounting;
    std::array<qint32, 3> pictures;
};

// Mountings 0 and 1 of a size share pictures with Lz and Ly swapped; for size 16, picture 13 is Ly
// for mounting 0 and Lz for mounting 1.
constexpr std::array<OverhangPictures, 6> SliderOverhangPictures{{
    {16, 0, {11, 13, 14}},
    {16, 1, {13, 12, 15}},
    {25, 0, {16, 18, 19}},
    {25, 1, {18, 17, 20}},
    {32, 0, {21, 23, 24}},
    {32, 1, {23, 22, 25}},
}};
constexpr std::array<OverhangPictures, 6> TableOverhangPictures{{
    {8, 0, {29, 31, 32}},
    {8, 1, {31, 30, 33}},
    {16, 0, {34, 36, 37}},
    {16, 1, {36, 35, 38}},
    {25, 0, {39, 41, 42}},
    {25, 1, {41, 40, 43}},
}};
// Vertical mounting: Lz, Ly only.
constexpr std::array<OverhangPictures, 3> SliderVerticalOverhangPictures{{
    {16, 2, {14, 15, 0}},
    {25, 2, {19, 20, 0}},
    {32, 2, {24, 25, 0}},
}};
constexpr std::array<OverhangPictures, 3> TableVerticalOverhangPictures{{
    {8, 2, {32, 33, 0}},
    {16, 2, {37, 38, 0}},
    {25, 2, {42, 43, 0}},
}};

// Empty when no entry has both the size and the mounting; loadFactor then treats every maximum as
// missing.
template <std::size_t N>
std::optional<std::array<qint32, 3>> overhangPictures(const std::array<OverhangPictures, N>& table,
                                                      qint32 size, qint32 mounting)
{
    for (const auto& t : table)
        if (t.size == size && t.mounting == mounting) return t.pictures;
    return std::nullopt;
}

// Curve of the slider overhang charts by the larger of acceleration and deceleration.
double accelerationClass(const TConditionJudge& c, double above3000)
{
    // A zero or negative peak falls outside both ranges and also gets above3000. Example: a1 1500
    // and a2 800 give curve 2.
    const double amax = std::max(c.a1, c.a2);
    if (amax > 0 && amax <= 1000) return 1;
    if (amax > 1000 && amax <= 3000) return 2;
    return above3000;
}

// Every curve is on page 1 of its series' charts; X is the speed for the mass curves and the work
// mass for the overhang charts.
TCurveResult requestCurve(TEngineContext& ctx, const TConditionJudge& c, const CurveChoice& choice, double x)
{
    TCurveRequest request;
    request.SeriesName = c.Series;
    request.PageNumber = 1;
    request.PictureNumber = choice.picture;
    request.CurveNumber = choice.curve;
    request.X = x;
    return ctx.Curves.EvaluateCurve(request);
}

double curveValue(TEngineContext& ctx, const TConditionJudge& c, const std::optional<CurveChoice>& choice,
                  double x)
{
    if (!choice) return NotAvailable;
    const TCurveResult r = requestCurve(ctx, c, *choice, x);
    // Any non-zero Failed turns the curve's Y into NotAvailable.
    return r.Failed == 0 ? r.Y : NotAvailable;
}

// Sum of overhang / largest allowed overhang over the directions (Lz, Ly[, Lx]).
double loadFactor(TEngineContext& ctx, const TConditionJudge& c, quint8 showDiagnostics,
                  const std::optional<std::array<qint32, 3>>& pictures, double curve, int directions)
{
    static const char* const names[3] = {"Lz", "Ly", "Lx"};
    const double entered[3] = {c.Lz, c.Ly, c.Lx};
    double maxima[3] = {NotAvailable, NotAvailable, NotAvailable};
    // Maxima stay NotAvailable past the used directions and when no pictures were found.
    for (int i = 0; i < directions; ++i)
        if (pictures) maxima[i] = curveValue(ctx, c, CurveChoice{(*pictures)[std::size_t(i)], curve}, c.m);

    // Shown before the check below, so a missing maximum appears as -1 in the diagnostic window.
    if (showDiagnostics == 0 && ctx.ShowDiagnostics) {
        QStringList lines;
        for (int i = 0; i < directions; ++i)
            lines << QString::fromLatin1(names[i]) + "_Max=" + GeneralNumber(maxima[i]);
        for (int i = 0; i < directions; ++i)
            lines << QString::fromLatin1(names[i]) + "_in=" + GeneralNumber(entered[i]);
        ctx.ShowDiagnostics(lines);
    }

    // Example: Lz 50 and Ly 20 with maxima 200 and 100 give 0.25 + 0.2 = 0.45.
    double factor = 0;
    for (int i = 0; i < directions; ++i) {
        // A maximum of 0 (or below) allows no overhang to be judged by its quotient.
        if (!(maxima[i] > 0)) return NotAvailable;
        factor += entered[i] / maxima[i];
    }
    return factor;
}

} // namespace

TCurveResult RodVerticalMassCurve(TEngineContext& ctx, const TConditionJudge& c, double speed)
{
    const auto choice = byLead(RodVerticalCurves, ctx.QueryResult);
    // No curve for the row's size and lead gives a result marked failed, without asking
    // ctx.Curves.
    if (!choice) return TCurveResult{0, 1};
    return requestCurve(ctx, c, *choice, speed);
}

double RodVerticalAllowableMass(TEngineContext& ctx, const TConditionJudge& c, double speed)
{
    const double column = ctx.QueryResult.asFloat("m_Max_vertical");
    // A value other than -1 in column m_Max_vertical wins over the curve.
    if (column != -1) return column;
    const TCurveResult r = RodVerticalMassCurve(ctx, c, speed);
    return r.Failed == 0 ? r.Y : NotAvailable;
}

double RodLateralAllowableLoad(TEngineContext& ctx, const TConditionJudge& c)
{
    const DataTable& row = ctx.QueryResult;
    const double sl = c.Stroke + c.L;
    // Stroke plus L picks the length column: stroke 80 with L 30 makes 110, which is above 100, so
    // L2 is read.
    const double lc = sl <= 100 ? row.asFloat("L1") : row.asFloat("L2");
    const double d = row.asFloat("D");
    const double w = 0.1 * row.asFloat("F") * lc / (d + lc + sl) - row.asFloat("k") * (d + sl);
    // A row whose lengths make the quotient undefined has no allowable load.
    return std::isfinite(w) ? w : NotAvailable;
}

double RodMaxPushingForce(TEngineContext& ctx, const TConditionJudge& c)
{
    const DataTable& row = ctx.QueryResult;
    const double f1 = row.asFloat("F_Max_1");
    // Below 25 degC every motor type gets F_Max_1. At or above it, only motor type 0 depends on
    // the duty ratio; type 1 keeps F_Max_1 and any other type gives 0.
    if (c.Temperature < 25) return f1;
    const int motor = row.asInteger("Motor_type_ID");
    if (motor == 1) return f1;
    if (motor != 0) return 0;

    // The duty ratio is a percentage; r / 100 puts it on the 0-to-1 scale of the breakpoints.
    // Example for size 16: r 17.5 gives f1 + (f2 - f1) * 0.025 / 0.05, halfway from F_Max_1 to
    // F_Max_2. A ratio below 0 or above 100 gives 0.
    const double r = c.Time_Ratio;
    const double f2 = row.asFloat("F_Max_2");
    switch (row.asInteger("Size_DB")) {
    case 16: {
        const double f3 = row.asFloat("F_Max_3");
        const double f4 = row.asFloat("F_Max_4");
        if (r >= 0 && r <= 15) return f1;
        if (r > 15 && r <= 20) return f1 + (f2 - f1) * (r / 100 - 0.15) / 0.05;
        if (r > 20 && r <= 70) return f2 + (f3 - f2) * (r / 100 - 0.2) / 0.5;
        if (r > 70 && r <= 100) return f3 + (f4 - f3) * (r / 100 - 0.7) / 0.3;
        return 0;
    }
    case 25: return f1;
    case 32:
        if (r >= 0 && r <= 50) return f1;
        if (r > 50 && r <= 100) return f1 + (f2 - f1) * (r / 100 - 0.5) / 0.5;
        return 0;
    default: return 0;
    }
}

double SliderDrive1AllowableMass(TEngineContext& ctx, const TConditionJudge& c)
{
    return curveValue(ctx, c, byLead(SliderDrive1Curves, ctx.QueryResult), c.V);
}

double SliderDrive2AllowableMass(TEngineContext& ctx, const TConditionJudge& c)
{
    // The drive 2 charts ignore the lead: picture 10 holds one curve per size.
    std::optional<CurveChoice> choice;
    switch (ctx.QueryResult.asInteger("Size_DB")) {
    case 16: choice = CurveChoice{10, 1}; break;
    case 25: choice = CurveChoice{10, 2}; break;
    case 32: choice = CurveChoice{10, 3}; break;
    default: break;
    }
    return curveValue(ctx, c, choice, c.V);
}

double SliderVerticalAllowableMass(TEngineContext& ctx, const TConditionJudge& c)
{
    return curveValue(ctx, c, byLead(SliderVerticalCurves, ctx.QueryResult), c.V);
}

double TableVerticalAllowableMass(TEngineContext& ctx, const TConditionJudge& c)
{
    return curveValue(ctx, c, byLead(TableVerticalCurves, ctx.QueryResult), c.V);
}

double SliderMomentLoadFactor(TEngineContext& ctx, const TConditionJudge& c, quint8 showDiagnostics)
{
    const auto pictures =
        overhangPictures(SliderOverhangPictures, ctx.QueryResult.asInteger("Size_DB"), c.Mounting);
    // Above 3000 mm/s2 the slider charts use curve 3.
    return loadFactor(ctx, c, showDiagnostics, pictures, accelerationClass(c, 3), 3);
}

double SliderVerticalMomentLoadFactor(TEngineContext& ctx, const TConditionJudge& c, quint8 showDiagnostics)
{
    const auto pictures =
        overhangPictures(SliderVerticalOverhangPictures, ctx.QueryResult.asInteger("Size_DB"), 2);
    // Above 3000 mm/s2 the charts hold no curve; curve 0 fails unless the data adds one.
    return loadFactor(ctx, c, showDiagnostics, pictures, accelerationClass(c, 0), 2);
}

double TableMomentLoadFactor(TEngineContext& ctx, const TConditionJudge& c, quint8 showDiagnostics)
{
    const auto pictures =
        overhangPictures(TableOverhangPictures, ctx.QueryResult.asInteger("Size_DB"), c.Mounting);
    // The table charts use curve 1 whatever the acceleration.
    return loadFactor(ctx, c, showDiagnostics, pictures, 1, 3);
}

double TableVerticalMomentLoadFactor(TEngineContext& ctx, const TConditionJudge& c, quint8 showDiagnostics)
{
    const auto pictures =
        overhangPictures(TableVerticalOverhangPictures, ctx.QueryResult.asInteger("Size_DB"), 2);
    return loadFactor(ctx, c, showDiagnostics, pictures, 1, 2);
}

double TableMaxPushingForce(TEngineContext& ctx, const TConditionJudge& c)
{
    const DataTable& row = ctx.QueryResult;
    const double r = c.Time_Ratio;
    const double f1 = row.asFloat("F_Max_1");
    const double f2 = row.asFloat("F_Max_2");
    // Example: r 25 lies in the ramp and gives f1 + (f2 - f1) * 0.05 / 0.1, halfway between
    // F_Max_1 and F_Max_2; from just above 30 the result is F_Max_2.
    if (r >= 0 && r <= 20) return f1;
    if (r > 20 && r <= 30) return f1 + (f2 - f1) * (r / 100 - 0.2) / 0.1;
    if (r > 30 && r <= 100) return f2;
    return 0;
}

double TableRequiredPushingForce(TEngineContext& ctx, const TConditionJudge& c)
{
    switch (c.Mounting) {
    case 0:
    case 2: return c.F;
    // Mounting 1 adds the row's w_Table and the jig's weight, 9.8 N per kg, to the entered force.
    case 1: return ctx.QueryResult.asFloat("w_Table") + (9.8 * c.m_jig + c.F);
    default: return NotAvailable; // no such mounting: no force the row could be judged by
    }
}

} // namespace sizing
