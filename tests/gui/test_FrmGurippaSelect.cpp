/*
 * Tests that drive the gripper selection screen through one application and test host, built once
 * per suite on a temporary copy of the program folder. Message boxes are not shown; the tests read
 * them through TakeNonInteractiveLog. Each test calls open() to start a fresh TGripperFlow in a
 * work mode, fills fields with enter() and check(), and moves between pages with next() and
 * next2(). It then checks page indices, widget states, logged messages and the report data.
 * TearDown drops the screens and the flow and restores the work mode, so tests do not depend on
 * each other's order. The last test compares the report HTML built from the screen with the HTML
 * the command line writes for the same conditions.
 */
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/Panel.h"
#include "gui/core/SkinButton.h"
#include "gui/gripper/FrmGurippaSelect.h"
#include "gui/gripper/GripperFlow.h"
#include "gui/gripper/GripperMotionPanel.h"
#include "gui/gripper/GripperResultPage.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/report/FrmPrint.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/gripper/GripperConditions.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/report/GripperReport.h"
#include "sizing/report/PrintPara.h"
#include "sizing/report/ReportPage.h"
#include "sizing/report/ReportTitle.h"
#include "support/CliRun.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"
#include "support/WorkScreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace gui;

namespace {

// Registers the Qt environment for the whole test binary at static initialisation; the pointer is
// kept only so that the call runs.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// Application, host, temporary folder and flow are static, so they are built once for all tests;
// only the screen pointer belongs to each test instance.
class FrmGurippaSelectTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // The folder is deleted last in TearDownTestSuite, so the copied files outlast the
        // application that reads them.
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        // The copy must exist before SetProgramFolder points at it, and both must come before
        // TApplication::Opened, which opens from that folder.
        ASSERT_TRUE(testsupport::CopyProgramFolder(s_dir->path()));
        sizing::SetProgramFolder(s_dir->path());
        // In non-interactive mode the boxes go to a log instead of waiting for a click;
        // TearDownTestSuite switches this off again.
        SetNonInteractive(true);
        auto app = TApplication::Opened();
        ASSERT_TRUE(app.has_value()) << app.error().toStdString();
        // release() takes the application out of its owner, so s_app owns it until
        // TearDownTestSuite deletes it.
        s_app = app->release();
        s_host = new testsupport::TestHost(*s_app);
        s_host->Window()->show();
        // Waiting for exposure gives the widgets real geometry, which the alignment, width and
        // scrolling tests measure.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s_host->Window()));
    }
    static void TearDownTestSuite()
    {
        // Pending and deferred-delete events are handled while the host and application still
        // exist.
        settle();
        // The flow was built with references to the application and host, so it goes first; the
        // host is deleted before the application it was made from.
        s_flow.reset();
        delete s_host;
        s_host = nullptr;
        delete s_app;
        s_app = nullptr;
        delete s_dir;
        s_dir = nullptr;
        SetNonInteractive(false);
    }
    void SetUp() override { ASSERT_NE(s_app, nullptr); }
    void TearDown() override
    {
        // Screens are freed and the flow is dropped after each test, and the work mode returns to
        // wmActuatorSelect, so the next open() starts from the same state.
        s_host->FreeScreens();
        s_flow.reset();
        s_app->SetWorkMode(wmActuatorSelect);
    }
    static void settle()
    {
        // Three passes let events posted by earlier events run. Deferred deletes are then sent
        // explicitly, because processEvents outside an event loop leaves them queued.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Object name of the panel the host shows now, such as "WorkPage" or "MainPage".
    static QString pageName() { return s_host->Panel(s_host->Page())->objectName(); }
    // A message as a box shows it: its carriage returns are line breaks.
    static QString message(const char* key)
    {
        // "\r\n" is replaced before lone "\r". The other order would turn each "\r\n" into two
        // line breaks and the text would no longer match the logged box.
        return sizing::BaseClass()->Lan().MessageText(key).replace("\r\n", "\n").replace('\r', '\n');
    }

    // New in a gripper mode, as the main window does it; the boxes of the
    // opening (missing pictures) are dropped.
    TFrmGurippaSelect* open(int mode)
    {
        // The old screen is freed before the new flow exists, and the work mode is set before
        // Start, so Start builds the screen for that mode.
        s_host->FreeScreens();
        s_app->SetWorkMode(mode);
        s_flow = std::make_unique<TGripperFlow>(*s_app, *s_host);
        // qobject_cast yields nullptr if Start returns some other widget, which the first test
        // asserts against.
        screen = qobject_cast<TFrmGurippaSelect*>(s_flow->Start());
        settle();
        // Boxes logged while the screen opens are discarded, so each test starts with an empty
        // log.
        TakeNonInteractiveLog();
        return screen;
    }

    template <class W> W* child(const char* name) const
    {
        // findChild searches all descendants. If no child has the name, the failure is recorded
        // with the name and nullptr is returned.
        W* w = screen->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* box(const char* name) const { return child<QComboBox>(name); }
    TSpeedButtonEx* unit(const char* name) const { return child<TSpeedButtonEx>(name); }
    QString text(const char* name) const { return child<QLineEdit>(name)->text(); }

    // A value typed into a field, as a change of its text.
    void enter(const char* name, const QString& value) const
    {
        // setEditText changes the text as typing would, so the text-change handlers run; settle()
        // then lets their queued updates finish.
        box(name)->setEditText(value);
        settle();
    }
    void check(const char* name, bool on) const
    {
        auto* b = child<QCheckBox>(name);
        // The box is clicked only when its state differs, so its handlers run once. Clicking also
        // fires the user signal, which setChecked would not.
        if (b->isChecked() != on) b->click();
        settle();
    }
    void next()
    {
        // Pressed the way the Next button would press it, followed by a settle so the page change
        // and any boxes are complete before the test checks them.
        screen->SkbNextClick();
        settle();
    }
    void next2()
    {
        screen->SkbNext2Click();
        settle();
    }
    // A model of the table by its series.
    static QStringList models(const QString& series)
    {
        // Reads Model_No from the Gurippa table for one series through the application's data
        // module, in the order the table returns the rows.
        sizing::DataTable t;
        EXPECT_TRUE(
            s_app->DM().RunCommand("Select Model_No From Gurippa where Series_ID = '" + series + "'", t));
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.asString("Model_No");
        return out;
    }

    // Set by open() for each test; the child helpers search under it.
    TFrmGurippaSelect* screen = nullptr;
    static inline QTemporaryDir* s_dir = nullptr;
    static inline TApplication* s_app = nullptr;
    static inline testsupport::TestHost* s_host = nullptr;
    // Static so that both TearDown and TearDownTestSuite can drop it.
    static inline std::unique_ptr<TGripperFlow> s_flow;
};

TEST_F(FrmGurippaSelectTest, OpensOnTheConditionPageWithTheModeOwnControls)
{
    // Both gripper modes open the same screen; they differ in help topic and in whether the model
    // row is shown.
    for (int mode : {wmGurippaSelect, wmGurippaCalculat}) {
        SCOPED_TRACE(mode);
        ASSERT_NE(open(mode), nullptr);
        EXPECT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgCondition);
        EXPECT_EQ(pageName(), "WorkPage");
        EXPECT_EQ(s_host->HelpTopic(), mode == wmGurippaSelect ? "4-2-1.htm" : "5-2-1.htm");
        EXPECT_EQ(screen->Series(), "QDPA");
        EXPECT_EQ(screen->FramedSeries(), 0);
        // The model row is visible only in check mode (wmGurippaCalculat).
        EXPECT_EQ(child<QWidget>("PnlModel")->isVisibleTo(screen), mode == wmGurippaCalculat);
        EXPECT_EQ(box("CBModel")->count() > 0, true);
        EXPECT_FALSE(box("CBGrasp")->isEnabled());
        EXPECT_FALSE(child<TSkinButton>("SkbSave")->isEnabled());
        EXPECT_FALSE(child<TSkinButton>("SkbPrint")->isEnabled());
        EXPECT_FALSE(child<TSkinButton>("SkbSave")->toolTip().isEmpty());
        // The history file's list, page 0 first.
        EXPECT_EQ(screen->SavableControls().section, "FrmGurippaSelect");
        EXPECT_EQ(screen->SavableControls().controls.first(), "CBSeries");
        // Page 0 and 1, then the result page with the motion inputs and their mode.
        const QStringList& saved = screen->SavableControls().controls;
        // SBMR_L is the last entry of the load page. Each result-page control must come after it
        // in the saved list, so the history file lists the pages in order.
        const qsizetype loadsEnd = saved.indexOf("SBMR_L");
        ASSERT_GT(loadsEnd, 0);
        for (const char* name : {"SBUnit1", "RdoUse1", "RdoUse2", "CBSP", "SBSP", "CBOABegin", "SBOABegin"})
            EXPECT_GT(saved.indexOf(name), loadsEnd) << name;
        // removeDuplicates works on a copy of the const list and returns the number it removed, so
        // 0 means each name appears once.
        EXPECT_EQ(QStringList(saved).removeDuplicates(), 0);
        for (const QString& name : screen->SavableControls().controls)
            EXPECT_NE(screen->findChild<QWidget*>(name), nullptr) << name.toStdString();
    }
}

// Next and Back through the pages in check mode (no engine between the pages):
// the three-finger series has no load page either way.
// The overhang and model rows live in panels of their own; their fields still
// stand under the fields above them once the captions are translated.
TEST_F(FrmGurippaSelectTest, ConditionFieldsLineUpAcrossTheirPanels)
{
    ASSERT_NE(open(wmGurippaCalculat), nullptr);
    // An extra event pass lets the layouts place the translated captions before positions are
    // measured.
    QApplication::processEvents();
    const auto left = [&](const char* name) {
        QWidget* w = child<QWidget>(name);
        // Mapping the origin into the screen's coordinates lets fields in different panels be
        // compared by their left edge.
        return w->mapTo(screen, QPoint(0, 0)).x();
    };
    EXPECT_EQ(left("CBOverhang"), left("CBGraspPoint"));
    EXPECT_EQ(left("CBModel"), left("CBGraspPoint"));
    EXPECT_EQ(left("SBOverhang"), left("SBGraspPoint"));
}

TEST_F(FrmGurippaSelectTest, PageOrderSkipsTheLoadPageForQDPBBothWays)
{
    // Page indices after Next and Next2, then after Back: series 0 and 1 go 0→1→2 and back 2→1→0;
    // series 2 goes 0→2 and back 2→0.
    struct Case {
        int series;
        std::vector<int> forward;  // after Next, Next2 (as far as the pages go)
        std::vector<int> backward; // after each Back from the result page
    };
    const Case cases[] = {
        {0, {1, 2}, {1, 0}},
        {1, {1, 2}, {1, 0}},
        {2, {2}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        open(wmGurippaCalculat);
        screen->SeriesPictureClick(c.series);
        settle();
        next();
        EXPECT_EQ(screen->PageIndex(), c.forward[0]);
        // Next2 is pressed only where a load page exists; for series 2 the single Next already
        // shows the result page.
        if (c.forward.size() > 1) {
            EXPECT_EQ(s_host->HelpTopic(), "5-2-2.htm");
            next2();
            EXPECT_EQ(screen->PageIndex(), c.forward[1]);
        }
        EXPECT_EQ(s_host->HelpTopic(), "5-2-3.htm");
        // ResultReturn leaves the result page; Back2 then leaves the load page.
        screen->ResultReturn();
        EXPECT_EQ(screen->PageIndex(), c.backward[0]);
        if (c.backward.size() > 1) {
            screen->SkbBack2Click();
            EXPECT_EQ(screen->PageIndex(), c.backward[1]);
        }
        EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
    }
}

TEST_F(FrmGurippaSelectTest, LoadCheckBoxesEnableTheirFieldsWithZero)
{
    open(wmGurippaSelect);
    struct Case {
        const char* box;
        std::vector<std::pair<const char*, const char*>> fields;
    };
    // Each load box with its field and unit-button pairs; the moment boxes enable two pairs each.
    const Case cases[] = {
        {"KBVertical_Load", {{"RetFv", "SBFv"}}},
        {"KBMoment_Pitch", {{"RetMP_F", "SBMP_F"}, {"RetMP_L", "SBMP_L"}}},
        {"KBMoment_Yaw", {{"RetMY_F", "SBMY_F"}, {"RetMY_H", "SBMY_H"}}},
        {"KBMoment_Role", {{"RetMR_F", "SBMR_F"}, {"RetMR_L", "SBMR_L"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        for (const auto& [field, button] : c.fields) {
            EXPECT_FALSE(box(field)->isEnabled());
            EXPECT_FALSE(unit(button)->isEnabled());
            EXPECT_TRUE(box(field)->currentText().isEmpty());
        }
        check(c.box, true);
        for (const auto& [field, button] : c.fields) {
            EXPECT_TRUE(box(field)->isEnabled());
            EXPECT_TRUE(unit(button)->isEnabled());
            // Checking a box enables its fields with "0", and the unit button reads the same
            // value.
            EXPECT_EQ(box(field)->currentText(), "0");
            EXPECT_EQ(unit(button)->CurNum(), 0);
        }
        // Typing 5 into the first field reaches its unit button, whose CurNum becomes 5.
        enter(c.fields[0].first, "5");
        EXPECT_EQ(unit(c.fields[0].second)->CurNum(), 5);
        check(c.box, false);
        // Unchecking clears the text and puts CurNum back to 0, whatever was typed before.
        for (const auto& [field, button] : c.fields) {
            EXPECT_FALSE(box(field)->isEnabled());
            EXPECT_FALSE(unit(button)->isEnabled());
            EXPECT_TRUE(box(field)->currentText().isEmpty());
            EXPECT_EQ(unit(button)->CurNum(), 0);
        }
    }
}

TEST_F(FrmGurippaSelectTest, SeriesChangeRebindsAndKeepsTheVerticalLoad)
{
    open(wmGurippaSelect);
    check("KBVertical_Load", true);
    enter("RetFv", "12");
    struct Case {
        int series;
        int stroke, mass, graspPoint, verticalLoad; // parameter numbers
        bool overhang;
    };
    // Parameter numbers expected for each series. Series 0 and 2 share mass 20 and vertical load
    // 70, and only series 2 has no overhang row. The order 1, 0, 2 makes every click a change of
    // series.
    const Case cases[] = {{1, 11, 21, 51, 71, true}, {0, 10, 20, 50, 70, true}, {2, 12, 20, 52, 70, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        screen->SeriesPictureClick(c.series);
        settle();
        EXPECT_EQ(screen->FramedSeries(), c.series);
        EXPECT_EQ(unit("SBStroke")->ParaId(), c.stroke);
        EXPECT_EQ(unit("SBMass")->ParaId(), c.mass);
        EXPECT_EQ(unit("SBGraspPoint")->ParaId(), c.graspPoint);
        // After each rebinding the grasp point box is expected at index 3.
        EXPECT_EQ(box("CBGraspPoint")->currentIndex(), 3);
        EXPECT_EQ(unit("SBFv")->ParaId(), c.verticalLoad);
        // With the box checked, the 12 typed before survives the rebinding both in the unit button
        // and in the field text.
        EXPECT_EQ(unit("SBFv")->CurNum(), 12);
        EXPECT_EQ(box("RetFv")->currentText().toDouble(), 12);
        EXPECT_EQ(child<QWidget>("PnlOverhang")->isVisibleTo(screen), c.overhang);
        EXPECT_EQ(box("CBModel")->itemText(0), models(screen->Series()).value(0));
    }
    // Unchecked, the value goes with the rebinding.
    screen->SeriesPictureClick(0);
    check("KBVertical_Load", false);
    screen->SeriesPictureClick(1);
    settle();
    EXPECT_TRUE(box("RetFv")->currentText().isEmpty());
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

// The mass limits of the series in selection mode; 10 kg for every series in check mode.
TEST_F(FrmGurippaSelectTest, MassLimitsFollowModeAndSeries)
{
    struct Case {
        int mode;
        const char* mass;
        bool accepted;
    };
    // Selection mode accepts 2.143 and refuses 2.2 and above; check mode accepts up to 10 and
    // refuses 10.5.
    const Case cases[] = {
        {wmGurippaSelect, "2.143", true}, {wmGurippaSelect, "2.2", false}, {wmGurippaSelect, "2.5", false},
        {wmGurippaCalculat, "2.5", true}, {wmGurippaCalculat, "10", true}, {wmGurippaCalculat, "10.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mass) + (c.mode == wmGurippaSelect ? " selection" : " check"));
        open(c.mode);
        enter("CBMass", c.mass);
        // CheckComboInput validates the typed mass and is passed the caption; a refused value
        // leaves at least one logged box, an accepted one none.
        EXPECT_EQ(unit("SBMass")->CheckComboInput("Work mass"), c.accepted);
        const QStringList boxes = TakeNonInteractiveLog();
        EXPECT_EQ(boxes.isEmpty(), c.accepted) << boxes.join('\n').toStdString();
        if (!c.accepted) {
            // Next refuses the value as well: the screen stays.
            next();
            EXPECT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgCondition);
            EXPECT_FALSE(TakeNonInteractiveLog().isEmpty());
        }
    }
}

TEST_F(FrmGurippaSelectTest, SelectionWithoutAModelShowsItsCodeAndStays)
{
    open(wmGurippaSelect);
    // The heaviest work on a slippery surface: no model grips it.
    enter("CBMass", "2.143");
    enter("CBFriction", "0.01");
    next();
    EXPECT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgCondition);
    const QStringList boxes = TakeNonInteractiveLog();
    ASSERT_EQ(boxes.size(), 1);
    // The box is compared with the normalised message text, so line breaks match.
    EXPECT_TRUE(boxes[0].contains(message("MSGJUDGEFL"))) << boxes[0].toStdString();
}

TEST_F(FrmGurippaSelectTest, SelectionLeadsToTheResultOfThePickedModel)
{
    open(wmGurippaSelect);
    enter("CBMass", "0.05");
    enter("CBFriction", "0.2");
    next();
    // On failure the logged boxes are printed, showing why the screen stayed.
    ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgExtCondition)
        << TakeNonInteractiveLog().join('\n').toStdString();
    next2();
    ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgSelecteResult);
    TGripperResultPage* page = screen->ResultPage();
    EXPECT_EQ(page->State(), TGripperResultPage::TState::Shown);
    // The default series is QDPA, so the chosen model must be one of its table rows.
    EXPECT_TRUE(models("QDPA").contains(page->ModelNo()));
    EXPECT_EQ(text("RetModel_No"), page->ModelNo());
    // Selection mode: no judgement buttons, no verdict.
    EXPECT_FALSE(child<QWidget>("SBShuoming1")->isVisibleTo(screen));
    EXPECT_FALSE(page->VerdictNG().has_value());
    // The loads not given show "-" among the inputs and in the table.
    for (const char* f :
         {"RetFV_in", "RetMP_F_in", "RetMR_L_in", "RetHAND_in", "RetCalValue1", "RetCalRate4"})
        EXPECT_EQ(text(f), "-") << f;
    EXPECT_FALSE(unit("SBUnit3")->isEnabled());
    EXPECT_FALSE(unit("SBUnitMax3")->isEnabled()) << "its allowed value shows \"-\" too";
    // The motion section calculated once with its defaults, and the chart got the series.
    ASSERT_TRUE(page->Motion()->Result().has_value());
    // The motion section calculates once on entry with its defaults, so T is positive before any
    // input.
    EXPECT_GT(page->Motion()->Result()->T, 0);
    EXPECT_FALSE(text("RetT").isEmpty());
    EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
}

// Check mode through the real screen: a model that holds the work, then the
// same model with a pitch moment far beyond any allowance.
TEST_F(FrmGurippaSelectTest, CheckModeShowsOneVerdict)
{
    struct Case {
        const char* name;
        bool pitch;
        bool ng;
    };
    // Each case runs through every page with the largest model; only the second adds the pitch
    // moment.
    const Case cases[] = {{"light work", false, false}, {"huge pitch moment", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(wmGurippaCalculat);
        const QStringList all = models("QDPA");
        ASSERT_FALSE(all.isEmpty());
        QComboBox* model = box("CBModel");
        model->setCurrentIndex(model->count() - 1); // the largest model
        enter("CBMass", "0.01");
        enter("CBFriction", "0.2");
        next();
        ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgExtCondition);
        if (c.pitch) {
            check("KBMoment_Pitch", true);
            // A force of 10000 at a length of 10000 exceeds the allowance of any model.
            enter("RetMP_F", "10000");
            enter("RetMP_L", "10000");
        }
        next2();
        ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgSelecteResult);
        TGripperResultPage* page = screen->ResultPage();
        ASSERT_EQ(page->State(), TGripperResultPage::TState::Shown);
        ASSERT_TRUE(page->VerdictNG().has_value());
        EXPECT_EQ(*page->VerdictNG(), c.ng);
        // The verdict sentence shows whole.
        auto* verdict = child<TPanel>(c.ng ? "PnlNG" : "PnlOk");
        // The panel is at least as wide as its caption's text advance, so the sentence is not cut.
        EXPECT_GE(verdict->width(), verdict->fontMetrics().horizontalAdvance(verdict->Caption()));
        EXPECT_TRUE(child<QWidget>("SBShuoming1")->isVisibleTo(screen));
        // SBShuoming4 is enabled only when the verdict is NG.
        EXPECT_EQ(child<QToolButton>("SBShuoming4")->isEnabled(), c.ng);
        if (c.ng) {
            // The judgement button with index 3 shows the pitch-moment message as one box.
            screen->ResultPage()->JudgementClick(3);
            const QStringList boxes = TakeNonInteractiveLog();
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].contains(message("MSGJUDGEMP")));
        }
    }
}

// A grip far beyond the model's force: the span row cannot be judged and its
// button says so; the force row is NG and the verdict with it.
TEST_F(FrmGurippaSelectTest, UnjudgedSpanRowShowsADash)
{
    open(wmGurippaCalculat);
    screen->SeriesPictureClick(1);
    settle();
    ASSERT_EQ(screen->Series(), "QDPC");
    // Index 0 picks the first QDPC model in the box, which cannot supply the grip.
    box("CBModel")->setCurrentIndex(0);
    enter("CBMass", "0.3");
    enter("CBFriction", "0.1");
    next();
    next2();
    ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgSelecteResult);
    // The span row has no allowed value, so its field and button show "-" and the button is
    // disabled.
    EXPECT_EQ(text("RetMax2"), "-");
    auto* span = child<QToolButton>("SBShuoming2");
    EXPECT_TRUE(span->isVisibleTo(screen));
    EXPECT_EQ(span->text(), "-");
    EXPECT_FALSE(span->isEnabled());
    EXPECT_EQ(child<QToolButton>("SBShuoming1")->text(), "NG");
    // An optional holding true, not just a value present.
    EXPECT_EQ(screen->ResultPage()->VerdictNG(), std::optional<bool>(true));
}

TEST_F(FrmGurippaSelectTest, CheckModeStrokeAboveTheModelStaysWithItsMessage)
{
    open(wmGurippaCalculat);
    box("CBModel")->setCurrentIndex(0);
    // A stroke of 100 for the first model; the screen stays on the conditions page with a single
    // message.
    enter("CBStroke", "100");
    next();
    EXPECT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgCondition);
    const QStringList boxes = TakeNonInteractiveLog();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(message("MSGOUTSTR")));
}

// A named model the table does not have: the page says so and shows no
// numbers, no verdict.
TEST_F(FrmGurippaSelectTest, ModelNotInTheTableShowsNoNumbers)
{
    open(wmGurippaCalculat);
    QComboBox* model = box("CBModel");
    // A model name added to the box but absent from the Gurippa table.
    model->addItem("QDPA-NOT-THERE");
    model->setCurrentIndex(model->count() - 1);
    next();
    next2();
    ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgSelecteResult);
    TGripperResultPage* page = screen->ResultPage();
    EXPECT_EQ(page->State(), TGripperResultPage::TState::NoModel);
    EXPECT_TRUE(child<QLabel>("LblResultNotice")->text().contains("QDPA-NOT-THERE"));
    EXPECT_FALSE(page->VerdictNG().has_value());
    for (const char* f : {"RetModel_No", "RetValue1", "RetMax1", "RetRate1", "RetCalValue1", "RetT"})
        EXPECT_TRUE(text(f).isEmpty()) << f;
    EXPECT_FALSE(page->Motion()->Result().has_value());
}

// The three-finger series: L alone, and no overhang or loads among the inputs.
TEST_F(FrmGurippaSelectTest, ThreeFingerResultShowsLAndDashes)
{
    open(wmGurippaCalculat);
    screen->SeriesPictureClick(2);
    settle();
    // For series 2 one Next goes straight to the result page.
    next();
    ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgSelecteResult);
    // No overhang row for this series, so the condition carries 0.
    EXPECT_EQ(s_flow->Condition().Overhang, 0);
    EXPECT_EQ(child<QLabel>("LblContent2")->text(), "L");
    for (const char* f : {"RetHAND_STR_in", "RetFV_in", "RetMP_F_in", "RetMP_L_in", "RetMY_F_in",
                          "RetMY_H_in", "RetMR_F_in", "RetMR_L_in"})
        EXPECT_EQ(text(f), "-") << f;
    for (const char* u : {"SBHAND_STR_in", "SBFV_in", "SBMR_L_in"})
        EXPECT_FALSE(unit(u)->isEnabled()) << u;
    // The move calculated on entry stays within the model's stroke.
    const double stroke = text("RetSTR_ALL").toDouble();
    ASSERT_GT(stroke, 0);
    // The default move S is at most the model's full stroke read from RetSTR_ALL.
    EXPECT_LE(screen->ResultPage()->Motion()->Input().S, stroke);
    ASSERT_TRUE(screen->ResultPage()->Motion()->Result().has_value());
}

// The motion section on the result page: one positioning move by the
// numbers, and a push that cannot reach its speed by the start position.
TEST_F(FrmGurippaSelectTest, MotionSectionCalculatesAndRefusesAnUnreachablePush)
{
    open(wmGurippaCalculat);
    box("CBModel")->setCurrentIndex(box("CBModel")->count() - 1);
    enter("CBMass", "0.01");
    next();
    next2();
    ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgSelecteResult);
    TGripperMotionPanel* motion = screen->ResultPage()->Motion();
    EXPECT_TRUE(motion->ChartShowing());
    // The expected times below fit a trapezoid move: V=100 and a=2000 give an acceleration time of
    // 0.05 (T2) over 2.5, the same for braking, and 5 of the 10 left at speed take 0.05, so
    // T=0.15.
    enter("CBSP", "100");
    enter("CBACC", "2000");
    enter("CBDEC", "2000");
    enter("CBSTR_CAL", "10");
    EXPECT_TRUE(motion->CalculateEnabled());
    // Any edit clears the last result and enables Calculate.
    EXPECT_FALSE(motion->Result().has_value()) << "a change clears the results";
    motion->SBCalculateClick();
    ASSERT_TRUE(motion->Result().has_value());
    EXPECT_NEAR(motion->Result()->T, 0.15, 1e-9);
    EXPECT_NEAR(motion->Result()->T2, 0.05, 1e-9);
    // After a calculation Calculate stays disabled until an input changes.
    EXPECT_FALSE(motion->CalculateEnabled());
    EXPECT_FALSE(child<QWidget>("PnlOABegin")->isVisibleTo(screen));

    // Pushing mode shows the push-start and T5 rows, which positioning hides.
    motion->SetPushing(true);
    settle();
    EXPECT_TRUE(child<QWidget>("PnlOABegin")->isVisibleTo(screen));
    EXPECT_TRUE(child<QWidget>("PnlT5")->isVisibleTo(screen));
    // The note under the chart speaks of the checked mode; the pushing rows,
    // in panels of their own, line up with the rows above.
    EXPECT_EQ(child<QLabel>("LblInstruction3")->text(), child<QLabel>("LblInstruction2")->text());
    const auto left = [&](const char* name) { return child<QWidget>(name)->mapTo(screen, QPoint(0, 0)).x(); };
    EXPECT_EQ(left("CBOASP"), left("CBSP"));
    EXPECT_EQ(left("CBOABegin"), left("CBSP"));
    EXPECT_EQ(left("RetT5"), left("RetT"));
    // Speed 50 and push speed 20 with a stroke of 5 starting at position 0 cannot reach the push
    // speed in time.
    enter("CBSP", "50");
    enter("CBOASP", "20");
    enter("CBSTR_CAL", "5");
    enter("CBOABegin", "0");
    // Clearing the log first means only the box from this calculation is counted.
    TakeNonInteractiveLog();
    motion->SBCalculateClick();
    const QStringList boxes = TakeNonInteractiveLog();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(message("MSGPRESSSPEED"))) << boxes[0].toStdString();
    EXPECT_FALSE(motion->Result().has_value());
    EXPECT_FALSE(motion->CalculateEnabled());
}

// In a window of the usual size the result page needs no scrolling in either
// motion mode: the chart gives up height first.
TEST_F(FrmGurippaSelectTest, ResultPageFitsTheUsualWindowInBothMotionModes)
{
    // The window size is saved and put back, because the host window is shared by all tests.
    const QSize before = s_host->Window()->size();
    s_host->Window()->resize(1280, 860);
    open(wmGurippaSelect);
    enter("CBMass", "0.05");
    enter("CBFriction", "0.2");
    next();
    next2();
    ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgSelecteResult);
    auto* scroll = child<QScrollArea>("ScrResult");
    for (bool pushing : {false, true}) {
        screen->ResultPage()->Motion()->SetPushing(pushing);
        settle();
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "pushing " << pushing;
        // Fitting the page must not shrink the chart below 170 pixels.
        EXPECT_GE(child<QWidget>("ChartTime")->height(), 170);
    }
    s_host->Window()->resize(before);
}

TEST_F(FrmGurippaSelectTest, ExitShowsTheMainPage)
{
    for (const char* button : {"SkbExit", "SkbReturn"}) {
        open(wmGurippaSelect);
        auto* b = child<TSkinButton>(button);
        // Emits the button's clicked signal directly through the meta-object, as a click would.
        QMetaObject::invokeMethod(b, "clicked");
        settle();
        EXPECT_EQ(pageName(), "MainPage") << button;
    }
}

// The report takes the page as it stands: selection mode with a friction grip,
// a pitch moment and positioning; check mode with a force grip and pushing.
TEST_F(FrmGurippaSelectTest, ReportDataTakesThePageAsItShows)
{
    struct Case {
        const char* name;
        int mode;
        bool pushing;
        // Record counts the report lists for each case, and how many of them from the top are
        // filled.
        int inputs;      // records the page lists
        int inputsGiven; // of them filled from the top
    };
    // Selection: stroke, mass, friction, point, overhang, pitch title, F, L.
    // Check: model, stroke, force, point, overhang.
    const Case cases[] = {{"selection", wmGurippaSelect, false, 17, 8},
                          {"check", wmGurippaCalculat, true, 18, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.mode);
        const bool checkMode = c.mode == wmGurippaCalculat;
        if (checkMode) {
            // The largest model with a force grip of 20, so no mass or friction is entered.
            box("CBModel")->setCurrentIndex(box("CBModel")->count() - 1);
            child<QRadioButton>("RBGrasp")->click();
            enter("CBGrasp", "20");
        }
        else {
            enter("CBMass", "0.05");
            enter("CBFriction", "0.2");
        }
        next();
        ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgExtCondition)
            << TakeNonInteractiveLog().join('\n').toStdString();
        if (!checkMode) {
            check("KBMoment_Pitch", true);
            enter("RetMP_F", "1");
            enter("RetMP_L", "10");
        }
        next2();
        ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgSelecteResult);
        TGripperResultPage* page = screen->ResultPage();
        ASSERT_EQ(page->State(), TGripperResultPage::TState::Shown);
        if (c.pushing) {
            page->Motion()->SetPushing(true);
            enter("CBSP", "50");
            enter("CBOASP", "10");
            enter("CBSTR_CAL", "10");
            enter("CBOABegin", "5");
            page->Motion()->SBCalculateClick();
            settle();
            ASSERT_TRUE(page->Motion()->Result().has_value())
                << TakeNonInteractiveLog().join('\n').toStdString();
        }
        else {
            // The page starts its motion section as the library does for a command-line report.
            sizing::TBaseClass* base = sizing::BaseClass();
            const sizing::DataTable& row = s_flow->Engine().QueryResult;
            const sizing::TGripperMotionStart start =
                sizing::DefaultGripperMotion(base->UnitManage(), base->DefaultSchemeID,
                                             {row.asFloat("SP_MAX"), row.asFloat("STR_ALL"),
                                              row.asFloat("OA_SP_MIN"), row.asFloat("OA_SP_MAX")});
            EXPECT_EQ(start.Texts, page->Motion()->InputTexts());
            const sizing::TGripperMotionInput shown = page->Motion()->Input();
            EXPECT_EQ(start.Input.V, shown.V);
            EXPECT_EQ(start.Input.a, shown.a);
            EXPECT_EQ(start.Input.S, shown.S);
            EXPECT_EQ(start.Input.Sp, shown.Sp);
            // Units switched on the page reach the report as shown.
            for (const char* name : {"SBUnit1", "SBSTR_in", "SBSP", "SBT"})
                unit(name)->click();
            settle();
        }
        // Removing the old chart file makes ReportData write it again; the image is loaded and
        // measured at the end.
        QFile::remove(TGripperResultPage::ChartFilePath());
        const sizing::TPrintPara para = page->ReportData();
        const auto caption = [&](const char* name) { return child<QLabel>(name)->text(); };

        EXPECT_EQ(para.Title, s_host->WorkTitle());
        EXPECT_EQ(para.ModeText,
                  sizing::BaseClass()->Lan().MessageText(checkMode ? "INFOCALCULATE" : "INFOCHOOSE"));
        EXPECT_EQ(para.InputTitle, caption("PnlInputValue"));
        EXPECT_EQ(para.SpecTitle, caption("LblSpecifications"));
        EXPECT_EQ(para.Device.ControllerName, caption("LblController"));
        EXPECT_EQ(para.Device.Actuator, page->ModelNo());
        EXPECT_TRUE(para.Caption.isEmpty() && para.User.isEmpty()) << "the dialog's own fields";

        // Inputs: filled from the top, the rest empty; values carry their units.
        ASSERT_EQ(para.Inputs.size(), c.inputs);
        for (int i = 0; i < c.inputs; ++i)
            EXPECT_EQ(para.Inputs[i] == sizing::TInPutNameValue{}, i >= c.inputsGiven) << i;
        // In check mode the model is the first record, which moves the stroke to index 1.
        const int stroke = checkMode ? 1 : 0;
        EXPECT_EQ(para.Inputs[stroke].Name, caption("LblSTR_in"));
        EXPECT_EQ(para.Inputs[stroke].Value, text("RetSTR_in").trimmed() + unit("SBSTR_in")->text());
        EXPECT_TRUE(para.Inputs[stroke].Unit.isEmpty());
        if (checkMode) {
            EXPECT_EQ(para.Inputs[0].Name, caption("LblModel_in"));
            EXPECT_EQ(para.Inputs[0].Value, page->ModelNo());
            EXPECT_EQ(para.Inputs[2].Name, caption("LblHAND_in")) << "no mass or friction for a force grip";
        }
        else {
            EXPECT_EQ(para.Inputs[2].Value, text("RetFRI_PRAR_in")) << "the friction has no unit";
            // The pitch moment appears as a title-only record followed by its F and L rows.
            const sizing::TInPutNameValue title{caption("LblMoment_Pitch_in"), {}, {}, {}};
            EXPECT_EQ(para.Inputs[5], title);
            EXPECT_EQ(para.Inputs[6].Name, caption("LblMP_F_in"));
        }

        // Motion conditions and times by mode.
        ASSERT_EQ(para.Motion.size(), c.pushing ? 6 : 4);
        EXPECT_EQ(para.Motion[0].Name, caption("LblSP"));
        EXPECT_EQ(para.Motion[0].Unit, unit("SBSP")->text());
        ASSERT_EQ(para.Times.size(), 5);
        EXPECT_EQ(para.Times[0].Name, caption("LblT1"));
        EXPECT_FALSE(para.Times[0].Value.isEmpty());
        if (c.pushing) {
            EXPECT_EQ(para.Motion[5].Name, caption("LblOABegin1"));
            EXPECT_EQ(para.Motion[5].Name2, caption("LblOABegin2"));
            EXPECT_EQ(para.Motion[5].Value, box("CBOABegin")->currentText().trimmed());
            EXPECT_EQ(para.Times[3].Name, caption("LblT5"));
            EXPECT_EQ(para.Times[4].Value, text("RetT"));
        }
        else {
            EXPECT_EQ(para.Times[3].Value, text("RetT"));
            // Without pushing the fifth time is an empty record and the total time sits at index
            // 3.
            EXPECT_EQ(para.Times[4], sizing::TResultValue{});
        }

        // Specifications and the load table.
        ASSERT_EQ(para.Specs.size(), 13);
        EXPECT_EQ(para.Specs[0].Value, text("RetSTR_ALL") + "mm");
        EXPECT_EQ(para.Specs[5].Name2, caption("LblGB_NS2"));
        EXPECT_EQ(para.ResultHeads.Allowed, caption("LblMax"));
        ASSERT_EQ(para.Results.size(), 6);
        for (int row = 0; row < 2; ++row) {
            const QString n = QString::number(row + 1);
            EXPECT_EQ(para.Results[row].Value, text(("RetValue" + n).toLatin1()));
            EXPECT_EQ(para.Results[row].Allowed, text(("RetMax" + n).toLatin1()));
            EXPECT_EQ(para.Results[row].Rate, text(("RetRate" + n).toLatin1()));
            EXPECT_EQ(para.Results[row].Unit, unit(("SBUnit" + n).toLatin1())->text());
        }
        EXPECT_EQ(para.Motion[0].Value, box("CBSP")->currentText().trimmed());
        EXPECT_EQ(para.Results[2].Unit, "-") << "the vertical load was not given";
        EXPECT_EQ(para.Results[3].Unit, checkMode ? "-" : unit("SBUnit4")->text());
        for (const sizing::TResultValue& r : para.Results)
            EXPECT_EQ(r.Judgement.isEmpty(), !checkMode) << r.Name.toStdString();
        EXPECT_EQ(para.Verdict.isEmpty(), !checkMode);

        ASSERT_FALSE(para.ChartFile.isEmpty());
        // Loaded as BMP, the chart file must have the size the page gives for report pictures.
        const QImage chart(para.ChartFile, "BMP");
        EXPECT_EQ(chart.size(), TGripperResultPage::ChartPictureSize());
        EXPECT_TRUE(TakeNonInteractiveLog().isEmpty());
    }
}

} // namespace

namespace {

// The same result printed from the screen and from the command line gives the
// same page: the report's HTML, texts and places, compared whole.
TEST_F(FrmGurippaSelectTest, TheCommandLineReportIsThePagesReport)
{
    for (int mode : {wmGurippaSelect, wmGurippaCalculat}) {
        SCOPED_TRACE(mode);
        open(mode);
        if (mode == wmGurippaCalculat) box("CBModel")->setCurrentIndex(box("CBModel")->count() - 1);
        enter("CBMass", "0.05");
        enter("CBFriction", "0.2");
        next();
        ASSERT_EQ(screen->PageIndex(), TFrmGurippaSelect::PgExtCondition);
        check("KBMoment_Pitch", true);
        enter("RetMP_F", "1");
        enter("RetMP_L", "10");
        next2();
        TGripperResultPage* page = screen->ResultPage();
        ASSERT_EQ(page->State(), TGripperResultPage::TState::Shown);

        sizing::TPrintPara para = page->ReportData();
        // The test host has a title of its own; the main window's is the library's.
        para.Title = sizing::WorkTitleText(sizing::BaseClass()->Lan(), mode);
        TFrmPrint dialog(para);
        // The same caption, user and remarks are passed to the command line. The caption's "<" and
        // "&" make both paths escape HTML the same way.
        dialog.SetInputs("Line <4> & co", "Maren", "Checked.");
        const QString screenHtml = sizing::ReportHtml(dialog.Page());

        QTemporaryDir out;
        QFile conditions(out.filePath("conditions.json"));
        ASSERT_TRUE(conditions.open(QIODevice::WriteOnly));
        // The flow's conditions are written as JSON for the command line to read.
        conditions.write(QJsonDocument(sizing::GripperConditionsToJson(s_flow->Condition())).toJson());
        conditions.close();
        // The command line uses the same program folder, the model shown, mode "3" for check and
        // "0" for selection, and today's date so that the date on the page matches.
        const testsupport::CliRun run =
            testsupport::runCli({"--home",       s_dir->path(),
                                 "gripper",      "report",
                                 "--conditions", conditions.fileName(),
                                 "--model",      page->ModelNo(),
                                 "--mode",       mode == wmGurippaCalculat ? "3" : "0",
                                 "--html",       out.filePath("cli.html"),
                                 "--caption",    "Line <4> & co",
                                 "--user",       "Maren",
                                 "--remarks",    "Checked.",
                                 "--date",       QDate::currentDate().toString("yyyy-MM-dd")});
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
        QFile cli(out.filePath("cli.html"));
        ASSERT_TRUE(cli.open(QIODevice::ReadOnly));
        // The whole HTML is compared, so any difference in text, order or markup fails.
        EXPECT_EQ(QString::fromUtf8(cli.readAll()), screenHtml);
    }
}

} // namespace
