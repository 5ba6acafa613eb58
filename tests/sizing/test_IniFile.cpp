/*
 * Tests for IniFile, which reads INI text from a file or a byte buffer, using a QLocale for
 * numbers, and writes single keys back. Lookups ignore case and the spaces around names, the first
 * occurrence of a section or key wins, and typed reads return the caller's default for any text
 * that does not parse in full. Writes change only the affected line, keep line endings, BOM and
 * undecodable bytes, refuse values that would not read back, and leave no other file in the
 * folder. The IniFileTest fixture gives each test a fresh temporary folder holding System.ini.
 */
#include "sizing/core/IniFile.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace sizing;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A locale whose decimal separator is ',', used to check that float reads and writes follow the
// locale.
const QLocale German(QLocale::German, QLocale::Germany);

class IniFileTest : public ::testing::Test {
  protected:
    // Stops the test at once if the temporary folder could not be made, since every helper builds
    // its paths inside it.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString write(const QByteArray& content)
    {
        return testsupport::writeFile(dir.path(), "System.ini", content);
    }
    QString path() const { return dir.filePath("System.ini"); }
    // Hidden entries are included so that any side or lock file left behind by a write would show
    // up in tests that expect only System.ini.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QTemporaryDir dir;
};

// Covers a comment, a key before any section, padded names, a repeated key in other case, quoted
// and half-quoted values, a line without "=", and a later section of the same name in other case.
const QByteArray Sample = "; settings\n"
                          "Orphan=before any section\n"
                          "[System]\n"
                          "AreaProduct=2\n"
                          "  DefaultLanguage =  German  \n"
                          "areaproduct=3\n"
                          "Quoted=\"  padded  \"\n"
                          "Single='x'\n"
                          "Half=\"x\n"
                          "Equals=a=b\n"
                          "Empty=\n"
                          "no key on this line\n"
                          ";Commented=1\n"
                          "\n"
                          "[HTTPURL]\n"
                          "Url=http://example.invalid/\n"
                          "[system]\n"
                          "Later=ignored\n"
                          "AreaProduct=9\n";

} // namespace

// Repeated keys and repeated sections both follow first-wins: "areaproduct=3" and the whole later
// "[system]" block are invisible. Quotes are stripped only when a value is wrapped in a matching
// pair, so "Half" keeps its lone quote and the padding inside the quotes stays.
TEST(IniFileRead, LookupIgnoresCaseAndTheFirstOccurrenceWins)
{
    const IniFile ini = IniFile::fromBytes(Sample, QLocale::c());
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"System", "AreaProduct", "2"},
        {"SYSTEM", "areaPRODUCT", "2"},
        {" System ", " AreaProduct ", "2"},
        {"System", "DefaultLanguage", "German"},
        {"System", "Quoted", "  padded  "},
        {"System", "Single", "x"},
        {"System", "Half", "\"x"},
        {"System", "Equals", "a=b"},
        {"System", "Empty", ""},
        {"HttpUrl", "URL", "http://example.invalid/"},
        {"System", "Later", "<def>"},
        {"System", "Orphan", "<def>"},
        {"System", ";Commented", "<def>"},
        {"System", "no key on this line", "<def>"},
        {"Missing", "AreaProduct", "<def>"},
        {"System", "Missing", "<def>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), QString(c.expected))
            << c.section << "/" << c.key;

    // Names come in the spelling of their first occurrence, without duplicates, the orphan key or
    // commented lines.
    EXPECT_EQ(ini.Sections(), QStringList({"System", "HTTPURL"}));
    EXPECT_EQ(ini.Keys("system"),
              QStringList({"AreaProduct", "DefaultLanguage", "Quoted", "Single", "Half", "Equals", "Empty"}));
    EXPECT_TRUE(ini.ValueExists("system", "empty"));
    EXPECT_FALSE(ini.ValueExists("system", "later"));
    EXPECT_TRUE(ini.SectionExists("httpurl"));
}

// ReadInteger takes an optional sign and surrounding spaces but needs the whole text to be a
// decimal int, so overflow, trailing text, fractions and hex give the default. ReadBool accepts
// the same texts, reading true for any nonzero value, and anything else gives the default.
TEST(IniFileRead, IntegersAndBooleansFallBackToTheDefault)
{
    struct Case {
        const char* text;
        int integer; // ReadInteger with default -1
        int boolean; // ReadBool: 1 true, 0 false, -1 the default
    };
    const Case cases[] = {
        {"42", 42, 1},
        {"-7", -7, 1},
        {"+5", 5, 1},
        {"0", 0, 0},
        {"  12  ", 12, 1},
        {"2147483647", std::numeric_limits<int>::max(), 1},
        {"-2147483648", std::numeric_limits<int>::min(), 1},
        {"2147483648", -1, -1},
        {"99999999999999999999", -1, -1},
        {"12abc", -1, -1},
        {"1.5", -1, -1},
        {"0x10", -1, -1},
        {"yes", -1, -1},
        {"", -1, -1},
    };
    for (const Case& c : cases) {
        const IniFile ini = IniFile::fromBytes(QByteArray("[S]\nK=") + c.text + "\n", QLocale::c());
        EXPECT_EQ(ini.ReadInteger("S", "K", -1), c.integer) << c.text;
        // Each case is tried with both defaults, so a fallback can be told apart from a parsed
        // value.
        for (const bool def : {false, true}) {
            const bool expected = c.boolean < 0 ? def : c.boolean == 1;
            EXPECT_EQ(ini.ReadBool("S", "K", def), expected) << c.text << " default " << def;
        }
    }
    // A buffer with no section at all still yields the defaults.
    const IniFile empty = IniFile::fromBytes("", QLocale::c());
    EXPECT_EQ(empty.ReadInteger("S", "K", 17), 17);
    EXPECT_TRUE(empty.ReadBool("S", "K", true));
}

// ReadFloat accepts only the locale's decimal separator and no group separators, so "1,000" under
// C and "1.000" under German both fall back, as do "inf" and "nan".
TEST(IniFileRead, FloatsUseTheDecimalSeparatorOfTheLocale)
{
    struct Case {
        QLocale locale;
        const char* text;
        double expected; // NaN: the default (-1)
    };
    const double Def = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {QLocale::c(), "0.8", 0.8}, {QLocale::c(), "-2.5", -2.5}, {QLocale::c(), "1e3", 1000},
        {QLocale::c(), "0,8", Def}, {QLocale::c(), "1,000", Def}, {QLocale::c(), "", Def},
        {QLocale::c(), "abc", Def}, {QLocale::c(), "inf", Def},   {QLocale::c(), "nan", Def},
        {German, "0,8", 0.8},       {German, "-2,5", -2.5},       {German, "7", 7},
        {German, "0.8", Def},       {German, "1.000", Def},       {German, "1.000,5", Def},
    };
    for (const Case& c : cases) {
        const IniFile ini = IniFile::fromBytes(QByteArray("[S]\nF=") + c.text + "\n", c.locale);
        // EXPECT_DOUBLE_EQ never matches NaN, so the NaN marker is turned into the -1.0 default
        // here.
        const double expected = std::isnan(c.expected) ? -1.0 : c.expected;
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", -1.0), expected)
            << c.locale.name().toStdString() << " " << c.text;
    }
}

// WriteFloat uses the locale's separator and enough digits to read back the exact double, for
// example 0.1 + 0.2, which is not 0.3. It refuses NaN and infinity. On an empty buffer it creates
// the section with "\n" line ends.
TEST(IniFileWrite, FloatsAreWrittenWithTheLocaleSeparatorAndReadBack)
{
    IniFile german = IniFile::fromBytes("", German);
    ASSERT_TRUE(german.WriteFloat("System", "StartPointModulus", 0.8));
    EXPECT_EQ(german.toBytes(), "[System]\nStartPointModulus=0,8\n");
    IniFile c = IniFile::fromBytes("", QLocale::c());
    ASSERT_TRUE(c.WriteFloat("System", "StartPointModulus", 0.8));
    EXPECT_EQ(c.toBytes(), "[System]\nStartPointModulus=0.8\n");

    for (IniFile* ini : {&german, &c}) {
        for (const double v : {0.1 + 0.2, -1e-7, 1e20, 1234567.0, 0.0}) {
            ASSERT_TRUE(ini->WriteFloat("S", "F", v));
            EXPECT_EQ(ini->ReadFloat("S", "F", -99), v);
        }
        EXPECT_FALSE(ini->WriteFloat("S", "F", std::numeric_limits<double>::quiet_NaN()));
        EXPECT_FALSE(ini->WriteFloat("S", "F", std::numeric_limits<double>::infinity()));
    }
}

// A write finds the existing line whatever case the caller uses and replaces only the value. The
// key keeps its file spelling, its indent and the spaces around "=", while the old trailing spaces
// go. WriteBool stores true as "1".
TEST_F(IniFileTest, WritingAKeyKeepsEveryOtherLineAndTheKeysSpelling)
{
    write(Sample);
    IniFile ini(path(), QLocale::c());
    ASSERT_TRUE(ini.exists());
    ASSERT_TRUE(ini.WriteInteger("system", "AREAPRODUCT", 1));
    ASSERT_TRUE(ini.WriteString("SYSTEM", "defaultlanguage", "Japanese"));
    ASSERT_TRUE(ini.WriteBool("System", "Empty", true));

    // Each replaced text occurs once in Sample, so the expected file differs from Sample only on
    // those three lines.
    QByteArray expected = Sample;
    expected.replace("AreaProduct=2\n", "AreaProduct=1\n");
    expected.replace("  DefaultLanguage =  German  \n", "  DefaultLanguage =  Japanese\n");
    expected.replace("Empty=\n", "Empty=1\n");
    EXPECT_EQ(readBytes(path()), expected);
    // A fresh IniFile reads the rewritten file, showing that the change reached the disk and not
    // only this object.
    EXPECT_EQ(IniFile(path()).ReadString("System", "DefaultLanguage", ""), "Japanese");
}

// DeleteKey removes every line of the key in the matching section, whatever its case or padding,
// and leaves other sections, blank lines and CRLF endings untouched.
TEST_F(IniFileTest, DeletingAKeyRemovesEveryLineOfItAndNothingElse)
{
    const QByteArray before = "[HTTPURL]\r\nUrl=http://x\r\nuserpassword = secret\r\nUserName=u\r\n"
                              "UserPassword=older\r\n\r\n[Other]\r\nUserPassword=kept\r\n";
    write(before);
    IniFile ini(path());
    ASSERT_TRUE(ini.DeleteKey("httpurl", "UserPassword"));
    EXPECT_EQ(readBytes(path()),
              "[HTTPURL]\r\nUrl=http://x\r\nUserName=u\r\n\r\n[Other]\r\nUserPassword=kept\r\n");
    EXPECT_FALSE(ini.ValueExists("HTTPURL", "UserPassword"));
    EXPECT_EQ(ini.ReadString("HTTPURL", "UserName", ""), "u");
    // Nothing to delete is no failure and no write.
    const QDateTime written = QFileInfo(path()).lastModified();
    EXPECT_TRUE(ini.DeleteKey("HTTPURL", "UserPassword"));
    EXPECT_TRUE(ini.DeleteKey("Missing", "Key"));
    EXPECT_EQ(QFileInfo(path()).lastModified(), written);
    // A read-only file keeps its key.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner));
    EXPECT_FALSE(ini.DeleteKey("Other", "UserPassword"));
    EXPECT_EQ(IniFile(path()).ReadString("Other", "UserPassword", ""), "kept");
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A new key goes after the last non-blank line of the first matching section, comments included,
// so trailing blank lines stay before the next section. A new section is appended after one blank
// line, which is added only if the file does not already end with one, and a missing final line
// break is supplied first; an empty file gets no blank line.
TEST_F(IniFileTest, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEndOfTheFile)
{
    struct Case {
        const char* name;
        QByteArray before;
        const char* section;
        QByteArray after;
    };
    const Case cases[] = {
        {"before trailing blank lines", "[A]\nX=1\n; note\n\n\n[B]\nY=2\n", "a",
         "[A]\nX=1\n; note\nNew=v\n\n\n[B]\nY=2\n"},
        {"last section, file ends without a line break", "[A]\nX=1\n[B]\nY=2", "B",
         "[A]\nX=1\n[B]\nY=2\nNew=v\n"},
        {"section with a header only", "[A]\n\n[B]\n", "A", "[A]\nNew=v\n\n[B]\n"},
        {"first of two sections of one name", "[A]\nX=1\n[B]\n[a]\nZ=3\n", "A",
         "[A]\nX=1\nNew=v\n[B]\n[a]\nZ=3\n"},
        {"new section after the last line", "[A]\nX=1", "C", "[A]\nX=1\n\n[C]\nNew=v\n"},
        {"new section after a blank line", "[A]\nX=1\n\n", "C", "[A]\nX=1\n\n[C]\nNew=v\n"},
        {"empty file", "", "C", "[C]\nNew=v\n"},
        {"only lines before any section", "; hello\nK=1\n", "C", "; hello\nK=1\n\n[C]\nNew=v\n"},
    };
    for (const Case& c : cases) {
        write(c.before);
        IniFile ini(path(), QLocale::c());
        ASSERT_TRUE(ini.WriteString(c.section, "New", "v")) << c.name;
        EXPECT_EQ(readBytes(path()), c.after) << c.name;
        // Both the file and the object's own bytes must match, so the copy in memory is updated
        // along with the disk.
        EXPECT_EQ(ini.toBytes(), c.after) << c.name;
    }
}

// The BOM is kept and is not part of the section name, and a rewritten line takes CRLF even if it
// had a lone LF, as the mixed case shows.
TEST_F(IniFileTest, LineEndingsAndByteOrderMarkAreKept)
{
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    const Case cases[] = {
        {"[A]\r\nX=1\r\n", "[A]\r\nX=2\r\n"},
        {"[A]\nX=1\n", "[A]\nX=2\n"},
        {"[A]\r\nX=1\nY=3\r\n", "[A]\r\nX=2\r\nY=3\r\n"},
        {"\xEF\xBB\xBF[A]\nX=1\n", "\xEF\xBB\xBF[A]\nX=2\n"},
    };
    for (const Case& c : cases) {
        write(c.before);
        IniFile ini(path());
        EXPECT_EQ(ini.Sections(), QStringList{"A"});
        EXPECT_EQ(ini.ReadInteger("A", "Y", 3), 3);
        ASSERT_TRUE(ini.WriteInteger("A", "X", 2));
        EXPECT_EQ(readBytes(path()), c.after);
    }
}

// A missing file reads as defaults, and the first write creates it with "\n" endings. A write
// fails when the parent folder is missing and creates no folders, and a path that names a folder
// neither exists as a file nor can be written.
TEST_F(IniFileTest, MissingFileReadsAsEmptyAndTheFirstWriteCreatesIt)
{
    IniFile ini(path());
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.ReadString("System", "DefaultLanguage", "English"), "English");
    ASSERT_TRUE(ini.WriteString("System", "DefaultLanguage", "French"));
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(readBytes(path()), "[System]\nDefaultLanguage=French\n");

    IniFile nowhere(dir.filePath("no/such/folder/System.ini"));
    EXPECT_FALSE(nowhere.WriteInteger("System", "StartNum", 1));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no")));

    IniFile folder(dir.path());
    EXPECT_FALSE(folder.exists());
    EXPECT_FALSE(folder.WriteInteger("System", "StartNum", 1));
}

// An empty file counts as existing but holds no sections.
TEST_F(IniFileTest, EmptyFileExistsAndIsEmpty)
{
    write("");
    IniFile ini(path());
    EXPECT_TRUE(ini.exists());
    EXPECT_TRUE(ini.Sections().isEmpty());
    EXPECT_EQ(ini.ReadInteger("System", "StartNum", 5), 5);
}

// Undecodable bytes, including NUL and 0xFF, and a 1 MiB line must survive byte for byte when
// other lines are written; '\n' is mapped to 0 so the byte row stays one line. "Added" lands at
// the end of [Bin], just before "[System]".
TEST_F(IniFileTest, BinaryBytesAndLongLinesSurviveAWrite)
{
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i == '\n' ? 0 : i));
    const QByteArray longLine(1 << 20, 'x');
    const QByteArray before = QByteArray("[Bin]\n") + binary + "\n" + QByteArray("K=\0\xFF\xFE", 5) + "\n" +
                              longLine + "\n" + "Long=" + longLine + "\n" + "[System]\nStartNum=0\n";
    write(before);
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString("Bin", "Long", "").size(), longLine.size());
    ASSERT_TRUE(ini.WriteInteger("System", "StartNum", 1));
    ASSERT_TRUE(ini.WriteString("Bin", "Added", "1"));

    QByteArray expected = before;
    expected.replace("StartNum=0", "StartNum=1");
    expected.replace("[System]", "Added=1\n[System]");
    EXPECT_EQ(readBytes(path()), expected);
}

// Looks up 200000 keys, each with a name in other case, and writes one of them; a per-call cost
// that grows with the number of lines would fail the time limit. The sum 0 + 1 + … + 199999 is
// 19999900000, which needs long long.
TEST(IniFileRead, LargeInputStaysLinear)
{
    constexpr int Count = 200000;
    QByteArray text = "[S]\n";
    for (int i = 0; i < Count; ++i)
        text += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    QElapsedTimer timer;
    timer.start();
    IniFile ini = IniFile::fromBytes(text);
    long long sum = 0;
    for (int i = 0; i < Count; ++i)
        sum += ini.ReadInteger("s", "KEY" + QString::number(i), 0);
    EXPECT_EQ(sum, (long long)Count * (Count - 1) / 2);
    ASSERT_TRUE(ini.WriteInteger("S", "Key0", 5));
    EXPECT_EQ(ini.ReadInteger("S", "Key0", 0), 5);
    // Quadratic work on this input would take minutes.
    EXPECT_LT(timer.elapsed(), 20000);
}

// With no write bit, reads still work, while a changed key and a new section are both refused, and
// neither the file nor the object changes.
TEST_F(IniFileTest, ReadOnlyFileIsReadButNotWritten)
{
    const QByteArray before = "[System]\nStartNum=0\n";
    write(before);
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    IniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("System", "StartNum", 7), 0);
    // Refused for every user, root included: no write bit is the read-only attribute.
    EXPECT_FALSE(ini.WriteInteger("System", "StartNum", 1));
    EXPECT_FALSE(ini.WriteString("Other", "Key", "v"));
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(ini.ReadInteger("System", "StartNum", 7), 0);
    EXPECT_FALSE(ini.ValueExists("Other", "Key"));
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(IniFileTest, FolderWithoutWriteAccessLeavesTheFileUnchanged)
{
    const QByteArray before = "[System]\nStartNum=0\n";
    write(before);
    const auto folderPerms = QFile::permissions(dir.path());
    // The folder is set to read and enter only; the probe shows whether this blocks file creation
    // for the current user, and the test is skipped if it does not.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QFile probe(dir.filePath("probe"));
    const bool chmodStopsUs = !probe.open(QIODevice::WriteOnly);
    if (!chmodStopsUs) {
        probe.remove();
        QFile::setPermissions(dir.path(), folderPerms);
        GTEST_SKIP() << "folder permissions do not stop this user (root)";
    }
    IniFile ini(path());
    EXPECT_FALSE(ini.WriteInteger("System", "StartNum", 1));
    // Permissions are restored right after the write so the temporary folder can be removed,
    // whatever the later checks report.
    QFile::setPermissions(dir.path(), folderPerms);
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(entries(), QStringList{"System.ini"});
}

// Five writes in a row must leave only System.ini in the folder and keep its owner, group and
// other permission bits.
TEST_F(IniFileTest, WritesAreAtomicAndKeepThePermissions)
{
    write("[System]\nStartNum=0\n");
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path(), perms));
    IniFile ini(path());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(ini.WriteInteger("System", "Key" + QString::number(i), i));
    EXPECT_EQ(entries(), QStringList{"System.ini"});
    const int notUser = 0xF0FF; // the owner, group and other bits; the "User" bits depend on who runs this
    EXPECT_EQ((QFile::permissions(path()) & notUser).toInt(), perms.toInt());
}

// Both objects are made before either writes, yet the second write keeps "Korean", and the second
// object reads it afterwards, so no write replaces the file from a stale copy.
TEST_F(IniFileTest, TwoReadersOfOneFileDoNotUndoEachOthersWrites)
{
    write("[System]\n");
    IniFile first(path());
    IniFile second(path());
    ASSERT_TRUE(first.WriteString("System", "DefaultLanguage", "Korean"));
    ASSERT_TRUE(second.WriteInteger("System", "StartNum", 1));
    const IniFile fresh(path());
    EXPECT_EQ(fresh.ReadString("System", "DefaultLanguage", ""), "Korean");
    EXPECT_EQ(fresh.ReadInteger("System", "StartNum", 0), 1);
    EXPECT_EQ(second.ReadString("System", "DefaultLanguage", ""), "Korean");
}

// Any value without line breaks must read back exactly, from the object and after reparsing
// toBytes(): padding, quotes, "=", ";", non-ASCII text, tabs and NUL. Writing with other-case
// names updates the one existing key, as Keys() shows.
TEST(IniFileWrite, ValuesReadBackAsWritten)
{
    IniFile ini = IniFile::fromBytes("[S]\nK=old\n");
    const QString values[] = {"",
                              "plain",
                              "  padded  ",
                              "\"quoted\"",
                              "'single'",
                              "\"",
                              "a=b=c",
                              "; not a comment",
                              "Ünïcødé ключ 日本語",
                              "tab\tinside",
                              QString("nul") + QChar(0) + "byte"};
    for (const QString& v : values) {
        ASSERT_TRUE(ini.WriteString("s", "k", v)) << v.toStdString();
        EXPECT_EQ(ini.ReadString("S", "K", "<def>"), v) << v.toStdString();
        EXPECT_EQ(IniFile::fromBytes(ini.toBytes()).ReadString("S", "K", "<def>"), v) << v.toStdString();
    }
    EXPECT_EQ(ini.Keys("S"), QStringList{"K"});
}

// A UTF-8 BOM that is not at the start of the buffer is read as U+FEFF and kept in the key and the
// value, so "Key" without it is a different key.
TEST(IniFileRead, AByteOrderMarkInsideTheTextBelongsToTheName)
{
    const IniFile ini = IniFile::fromBytes("[S]\n\xEF\xBB\xBFKey=\xEF\xBB\xBFv\n");
    const QString bom(QChar(0xFEFF));
    ASSERT_EQ(ini.Keys("S"), QStringList{bom + "Key"});
    EXPECT_TRUE(ini.ValueExists("S", ini.Keys("S").first()));
    EXPECT_EQ(ini.ReadString("S", bom + "Key", ""), bom + "v");
    EXPECT_FALSE(ini.ValueExists("S", "Key"));
}

// Invalid UTF-8 reads as U+FFFD for lookups, yet writing that key rewrites its original line, and
// the raw 0xD2 byte stays in the output.
TEST(IniFileRead, InvalidUtf8ReadsAsReplacementCharacters)
{
    IniFile ini = IniFile::fromBytes("[S]\n\xD2=ab\xD2\n");
    const QString replacement(QChar(0xFFFD));
    ASSERT_EQ(ini.Keys("S"), QStringList{replacement});
    EXPECT_EQ(ini.ReadString("S", replacement, ""), "ab" + replacement);
    ASSERT_TRUE(ini.WriteString("S", replacement, "v"));
    EXPECT_EQ(ini.toBytes(), "[S]\n\xD2=v\n");
}

// Each case would break the line structure with a CR or LF, give an empty or blank name, or write
// a line that reads as something else: "=" in a key, a ";" or "#" comment start, or a "[" header
// start. The write is refused and the buffer stays byte-identical.
TEST(IniFileWrite, NamesAndValuesThatWouldNotReadBackAreRefused)
{
    const QByteArray before = "[S]\nK=1\n";
    IniFile ini = IniFile::fromBytes(before);
    struct Case {
        QString section, key, value;
    };
    const Case cases[] = {
        {"S", "K", "two\nlines"}, {"S", "K", "cr\rhere"}, {"S", "", "v"},     {"S", "   ", "v"},
        {"S", "a=b", "v"},        {"S", ";comment", "v"}, {"S", "#x", "v"},   {"S", "[x", "v"},
        {"", "K", "v"},           {"a\nb", "K", "v"},     {"S", "a\nb", "v"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value))
            << c.section.toStdString() << "/" << c.key.toStdString();
        EXPECT_EQ(ini.toBytes(), before);
    }
}

// An IniFile built from bytes has no path and does not exist, and its writes succeed by changing
// only the buffer, keeping its CRLF endings.
TEST(IniFileWrite, WithoutAFileOnlyTheObjectChanges)
{
    IniFile ini = IniFile::fromBytes("[S]\r\nK=1\r\n");
    EXPECT_TRUE(ini.path().isEmpty());
    EXPECT_FALSE(ini.exists());
    ASSERT_TRUE(ini.WriteInteger("S", "K", 2));
    EXPECT_EQ(ini.toBytes(), "[S]\r\nK=2\r\n");
}
