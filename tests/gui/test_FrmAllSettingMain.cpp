/*
 * Tests that the main shell's Settings button opens the settings screen, and that language, unit
 * and scheme changes made there reach the running program. Each test copies the program folder
 * into a temporary directory, points the program at it, stamps System.ini's recorded time with
 * Remembered, and opens the shell with the save question answered Yes. runSettings clicks the
 * button and lets a polling timer act on the modal screen once it is active, then presses its OK.
 * Tests must call RegisterSettingsCommand before the button does anything. The tests then read
 * back the ini file, the base object and the shell's widgets.
 */
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmMainShell.h"
#include "gui/core/SkinButton.h"
#include "gui/settings/FrmAllSetting.h"
#include "gui/settings/SettingsCommand.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/IniFile.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Registered during static initialisation so the environment is set up before any test runs; the
// pointer is kept only so the call is made.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

class SettingsFromMainWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test writes to its own copy, so saved settings never leak into the source folder or
        // into another test.
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        sizing::SetProgramFolder(dir.path());
        ini = sizing::ProgramFile("System.ini");
        // Later checks compare against this stamp to show that saving settings leaves the file's
        // recorded time unchanged.
        ASSERT_TRUE(sizing::RestoreSettingsFileTime(ini, Remembered));
        SetNonInteractive(true); // the save question answers Yes
        // Discards anything logged earlier, so later log reads see only this test's messages.
        TakeNonInteractiveLog();
        app = std::make_unique<TApplication>();
        auto created = TFrmMainShell::Create(*app);
        ASSERT_TRUE(created.has_value()) << created.error().toStdString();
        shell = std::move(*created);
        shell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    }
    void TearDown() override
    {
        // The shell goes before the application it was created from, the reverse of construction.
        shell.reset();
        app.reset();
        SetNonInteractive(false);
    }
    // Looked up by object name on each call, so it follows the shell currently held.
    TSkinButton* settingsButton() const { return shell->findChild<TSkinButton*>("skbOtherSet"); }
    // Presses Settings; work runs on the open screen, then its OK is pressed.
    void runSettings(const std::function<void(TFrmAllSetting&)>& work)
    {
        // Guards against running the work twice if the timer ticks again before the screen has
        // closed.
        bool ran = false;
        QTimer driver;
        driver.setInterval(5);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            // Null until the settings screen is the active modal widget, so early ticks do
            // nothing.
            auto* screen = qobject_cast<TFrmAllSetting*>(QApplication::activeModalWidget());
            if (!screen || ran) return;
            ran = true;
            work(*screen);
            screen->BitBtnCloseClick();
        });
        driver.start();
        // The check below holds only because the screen runs modally inside this signal, so the
        // timer has already acted when the emit returns.
        Q_EMIT settingsButton()->clicked();
        EXPECT_TRUE(ran);
    }

    static constexpr const char* Remembered = "2021-06-07 08:09";
    QTemporaryDir dir;
    QString ini;
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TFrmMainShell> shell;
};

} // namespace

TEST_F(SettingsFromMainWindow, TheButtonWaitsForItsRegistration)
{
    // Disabled until the command is registered on the shell.
    EXPECT_FALSE(settingsButton()->isEnabled());
    RegisterSettingsCommand(*shell);
    EXPECT_TRUE(settingsButton()->isEnabled());
    // The hint is the shell's entry in the loaded language file.
    EXPECT_EQ(settingsButton()->Hint(),
              sizing::BaseClass()->Lan().FormText("FrmMainShell", "skbOtherSet.Hint"));
}

TEST_F(SettingsFromMainWindow, ANewLanguageTranslatesTheMainWindowAgain)
{
    RegisterSettingsCommand(*shell);
    auto* newButton = shell->findChild<TSkinButton*>("skbNew");
    ASSERT_EQ(newButton->Caption(), "New");
    runSettings([](TFrmAllSetting& s) {
        s.BitBtnLanguageClick();
        auto* list = s.findChild<QTreeWidget*>("lvLanguage");
        list->setCurrentItem(list->topLevelItem(6)); // German
    });
    sizing::TBaseClass& base = app->Base();
    EXPECT_EQ(base.Language, "German");
    EXPECT_TRUE(base.Lan().filePath().endsWith("German.xml"));
    EXPECT_EQ(newButton->Caption(), "Neu");
    EXPECT_EQ(settingsButton()->Caption(), "Einstellungen");
    // The version label is rebuilt with the translated prefix as well.
    EXPECT_EQ(shell->findChild<QLabel*>("LblVersion")->text(), "Version: " + base.Version);
    EXPECT_EQ(base.HelpTopic, "3.htm");
    // The settings written, and the file keeps its start-up time.
    const sizing::IniFile file(ini);
    EXPECT_EQ(file.ReadString("System", "UnitFreedom", ""), "1");
    EXPECT_EQ(file.ReadString("System", "DefaultSchemeID", ""), "0");
    // Both the file's record and the shell's own copy still hold the stamp set in SetUp.
    EXPECT_EQ(sizing::RecordSettingsFileTime(ini), Remembered);
    EXPECT_EQ(shell->settingsFileTime(), Remembered);

    // And back: the screen opens in the new language.
    runSettings([](TFrmAllSetting& s) {
        EXPECT_EQ(s.findChild<QPushButton*>("BitBtnClose")->text(), "OK");
        s.BitBtnLanguageClick();
        auto* list = s.findChild<QTreeWidget*>("lvLanguage");
        list->setCurrentItem(list->topLevelItem(3)); // English
    });
    EXPECT_EQ(newButton->Caption(), "New");
}

TEST_F(SettingsFromMainWindow, NewSchemesAndValuesReachTheUnitManager)
{
    RegisterSettingsCommand(*shell);
    sizing::TBaseClass& base = app->Base();
    // Counted before the screen opens, so the single insert below shows up as exactly one more
    // row.
    const int schemeRows = base.UnitManage().SchemeTable().rowCount();
    runSettings([](TFrmAllSetting& s) {
        auto* units = s.findChild<QComboBox*>("cboUnitList");
        units->setCurrentIndex(0);
        s.cboUnitListChange();
        s.PostValueRow(0, "1", "7.5"); // stroke (rod) in mm
        // A scheme's item written on the screen's transaction, as its steps do.
        EXPECT_TRUE(
            sizing::BaseClass()->DM().Execute("INSERT INTO UnitSchemeDetail VALUES (77, 1, 1, 1, 1)"));
    });
    // What the next condition screen of the family loads.
    base.UnitManage().LoadSeriesParameters(1);
    const sizing::TSinglePara* stroke = base.UnitManage().FindParameter(1, 10);
    // FindParameter returns null when the loaded series lacks the parameter, so the test stops
    // before dereferencing.
    ASSERT_NE(stroke, nullptr);
    EXPECT_TRUE(stroke->Units[0].PopValues.contains(7.5));
    EXPECT_EQ(base.UnitManage().SchemeTable().rowCount(), schemeRows + 1);
    EXPECT_EQ(sizing::RecordSettingsFileTime(ini), Remembered);
}

TEST_F(SettingsFromMainWindow, ALanguageFileThatCannotBeReadKeepsTheWindowAsItIs)
{
    RegisterSettingsCommand(*shell);
    // An unterminated root element, so loading German.xml fails.
    testsupport::writeFile(dir.path(), "Language/German.xml", "<?xml version=\"1.0\"?><broken>");
    runSettings([](TFrmAllSetting& s) {
        s.BitBtnLanguageClick();
        auto* list = s.findChild<QTreeWidget*>("lvLanguage");
        list->setCurrentItem(list->topLevelItem(6)); // German
    });
    // The language name, the loaded file and the captions all stay English after the failed
    // switch.
    EXPECT_EQ(app->Base().Language, "English");
    EXPECT_TRUE(app->Base().Lan().isLoaded());
    EXPECT_EQ(shell->findChild<TSkinButton*>("skbNew")->Caption(), "New");
}
