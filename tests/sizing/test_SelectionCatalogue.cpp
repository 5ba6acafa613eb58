// Realistic applications against the shipped catalogue (data/KRVData.db): the
// code, and that the rows selected are exactly those of the series at the
// standard stroke that meet every condition, judged here row by row in memory.
#include "sizing/actuator/AllowableValues.h"
#include "sizing/actuator/Curves.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/DM.h"
#include "support/TestSupport.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace sizing;

namespace {

// StrokeStd equals the requested stroke, so rows are matched at that stroke. Both accelerations
// start at 1000 and the temperature at 25.
TConditionJudge Base(const char* series, qint32 type, double stroke)
{
    TConditionJudge c;
    c.Temperature = 25;
    c.TypeID = type;
    c.Series = series;
    c.Stroke = stroke;
    c.StrokeStd = stroke;
    c.a1 = c.a2 = 1000;
    return c;
}

// QDR is type 1. Use is left at its default, giving a transfer application.
TConditionJudge RodTransfer(quint8 guide, quint8 mounting, double m, double v, double stroke)
{
    TConditionJudge c = Base("QDR", 1, stroke);
    c.Guide = guide;
    c.Mounting = mounting;
    c.m = m;
    c.V = v;
    return c;
}

// Use 1 marks pushing. The speed is fixed at 20 for every rod pushing case.
TConditionJudge RodPushing(quint8 guide, quint8 mounting, double f, double jig, double ratio, double stroke)
{
    TConditionJudge c = Base("QDR", 1, stroke);
    c.Use = 1;
    c.Guide = guide;
    c.Mounting = mounting;
    c.F = f;
    c.m_jig = jig;
    c.Time_Ratio = ratio;
    c.V = 20;
    return c;
}

// QDS is type 2. One overhang value is used for Lx, Ly and Lz alike.
TConditionJudge SliderTransfer(quint8 mounting, quint8 drive, double m, double v, double overhang,
                               double stroke)
{
    TConditionJudge c = Base("QDS", 2, stroke);
    c.Mounting = mounting;
    c.Drive = drive;
    c.m = m;
    c.V = v;
    c.Lx = c.Ly = c.Lz = overhang;
    return c;
}

TConditionJudge TableTransfer(quint8 mounting, double m, double v, double overhang, double stroke)
{
    TConditionJudge c = Base("QDT", 3, stroke);
    c.Mounting = mounting;
    c.m = m;
    c.V = v;
    c.Lx = c.Ly = c.Lz = overhang;
    return c;
}

// Table pushing always runs at speed 15.
TConditionJudge TablePushing(quint8 mounting, double f, double jig, double ratio, double stroke)
{
    TConditionJudge c = Base("QDT", 3, stroke);
    c.Use = 1;
    c.Mounting = mounting;
    c.F = f;
    c.m_jig = jig;
    c.Time_Ratio = ratio;
    c.V = 15;
    return c;
}

// Conditions are copied and passed through change before selection. The code is the value
// SelectByConditions must return.
struct Application {
    const char* name;
    TConditionJudge conditions;
    std::function<void(TConditionJudge&)> change;
    int code;
};

class SelectionCatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A fresh connection and curve reader for each test.
        dm = std::make_unique<TDM>(testsupport::programDir());
        ASSERT_TRUE(dm->Connect().has_value());
        curves = std::make_unique<TCurveReader>(*dm);
    }

    // Every context shares the fixture's one result table. SelectByConditions and SuitableRows
    // both write into it, so whatever one leaves there is replaced by the next.
    TEngineContext ctx() { return TEngineContext{*dm, result, *curves, {}, {}}; }

    // Whether the current row of result meets the conditions, every check of
    // the path made on the row's own values.
    bool Meets(const TConditionJudge& c)
    {
        TEngineContext e = ctx();
        const auto col = [&](const char* name) { return result.asFloat(name); };
        // a_Max must cover both the acceleration and the deceleration.
        const auto accel = [&] { return col("a_Max") >= c.a1 && col("a_Max") >= c.a2; };
        // The speed must lie between v_min and the vertical or horizontal maximum column.
        const auto speed = [&](bool vertical) {
            return col("v_min") <= c.V && c.V <= col(vertical ? "V_Max_vertical" : "V_Max_horizontal");
        };
        // An allowable mass of -1 counts as failing, whatever c.m is.
        const auto curveMass = [&](double allowable) { return allowable != -1 && c.m <= allowable; };
        // Only rows of the requested series at exactly the standard stroke can qualify.
        if (result.asString("Series") != c.Series || col("Stroke") != c.StrokeStd) return false;
        if (c.Temperature < col("TemperatureMin") || c.Temperature > col("TemperatureMax")) return false;
        // For pushing outside QDS, a duty ratio outside 0..100 rejects every row.
        if (c.Use == 1 && c.Series != "QDS" && (c.Time_Ratio < 0 || c.Time_Ratio > 100)) return false;

        if (c.Series == "QDR") {
            const bool horizontal = c.Mounting == 0;
            if (c.Use == 0) {
                if (!horizontal) {
                    // A fixed vertical mass column wins. Only when it holds -1 is the curve read
                    // at the requested speed, and that reading must not have failed.
                    const double fixed = col("m_Max_vertical");
                    if (fixed != -1) return accel() && speed(true) && c.m <= fixed;
                    const TCurveResult r = RodVerticalMassCurve(e, c, c.V);
                    return accel() && speed(true) && r.Failed == 0 && c.m <= r.Y;
                }
                // With guide 1 in horizontal mounting, st_max must reach Stroke + L, and the
                // weight 9.8·m must stay within the lateral allowable load.
                if (c.Guide == 1 &&
                    (col("st_max") < c.Stroke + c.L || 9.8 * c.m > RodLateralAllowableLoad(e, c)))
                    return false;
                // Above 2000 in either direction, the 3000 mass column applies together with the
                // a_Max check. Otherwise the 2000 column applies without it.
                if (std::max(c.a1, c.a2) > 2000)
                    return accel() && speed(false) && c.m <= col("m_Max_horizontal_3000");
                return speed(false) && c.m <= col("m_Max_horizontal_2000");
            }
            // The pushing force must lie between F_Min and the maximum pushing force.
            if (col("F_Min") > c.F || c.F > RodMaxPushingForce(e, c)) return false;
            // Without a guide, the jig mass is checked on the vertical mass curve read at v_min.
            if (c.Guide == 0) {
                const TCurveResult r = RodVerticalMassCurve(e, c, col("v_min"));
                if (r.Failed != 0 || r.Y < c.m_jig) return false;
            }
            else if (horizontal &&
                     (col("st_max") < c.Stroke + c.L || 9.8 * c.m_jig > RodLateralAllowableLoad(e, c))) {
                return false;
            }
            // The speed check uses the vertical maximum whenever mounting is not horizontal.
            return accel() && speed(!horizontal);
        }

        if (c.Series == "QDS") {
            const bool vertical = c.Mounting == 2;
            // The row's mounting must equal the requested one, and QDS speed is always checked
            // against the horizontal maximum.
            if (!accel() || result.asInteger("MountingID") != c.Mounting || !speed(false)) return false;
            if (!vertical && result.asInteger("Drive_ID") != c.Drive) return false;
            // A nonzero motor type uses the fixed mass columns. Otherwise a curve is chosen by
            // mounting and then by drive.
            if (result.asInteger("Motor_type_ID") != 0) {
                if (c.m > col(vertical ? "m_Max_vertical" : "m_Max_horizontal")) return false;
            }
            else if (!curveMass(vertical       ? SliderVerticalAllowableMass(e, c)
                                : c.Drive == 1 ? SliderDrive1AllowableMass(e, c)
                                               : SliderDrive2AllowableMass(e, c))) {
                return false;
            }
            // Vertical mounting checks Ly and Lz against the stroke columns and the moment load
            // factor at 1.
            if (vertical)
                return col("Ly_st_Max") >= c.Ly && col("Lz_st_Max") >= c.Lz &&
                       SliderVerticalMomentLoadFactor(e, c, 1) <= 1;
            // Selects the column family, so mounting 0 reads for example Ly_sh_Max and mounting 1
            // reads Ly_kb_Max.
            const char* const kind = c.Mounting == 0 ? "sh" : "kb";
            return col(qPrintable(QString("Ly_%1_Max").arg(kind))) >= c.Ly &&
                   col(qPrintable(QString("Lz_%1_Max").arg(kind))) >= c.Lz &&
                   col(qPrintable(QString("Lx_%1_Max").arg(kind))) >= c.Lx &&
                   SliderMomentLoadFactor(e, c, 1) <= 1;
        }

        // QDT
        if (c.Use == 1) {
            // The required force must lie between F_Min and the maximum force. Speed uses the
            // vertical column unless mounting is 0.
            const double required = TableRequiredPushingForce(e, c);
            return required >= col("F_Min") && TableMaxPushingForce(e, c) >= required && accel() &&
                   speed(c.Mounting != 0);
        }
        if (!accel()) return false;
        // Vertical table: fixed column or curve by motor type, as for the slider.
        if (c.Mounting == 2) {
            const bool mass = result.asInteger("Motor_type_ID") != 0
                                  ? c.m <= col("m_Max_vertical")
                                  : curveMass(TableVerticalAllowableMass(e, c));
            return speed(true) && mass && col("Ly_st_Max") >= c.Ly && col("Lz_st_Max") >= c.Lz &&
                   TableVerticalMomentLoadFactor(e, c, 1) <= 1;
        }
        // Horizontal and wall tables check the fixed horizontal mass and all three overhangs.
        const char* const kind = c.Mounting == 0 ? "sh" : "kb";
        return speed(false) && c.m <= col("m_Max_horizontal") &&
               col(qPrintable(QString("Ly_%1_Max").arg(kind))) >= c.Ly &&
               col(qPrintable(QString("Lz_%1_Max").arg(kind))) >= c.Lz &&
               col(qPrintable(QString("Lx_%1_Max").arg(kind))) >= c.Lx && TableMomentLoadFactor(e, c, 1) <= 1;
    }

    // Loads the whole Actuator table into result and collects the IDs of the rows Meets accepts. A
    // failed query gives an empty set.
    QSet<qint64> SuitableRows(const TConditionJudge& c)
    {
        QSet<qint64> ids;
        TEngineContext e = ctx();
        if (!e.ExecuteQuery("Select * From Actuator")) return ids;
        for (result.first(); !result.eof(); result.next())
            if (Meets(c)) ids.insert(result.asInteger("ID"));
        return ids;
    }

    static QSet<qint64> Ids(const DataTable& t)
    {
        QSet<qint64> ids;
        for (int r = 0; r < t.rowCount(); ++r)
            ids.insert(t.value(r, "ID").toLongLong());
        return ids;
    }

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TCurveReader> curves;
    DataTable result;
};

} // namespace

TEST_F(SelectionCatalogueTest, ApplicationsSelectExactlyTheRowsThatMeetThem)
{
    using C = TConditionJudge&;
    const QList<Application> applications = {
        {"rod transfer horizontal", RodTransfer(0, 0, 3, 200, 100), [](C) {}, 0},
        {"rod transfer horizontal, fast acceleration", RodTransfer(0, 0, 5, 300, 150),
         [](C c) { c.a1 = c.a2 = 2500; }, 0},
        {"rod transfer horizontal, second guide", RodTransfer(1, 0, 2, 150, 100), [](C c) { c.L = 50; }, 0},
        {"rod transfer horizontal, second guide, long L", RodTransfer(1, 0, 2, 150, 300),
         [](C c) { c.L = 400; }, 7},
        {"rod transfer vertical", RodTransfer(0, 1, 2, 150, 200), [](C) {}, 0},
        {"rod transfer vertical, second guide", RodTransfer(1, 1, 1, 100, 50), [](C) {}, 0},
        {"rod transfer too heavy", RodTransfer(0, 0, 200, 200, 100), [](C) {}, 6},
        {"rod transfer too fast", RodTransfer(0, 0, 1, 2000, 100), [](C) {}, 4},
        {"rod transfer vertical too heavy", RodTransfer(0, 1, 60, 100, 100), [](C) {}, 5},
        {"rod pushing horizontal", RodPushing(0, 0, 100, 0.5, 30, 100), [](C) {}, 0},
        {"rod pushing vertical", RodPushing(0, 1, 60, 0.3, 50, 150), [](C) {}, 0},
        {"rod pushing, second guide, horizontal", RodPushing(1, 0, 50, 0.2, 20, 100), [](C c) { c.L = 20; },
         0},
        {"rod pushing, second guide, vertical", RodPushing(1, 1, 80, 0.5, 60, 200), [](C) {}, 0},
        {"rod pushing too hard", RodPushing(0, 0, 5000, 0.5, 30, 100), [](C) {}, 11},
        {"rod pushing duty ratio", RodPushing(0, 0, 100, 0.5, 120, 100), [](C) {}, 10},
        {"slider horizontal, first drive", SliderTransfer(0, 1, 5, 500, 50, 300), [](C) {}, 0},
        {"slider horizontal, second drive", SliderTransfer(0, 2, 10, 200, 30, 600), [](C) {}, 0},
        {"slider wall, first drive", SliderTransfer(1, 1, 2, 400, 40, 200), [](C) {}, 0},
        {"slider wall, second drive", SliderTransfer(1, 2, 5, 150, 40, 500), [](C) {}, 0},
        {"slider vertical", SliderTransfer(2, 1, 1, 300, 30, 300), [](C) {}, 0},
        {"slider far overhang", SliderTransfer(0, 1, 5, 500, 2000, 300), [](C) {}, 14},
        {"slider too heavy", SliderTransfer(0, 1, 100, 500, 50, 300), [](C) {}, 5},
        {"slider no such stroke", SliderTransfer(0, 1, 5, 500, 50, 333), [](C) {}, 2},
        {"table transfer horizontal", TableTransfer(0, 1, 100, 20, 50), [](C) {}, 0},
        {"table transfer wall", TableTransfer(1, 1, 100, 20, 75), [](C) {}, 0},
        {"table transfer vertical", TableTransfer(2, 0.5, 100, 20, 100), [](C) {}, 0},
        {"table transfer too heavy", TableTransfer(0, 30, 100, 20, 50), [](C) {}, 6},
        {"table pushing horizontal", TablePushing(0, 30, 0.2, 20, 50), [](C) {}, 0},
        {"table pushing down with the table", TablePushing(1, 20, 0.2, 25, 100), [](C) {}, 0},
        {"table pushing vertical", TablePushing(2, 40, 0.2, 50, 150), [](C) {}, 0},
        {"table pushing too hard", TablePushing(0, 1000, 0.2, 20, 50), [](C) {}, 11},
        {"table pushing down too hard", TablePushing(1, 1000, 0.2, 20, 50), [](C) {}, 12},
        {"table no such stroke", TableTransfer(0, 1, 100, 20, 60), [](C) {}, 13},
        {"too hot", TableTransfer(0, 1, 100, 20, 50), [](C c) { c.Temperature = 45; }, 1},
    };
    // Each application is selected by the engine and also judged row by row in memory; both must
    // find the same IDs.
    for (const Application& a : applications) {
        SCOPED_TRACE(a.name);
        TConditionJudge c = a.conditions;
        a.change(c);
        TEngineContext e = ctx();
        QString filter;
        const int code = SelectByConditions(e, c, filter);
        EXPECT_EQ(code, a.code) << filter.toStdString();
        // IDs must be taken before SuitableRows, which overwrites result. With a nonzero code
        // nothing counts as selected, so the in-memory judge must also find no row.
        const QSet<qint64> selected = code == 0 ? Ids(result) : QSet<qint64>();
        const QSet<qint64> suitable = SuitableRows(c);
        EXPECT_EQ(selected, suitable);
        if (code == 0) {
            // A success must always select at least one row.
            EXPECT_FALSE(selected.isEmpty());
        }
    }
}

TEST_F(SelectionCatalogueTest, ResultPageRejudgesOneModel)
{
    TEngineContext e = ctx();
    QString filter;
    const TConditionJudge c = SliderTransfer(0, 1, 5, 500, 50, 300);
    ASSERT_EQ(SelectByConditions(e, c, filter), 0);
    // More than one row is needed, so that narrowing to one model is visible.
    ASSERT_GT(result.rowCount(), 1);
    const QString model = result.asString("Model_No");

    ASSERT_EQ(SelectByConditions(e, c, filter, model), 0);
    // The model clause leads the filter, followed by the stroke and series clauses.
    EXPECT_TRUE(filter.startsWith(" And Model_No='" + model + "' And Stroke=300 And Series ='QDS'"));
    for (int r = 0; r < result.rowCount(); ++r)
        EXPECT_EQ(result.value(r, "Model_No").toString(), model);

    TConditionJudge heavier = c;
    heavier.m = 100;
    // The same model fails once the mass rises to 100. CheckModel on the original conditions still
    // passes it.
    EXPECT_EQ(SelectByConditions(e, heavier, filter, model), 5);
    EXPECT_EQ(CheckModel(e, c, model), 0);
}
