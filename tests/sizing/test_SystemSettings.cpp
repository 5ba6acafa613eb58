#include "sizing/core/IniFile.h"
#include "sizing/core/SystemSettings.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sizing;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool setModified(const QString& path, const QDateTime& time)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

QDateTime modified(const QString& path)
{
    return QFileInfo(path).lastModified();
}

// A program folder with System.ini and the installer's language file.
class SystemSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = dir.filePath("System.ini");
        installer = dir.filePath("Lang.txt");
    }
    void writeIni(const QByteArray& system)
    {
        testsupport::writeFile(dir.path(), "System.ini",
                               "; shipped settings\n[System]\nAreaProduct=1\n" + system +
                                   "\n[HTTPURL]\nUrl=\n");
        ASSERT_TRUE(setModified(ini, Before));
    }
    void writeInstaller(const QByteArray& content)
    {
        testsupport::writeFile(dir.path(), "Lang.txt", content);
    }
    QByteArray installLine() const { return "InstallLanPath=" + installer.toUtf8() + "\n"; }

    // Seconds that restoring the time must drop.
    const QDateTime Before{QDate(2021, 3, 4), QTime(5, 6, 37)};
    const QDateTime BeforeToTheMinute{QDate(2021, 3, 4), QTime(5, 6, 0)};
    QTemporaryDir dir;
    QString ini;
    QString installer;
};

} // namespace

TEST_F(SystemSettingsTest, EarlySettingsReadTheThreeKeysWithTheirDefaults)
{
    struct Case {
        QByteArray system; // empty: no file
        int area;
        const char* language;
        bool agree;
    };
    const Case cases[] = {
        {"", 0, "English", true},
        {"AreaProduct=3\nDefaultLanguage=German\nDisplayAgree=0", 3, "German", false},
        {"areaproduct=2\ndefaultlanguage=\n", 2, "", true},
        {"AreaProduct=Asia\nDisplayAgree=yes\n", 0, "English", true},
        {"DisplayAgree=-1\n", 0, "English", true},
    };
    for (const Case& c : cases) {
        QFile::remove(ini);
        if (!c.system.isEmpty()) testsupport::writeFile(dir.path(), "System.ini", "[System]\n" + c.system);
        const EarlySettings s = ReadEarlySettings(ini);
        EXPECT_EQ(s.AreaProduct, c.area) << c.system.constData();
        EXPECT_EQ(s.DefaultLanguage, QString(c.language)) << c.system.constData();
        EXPECT_EQ(s.DisplayAgree, c.agree) << c.system.constData();
    }
}

TEST_F(SystemSettingsTest, ResultSettingsReadTheKeysOfTheActuatorResultWithTheirDefaults)
{
    struct Case {
        QByteArray system; // empty: no file
        double startPoint, startSelect;
        int scheme;
        const char* language;
        int testData;
    };
    const Case cases[] = {
        {"", 0.8, 0.6, 0, "English", 0},
        {"StartPointModulus=0.5\nStartSelectModulus=0.25\nDefaultSchemeID=1\nDefaultLanguage=German\n"
         "TESTDATAVISIBLE=1\n",
         0.5, 0.25, 1, "German", 1},
        {"StartPointModulus=much\nDefaultSchemeID=x\n", 0.8, 0.6, 0, "English", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system.constData());
        QFile::remove(ini);
        if (!c.system.isEmpty()) testsupport::writeFile(dir.path(), "System.ini", "[System]\n" + c.system);
        const ResultSettings s = ReadResultSettings(ini);
        EXPECT_DOUBLE_EQ(s.StartPointModulus, c.startPoint);
        EXPECT_DOUBLE_EQ(s.StartSelectModulus, c.startSelect);
        EXPECT_EQ(s.DefaultSchemeID, c.scheme);
        EXPECT_EQ(s.DefaultLanguage, QString(c.language));
        EXPECT_EQ(s.TestDataVisible, c.testData);
    }
}

TEST(SystemSettings, InstallerIdentifiersMapToTheTenLanguages)
{
    const std::pair<int, const char*> cases[] = {
        {1031, "German"},   {1033, "English"}, {1034, "Spanish"},    {1036, "French"},  {1040, "Italian"},
        {1041, "Japanese"}, {1042, "Korean"},  {1044, "Portuguese"}, {1049, "Russian"}, {2052, "Chinese"},
        {1032, ""},         {0, ""},           {-1041, ""},          {2057, ""},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(LanguageFromInstallerId(id), QString(name)) << id;
    EXPECT_EQ(LanguageNames, QStringList({"Japanese", "Chinese", "Korean", "English", "Spanish", "French",
                                          "German", "Italian", "Portuguese", "Russian"}));
}

TEST_F(SystemSettingsTest, FirstStartTakesOverTheInstallersLanguageAndKeepsTheFileTime)
{
    writeIni(installLine() + "DefaultLanguage=English\nStartNum=0");
    writeInstaller("1041\r\nsecond line\r\n");
    ApplyInstallerLanguage(ini);

    const IniFile after(ini);
    EXPECT_EQ(after.ReadString("System", "DefaultLanguage", "<def>"), "Japanese");
    EXPECT_EQ(after.ReadInteger("System", "StartNum", 0), 1);
    EXPECT_EQ(after.ReadInteger("System", "AreaProduct", 0), 1);
    EXPECT_TRUE(after.ValueExists("HTTPURL", "Url"));
    EXPECT_FALSE(QFileInfo::exists(installer));
    EXPECT_EQ(modified(ini), BeforeToTheMinute);
}

TEST_F(SystemSettingsTest, UnknownIdentifierWritesAnEmptyLanguage)
{
    writeIni(installLine());
    writeInstaller("1032");
    ApplyInstallerLanguage(ini);
    const IniFile after(ini);
    EXPECT_EQ(after.ReadString("System", "DefaultLanguage", "<def>"), "");
    EXPECT_EQ(after.ReadInteger("System", "StartNum", 0), 1);
    EXPECT_FALSE(QFileInfo::exists(installer));
    EXPECT_EQ(modified(ini), BeforeToTheMinute);
}

// The installer file goes in every case; the settings file stays exactly as it was
// (bytes and time) when the first start is over, or when the first line is no
// decimal number: that failure is swallowed before anything is written.
TEST_F(SystemSettingsTest, InstallerFileIsDeletedWithoutWritingWhenNothingIsToBeTakenOver)
{
    struct Case {
        const char* name;
        QByteArray startNum;
        QByteArray content;
    };
    const Case cases[] = {
        {"first start already over", "StartNum=1", "1041\n"},
        {"first start over, any non-zero count", "StartNum=7", "1041\n"},
        {"not a number", "StartNum=0", "Japanese\n"},
        {"number with trailing text", "StartNum=0", "1041x\n"},
        {"empty file", "StartNum=0", ""},
        {"empty first line", "StartNum=0", "\n1041\n"},
        {"binary", "StartNum=0", QByteArray("\0\xFF\x01", 3)},
    };
    for (const Case& c : cases) {
        writeIni(installLine() + c.startNum);
        const QByteArray before = readBytes(ini);
        writeInstaller(c.content);
        ApplyInstallerLanguage(ini);
        EXPECT_FALSE(QFileInfo::exists(installer)) << c.name;
        EXPECT_EQ(readBytes(ini), before) << c.name;
        EXPECT_EQ(modified(ini), Before) << c.name;
    }
}

TEST_F(SystemSettingsTest, NoInstallerFileChangesNothing)
{
    for (const QByteArray& system : {QByteArray("StartNum=0"), installLine() + "StartNum=0"}) {
        writeIni(system);
        const QByteArray before = readBytes(ini);
        ApplyInstallerLanguage(ini);
        EXPECT_EQ(readBytes(ini), before);
        EXPECT_EQ(modified(ini), Before);
    }
    ApplyInstallerLanguage(dir.filePath("missing.ini"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.ini")));
}

TEST_F(SystemSettingsTest, ReadOnlySettingsFileIsLeftAloneAndTheErrorSwallowed)
{
    writeIni(installLine() + "StartNum=0");
    const QByteArray before = readBytes(ini);
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner));
    writeInstaller("1041\n");
    ApplyInstallerLanguage(ini);
    EXPECT_FALSE(QFileInfo::exists(installer));
    EXPECT_EQ(readBytes(ini), before);
    EXPECT_EQ(modified(ini), Before);
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(SystemSettingsTest, FileTimeIsRecordedToTheMinuteAndRestoredWithSecondsZero)
{
    writeIni("");
    EXPECT_EQ(RecordSettingsFileTime(ini), "2021-03-04 05:06");
    EXPECT_EQ(RecordSettingsFileTime(dir.filePath("missing.ini")), "");

    ASSERT_TRUE(setModified(ini, QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0))));
    ASSERT_TRUE(RestoreSettingsFileTime(ini, "2021-03-04 05:06"));
    EXPECT_EQ(modified(ini), BeforeToTheMinute);
    EXPECT_EQ(QFileInfo(ini).lastRead(), BeforeToTheMinute);
    EXPECT_EQ(modified(ini).time().msec(), 0);

    for (const char* bad :
         {"", "2021-03-04", "2021-13-04 05:06", "04.03.2021 05:06", "2021-03-04 05:06:07", "garbage"}) {
        EXPECT_FALSE(RestoreSettingsFileTime(ini, bad)) << bad;
        EXPECT_EQ(modified(ini), BeforeToTheMinute) << bad;
    }
    EXPECT_FALSE(RestoreSettingsFileTime(dir.filePath("missing.ini"), "2021-03-04 05:06"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.ini")));
}

TEST(SystemSettings, VersionTextHasTwoOrThreeParts)
{
    struct Case {
        int major, minor, build, parts;
        const char* text;
    };
    const Case cases[] = {
        {2, 1, 3, 3, "2.1.03"}, {2, 1, 3, 2, "2.1"}, {2, 1, 3, 4, ""},
        {2, 1, 3, 1, ""},       {2, 1, 3, 0, ""},    {10, 12, 15, 3, "10.12.015"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatVersionText(c.major, c.minor, c.build, c.parts), QString(c.text)) << c.parts;

    const QString two = GetFileVersionText(2);
    EXPECT_FALSE(two.isEmpty());
    EXPECT_TRUE(GetFileVersionText(3).startsWith(two + ".0"));
    EXPECT_EQ(GetFileVersionText(4), "");
}
