/*
 * Reads Gurippa rows into typed records and computes the force curves, load ratio and allowed span
 * that the engine judges with. FindGripColumns resolves every column position once. GripRowAt then
 * reads a row by those positions and refuses missing or non-finite numbers, as well as values the
 * later formulas divide by. RequiredGripForce gives Freq, and the GripForce functions evaluate
 * three piecewise-linear charts that AllowedGripForce blends by overhang. LoadRatio relates Freq
 * to the 100 % curve, and AllowedSpan maps that ratio back to an overhang; the tolerant
 * comparisons decide every boundary.
 */
#include "sizing/gripper/GripperFormulas.h"

#include "sizing/core/DataTable.h"
#include "sizing/core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace sizing {

namespace {

constexpr double kGravity = 9.8; // N per kg
constexpr double kSafety = 4;    // the required force holds the work four times over

// L within GripExactEpsilon of a break belongs to the next segment; the value is YMax − L × Slope,
// so YMax 200 and Slope 2 at L 30 give 140.
double segmentValue(double L, const std::array<TGripSegment, 3>& curve, TGripBreaks b)
{
    const TGripSegment& s = GripLess(L, b.B1, GripExactEpsilon)
                                ? curve[0]
                                : (GripLess(L, b.B2, GripExactEpsilon) ? curve[1] : curve[2]);
    return s.YMax - L * s.Slope;
}

QString modelText(const QString& model, qint64 id)
{
    // An empty model number falls back to the row ID in messages.
    return model.isEmpty() ? QStringLiteral("row ID %1").arg(id) : QStringLiteral("model ") + model;
}

} // namespace

bool GripEquals(double a, double b, double eps)
{
    // The tolerance is relative to the smaller magnitude but never below eps: with eps 1e-9, 1000
    // and 1000.0000005 are equal (limit 1e-6), and so are 0 and 1e-10.
    return std::fabs(a - b) <= std::max(std::min(std::fabs(a), std::fabs(b)) * eps, eps);
}

bool GripLess(double a, double b, double eps)
{
    // A value within tolerance is neither less nor greater, so GripLess, GripEquals and
    // GripGreater never overlap.
    return a < b && !GripEquals(a, b, eps);
}

bool GripGreater(double a, double b, double eps)
{
    return a > b && !GripEquals(a, b, eps);
}

namespace {

// Pairs a column name with the TGripRow field it fills, so the number columns are read in one
// loop.
struct NumberColumn {
    const char* name;
    double TGripRow::*member;
};

// Member pointers cannot reach into the curve arrays; the segments are read by index below.
const NumberColumn kNumbers[] = {
    {"STR_ALL", &TGripRow::STR_ALL},
    {"SIZE_CM", &TGripRow::SIZE_CM},
    {"TN", &TGripRow::TN},
    {"HAND_MAX", &TGripRow::HAND_MAX},
    {"HAND_MIN", &TGripRow::HAND_MIN},
    {"OVH_ALL_100", &TGripRow::OVH_ALL_100},
    {"OVH_ALL_70", &TGripRow::OVH_ALL_70},
    {"OVH_ALL_40", &TGripRow::OVH_ALL_40},
    {"OYMAX_100_70", &TGripRow::OYMAX_100_70},
    {"OSLOPE_100_70", &TGripRow::OSLOPE_100_70},
    {"OYMAX_70_40", &TGripRow::OYMAX_70_40},
    {"OSLOPE_70_40", &TGripRow::OSLOPE_70_40},
    {"FV_ALL", &TGripRow::FV_ALL},
    {"MP_ALL", &TGripRow::MP_ALL},
    {"MY_ALL", &TGripRow::MY_ALL},
    {"MR_ALL", &TGripRow::MR_ALL},
};
constexpr int kNumberCount = int(std::size(kNumbers));
// The order is curve 100, 70, 40, then segment A, B, C, then YMax before Slope; GripRowAt decodes
// indexes by this layout.
const char* const kSegments[18] = {"YMAX_100A",  "SLOPE_100A", "YMAX_100B", "SLOPE_100B", "YMAX_100C",
                                   "SLOPE_100C", "YMAX_70A",   "SLOPE_70A", "YMAX_70B",   "SLOPE_70B",
                                   "YMAX_70C",   "SLOPE_70C",  "YMAX_40A",  "SLOPE_40A",  "YMAX_40B",
                                   "SLOPE_40B",  "YMAX_40C",   "SLOPE_40C"};

} // namespace

std::expected<TGripColumns, QString> FindGripColumns(const DataTable& rows)
{
    TGripColumns c;
    auto find = [&](const char* name) -> std::expected<int, QString> {
        const int i = rows.columnIndex(QLatin1String(name));
        if (i < 0)
            return std::unexpected(
                QStringLiteral("Gurippa: the rows lack the column %1").arg(QLatin1String(name)));
        return i;
    };
    // Index holds ID, SERIES_ID and Model_No first, then the kNumbers columns, then the 18 segment
    // columns; GripRowAt reads by these same offsets.
    int at = 0;
    for (const char* name : {"ID", "SERIES_ID", "Model_No"}) {
        auto i = find(name);
        if (!i) return std::unexpected(i.error());
        c.Index[std::size_t(at++)] = *i;
    }
    for (const NumberColumn& n : kNumbers) {
        auto i = find(n.name);
        if (!i) return std::unexpected(i.error());
        c.Index[std::size_t(at++)] = *i;
    }
    for (const char* name : kSegments) {
        auto i = find(name);
        if (!i) return std::unexpected(i.error());
        c.Index[std::size_t(at++)] = *i;
    }
    return c;
}

std::expected<TGripRow, QString> GripRowAt(const DataTable& rows, const TGripColumns& c, int r)
{
    TGripRow row;
    if (r < 0 || r >= rows.rowCount()) return std::unexpected(QStringLiteral("Gurippa: no row %1").arg(r));
    bool idOk = false;
    // ID and Model_No are read first so that every later message can name the row.
    row.ID = rows.value(r, c.Index[0]).toLongLong(&idOk);
    row.SeriesId = rows.value(r, c.Index[1]).toString();
    row.ModelNo = rows.value(r, c.Index[2]).toString();
    const QString who = modelText(row.ModelNo, row.ID);
    if (!idOk) return std::unexpected(QStringLiteral("Gurippa: %1 has no ID").arg(who));
    auto read = [&](int at, const char* name, double& out) -> bool {
        bool ok = false;
        out = rows.value(r, c.Index[std::size_t(at)]).toDouble(&ok);
        // A value that does not convert, or is infinite or NaN, refuses the whole row.
        return ok && std::isfinite(out);
    };
    for (int i = 0; i < kNumberCount; ++i)
        if (!read(3 + i, kNumbers[i].name, row.*(kNumbers[i].member)))
            return std::unexpected(
                QStringLiteral("Gurippa: %1 has no number in %2").arg(who, QLatin1String(kNumbers[i].name)));
    std::array<TGripSegment, 3>* curves[3] = {&row.Curve100, &row.Curve70, &row.Curve40};
    for (int i = 0; i < 18; ++i) {
        // For i = 9 (SLOPE_70B): curve 9 / 6 = 1, which is Curve70, and segment 9 % 6 / 2 = 1,
        // which is B; odd i fills Slope.
        TGripSegment& seg = (*curves[i / 6])[std::size_t(i % 6 / 2)];
        if (!read(3 + kNumberCount + i, kSegments[i], i % 2 == 0 ? seg.YMax : seg.Slope))
            return std::unexpected(
                QStringLiteral("Gurippa: %1 has no number in %2").arg(who, QLatin1String(kSegments[i])));
    }
    // TN must be above 0 because RequiredGripForce divides by it.
    if (!(row.TN > 0))
        return std::unexpected(QStringLiteral("Gurippa: %1 has TN %2; the required force divides by it")
                                   .arg(who, GeneralNumber(row.TN)));
    // Equal overhang breaks would make an interpolation divisor in AllowedGripForce zero, so such
    // rows are refused on reading.
    if (GripEquals(row.OVH_ALL_70, row.OVH_ALL_100))
        return std::unexpected(
            QStringLiteral(
                "Gurippa: %1 has OVH_ALL_70 equal to OVH_ALL_100; the allowed force divides by their "
                "difference")
                .arg(who));
    if (GripEquals(row.OVH_ALL_40, row.OVH_ALL_70))
        return std::unexpected(
            QStringLiteral(
                "Gurippa: %1 has OVH_ALL_40 equal to OVH_ALL_70; the allowed force divides by their "
                "difference")
                .arg(who));
    return row;
}

std::expected<TGripRow, QString> GripRowAt(const DataTable& rows, int r)
{
    auto c = FindGripColumns(rows);
    if (!c) return std::unexpected(c.error());
    return GripRowAt(rows, *c, r);
}

std::expected<void, QString> CheckGripCondition(const TGurippaCondition& c)
{
    const std::pair<const char*, double> values[] = {
        {"Stroke", c.Stroke},
        {"Mass", c.Mass},
        {"Friction", c.Friction},
        {"Grasp", c.Grasp},
        {"GraspPoint", c.GraspPoint},
        {"Overhang", c.Overhang},
        {"Fv", c.Fv},
        {"MP_F", c.MP_F},
        {"MP_L", c.MP_L},
        {"MY_F", c.MY_F},
        {"MY_H", c.MY_H},
        {"MR_F", c.MR_F},
        {"MR_L", c.MR_L},
    };
    // Every field is checked, even those the chosen mode does not use.
    for (const auto& [name, value] : values)
        if (!std::isfinite(value))
            return std::unexpected(QLatin1String(name) +
                                   QStringLiteral(": the value is not a finite number"));
    // Friction mode needs Mass and Friction above 0, while direct mode needs only Grasp above 0.
    if (c.UseFriction) {
        if (!(c.Mass > 0))
            return std::unexpected(
                QStringLiteral("Mass: the work mass must be above 0, not %1").arg(GeneralNumber(c.Mass)));
        if (!(c.Friction > 0))
            return std::unexpected(
                QStringLiteral(
                    "Friction: the friction coefficient must be above 0, not %1; the required force "
                    "divides by it")
                    .arg(GeneralNumber(c.Friction)));
    }
    else if (!(c.Grasp > 0)) {
        return std::unexpected(
            QStringLiteral("Grasp: the gripping force must be above 0, not %1").arg(GeneralNumber(c.Grasp)));
    }
    return {};
}

std::expected<double, QString> RequiredGripForce(const TGurippaCondition& c, double tn)
{
    // Re-checks the condition, so this function also refuses on its own when called directly.
    if (auto checked = CheckGripCondition(c); !checked) return std::unexpected(checked.error());
    if (!c.UseFriction) return c.Grasp;
    if (!(tn > 0) || !std::isfinite(tn))
        return std::unexpected(
            QStringLiteral("TN: %1; the required force divides by it").arg(GeneralNumber(tn)));
    // A coefficient above GripFrictionCap is clamped, so it never lowers Freq further.
    const double mu =
        GripGreater(c.Friction, GripFrictionCap, GripExactEpsilon) ? GripFrictionCap : c.Friction;
    // Mass 2 kg, TN 2 and an unclamped μ of 0.2 give 2 × 9.8 × 4 / 0.4 = 196 N.
    const double freq = c.Mass * kGravity * kSafety / (tn * mu);
    if (!std::isfinite(freq))
        return std::unexpected(QStringLiteral("Mass: the required force is too large to be worked out"));
    return freq;
}

double GripForce100(double L, const TGripRow& row)
{
    // The 100 % curve never exceeds HAND_MAX.
    return std::min(row.HAND_MAX, segmentValue(L, row.Curve100, Breaks100));
}

double GripForce70(double L, const TGripRow& row)
{
    return segmentValue(L, row.Curve70, Breaks70);
}

double GripForce40(double L, const TGripRow& row, bool useFriction)
{
    const double y = segmentValue(L, row.Curve40, Breaks40);
    // In friction mode the 40 % value is not capped by HAND_MIN.
    return useFriction ? y : std::min(row.HAND_MIN, y);
}

double AllowedGripForce(double L, const TGripRow& row, bool useFriction, QStringList* trace)
{
    const double f100 = GripForce100(L, row);
    const double f70 = GripForce70(L, row);
    const double f40 = GripForce40(L, row, useFriction);
    if (trace) {
        trace->append(QStringLiteral("HAND_JUD_100 = ") + ExactFilterNumber(f100));
        trace->append(QStringLiteral("HAND_JUD_70 = ") + ExactFilterNumber(f70));
        trace->append(QStringLiteral("HAND_JUD_40 = ") + ExactFilterNumber(f40));
    }
    const double o100 = row.OVH_ALL_100;
    const double o70 = row.OVH_ALL_70;
    const double o40 = row.OVH_ALL_40;
    // Up to O100 the result is F100; between breaks it is a linear blend, so O100 20, O70 40, L
    // 30, F100 200 and F70 140 give 140 + 10 / 20 × 60 = 170; beyond O40 it stays −1.
    double r = -1;
    // The interpolations run only where their divisor is above 0 (O100 < O70,
    // O70 < O40, as the rules demand): they never divide by zero.
    if (GripEquals(L, o100) || GripLess(L, o100))
        r = f100;
    else if (GripGreater(L, o100) && GripLess(L, o70) && GripLess(o100, o70))
        r = f70 + (o70 - L) / (o70 - o100) * (f100 - f70);
    else if (GripEquals(L, o70))
        r = f70;
    else if (GripGreater(L, o70) && GripLess(L, o40) && GripLess(o70, o40))
        r = f40 + (o40 - L) / (o40 - o70) * (f70 - f40);
    else if (GripEquals(L, o40))
        r = f40;
    // The HAND_MAX cap applies to interpolated values as well.
    if (GripGreater(r, row.HAND_MAX)) r = row.HAND_MAX;
    // Far beyond every chart the segments give no finite force: nothing is allowed there.
    return std::isfinite(r) ? r : -1;
}

std::expected<double, QString> LoadRatio(double freq, double f100)
{
    // A negative F100 is accepted and gives a negative ratio, for which AllowedSpan returns −1.
    if (f100 == 0 || !std::isfinite(f100))
        return std::unexpected(
            QStringLiteral("the 100 % gripping force at L is %1; the load ratio divides by it")
                .arg(GeneralNumber(f100)));
    const double p = freq / f100 * 100;
    if (!std::isfinite(p))
        return std::unexpected(QStringLiteral("the load ratio is too large to be worked out"));
    return p;
}

double AllowedSpan(double p, const TGripRow& row)
{
    // Between breaks the span is linear: p 85 with OSLOPE_100_70 30 and OYMAX_100_70 50 gives (1 −
    // 0.85) × 30 / 0.3 + 50 = 65; from 0 to 40 it is OVH_ALL_40, and above 100 or below 0 it is
    // −1.
    if (GripEquals(p, 100)) return row.OVH_ALL_100;
    if (GripGreater(p, 70) && GripLess(p, 100))
        return (1 - p / 100) * row.OSLOPE_100_70 / 0.3 + row.OYMAX_100_70;
    if (GripEquals(p, 70)) return row.OVH_ALL_70;
    if (GripGreater(p, 40) && GripLess(p, 70))
        return (0.7 - p / 100) * row.OSLOPE_70_40 / 0.3 + row.OYMAX_70_40;
    if ((GripEquals(p, 40) || GripLess(p, 40)) && (GripEquals(p, 0) || GripGreater(p, 0)))
        return row.OVH_ALL_40;
    return -1;
}

TGripMoments GripMoments(const TGurippaCondition& c)
{
    // Each moment is force × arm / 1000: MP_F 20 with MP_L 50 gives 1.
    return {c.MP_F * c.MP_L / 1000, c.MY_F * c.MY_H / 1000, c.MR_F * c.MR_L / 1000};
}

} // namespace sizing
