#include "sizing/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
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
