// Why each row of a series does or does not do the job, on the shipped
// catalogue. First failures are worked out here from the rows' own columns;
// every largest value is checked by the selection made by statements, just at
// it (the row is selected) and just above it (it is not).
#include "sizing/actuator/ActuatorCatalogue.h"
#include "sizing/actuator/Curves.h"
#include "sizing/actuator/Explain.h"
#include "sizing/actuator/ResultCodes.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSet>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace sizing;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Starting conditions for a series, type and stroke, with Stroke equal to StrokeStd and a1 equal
// to a2; each test then changes only the fields it needs.
TConditionJudge Conditions(const char* series, qint32 type, double stroke)
{
    TConditionJudge c;
    c.Series = series;
    c.TypeID = type;
    c.Temperature = 25;
    c.Stroke = c.StrokeStd = stroke;
    c.V = 200;
    c.m = 5;
    c.a1 = c.a2 = 3000;
    return c;
}

// Writes x into the condition field that a TLargestValue parameter names; 'a' sets a1 and a2
// together to keep them equal. An unknown name fails the test instead of silently leaving the
// conditions unchanged.
void Set(TConditionJudge& c, const QString& parameter, double x)
{
    if (parameter == "V")
        c.V = x;
    else if (parameter == "m")
        c.m = x;
    else if (parameter == "a")
        c.a1 = c.a2 = x;
    else if (parameter == "L")
        c.L = x;
    else if (parameter == "Lx")
        c.Lx = x;
    else if (parameter == "Ly")
        c.Ly = x;
    else if (parameter == "Lz")
        c.Lz = x;
    else if (parameter == "F")
        c.F = x;
    else
        ADD_FAILURE() << "parameter " << parameter.toStdString();
}

// Opens the shipped program folder's database for each test and builds the curve reader and
// catalogue on it. Members are destroyed in reverse order, so curves and catalogue go before the
// dm they were built from.
class ExplainTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dm = std::make_unique<TDM>(testsupport::programDir());
        ASSERT_TRUE(dm->Connect().has_value());
        curves = std::make_unique<TCurveReader>(*dm);
        catalogue = std::make_unique<TActuatorCatalogue>(*dm);
    }

    // Each call builds a fresh context that refers to the shared result table, so
    // SelectByConditions leaves its rows in result; the two braced fields are left default.
    TEngineContext ctx() { return TEngineContext{*dm, result, *curves, {}, {}, catalogue.get()}; }

    TSeriesExplanation Explain(const TConditionJudge& c)
    {
        TEngineContext e = ctx();
        TSeriesExplanation x = ExplainConditions(e, c);
        // A query failure recorded in the context would make the explanation meaningless, so it
        // fails the test here.
        EXPECT_TRUE(e.QueryFailure.isEmpty()) << e.QueryFailure.toStdString();
        return x;
    }

    // The IDs the statements select, or none with the code.
    QSet<qint64> Selected(const TConditionJudge& c, int* code = nullptr)
    {
        TEngineContext e = ctx();
        QString filter;
        // Code 0 means rows were selected; any other code returns an empty set, even if result
        // still holds rows from an earlier call.
        const int k = SelectByConditions(e, c, filter);
        if (code) *code = k;
        QSet<qint64> ids;
        if (k == 0)
            for (int r = 0; r < result.rowCount(); ++r)
                ids.insert(result.value(r, "ID").toLongLong());
        return ids;
    }

    double Column(qint64 id, const char* column)
    {
        DataTable t;
        EXPECT_TRUE(
            dm->RunCommand(QStringLiteral("Select %1 From Actuator Where ID=%2").arg(column).arg(id), t));
        // The query selects one column for one ID, so the first cell is the value.
        return t.value(0, 0).toDouble();
    }

    // The explanation agrees with the selection, and every largest value holds
    // just at it and not just above it.
    void ExpectConsistent(const TConditionJudge& c, const TSeriesExplanation& x)
    {
        int code = 0;
        const QSet<qint64> selected = Selected(c, &code);
        EXPECT_EQ(x.Code, code);
        for (const TModelExplanation& m : x.Models) {
            SCOPED_TRACE(m.ModelNo.toStdString());
            // A model passes exactly when the selection contains its ID, and only failing models
            // carry a first failure.
            EXPECT_EQ(m.Passes, selected.contains(m.ID));
            EXPECT_EQ(m.FirstFailure.has_value(), !m.Passes);
            for (const TLargestValue& v : m.Largest) {
                SCOPED_TRACE(v.Parameter.toStdString());
                TConditionJudge at = c;
                if (!v.Value) {
                    // Nothing passes: not the conditions' own value either.
                    EXPECT_FALSE(m.Passes);
                    continue;
                }
                // At the largest value itself the model must still be selected.
                Set(at, v.Parameter, *v.Value);
                EXPECT_TRUE(Selected(at).contains(m.ID)) << "at " << *v.Value;
                // A capped value is an input limit and not one found in the row, so nothing is
                // checked above it.
                if (v.Capped) continue;
                // 0.11 % above the value must drop the model, just past the 0.1 % tolerance used
                // when a largest value is compared with its column. For a largest value of 20,
                // this tries 20.022.
                Set(at, v.Parameter, *v.Value * 1.0011);
                EXPECT_FALSE(Selected(at).contains(m.ID)) << "above " << *v.Value;
            }
        }
    }

    std::unique_ptr<TDM> dm;
    DataTable result;
    std::unique_ptr<TCurveReader> curves;
    std::unique_ptr<TActuatorCatalogue> catalogue;
};

// Lists the parameter names of a model's largest values in their listed order, for comparison with
// an expected list.
QStringList Parameters(const TModelExplanation& m)
{
    QStringList names;
    for (const TLargestValue& v : m.Largest)
        names << v.Parameter;
    return names;
}

// 90 kg on a horizontal rod: every row of the series at the stroke is listed;
// each stops at the first of speed, acceleration and the horizontal mass at
// 3000 mm/s2 that its columns refuse.
TEST_F(ExplainTest, RodTransferNamesTheMassLimitOfEveryRow)
{
    // QDR at stroke 100 with m raised to 90: every row must fail, and the series code is
    // HorizontalMass.
    TConditionJudge c = Conditions("QDR", 1, 100);
    c.m = 90;
    const TSeriesExplanation x = Explain(c);
    EXPECT_EQ(x.Code, JudgeCode::HorizontalMass);
    DataTable rows;
    ASSERT_TRUE(
        dm->RunCommand("Select ID From Actuator Where Series='QDR' And Stroke=100 Order By ID", rows));
    // The explanation lists every row at the stroke in ID order, so model i matches row i of this
    // query.
    ASSERT_EQ(x.Models.size(), rows.rowCount());
    for (int i = 0; i < rows.rowCount(); ++i) {
        const TModelExplanation& m = x.Models[i];
        SCOPED_TRACE(m.ModelNo.toStdString());
        EXPECT_EQ(m.ID, rows.value(i, 0).toLongLong());
        ASSERT_TRUE(m.FirstFailure);
        const TCheckFailure& f = *m.FirstFailure;
        // The expected first failure is rebuilt from the row's own columns in check order: the
        // range from v_min to V_Max_horizontal, then a_Max, and only then m_Max_horizontal_3000.
        if (!(Column(m.ID, "v_min") <= c.V && c.V <= Column(m.ID, "V_Max_horizontal"))) {
            EXPECT_EQ(f.Code, JudgeCode::Speed);
            EXPECT_EQ(f.Quantity, "V");
        }
        else if (Column(m.ID, "a_Max") < c.a1) {
            EXPECT_EQ(f.Code, JudgeCode::Acceleration);
            EXPECT_EQ(f.Quantity, "a1");
        }
        else {
            const double limit = Column(m.ID, "m_Max_horizontal_3000");
            EXPECT_EQ(f.Code, JudgeCode::HorizontalMass);
            EXPECT_EQ(f.Quantity, "m");
            EXPECT_EQ(f.Value, 90);
            EXPECT_EQ(f.Limit, limit);
            EXPECT_FALSE(f.LowerLimit);
            // LoadFactor is the value over the limit: against a column of 60, 90 / 60 gives 1.5.
            EXPECT_DOUBLE_EQ(f.LoadFactor, 90 / limit);
            // The column is the limit, so the largest mass is that column.
            ASSERT_EQ(m.Largest.size(), 3);
            EXPECT_EQ(m.Largest[1].Parameter, "m");
            EXPECT_NEAR(*m.Largest[1].Value, limit, limit * 1e-3);
        }
        // Whatever the first failure, every row lists the same three parameters in this order.
        EXPECT_EQ(Parameters(m), (QStringList{"V", "m", "a"}));
    }
    ExpectConsistent(c, x);
}

// Each chain, with conditions some rows pass and some fail, at various steps.
TEST_F(ExplainTest, EveryChainAgreesWithTheSelectionAndItsLargestValuesHold)
{
    // Each case holds a name for the trace, the conditions, and the parameter list that every
    // model in the case must report.
    struct Case {
        const char* name;
        TConditionJudge c;
        QStringList parameters;
    };
    std::vector<Case> cases;
    {
        // Case stores a copy of c, so changing c after push_back builds the next case from the
        // previous one without altering it.
        TConditionJudge c = Conditions("QDR", 1, 200);
        c.Guide = 1;
        c.L = 50;
        c.m = 3;
        c.a1 = c.a2 = 1500;
        cases.push_back({"rod, second guide, horizontal", c, {"V", "m", "a", "L"}});
        c.Mounting = 1;
        c.m = 4;
        cases.push_back({"rod, vertical (curve masses)", c, {"V", "m", "a"}});
    }
    {
        TConditionJudge c = Conditions("QDR", 1, 100);
        c.Use = 1;
        c.Temperature = 30;
        c.F = 150;
        c.m_jig = 0.5;
        c.Time_Ratio = 40;
        c.V = 15;
        cases.push_back({"rod pushing, first guide", c, {"V", "a", "F"}});
        c.Guide = 1;
        c.L = 30;
        cases.push_back({"rod pushing, second guide", c, {"V", "a", "L", "F"}});
    }
    // Both Drive values get otherwise identical QDS conditions.
    for (quint8 drive : {1, 2}) {
        TConditionJudge c = Conditions("QDS", 2, 300);
        c.Drive = drive;
        c.V = 300;
        c.m = 6;
        c.Lx = c.Ly = c.Lz = 40;
        cases.push_back({drive == 1 ? "slider, first drive" : "slider, second drive",
                         c,
                         {"V", "m", "a", "Lx", "Ly", "Lz"}});
    }
    {
        TConditionJudge c = Conditions("QDS", 2, 300);
        c.Mounting = 2;
        c.V = 200;
        c.m = 3;
        c.Lx = 0;
        c.Ly = c.Lz = 30;
        c.a1 = c.a2 = 2500;
        cases.push_back({"slider, vertical", c, {"V", "m", "a", "Lx", "Ly", "Lz"}});
    }
    {
        TConditionJudge c = Conditions("QDT", 3, 50);
        c.V = 150;
        c.m = 2;
        c.Lx = c.Ly = c.Lz = 60;
        cases.push_back({"table transfer", c, {"V", "m", "a", "Lx", "Ly", "Lz"}});
        c.Mounting = 2;
        c.m = 1;
        cases.push_back({"table transfer, vertical", c, {"V", "m", "a", "Lx", "Ly", "Lz"}});
    }
    {
        TConditionJudge c = Conditions("QDT", 3, 50);
        c.Use = 1;
        c.F = 60;
        c.Time_Ratio = 25;
        c.V = 10;
        cases.push_back({"table pushing", c, {"V", "a", "F"}});
        c.Mounting = 1;
        c.m_jig = 0.3;
        cases.push_back({"table pushing, weighing", c, {"V", "a", "F"}});
    }

    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const TSeriesExplanation x = Explain(k.c);
        ASSERT_FALSE(x.Models.isEmpty());
        int passing = 0;
        for (const TModelExplanation& m : x.Models) {
            // A bool adds as 0 or 1, so this counts the passing models.
            passing += m.Passes;
            EXPECT_EQ(Parameters(m), k.parameters) << m.ModelNo.toStdString();
        }
        // Cases chosen so that the table says both.
        EXPECT_GT(passing, 0);
        // Strictly fewer than all, so each case also has a failing model; a case with a single
        // model cannot meet both checks.
        EXPECT_LT(passing, x.Models.size());
        ExpectConsistent(k.c, x);
    }
}

// Pushing force beyond a rod's maximum below 25 degC: the first force column
// is the limit; below the smallest force, F_Min is a lower limit.
TEST_F(ExplainTest, PushingForceFailsAgainstItsColumns)
{
    // F at 900 with temperature 20: every model must fail on F, with F_Max_1 as its upper limit.
    TConditionJudge c = Conditions("QDR", 1, 100);
    c.Use = 1;
    c.Temperature = 20;
    c.F = 900;
    c.m_jig = 0.1;
    c.Time_Ratio = 10;
    c.V = 15;
    TSeriesExplanation x = Explain(c);
    EXPECT_EQ(x.Code, JudgeCode::PushingForce);
    for (const TModelExplanation& m : x.Models) {
        ASSERT_TRUE(m.FirstFailure);
        EXPECT_EQ(m.FirstFailure->Code, JudgeCode::PushingForce);
        EXPECT_EQ(m.FirstFailure->Quantity, "F");
        EXPECT_EQ(m.FirstFailure->Limit, Column(m.ID, "F_Max_1"));
        EXPECT_FALSE(m.FirstFailure->LowerLimit);
    }
    // At 0.5, only models whose F_Min exceeds 0.5 must fail on the lower limit. The others are
    // skipped, because they may pass or fail for other reasons.
    c.F = 0.5;
    x = Explain(c);
    for (const TModelExplanation& m : x.Models) {
        if (!(Column(m.ID, "F_Min") > 0.5)) continue;
        ASSERT_TRUE(m.FirstFailure);
        EXPECT_TRUE(m.FirstFailure->LowerLimit);
        EXPECT_EQ(m.FirstFailure->Limit, Column(m.ID, "F_Min"));
        // A load factor above 1 marks the failure for a lower limit too.
        EXPECT_GT(m.FirstFailure->LoadFactor, 1);
    }
    ExpectConsistent(c, x);
}

// A slider row of another mounting is listed with the mounting it offers.
TEST_F(ExplainTest, ASliderRowOfAnotherMountingSaysSo)
{
    // QDS with default mounting; only rows whose MountingID is not 0 are examined.
    TConditionJudge c = Conditions("QDS", 2, 300);
    c.V = 300;
    c.m = 2;
    const TSeriesExplanation x = Explain(c);
    int others = 0;
    for (const TModelExplanation& m : x.Models) {
        // Rows whose MountingID is 0 are skipped, and each other row must fail on Mounting as a
        // choice, with its MountingID as the limit.
        if (Column(m.ID, "MountingID") == 0) continue;
        ++others;
        ASSERT_TRUE(m.FirstFailure);
        EXPECT_EQ(m.FirstFailure->Quantity, "Mounting");
        EXPECT_TRUE(m.FirstFailure->Choice);
        EXPECT_EQ(m.FirstFailure->Limit, Column(m.ID, "MountingID"));
        // A choice has no ratio to a limit, so the load factor is NaN, tested with isnan because
        // NaN compares equal to nothing.
        EXPECT_TRUE(std::isnan(m.FirstFailure->LoadFactor));
    }
    // At least one such row must exist, or the loop checked nothing.
    EXPECT_GT(others, 0);
}

// Conditions refused before any row is looked at: every row says the same.
TEST_F(ExplainTest, ConditionsRefusedBeforeTheRows)
{
    // Temperature 60 is refused before any row is checked: every row reports the limit 40, and no
    // largest value can be given.
    TConditionJudge hot = Conditions("QDR", 1, 100);
    hot.Temperature = 60;
    TSeriesExplanation x = Explain(hot);
    EXPECT_EQ(x.Code, JudgeCode::Temperature);
    ASSERT_FALSE(x.Models.isEmpty());
    for (const TModelExplanation& m : x.Models) {
        ASSERT_TRUE(m.FirstFailure);
        EXPECT_EQ(m.FirstFailure->Quantity, "Temperature");
        EXPECT_EQ(m.FirstFailure->Limit, 40);
        EXPECT_FALSE(m.FirstFailure->LowerLimit);
        for (const TLargestValue& v : m.Largest)
            EXPECT_FALSE(v.Value) << v.Parameter.toStdString();
    }

    TConditionJudge ratio = Conditions("QDT", 3, 50);
    ratio.Use = 1;
    ratio.F = 60;
    // A Time_Ratio of 120 exceeds the limit of 100, which every row reports.
    ratio.Time_Ratio = 120;
    x = Explain(ratio);
    EXPECT_EQ(x.Code, JudgeCode::DutyRatio);
    for (const TModelExplanation& m : x.Models) {
        ASSERT_TRUE(m.FirstFailure);
        EXPECT_EQ(m.FirstFailure->Quantity, "Time_Ratio");
        EXPECT_EQ(m.FirstFailure->Limit, 100);
    }
}

// Values that are no numbers, or negative, get the selection's code; the
// rows say which value they could not judge.
TEST_F(ExplainTest, BadValuesGetTheSelectionsCode)
{
    // Each change spoils one value of otherwise valid QDR conditions: NaN, infinity, a negative
    // number, or a Mounting of 7.
    const std::vector<std::function<void(TConditionJudge&)>> changes = {
        [](TConditionJudge& c) { c.V = NaN; },
        [](TConditionJudge& c) { c.m = std::numeric_limits<double>::infinity(); },
        [](TConditionJudge& c) { c.a1 = NaN; },
        [](TConditionJudge& c) { c.m = -1; },
        [](TConditionJudge& c) { c.V = -5; },
        [](TConditionJudge& c) { c.Temperature = NaN; },
        [](TConditionJudge& c) { c.Mounting = 7; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        TConditionJudge c = Conditions("QDR", 1, 100);
        changes[i](c);
        int code = 0;
        const QSet<qint64> selected = Selected(c, &code);
        const TSeriesExplanation x = Explain(c);
        // Whatever code results, the explanation must give the selection's code and agree with it
        // on each model.
        EXPECT_EQ(x.Code, code);
        for (const TModelExplanation& m : x.Models)
            EXPECT_EQ(m.Passes, selected.contains(m.ID));
        // When the selection reports a database error, the explanation lists no rows.
        if (code == JudgeCode::DatabaseError) {
            EXPECT_TRUE(x.Models.isEmpty());
        }
    }
    // With V set to NaN the rows are still listed, and the first row's failure names V and carries
    // the NaN itself.
    TConditionJudge nan = Conditions("QDR", 1, 100);
    nan.V = NaN;
    const TSeriesExplanation x = Explain(nan);
    ASSERT_FALSE(x.Models.isEmpty());
    ASSERT_TRUE(x.Models[0].FirstFailure);
    EXPECT_EQ(x.Models[0].FirstFailure->Quantity, "V");
    EXPECT_TRUE(std::isnan(x.Models[0].FirstFailure->Value));
}

// No row at the standard stroke: an empty list and the code the chain gives.
TEST_F(ExplainTest, AStrokeWithoutRowsGivesAnEmptyList)
{
    // A stroke of 12345 has no row in any series, and each series' chain gives its own code: QDS
    // gives Acceleration, while the other two give SeriesStroke.
    for (const auto& [series, type, code] :
         {std::tuple{"QDR", 1, JudgeCode::SeriesStroke}, std::tuple{"QDS", 2, JudgeCode::Acceleration},
          std::tuple{"QDT", 3, JudgeCode::SeriesStroke}}) {
        const TSeriesExplanation x = Explain(Conditions(series, type, 12345));
        EXPECT_EQ(x.Code, code) << series;
        EXPECT_TRUE(x.Models.isEmpty()) << series;
    }
}

// A parameter no check of the row reads is capped at its input limit: the
// vertical slider has no Lx limit.
TEST_F(ExplainTest, AParameterNoCheckLimitsIsCappedAtItsInputLimit)
{
    // A vertical QDS with small values, so that some models pass and their largest values can be
    // read.
    TConditionJudge c = Conditions("QDS", 2, 300);
    c.Mounting = 2;
    c.V = 200;
    c.m = 1;
    c.Ly = c.Lz = 10;
    c.a1 = c.a2 = 1000;
    const TSeriesExplanation x = Explain(c);
    int passing = 0;
    for (const TModelExplanation& m : x.Models) {
        if (!m.Passes) continue;
        ++passing;
        for (const TLargestValue& v : m.Largest) {
            if (v.Parameter == "Lx") {
                EXPECT_TRUE(v.Capped);
                // Lx is capped at 1000, the value reported as its largest.
                EXPECT_EQ(v.Value, 1000);
            }
            if (v.Parameter == "Ly") {
                EXPECT_FALSE(v.Capped); // the load factor bounds it
            }
        }
    }
    // The loop checks passing models only, so at least one must pass.
    EXPECT_GT(passing, 0);
}

} // namespace
