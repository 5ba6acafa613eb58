/*
 * Tests the database layer against a throwaway SQLite file. The fixture writes a three-row Units
 * table into data/KRVData.db under a temporary folder, and each test then opens that file through
 * a TDM built on the folder. RunCommand fills a DataTable with typed columns and a cursor that the
 * tests move with next and setRecNo. RunQueryText gives the same rows as text that loadXml reads
 * back. Connect reports missing, empty or non-database files as errors, transactions nest, and
 * JetToSqlite and SqlText are checked as plain string functions.
 */
#include "sizing/core/DM.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace sizing;

namespace {

// A program folder with a small database built from SQL in the test.
class DMTest : public ::testing::Test {
protected:
    // Builds the file through a separately named connection that is closed and removed before any
    // test runs, so the TDM under test opens the file on its own and no fixture connection stays
    // registered.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The database sits in a data subfolder, which SQLite does not create, so the folder is
        // made first.
        QDir().mkpath(dir.filePath("data"));
        {
            // The inner block ends this QSqlDatabase handle before removeDatabase, because Qt
            // expects no live handle to a connection when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
            db.setDatabaseName(dir.filePath("data/KRVData.db"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("create table Units (UnitName text, MultiPlier real, Id integer, Flag boolean)"));
            // The third name holds a doubled quote, which SQL reads as one apostrophe, so reading
            // O'Brien back checks that quoted text survives the round trip.
            ASSERT_TRUE(q.exec("insert into Units values ('mm', 1, 1, 1), ('inch', 25.4, 2, 0), ('O''Brien', 0.5, 3, 1)"));
            db.close();
        }
        QSqlDatabase::removeDatabase("fixture");
    }
    // The folder is removed with its contents when the fixture is destroyed, so each test starts
    // from the same three rows.
    QTemporaryDir dir;
};

} // namespace

TEST_F(DMTest, RunCommandLoadsTypedColumnsFoundWithoutRegardToCase)
{
    TDM dm(dir.path());
    ASSERT_TRUE(dm.Connect().has_value());
    DataTable t;
    ASSERT_TRUE(dm.RunCommand("select * from Units order by Id", t));
    ASSERT_TRUE(t.isOpen());
    EXPECT_EQ(t.rowCount(), 3);
    // Column lookup ignores case: multiplier finds MultiPlier at index 1, the second column of the
    // create statement.
    EXPECT_EQ(t.columnIndex("multiplier"), 1);
    // The stored types come through as declared: real as Double and integer as LongLong.
    EXPECT_EQ(t.columns()[1].type, QMetaType::Double);
    EXPECT_EQ(t.columns()[2].type, QMetaType::LongLong);
    EXPECT_EQ(t.asString("UNITNAME"), "mm");
    t.next();
    EXPECT_DOUBLE_EQ(t.asFloat("multiplier"), 25.4);
    EXPECT_EQ(t.asInteger("id"), 2);
    EXPECT_FALSE(t.asBoolean("flag"));
    t.next();
    EXPECT_EQ(t.asString("UnitName"), "O'Brien");
    t.next();
    // next after the third row leaves the cursor at end, where field gives an invalid value
    // instead of the last row's.
    EXPECT_TRUE(t.eof());
    EXPECT_FALSE(t.field("UnitName").isValid());
}

TEST_F(DMTest, FailedCommandGivesClosedPacketAndTheNextOneWorks)
{
    TDM dm(dir.path());
    ASSERT_TRUE(dm.Connect().has_value());
    DataTable t;
    // A failing query leaves the table closed instead of holding rows from before.
    EXPECT_FALSE(dm.RunCommand("select * from NoSuchTable", t));
    EXPECT_FALSE(t.isOpen());
    // A syntax error fails the same way, and the connection still runs the next statement.
    EXPECT_FALSE(dm.RunCommand("selec nonsense", t));
    // A query that matches no rows still succeeds: the table is open with all four columns, zero
    // rows and the cursor already at end.
    ASSERT_TRUE(dm.RunCommand("select * from Units where Id = 99", t));
    EXPECT_TRUE(t.isOpen());
    EXPECT_EQ(t.columnCount(), 4);
    EXPECT_EQ(t.rowCount(), 0);
    EXPECT_TRUE(t.eof());
}

TEST_F(DMTest, QueryTextRoundTripsThroughTheTextForm)
{
    TDM dm(dir.path());
    ASSERT_TRUE(dm.Connect().has_value());
    const QString text = dm.RunQueryText("select UnitName, MultiPlier, Id from Units order by Id");
    ASSERT_FALSE(text.isEmpty());
    DataTable t;
    // The text from RunQueryText is read into a fresh table, which must give back the three rows.
    ASSERT_TRUE(t.loadXml(text));
    ASSERT_EQ(t.rowCount(), 3);
    // setRecNo counts from zero here: record 2 is the third row by Id, which is O'Brien.
    t.setRecNo(2);
    EXPECT_EQ(t.asString("UnitName"), "O'Brien");
    EXPECT_DOUBLE_EQ(t.asFloat("MultiPlier"), 0.5);
    // A failing query gives an empty string, not an error text.
    EXPECT_EQ(dm.RunQueryText("select * from Missing"), QString());
    // Malformed text fails and leaves the table closed.
    EXPECT_FALSE(t.loadXml("<not a packet"));
    EXPECT_FALSE(t.isOpen());
}

TEST_F(DMTest, MissingEmptyOrForeignFileIsRefusedWithoutCreatingIt)
{
    // This folder has no data subfolder, and Connect must refuse it instead of letting SQLite
    // create an empty file.
    QTemporaryDir empty;
    TDM missing(empty.path());
    auto r = missing.Connect();
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().contains("does not exist"));
    EXPECT_FALSE(QFile::exists(empty.filePath("data/KRVData.db")));

    // The same TDM is retried as the file changes, first to zero bytes and then to plain text, and
    // each state gets its own message.
    testsupport::writeFile(empty.path(), "data/KRVData.db", "");
    r = missing.Connect();
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().contains("empty"));

    testsupport::writeFile(empty.path(), "data/KRVData.db", "just some text, not a database at all");
    r = missing.Connect();
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().contains("not a database"));
}

TEST_F(DMTest, MissingTablesAreNamed)
{
    TDM dm(dir.path());
    ASSERT_TRUE(dm.Connect().has_value());
    EXPECT_EQ(dm.MissingTables({"units", "Actuator"}), QStringList{"Actuator"});
}

TEST_F(DMTest, NestedTransactionsRollBackToTheirSavepoint)
{
    TDM dm(dir.path());
    ASSERT_TRUE(dm.Connect().has_value());
    // The second BeginTrans nests. Rolling it back undoes only the delete, and committing the
    // outer level keeps the insert, so three fixture rows plus cm gives 4.
    ASSERT_TRUE(dm.BeginTrans());
    ASSERT_TRUE(dm.Execute("insert into Units values ('cm', 10, 4, 1)"));
    ASSERT_TRUE(dm.BeginTrans());
    // This uses the DELETE * and True forms that the JetToSqlite cases below rewrite, and Execute
    // accepts them.
    ASSERT_TRUE(dm.Execute("DELETE * FROM Units where Flag = True"));
    ASSERT_TRUE(dm.RollbackTrans());
    ASSERT_TRUE(dm.CommitTrans());
    EXPECT_EQ(dm.transactionDepth(), 0);
    DataTable t;
    ASSERT_TRUE(dm.RunCommand("select count(*) as n from Units", t));
    EXPECT_EQ(t.asInteger("n"), 4);
}

TEST(JetToSqlite, RewritesOnlyOutsideQuotes)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"DELETE * FROM CommonValue where SeriesID=1", "DELETE FROM CommonValue where SeriesID=1"},
        {"delete  *  from X", "DELETE FROM X"},
        {"select * from Series where ASIA=True and EUROPE=false", "select * from Series where ASIA=1 and EUROPE=0"},
        {"select * from A where Name='True DELETE * FROM'", "select * from A where Name='True DELETE * FROM'"},
        {"select Model_No from Actuator", "select Model_No from Actuator"},
    };
    // Each case prints its input on failure. The fourth case shows that text inside single quotes
    // is left alone, even when it contains True or DELETE * FROM.
    for (const auto& c : cases) EXPECT_EQ(JetToSqlite(c.in), QString(c.out)) << c.in;
    // SqlText wraps a value in quotes and doubles each apostrophe inside it.
    EXPECT_EQ(SqlText("O'Brien"), "'O''Brien'");
}
