// The margin of each model a selection lists: its highest load factor and cycle
// time, as the result page of that model works them out, on the shipped
// catalogue; and the model recommended among a list.
#include "sizing/actuator/Curves.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/DM.h"
#include "sizing/result/CandidateMargins.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace sizing;

namespace {

TConditionJudge Base(const char* series, qint32 type, double stroke)
{
    TConditionJudge c;
    c.Temperature = 25;
    c.TypeID = type;
    c.Series = series;
    c.Stroke = c.StrokeStd = stroke;
    c.a1 = c.a2 = 1000;
    return c;
}

TConditionJudge RodTransfer()
{
    TConditionJudge c = Base("QDR", 1, 100);
    c.m = 3;
    c.V = 200;
    return c;
}

TConditionJudge RodPushing()
{
    TConditionJudge c = Base("QDR", 1, 100);
    c.Use = 1;
    c.F = 100;
    c.m_jig = 0.5;
    c.Time_Ratio = 50;
    c.V = 20;
    return c;
}

TConditionJudge SliderTransfer()
{
    TConditionJudge c = Base("QDS", 2, 300);
    c.Drive = 1;
    c.m = 5;
    c.V = 500;
    c.Lx = c.Ly = c.Lz = 50;
    return c;
}

TConditionJudge TableTransfer()
{
    TConditionJudge c = Base("QDT", 3, 50);
    c.m = 1;
    c.V = 100;
    c.Lx = c.Ly = c.Lz = 20;
    return c;
}

TConditionJudge TablePushing()
{
    TConditionJudge c = Base("QDT", 3, 50);
    c.Use = 1;
    c.F = 20;
    c.m_jig = 0.2;
    c.Time_Ratio = 50;
    c.V = 15;
    return c;
}

class CandidateMarginTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dm = std::make_unique<TDM>(testsupport::programDir());
        ASSERT_TRUE(dm->Connect().has_value());
        curves = std::make_unique<TCurveReader>(*dm);
    }

    TEngineContext ctx() { return TEngineContext{*dm, result, *curves, {}, {}}; }

    // The model numbers a selection lists, in their order.
    QStringList Listed(const TConditionJudge& c)
    {
        TEngineContext e = ctx();
        QString filter;
        EXPECT_EQ(SelectByConditions(e, c, filter), 0);
        QStringList models;
        for (result.first(); !result.eof(); result.next())
            models << result.asString("Model_No");
        return models;
    }

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TCurveReader> curves;
    DataTable result;
};

} // namespace

// Every listed model of each kind of application: the margin is the highest
// load factor of the page's rows and the T of the page's first calculation.
TEST_F(CandidateMarginTest, EachListedModelGetsWhatItsResultPageShows)
{
    const struct {
        const char* name;
        TConditionJudge conditions;
    } cases[] = {
        {"rod transfer", RodTransfer()},         {"rod pushing", RodPushing()},
        {"slider transfer", SliderTransfer()},   {"slide table transfer", TableTransfer()},
        {"slide table pushing", TablePushing()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList models = Listed(c.conditions);
        ASSERT_FALSE(models.isEmpty());
        for (const QString& modelNo : models) {
            SCOPED_TRACE(modelNo.toStdString());
            TEngineContext e = ctx();
            const TCandidateMargin margin = CandidateMargin(e, c.conditions, modelNo);

            // The page: the model opened, its rows filled, its first move.
            TEngineContext pe = ctx();
            TResultModel page(pe);
            ASSERT_TRUE(page.Open(modelNo));
            page.FillResultRows(c.conditions);
            const TMotionOutcome& motion =
                page.CalcMotionTimes(page.InitialWorkingValues(c.conditions), c.conditions.Use == 1);

            EXPECT_TRUE(margin.Found);
            EXPECT_TRUE(margin.QueryFailure.isEmpty());
            double highest = -1;
            int highestRow = 0;
            for (const TResultRow& r : page.Rows())
                if (r.Applies && !r.RateText.isEmpty() && r.RateText != "-") {
                    const double shown = r.RateText.chopped(1).toDouble();
                    if (shown > highest) highest = shown, highestRow = r.Row;
                }
            ASSERT_TRUE(margin.HighestRate.has_value());
            EXPECT_DOUBLE_EQ(*margin.HighestRate, highest);
            EXPECT_EQ(margin.HighestRow, highestRow);
            ASSERT_TRUE(motion.has_value());
            ASSERT_TRUE(margin.CycleTime.has_value());
            EXPECT_DOUBLE_EQ(*margin.CycleTime, motion->T);
        }
    }
}

// Models worked out by hand from their catalogue rows, rod transfer at
// 1000 mm/s2, 200 mm/s, 3 kg over 100 mm: the acceleration bound is 3000 and
// the mass bound m_Max_horizontal_3000 (not below 3 kg); the move takes
// 0.2 + 0.3 + 0.2 s plus the resting time 0.15 s.
TEST_F(CandidateMarginTest, KnownModelsByHand)
{
    const struct {
        const char* model;
        double rate;
        int row;
        double t;
    } cases[] = {
        // V_Max_horizontal 300: 200 / 300; mass 3 / 26.5 = 11.3 %.
        {"QDR25BS-0100-M-R3-N-DC24", 66.7, 3, 0.85},
        // V_Max_horizontal 500: 40 %; mass 3 / 6 = 50 %.
        {"QDR16AS-0100-M-R3-N-DC24", 50.0, 4, 0.85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        TEngineContext e = ctx();
        const TCandidateMargin margin = CandidateMargin(e, RodTransfer(), c.model);
        ASSERT_TRUE(margin.Found);
        ASSERT_TRUE(margin.HighestRate.has_value());
        EXPECT_DOUBLE_EQ(*margin.HighestRate, c.rate);
        EXPECT_EQ(margin.HighestRow, c.row);
        ASSERT_TRUE(margin.CycleTime.has_value());
        EXPECT_NEAR(*margin.CycleTime, c.t, 1e-12);
    }
}

TEST_F(CandidateMarginTest, AModelNotInTheCatalogueHasNoMargin)
{
    TEngineContext e = ctx();
    const TCandidateMargin margin = CandidateMargin(e, RodTransfer(), "QDR99XX-0100");
    EXPECT_FALSE(margin.Found);
    EXPECT_FALSE(margin.HighestRate.has_value());
    EXPECT_EQ(margin.HighestRow, 0);
    EXPECT_FALSE(margin.CycleTime.has_value());
}

// The page would show the diagnostic window for the moment load factor; a list
// of margins never does.
TEST_F(CandidateMarginTest, NoDiagnosticWindowForAList)
{
    int shown = 0;
    TEngineContext e = ctx();
    e.ShowDiagnostics = [&](const QStringList&) { ++shown; };
    TCandidateOptions options;
    options.Result.TestDataVisible = 0;
    const QStringList models = Listed(SliderTransfer());
    ASSERT_FALSE(models.isEmpty());
    const TCandidateMargin margin = CandidateMargin(e, SliderTransfer(), models.front(), options);
    EXPECT_TRUE(margin.HighestRate.has_value());
    EXPECT_EQ(shown, 0);
}

// A pushing start point the move cannot reach leaves T out; the rows still count.
TEST_F(CandidateMarginTest, AnUnreachableStartPointGivesNoCycleTime)
{
    TConditionJudge c = RodPushing();
    const QStringList models = Listed(c);
    ASSERT_FALSE(models.isEmpty());
    TCandidateOptions options;
    options.Result.StartPointModulus = 0; // start point 0: never reached at a pushing speed
    TEngineContext e = ctx();
    const TCandidateMargin margin = CandidateMargin(e, c, models.front(), options);
    EXPECT_TRUE(margin.HighestRate.has_value());
    EXPECT_FALSE(margin.CycleTime.has_value());
}

TEST(CandidateHighestRate, AmongApplyingRowsWithALoadFactorFirstInPageOrder)
{
    std::array<TResultRow, 9> rows;
    for (int i = 0; i < 9; ++i)
        rows[size_t(i)].Row = i + 1;
    EXPECT_FALSE(HighestRate(rows).has_value());
    auto set = [&](int row, int place, std::optional<double> rate, bool applies = true) {
        rows[size_t(row - 1)].Applies = applies;
        rows[size_t(row - 1)].Place = place;
        rows[size_t(row - 1)].Rate = rate;
    };
    set(1, 1, 40);
    set(2, 2, 60);
    set(3, 3, 60);
    set(6, 4, std::nullopt); // shows "-"
    set(7, 0, 95, false);    // not shown
    auto best = HighestRate(rows);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->Row, 2);
    EXPECT_DOUBLE_EQ(best->Rate, 60);
    // Page order, not row number, decides between equal ones.
    set(2, 3, 60);
    set(3, 2, 60);
    EXPECT_EQ(HighestRate(rows)->Row, 3);
}

TEST(CandidateRecommendation, SmallestSizeThenLowestHighestLoadFactor)
{
    const struct {
        const char* name;
        QList<TCandidate> list;
        std::optional<qsizetype> expected;
    } cases[] = {
        {"empty", {}, std::nullopt},
        {"one", {{25, 80}}, 0},
        {"smallest size wins over a lower factor", {{25, 10}, {16, 90}, {32, 5}}, 1},
        {"lowest factor within the size", {{16, 70}, {16, 40}, {25, 10}, {16, 55}}, 1},
        {"first of equals", {{16, 40}, {16, 40}}, 0},
        {"no factor comes last in its size", {{16, std::nullopt}, {16, 99.9}}, 1},
        {"no factor at all: the first of the smallest", {{25, std::nullopt}, {16, std::nullopt}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecommendedCandidate(c.list), c.expected);
    }
}
