#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sizing;

namespace {

// HOME pointed at a folder of the test's own for as long as it lives, so the
// per-user folders land there and not in the real home.
class ProgramFolderTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(program.isValid());
        oldHome = qgetenv("HOME");
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        // No user-dirs.dirs of the real user names the documents folder.
        qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
        oldFolder = ProgramFolder();
    }
    void TearDown() override
    {
        SetProgramFolder(oldFolder);
        qputenv("HOME", oldHome);
        if (oldData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QTemporaryDir home;
    QTemporaryDir program;
    QByteArray oldHome, oldData, oldConfig;
    QString oldFolder;
};

TEST_F(ProgramFolderTest, AWritableProgramFolderKeepsTheProgramsOwnFiles)
{
    SetProgramFolder(program.path());
    EXPECT_EQ(WritableFile("History.ini"), QDir(program.path()).filePath("History.ini"));
}

TEST_F(ProgramFolderTest, AProgramFolderThatCannotBeWrittenSendsThemToTheUsersDataFolder)
{
    // A folder that does not exist cannot be written, even by root.
    SetProgramFolder(program.filePath("gone"));
    const QString file = WritableFile("History.ini");
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_FALSE(user.isEmpty());
    EXPECT_TRUE(user.startsWith(home.path())) << user.toStdString();
    EXPECT_EQ(file, QDir(user).filePath("History.ini"));
    EXPECT_TRUE(QFileInfo(user).isDir()); // made for it
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// An installed program folder: System.ini with an old time, and the folder
// read-only (no write bit) or marked as a package installation.
class UserSettingsTest : public ProgramFolderTest {
  protected:
    enum class Folder { Writable, ReadOnly, Package };

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        installed = program.filePath("System.ini");
        ASSERT_TRUE(writeBytes(installed, Shipped));
        QFile f(installed);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(ShippedTime, QFileDevice::FileModificationTime));
        SetProgramFolder(program.path());
        userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        user = QDir(userFolder).filePath("System.ini");
    }
    void TearDown() override
    {
        QFile::setPermissions(program.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ProgramFolderTest::TearDown();
    }
    void make(Folder folder)
    {
        if (folder == Folder::Package) {
            ASSERT_TRUE(writeBytes(program.filePath(PackageMarkerName), "voxa\n"));
        }
        if (folder == Folder::ReadOnly) {
            ASSERT_TRUE(QFile::setPermissions(program.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                                  QFileDevice::ReadOther |
                                                                  QFileDevice::ExeOther));
        }
    }

    static constexpr char Shipped[] = "[System]\nDefaultLanguage=English\nAreaProduct=0\n";
    const QDateTime ShippedTime = QDateTime(QDate(2026, 3, 1), QTime(9, 30));
    QString installed, userFolder, user;
};

TEST_F(UserSettingsTest, AWritableProgramFolderKeepsItsOwnSettingsAndMakesNoUserFolder)
{
    EXPECT_TRUE(ProgramFolderWritable());
    EXPECT_EQ(PrepareUserSettings(), TUserSettings::ProgramFolder);
    EXPECT_FALSE(QFileInfo::exists(userFolder));
    EXPECT_EQ(SettingsFilePath(), installed);
    EXPECT_EQ(WritableSettingsFilePath(), installed);
    EXPECT_EQ(UserFilesFolder(), program.path());
}

// Read-only by its permissions, or writable (as for an administrator) but
// installed by a package: either way the user's files go to the user's folder.
TEST_F(UserSettingsTest, TheInstalledSettingsGoToTheUsersFolderAtTheFirstStart)
{
    for (const Folder folder : {Folder::ReadOnly, Folder::Package}) {
        SCOPED_TRACE(folder == Folder::ReadOnly ? "read-only folder" : "package installation");
        make(folder);
        EXPECT_FALSE(ProgramFolderWritable());
        EXPECT_EQ(InstalledByPackage(), folder == Folder::Package);
        EXPECT_EQ(SettingsFilePath(), installed) << "no copy before the start";

        EXPECT_EQ(PrepareUserSettings(), TUserSettings::Copied);
        ASSERT_TRUE(QFileInfo(user).isFile());
        EXPECT_EQ(readBytes(user), QByteArray(Shipped));
        EXPECT_EQ(QFileInfo(user).lastModified(), ShippedTime) << "the copy keeps the installed file's time";
        EXPECT_TRUE(QFileInfo(user).permissions() & QFileDevice::WriteOwner);

        // Every read and write of the settings and the program's own files goes there.
        EXPECT_EQ(SettingsFilePath(), user);
        EXPECT_EQ(WritableSettingsFilePath(), user);
        EXPECT_EQ(UserFilesFolder(), userFolder);
        EXPECT_EQ(WritableFile("History.ini"), QDir(userFolder).filePath("History.ini"));
        EXPECT_EQ(WritableFile("ChartTime.bmp"), QDir(userFolder).filePath("ChartTime.bmp"));
        EXPECT_EQ(readBytes(installed), QByteArray(Shipped)) << "the installed file is untouched";

        ASSERT_TRUE(QDir(userFolder).removeRecursively());
        QFile::setPermissions(program.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::remove(program.filePath(PackageMarkerName));
    }
}

TEST_F(UserSettingsTest, AnExistingUserFileIsNeverOverwritten)
{
    make(Folder::ReadOnly);
    ASSERT_TRUE(QDir().mkpath(userFolder));
    const QByteArray mine = "[System]\nDefaultLanguage=German\nAreaProduct=2\n";
    ASSERT_TRUE(writeBytes(user, mine));
    EXPECT_EQ(PrepareUserSettings(), TUserSettings::Kept);
    EXPECT_EQ(readBytes(user), mine);
    EXPECT_EQ(WritableSettingsFilePath(), user);
    EXPECT_EQ(readBytes(user), mine);

    // A second start after that copy keeps what the first run wrote.
    ASSERT_TRUE(QFile::remove(user));
    EXPECT_EQ(PrepareUserSettings(), TUserSettings::Copied);
    ASSERT_TRUE(writeBytes(user, mine));
    EXPECT_EQ(PrepareUserSettings(), TUserSettings::Kept);
    EXPECT_EQ(readBytes(user), mine);
}

TEST_F(UserSettingsTest, WithoutAUserFolderOrAnInstalledFileNothingIsCopied)
{
    make(Folder::ReadOnly);
    // A data folder under a plain file cannot be made, not even by root.
    ASSERT_TRUE(writeBytes(home.filePath("plain"), "x"));
    qputenv("XDG_DATA_HOME", home.filePath("plain/data").toUtf8());
    EXPECT_EQ(PrepareUserSettings(), TUserSettings::Failed);
    EXPECT_EQ(SettingsFilePath(), installed) << "the installed settings are still read";
    EXPECT_TRUE(WritableSettingsFilePath().isEmpty());
    EXPECT_TRUE(WritableFile("History.ini").isEmpty());
    qunsetenv("XDG_DATA_HOME");

    // No installed System.ini: the user folder is made, and the first write makes the file.
    QFile::setPermissions(program.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(QFile::remove(installed));
    make(Folder::ReadOnly);
    EXPECT_EQ(PrepareUserSettings(), TUserSettings::Failed);
    EXPECT_FALSE(QFileInfo::exists(user));
    EXPECT_EQ(WritableSettingsFilePath(), user);
}

TEST_F(ProgramFolderTest, DialogsStartInTheDocumentsFolderOrAtHomeWhenThereIsNone)
{
    EXPECT_EQ(QDir(DocumentsFolder()), QDir(home.path()));
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    EXPECT_EQ(QDir(DocumentsFolder()), QDir(home.filePath("Documents")));
}

// The per-user data folder is named after the application.
class CoreApplication : public ::testing::Environment {
  public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "voxa-folder-test";
        static char* argv[] = {name, nullptr};
        m_app = new QCoreApplication(argc, argv);
        QCoreApplication::setApplicationName("VOXA");
    }
    void TearDown() override { delete m_app; }

  private:
    QCoreApplication* m_app = nullptr;
};

const auto* const env = ::testing::AddGlobalTestEnvironment(new CoreApplication);

} // namespace
