/*
 * Tests for TBaseClass and the free helpers next to it. Each fixture test copies the program
 * folder into a temporary directory and points the program folder there. create() then opens a TDM
 * on that folder and builds a TBaseClass from it, keeping the failure reason when creation fails.
 * The tests cover settings read from System.ini with their defaults, rejection of unusable
 * language files, the shared QueryResult of ExecuteQuery, translated names and the trace sink.
 * They also cover list-field parsing, picture and help-page lookup, and loading a context on a
 * worker thread.
 */
#include "sizing/core/BaseClass.h"
#include "sizing/core/ContextLoader.h"
#include "sizing/core/DM.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/XMLLan.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <future>
#include <gtest/gtest.h>

using namespace sizing;

namespace {

class BaseClassTest : public ::testing::Test {
  protected:
    // The ASSERTs stop the test when the copy fails, so the program folder is only pointed at a
    // complete copy.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        SetProgramFolder(dir.path());
    }
    // Each call makes a fresh TDM that replaces the previous one. On failure it returns null and
    // leaves the reason in error for the caller to print.
    std::unique_ptr<TBaseClass> create()
    {
        dm = std::make_unique<TDM>(dir.path());
        // This is an EXPECT rather than an ASSERT because the helper returns a value. A failed
        // connection is recorded, and creation is still attempted.
        EXPECT_TRUE(dm->Connect().has_value());
        auto b = TBaseClass::Create(*dm);
        if (!b) {
            error = b.error();
            return nullptr;
        }
        return std::move(*b);
    }
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    // Holds the reason from the latest failed create() only. A successful call does not clear it.
    QString error;
};

} // namespace

TEST_F(BaseClassTest, SettingsReadWithTheirDefaults)
{
    // A section with no keys, so every setting falls back to its default.
    testsupport::writeFile(dir.path(), "System.ini", "[System]\n");
    auto base = create();
    ASSERT_TRUE(base) << error.toStdString();
    EXPECT_EQ(base->AreaProduct, 0);
    EXPECT_EQ(base->DefaultLanguage, "English");
    EXPECT_EQ(base->Language, "English");
    EXPECT_EQ(base->TestDataVisible, 0);
    EXPECT_TRUE(base->UnitFreedom);
    EXPECT_EQ(base->DefaultSchemeID, 0);
    EXPECT_DOUBLE_EQ(StartPointModulus(), 0.8);
    EXPECT_DOUBLE_EQ(StartSelectModulus(), 0.6);
    // By default every language in LanguageEnabledOrder is enabled except Russian.
    for (size_t i = 0; i < LanguageEnabledOrder.size(); ++i)
        EXPECT_EQ(base->LanguageEnabled[i], QString(LanguageEnabledOrder[i]) != "Russian")
            << LanguageEnabledOrder[i];
}

TEST_F(BaseClassTest, SettingsReadFromTheFile)
{
    // The section and key names come in mixed case, so the expected values show that lookup
    // ignores case.
    testsupport::writeFile(
        dir.path(), "System.ini",
        "[system]\nareaproduct=2\nVersion=3.1\nTESTDATAVISIBLE=256\nStartPointModulus=0.5\n"
        "German=0\nRussian=1\nUnitFreedom=0\nDefaultSchemeID=1\n");
    auto base = create();
    ASSERT_TRUE(base) << error.toStdString();
    EXPECT_EQ(base->AreaProduct, 2);
    EXPECT_EQ(base->Version, "3.1");
    // 256 is 0x100, whose low 8 bits are all zero, so the stored value is 0.
    EXPECT_EQ(base->TestDataVisible, 0) << "only the low 8 bits count";
    EXPECT_DOUBLE_EQ(StartPointModulus(), 0.5);
    EXPECT_FALSE(base->LanguageEnabled[2]); // German
    EXPECT_TRUE(base->LanguageEnabled[9]);  // Russian
    EXPECT_FALSE(base->UnitFreedom);
    EXPECT_EQ(base->DefaultSchemeID, 1);
}

TEST_F(BaseClassTest, UnusableLanguageFileIsAReasonNamingTheFile)
{
    const struct {
        const char* name;
        QByteArray content; // empty: no file
    } cases[] = {
        {"missing", {}},
        {"not well-formed", "<?xml version=\"1.0\"?><Language><Forms>"},
        {"root not second",
         "<?xml version=\"1.0\"?><!-- x --><Language><Forms/><Messages/><Data/></Language>"},
        {"lacks a message key",
         "<?xml version=\"1.0\"?><Language><Forms/><Messages><MSG001>x</MSG001></Messages>"
         "<Data/></Language>"},
    };
    // The file is removed each round, so a case without content really has no file instead of the
    // previous case's one.
    for (const auto& c : cases) {
        const QString path = dir.filePath("Language/English.xml");
        QFile::remove(path);
        if (!c.content.isEmpty()) testsupport::writeFile(dir.path(), "Language/English.xml", c.content);
        auto base = create();
        EXPECT_FALSE(base) << c.name;
        EXPECT_TRUE(error.contains("English.xml")) << c.name << ": " << error.toStdString();
    }
    // error still holds the last case's reason, the file that lacks message keys, and MSG0034 is
    // among those keys.
    EXPECT_TRUE(error.contains("MSG0034")) << "the missing keys are named: " << error.toStdString();
}

TEST_F(BaseClassTest, ExecuteQueryReplacesOrClosesTheSharedResult)
{
    auto base = create();
    ASSERT_TRUE(base) << error.toStdString();
    ASSERT_TRUE(base->ExecuteQuery(
        "select UnitName from UnitCategory where UnitCategoryId=1 order by SubUnitCategoryId"));
    EXPECT_TRUE(base->QueryResult.isOpen());
    // Column names match regardless of case: "unitname" here, "N" below.
    EXPECT_EQ(base->QueryResult.asString("unitname"), "mm");
    // A failing query closes QueryResult instead of leaving the previous result readable.
    EXPECT_FALSE(base->ExecuteQuery("select * from NoSuchTable"));
    EXPECT_FALSE(base->QueryResult.isOpen());
    EXPECT_FALSE(base->ExecuteQuery("this is not SQL"));
    ASSERT_TRUE(base->ExecuteQuery("select count(*) as n from UnitCategory"));
    EXPECT_GT(base->QueryResult.asInteger("N"), 0);
}

TEST_F(BaseClassTest, TranslatedNamesAndMotorTypeIndex)
{
    auto base = create();
    ASSERT_TRUE(base) << error.toStdString();
    base->LoadTranslatedNames();
    // After LoadTranslatedNames the captions are six ';'-separated texts, the first MSGYES and the
    // last MSGNOSAVE.
    const QStringList captions = DialogButtonCaptions().split(';');
    ASSERT_EQ(captions.size(), 6);
    EXPECT_EQ(captions[0], base->Lan().MessageText("MSGYES"));
    EXPECT_EQ(captions[5], base->Lan().MessageText("MSGNOSAVE"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(MotorTypeNames()[size_t(i)].isEmpty());
        // MotorTypeIndex gives the position in MotorTypeNames, and -1 for an unknown name.
        EXPECT_EQ(base->MotorTypeIndex(MotorTypeNames()[size_t(i)]), i);
    }
    EXPECT_EQ(base->MotorTypeIndex("no such motor"), -1);
}

TEST_F(BaseClassTest, TraceReachesTheSinkOnlyWhileTheFlagIsZero)
{
    auto base = create();
    ASSERT_TRUE(base) << error.toStdString();
    QStringList seen;
    base->SetTraceSink([&](const QStringList& lines) { seen = lines; });
    // Any nonzero TestDataVisible keeps lines from the sink; only 0 lets them through.
    base->TestDataVisible = 1;
    base->ShowTrace({"hidden"});
    EXPECT_TRUE(seen.isEmpty());
    base->TestDataVisible = 0;
    base->ShowTrace({"a", "b"});
    EXPECT_EQ(seen, (QStringList{"a", "b"}));
}

TEST(GetListField, FieldsCountFromOne)
{
    // Fields count from 1. An n of 0, a negative n or an n past the last field gives "". The text
    // is trimmed before splitting, so field 2 of "  a;b  " is "b". Empty fields keep their place,
    // so field 2 of "a;;c" is "", and the separator may be longer than one character.
    const struct {
        const char* text;
        const char* sep;
        int n;
        const char* expected;
    } cases[] = {
        {"a;b;c", ";", 1, "a"}, {"a;b;c", ";", 3, "c"},   {"a;b;c", ";", 4, ""},  {"a;b;c", ";", 0, ""},
        {"a;b;c", ";", -1, ""}, {"  a;b  ", ";", 2, "b"}, {"a;;c", ";", 2, ""},   {"a;;c", ";", 3, "c"},
        {"", ";", 1, ""},       {"x", ";", 1, "x"},       {"a, b", ", ", 2, "b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetListField(c.text, c.sep, c.n), QString(c.expected)) << c.text << " " << c.n;
}

TEST(PicturePath, BmpBeforeJpgBeforePng)
{
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    // With no img files the result is empty. Each added file of a higher-priority type then wins:
    // png, then JPG with an upper-case extension, then bmp.
    EXPECT_EQ(PicturePath("Pic"), QString());
    testsupport::writeFile(dir.path(), "img/Pic.png", "p");
    EXPECT_TRUE(PicturePath("Pic").endsWith("Pic.png"));
    testsupport::writeFile(dir.path(), "img/Pic.JPG", "j");
    EXPECT_TRUE(PicturePath("Pic").endsWith("Pic.JPG"));
    testsupport::writeFile(dir.path(), "img/Pic.bmp", "b");
    EXPECT_TRUE(PicturePath("Pic").endsWith("Pic.bmp"));
}

TEST(HelpPagePath, PagesOfTheLanguageFolderOnly)
{
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    testsupport::writeFile(dir.path(), "HELP/English/3.htm", "<p>x</p>");
    EXPECT_TRUE(HelpPagePath("English", "3.htm").endsWith("HELP/English/3.htm"));
    EXPECT_EQ(HelpPagePath("English", "4.htm"), QString());
    // A name that leaves HELP/English, by ".." or by an absolute path, gives an empty path even
    // though "../English/3.htm" names an existing file.
    EXPECT_EQ(HelpPagePath("English", "../English/3.htm"), QString());
    EXPECT_EQ(HelpPagePath("English", "/etc/passwd"), QString());
}

TEST_F(BaseClassTest, ContextOpenedOnAWorkerServesTheThreadItIsHandedTo)
{
    QThread* here = QThread::currentThread();
    auto loaded = std::async(std::launch::async, [here] { return LoadContext(here); }).get();
    ASSERT_TRUE(loaded) << loaded.error().toStdString();
    ASSERT_TRUE(loaded->dm && loaded->base);
    EXPECT_EQ(loaded->dm->database().driver()->thread(), here);
    // Queries after the hand-over run here, through the module and the context.
    DataTable t;
    ASSERT_TRUE(loaded->dm->RunCommand("select count(*) as n from UnitCategory", t));
    EXPECT_GT(t.asInteger("n"), 0);
    ASSERT_TRUE(loaded->base->ExecuteQuery("select UnitName from UnitCategory where UnitCategoryId=1"));
    EXPECT_EQ(loaded->base->QueryResult.asString("UnitName"), "mm");
    EXPECT_FALSE(loaded->base->Lan().MessageText("MSGYES").isEmpty());
}

TEST_F(BaseClassTest, ContextLoadStopsAtTheFirstFailingStep)
{
    // Each case spoils one step of a fresh copy, and the failure reason must name the missing file
    // or table.
    const struct {
        const char* what;
        std::function<void(const QString&)> spoil;
        const char* named;
    } cases[] = {
        {"no database", [](const QString& d) { QFile::remove(d + "/data/KRVData.db"); }, "KRVData.db"},
        {"a table missing",
         [](const QString& d) {
             // A separate connection on the copy drops the table before the context loads.
             TDM dm(d);
             ASSERT_TRUE(dm.Connect().has_value());
             ASSERT_TRUE(dm.Execute("drop table Series"));
         },
         "Series"},
        {"no language file", [](const QString& d) { QFile::remove(d + "/Language/English.xml"); },
         "English.xml"},
    };
    for (const auto& c : cases) {
        QTemporaryDir d;
        ASSERT_TRUE(testsupport::CopyProgramFolder(d.path()));
        SetProgramFolder(d.path());
        c.spoil(d.path());
        // nullptr as the target thread, since only the failure reason is checked.
        auto loaded = std::async(std::launch::async, [] { return LoadContext(nullptr); }).get();
        ASSERT_FALSE(loaded) << c.what;
        EXPECT_TRUE(loaded.error().contains(c.named)) << c.what << ": " << loaded.error().toStdString();
    }
    // Each case pointed the program folder at its own directory, which is deleted at the end of
    // the iteration. The fixture's folder is restored afterwards.
    SetProgramFolder(dir.path());
}
