/*
 * Tests the gripper selection engine against a throwaway SQLite database that each test builds
 * itself. A Fixture creates table Gurippa from Defaults() plus the changes of each row and points
 * a TDM at the file. It wraps that in a TGripperContext, which fills a DataTable and hands trace
 * lines to a callback. The usual order is SelectGrippers, which builds BaseFilter and excludes
 * failing rows by ID, then CheckExternalLoads, which returns load bits, then PickGripperModel.
 * EvaluateGripperModel and TraceGripJudgement instead work on the current row after ExecuteQuery.
 * The tests also check SQL quoting, and that refused input or failed statements are reported apart
 * from the "no model" codes.
 */
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/gripper/GripperEngine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace sizing;

namespace {

using Row = QList<QPair<QString, QVariant>>;

// Every column of table Gurippa with the value of a plain model: flat curves
// (100 % 100 N, 70 % 70 N, 40 % 40 N), HAND_MAX 100, HAND_MIN 10, reaches 50,
// 60, 70 mm, TN 2 (so a friction-based force is 98 N per kg at 0.2).
const QList<QPair<QString, QVariant>>& Defaults()
{
    // Built once. Its order fixes both the CREATE column list and the INSERT value list, so names
    // and values stay aligned.
    static const QList<QPair<QString, QVariant>> d = [] {
        QList<QPair<QString, QVariant>> c = {
            {"ID", 0}, {"SERIES_ID", "QDPA"}, {"Model_No", "X"}, {"STR_ALL", 10}, {"SIZE_CM", 16},
            {"TN", 2}, {"HAND_MAX", 100},     {"HAND_MIN", 10},  {"HD_MIN", 1},   {"HD_MAX", 200},
        };
        // Nine YMAX/SLOPE pairs, one for each of the levels 100, 70 and 40 and each of the
        // segments A, B and C. With slope 0 every curve is flat, so the force at any point is the
        // level in N.
        for (const auto& [level, y] : {std::pair{"100", 100}, std::pair{"70", 70}, std::pair{"40", 40}})
            for (const char* seg : {"A", "B", "C"}) {
                c.append({QString("YMAX_%1%2").arg(level, seg), y});
                c.append({QString("SLOPE_%1%2").arg(level, seg), 0});
            }
        // Reaches grow with falling load ratio: 50, 60, 70 mm. The span row at the end of
        // EvaluationGivesTheLoadTable expects the allowed span at 50 % to come out as (0.7 − 0.5)
        // × 10 / 0.3 + 60 ≈ 66.7.
        c += QList<QPair<QString, QVariant>>{
            {"OVH_ALL_100", 50},
            {"OVH_ALL_70", 60},
            {"OVH_ALL_40", 70},
            {"OYMAX_100_70", 50},
            {"OSLOPE_100_70", 10},
            {"OYMAX_70_40", 60},
            {"OSLOPE_70_40", 10},
            {"FV_ALL", 100},
            {"MP_ALL", 1},
            {"MY_ALL", 1},
            {"MR_ALL", 1},
            {"SP_MAX", 100},
            {"OA_SP_MIN", 5},
            {"OA_SP_MAX", 20},
            {"Con", "C"},
            {"Set_Soft", "S"},
            {"Teach_Box", "T"},
            {"Hand_Show", "10-100"},
            {"OC_SP_RANGE", "5-100"},
            {"OA_SP_RANGE", "5-20"},
            {"GB_S", "0.02"},
            {"GB_NS", "0.1"},
            {"SHOCK", "150"},
            {"OND_H", "5-40"},
            {"STD_H", "35-80"},
            {"WEIGHT_H", "100"},
            {"POWER", "10"},
            {"POWER_MIN", "4"},
            {"POWER_MAX", "20"},
        };
        return c;
    }();
    return d;
}

// A database of its own with table Gurippa holding the rows given (each a
// change of the plain model), less the columns named in `without`.
class Fixture {
  public:
    explicit Fixture(const QList<Row>& rows, const QStringList& without = {})
    {
        const QString file = dir.path() + "/g.db";
        {
            // A fixed connection name. The inner block ends the QSqlDatabase handle before
            // removeDatabase, which Qt requires for a connection no longer in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "gripper-fixture");
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open());
            QStringList columns;
            for (const auto& [name, value] : Defaults())
                if (!without.contains(name))
                    columns << name + (value.typeId() == QMetaType::QString ? " TEXT" : " REAL");
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec("CREATE TABLE Gurippa (" + columns.join(", ") + ")"))
                << q.lastError().text().toStdString();
            for (const Row& r : rows) {
                QStringList names;
                QStringList marks;
                QVariantList values;
                for (const auto& [name, value] : Defaults()) {
                    // Columns named in without are left out of both the table and the inserts, so
                    // statements naming them fail.
                    if (without.contains(name)) continue;
                    names << name;
                    marks << "?";
                    QVariant v = value;
                    // A row's change replaces the default; if a row names a column twice, the last
                    // one wins.
                    for (const auto& [n, changed] : r)
                        if (n == name) v = changed;
                    values << v;
                }
                // Values are bound rather than written into the text, so quotes in test data need
                // no doubling here.
                q.prepare("INSERT INTO Gurippa (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")");
                for (const QVariant& v : values)
                    q.addBindValue(v);
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("gripper-fixture");
        dm = std::make_unique<TDM>(dir.path());
        // The TDM is built on the directory, then pointed at the fixture file before Connect.
        dm->setDatabasePath(file);
        EXPECT_TRUE(dm->Connect().has_value());
        // The context holds dm and result. It is declared last so it is destroyed before them, and
        // dir is removed only after everything using the file is gone.
        ctx =
            std::make_unique<TGripperContext>(*dm, result, [this](const QStringList& l) { shown.append(l); });
    }
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    DataTable result;
    QList<QStringList> shown;
    std::unique_ptr<TGripperContext> ctx;
};

// With TN 2 and friction 0.2, each kilogram needs 98 N, so the default 0.5 kg needs 49 N. Stroke 5
// and point 30 mm plus 10 mm overhang fit the plain model.
TGurippaCondition ByFriction(double mass, double friction = 0.2, double L = 30, double H = 10)
{
    TGurippaCondition c;
    c.Series = "QDPA";
    c.Stroke = 5;
    c.UseFriction = true;
    c.Mass = mass;
    c.Friction = friction;
    c.GraspPoint = L;
    c.Overhang = H;
    return c;
}

// Mass and friction are zero here; only Grasp carries the force.
TGurippaCondition ByForce(double force, double L = 30, double H = 10)
{
    TGurippaCondition c = ByFriction(0, 0, L, H);
    c.UseFriction = false;
    c.Grasp = force;
    return c;
}

} // namespace

TEST(GripperEngine, FilterTextsAreWrittenExactly)
{
    Fixture f({{{"ID", 1}, {"Model_No", "A"}}, {{"ID", 2}, {"Model_No", "B"}, {"HAND_MAX", 40}}});
    TGurippaCondition c = ByFriction(0.5); // 49 N: more than B carries
    EXPECT_EQ(SelectGrippers(*f.ctx, c), GripCode::Ok);
    EXPECT_EQ(f.ctx->BaseFilter, " And SERIES_ID = 'QDPA' And STR_ALL >=5 And ID <> 2");
    c.Fv = 10;
    c.MP_F = 10;
    c.MP_L = 50;
    c.MR_F = 2.5;
    c.MR_L = 100;
    EXPECT_EQ(CheckExternalLoads(*f.ctx, c), 0);
    EXPECT_EQ(f.ctx->StageFilter, f.ctx->BaseFilter);
    EXPECT_EQ(f.ctx->ExternalFilter,
              " And FV_ALL >= 10 And MP_ALL >= 0.5 And MY_ALL >= 0 And MR_ALL >= 0.25");
    EXPECT_EQ(PickGripperModel(*f.ctx), "A");

    // A quote in the series reaches SQL as text: no row, and no failed statement.
    c.Series = "QDPA' Or '1'='1";
    // No row matches the quoted text, so the result is Force, not Failed. The new BaseFilter has
    // no "ID <> 2", so it is rebuilt on each call.
    EXPECT_EQ(SelectGrippers(*f.ctx, c), GripCode::Force);
    EXPECT_FALSE(f.ctx->Failed());
    EXPECT_EQ(f.ctx->BaseFilter, " And SERIES_ID = 'QDPA'' Or ''1''=''1' And STR_ALL >=5");
}

// Each statement builder doubles single quotes in the model or series text.
TEST(GripperEngine, StatementsOfTheScreensQuoteTheirTexts)
{
    EXPECT_EQ(GripperModelSql("A'1"), "Select * From Gurippa where Model_No = 'A''1'");
    EXPECT_EQ(GripperStrokeSql("A1"), "Select Str_All From Gurippa where Model_No = 'A1'");
    EXPECT_EQ(GripperSeriesModelsSql("QDPC"), "Select Model_No From Gurippa where Series_ID = 'QDPC'");
    EXPECT_EQ(GripForceLimitsSql("QD'PB"), "Select HD_MIN, HD_MAX From Gurippa where Series_ID = 'QD''PB'");
}

// Spaces around the filter are trimmed and its first "And" is cut, which leaves two spaces after
// Where. Zero rows returns false without marking the context failed; a bad column also returns
// false and keeps the statement in QueryFailure.
TEST(GripperEngine, QueryTrimsTheFilterAndCutsTheLeadingAnd)
{
    Fixture f({{{"ID", 1}}});
    EXPECT_TRUE(RunGripperQuery(*f.ctx, "  And SERIES_ID = 'QDPA'  "));
    EXPECT_EQ(f.result.rowCount(), 1);
    EXPECT_FALSE(RunGripperQuery(*f.ctx, " And SERIES_ID = 'QDPB'"));
    EXPECT_FALSE(f.ctx->Failed());
    EXPECT_FALSE(RunGripperQuery(*f.ctx, " And NoSuchColumn = 1"));
    EXPECT_TRUE(f.ctx->QueryFailure.contains("Select * From Gurippa Where  NoSuchColumn = 1"))
        << f.ctx->QueryFailure.toStdString();
}

// Each case gets a fresh one-model database. With flat curves the load ratio is force / 100 N. So
// 100 N allows L + H up to 50, 70 N up to 60 and 40 N up to 70; 0.5 mm more gives Span. The
// HAND_MIN floor applies only to a direct force: 9.99 N gives MinimumForce, while 0.01 kg by
// friction (about 1 N) passes.
TEST(GripperEngine, SelectionCodesAtTheirBoundaries)
{
    // One plain model: F100 100 N, reaches 50/60/70, spans 50 at 100 %, 60 at 70 %, 70 at 40 %.
    const struct {
        const char* what;
        TGurippaCondition c;
        int code;
    } cases[] = {
        {"fits", ByFriction(0.5), GripCode::Ok},
        {"stroke beyond every model",
         [] {
             auto c = ByFriction(0.5);
             c.Stroke = 10.5;
             return c;
         }(),
         GripCode::Force},
        {"stroke equal to the model's",
         [] {
             auto c = ByFriction(0.5);
             c.Stroke = 10;
             return c;
         }(),
         GripCode::Ok},
        {"friction 0.3 counts as 0.2", ByFriction(1, 0.3, 10, 0), GripCode::Ok},            // 98 N
        {"friction 0.1 needs twice the force", ByFriction(1, 0.1, 10, 0), GripCode::Force}, // 196 N
        {"L beyond OVH_ALL_40", ByFriction(0.1, 0.2, 70.5, 0), GripCode::Force},
        {"L at OVH_ALL_40", ByForce(10, 70, 0), GripCode::Ok},
        {"load ratio 100 %, L + H at its span", ByForce(100, 30, 20), GripCode::Ok},
        {"load ratio 100 %, L + H beyond", ByForce(100, 30, 20.5), GripCode::Span},
        {"load ratio 70 %, L + H at its span", ByForce(70, 30, 30), GripCode::Ok},
        {"load ratio 70 %, L + H beyond", ByForce(70, 30, 30.5), GripCode::Span},
        {"load ratio 40 %, L + H at its span", ByForce(40, 30, 40), GripCode::Ok},
        {"load ratio 40 %, L + H beyond", ByForce(40, 30, 40.5), GripCode::Span},
        {"force equal to HAND_MIN", ByForce(10), GripCode::Ok},
        {"force below HAND_MIN", ByForce(9.99), GripCode::MinimumForce},
        {"light work with friction: no minimum", ByFriction(0.01), GripCode::Ok},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Fixture f({{{"ID", 1}, {"Model_No", "A"}}});
        EXPECT_EQ(SelectGrippers(*f.ctx, k.c), k.code);
        EXPECT_FALSE(f.ctx->Failed()) << f.ctx->FailureText().toStdString();
    }
}

// Rows 1 and 2 fail at 80 mm, beyond every reach, so each is excluded by ID. Row 3 is already
// dropped by STR_ALL >=5, so it never needs an ID clause.
TEST(GripperEngine, ExcludedRowsAreWrittenIntoTheBaseFilter)
{
    Fixture f({{{"ID", 1}}, {{"ID", 2}}, {{"ID", 3}, {"STR_ALL", 4}}});
    EXPECT_EQ(SelectGrippers(*f.ctx, ByFriction(0.1, 0.2, 80, 0)), GripCode::Force);
    EXPECT_EQ(f.ctx->BaseFilter, " And SERIES_ID = 'QDPA' And STR_ALL >=5 And ID <> 1 And ID <> 2");
}

// The pick makes its model the current record of result, at record 0.
TEST(GripperEngine, PickTakesSmallestSizeThenSmallestHandMinThenFirstRow)
{
    Fixture f({{{"ID", 1}, {"Model_No", "big"}, {"SIZE_CM", 20}, {"HAND_MIN", 5}},
               {{"ID", 2}, {"Model_No", "small-strong"}, {"SIZE_CM", 16}, {"HAND_MIN", 12}},
               {{"ID", 3}, {"Model_No", "small-gentle"}, {"SIZE_CM", 16}, {"HAND_MIN", 8}},
               {{"ID", 4}, {"Model_No", "small-gentle-too"}, {"SIZE_CM", 16}, {"HAND_MIN", 8}}});
    ASSERT_EQ(SelectGrippers(*f.ctx, ByFriction(0.5)), GripCode::Ok);
    ASSERT_EQ(CheckExternalLoads(*f.ctx, ByFriction(0.5)), 0);
    EXPECT_EQ(PickGripperModel(*f.ctx), "small-gentle");
    EXPECT_EQ(f.result.asString("Model_No"), "small-gentle");
    EXPECT_EQ(f.result.recNo(), 0);
}

// SIZE_CM and HAND_MIN are stored as REAL values from arithmetic, and the pick must still match
// them.
TEST(GripperEngine, PickFindsAgainValuesWithoutAShortText)
{
    // 0.1 + 0.2 has no 15-digit text that reads back as itself.
    Fixture f({{{"ID", 1}, {"Model_No", "odd"}, {"SIZE_CM", 0.1 + 0.2}, {"HAND_MIN", 1.0 / 3}}});
    ASSERT_EQ(SelectGrippers(*f.ctx, ByFriction(0.5)), GripCode::Ok);
    EXPECT_EQ(PickGripperModel(*f.ctx), "odd");
}

// Bits: 1 vertical, 2 pitch, 4 yaw, 8 roll. A value equal to its limit passes (10 N × 100 mm = 1
// N·m); 11 N fails. When any bit is set the pick returns an empty model.
TEST(GripperEngine, ExternalLoadBitsOneByOne)
{
    // Limits 100 N and 1 N·m each; a moment of 1.1 N·m is 11 N at 100 mm.
    const struct {
        const char* what;
        double fv, mp, my, mr; // forces at 100 mm
        int bits;
    } cases[] = {
        {"none", 0, 0, 0, 0, 0},       {"all at their limits", 100, 10, 10, 10, 0},
        {"vertical", 101, 0, 0, 0, 1}, {"pitch", 0, 11, 0, 0, 2},
        {"yaw", 0, 0, 11, 0, 4},       {"roll", 0, 0, 0, 11, 8},
        {"all", 101, 11, 11, 11, 15},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Fixture f({{{"ID", 1}}});
        TGurippaCondition c = ByFriction(0.5);
        ASSERT_EQ(SelectGrippers(*f.ctx, c), GripCode::Ok);
        c.Fv = k.fv;
        c.MP_F = k.mp;
        c.MP_L = 100;
        c.MY_F = k.my;
        c.MY_H = 100;
        c.MR_F = k.mr;
        c.MR_L = 100;
        EXPECT_EQ(CheckExternalLoads(*f.ctx, c), k.bits);
        EXPECT_FALSE(f.ctx->Failed());
        if (k.bits != 0) {
            EXPECT_EQ(PickGripperModel(*f.ctx), "");
        }
    }
}

// At Fv 50, Gentle fails the load and Strong needs at least 10 N against the 5 N asked, so only
// the MinimumForce bit is set. At Fv 5, Gentle qualifies.
TEST(GripperEngine, Code16WhenOnlyModelsTooStrongForTheForceTakeTheLoads)
{
    // Gentle takes only 10 N vertical; Strong takes 100 N but grips no softer than 10 N.
    const QList<Row> rows = {{{"ID", 1}, {"Model_No", "Gentle"}, {"HAND_MIN", 1}, {"FV_ALL", 10}},
                             {{"ID", 2}, {"Model_No", "Strong"}, {"HAND_MIN", 10}, {"FV_ALL", 100}}};
    Fixture f(rows);
    TGurippaCondition c = ByForce(5);
    ASSERT_EQ(SelectGrippers(*f.ctx, c), GripCode::Ok);
    c.Fv = 50;
    EXPECT_EQ(CheckExternalLoads(*f.ctx, c), GripLoadBit::MinimumForce);
    c.Fv = 5;
    EXPECT_EQ(CheckExternalLoads(*f.ctx, c), 0);
    EXPECT_EQ(PickGripperModel(*f.ctx), "Gentle");

    // With the force from mass and friction the smallest force is never asked.
    Fixture g(rows);
    TGurippaCondition m = ByFriction(0.01);
    ASSERT_EQ(SelectGrippers(*g.ctx, m), GripCode::Ok);
    m.Fv = 50;
    // Friction mode skips the HAND_MIN test, so Strong takes the 50 N load and is picked.
    EXPECT_EQ(CheckExternalLoads(*g.ctx, m), 0);
    EXPECT_EQ(PickGripperModel(*g.ctx), "Strong");
}

// Bad input or bad rows give GripCode::Failed with Refusal naming the field, model or column, and
// no QueryFailure. TN 0 in the second row fails the whole selection even though the first row is
// fine. A reach equal to the one before it is refused.
TEST(GripperEngine, RefusedInputAndRowsNeverComeOutAsACode)
{
    const struct {
        const char* what;
        QList<Row> rows;
        TGurippaCondition c;
        const char* named;
    } cases[] = {
        {"friction 0", {{{"ID", 1}}}, ByFriction(0.5, 0), "Friction"},
        {"mass 0", {{{"ID", 1}}}, ByFriction(0), "Mass"},
        {"negative mass", {{{"ID", 1}}}, ByFriction(-0.5), "Mass"},
        {"mass not a number", {{{"ID", 1}}}, ByFriction(std::nan("")), "Mass"},
        {"TN 0",
         {{{"ID", 1}}, {{"ID", 2}, {"Model_No", "NoFingers"}, {"TN", 0}}},
         ByFriction(0.5),
         "NoFingers"},
        {"O70 = O100",
         {{{"ID", 1}, {"Model_No", "Flat"}, {"OVH_ALL_70", 50}}},
         ByFriction(0.5),
         "OVH_ALL_70"},
        {"O40 = O70", {{{"ID", 1}, {"Model_No", "Flat"}, {"OVH_ALL_40", 60}}}, ByFriction(0.5), "OVH_ALL_40"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Fixture f(k.rows);
        EXPECT_EQ(SelectGrippers(*f.ctx, k.c), GripCode::Failed);
        EXPECT_TRUE(f.ctx->Refusal.contains(k.named)) << f.ctx->Refusal.toStdString();
        EXPECT_TRUE(f.ctx->QueryFailure.isEmpty());
    }
}

TEST(GripperEngine, AFailedStatementIsNoEmptyResult)
{
    {
        // The stroke condition names a column the table lacks: an SQL error, not code 1.
        Fixture f({{{"ID", 1}}}, {"STR_ALL"});
        EXPECT_EQ(SelectGrippers(*f.ctx, ByFriction(0.5)), GripCode::Failed);
        EXPECT_TRUE(f.ctx->QueryFailure.contains("STR_ALL")) << f.ctx->QueryFailure.toStdString();
    }
    {
        // The external-load condition fails: not bit 1.
        Fixture f({{{"ID", 1}}}, {"FV_ALL"});
        TGurippaCondition c = ByFriction(0.5);
        ASSERT_EQ(SelectGrippers(*f.ctx, c), GripCode::Failed); // the rows lack FV_ALL
        EXPECT_TRUE(f.ctx->Refusal.contains("FV_ALL"));
        // The rows lack FV_ALL, so BaseFilter is set by hand to let CheckExternalLoads run; its
        // statement then fails on FV_ALL and returns Failed.
        f.ctx->BaseFilter = " And SERIES_ID = 'QDPA'";
        EXPECT_EQ(CheckExternalLoads(*f.ctx, c), GripCode::Failed);
        EXPECT_TRUE(f.ctx->QueryFailure.contains("FV_ALL")) << f.ctx->QueryFailure.toStdString();
    }
    {
        // A table lacking a curve column is refused by name, the statement itself runs.
        Fixture f({{{"ID", 1}}}, {"OVH_ALL_40"});
        EXPECT_EQ(SelectGrippers(*f.ctx, ByFriction(0.5)), GripCode::Failed);
        EXPECT_TRUE(f.ctx->Refusal.contains("OVH_ALL_40"));
    }
    {
        // The pick without any filter runs no statement that could mean "no model".
        Fixture f({{{"ID", 1}}});
        // With no SelectGrippers call the filters are empty, and the pick reports a query failure
        // instead of an empty choice.
        EXPECT_EQ(PickGripperModel(*f.ctx), "");
        EXPECT_FALSE(f.ctx->QueryFailure.isEmpty());
    }
}

// The trace is exactly these five lines, and the callback receives them in one call. Afterwards
// Tracing is on, so SelectGrippers adds three lines for the one allowed force it works out on this
// model.
TEST(GripperEngine, TraceListsTheCurveValuesAndJudgement)
{
    Fixture f({{{"ID", 1}, {"Model_No", "A"}, {"HAND_MIN", 30}}});
    const TGurippaCondition c = ByForce(50);
    // ExecuteQuery makes model A the current row that the trace reads.
    ASSERT_TRUE(f.ctx->ExecuteQuery(GripperModelSql("A")));
    EXPECT_FALSE(f.ctx->Tracing);
    ASSERT_TRUE(TraceGripJudgement(*f.ctx, c).has_value());
    const QStringList expected = {"HAND_JUD_100 = 100", "HAND_JUD_70 = 70", "HAND_JUD_40 = 30",
                                  "HAND_JUD = 100", "JUD_P = 50"};
    EXPECT_EQ(f.ctx->GripperTrace, expected);
    ASSERT_EQ(f.shown.size(), 1);
    EXPECT_EQ(f.shown[0], expected);
    EXPECT_TRUE(f.ctx->Tracing);
    // Tracing stays on: a later run appends three lines per allowed force it works out.
    SelectGrippers(*f.ctx, c);
    EXPECT_EQ(f.ctx->GripperTrace.size(), expected.size() + 3);
}

// The force row rates 50 of 100 N at 50 %. Span is L + H = 40, against about 66.7 at a load ratio
// of 50 %, with no rate. Pitch is 20 N × 100 mm = 2 N·m against 1, 200 % NG; yaw is 5 × 10 / 1000
// = 0.05. MY_ALL 0 leaves the yaw row empty, unjudged, with allowed -1.
TEST(GripperEngine, EvaluationGivesTheLoadTable)
{
    Fixture f({{{"ID", 1}, {"Model_No", "A"}, {"MY_ALL", 0}}});
    TGurippaCondition c = ByForce(50, 30, 10);
    c.Fv = 50;
    c.MP_F = 20;
    c.MP_L = 100; // 2 N·m against 1
    c.MY_F = 5;
    c.MY_H = 10;
    ASSERT_TRUE(f.ctx->ExecuteQuery(GripperModelSql("A")));
    const auto e = EvaluateGripperModel(*f.ctx, c);
    ASSERT_TRUE(e.has_value()) << e.error().toStdString();
    EXPECT_EQ(e->Freq, 50);
    EXPECT_EQ(e->R, 100);
    EXPECT_EQ(e->P, 50);
    EXPECT_TRUE(e->ForceAtPointPassed);
    EXPECT_EQ(e->MinimumForcePassed, true);
    const struct {
        GripLoadRowIndex row;
        double value, allowed, rate;
        bool empty;
        TGripVerdict verdict;
    } rows[] = {
        {GripRowForce, 50, 100, 50, false, TGripVerdict::OK},
        {GripRowSpan, 40, (0.7 - 0.5) * 10 / 0.3 + 60, -1, false, TGripVerdict::OK},
        {GripRowVertical, 50, 100, 50, false, TGripVerdict::OK},
        {GripRowPitch, 2, 1, 200, false, TGripVerdict::NG},
        {GripRowYaw, 0.05, -1, -1, true, TGripVerdict::None},
        {GripRowRoll, 0, 1, 0, false, TGripVerdict::OK},
    };
    for (const auto& k : rows) {
        SCOPED_TRACE(int(k.row));
        const TGripLoadRow& r = e->Rows[std::size_t(k.row)];
        EXPECT_DOUBLE_EQ(r.Value, k.value);
        EXPECT_DOUBLE_EQ(r.Allowed, k.allowed);
        EXPECT_DOUBLE_EQ(r.Rate, k.rate);
        EXPECT_EQ(r.Empty, k.empty);
        EXPECT_EQ(r.Verdict, k.verdict);
    }
}

TEST(GripperEngine, EvaluationReportsBothReRunsOfTheForceRow)
{
    Fixture f({{{"ID", 1}, {"Model_No", "A"}}});
    // Beyond every curve and below the smallest force: both re-runs fail.
    const TGurippaCondition c = ByForce(5, 75, 0);
    ASSERT_TRUE(f.ctx->ExecuteQuery(GripperModelSql("A")));
    const auto e = EvaluateGripperModel(*f.ctx, c);
    ASSERT_TRUE(e.has_value()) << e.error().toStdString();
    EXPECT_EQ(e->R, -1);
    EXPECT_FALSE(e->ForceAtPointPassed);
    EXPECT_EQ(e->MinimumForcePassed, false);
    const TGripLoadRow& force = e->Rows[GripRowForce];
    EXPECT_EQ(force.Allowed, -1);
    EXPECT_EQ(force.Rate, -1);
    EXPECT_EQ(force.Verdict, TGripVerdict::NG);
    // The failing re-run excludes ID 1 from BaseFilter, yet result is left on record 0.
    EXPECT_TRUE(f.ctx->BaseFilter.endsWith(" And ID <> 1"));
    EXPECT_EQ(f.result.recNo(), 0);

    // Only the minimum-force re-run fails; with friction it is not run at all.
    const auto soft = EvaluateGripperModel(*f.ctx, ByForce(5, 30, 0));
    ASSERT_TRUE(soft.has_value());
    EXPECT_TRUE(soft->ForceAtPointPassed);
    EXPECT_EQ(soft->MinimumForcePassed, false);
    EXPECT_EQ(soft->Rows[GripRowForce].Verdict, TGripVerdict::NG);
    // With friction the minimum-force re-run is skipped, so MinimumForcePassed holds no value and
    // the force row is OK.
    const auto friction = EvaluateGripperModel(*f.ctx, ByFriction(0.01, 0.2, 30, 0));
    ASSERT_TRUE(friction.has_value());
    EXPECT_FALSE(friction->MinimumForcePassed.has_value());
    EXPECT_EQ(friction->Rows[GripRowForce].Verdict, TGripVerdict::OK);

    // A load ratio above 100 % has no allowed span: the row is not judged.
    const auto over = EvaluateGripperModel(*f.ctx, ByForce(100.5, 30, 0));
    ASSERT_TRUE(over.has_value());
    EXPECT_EQ(over->Rows[GripRowSpan].Allowed, -1);
    EXPECT_EQ(over->Rows[GripRowSpan].Verdict, TGripVerdict::None);
}

TEST(GripperEngine, EvaluationRefusesAZeroHundredPercentForce)
{
    // A zero force at 100 % makes the model unusable: evaluation and trace both refuse it by name,
    // and the trace stays empty.
    Fixture f({{{"ID", 1}, {"Model_No", "Dead"}, {"YMAX_100A", 0}, {"YMAX_100B", 0}, {"YMAX_100C", 0}}});
    ASSERT_TRUE(f.ctx->ExecuteQuery(GripperModelSql("Dead")));
    const auto e = EvaluateGripperModel(*f.ctx, ByForce(50));
    ASSERT_FALSE(e.has_value());
    EXPECT_TRUE(e.error().contains("Dead")) << e.error().toStdString();
    EXPECT_FALSE(TraceGripJudgement(*f.ctx, ByForce(50)).has_value());
    EXPECT_TRUE(f.ctx->GripperTrace.isEmpty());
    // So far out that the segments give no finite force: refused, never infinite.
    Fixture steep(
        {{{"ID", 1}, {"Model_No", "Steep"}, {"SLOPE_100C", 10}, {"SLOPE_70C", 10}, {"SLOPE_40C", 10}}});
    ASSERT_TRUE(steep.ctx->ExecuteQuery(GripperModelSql("Steep")));
    // Slope 10 over 1e308 mm gives no finite force. Evaluation refuses it, while SelectGrippers
    // reports Force for it.
    const auto far = EvaluateGripperModel(*steep.ctx, ByForce(50, 1e308, 0));
    ASSERT_FALSE(far.has_value());
    EXPECT_TRUE(far.error().contains("Steep")) << far.error().toStdString();
    EXPECT_EQ(SelectGrippers(*steep.ctx, ByForce(50, 1e308, 0)), GripCode::Force);
    // Nothing to judge without a current row.
    ASSERT_TRUE(f.ctx->ExecuteQuery(GripperModelSql("none")));
    EXPECT_FALSE(EvaluateGripperModel(*f.ctx, ByForce(50)).has_value());
}
