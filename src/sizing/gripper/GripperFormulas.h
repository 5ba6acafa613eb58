#pragma once

#include "sizing/gripper/GurippaCondition.h"

#include <QString>
#include <QStringList>
#include <array>
#include <expected>

namespace sizing {

class DataTable;

// The gripping-force and overhang formulas of one row of table Gurippa. Lengths
// in mm, forces in N, moments in N·m, load ratios in percent. Nothing here
// divides by zero or returns a value that is not finite: an input that would
// is refused (std::unexpected with the reason) before the division.

// Tolerant comparison: a equals b when |a − b| <= max(min(|a|, |b|) · eps, eps).
// "Less" and "greater" mean less or greater and not equal.
inline constexpr double GripEpsilon = 1e-12;
// The tests of L against the curve breakpoints and of the friction against 0.2.
inline constexpr double GripExactEpsilon = 1e-16;
bool GripEquals(double a, double b, double eps = GripEpsilon);
bool GripLess(double a, double b, double eps = GripEpsilon);
bool GripGreater(double a, double b, double eps = GripEpsilon);

// Friction coefficients above this are used as this value.
inline constexpr double GripFrictionCap = 0.2;

// The fixed breakpoints of the three gripping-force curves, the same for every
// model: segment A below b1, B from b1 below b2, C from b2 on.
struct TGripBreaks {
    double B1;
    double B2;
};
inline constexpr TGripBreaks Breaks100{27.9, 55.6};
inline constexpr TGripBreaks Breaks70{26.5, 62.9};
inline constexpr TGripBreaks Breaks40{26.9, 41.6};

// One straight segment of a curve: YMax − L · Slope.
struct TGripSegment {
    double YMax = 0;
    double Slope = 0;
};

// The values of one row that the formulas and the load table read, as reals.
struct TGripRow {
    qint64 ID = 0;
    QString SeriesId;
    QString ModelNo;
    double STR_ALL = 0;
    double SIZE_CM = 0;
    double TN = 0;
    double HAND_MAX = 0;
    double HAND_MIN = 0;
    std::array<TGripSegment, 3> Curve100{}; // segments A, B, C
    std::array<TGripSegment, 3> Curve70{};
    std::array<TGripSegment, 3> Curve40{};
    double OVH_ALL_100 = 0;
    double OVH_ALL_70 = 0;
    double OVH_ALL_40 = 0;
    double OYMAX_100_70 = 0;
    double OSLOPE_100_70 = 0;
    double OYMAX_70_40 = 0;
    double OSLOPE_70_40 = 0;
    double FV_ALL = 0; // 0: the model has no such limit
    double MP_ALL = 0;
    double MY_ALL = 0;
    double MR_ALL = 0;
};

// Where the columns the formulas read stand in a result of "Select * From
// Gurippa …": ID, SERIES_ID, Model_No, the numbers of TGripRow. Refused
// when the result lacks one, naming it.
struct TGripColumns {
    std::array<int, 37> Index{};
};
std::expected<TGripColumns, QString> FindGripColumns(const DataTable& rows);

// Row r of a result of "Select * From Gurippa …". Refused: a column the
// result lacks, a number that is not finite, a TN of 0 or below, and reaches
// whose differences O70 − O100 or O40 − O70 are 0 (the interpolation divides
// by them). The reason names the model and the column.
std::expected<TGripRow, QString> GripRowAt(const DataTable& rows, int r);
// The same with the columns found once for the whole result.
std::expected<TGripRow, QString> GripRowAt(const DataTable& rows, const TGripColumns& columns, int r);

// The condition values the formulas read must be finite; with UseFriction the
// mass and the friction coefficient must be above 0, without it the entered
// force must be. The reason begins with the field name and ": ".
std::expected<void, QString> CheckGripCondition(const TGurippaCondition& c);

// Freq: Grasp, or Mass · 9.8 · 4 / (TN · μ) with μ = Friction capped at 0.2.
// Refused: TN, Mass or Friction (with UseFriction) of 0 or below, or a result
// too large to hold.
std::expected<double, QString> RequiredGripForce(const TGurippaCondition& c, double tn);

// The curves at L. The 100 % curve is capped at HAND_MAX; the 40 % curve at
// HAND_MIN when the force is entered directly (useFriction false).
double GripForce100(double L, const TGripRow& row);
double GripForce70(double L, const TGripRow& row);
double GripForce40(double L, const TGripRow& row, bool useFriction);

// The force allowed at L, capped at HAND_MAX; −1 when L is beyond every curve.
// With a trace list the three curve values are appended to it first, as
// "HAND_JUD_100 = …", "HAND_JUD_70 = …", "HAND_JUD_40 = …".
double AllowedGripForce(double L, const TGripRow& row, bool useFriction, QStringList* trace = nullptr);

// p = Freq / F100 · 100. Refused when F100 is 0 (or the result too large).
std::expected<double, QString> LoadRatio(double freq, double f100);

// The largest L + H allowed at the load ratio p; −1 above 100 % or below 0.
double AllowedSpan(double p, const TGripRow& row);

// Moments in N·m from forces in N and arms in mm.
struct TGripMoments {
    double Mp = 0;
    double My = 0;
    double Mr = 0;
};
TGripMoments GripMoments(const TGurippaCondition& c);

} // namespace sizing
