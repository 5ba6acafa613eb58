/*
 * Runs the info command through runCli and checks what it reports about the program folder and its
 * database: table row counts, missing tables, languages and unit categories. Usage mistakes and
 * bad folders or files come back as a JSON error with exit 2 or 1. A database with a dropped table
 * is still described in full, while exiting 1.
 */
#include "support/CliRun.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::CliRun;
using testsupport::runCli;

} // namespace

TEST(CliInfo, DescribesTheShippedProgramFolder)
{
    const CliRun r = runCli({"info"});
    ASSERT_EQ(r.exitCode, 0);
    // Without --home, the reported folder must equal programDir(), the folder runCli runs the
    // program from.
    EXPECT_EQ(r.json["programFolder"].toString(), testsupport::programDir());
    EXPECT_FALSE(r.json["databaseVersion"].toString().isEmpty());
    const QJsonObject tables = r.json["tables"].toObject();
    for (const char* t : {"DBVersion", "UnitCategory", "ParaInfo", "CommonValue", "UnitSchemeMaster"})
        EXPECT_GT(tables[t].toInt(), 0) << t;
    EXPECT_TRUE(r.json["missingTables"].toArray().isEmpty());
    EXPECT_FALSE(r.json.contains("error"));
    const QJsonArray languages = r.json["languages"].toArray();
    // Ten languages, English among them.
    EXPECT_EQ(languages.size(), 10);
    EXPECT_TRUE(languages.contains("English"));
    const QJsonArray categories = r.json["unitCategories"].toArray();
    ASSERT_FALSE(categories.isEmpty());
    const QJsonObject length = categories[0].toObject();
    // The first unit category has id 1, and its first unit is mm.
    EXPECT_EQ(length["id"].toInt(), 1);
    EXPECT_EQ(length["units"].toArray()[0].toObject()["name"].toString(), "mm");
}

TEST(CliInfo, BadFoldersAndDatabasesAreJsonErrorsWithANonZeroExit)
{
    QTemporaryDir empty;
    const QString notADb = testsupport::writeFile(empty.path(), "x.db", "plain text");
    // Exit 2 is for arguments wrong in themselves: a folder that does not exist, --db without a
    // value, an unknown command or no arguments. Exit 1 is for a folder or file that exists but
    // gives no usable database.
    const struct {
        QStringList args;
        int exitCode;
        const char* mentions;
    } cases[] = {
        {{"--home", empty.filePath("nowhere"), "info"}, 2, "nowhere"},
        {{"--home", empty.path(), "info"}, 1, "KRVData.db"},
        {{"--db", notADb, "info"}, 1, "not a database"},
        {{"--db"}, 2, "--db"},
        {{"frobnicate"}, 2, "frobnicate"},
        {{}, 2, "usage"},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.json["error"].toString().contains(c.mentions))
            << c.args.join(' ').toStdString() << ": " << r.json["error"].toString().toStdString();
    }
}

TEST(CliInfo, AnotherDatabaseIsCountedAndItsMissingTablesNamed)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("small.db");
    ASSERT_TRUE(QFile::copy(testsupport::programDir() + "/data/KRVData.db", db));
    // The copy is made writable by its owner before the table is dropped.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    {
        // A named connection, kept in its own block so the handle is gone before removeDatabase
        // drops the connection.
        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "cli");
        c.setDatabaseName(db);
        ASSERT_TRUE(c.open());
        ASSERT_TRUE(QSqlQuery(c).exec("drop table CommonValue"));
        c.close();
    }
    QSqlDatabase::removeDatabase("cli");
    const CliRun r = runCli({"--db", db, "info"});
    // A database the other commands refuse is an error here too, described all the same.
    ASSERT_EQ(r.exitCode, 1);
    // The --db path is echoed back as given.
    EXPECT_EQ(r.json["database"].toString(), db);
    EXPECT_FALSE(r.json["tables"].toObject().contains("CommonValue"));
    EXPECT_EQ(r.json["missingTables"].toArray(), QJsonArray{"CommonValue"});
    EXPECT_TRUE(r.json["error"].toString().contains("CommonValue"));
}
