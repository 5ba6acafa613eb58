/*
 * Tests the sizing core's system settings code. It checks that early and result settings are read
 * from System.ini with their defaults, that installer language identifiers map to names, and that
 * an installer's language file is taken over on the first start. It also checks that the settings
 * file's time is recorded and restored to the minute, and that version text is formatted. A
 * fixture makes a temporary program folder and stamps a written System.ini with a time that has
 * seconds, so a rewrite whose time was restored can be told from no write at all. WarningCatcher
 * swaps the Qt message handler while it lives, and the tests match what it collected.
 */
#include "sizing/core/IniFile.h"
#include "sizing/core/SystemSettings.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace sizing;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A file that can't be opened gives an empty array, so a missing file compares equal to an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool setModified(const QString& path, const QDateTime& time)
{
    QFile f(path);
    // setFileTime acts on an open file, hence the open; the result is false if either the open or
    // the time change fails.
    return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

QDateTime modified(const QString& path)
{
    // A new QFileInfo on each call, so the time is read after each change rather than taken from
    // an older info object.
    return QFileInfo(path).lastModified();
}

// A directory entry under the name, whatever it is, even a link to nothing.
bool entryExists(const QString& path)
{
    const QFileInfo fi(path);
    // isSymLink is checked first because exists() follows the link and is false for a link to
    // nothing.
    return fi.isSymLink() || fi.exists();
}

// The warnings written while it lives.
class WarningCatcher {
  public:
    WarningCatcher()
    {
        // The list is shared by every catcher, so clearing it leaves only warnings from this
        // catcher's lifetime.
        caught().clear();
        // The lambda captures nothing, so it converts to the plain function pointer
        // qInstallMessageHandler takes; it reaches the list through the static accessor instead.
        m_previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                // Other message types are dropped and nothing is passed on to the previous
                // handler.
                if (type == QtWarningMsg) caught() << text;
            });
    }
    // Putting back the saved handler ends the capture; callers copy the list before this runs if
    // they need it afterwards.
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    static QStringList& caught()
    {
        // A function-local static, so the captureless handler can reach it without any object.
        static QStringList list;
        return list;
    }

  private:
    // Whatever handler was installed before, as returned by qInstallMessageHandler.
    QtMessageHandler m_previous = nullptr;
};

// A program folder with System.ini and the installer's language file.
class SystemSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only paths here: nothing exists until writeIni or writeInstaller creates it.
        ini = dir.filePath("System.ini");
        installer = dir.filePath("Lang.txt");
    }
    void writeIni(const QByteArray& system)
    {
        // The keys under test sit between a comment line with AreaProduct=1 and an [HTTPURL]
        // section, so a test can check that a rewrite keeps what surrounds them.
        testsupport::writeFile(dir.path(), "System.ini",
                               "; shipped settings\n[System]\nAreaProduct=1\n" + system +
                                   "\n[HTTPURL]\nUrl=\n");
        // Writing sets the time to now, so the known time is stamped afterwards; an ASSERT failure
        // here ends only this helper, not the calling test.
        ASSERT_TRUE(setModified(ini, Before));
    }
    void writeInstaller(const QByteArray& content)
    {
        testsupport::writeFile(dir.path(), "Lang.txt", content);
    }
    // Built from the member at call time, so a test that points installer elsewhere must do so
    // before calling this.
    QByteArray installLine() const { return "InstallLanPath=" + installer.toUtf8() + "\n"; }

    // Seconds that restoring the time must drop.
    const QDateTime Before{QDate(2021, 3, 4), QTime(5, 6, 37)};
    // Before with its seconds set to zero: the time expected after the file was rewritten and its
    // time restored.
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
    // Lower-case keys are still read; an empty DefaultLanguage stays empty instead of becoming
    // English; "Asia" is no number, so AreaProduct falls to 0; of the DisplayAgree values tried,
    // only 0 gives false.
    const Case cases[] = {
        {"", 0, "English", true},
        {"AreaProduct=3\nDefaultLanguage=German\nDisplayAgree=0", 3, "German", false},
        {"areaproduct=2\ndefaultlanguage=\n", 2, "", true},
        {"AreaProduct=Asia\nDisplayAgree=yes\n", 0, "English", true},
        {"DisplayAgree=-1\n", 0, "English", true},
    };
    for (const Case& c : cases) {
        // Removed first, so the empty case reads no file rather than the one left by the previous
        // round.
        QFile::remove(ini);
        // Written directly rather than through writeIni, so the AreaProduct=1 header is absent and
        // the defaults show.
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
    // A non-numeric StartPointModulus falls back to 0.8 and leaves StartSelectModulus at its own
    // default; the upper-case TESTDATAVISIBLE key is read too.
    const Case cases[] = {
        {"", 0.8, 0.6, 0, "English", 0},
        {"StartPointModulus=0.5\nStartSelectModulus=0.25\nDefaultSchemeID=1\nDefaultLanguage=German\n"
         "TESTDATAVISIBLE=1\n",
         0.5, 0.25, 1, "German", 1},
        {"StartPointModulus=much\nDefaultSchemeID=x\n", 0.8, 0.6, 0, "English", 0},
    };
    for (const Case& c : cases) {
        // Every assertion in this round is labelled with the case's keys.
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
    // Identifiers outside the ten give an empty name, a negated valid one and zero included.
    const std::pair<int, const char*> cases[] = {
        {1031, "German"},   {1033, "English"}, {1034, "Spanish"},    {1036, "French"},  {1040, "Italian"},
        {1041, "Japanese"}, {1042, "Korean"},  {1044, "Portuguese"}, {1049, "Russian"}, {2052, "Chinese"},
        {1032, ""},         {0, ""},           {-1041, ""},          {2057, ""},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(LanguageFromInstallerId(id), QString(name)) << id;
    // The list order differs from the identifier order and is checked exactly.
    EXPECT_EQ(LanguageNames, QStringList({"Japanese", "Chinese", "Korean", "English", "Spanish", "French",
                                          "German", "Italian", "Portuguese", "Russian"}));
}

TEST_F(SystemSettingsTest, FirstStartTakesOverTheInstallersLanguageAndKeepsTheFileTime)
{
    // StartNum=0 marks the first start.
    writeIni(installLine() + "DefaultLanguage=English\nStartNum=0");
    // Lines end in CRLF; only the first line counts.
    writeInstaller("1041\r\nsecond line\r\n");
    ApplyInstallerLanguage(ini);

    const IniFile after(ini);
    EXPECT_EQ(after.ReadString("System", "DefaultLanguage", "<def>"), "Japanese");
    // The start count is raised from 0 to 1 along with the language.
    EXPECT_EQ(after.ReadInteger("System", "StartNum", 0), 1);
    EXPECT_EQ(after.ReadInteger("System", "AreaProduct", 0), 1);
    EXPECT_TRUE(after.ValueExists("HTTPURL", "Url"));
    // The installer's file is deleted once it has been taken over.
    EXPECT_FALSE(QFileInfo::exists(installer));
    // Not Before: the file was rewritten, and restoring the recorded time drops the 37 seconds.
    EXPECT_EQ(modified(ini), BeforeToTheMinute);
}

// Only a regular file whose first line is the identifier of one of the ten
// languages is what the installer leaves: it alone is read and deleted, and
// taken over on the first start. Whatever else the key names stays as it is,
// and so does the settings file (bytes and time); the warning says why.
TEST_F(SystemSettingsTest, OnlyAnInstallerLanguageFileIsReadAndDeleted)
{
    // A Pipe is made only on Unix, and the case that uses it is listed only there.
    enum class Target { File, Folder, LinkToFile, DanglingLink, Pipe, Missing };
    struct Case {
        const char* name;
        Target target;
        QByteArray content; // of the file, or of the file the link points to
        QByteArray startNum;
        bool deleted;
        const char* language; // DefaultLanguage written; null: the settings file unchanged
        const char* warning;  // a piece of the warning; null: none
    };
    // A non-zero StartNum still deletes a valid file but writes nothing; an identifier outside the
    // ten, such as 1032, keeps the file and warns.
    const Case cases[] = {
        {"first start", Target::File, "1041\r\nsecond line\r\n", "StartNum=0", true, "Japanese", nullptr},
        {"byte order mark and blanks", Target::File, "\xEF\xBB\xBF 2052 \n", "StartNum=0", true, "Chinese",
         nullptr},
        {"first start already over", Target::File, "1041\n", "StartNum=1", true, nullptr, nullptr},
        {"first start over, any non-zero count", Target::File, "1049", "StartNum=7", true, nullptr, nullptr},
        {"an identifier of no language offered", Target::File, "1032\n", "StartNum=0", false, nullptr,
         "first line"},
        {"not a number", Target::File, "Japanese\n", "StartNum=0", false, nullptr, "first line"},
        {"number with trailing text", Target::File, "1041x\n", "StartNum=0", false, nullptr, "first line"},
        {"signed number", Target::File, "+1041\n", "StartNum=0", false, nullptr, "first line"},
        {"empty file", Target::File, "", "StartNum=0", false, nullptr, "first line"},
        {"empty first line", Target::File, "\n1041\n", "StartNum=0", false, nullptr, "first line"},
        {"binary", Target::File, QByteArray("\0\xFF\x01", 3), "StartNum=0", false, nullptr, "first line"},
        {"any other file", Target::File, "root:x:0:0:root:/root:/bin/sh\n", "StartNum=1", false, nullptr,
         "first line"},
        {"a folder", Target::Folder, {}, "StartNum=0", false, nullptr, "folder"},
        {"a link to an installer file", Target::LinkToFile, "1041\n", "StartNum=0", false, nullptr, "link"},
        {"a link to nothing", Target::DanglingLink, {}, "StartNum=0", false, nullptr, "link"},
        {"no file", Target::Missing, {}, "StartNum=0", false, nullptr, "does not exist"},
#ifdef Q_OS_UNIX
        {"a pipe", Target::Pipe, {}, "StartNum=0", false, nullptr, "not a regular file"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round gets its own folder, so folders, links and pipes don't carry over between
        // cases.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString linkTarget = folder.filePath("target.txt");
        // Set before writeIni, so the InstallLanPath key names this round's entry.
        installer = folder.filePath("Lang.txt");
        switch (c.target) {
        case Target::File: testsupport::writeFile(folder.path(), "Lang.txt", c.content); break;
        case Target::Folder: ASSERT_TRUE(QDir().mkpath(installer)); break;
        case Target::LinkToFile:
            testsupport::writeFile(folder.path(), "target.txt", c.content);
            ASSERT_TRUE(QFile::link(linkTarget, installer));
            break;
        // gone.txt is never created, so the link points at nothing.
        case Target::DanglingLink: ASSERT_TRUE(QFile::link(folder.filePath("gone.txt"), installer)); break;
        case Target::Pipe:
#ifdef Q_OS_UNIX
            // mkfifo makes a named pipe at the installer path with owner read and write rights.
            ASSERT_EQ(mkfifo(QFile::encodeName(installer).constData(), 0600), 0);
#endif
            break;
        case Target::Missing: break;
        }
        // Written after the target exists, which stamps Before on the settings file.
        writeIni(installLine() + c.startNum);
        // The exact bytes, for the cases where nothing may change.
        const QByteArray before = readBytes(ini);

        QStringList warnings;
        {
            const WarningCatcher catcher;
            ApplyInstallerLanguage(ini);
            warnings = WarningCatcher::caught();
        }

        // An entry that was there stays unless it was deleted; a missing one never appears.
        EXPECT_EQ(entryExists(installer), !c.deleted && c.target != Target::Missing);
        if (c.target == Target::LinkToFile) {
            // Only the link may be touched: the file it points to keeps its bytes.
            EXPECT_EQ(readBytes(linkTarget), c.content);
        }
        // A written language means a time restored to the minute; otherwise identical bytes and
        // Before's seconds show no write happened.
        if (c.language) {
            const IniFile after(ini);
            EXPECT_EQ(after.ReadString("System", "DefaultLanguage", "<def>"), c.language);
            EXPECT_EQ(after.ReadInteger("System", "StartNum", 0), 1);
            EXPECT_EQ(after.ReadInteger("System", "AreaProduct", 0), 1);
            EXPECT_EQ(modified(ini), BeforeToTheMinute);
        }
        else {
            EXPECT_EQ(readBytes(ini), before);
            EXPECT_EQ(modified(ini), Before);
        }
        if (c.warning) {
            // Exactly one warning; on failure all of them are printed.
            EXPECT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
            const QString warning = warnings.value(0);
            EXPECT_TRUE(warning.contains(c.warning)) << warning.toStdString();
            EXPECT_TRUE(warning.contains(installer)) << warning.toStdString();
        }
        else {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        }
    }
}

// A path of any length is named in a warning of one short line.
TEST_F(SystemSettingsTest, AVeryLongPathIsShortenedInTheWarning)
{
    // A 5000-character folder that is never created, so the file does not exist.
    installer = dir.path() + "/" + QString(5000, u'x') + "/Lang.txt";
    writeIni(installLine() + "StartNum=0");
    const WarningCatcher catcher;
    ApplyInstallerLanguage(ini);
    ASSERT_EQ(WarningCatcher::caught().size(), 1);
    const QString warning = WarningCatcher::caught()[0];
    // The warning has to fit in under 300 characters despite the path.
    EXPECT_LT(warning.size(), 300) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QChar(0x2026))) << warning.toStdString();
    EXPECT_TRUE(warning.contains("does not exist")) << warning.toStdString();
    EXPECT_TRUE(warning.contains(dir.path())) << warning.toStdString();
    EXPECT_TRUE(warning.contains("/Lang.txt")) << warning.toStdString();
}

TEST_F(SystemSettingsTest, NoInstallerFileChangesNothing)
{
    // First no InstallLanPath key at all, then a key naming a file that was never written.
    for (const QByteArray& system : {QByteArray("StartNum=0"), installLine() + "StartNum=0"}) {
        writeIni(system);
        const QByteArray before = readBytes(ini);
        ApplyInstallerLanguage(ini);
        EXPECT_EQ(readBytes(ini), before);
        EXPECT_EQ(modified(ini), Before);
    }
    // A settings file that is missing is not created.
    ApplyInstallerLanguage(dir.filePath("missing.ini"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.ini")));
}

TEST_F(SystemSettingsTest, ReadOnlySettingsFileIsLeftAloneAndTheErrorSwallowed)
{
    writeIni(installLine() + "StartNum=0");
    const QByteArray before = readBytes(ini);
    // Owner read only, so the settings can't be rewritten.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner));
    writeInstaller("1041\n");
    ApplyInstallerLanguage(ini);
    // The installer's file is still deleted although the language could not be stored.
    EXPECT_FALSE(QFileInfo::exists(installer));
    EXPECT_EQ(readBytes(ini), before);
    EXPECT_EQ(modified(ini), Before);
    // Write permission is given back so the temporary folder's cleanup meets no read-only file.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(SystemSettingsTest, FileTimeIsRecordedToTheMinuteAndRestoredWithSecondsZero)
{
    writeIni("");
    // Before is 05:06:37; the recorded text keeps only year to minute.
    EXPECT_EQ(RecordSettingsFileTime(ini), "2021-03-04 05:06");
    // A missing file records as an empty string.
    EXPECT_EQ(RecordSettingsFileTime(dir.filePath("missing.ini")), "");

    // A different time, so the restore can be seen.
    ASSERT_TRUE(setModified(ini, QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0))));
    ASSERT_TRUE(RestoreSettingsFileTime(ini, "2021-03-04 05:06"));
    EXPECT_EQ(modified(ini), BeforeToTheMinute);
    // The last-read time is set to the same minute as the modification time.
    EXPECT_EQ(QFileInfo(ini).lastRead(), BeforeToTheMinute);
    EXPECT_EQ(modified(ini).time().msec(), 0);

    for (const char* bad :
         {"", "2021-03-04", "2021-13-04 05:06", "04.03.2021 05:06", "2021-03-04 05:06:07", "garbage"}) {
        EXPECT_FALSE(RestoreSettingsFileTime(ini, bad)) << bad;
        EXPECT_EQ(modified(ini), BeforeToTheMinute) << bad;
    }
    // A missing file fails and is not created.
    EXPECT_FALSE(RestoreSettingsFileTime(dir.filePath("missing.ini"), "2021-03-04 05:06"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.ini")));
}

TEST(SystemSettings, VersionTextHasTwoOrThreeParts)
{
    struct Case {
        int major, minor, build, parts;
        const char* text;
    };
    // In the three-part form the build gets a leading 0 whatever its width: 3 gives 03, 15 gives
    // 015; any part count but 2 or 3 gives empty text.
    const Case cases[] = {
        {2, 1, 3, 3, "2.1.03"}, {2, 1, 3, 2, "2.1"}, {2, 1, 3, 4, ""},
        {2, 1, 3, 1, ""},       {2, 1, 3, 0, ""},    {10, 12, 15, 3, "10.12.015"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatVersionText(c.major, c.minor, c.build, c.parts), QString(c.text)) << c.parts;

    // Read from the running program, so only the form is checked, not the numbers.
    const QString two = GetFileVersionText(2);
    EXPECT_FALSE(two.isEmpty());
    // The three-part text is the two-part one plus a dot and the 0-prefixed build.
    EXPECT_TRUE(GetFileVersionText(3).startsWith(two + ".0"));
    EXPECT_EQ(GetFileVersionText(4), "");
}
