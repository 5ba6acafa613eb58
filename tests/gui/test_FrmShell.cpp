/*
 * Tests TFrmShell, the frameless framed dialog, TFrmStyleImg, the series picture window, and the
 * picture and focus helpers. Shell tests resize a shown or hidden window and check the fixed-size
 * frame pieces around the client panel, the rounded mask, the close button's behaviour and
 * dragging by the title. Picture-window tests point the program folder at test data, then check
 * which page opens for each mode and series, which pictures load and where the window is centred.
 * Helper tests cover colour inversion, the single focus frame that moves between controls and dies
 * with its screen, and label hints copied onto fields.
 */
#include "gui/core/AppServices.h"
#include "gui/core/FrmShell.h"
#include "gui/core/FrmStyleImg.h"
#include "gui/core/PictureTools.h"
#include "gui/core/SkinButton.h"
#include "sizing/core/ProgramFolder.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace gui;

namespace {

// Registers the shared Qt environment once for the binary, so widgets can be built in every test.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// Records a failure naming a missing child; callers dereference the result, so a missing widget
// ends the test after that report.
template <typename T> T* child(const QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Counts mouse moves and remembers the close button's hover calls.
class CountingShell : public TFrmShell {
  public:
    // Overrides the shell's hook, so a test can see that hovering over the close button reaches
    // CloseButtonMouseMove.
    int closeMoves = 0;
    void CloseButtonMouseMove() override { ++closeMoves; }
};

// Counts the MouseMove events reaching the object it filters. It returns false, so each event
// still goes on and the watched widget behaves as usual.
class MoveCounter : public QObject {
  public:
    int moves = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove) ++moves;
        return false;
    }
};

} // namespace

// ---- framed window

TEST(FrmShell, FrameLayoutFollowsTheWindowSize)
{
    TFrmShell w;
    // The window is shown before the loop so each resize below lays the frame out at once.
    w.show(); // a hidden window gets its resize events only when shown
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (const QSize size : {QSize(528, 593), QSize(300, 200), QSize(640, 480)}) {
        w.resize(size);
        QWidget* panTop = child<QWidget>(w, "panTop");
        // The title bar is 35 high, with corner pieces 9 and 52 wide and a centre piece of width
        // minus 61 between them.
        EXPECT_EQ(panTop->geometry(), QRect(0, 0, size.width(), 35));
        EXPECT_EQ(child<QLabel>(w, "imaTopL")->geometry(), QRect(0, 0, 9, 35));
        EXPECT_EQ(child<QLabel>(w, "imaTopR")->geometry(), QRect(size.width() - 52, 0, 52, 35));
        EXPECT_EQ(child<QLabel>(w, "imaTopC")->geometry(), QRect(9, 0, size.width() - 61, 35));
        EXPECT_EQ(child<QWidget>(w, "panDown")->geometry(), QRect(0, size.height() - 22, size.width(), 22));
        EXPECT_EQ(child<QLabel>(w, "imaLeft")->width(), 6);
        EXPECT_EQ(child<QLabel>(w, "imaRight")->width(), 6);
        QWidget* client = child<QWidget>(w, "panClient");
        EXPECT_EQ(client, w.Client());
        EXPECT_EQ(client->mapTo(&w, QPoint(0, 0)), QPoint(6, 35));
        // The client panel sits inside 6-pixel side bars, the 35-pixel title bar and the 22-pixel
        // bottom bar. For 528×593 that gives 528−12 by 593−57, which is 516×536.
        EXPECT_EQ(client->size(), QSize(size.width() - 12, size.height() - 57));
        // The close button sits at top 15, 28 from the title bar's right edge.
        EXPECT_EQ(w.CloseButton()->parentWidget(), panTop);
        // The close button's x is the title bar's width minus 28, so it stays put relative to the
        // right edge; at width 528 it sits at 500.
        EXPECT_EQ(w.CloseButton()->pos(), QPoint(panTop->width() - 28, 15));
        EXPECT_EQ(w.CloseButton()->SkinButtonStyle(), sbsClose);
    }
    // The window has no platform frame, so the pieces checked above are its whole border.
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
}

TEST(FrmShell, HiddenWindowLaysOutOnRequest)
{
    TFrmShell w;
    w.resize(528, 593);
    // A window that was never shown gets no resize event, so LayoutFrame must be called to size
    // the client, place the button and cut the mask.
    w.LayoutFrame();
    EXPECT_EQ(w.Client()->size(), QSize(516, 536));
    EXPECT_EQ(w.CloseButton()->pos(), QPoint(500, 15));
    EXPECT_FALSE(w.mask().contains(QPoint(527, 592)));
}

TEST(FrmShell, CornersAreCutRound)
{
    TFrmShell w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (const QSize size : {QSize(200, 120), QSize(420, 300)}) {
        w.resize(size);
        const QRegion mask = w.mask();
        // r and b are the last pixel column and row. Each corner pixel and its diagonal neighbour
        // must be cut away, while points 5 or 6 pixels in from the corners stay.
        const int r = size.width() - 1;
        const int b = size.height() - 1;
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b), QPoint(1, 1), QPoint(r - 1, b - 1)})
            EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
        for (const QPoint inside : {QPoint(size.width() / 2, 0), QPoint(0, size.height() / 2), QPoint(6, 0),
                                    QPoint(r, b - 6), QPoint(5, 5), QPoint(r - 5, b - 5)})
            EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
        // The bounding rectangle still covers the full size, so only the corners are cut and no
        // edge is shaved.
        EXPECT_EQ(mask.boundingRect(), QRect(QPoint(0, 0), size));
    }
}

TEST(FrmShell, CloseButtonClosesHintsAndReportsMoves)
{
    CountingShell w;
    w.resize(300, 200);
    w.SetTitle("Settings");
    EXPECT_EQ(child<QLabel>(w, "labTitle")->text(), "Settings");
    w.SetCloseButtonHint("Close this window");
    EXPECT_EQ(w.CloseButton()->toolTip(), "Close this window");
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    QTest::mouseMove(w.CloseButton(), QPoint(3, 3));
    // The count is checked as at least one, not exactly one.
    EXPECT_GE(w.closeMoves, 1);

    // Only a button that still shows the close picture closes the window.
    w.CloseButton()->setSkinButtonStyle(sbsHelp);
    QTest::mouseClick(w.CloseButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(w.isVisible());
    w.CloseButton()->setSkinButtonStyle(sbsClose);
    QTest::mouseClick(w.CloseButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(w.isVisible());
    // Closing through the button rejects the dialog.
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST(FrmShell, DraggingTheTitleMovesTheWindow)
{
    TFrmShell w;
    w.resize(300, 200);
    w.move(100, 100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint before = w.pos();
    QLabel* title = child<QLabel>(w, "imaTopC");
    // Pressing at (40, 20) and releasing at (70, 40) is a drag of (30, 20), and the window must
    // move by the same amount.
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mouseMove(title, QPoint(70, 40));
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(70, 40));
    // Where the platform moves the window itself the position changes later; the
    // offscreen platform has no such move, so the window follows the mouse.
    EXPECT_EQ(w.pos(), before + QPoint(30, 20));
}

// ---- series picture window

class StyleImgTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The program folder points at the test data, so the pictures are found.
        sizing::SetProgramFolder(testsupport::programDir());
        // Any message the window raises goes to the log instead of a modal box.
        SetNonInteractive(true);
    }
    void TearDown() override { SetNonInteractive(false); }
};

TEST_F(StyleImgTest, OpensOnThePageOfModeAndSeries)
{
    struct Case {
        int mode;
        const char* series;
        int page;
    };
    // Each row is mode, series and expected page. An unknown series in mode 0 opens page 1, QDT
    // opens page 3 in modes 0 and 3, and modes 2 and 5 open page 4 whatever the series.
    const Case cases[] = {
        {3, "QDS", 2}, {0, "QDR", 1}, {0, "QDT", 3}, {3, "QDT", 3},
        {0, "XYZ", 1}, {2, "QDS", 4}, {5, "", 4},    {2, "QDR", 4},
    };
    for (const Case& c : cases) {
        TFrmStyleImg w(c.mode, "English", c.series, nullptr);
        w.show();
        EXPECT_EQ(w.currentPage(), c.page) << c.mode << " " << c.series;
        // Pages are named Style1 to Style4, so the stacked widget's current page must match
        // currentPage().
        EXPECT_EQ(child<QStackedWidget>(w, "ImgBook")->currentWidget()->objectName(),
                  QString("Style%1").arg(c.page));
        w.close();
    }
}

TEST_F(StyleImgTest, LoadsThePicturesOfItsMode)
{
    TFrmStyleImg actuator(0, "English", "QDR", nullptr);
    // A mode 0 window is 486×676 and loads the three series pictures but not ImgGurippa; mode 5
    // loads the opposite set.
    EXPECT_EQ(actuator.size(), QSize(486, 676));
    for (const char* name : {"ImgQDR", "ImgQDS", "ImgQDT"})
        EXPECT_FALSE(child<QLabel>(actuator, name)->pixmap().isNull()) << name;
    EXPECT_TRUE(child<QLabel>(actuator, "ImgGurippa")->pixmap().isNull());

    TFrmStyleImg gripper(5, "English", "QDR", nullptr);
    EXPECT_FALSE(child<QLabel>(gripper, "ImgGurippa")->pixmap().isNull());
    for (const char* name : {"ImgQDR", "ImgQDS", "ImgQDT"})
        EXPECT_TRUE(child<QLabel>(gripper, name)->pixmap().isNull()) << name;
}

TEST_F(StyleImgTest, MissingPicturesLeaveThePagesEmpty)
{
    QTemporaryDir dir;
    // An empty folder as the program folder means no picture can load, yet the page is still
    // chosen from mode and series.
    sizing::SetProgramFolder(dir.path());
    TFrmStyleImg w(3, "English", "QDS", nullptr);
    w.show();
    EXPECT_EQ(w.currentPage(), 2);
    EXPECT_TRUE(child<QLabel>(w, "ImgQDS")->pixmap().isNull());
}

TEST_F(StyleImgTest, CentredOnItsParent)
{
    QWidget main;
    main.setGeometry(50, 40, 1024, 738);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    TFrmStyleImg w(0, "English", "QDR", &main);
    const QPoint centre = w.pos() + QPoint(w.width() / 2, w.height() / 2);
    // The centres may differ by up to 2 pixels in total, allowing for rounding when the window's
    // size is halved.
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 2);
}

// ---- screen services

TEST(PictureTools, InvertPictureInvertsEveryChannelAndKeepsAlpha)
{
    // Each colour channel should become 255 minus its value, so (10, 100, 200) turns into (245,
    // 155, 55), and the 128 alpha stays.
    QImage img(2, 2, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(0, 0, 0, 255));
    img.setPixel(1, 0, qRgba(255, 255, 255, 255));
    img.setPixel(0, 1, qRgba(10, 100, 200, 255));
    img.setPixel(1, 1, qRgba(30, 60, 90, 128));
    QLabel label;
    label.setPixmap(QPixmap::fromImage(img));
    InvertPicture(&label);
    const QImage out = label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(out.pixel(0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(out.pixel(1, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(out.pixel(0, 1), qRgba(245, 155, 55, 255));
    EXPECT_EQ(qAlpha(out.pixel(1, 1)), 128);

    // ToggleSelection inverts the picture again and flips the flag. The second inversion restores
    // the original colours, and a second toggle clears the flag.
    bool selected = false;
    ToggleSelection(&label, selected);
    EXPECT_TRUE(selected);
    EXPECT_EQ(label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32).pixel(0, 1),
              qRgba(10, 100, 200, 255));
    ToggleSelection(&label, selected);
    EXPECT_FALSE(selected);

    QLabel empty;
    // A label without a picture and a null pointer are both accepted and change nothing.
    InvertPicture(&empty);
    EXPECT_TRUE(empty.pixmap().isNull());
    InvertPicture(nullptr);
}

TEST(PictureTools, OneFocusFrameAroundTheLastControl)
{
    QWidget screen;
    screen.resize(300, 200);
    screen.setAutoFillBackground(true);
    auto* first = new QLineEdit(&screen);
    first->setGeometry(20, 20, 100, 24);
    auto* second = new QLineEdit(&screen);
    second->setGeometry(20, 80, 120, 24);
    auto* later = new QLabel(&screen); // created after the frame's control: the frame must still be on top
    later->setGeometry(0, 0, 300, 200);

    ShowFocusFrame(first);
    // Showing the frame for a second control moves the one frame there instead of creating
    // another.
    ShowFocusFrame(second);
    const auto frames = screen.findChildren<QWidget*>("FocusFrame");
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], CurrentFocusFrame());
    // The frame rectangle is the control's geometry grown by one pixel on every side: (20, 80,
    // 120, 24) becomes (19, 79, 122, 26).
    EXPECT_EQ(FocusFrameRect(second), QRect(19, 79, 122, 26));
    EXPECT_TRUE(frames[0]->geometry().contains(QRect(19, 79, 122, 26)));
    // The frame is raised to the last child, so it draws above the full-size label created after
    // the edits.
    EXPECT_EQ(screen.children().last(), frames[0]); // in front of the other controls

    // The line is blue on the frame rectangle and transparent inside.
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const QImage shot = screen.grab().toImage();
    // (19, 90) and (140, 90) lie on the left and right lines, since 19 + 122 − 1 is 140. (60, 79)
    // lies on the top line, and (70, 92) is inside, where the edit shows through.
    EXPECT_EQ(shot.pixelColor(19, 90), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(140, 90), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(60, 79), QColor(Qt::blue));
    EXPECT_NE(shot.pixelColor(70, 92), QColor(Qt::blue));
}

TEST(PictureTools, FrameGoesWithItsScreen)
{
    {
        QWidget screen;
        auto* edit = new QLineEdit(&screen);
        edit->setGeometry(10, 10, 50, 20);
        ShowFocusFrame(edit);
        EXPECT_NE(CurrentFocusFrame(), nullptr);
    }
    // The frame is destroyed with its screen, and CurrentFocusFrame then reports null instead of a
    // dangling pointer.
    EXPECT_EQ(CurrentFocusFrame(), nullptr);

    QWidget other;
    auto* edit = new QLineEdit(&other);
    ShowFocusFrame(edit); // must not touch the frame that is already gone
    // A new frame is created inside the other screen.
    EXPECT_EQ(other.findChildren<QWidget*>("FocusFrame").size(), 1);
}

TEST(PictureTools, FieldsTakeTheLabelsHint)
{
    QWidget screen;
    screen.resize(300, 200);
    auto* label = new QLabel("Stroke", &screen);
    label->setToolTip("Travel of the rod");
    label->setStatusTip("Travel of the rod");
    MoveCounter counter;
    label->installEventFilter(&counter);

    auto* line = new QLineEdit(&screen);
    line->setGeometry(10, 10, 100, 24);
    auto* text = new QTextEdit(&screen);
    text->setGeometry(10, 40, 100, 60);
    auto* plain = new QPlainTextEdit(&screen);
    plain->setGeometry(120, 40, 100, 60);
    auto* combo = new QComboBox(&screen);
    combo->setGeometry(120, 10, 100, 24);
    // Copies the label's tool tip and status tip onto each field and forwards mouse moves over the
    // field to the label.
    for (QWidget* field : std::initializer_list<QWidget*>{line, text, plain, combo})
        CopyLabelHint(label, field);
    CopyLabelHint(label, line); // twice: still one forwarding

    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    for (QWidget* field : std::initializer_list<QWidget*>{line, text, plain}) {
        EXPECT_EQ(field->toolTip(), "Travel of the rod");
        EXPECT_EQ(field->statusTip(), "Travel of the rod");
    }
    // The combo box gets no tool tip, and its moves are not forwarded either.
    EXPECT_TRUE(combo->toolTip().isEmpty());

    QTest::mouseMove(line, QPoint(5, 5));
    // One move over the line edit reaches the label exactly once, even though CopyLabelHint was
    // called on it twice.
    EXPECT_EQ(counter.moves, 1);
    // Text edits receive the mouse on their viewport, so the move is sent there to be forwarded.
    QTest::mouseMove(text->viewport(), QPoint(5, 5));
    EXPECT_EQ(counter.moves, 2);
    QTest::mouseMove(plain->viewport(), QPoint(6, 6));
    EXPECT_EQ(counter.moves, 3);
    QTest::mouseMove(combo, QPoint(5, 5));
    EXPECT_EQ(counter.moves, 3);
}
