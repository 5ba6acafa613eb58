/*
 * Drives StartProgram end to end against a copied program folder, with non-interactive mode on so
 * questions go to a log that TakeNonInteractiveLog drains. The fixture tests check what a started
 * program holds: the splash gauge, the global context from sizing::BaseClass, the main window's
 * notebook and the removal of leftover update files. Broken copies of the folder check that a
 * failed start names the file or table at fault and leaves no context behind. The TMessageBox
 * tests cover how captions are picked from a semicolon list and how button widths follow a long
 * caption.
 */
#include "gui/core/AppServices.h"
#include "gui/core/FrmMainShell.h"
#include "gui/core/MessageBox.h"
#include "gui/core/SkinButton.h"
#include "gui/core/Startup.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/IniFile.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/locale/XMLLan.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gui;

namespace {

class StartupTest : public ::testing::Test {
  protected:
    // Order matters: the temporary folder must be valid and hold a copy of the program files
    // before it becomes the program folder. The log is drained so each test sees only the messages
    // it causes.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        sizing::SetProgramFolder(dir.path());
        SetNonInteractive(true);
        TakeNonInteractiveLog();
    }
    // Every test here wants StartProgram to return once the window is ready instead of running on,
    // so quitWhenReady is set and the other options keep their defaults.
    std::expected<StartedProgram, StartFailure> start()
    {
        StartOptions o;
        o.quitWhenReady = true;
        return StartProgram(o);
    }
    // Removed with the fixture, so each test starts from a fresh copy of the program files.
    QTemporaryDir dir;
};

} // namespace

TEST_F(StartupTest, FullStartFillsTheGaugeAndMakesTheContext)
{
    // Leftover files from an earlier update; the start is expected to delete both.
    testsupport::writeFile(dir.path(), "update.sh", "old");
    testsupport::writeFile(dir.path(), "VOXA.bak", "old");
    auto started = start();
    ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
    // The gauge reaches 100 only after every start step has run.
    EXPECT_EQ(started->splashGauge, 100);
    ASSERT_NE(sizing::BaseClass(), nullptr);
    EXPECT_EQ(sizing::BaseClass()->Language, "English");
    // Four notebook pages, with the first one selected.
    EXPECT_EQ(started->mainWindow->notebook()->count(), 4);
    EXPECT_EQ(started->mainWindow->notebook()->currentIndex(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("update.sh")));
    EXPECT_FALSE(QFile::exists(dir.filePath("VOXA.bak")));
    EXPECT_FALSE(started->mainWindow->settingsFileTime().isEmpty());
}

TEST_F(StartupTest, ThePreparationRegistersCommandsBeforeTheWindowShows)
{
    StartOptions o;
    o.quitWhenReady = true;
    TFrmMainShell* prepared = nullptr;
    bool shownWhenPrepared = true;
    // The callback gets the shell before it is shown. Registering the History command here is what
    // makes the skbHistory button enabled when the test checks it below.
    o.prepareMainWindow = [&](TFrmMainShell& shell) {
        prepared = &shell;
        shownWhenPrepared = shell.isVisible();
        shell.RegisterCommand(TFrmMainShell::TCommand::History, [](QWidget*) {});
    };
    auto started = StartProgram(o);
    ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
    EXPECT_EQ(prepared, started->mainWindow.get());
    EXPECT_FALSE(shownWhenPrepared);
    EXPECT_TRUE(started->mainWindow->findChild<TSkinButton*>("skbHistory")->isEnabled());
}

// With the font configuration read on a thread of its own, the start waits for
// it before the first text (the agreement's, or the splash's) and goes on to the
// end, whether the agreement is shown or not.
TEST_F(StartupTest, AStartWithTheFontPreparationWaitsForItAndEnds)
{
    // Both values of DisplayAgree are tried because either the agreement or the splash can be the
    // first text, and each must wait for the fonts.
    for (const bool agreement : {false, true}) {
        SCOPED_TRACE(agreement ? "with the agreement" : "without the agreement");
        // Written into the copied folder's settings file, which the next start reads.
        sizing::IniFile ini(sizing::SettingsFilePath());
        ASSERT_TRUE(ini.WriteBool("System", "DisplayAgree", agreement));
        TFontPreparation fonts;
        fonts.ApplicationReady();
        StartOptions o;
        o.quitWhenReady = true;
        o.fonts = &fonts;
        auto started = StartProgram(o);
        ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
        EXPECT_EQ(started->splashGauge, 100);
        fonts.Configured(); // answers at once once the configuration is read
        fonts.Finish();
        fonts.Configured(); // and after the thread has ended
    }
}

TEST_F(StartupTest, AStartThatCannotGoOnNamesWhatIsWrong)
{
    // Each case breaks one thing in a fresh copy and gives the text that the error message must
    // contain.
    const struct {
        const char* name;
        std::function<void(const QString&)> breakIt;
        const char* named;
    } cases[] = {
        {"no database", [](const QString& d) { QFile::remove(d + "/data/KRVData.db"); }, "KRVData.db"},
        {"empty database", [](const QString& d) { testsupport::writeFile(d, "data/KRVData.db", ""); },
         "KRVData.db"},
        {"table missing",
         [](const QString& d) {
             {
                 // The connection lives in the inner block so it is destroyed before
                 // removeDatabase runs; removing a name while a QSqlDatabase for it still exists
                 // leaves the connection in use.
                 QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "break");
                 db.setDatabaseName(d + "/data/KRVData.db");
                 db.open();
                 QSqlQuery(db).exec("drop table ParaInfo");
                 db.close();
             }
             QSqlDatabase::removeDatabase("break");
         },
         "ParaInfo"},
        {"no language file", [](const QString& d) { QFile::remove(d + "/Language/English.xml"); },
         "English.xml"},
        {"language file not well-formed",
         [](const QString& d) {
             // A root element that never closes, so the file exists but cannot be parsed.
             testsupport::writeFile(d, "Language/English.xml", "<?xml version=\"1.0\"?><Language>");
         },
         "English.xml"},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder, which replaces the fixture's as the program folder, so
        // one broken file never reaches the next case.
        QTemporaryDir d;
        ASSERT_TRUE(testsupport::CopyProgramFolder(d.path()));
        sizing::SetProgramFolder(d.path());
        c.breakIt(d.path());
        auto started = start();
        ASSERT_FALSE(started.has_value()) << c.name;
        // declined must stay false: these are failures, not a start that was declined.
        EXPECT_FALSE(started.error().declined) << c.name;
        EXPECT_TRUE(started.error().message.contains(c.named))
            << c.name << ": " << started.error().message.toStdString();
        // A failed start must not leave the global context set.
        EXPECT_EQ(sizing::BaseClass(), nullptr) << c.name;
    }
}

TEST_F(StartupTest, TheCloseQuestionIsAskedOnce)
{
    auto started = start();
    ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
    TFrmMainShell* w = started->mainWindow.get();
    w->show();
    // Drains what was logged while starting, so only the close questions are counted below.
    TakeNonInteractiveLog();
    QCloseEvent first;
    // The first close asks MSG0034 and is accepted. The second is accepted without asking again,
    // so the log holds exactly one question.
    QApplication::sendEvent(w, &first);
    EXPECT_TRUE(first.isAccepted());
    QCloseEvent second;
    QApplication::sendEvent(w, &second);
    EXPECT_TRUE(second.isAccepted());
    const QStringList asked = TakeNonInteractiveLog();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(sizing::BaseClass()->Lan().MessageText("MSG0034")));
}

TEST(MessageBox, CaptionsComeFromTheFieldsAndAnswersAreTheButtons)
{
    // The number is the position in the caption list where Yes starts, with No, OK and Cancel
    // following. With 1, Yes and No take entries 1 and 2; with 5 they take Save and Don't save;
    // below, OK takes entry 3, Fine. Only buttons in the mask exist, so mbOK gives null here.
    TMessageBox box("Exit?", "VOXA", mkWarning, true, 1, "Yes;No;OK;Cancel;Save;Don't save", mbYes | mbNo);
    ASSERT_NE(box.button(mbYes), nullptr);
    EXPECT_EQ(box.button(mbYes)->text(), "Yes");
    EXPECT_EQ(box.button(mbNo)->text(), "No");
    EXPECT_EQ(box.button(mbOK), nullptr);
    EXPECT_EQ(box.windowTitle(), "VOXA");

    TMessageBox save("Save?", "VOXA", mkWarning, true, 5, "Yes;No;OK;Cancel;Save;Don't save", mbYes | mbNo);
    EXPECT_EQ(save.button(mbYes)->text(), "Save");
    EXPECT_EQ(save.button(mbNo)->text(), "Don't save");

    TMessageBox ok("Done", "VOXA", mkInformation, true, 1, "Yes;No;Fine;Cancel", mbOK);
    EXPECT_EQ(ok.button(mbOK)->text(), "Fine");
    // Queued so the click runs inside exec's event loop; a direct call would come before exec
    // starts, and exec would then wait with no answer.
    QMetaObject::invokeMethod(ok.button(mbOK), "click", Qt::QueuedConnection);
    EXPECT_EQ(ok.exec(), int(mrOk));
    EXPECT_EQ(ok.answer(), int(mrOk));

    TMessageBox closed("x", "VOXA", mkWarning, true, 1, QString(), mbYes | mbNo);
    // Rejecting, as closing the window does, yields mrCancel even though the box has no Cancel
    // button.
    QMetaObject::invokeMethod(&closed, "reject", Qt::QueuedConnection);
    closed.exec();
    EXPECT_EQ(closed.answer(), int(mrCancel)) << "closed without a button";
}

TEST(MessageBox, ALongCaptionGivesAllButtonsOneWidthAndYesKeepsItsRightEdge)
{
    // With short captions, both buttons keep the fixed ButtonWidth.
    TMessageBox plain("x", "c", mkWarning, true, 1, "Yes;No", mbYes | mbNo);
    plain.adjustSize();
    const QRect yes0 = plain.button(mbYes)->geometry();
    const QRect no0 = plain.button(mbNo)->geometry();
    EXPECT_EQ(yes0.width(), TMessageBox::ButtonWidth);
    EXPECT_EQ(no0.width(), TMessageBox::ButtonWidth);

    const QString longYes = "Yes, show the terms of use again at every start";
    TMessageBox wide("x", "c", mkNone, false, 1, longYes + ";No", mbYes | mbNo);
    wide.adjustSize();
    QPushButton* yes = wide.button(mbYes);
    QPushButton* no = wide.button(mbNo);
    const int textWidth = QFontMetrics(yes->font()).horizontalAdvance(longYes);
    // The grown width is the caption's advance plus 5 pixels, and No takes the same width as Yes.
    EXPECT_EQ(yes->width(), textWidth + 5);
    EXPECT_EQ(no->width(), yes->width());
    // Yes grew to the left: its right edge keeps its distance to No.
    EXPECT_EQ(no->x() - (yes->x() + yes->width()), no0.x() - (yes0.x() + yes0.width()));
}

int main(int argc, char** argv)
{
    // Set before QApplication is created so the offscreen platform is chosen and the tests need no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
