/*
 * Checks the declared database schema against the SQL source files and against the shipped
 * database, and checks that damaged copies are refused. sourceSchema parses the CREATE TABLE
 * statements in the data/db sources into lists of columns per table, and the first test compares
 * these with DatabaseSchema. The other tests copy the program folder into a temporary directory
 * and connect a TDM to the copy. Some then damage the copy with SQL from the damaged helpers
 * before running VerifyDatabaseSchema or LoadContext. The fixture hashes the shipped database
 * before and after each test, so a test that writes to it fails.
 */
#include "DamagedDatabases.h"

#include "sizing/core/ContextLoader.h"
#include "sizing/core/DM.h"
#include "sizing/core/DatabaseSchema.h"
#include "sizing/core/ProgramFolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <map>

using namespace sizing;

namespace {

// This is the database built into the program folder; in this file it is only hashed, and the
// tests work on copies.
QString shippedDatabase()
{
    return testsupport::programDir() + "/data/KRVData.db";
}

// Tables and columns as the SQL sources create them, in file order.
std::map<QString, QStringList> sourceSchema()
{
    std::map<QString, QStringList> tables;
    const QDir dir(testsupport::sourceDir() + "/data/db");
    // The lazy (.*?) stops at the first ');' after the table name, and DotMatchesEverythingOption
    // lets the match run across line breaks.
    static const QRegularExpression create(R"(CREATE TABLE (\w+)\s*\((.*?)\);)",
                                           QRegularExpression::DotMatchesEverythingOption);
    // Splits only on commas that have no opening parenthesis before the next closing one, so the
    // comma in NUMERIC(10,2) stays inside its column.
    static const QRegularExpression topComma(R"(,(?![^()]*\)))");
    for (const QString& f : dir.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = create.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            QStringList columns;
            for (const QString& part : m.captured(2).split(topComma)) {
                const QString p = part.trimmed();
                // Table-level PRIMARY KEY clauses are not columns, and a trailing comma leaves an
                // empty part to skip.
                if (p.isEmpty() || p.startsWith("PRIMARY KEY", Qt::CaseInsensitive)) continue;
                // The column name is the first word of the part: 'Id integer not null' gives Id.
                columns << p.section(QRegularExpression(R"(\s+)"), 0, 0);
            }
            // A table created in two files keeps the columns from the later file name, since files
            // are read in name order and the map entry is overwritten.
            tables[m.captured(1)] = columns;
        }
    }
    return tables;
}

class DatabaseSchemaTest : public ::testing::Test {
  protected:
    // The hash is taken before the test body runs, and TearDown compares it with the file as the
    // test leaves it.
    void SetUp() override { shippedHash = damaged::Hash(shippedDatabase()); }
    void TearDown() override
    {
        // Every test works on copies: the shipped file stays as the build made it.
        EXPECT_EQ(damaged::Hash(shippedDatabase()), shippedHash);
    }
    QByteArray shippedHash;
};

} // namespace

TEST_F(DatabaseSchemaTest, DeclaredTablesAreThoseTheSqlSourcesCreate)
{
    const auto sources = sourceSchema();
    ASSERT_FALSE(sources.empty());
    std::map<QString, QStringList> declared;
    for (const TSchemaTable& t : DatabaseSchema())
        declared[t.Name] = t.Columns;
    // Comparing the maps ignores the order of tables but requires each table's columns in the
    // order the sources give them.
    EXPECT_EQ(declared, sources);
    // RequiredTables must have as many entries as the declared schema.
    EXPECT_EQ(RequiredTables().size(), DatabaseSchema().size());
}

TEST_F(DatabaseSchemaTest, ShippedDatabaseSatisfiesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
    TDM dm(dir.path());
    ASSERT_TRUE(dm.Connect().has_value());
    const auto verified = VerifyDatabaseSchema(dm);
    EXPECT_TRUE(verified.has_value()) << verified.error().toStdString();
    // The declared columns are exactly the database's, names and all.
    for (const TSchemaTable& t : DatabaseSchema()) {
        // The columns are read from the live file, so a declared name that differs from the
        // database's in spelling fails here.
        const QSqlRecord r = dm.database().record(t.Name);
        QStringList have;
        for (int i = 0; i < r.count(); ++i)
            have << r.fieldName(i);
        EXPECT_EQ(have, t.Columns) << t.Name.toStdString();
    }
}

TEST_F(DatabaseSchemaTest, DamagedDatabaseIsRefusedWithOneMessageNamingTableAndColumn)
{
    // Each damage gets a fresh copy, so one damage cannot carry into the next case.
    for (const damaged::Damage& d : damaged::Damages()) {
        SCOPED_TRACE(d.what);
        QTemporaryDir dir;
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        ASSERT_EQ(damaged::Apply(dir.path() + "/data/KRVData.db", d.sql), QString());
        TDM dm(dir.path());
        ASSERT_TRUE(dm.Connect().has_value());
        // The hash is taken after Connect and compared after Close, so verification itself must
        // leave the file unchanged.
        const QByteArray before = damaged::Hash(dm.databasePath());
        const auto verified = VerifyDatabaseSchema(dm);
        ASSERT_FALSE(verified.has_value());
        for (const QString& n : d.named)
            EXPECT_TRUE(verified.error().contains(n)) << verified.error().toStdString();
        // The refusal must be a single line.
        EXPECT_FALSE(verified.error().contains('\n'));
        dm.Close();
        EXPECT_EQ(damaged::Hash(dm.databasePath()), before);
    }
}

TEST_F(DatabaseSchemaTest, StartUpGivesUpOnADamagedDatabaseWithItsMessage)
{
    for (const damaged::Damage& d : damaged::Damages()) {
        SCOPED_TRACE(d.what);
        QTemporaryDir dir;
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        ASSERT_EQ(damaged::Apply(dir.path() + "/data/KRVData.db", d.sql), QString());
        // LoadContext takes no folder, so the folder set here is the one it loads.
        SetProgramFolder(dir.path());
        // std::launch::async runs LoadContext on a new thread, and get blocks until that thread
        // returns its result.
        auto loaded = std::async(std::launch::async, [] { return LoadContext(nullptr); }).get();
        ASSERT_FALSE(loaded.has_value());
        for (const QString& n : d.named)
            EXPECT_TRUE(loaded.error().contains(n)) << loaded.error().toStdString();
    }
    // The undamaged copy starts.
    QTemporaryDir dir;
    // The undamaged copy must load, which shows that the failures above come from the damage.
    ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
    SetProgramFolder(dir.path());
    auto loaded = std::async(std::launch::async, [] { return LoadContext(nullptr); }).get();
    EXPECT_TRUE(loaded.has_value()) << loaded.error().toStdString();
}
