/*
 * Tests the main window shell's frame, mode buttons, work pages, status line and commands by
 * driving it with synthetic mouse and key events. The fixture copies the program folder into a
 * temporary folder, points the program at it, turns on non-interactive mode, then builds the
 * application and a shell subclass whose window-system move and resize calls are only counted.
 * Stub flows stand in for the two actuator modes; a live-instance counter lets tests check that a
 * new work screen frees the previous flow. Expected texts come from the current language file, so
 * the tests follow the data rather than fixed captions.
 */
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmHelp.h"
#include "gui/core/FrmMainShell.h"
#include "gui/core/Panel.h"
#include "gui/core/SkinButton.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/report/ReportTitle.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Registers the shared Qt environment with googletest; the constant exists only so the call runs
// during static initialization, before any test.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// The main window with the window manager's move and size replaced by counters.
class CountingShell : public TFrmMainShell {
  public:
    explicit CountingShell(TApplication& app) : TFrmMainShell(app) {}
    // Counts beginSystemMove calls; tests reset it by hand between phases.
    int moves = 0;
    // Edges of each beginSystemResize call, in call order, so one comparison checks both which
    // edges and which order.
    QList<Qt::Edges> resizes;

  protected:
    // Records the move instead of handing it to the window system, and reports it as started.
    bool beginSystemMove() override
    {
        ++moves;
        return true;
    }
    bool beginSystemResize(Qt::Edges edges) override
    {
        resizes << edges;
        return true;
    }
};

// A work flow whose one screen is a plain named widget; counts how many of its
// kind are alive.
class StubFlow : public TWorkFlow {
  public:
    // The constructor raises alive and the destructor lowers it, so alive is the number of flows
    // the shell still owns.
    StubFlow(TWorkHost& host, int mode) : m_host(host), m_mode(mode) { ++alive; }
    ~StubFlow() override { --alive; }
    // Builds a fresh screen named after the mode (mode 3 gives "StubScreen3"), hosts it on the
    // Work page, makes it current and shows that page, which is the same sequence a real flow
    // would use.
    QWidget* Start() override
    {
        auto* screen = new QWidget;
        screen->setObjectName(QStringLiteral("StubScreen%1").arg(m_mode));
        m_host.HostScreen(screen, TWorkHost::TPage::Work);
        m_host.SetCurrentScreen(screen);
        m_host.ShowPage(TWorkHost::TPage::Work);
        screen->show();
        return screen;
    }
    // Shared by every test; a flow the shell fails to free stays counted and shows up in later
    // checks.
    static inline int alive = 0;

  private:
    TWorkHost& m_host;
    int m_mode;
};

// Every call the shell makes for a mode yields a new StubFlow; the application argument is
// ignored.
TWorkFlowFactory stubFlows()
{
    return [](TApplication&, TWorkHost& host, int mode) { return std::make_unique<StubFlow>(host, mode); };
}

class MainShellTest : public ::testing::Test {
  protected:
    // The program folder must be set before the application is built so it reads the copied files.
    // Non-interactive mode makes message boxes go to a log, and taking the log here empties it.
    // Only the two actuator modes get stub flows, so the gripper modes fall back to the shell's
    // own pending screen.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::CopyProgramFolder(dir.path()));
        sizing::SetProgramFolder(dir.path());
        SetNonInteractive(true);
        TakeNonInteractiveLog();
        app = std::make_unique<TApplication>();
        auto created = TFrmMainShell::CreateAs<CountingShell>(*app);
        ASSERT_TRUE(created.has_value()) << created.error().toStdString();
        shell = std::move(*created);
        for (int mode : {wmActuatorSelect, wmActuatorCalculat})
            shell->RegisterFlow(mode, stubFlows());
        // Larger than the offscreen screen would allow once shown.
        shell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
        // Lifts the size limit that showing on the offscreen screen applies, so later resizes can
        // exceed the screen.
        shell->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // The shell goes first because it was built from a reference to the application.
    void TearDown() override
    {
        shell.reset();
        app.reset();
        SetNonInteractive(false);
    }

    // Reads the main window's text for a key from the language file the application loaded.
    QString text(const QString& key) const
    {
        return sizing::BaseClass()->Lan().FormText("FrmMainShell", key);
    }
    // A missing control is reported with its name but the null pointer is still returned to the
    // caller.
    template <class W> W* child(const char* name) const
    {
        W* w = shell->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The second pass delivers events posted while the first was handled, such as layouts
    // following a show or resize.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Delivers the event synchronously with a local position and its global equivalent, so the
    // shell reacts before this returns.
    static void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Press, travel and release on a frame picture.
    static void drag(QWidget* w, QPoint from, QPoint to)
    {
        send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    // Declared before app and shell, so it is destroyed after them and the copied files outlive
    // both.
    QTemporaryDir dir;
    std::unique_ptr<TApplication> app;
    std::unique_ptr<CountingShell> shell;
};

} // namespace

// A maximized window shows the restore style with its hint; each click flips both the window state
// and the button's style and hint.
TEST_F(MainShellTest, TheMaximizeButtonRestoresAndSaysWhatItDoesNext)
{
    shell->showMaximized();
    settle();
    ASSERT_TRUE(shell->isMaximized());
    TSkinButton* max = shell->MaxRestoreButton();
    EXPECT_EQ(max->SkinButtonStyle(), sbsNormal);
    EXPECT_EQ(max->Hint(), text("sbNormal.Hint"));

    QTest::mouseClick(max, Qt::LeftButton);
    settle();
    EXPECT_FALSE(shell->isMaximized());
    EXPECT_EQ(max->SkinButtonStyle(), sbsMax);
    EXPECT_EQ(max->Hint(), text("sbMax.Hint"));
    EXPECT_FALSE(text("sbMax.Hint").isEmpty());

    QTest::mouseClick(max, Qt::LeftButton);
    settle();
    EXPECT_TRUE(shell->isMaximized());
    EXPECT_EQ(max->SkinButtonStyle(), sbsNormal);
    EXPECT_EQ(max->Hint(), text("sbNormal.Hint"));

    // A double click on the title restores, and the button follows at once.
    send(child<QLabel>("imaTopC"), QEvent::MouseButtonDblClick, QPoint(50, 30), Qt::LeftButton,
         Qt::LeftButton);
    // No settle is needed here because send delivers the double click synchronously.
    EXPECT_FALSE(shell->isMaximized());
    EXPECT_EQ(max->SkinButtonStyle(), sbsMax);
}

// Drags either move or size the frame depending on where they start, and do neither once
// maximized.
TEST_F(MainShellTest, TheFrameMovesAndSizesOnlyWhileNotMaximized)
{
    shell->showNormal();
    settle();
    QLabel* title = child<QLabel>("imaTopC");
    QLabel* left = child<QLabel>("imaLeft");
    QLabel* corner = child<QLabel>("imaDownR");

    // Per FrameHit, the title picture's rows 0 to 7 size the top edge and row 8 down moves, so a
    // press at y 30 moves and one at y 3 sizes.
    drag(title, QPoint(40, 30), QPoint(80, 40));
    EXPECT_EQ(shell->moves, 1);
    drag(title, QPoint(40, 30), QPoint(41, 30));
    EXPECT_EQ(shell->moves, 1) << "a press without travel leaves room for a double click";
    drag(title, QPoint(40, 3), QPoint(40, 1));
    drag(left, QPoint(2, 100), QPoint(0, 100));
    drag(corner, QPoint(5, 5), QPoint(9, 9));
    EXPECT_EQ(shell->resizes, (QList<Qt::Edges>{Qt::TopEdge, Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge}));

    // Every drag repeated while maximized must be ignored and leave the cursor plain.
    shell->showMaximized();
    settle();
    ASSERT_TRUE(shell->isMaximized());
    shell->moves = 0;
    shell->resizes.clear();
    drag(title, QPoint(40, 30), QPoint(120, 60));
    drag(title, QPoint(40, 3), QPoint(40, 1));
    drag(left, QPoint(2, 100), QPoint(0, 100));
    EXPECT_EQ(shell->moves, 0);
    EXPECT_TRUE(shell->resizes.isEmpty());
    EXPECT_EQ(title->cursor().shape(), Qt::ArrowCursor);
}

// FrameHit maps a picture name, its size and a point inside it to a move flag, resize edges and a
// cursor. The top-right picture, 230 wide, gives a corner at x 226, y 3, just the top edge at x
// 100, and a move at y 20. The bottom strip sizes only in its lower rows (y 18, not y 5), and a
// picture outside the frame gives nothing.
TEST(FrameHit, EachFramePictureHasItsCommandAndCursor)
{
    const QSize side(6, 600), topL(125, 47), topC(500, 47), topR(230, 47), downL(6, 22), downC(900, 22),
        downR(15, 22);
    const struct {
        const char* picture;
        QSize size;
        QPoint pos;
        bool move;
        Qt::Edges edges;
        Qt::CursorShape cursor;
    } cases[] = {
        {"imaLeft", side, {3, 300}, false, Qt::LeftEdge, Qt::SizeHorCursor},
        {"imaRight", side, {3, 300}, false, Qt::RightEdge, Qt::SizeHorCursor},
        {"imaDownR", downR, {2, 2}, false, Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor},
        {"imaDownC", downC, {400, 18}, false, Qt::BottomEdge, Qt::SizeVerCursor},
        {"imaDownC", downC, {400, 5}, false, {}, Qt::ArrowCursor},
        {"imaDownL", downL, {2, 18}, false, Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor},
        {"imaTopR", topR, {226, 3}, false, Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor},
        {"imaTopR", topR, {100, 3}, false, Qt::TopEdge, Qt::SizeVerCursor},
        {"imaTopR", topR, {226, 20}, true, {}, Qt::ArrowCursor},
        {"imaTopL", topL, {3, 3}, false, Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor},
        {"imaTopL", topL, {60, 3}, false, Qt::TopEdge, Qt::SizeVerCursor},
        {"imaTopC", topC, {250, 7}, false, Qt::TopEdge, Qt::SizeVerCursor},
        {"imaTopC", topC, {250, 8}, true, {}, Qt::ArrowCursor},
        {"labHint", downC, {3, 3}, false, {}, Qt::ArrowCursor},
    };
    // Each case checks all three fields, naming the picture and point when one fails.
    for (const auto& c : cases) {
        const TFrameHit hit = FrameHit(c.picture, c.size, c.pos);
        EXPECT_EQ(hit.move, c.move) << c.picture << " " << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(hit.edges, c.edges) << c.picture << " " << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(hit.cursor, c.cursor) << c.picture << " " << c.pos.x() << "," << c.pos.y();
    }
}

// Starts in actuator selection; the case list ends back on that mode so the shell finishes where
// it began.
TEST_F(MainShellTest, ModeButtonsSetTheWorkModeAndTheHintOfNew)
{
    EXPECT_EQ(app->WorkMode(), int(wmActuatorSelect));
    EXPECT_TRUE(shell->ModeButton(wmActuatorSelect)->DownIn());
    TSkinButton* skbNew = child<TSkinButton>("skbNew");
    EXPECT_EQ(skbNew->Hint(), text("ActuatorSelectNewHint.Caption"));

    const struct {
        const char* button;
        int mode;
        const char* hint;
    } cases[] = {
        {"skbGurippaCalculat", wmGurippaCalculat, "GurippaCalculatNewHint.Caption"},
        {"skbActuatorCalculat", wmActuatorCalculat, "ActuatorCalculatNewHint.Caption"},
        {"skbGurippaSelect", wmGurippaSelect, "GurippaSelectNewHint.Caption"},
        {"skbActuatorSelect", wmActuatorSelect, "ActuatorSelectNewHint.Caption"},
    };
    for (const auto& c : cases) {
        QTest::mouseClick(child<TSkinButton>(c.button), Qt::LeftButton);
        EXPECT_EQ(app->WorkMode(), c.mode) << c.button;
        // Exactly the clicked mode's button must be down among modes 0 to 5.
        for (int mode = 0; mode < 6; ++mode)
            EXPECT_EQ(shell->ModeButton(mode)->DownIn(), mode == c.mode) << c.button << " mode " << mode;
        EXPECT_EQ(skbNew->Hint(), text(c.hint)) << c.button;
        EXPECT_FALSE(skbNew->Hint().isEmpty());
        // Reports made without the window carry the same title.
        EXPECT_EQ(shell->WorkTitle(), sizing::WorkTitleText(sizing::BaseClass()->Lan(), c.mode)) << c.button;
    }
    // The rotary buttons exist but stay hidden and disabled.
    for (const char* rotary : {"skbRotarySelect", "skbRotaryCalculat"}) {
        EXPECT_FALSE(child<TSkinButton>(rotary)->isVisible()) << rotary;
        EXPECT_FALSE(child<TSkinButton>(rotary)->isEnabled()) << rotary;
    }
}

// The title joins the product, the kind of work and the mode caption with hyphens, and returns to
// the product alone on the main page.
TEST_F(MainShellTest, NewShowsTheWorkPageWithItsTitleAndReplacesTheScreen)
{
    QLabel* title = shell->TitleLabel();
    const QString product = text("LblExtMainTitle.Caption");
    EXPECT_EQ(title->text(), product);

    QTest::mouseClick(child<TSkinButton>("skbActuatorCalculat"), Qt::LeftButton);
    QTest::mouseClick(child<TSkinButton>("skbNew"), Qt::LeftButton);
    EXPECT_EQ(shell->notebook()->currentIndex(), int(TWorkHost::TPage::Work));
    EXPECT_EQ(title->text(),
              product + "-" + text("LblCalculat.Caption") + "-" + text("skbActuatorCalculat.Caption"));

    // A guarded pointer turns null once the screen is deleted, which is how later lines detect
    // that it was freed.
    QPointer<QWidget> first = shell->CurrentWorkScreen();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "StubScreen3") << "the flow registered for the mode made it";
    EXPECT_EQ(StubFlow::alive, 1);
    // Hosting reparents the screen into the Work panel, and the shell keeps its geometry equal to
    // the panel's rect through resizes.
    EXPECT_EQ(first->parentWidget(), shell->HostPanel(TWorkHost::TPage::Work));
    settle();
    EXPECT_EQ(first->geometry(), shell->HostPanel(TWorkHost::TPage::Work)->rect())
        << "the screen fills its host panel";
    shell->resize(shell->width() + 120, shell->height() + 80);
    settle();
    EXPECT_EQ(first->geometry(), shell->HostPanel(TWorkHost::TPage::Work)->rect()) << "and follows it";

    shell->ShowPage(TWorkHost::TPage::Main);
    EXPECT_EQ(title->text(), product);
    QTest::mouseClick(child<TSkinButton>("skbGurippaSelect"), Qt::LeftButton);
    QTest::mouseClick(child<TSkinButton>("skbNew"), Qt::LeftButton);
    // The old screen is freed by deferred deletion, so those events must be delivered before the
    // guarded pointer can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "New frees the open work screen";
    EXPECT_EQ(StubFlow::alive, 0) << "and the flow that made it";
    // No flow for the gripper yet: a notice stands in for its screens.
    ASSERT_NE(shell->CurrentWorkScreen(), nullptr);
    EXPECT_EQ(shell->CurrentWorkScreen()->objectName(), "FrmPendingScreen");
    EXPECT_EQ(title->text(),
              product + "-" + text("LblSelect.Caption") + "-" + text("skbGurippaSelect.Caption"));
}

// Above the design size the notebook equals the scroll area's viewport; below it the notebook
// keeps its design size and the viewport scrolls.
TEST_F(MainShellTest, TheNotebookFollowsTheWindowAboveTheDesignSizeAndScrollsBelowIt)
{
    shell->showNormal();
    shell->resize(1300, 900);
    settle();
    auto* box = child<QScrollArea>("scbMain");
    EXPECT_EQ(shell->notebook()->size(), box->viewport()->size());
    shell->ShowPage(TWorkHost::TPage::Work);
    settle();
    EXPECT_EQ(shell->HostPanel(TWorkHost::TPage::Work)->size(), shell->notebook()->size())
        << "the host panel fills its page";

    shell->resize(800, 600);
    settle();
    // The design window is 1024 by 738; subtracting two 6-pixel sides, the 47-pixel top and the
    // 22-pixel bottom leaves 1012 by 669.
    EXPECT_EQ(shell->notebook()->size(), QSize(1024 - 12, 738 - 47 - 22));
    EXPECT_LT(box->viewport()->width(), shell->notebook()->width());

    // Caption buttons stay at their distances from the right edge.
    EXPECT_EQ(child<TSkinButton>("sbClose")->x(), 800 - 24);
    EXPECT_EQ(child<TSkinButton>("sbHelp")->x(), 800 - 75);
}

TEST_F(MainShellTest, TheStatusLineShowsHintsAndTheVersion)
{
    QLabel* hint = shell->HintLabel();
    const struct {
        const char* control;
        QString expected;
    } cases[] = {
        {"skbNew", text("ActuatorSelectNewHint.Caption")},
        {"LblSelect", text("LblSelect.Hint")},
        {"sbkHelp", text("sbkHelp.Hint")},
        {"sbClose", text("sbClose.Hint")},
    };
    for (const auto& c : cases) {
        QWidget* w = child<QWidget>(c.control);
        // Hovering without buttons is enough for a control to put its hint in the status line.
        send(w, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(hint->text(), c.expected) << c.control;
    }
    EXPECT_EQ(child<QLabel>("LblVersion")->text(), "Version: " + sizing::BaseClass()->Version);
}

// Features not yet offered are disabled and their hints end with the later-release text, while
// help and New stay usable.
TEST_F(MainShellTest, LaterFeaturesAreGreyedAndSaySo)
{
    const QString later = text("LaterRelease.Hint");
    ASSERT_FALSE(later.isEmpty());
    for (const char* name : {"skbHistory", "skbOtherSet", "skbUpdate"}) {
        TSkinButton* b = child<TSkinButton>(name);
        EXPECT_FALSE(b->isEnabled()) << name;
        EXPECT_TRUE(b->Hint().endsWith(later)) << name;
    }
    EXPECT_TRUE(child<TSkinButton>("sbkHelp")->isEnabled());
    EXPECT_TRUE(child<TSkinButton>("skbNew")->isEnabled());
}

// Registering a handler enables only that command's button and drops the later-release wording
// from its hint; registering an empty handler disables it again.
TEST_F(MainShellTest, ARegisteredCommandEnablesItsButtonAndRunsAfterTheWorkScreensAreFreed)
{
    const QString later = text("LaterRelease.Hint");
    QTest::mouseClick(child<TSkinButton>("skbNew"), Qt::LeftButton);
    QPointer<QWidget> screen = shell->CurrentWorkScreen();
    ASSERT_FALSE(screen.isNull());

    QWidget* parentSeen = nullptr;
    bool screenGone = false;
    shell->RegisterCommand(TFrmMainShell::TCommand::Settings, [&](QWidget* parent) {
        parentSeen = parent;
        // Delivering deferred deletions inside the handler shows whether the shell had already
        // scheduled the work screen's deletion before calling it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        screenGone = screen.isNull();
    });
    TSkinButton* settings = child<TSkinButton>("skbOtherSet");
    EXPECT_TRUE(settings->isEnabled());
    EXPECT_FALSE(settings->Hint().endsWith(later));
    EXPECT_FALSE(settings->Hint().isEmpty());
    EXPECT_FALSE(child<TSkinButton>("skbUpdate")->isEnabled()) << "the others stay as they were";

    shell->ShowPage(TWorkHost::TPage::Main);
    QTest::mouseClick(settings, Qt::LeftButton);
    EXPECT_EQ(parentSeen, shell.get());
    EXPECT_TRUE(screenGone);
    EXPECT_EQ(StubFlow::alive, 0);
    EXPECT_EQ(shell->notebook()->currentIndex(), int(TWorkHost::TPage::Main));

    shell->RegisterCommand(TFrmMainShell::TCommand::Settings, {});
    EXPECT_FALSE(settings->isEnabled());
}

TEST_F(MainShellTest, F1OpensTheHelpWindowAtTheCurrentTopic)
{
    // The default help topic is 3.htm, which F1 opens in a visible top-level help window.
    EXPECT_EQ(sizing::BaseClass()->HelpTopic, "3.htm");
    QTest::keyClick(shell.get(), Qt::Key_F1);
    TFrmHelp* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<TFrmHelp*>(w); h && h->isVisible()) help = h;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith("/3.htm"))
        << help->browser()->source().toString().toStdString();
    // Links are followed, and Back and Contents lead where they say.
    EXPECT_FALSE(help->backButton()->isEnabled());
    // A relative link resolves against the current page, and following it enables Back.
    help->browser()->setSource(QUrl(QStringLiteral("4-1-1.htm")));
    EXPECT_TRUE(help->browser()->source().toString().endsWith("4-1-1.htm"));
    ASSERT_TRUE(help->backButton()->isEnabled());
    help->backButton()->click();
    EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith("/3.htm"));
    help->findChild<QToolButton*>("HelpContents")->click();
    EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith("/0.htm"));
    help->close();
}

TEST_F(MainShellTest, TheCloseButtonAsksOnceAndClosesTheWorkScreen)
{
    QTest::mouseClick(child<TSkinButton>("skbNew"), Qt::LeftButton);
    QPointer<QWidget> screen = shell->CurrentWorkScreen();
    ASSERT_TRUE(screen && screen->isVisible());
    // Empties the log of anything New produced, so the count below covers only the close.
    TakeNonInteractiveLog();
    QTest::mouseClick(child<TSkinButton>("sbClose"), Qt::LeftButton);
    EXPECT_FALSE(shell->isVisible());
    EXPECT_TRUE(shell->closingConfirmed());
    EXPECT_TRUE(screen.isNull() || !screen->isVisible());
    // A second close after confirmation is accepted without asking again, so the log must hold
    // exactly one question.
    QCloseEvent again;
    QApplication::sendEvent(shell.get(), &again);
    EXPECT_TRUE(again.isAccepted());
    const QStringList asked = TakeNonInteractiveLog();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(sizing::BaseClass()->Lan().MessageText("MSG0034")));
}
