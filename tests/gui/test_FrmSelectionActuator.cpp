/*
 * Drives the actuator condition screen with real mouse clicks and keys inside a test host, then
 * checks the screen's widgets, the condition record held by the sizing base, and which page the
 * host shows. The suite copies the program folder once, adds the screen's language entries if they
 * are missing, and opens one application over that copy. Each test starts a fresh flow through
 * open(), which also sets the fixture's screen pointer that every child lookup searches. Messages
 * the screen would show are read back as text from TakeNonInteractiveLog, so a test compares them
 * with the language file's texts.
 */
#include "gui/actuator/ActuatorFlow.h"
#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/actuator/FrmSelectionActuator.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/Panel.h"
#include "gui/core/PictureTools.h"
#include "gui/core/SkinButton.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/result/FrmResult.h"
#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/actuator/Curves.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/XMLLan.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"
#include "support/WorkScreens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace gui;

namespace {

// Registering at static initialisation puts the Qt environment in place before any test runs; the
// variable only exists so that the call is made, and gtest owns the environment it is given.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// The entries the tests lean on, for a language file that does not carry the
// screen yet; a file that has the screen is used as it is.
const char* const ScreenEntries = R"(    <FrmSelectionActuator>
      <Item ItemName="LblTemperature.Caption" value="Ambient temperature"/>
      <Item ItemName="LblModel_No.Caption" value="Model number"/>
      <Item ItemName="LblStroke.Caption" value="Stroke"/>
      <Item ItemName="LblTime_Ratio.Caption" value="Duty ratio"/>
      <Item ItemName="CmbMs.Items.Count" value="5"/>
      <Item ItemName="CmbMs.Items.Strings[0]" value="Horizontal"/>
      <Item ItemName="CmbMs.Items.Strings[1]" value="Wall mounting"/>
      <Item ItemName="CmbMs.Items.Strings[2]" value="Vertical"/>
      <Item ItemName="CmbMs.Items.Strings[3]" value="Vertical, pushing upward"/>
      <Item ItemName="CmbMs.Items.Strings[4]" value="Vertical, pushing downward"/>
      <Item ItemName="CBRepeatability.Items.Count" value="3"/>
      <Item ItemName="CBRepeatability.Items.Strings[0]" value="±0.02 mm"/>
      <Item ItemName="CBRepeatability.Items.Strings[1]" value="±0.05 mm"/>
      <Item ItemName="CBRepeatability.Items.Strings[2]" value="±0.08 mm"/>
    </FrmSelectionActuator>
)";

// Reads the copied English language file and leaves it as it is when it already has the screen's
// section. Otherwise it inserts ScreenEntries just before the forms' closing tag and writes the
// file back.
void AddScreenEntries(const QString& programFolder)
{
    const QString path = programFolder + "/Language/English.xml";
    QFile f(path);
    // A failed ASSERT in a void helper only returns from the helper, so the suite setup goes on
    // with an unpatched file.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    f.close();
    if (xml.contains("<FrmSelectionActuator>")) return;
    // The two spaces are part of the match, so the inserted block, which opens with its own indent
    // and ends with a newline, sits on its own lines just above the closing tag. A missing tag
    // gives -1, which the next check rejects, as it also rejects position 0.
    const qsizetype at = xml.indexOf("  </Forms>");
    ASSERT_GT(at, 0);
    xml.insert(at, ScreenEntries);
    testsupport::writeFile(programFolder, "Language/English.xml", xml);
}

// One application object over a copy of the program folder for the suite, and
// the screens' host without the main window; every test opens a fresh flow.
class FrmSelectionActuatorTest : public ::testing::Test {
  protected:
    // The order matters: copy the folder, patch its language file, point the program at the copy,
    // and only then open the application. The host window must be exposed before any test sends
    // mouse clicks to its widgets.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(s_dir->path()));
        AddScreenEntries(s_dir->path());
        sizing::SetProgramFolder(s_dir->path());
        // Turned on before the application opens, so that no message waits for a user and every
        // message goes to the log the tests drain.
        SetNonInteractive(true);
        auto app = TApplication::Opened();
        ASSERT_TRUE(app.has_value()) << app.error().toStdString();
        // The opened result hands over its pointer here, and the fixture owns it until
        // TearDownTestSuite deletes it.
        s_app = app->release();
        s_host = new testsupport::TestHost(*s_app);
        s_host->Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s_host->Window()));
    }
    // settle first lets deferred deletions run. The flow is then destroyed before the host, and
    // the host before the application, because the flow was built on both and the host on the
    // application.
    static void TearDownTestSuite()
    {
        settle();
        s_flow.reset();
        delete s_host;
        s_host = nullptr;
        delete s_app;
        s_app = nullptr;
        delete s_dir;
        s_dir = nullptr;
        SetNonInteractive(false);
    }
    // Draining the log here means each test sees only its own messages. If suite setup failed,
    // s_app is null and every test stops at once.
    void SetUp() override
    {
        ASSERT_NE(s_app, nullptr);
        TakeNonInteractiveLog();
    }
    // Frees this test's screens and flow, and puts the application back in select mode whatever
    // mode the test used.
    void TearDown() override
    {
        s_host->FreeScreens();
        s_flow.reset();
        s_app->SetWorkMode(wmActuatorSelect);
    }

    static testsupport::TestHost* host() { return s_host; }
    static TWorkHost::TPage page() { return s_host->Page(); }
    static sizing::TBaseClass& base() { return *sizing::BaseClass(); }
    static void settle()
    {
        // Three passes also run events that were posted while earlier ones were being handled,
        // such as a list rebuilt by a change handler.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // Screens freed by New go now, as the event loop would let them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // New in a mode, as the main window's button does it: the screens of the
    // last flow are freed and the mode's flow starts afresh.
    TFrmSelectionActuator* open(int mode, bool restoreFromHistory = false,
                                TActuatorFlow::FormStateRestorer restorer = {})
    {
        // Screens of the last flow are freed before the mode is set and the new flow is built, so
        // that the flow is constructed under the new mode.
        s_host->FreeScreens();
        s_app->SetWorkMode(mode);
        s_flow = std::make_unique<TActuatorFlow>(*s_app, *s_host);
        // Both settings go in before Start, because the restorer runs and the flow can move on to
        // the series page inside Start itself, as the history test shows. The cast yields null if
        // the first screen is of another type.
        s_flow->RestoreFromHistory = restoreFromHistory;
        s_flow->SetFormStateRestorer(std::move(restorer));
        auto* s = qobject_cast<TFrmSelectionActuator*>(s_flow->Start());
        settle();
        screen = s;
        return s;
    }

    template <class W> W* child(const char* name) const
    {
        // findChild searches all descendants by object name. A missing name is reported as a
        // failure and null is returned, while the test goes on.
        W* w = screen->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* box(const char* name) const { return child<QComboBox>(name); }
    TSpeedButtonEx* unit(const char* name) const { return child<TSpeedButtonEx>(name); }
    // Visibility is judged relative to the screen, so a panel counts as shown if it would be
    // visible whenever the screen is.
    bool shown(const char* name) const { return child<QWidget>(name)->isVisibleTo(screen); }

    void click(const char* name) const
    {
        QWidget* w = child<QWidget>(name);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        settle();
    }
    // Same as click, but typed to the skin button so that a misnamed Next fails at the lookup.
    void clickNext() const
    {
        auto* next = child<TSkinButton>("SkbNext");
        QTest::mouseClick(next, Qt::LeftButton, Qt::NoModifier, next->rect().center());
        settle();
    }
    // Chooses an item of a fixed list as the user does, by keyboard.
    void choose(const char* name, int index) const
    {
        QComboBox* b = box(name);
        // One key press per step, so that every item on the way also becomes current and fires its
        // change handlers. For example, going from 0 to 2 is two Key_Down presses.
        while (b->currentIndex() < index)
            QTest::keyClick(b, Qt::Key_Down);
        while (b->currentIndex() > index)
            QTest::keyClick(b, Qt::Key_Up);
        settle();
    }
    // Replaces a value field's text by typing.
    void type(const char* name, const QString& text) const
    {
        QComboBox* b = box(name);
        // Clearing by keys rather than setText makes the change arrive as user editing. An empty
        // text leaves the field empty, which the empty-stroke case relies on.
        b->lineEdit()->selectAll();
        QTest::keyClick(b->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(b->lineEdit(), text);
        settle();
    }
    void focusWindow() const
    {
        // Checks that depend on focus, such as Return moving on to the next field, need the host
        // window to be the active one.
        QApplication::setActiveWindow(s_host->Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(s_host->Window()));
    }
    QStringList items(const char* name) const
    {
        QStringList out;
        QComboBox* b = box(name);
        for (int i = 0; i < b->count(); ++i)
            out << b->itemText(i);
        return out;
    }
    // value() gives an empty string for an entry outside the screen's mounting names.
    QString mounting(int entry) const { return screen->MountingNames().value(entry); }

    // Sets a column of every Actuator row for the length of a test.
    struct TColumnChange {
        QString restore;
        TColumnChange(const QString& set, QString restoreSql) : restore(std::move(restoreSql))
        {
            EXPECT_TRUE(base().DM().Execute(set)) << base().DM().lastError().toStdString();
        }
        ~TColumnChange() { base().DM().Execute(restore); }
    };

    static QTemporaryDir* s_dir;
    static TApplication* s_app;
    static testsupport::TestHost* s_host;
    static std::unique_ptr<TActuatorFlow> s_flow;
    TFrmSelectionActuator* screen = nullptr;
};

// Static members are defined here, and they live for the whole suite, across all tests.
QTemporaryDir* FrmSelectionActuatorTest::s_dir = nullptr;
TApplication* FrmSelectionActuatorTest::s_app = nullptr;
testsupport::TestHost* FrmSelectionActuatorTest::s_host = nullptr;
std::unique_ptr<TActuatorFlow> FrmSelectionActuatorTest::s_flow;

} // namespace

TEST_F(FrmSelectionActuatorTest, EachConditionCaseShowsItsPageAndPanels)
{
    // The seven cases the screen offers, reached by clicks; the panels shown and the mountings offered.
    struct Case {
        const char* name;
        const char* typePicture;
        bool pushing;
        bool noGuide;
        int conditionCase;
        std::set<std::string> panels;
        std::vector<int> mountings;
    };
    const Case cases[] = {
        {"rod positioning, guide",
         "ImgQdr",
         false,
         false,
         1,
         {"PnlGuide", "PnlCondition2", "Pnlm", "PnlV"},
         {0, 2}},
        {"rod positioning, no guide",
         "ImgQdr",
         false,
         true,
         2,
         {"PnlGuide", "PnlCondition2", "Pnlm", "PnlV", "PnlFirstCondition2"},
         {0, 2}},
        {"rod pushing, guide",
         "ImgQdr",
         true,
         false,
         3,
         {"PnlGuide", "PnlFirstCondition1", "PnlCondition2", "PnlV"},
         {0, 2}},
        {"rod pushing, no guide",
         "ImgQdr",
         true,
         true,
         4,
         {"PnlGuide", "PnlFirstCondition1", "PnlFirstCondition2", "PnlCondition2", "PnlV"},
         {0, 2}},
        {"slider",
         "ImgQds",
         false,
         false,
         5,
         {"PnlDrive", "PnlCondition2", "Pnlm", "PnlV", "PnlThreeCondition"},
         {0, 1, 2}},
        {"slide table positioning",
         "ImgQdt",
         false,
         false,
         7,
         {"PnlCondition2", "Pnlm", "PnlV", "PnlThreeCondition"},
         {0, 1, 2}},
        {"slide table pushing",
         "ImgQdt",
         true,
         false,
         8,
         {"PnlFirstCondition1", "PnlCondition2", "PnlV"},
         {0, 3, 4}},
    };
    const char* const panels[] = {
        "PnlDrive", "PnlGuide", "PnlFirstCondition1", "PnlFirstCondition2", "PnlCondition2",
        "Pnlm",     "PnlV",     "PnlThreeCondition",  "PnlModel_No"};
    open(wmActuatorSelect);
    // All cases run in turn on one screen, so each case also checks that switching from the
    // previous case updates everything. The guide radio exists only for the rod picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(c.typePicture);
        click(c.pushing ? "RdoUse2" : "RdoUse1");
        // Compared as std::string because c.typePicture is a char pointer, and comparing pointers
        // would test addresses.
        if (c.typePicture == std::string("ImgQdr")) click(c.noGuide ? "RdoNo" : "RdoIn");
        // Condition cases are numbered 1 to 8 with no 6, and the mounting stack shows page case −
        // 1. For example, slide table pushing is case 8 and page 7.
        EXPECT_EQ(screen->ConditionCase(), c.conditionCase);
        EXPECT_EQ(child<QStackedWidget>("MountingPosition")->currentIndex(), c.conditionCase - 1);
        // Each panel of the full list is checked both ways: it is shown exactly when the case's
        // set names it.
        for (const char* p : panels)
            EXPECT_EQ(shown(p), c.panels.count(p) == 1) << p;
        QStringList expected;
        for (int entry : c.mountings)
            expected << mounting(entry);
        EXPECT_EQ(items("CmbMs"), expected);
        // Each mounting item has its picture, marked when chosen.
        EXPECT_TRUE(screen->IsMarked(c.conditionCase - 1, box("CmbMs")->currentIndex()));
    }
}

TEST_F(FrmSelectionActuatorTest, LayoutDetailsOfTheRod)
{
    open(wmActuatorSelect);
    // L is asked only horizontally; under work mass and speed when positioning, above speed when pushing.
    click("RdoNo");
    click("ImgS1U1NoMS2");
    // The wall and vertical pictures of the rod both come after horizontal, and this one is
    // expected to select mounting entry 2.
    EXPECT_EQ(box("CmbMs")->currentText(), mounting(2));
    EXPECT_FALSE(shown("PnlFirstCondition2"));
    click("ImgS1U1NoMS1");
    EXPECT_TRUE(shown("PnlFirstCondition2"));
    // Activating the layout first makes the y positions match the panels now shown, before they
    // are compared.
    screen->layout()->activate();
    settle();
    EXPECT_GT(child<QWidget>("PnlFirstCondition2")->y(), child<QWidget>("PnlCondition2")->y());
    click("RdoUse2");
    settle();
    EXPECT_LT(child<QWidget>("PnlFirstCondition2")->y(), child<QWidget>("PnlCondition2")->y());

    // Hidden panels take no room.
    const int rodPushing = child<QWidget>("PnlLoadCondition")->sizeHint().height();
    click("RdoUse1");
    click("RdoIn");
    const int rodPositioning = child<QWidget>("PnlLoadCondition")->sizeHint().height();
    click("ImgQds");
    const int slider = child<QWidget>("PnlLoadCondition")->sizeHint().height();
    EXPECT_LT(rodPositioning, rodPushing);
    EXPECT_LT(rodPositioning, slider);

    // The slider offers no pushing.
    click("ImgQdr");
    click("RdoUse2");
    click("ImgQds");
    // After pushing on the rod, choosing the slider disables the pushing radio and moves the
    // choice back to positioning.
    EXPECT_FALSE(child<QRadioButton>("RdoUse2")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>("RdoUse1")->isChecked());
    click("ImgQdt");
    EXPECT_TRUE(child<QRadioButton>("RdoUse2")->isEnabled());
}

TEST_F(FrmSelectionActuatorTest, UnitButtonsAreBoundToTheirParametersWithTheirDefaults)
{
    open(wmActuatorSelect);
    const struct {
        const char* box;
        const char* button;
        int paraId;
        const char* text; // the standard value at the field's default position
    } fields[] = {
        {"CBStroke", "SBStroke", 10, "50"},
        {"CBTemperature", "SBTemperature", 20, "20"},
        {"CBm", "SBm", 30, "3"},
        {"CBV", "SBV", 40, "200"},
        {"CBa1", "SBa1", 50, "2000"},
        {"CBa2", "SBa2", 60, "2000"},
        {"CBF", "SBF", 70, "10"},
        {"CBm_jig", "SBm_jig", 90, "0.5"},
        {"CBL", "SBL", 110, "0"},
        {"CBLx", "SBLx", 120, "10"},
        {"CBLy", "SBLy", 130, "10"},
        {"CBLz", "SBLz", 140, "10"},
    };
    // Every field's button is family 1 and has its own parameter id, and it is tied to its box.
    // Its current number equals the default text, for example 50 for the stroke.
    for (const auto& f : fields) {
        SCOPED_TRACE(f.box);
        EXPECT_EQ(unit(f.button)->Family(), 1);
        EXPECT_EQ(unit(f.button)->ParaId(), f.paraId);
        EXPECT_EQ(unit(f.button)->ComboBox(), box(f.box));
        EXPECT_EQ(box(f.box)->currentText(), f.text);
        EXPECT_DOUBLE_EQ(unit(f.button)->CurNum(), QString(f.text).toDouble());
    }
    // The duty ratio is a plain line edit, so its button is tied to a text field and not to a
    // combo box.
    EXPECT_EQ(unit("SBTimRatio")->ParaId(), 100);
    EXPECT_EQ(unit("SBTimRatio")->TextField(), child<QWidget>("CBTime_Ratio"));
    EXPECT_EQ(child<QLineEdit>("CBTime_Ratio")->text(), "15");
    // Every picture of the screen was found.
    for (QLabel* picture : screen->findChildren<QLabel*>()) {
        if (picture->objectName().startsWith("Img")) {
            EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
        }
    }
}

TEST_F(FrmSelectionActuatorTest, PicturesMarkTheChosenMountingAndFrameTheType)
{
    open(wmActuatorSelect);
    EXPECT_EQ(base().HelpTopic, "4-1-1.htm");
    auto* vertical = child<QLabel>("ImgS1U1INMS2");
    const QImage drawn = vertical->pixmap().toImage();
    ASSERT_FALSE(drawn.isNull());
    // The corner pixel tells the two states apart: white when the picture is not marked, black
    // once it is marked and inverted.
    EXPECT_EQ(QColor(drawn.pixel(2, 2)), QColor(Qt::white));
    click("ImgS1U1INMS2");
    EXPECT_EQ(box("CmbMs")->currentIndex(), 1);
    EXPECT_TRUE(screen->IsMarked(0, 1));
    EXPECT_FALSE(screen->IsMarked(0, 0));
    // Marked means inverted; the screen hands on the picture as drawn.
    EXPECT_EQ(QColor(vertical->pixmap().toImage().pixel(2, 2)), QColor(Qt::black));
    // Both sides are converted to RGB32 so that a difference in pixel format alone cannot fail the
    // comparison. What is handed on is the unmarked picture.
    EXPECT_EQ(screen->MountingPicture().toImage().convertToFormat(QImage::Format_RGB32),
              drawn.convertToFormat(QImage::Format_RGB32));
    // The list chooses the pictures on every page that has one.
    choose("CmbMs", 0);
    EXPECT_TRUE(screen->IsMarked(0, 0));
    // Page 4 is the slider's page (case 5), which is not the page shown, yet it follows the list
    // too.
    EXPECT_TRUE(screen->IsMarked(4, 0));
    EXPECT_EQ(QColor(vertical->pixmap().toImage().pixel(2, 2)), QColor(Qt::white));

    // One blue frame, around the chosen type.
    click("ImgQdt");
    // CurrentFocusFrame is expected to give the one frame drawn around the type picture that was
    // clicked last.
    QWidget* frame = CurrentFocusFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), child<QWidget>("ImgQdt")->parentWidget());
    EXPECT_TRUE(frame->geometry().contains(child<QWidget>("ImgQdt")->geometry()));
    EXPECT_FALSE(frame->geometry().intersects(child<QWidget>("ImgQdr")->geometry()));
}

TEST_F(FrmSelectionActuatorTest, SecondDriveRemovesTheVerticalMounting)
{
    open(wmActuatorSelect);
    click("ImgQds");
    // The stroke parameter depends on type and drive: 10 for the rod, 11 and 12 for the slider's
    // first and second drive, and 13 for the slide table.
    EXPECT_EQ(unit("SBStroke")->ParaId(), 11);
    click("ImgS2U1MS3");
    EXPECT_EQ(box("CmbMs")->currentText(), mounting(2));
    choose("CmbDrive", 1);
    EXPECT_EQ(items("CmbMs"), QStringList({mounting(0), mounting(1)}));
    EXPECT_EQ(box("CmbMs")->currentIndex(), 0);
    EXPECT_TRUE(screen->IsMarked(4, 0));
    // The second drive drops the third mounting. Its picture is disabled, and the choice moves
    // back to the first item.
    EXPECT_FALSE(child<QLabel>("ImgS2U1MS3")->isEnabled());
    EXPECT_EQ(unit("SBStroke")->ParaId(), 12);
    // A click on the removed picture chooses nothing.
    click("ImgS2U1MS3");
    EXPECT_EQ(box("CmbMs")->currentIndex(), 0);
    // Choosing the type again keeps the drive's mountings.
    choose("CmbStyle", 1);
    // Moving off the current type and back runs the type change twice. The drive's shorter list
    // must survive that.
    QTest::keyClick(box("CmbStyle"), Qt::Key_Down);
    QTest::keyClick(box("CmbStyle"), Qt::Key_Up);
    EXPECT_EQ(items("CmbMs").size(), 2);

    choose("CmbDrive", 0);
    EXPECT_EQ(items("CmbMs"), QStringList({mounting(0), mounting(1), mounting(2)}));
    EXPECT_TRUE(child<QLabel>("ImgS2U1MS3")->isEnabled());
    EXPECT_EQ(unit("SBStroke")->ParaId(), 11);

    // The rod picture starts the first drive again, and the slider offers vertical with it.
    choose("CmbDrive", 1);
    // Going to the rod and back to the slider puts the drive back at its first item, so the third
    // mounting and parameter 11 return.
    click("ImgQdr");
    click("ImgQds");
    EXPECT_EQ(box("CmbDrive")->currentIndex(), 0);
    EXPECT_TRUE(child<QLabel>("ImgS2U1MS3")->isEnabled());
    EXPECT_EQ(items("CmbMs").size(), 3);
    EXPECT_EQ(unit("SBStroke")->ParaId(), 11);
}

TEST_F(FrmSelectionActuatorTest, TypeChangeResetsValuesAndKeepsTheMountingText)
{
    open(wmActuatorSelect);
    EXPECT_EQ(box("CBTemperature")->currentText(), "20");
    EXPECT_EQ(box("CBm")->currentText(), "3");
    EXPECT_EQ(box("CBV")->currentText(), "200");
    EXPECT_EQ(box("CBStroke")->currentText(), "50");
    // Typed values are taken by the unit buttons at once, as their current numbers show.
    type("CBTemperature", "35");
    type("CBm", "12");
    type("CBStroke", "120");
    EXPECT_DOUBLE_EQ(unit("SBTemperature")->CurNum(), 35);
    EXPECT_DOUBLE_EQ(unit("SBStroke")->CurNum(), 120);
    EXPECT_DOUBLE_EQ(unit("SBStroke")->DefNum(), 150);
    click("ImgS1U1INMS2");
    ASSERT_EQ(box("CmbMs")->currentText(), mounting(2));

    // A type change puts every value back to the new type's default (stroke 25 on the slide
    // table). The mounting text is kept because the new list still holds it, here as item 2 of
    // page 6.
    click("ImgQdt");
    EXPECT_EQ(box("CmbMs")->currentText(), mounting(2));
    EXPECT_TRUE(screen->IsMarked(6, 2));
    EXPECT_EQ(box("CBTemperature")->currentText(), "20");
    EXPECT_DOUBLE_EQ(unit("SBTemperature")->CurNum(), 20);
    EXPECT_EQ(box("CBm")->currentText(), "3");
    EXPECT_DOUBLE_EQ(unit("SBm")->CurNum(), 3);
    EXPECT_EQ(box("CBStroke")->currentText(), "25");
    EXPECT_EQ(unit("SBStroke")->ParaId(), 13);

    // A list without the text falls back to horizontal.
    click("RdoUse2");
    EXPECT_EQ(box("CmbMs")->currentText(), mounting(0));
    // A mounting chosen on the pushing list is again missing from the rod's list when the type
    // changes, so the rod also ends on horizontal.
    click("ImgS3U2MS2");
    click("ImgQdr");
    EXPECT_EQ(box("CmbMs")->currentText(), mounting(0));
}

TEST_F(FrmSelectionActuatorTest, AccelerationFieldsFollowTheirCheckBoxes)
{
    open(wmActuatorSelect);
    // Both accelerations start disabled. Each one is enabled only by its own check box.
    EXPECT_FALSE(box("CBa1")->isEnabled());
    EXPECT_FALSE(unit("SBa1")->isEnabled());
    EXPECT_FALSE(box("CBa2")->isEnabled());
    click("CBka1");
    EXPECT_TRUE(box("CBa1")->isEnabled());
    EXPECT_TRUE(unit("SBa1")->isEnabled());
    EXPECT_FALSE(box("CBa2")->isEnabled());
    type("CBa1", "1000");
    // Only a1 was enabled and changed. a2 still goes into the record, with the default that its
    // disabled field shows.
    ASSERT_TRUE(screen->FillConditions(false));
    EXPECT_DOUBLE_EQ(base().ConditionJudge.a1, 1000);
    EXPECT_DOUBLE_EQ(base().ConditionJudge.a2, 2000); // the disabled field's default
}

TEST_F(FrmSelectionActuatorTest, NextWithCodeZeroOpensTheSeriesScreenForTheEnginesFilter)
{
    struct Case {
        const char* name;
        const char* typePicture;
        bool pushing;
        int drive; // item of CmbDrive
        const char* mountingPicture;
        const char* series;
        int typeId;
        int conditionCase;
        double strokeStd; // the stroke 70 on the type's list of standard strokes
    };
    const Case cases[] = {
        {"rod", "ImgQdr", false, 0, "ImgS1U1INMS1", "QDR", 1, 1, 100},
        {"rod pushing, vertical", "ImgQdr", true, 0, "ImgS1U2INMS2", "QDR", 1, 3, 100},
        {"slider, belt, wall", "ImgQds", false, 0, "ImgS2U1MS2", "QDS", 2, 5, 100},
        {"slider, ball screw", "ImgQds", false, 1, "ImgS2U1MS1", "QDS", 2, 5, 100},
        {"slide table", "ImgQdt", false, 0, "ImgS3U1MS1", "QDT", 3, 7, 75},
        {"slide table pushing down", "ImgQdt", true, 0, "ImgS3U2MS3", "QDT", 3, 8, 75},
    };
    // Each case starts a new flow, sets type, use, drive, mounting and a stroke of 70, then
    // presses Next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(wmActuatorSelect);
        click(c.typePicture);
        if (c.pushing) click("RdoUse2");
        choose("CmbDrive", c.drive);
        click(c.mountingPicture);
        // Pushing cases need a force, so they enter 20 and later expect it in the record.
        if (c.pushing) type("CBF", "20");
        type("CBStroke", "70");
        TakeNonInteractiveLog();
        clickNext();
        // An empty log means Next ran without any message.
        EXPECT_EQ(TakeNonInteractiveLog(), QStringList());

        const sizing::TConditionJudge& record = base().ConditionJudge;
        EXPECT_EQ(record.Series, c.series);
        EXPECT_EQ(record.TypeID, c.typeId);
        EXPECT_DOUBLE_EQ(record.Stroke, 70);
        // The stroke is kept as typed, while StrokeStd takes the type's standard stroke for 70:
        // 100 for the rod and the slider, and 75 for the slide table.
        EXPECT_DOUBLE_EQ(record.StrokeStd, c.strokeStd);
        EXPECT_EQ(record.Mounting, box("CmbMs")->currentIndex());
        EXPECT_EQ(record.Use, c.pushing ? 1 : 0);
        // The record counts drives and uses differently from the lists: Drive is the list item +
        // 1, and Use is 1 for pushing and 0 for positioning.
        EXPECT_EQ(record.Drive, c.drive + 1);
        if (c.pushing) {
            EXPECT_DOUBLE_EQ(record.Time_Ratio, 15);
            EXPECT_DOUBLE_EQ(record.F, 20);
            EXPECT_DOUBLE_EQ(record.m_jig, 0.5);
        }
        EXPECT_DOUBLE_EQ(record.Temperature, 20);
        EXPECT_DOUBLE_EQ(record.V, 200);
        EXPECT_DOUBLE_EQ(record.m, 3);
        EXPECT_EQ(record.Voltage, "DC24V");
        EXPECT_EQ(s_app->ActuatorTexts().ConditionCase, c.conditionCase);
        EXPECT_EQ(s_app->ActuatorTexts().MountingText, box("CmbMs")->currentText());
        EXPECT_EQ(s_app->ActuatorTexts().TypeText, box("CmbStyle")->currentText());

        QString filter;
        // The engine is run again here on the same record, so that its code and filter can be
        // compared with what the series screen received.
        sizing::TEngineContext ctx = base().Engine();
        ASSERT_EQ(sizing::SelectByConditions(ctx, record, filter), 0);
        EXPECT_EQ(page(), TWorkHost::TPage::Series);
        auto* series = qobject_cast<TFrmActuatorSelection*>(s_host->CurrentScreen());
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->Filter(), filter);
        EXPECT_EQ(series->SeriesCode(), c.series);
        EXPECT_FALSE(series->ChosenModel().isEmpty());
    }
}

// A curve table that cannot be read while the engine works ends the action
// with the failed-lookup message: no engine code, no series screen, and a
// result page that opens shows no verdict.
TEST_F(FrmSelectionActuatorTest, AStatementThatFailsEndsNextWithTheQueryMessage)
{
    // Both modes are run. Select mode fails while the engine selects; check mode only fails once
    // the result page opens.
    for (int mode : {wmActuatorSelect, wmActuatorCalculat}) {
        SCOPED_TRACE(mode);
        open(mode);
        click("ImgS1U1INMS2"); // vertical: the allowable mass comes from the curves
        if (mode == wmActuatorCalculat) {
            // Check mode needs a model number before Next, so the first QDR model at stroke 50 is
            // taken.
            ASSERT_TRUE(base().ExecuteQuery("Select Model_No From Actuator where Series='QDR' And Stroke=50 "
                                            "order by Model_No"));
            child<QLineEdit>("REModel_No")->setText(base().QueryResult.asString("Model_No"));
        }
        // The rename lasts for one pass of the loop and is undone when the body ends, after the
        // continue as well.
        TColumnChange gone("ALTER TABLE Exp RENAME TO ExpGone", "ALTER TABLE ExpGone RENAME TO Exp");
        // Curves an earlier screen read are kept in memory: they must be read again.
        base().Curves().DropCache();
        TakeNonInteractiveLog();
        clickNext();
        // A message shows in the log as caption, colon and text.
        EXPECT_EQ(TakeNonInteractiveLog(),
                  QStringList{sizing::QueryErrorCaption() + ": " + sizing::QueryErrorText()});
        if (mode == wmActuatorSelect) {
            EXPECT_EQ(page(), TWorkHost::TPage::Work);
            continue;
        }
        // Check mode reads no curve before the page: the page reads them and says so.
        ASSERT_EQ(page(), TWorkHost::TPage::Result);
        QWidget* result = host()->CurrentScreen();
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(result->findChild<QWidget*>("PnlOk")->isVisible());
        EXPECT_EQ(result->findChild<QLineEdit*>("RetRate4")->text(), "");
    }
}

TEST_F(FrmSelectionActuatorTest, EngineCodesBecomeTheirMessages)
{
    const QString caption = base().Lan().MessageText("MSG001");
    auto messageOf = [&](const QString& key) { return base().Lan().MessageText(key); };

    // No model reaches 1800 mm/s on a slide table.
    open(wmActuatorSelect);
    click("ImgQdt");
    type("CBV", "1800");
    clickNext();
    // The caption comes from MSG001, and the text is the engine's message for that code. The
    // screen stays open with the inputs as typed.
    EXPECT_EQ(TakeNonInteractiveLog(), QStringList{caption + ": " + messageOf("MSGJUDGE4")});
    EXPECT_EQ(page(), TWorkHost::TPage::Work);
    EXPECT_EQ(box("CBV")->currentText(), "1800"); // the inputs stay

    {
        // The temperature message is titled with the field's label.
        TColumnChange warmer("UPDATE Actuator SET TemperatureMin = 10",
                             "UPDATE Actuator SET TemperatureMin = 0");
        open(wmActuatorSelect);
        type("CBTemperature", "5");
        clickNext();
        EXPECT_EQ(TakeNonInteractiveLog(),
                  QStringList{child<QLabel>("LblTemperature")->text() + ": " + messageOf("MSGJUDGE1")});
    }
    {
        // Product data with two temperature ranges cannot be judged.
        TColumnChange split(
            "UPDATE Actuator SET TemperatureMax = 45 WHERE ID = (SELECT MIN(ID) FROM Actuator)",
            "UPDATE Actuator SET TemperatureMax = 40");
        open(wmActuatorSelect);
        clickNext();
        EXPECT_EQ(TakeNonInteractiveLog(), QStringList{caption + ": 数据库错误！"});
    }
    // Checked after both blocks, so the product data is already back as it was.
    EXPECT_EQ(page(), TWorkHost::TPage::Work);
}

TEST_F(FrmSelectionActuatorTest, CheckModeChecksTheModelNumber)
{
    open(wmActuatorCalculat);
    // Check mode uses its own help topic and shows the model number panel.
    EXPECT_EQ(base().HelpTopic, "5-1-1.htm");
    EXPECT_TRUE(shown("PnlModel_No"));
    auto* modelNo = child<QLineEdit>("REModel_No");
    // Typed or pasted as well as picked.
    EXPECT_FALSE(modelNo->isReadOnly());

    // No model number: said, and no engine run.
    clickNext();
    EXPECT_EQ(TakeNonInteractiveLog(), QStringList{child<QLabel>("LblModel_No")->text() + ": " +
                                                   base().Lan().MessageText("MSGEMPTYNO")});
    EXPECT_EQ(page(), TWorkHost::TPage::Work);

    ASSERT_TRUE(base().ExecuteQuery("Select Model_No From Actuator where Series='QDR' And Size_DB=16 "
                                    "And Stroke=100 And Motor_type_ID=0 order by Model_No"));
    const QString model = base().QueryResult.asString("Model_No");
    ASSERT_FALSE(model.isEmpty());

    // Stroke plus L beyond the model's largest stroke (stroke + 50 for size 16).
    click("RdoNo");
    type("CBStroke", "100");
    modelNo->setText(model);
    type("CBL", "80");
    clickNext();
    EXPECT_EQ(TakeNonInteractiveLog(), QStringList{base().Lan().MessageText("MSG001") + ": " +
                                                   base().Lan().MessageText("MSGCALJUDGE2")});

    type("CBL", "20");
    clickNext();
    EXPECT_EQ(TakeNonInteractiveLog(), QStringList());
    EXPECT_EQ(page(), TWorkHost::TPage::Result);
    auto* result = qobject_cast<TFrmResult*>(s_host->CurrentScreen());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->ModelNo(), model);

    // Changing stroke or mounting forgets the model, unless the screen came from a history file.
    s_host->ShowPage(TWorkHost::TPage::Work);
    type("CBStroke", "150");
    EXPECT_TRUE(modelNo->text().isEmpty());
    modelNo->setText(model);
    click("ImgS1U1NoMS2");
    EXPECT_TRUE(modelNo->text().isEmpty());
    // With the history flag set on the screen, the same changes leave the model number alone.
    screen->RestoreFromHistory = true;
    modelNo->setText(model);
    type("CBStroke", "200");
    click("ImgS1U1NoMS1");
    EXPECT_EQ(modelNo->text(), model);
}

TEST_F(FrmSelectionActuatorTest, DutyRatioThatIsNoNumberStopsBeforeTheEngine)
{
    open(wmActuatorSelect);
    click("RdoUse2");
    auto* ratio = child<QLineEdit>("CBTime_Ratio");
    EXPECT_EQ(ratio->text(), "15");
    // Typing lets digits through only.
    ratio->selectAll();
    QTest::keyClicks(ratio, "4x5.");
    EXPECT_EQ(ratio->text(), "45");
    // A text that arrives otherwise is refused at Next; the series screen stays closed.
    ratio->setText("4x5");
    clickNext();
    const QStringList log = TakeNonInteractiveLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("4x5" + base().Lan().MessageText("MSGConvertError"))) << log[0].toStdString();
    EXPECT_EQ(page(), TWorkHost::TPage::Work);
    // The record is left as it was.
    EXPECT_NE(base().ConditionJudge.Use, 1);
}

TEST_F(FrmSelectionActuatorTest, ValueFieldsRefuseWhatTheirUnitRefuses)
{
    struct Case {
        const char* name;
        const char* field;
        QString typed;        // by keys
        QString set;          // arriving otherwise (pasted, restored)
        QString expectedText; // what the field shows afterwards ("" to skip)
        int messages;         // on leaving the field, and again on Next; 0: taken
    };
    // messages is the count on leaving the field, and the same count again at Next. Zero means the
    // value was taken, sometimes reshaped, as 2.5 becomes 2.50 for the mass and 25 for the speed.
    const Case cases[] = {
        {"beyond the rod's longest stroke", "CBStroke", "500", {}, {}, 1},
        {"empty stroke", "CBStroke", "", {}, {}, 1},
        {"letters: not a number, then 0 out of range", "CBm", {}, "abc", {}, 2},
        {"minus where no minus goes", "CBV", "-300", {}, "300", 0},
        {"minus for the temperature", "CBTemperature", "-5", {}, {}, 1},
        {"decimals of the work mass", "CBm", "2.5", {}, "2.50", 0},
        {"no decimals for the speed", "CBV", "2.5", {}, "25", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(wmActuatorSelect);
        focusWindow();
        QComboBox* field = box(c.field);
        field->setFocus(Qt::TabFocusReason);
        // A default-constructed QString is null, so cases without a set text are typed. This
        // includes the empty stroke, whose typed text is empty.
        if (!c.set.isNull()) {
            field->setEditText(c.set);
        }
        else {
            type(c.field, c.typed);
        }
        TakeNonInteractiveLog();
        // Enter leaves the field for the next one, which runs the check.
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        settle();
        const QStringList log = TakeNonInteractiveLog();
        EXPECT_EQ(log.size(), c.messages) << log.join('|').toStdString();
        if (c.messages > 0) {
            // A refused value keeps the focus in its field, and Next then stays on the work page.
            EXPECT_TRUE(field->hasFocus());
            // Next repeats the check once and opens nothing.
            clickNext();
            EXPECT_EQ(TakeNonInteractiveLog().size(), c.messages);
            EXPECT_EQ(page(), TWorkHost::TPage::Work);
        }
        else {
            EXPECT_FALSE(field->hasFocus());
            if (!c.expectedText.isEmpty()) {
                EXPECT_EQ(field->currentText(), c.expectedText);
            }
        }
    }
    // The range message names the field and its unit's limits.
    open(wmActuatorSelect);
    focusWindow();
    box("CBStroke")->setFocus(Qt::TabFocusReason);
    type("CBStroke", "500");
    TakeNonInteractiveLog();
    QTest::keyClick(box("CBStroke")->lineEdit(), Qt::Key_Return);
    settle();
    const QStringList log = TakeNonInteractiveLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(child<QLabel>("LblStroke")->text() + ": ")) << log[0].toStdString();
    // 400 is expected in the message as the stroke limit that 500 exceeds.
    EXPECT_TRUE(log[0].contains("400")) << log[0].toStdString();
    EXPECT_TRUE(box("CBStroke")->hasFocus());
}

TEST_F(FrmSelectionActuatorTest, FixedListsTakeNoTyping)
{
    open(wmActuatorSelect);
    for (const char* name : {"CmbStyle", "CmbMs", "CmbDrive"}) {
        QComboBox* b = box(name);
        const int before = b->currentIndex();
        // Letters do not move any of these lists, so no item can be picked by typing its first
        // letter.
        QTest::keyClicks(b, "svw");
        EXPECT_EQ(b->currentIndex(), before) << name;
    }
}

TEST_F(FrmSelectionActuatorTest, HistoryRestoreGoesOnByItself)
{
    int calls = 0;
    // Returning false leaves other screens of the flow unrestored.
    auto restorer = [&calls](QWidget* s) {
        // One restorer serves every screen of the flow; this one restores the conditions only.
        if (s->objectName() != "FrmSelectionActuator") return false;
        ++calls;
        // What a history file of a slide table would put back: the type before the
        // lists are rebuilt, the values after.
        auto* style = s->findChild<QComboBox*>("CmbStyle");
        // The first call sets the type to the slide table. The second puts the stroke to 100 after
        // the lists were rebuilt, so the type change does not reset it.
        if (calls == 1)
            style->setCurrentIndex(2);
        else
            s->findChild<QComboBox*>("CBStroke")->setEditText("100");
        return true;
    };
    open(wmActuatorSelect, true, restorer);
    // Exactly two calls to the restorer, and then the flow presses on to the series page by itself
    // with a QDT record at standard stroke 100.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(base().ConditionJudge.Series, "QDT");
    EXPECT_DOUBLE_EQ(base().ConditionJudge.StrokeStd, 100);
    EXPECT_EQ(page(), TWorkHost::TPage::Series);
}

TEST_F(FrmSelectionActuatorTest, CancelGoesBackToTheMainPage)
{
    open(wmActuatorSelect);
    // Cancel returns to the main page with the main help topic and hides the condition screen.
    click("SkbCancel");
    EXPECT_EQ(page(), TWorkHost::TPage::Main);
    EXPECT_EQ(base().HelpTopic, "3.htm");
    EXPECT_TRUE(screen->isHidden());
}

// Check mode: the model number is typed (completed from the model numbers of
// the chosen type and series, in any case, by any part), pasted (the spaces
// and line breaks around it go), or picked with "..."; a number the catalogue
// lacks for the type and series is refused at Next with its name, and leaving
// the field never changes what was typed.
class CheckModelNumberTest : public FrmSelectionActuatorTest {
  protected:
    QLineEdit* field() const { return child<QLineEdit>("REModel_No"); }
    // A rod model at stroke 100, step motor, size 16, as the catalogue writes it.
    QString rodModel() const
    {
        // Takes the first model in model number order, since QueryResult is read on its current
        // (first) row.
        EXPECT_TRUE(base().ExecuteQuery("Select Model_No From Actuator where Series='QDR' And Size_DB=16 "
                                        "And Stroke=100 And Motor_type_ID=0 order by Model_No"));
        return base().QueryResult.asString("Model_No");
    }
    // All distinct model numbers of one type and series, in the same order the completion is
    // expected to use.
    QStringList catalogue(int type, const char* series) const
    {
        QStringList models;
        EXPECT_TRUE(base().ExecuteQuery(
            QString(
                "Select DISTINCT Model_No From Actuator where TypeID=%1 And Series='%2' order by Model_No")
                .arg(type)
                .arg(series)));
        for (base().QueryResult.first(); !base().QueryResult.eof(); base().QueryResult.next())
            models << base().QueryResult.asString("Model_No");
        return models;
    }
    void openRod()
    {
        open(wmActuatorCalculat);
        focusWindow();
        type("CBStroke", "100");
    }
    // The unknown-model message takes the model number as its %1 and is titled with the field's
    // label.
    QString refusal(const QString& model) const
    {
        return child<QLabel>("LblModel_No")->text() + ": " +
               base().Lan().MessageText("MSGUNKNOWNMODEL").arg(model);
    }
    // A model that is taken means no message, the result page, and the same model number on that
    // page.
    void expectResultFor(const QString& model) const
    {
        EXPECT_EQ(TakeNonInteractiveLog(), QStringList{});
        ASSERT_EQ(page(), TWorkHost::TPage::Result);
        auto* result = qobject_cast<TFrmResult*>(host()->CurrentScreen());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->ModelNo(), model);
    }
};

TEST_F(CheckModelNumberTest, CompletionOffersTheModelsOfTheChosenTypeAndSeries)
{
    openRod();
    // The completion list follows the chosen type: type 1 with QDR for the rod, type 3 with QDT
    // for the slide table.
    EXPECT_EQ(screen->CompletionModels(), catalogue(1, "QDR"));
    click("ImgQdt");
    EXPECT_EQ(screen->CompletionModels(), catalogue(3, "QDT"));
    click("ImgQdr");

    // Any part, any case: every offer contains what was typed.
    const QString model = rodModel();
    // Six characters from position 3, lowercased, so every offer must match in the middle and
    // without regard to case.
    const QString part = model.mid(3, 6).toLower();
    field()->setFocus();
    QTest::keyClicks(field(), part);
    settle();
    QCompleter* completer = field()->completer();
    ASSERT_NE(completer, nullptr);
    EXPECT_TRUE(completer->popup()->isVisible());
    const int offered = completer->completionModel()->rowCount();
    EXPECT_GT(offered, 1);
    for (int i = 0; i < offered; ++i)
        EXPECT_TRUE(
            completer->completionModel()->index(i, 0).data().toString().contains(part, Qt::CaseInsensitive));

    // Leaving the field keeps the text as typed.
    QTest::keyClick(completer->popup(), Qt::Key_Escape);
    box("CBTemperature")->setFocus();
    settle();
    EXPECT_EQ(field()->text(), part);

    // Chosen from the offers, it goes on.
    field()->setFocus();
    field()->clear();
    // All but the last two characters still leave the popup open. Down then Return takes the first
    // offer, which is expected to be the rod model.
    QTest::keyClicks(field(), model.left(model.size() - 2));
    settle();
    ASSERT_TRUE(completer->popup()->isVisible());
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    settle();
    EXPECT_EQ(field()->text(), model);
    clickNext();
    expectResultFor(model);
}

TEST_F(CheckModelNumberTest, TypedOrPastedNumbersAreTakenAndUnknownOnesRefused)
{
    const QString model = rodModel();
    ASSERT_FALSE(model.isEmpty());
    const QString slider = catalogue(2, "QDS").value(0);
    const struct {
        const char* name;
        QString entered;
        bool paste;
        QString opened;  // the result page's model; empty: refused
        QString refused; // the name the message gives
    } cases[] = {
        {"typed", model, false, model, {}},
        {"typed in small letters", model.toLower(), false, model, {}},
        {"pasted with spaces and line breaks", "  \n" + model + " \r\n", true, model, {}},
        {"not in the catalogue", "QDR99XX-0100-Z", false, {}, "QDR99XX-0100-Z"},
        {"pasted, not in the catalogue", " QDR16XX-9999 \n", true, {}, "QDR16XX-9999"},
        {"a model of another series", slider, false, {}, slider},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openRod();
        field()->setFocus();
        if (c.paste) {
            // Pasting goes through the clipboard, so the field sees surrounding spaces and line
            // breaks and must trim them.
            QGuiApplication::clipboard()->setText(c.entered);
            field()->paste();
        }
        else {
            QTest::keyClicks(field(), c.entered);
        }
        settle();
        // Any open offer list is closed first, so that the click on Next reaches the button.
        if (QWidget* popup = field()->completer()->popup(); popup->isVisible())
            QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_EQ(field()->text(), c.entered.trimmed());
        TakeNonInteractiveLog();
        clickNext();
        if (!c.opened.isEmpty()) {
            expectResultFor(c.opened);
            // The field (and so the history file) holds the catalogue's spelling.
            EXPECT_EQ(field()->text(), c.opened);
            continue;
        }
        // A refused number keeps its trimmed text in the field and names it in the message, for
        // example QDR16XX-9999 without its spaces.
        EXPECT_EQ(TakeNonInteractiveLog(), QStringList{refusal(c.refused)});
        EXPECT_EQ(page(), TWorkHost::TPage::Work);
        EXPECT_EQ(field()->text(), c.entered.trimmed());
    }
}

TEST_F(CheckModelNumberTest, ThePickerStillFillsTheFieldAndStrokeChangesClearIt)
{
    openRod();
    QString picked;
    // A zero timer runs inside the picker's modal loop once the button opens it. There it picks
    // row 1 of the grid and presses OK, or does nothing if no modal dialog is up.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!picker) return;
        auto* grid = picker->findChild<QTableWidget*>("SGSeries");
        if (grid && grid->rowCount() > 1) {
            grid->setCurrentCell(1, 0);
            picked = grid->item(1, 0)->text();
        }
        picker->findChild<QPushButton*>("BtnOk")->click();
    });
    child<QToolButton>("SBModel_No")->click();
    settle();
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(field()->text(), picked);
    // A picked model is one of the catalogue's: Next takes it to the engine.
    TakeNonInteractiveLog();
    clickNext();
    const QStringList log = TakeNonInteractiveLog();
    // Only the refusal is ruled out here. Other engine messages may still appear for the picked
    // model.
    EXPECT_FALSE(log.contains(refusal(picked)));

    // A new stroke empties the field, typed or picked.
    openRod();
    field()->setFocus();
    QTest::keyClicks(field(), rodModel());
    // Typing a new stroke after typing a model empties the field, just as it does for a picked
    // one.
    type("CBStroke", "150");
    EXPECT_EQ(field()->text(), "");
}
