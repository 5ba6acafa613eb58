/*
 * Tests the SQL texts built for the Actuator table and the rows those texts select. A fixture
 * writes eight Actuator rows into data/KRVData.db under a temporary program folder and connects a
 * TDM to it. The statements then run through an engine context whose result table the tests read
 * back. Row 8 carries quote marks in its series and model, so the quoting of typed text can be
 * checked both as text and by the rows it selects. A last test uses the shipped database to show
 * that filters with hundreds of exclusions still run.
 */
#include "sizing/actuator/ActuatorQuery.h"
#include "sizing/actuator/Curves.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sizing;

namespace {

// Each row varies one column from its neighbours among type, size, motor type, mounting and drive.
// Row 8's doubled quotes store Q'DT and QDT'8.
const char* const FixtureSql[] = {
    "create table Actuator (ID integer primary key, TypeID integer, Series text, Model_No text, Stroke real, "
    "Size_DB integer, Feed_screw_lead real, Motor_type_ID integer, MountingID integer, Drive_ID integer, "
    "Repeatability text, TemperatureMin integer, TemperatureMax integer, Resting_time real)",
    "insert into Actuator values"
    " (1, 1, 'QDR', 'QDR16-100', 100, 16, 10, 0, 0, 1, '0.02', 0, 40, 0.1),"
    " (2, 1, 'QDR', 'QDR25-100', 100, 25, 12, 1, 0, 1, '0.02', 0, 40, 0.2),"
    " (3, 1, 'QDR', 'QDR32-150', 150, 32, 16, 0, 0, 1, '0.02', 0, 40, 0.3),"
    " (4, 2, 'QDS', 'QDS25-H1', 100.5, 25, 12, 0, 0, 1, '0.01', 0, 40, 0.4),"
    " (5, 2, 'QDS', 'QDS16-H1', 100.5, 16, 10, 1, 0, 1, '0.01', 0, 40, 0.5),"
    " (6, 2, 'QDS', 'QDS25-H2', 100.5, 25, 12, 0, 0, 2, '0.01', 0, 40, 0.6),"
    " (7, 2, 'QDS', 'QDS25-W1', 100.5, 25, 12, 0, 1, 1, '0.01', 0, 40, 0.7),"
    " (8, 3, 'Q''DT', 'QDT''8', 50, 8, 4, 0, 0, 1, '0.01', 0, 40, 0.8)",
};

class ActuatorQueryTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Builds the data folder in the temporary directory that dm was given as its program
        // folder.
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath("data"));
        {
            // A separately named connection writes the fixture. The QSqlDatabase handle goes out
            // of scope before removeDatabase, which Qt requires of a connection it removes.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "actuator-fixture");
            db.setDatabaseName(dir.filePath("data/KRVData.db"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const char* s : FixtureSql)
                ASSERT_TRUE(q.exec(s)) << s;
            db.close();
        }
        QSqlDatabase::removeDatabase("actuator-fixture");
        // Connect runs after the fixture exists, so dm opens the file just written.
        ASSERT_TRUE(dm.Connect().has_value());
    }

    // The values of one column over the rows the last query left.
    QStringList column(const QString& name)
    {
        QStringList out;
        for (int r = 0; r < result.rowCount(); ++r)
            out << result.value(r, name).toString();
        return out;
    }

    // Runs any statement through the context, leaving its rows in result.
    bool run(const QString& sql) { return ctx.ExecuteQuery(sql); }

    QTemporaryDir dir;
    // Members are built in declaration order: dir comes before dm, and dm, result and curves come
    // before the context that refers to all three.
    TDM dm{dir.path()};
    DataTable result;
    TCurveReader curves{dm};
    TEngineContext ctx{dm, result, curves, {}, {}};
};

} // namespace

// Each case gives whether the query reports success and which IDs remain. A filter that runs but
// selects nothing reports false while the result stays open and empty.
TEST_F(ActuatorQueryTest, FilterIsRunAfterTrimmingAndDroppingALeadingAnd)
{
    const struct {
        const char* filter;
        bool passes;
        const char* ids; // the rows left in the result; "-" for a closed result
    } cases[] = {
        {" And Series ='QDR' And Stroke=100", true, "1,2"},
        {"   And Series ='QDR'   ", true, "1,2,3"},
        {"Series ='QDS' And Drive_ID =2", true, "6"}, // no leading "And": used whole
        {" And Series ='QDR' And ID <> 1 And ID <> 2 And ID <> 3", false, ""},
        {" and Series ='QDR'", false, "-"}, // lower case is not dropped: an SQL error
        {" And NoSuchColumn = 1", false, "-"},
        {"", false, "-"},
        {" And Series ="
         "'Q''DT'",
         true, "8"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(RunActuatorQuery(ctx, k.filter), k.passes) << k.filter;
        // "-" marks a failed statement: the result must be closed, not just empty.
        if (QString(k.ids) == "-") {
            EXPECT_FALSE(result.isOpen()) << k.filter;
        }
        else {
            EXPECT_TRUE(result.isOpen()) << k.filter;
            EXPECT_EQ(column("ID").join(','), QString(k.ids)) << k.filter;
        }
    }
    // Trimming removes the blanks on both sides, and only a leading "And " with capital A is
    // dropped.
    EXPECT_EQ(ActuatorFilterSql("  And Stroke=100 "), "Select * From Actuator Where Stroke=100");
    EXPECT_EQ(ActuatorFilterSql("and Stroke=100"), "Select * From Actuator Where and Stroke=100");
}

TEST_F(ActuatorQueryTest, StatementTexts)
{
    // The first value appears as MountingID and the second as Drive_ID in the expected texts
    // below.
    const std::optional<TSliderChoice> slider = TSliderChoice{1, 2};
    const struct {
        QString sql;
        const char* expected;
    } cases[] = {
        {TemperatureRangeSql(), "Select DISTINCT TemperatureMin, TemperatureMax from Actuator"},
        {SeriesOfTypeSql(2), "Select DISTINCT(Series) From Actuator where TypeID=2"},
        {MotorTypesOfSeriesSql("QDS", 1, 100.5, 2), "Select Motor_Type_ID From Actuator where Series='QDS' "
                                                    "And MountingID=1 And Stroke=100.5 And Drive_Id = 2"},
        {MotorTypesOfSeriesSql("QDR", 0.1 + 0.2),
         "Select Motor_Type_ID From Actuator where Series='QDR' And Stroke=0.3"},
        {SizesOfSeriesSql("QDR", 100, std::nullopt, 2),
         "Select DISTINCT(Size_DB) from Actuator where Series='QDR' And Stroke=100 order by Size_DB"},
        {SizesOfSeriesSql("QDS", 100.5, slider, 0),
         "Select DISTINCT(Size_DB) from Actuator where Series='QDS' And Stroke=100.5 And MountingID = 1"
         " And Drive_ID = 2 And Motor_Type_ID=0 order by Size_DB"},
        {ModelListSql("QDR", 100, std::nullopt, 2, std::nullopt),
         "Select Model_No, Size_DB, Feed_screw_lead, Repeatability, Motor_Type_ID From Actuator"
         " where Series='QDR' And Stroke=100"},
        {ModelListSql("QDS", 100.5, slider, 1, 25),
         "Select Model_No, Size_DB, Feed_screw_lead, Repeatability, Motor_Type_ID From Actuator"
         " where Series='QDS' And Stroke=100.5 And MountingID = 1 And Drive_ID = 2 And Motor_Type_ID=1"
         " And Size_DB=25"},
        {ModelRowSql("QDR16-100"), "Select * From Actuator Where Model_No='QDR16-100'"},
        {RestingTimeSql("QDR16-100"), "Select Resting_time From Actuator Where Model_No='QDR16-100'"},
        // texts from files and typing are quoted, never raw
        {ModelRowSql("X' or '1'='1"), "Select * From Actuator Where Model_No='X'' or ''1''=''1'"},
        {MotorTypesOfSeriesSql("Q'DT", 50),
         "Select Motor_Type_ID From Actuator where Series='Q''DT' And Stroke=50"},
        {MotorTypeCondition(2), ""},
        {MotorTypeCondition(1), " And Motor_Type_ID=1"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(k.sql, QString(k.expected));
}

// Runs each statement on the fixture and checks the rows it returns; column names are looked up in
// any letter case.
TEST_F(ActuatorQueryTest, StatementsSelectTheRightRows)
{
    ASSERT_TRUE(run(TemperatureRangeSql()));
    EXPECT_EQ(result.rowCount(), 1);
    EXPECT_EQ(result.asInteger("temperaturemax"), 40);

    ASSERT_TRUE(run(SeriesOfTypeSql(1)));
    EXPECT_EQ(column("Series"), QStringList{"QDR"});

    // Mounting 0, stroke 100.5 and drive 1 select rows 4 and 5, whose motor types are 0 and 1.
    ASSERT_TRUE(run(MotorTypesOfSeriesSql("QDS", 0, 100.5, 1)));
    EXPECT_EQ(column("Motor_type_ID"), (QStringList{"0", "1"}));
    ASSERT_TRUE(run(MotorTypesOfSeriesSql("QDR", 100)));
    EXPECT_EQ(column("Motor_type_ID"), (QStringList{"0", "1"}));

    // Without a motor condition, rows 4 and 5 give sizes 16 and 25 in order. Motor type 0 leaves
    // only row 4.
    ASSERT_TRUE(run(SizesOfSeriesSql("QDS", 100.5, TSliderChoice{0, 1}, 2)));
    EXPECT_EQ(column("Size_DB"), (QStringList{"16", "25"}));
    ASSERT_TRUE(run(SizesOfSeriesSql("QDS", 100.5, TSliderChoice{0, 1}, 0)));
    EXPECT_EQ(column("Size_DB"), QStringList{"25"});

    ASSERT_TRUE(run(ModelListSql("QDS", 100.5, TSliderChoice{0, 1}, 2, 16)));
    EXPECT_EQ(column("Model_No"), QStringList{"QDS16-H1"});
    ASSERT_TRUE(run(ModelListSql("QDR", 100, std::nullopt, 2, std::nullopt)));
    EXPECT_EQ(column("Model_No"), (QStringList{"QDR16-100", "QDR25-100"}));

    ASSERT_TRUE(run(ModelRowSql("QDT'8")));
    EXPECT_EQ(column("ID"), QStringList{"8"});
    // The quoted text is compared whole as a model number, so no row matches.
    ASSERT_TRUE(run(ModelRowSql("X' or '1'='1")));
    EXPECT_EQ(result.rowCount(), 0);
    ASSERT_TRUE(run(RestingTimeSql("QDS25-W1")));
    EXPECT_DOUBLE_EQ(result.asFloat("Resting_time"), 0.7);
}

// The engine excludes rows one " And ID <> n" at a time; on a large table a
// filter can hold thousands of them, past what SQLite nests in one expression.
TEST(ActuatorFilter, ManyExclusionsStillRunAndSelectTheSameRows)
{
    // Uses the shipped database in the program folder, since the fixture has too few rows.
    TDM dm(QStringLiteral(KORIMO_PROGRAM_DIR));
    ASSERT_TRUE(dm.Connect().has_value());
    DataTable all;
    ASSERT_TRUE(dm.RunCommand("Select ID From Actuator Where Series='QDS' order by ID", all));
    ASSERT_GT(all.rowCount(), 500);
    QString filter = " And Series='QDS'";
    const int kept = 7;
    // Keeps the first 7 IDs and excludes every later one with its own " And ID <> n" condition.
    for (int r = kept; r < all.rowCount(); ++r) filter += " And ID <> " + all.value(r, 0).toString();
    TCurveReader curves(dm);
    DataTable result;
    TEngineContext ctx{dm, result, curves, {}, {}};
    ASSERT_TRUE(RunActuatorQuery(ctx, filter));
    ASSERT_EQ(result.rowCount(), kept);
    // The rows left are exactly the 7 kept IDs, in the same order.
    for (int r = 0; r < kept; ++r) EXPECT_EQ(result.value(r, "ID"), all.value(r, 0));

    // Conditions inside quotes are text, never gathered.
    const QString quoted = " And Model_No <> 'x And ID <> 5'" + QString(" And ID <> 1").repeated(100);
    const QString sql = ActuatorFilterSql(quoted);
    EXPECT_TRUE(sql.contains("'x And ID <> 5'"));
    // A long run of exclusions is gathered into one NOT IN list, with repeated IDs kept as
    // written.
    EXPECT_TRUE(sql.contains("ID NOT IN (1,1"));
    // A short filter keeps its written form.
    EXPECT_EQ(ActuatorFilterSql(" And ID <> 3 And ID <> 4"), "Select * From Actuator Where ID <> 3 And ID <> 4");
}
