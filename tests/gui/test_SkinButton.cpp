/*
 * Tests TSkinButton, a button drawn from named skin bitmaps that SkinPixmap supplies. Each style
 * names three bitmaps: normal, hover and pressed. Caption-bar styles take the size of their
 * bitmap, while the push-button style keeps whatever size it is given. Mouse events drive the
 * hover and pressed states, and the maximize and normal styles swap with each other after a click
 * or a release outside the button. SkinTextLayout places the caption and picture with half-to-even
 * rounding. Drawing is checked by grabbing the widget and comparing its pixels with the bitmaps.
 */
#include "gui/core/SkinButton.h"
#include "support/QtEnvironment.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace gui;

namespace {

const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// All six styles, so the resource checks cover each of them.
const TSkinButtonStyle AllStyles[] = {sbsMin, sbsMax, sbsNormal, sbsClose, sbsHelp, sbsBtn};

// A shown window holding one button, so that mouse events reach it.
struct Host {
    QWidget window;
    TSkinButton* button;
    Host()
    {
        window.resize(300, 120);
        button = new TSkinButton(&window);
        button->move(40, 40);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// Converts to non-premultiplied ARGB32, so that qAlpha and the colour bits in mismatchesOnOpaque
// read straight values.
QImage opaqueOnly(const QPixmap& p)
{
    return p.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels of the grab where the bitmap is fully opaque must equal the bitmap.
int mismatchesOnOpaque(const QImage& grabbed, const QImage& bitmap, const QRect& area)
{
    int bad = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb b = bitmap.pixel(x, y);
            // Partly transparent bitmap pixels blend with whatever lies behind them, so only fully
            // opaque ones have a known expected colour.
            if (qAlpha(b) != 255) continue;
            // The mask compares red, green and blue only, ignoring the alpha of the grab.
            if ((grabbed.pixel(x, y) & 0xFFFFFF) != (b & 0xFFFFFF)) ++bad;
        }
    return bad;
}

} // namespace

TEST(SkinResources, EveryStyleHasItsThreeBitmaps)
{
    for (TSkinButtonStyle style : AllStyles) {
        const auto names = TSkinButton::StyleBitmapNames(style);
        for (const QString& name : names)
            EXPECT_FALSE(SkinPixmap(name).isNull()) << qPrintable(name);
        // Normal, hover and pressed pictures of one style line up.
        EXPECT_EQ(SkinPixmap(names[0]).size(), SkinPixmap(names[1]).size()) << style;
        EXPECT_EQ(SkinPixmap(names[0]).size(), SkinPixmap(names[2]).size()) << style;
    }
    // An unknown name yields a null pixmap rather than a placeholder.
    EXPECT_TRUE(SkinPixmap("noSuchPicture").isNull());
}

TEST(SkinResources, FramePicturesHaveTheirDesignSizes)
{
    struct Case {
        const char* name;
        int width;  // 0: stretched, any width
        int height; // 0: stretched, any height
    };
    const Case cases[] = {
        {"frmTopL", 9, 35},  {"frmTopC", 0, 35},   {"frmTopR", 52, 35}, {"frmDownL", 6, 22},
        {"frmDownC", 0, 22}, {"frmDownR", 15, 22}, {"frmLeft", 6, 0},   {"frmRight", 6, 0},
    };
    for (const Case& c : cases) {
        const QPixmap p = SkinPixmap(c.name);
        ASSERT_FALSE(p.isNull()) << c.name;
        // A width or height of 0 marks a side that is stretched, so it is not checked.
        if (c.width) {
            EXPECT_EQ(p.width(), c.width) << c.name;
        }
        if (c.height) {
            EXPECT_EQ(p.height(), c.height) << c.name;
        }
    }
}

TEST(SkinButton, DefaultsAtCreation)
{
    TSkinButton b;
    EXPECT_EQ(b.SkinButtonStyle(), sbsClose);
    // The default style is sbsClose, sized to the fbCloseMove bitmap.
    EXPECT_EQ(b.size(), SkinPixmap("fbCloseMove").size());
    EXPECT_FALSE(b.DownIn());
    EXPECT_FALSE(b.HavePicture());
    EXPECT_TRUE(b.Picture().isNull());
    EXPECT_NE(b.Alignment() & Qt::AlignHCenter, 0);
}

TEST(SkinButton, StyleSetsSizeExceptForPushButtons)
{
    TSkinButton b;
    b.resize(140, 30);
    b.setSkinButtonStyle(sbsBtn);
    // sbsBtn keeps the size it was given, 140x30.
    EXPECT_EQ(b.size(), QSize(140, 30));
    b.setSkinButtonStyle(sbsClose);
    EXPECT_EQ(b.size(), SkinPixmap("fbCloseMove").size());
    for (TSkinButtonStyle style : {sbsMin, sbsMax, sbsNormal, sbsHelp}) {
        b.resize(99, 99);
        b.setSkinButtonStyle(style);
        // Caption-bar styles take the size of their index-1 bitmap, whatever size the button had
        // before.
        EXPECT_EQ(b.size(), SkinPixmap(TSkinButton::StyleBitmapNames(style)[1]).size()) << style;
        // Equal cache keys mean the pressed-state bitmap shares its data with the pixmap that
        // SkinPixmap returns.
        EXPECT_EQ(b.stateBitmap(TSkinButton::Pressed).cacheKey(),
                  SkinPixmap(TSkinButton::StyleBitmapNames(style)[2]).cacheKey());
    }
}

TEST(SkinButton, HoverFollowsTheMouse)
{
    Host h;
    QSignalSpy moved(h.button, &TSkinButton::mouseMoved);
    QTest::mouseMove(h.button, QPoint(3, 3));
    EXPECT_TRUE(h.button->isHover());
    EXPECT_GE(moved.count(), 1);
    // The Leave event is sent directly, and hover must clear on it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(h.button, &leave);
    EXPECT_FALSE(h.button->isHover());
}

TEST(SkinButton, ReleasingAMaximizeButtonOutsideSwapsItsStyleWithoutAClick)
{
    Host h;
    h.button->setSkinButtonStyle(sbsMax);
    QSignalSpy clicked(h.button, &TSkinButton::clicked);
    QTest::mousePress(h.button, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(h.button->isPressed());
    // The release lands outside the button, so the press ends without a click, yet sbsMax still
    // swaps to sbsNormal.
    QTest::mouseRelease(h.button, Qt::LeftButton, {}, QPoint(-30, -30));
    EXPECT_FALSE(h.button->isPressed());
    EXPECT_EQ(h.button->SkinButtonStyle(), sbsNormal);
    EXPECT_EQ(clicked.count(), 0);
}

TEST(SkinButton, ClickSeesThePressedStyleThenRestoreSwapsBack)
{
    Host h;
    h.button->setSkinButtonStyle(sbsNormal);
    TSkinButtonStyle seen = sbsBtn;
    // The handler reads the style during the clicked signal. It still sees sbsNormal, so the swap
    // to sbsMax happens only after clicked is emitted.
    QObject::connect(h.button, &TSkinButton::clicked, [&] { seen = h.button->SkinButtonStyle(); });
    QSignalSpy clicked(h.button, &TSkinButton::clicked);
    QTest::mouseClick(h.button, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(seen, sbsNormal);
    EXPECT_EQ(h.button->SkinButtonStyle(), sbsMax);
}

TEST(SkinButton, OtherStylesKeepTheirStyleAndDisabledButtonsDoNotClick)
{
    Host h;
    QSignalSpy clicked(h.button, &TSkinButton::clicked);
    for (TSkinButtonStyle style : {sbsMin, sbsClose, sbsHelp, sbsBtn}) {
        h.button->setSkinButtonStyle(style);
        // sbsBtn keeps the size left by the previous style, so it is given a push-button size
        // before the click.
        if (style == sbsBtn) h.button->resize(90, 25);
        QTest::mouseClick(h.button, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(h.button->SkinButtonStyle(), style);
    }
    // Each of the four styles clicked once and kept its style.
    EXPECT_EQ(clicked.count(), 4);
    h.button->setEnabled(false);
    QTest::mouseClick(h.button, Qt::LeftButton, {}, QPoint(4, 4));
    // A disabled button emits nothing, so the count stays at 4.
    EXPECT_EQ(clicked.count(), 4);
}

TEST(SkinButton, DownInShowsThePressedBitmapWithoutTheMouse)
{
    TSkinButton b;
    b.setSkinButtonStyle(sbsBtn);
    const QImage up = opaqueOnly(SkinPixmap("btnUp"));
    const QImage down = opaqueOnly(SkinPixmap("btnDown"));
    b.resize(up.size()); // at the bitmap's own size the three-part drawing copies it unchanged
    const QRect all(QPoint(0, 0), up.size());

    // This precondition ensures the checks below can tell the two pictures apart; if they matched
    // on every opaque pixel, the test would prove nothing.
    ASSERT_GT(mismatchesOnOpaque(up, down, all), 0) << "pressed and normal pictures must differ";
    EXPECT_EQ(mismatchesOnOpaque(b.grab().toImage(), up, all), 0);
    // setDownIn shows the pressed bitmap while hover and pressed stay false, so it does not depend
    // on the mouse.
    b.setDownIn(true);
    EXPECT_EQ(mismatchesOnOpaque(b.grab().toImage(), down, all), 0);
    EXPECT_FALSE(b.isHover());
    EXPECT_FALSE(b.isPressed());
}

TEST(SkinButton, CaptionButtonShowsPressedOnlyWhileOverIt)
{
    Host h;
    h.button->setSkinButtonStyle(sbsMin);
    const QImage down = opaqueOnly(SkinPixmap("fbMinDown"));
    const QRect all(QPoint(0, 0), down.size());
    QTest::mousePress(h.button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(mismatchesOnOpaque(h.button->grab().toImage(), down, all), 0);
    // The button is still held but the pointer is outside, so the pressed bitmap must no longer
    // show.
    QTest::mouseMove(h.button, QPoint(-40, -40)); // held, but outside
    EXPECT_TRUE(h.button->isPressed());
    EXPECT_FALSE(h.button->isHover());
    EXPECT_GT(mismatchesOnOpaque(h.button->grab().toImage(), down, all), 0);
    // Releasing ends the held press before the host window is destroyed.
    QTest::mouseRelease(h.button, Qt::LeftButton, {}, QPoint(-40, -40));
}

TEST(SkinButton, TextPlacementRoundsHalfToEven)
{
    struct Case {
        int w, h, tw, th, pw;
        bool picture, left;
        QPoint pictureAt, captionAt;
    };
    const Case cases[] = {
        // centred: (100 - 45) / 2 = 27.5 -> 28, (26 - 15) / 2 = 5.5 -> 6
        {100, 26, 45, 15, 0, false, false, {}, {28, 6}},
        // 26.5 -> 26; (25 - 14) / 2 = 5.5 -> 6
        {100, 25, 47, 14, 0, false, false, {}, {26, 6}},
        // 4.5 -> 4
        {100, 24, 40, 15, 0, false, false, {}, {30, 4}},
        // left-justified: x is always 25
        {100, 26, 45, 15, 0, false, true, {}, {25, 6}},
        // picture: (120 - 40 - 16 - 10) / 2 = 27; caption after picture and gap
        {120, 30, 40, 14, 16, true, false, {27, 4}, {53, 8}},
        // picture: 27.5 -> 28 and 28.5 -> 28
        {121, 30, 40, 14, 16, true, false, {28, 4}, {54, 8}},
        {123, 30, 40, 14, 16, true, false, {28, 4}, {54, 8}},
        // picture wins over left alignment
        {120, 30, 40, 14, 16, true, true, {27, 4}, {53, 8}},
        // caption wider than the button: -12.5 -> -12, -2.5 -> -2
        {20, 10, 45, 15, 0, false, false, {}, {-12, -2}},
    };
    for (const Case& c : cases) {
        const TSkinTextLayout l = SkinTextLayout(c.w, c.h, c.tw, c.th, c.pw, c.picture, c.left);
        EXPECT_EQ(l.caption, c.captionAt) << c.w << "x" << c.h << " text " << c.tw;
        // The picture position is checked only when a picture is laid out.
        if (c.picture) {
            EXPECT_EQ(l.picture, c.pictureAt) << c.w << "x" << c.h;
        }
    }
}

TEST(SkinButton, CaptionRectFollowsFontAndAlignment)
{
    TSkinButton b;
    b.setSkinButtonStyle(sbsBtn);
    b.resize(131, 27);
    b.setCaption("Calculate");
    const QFontMetrics fm = b.fontMetrics();
    // The expected layout uses the button's own font metrics, so the test holds under any font.
    const TSkinTextLayout l =
        SkinTextLayout(131, 27, fm.horizontalAdvance("Calculate"), fm.height(), 0, false, false);
    EXPECT_EQ(b.captionRect().topLeft(), l.caption);
    b.setAlignment(Qt::AlignLeft);
    // Left alignment puts the caption at x = 25, as in the left-justified layout case.
    EXPECT_EQ(b.captionRect().left(), 25);
}

TEST(SkinButton, CaptionIsGrayWhenDisabled)
{
    TSkinButton b;
    b.setSkinButtonStyle(sbsBtn);
    b.resize(140, 30);
    b.setCaption("MMMMMM");
    auto darkest = [&b] {
        const QImage img = b.grab().toImage();
        // Intersecting with the widget rectangle keeps the pixel reads inside the grabbed image.
        const QRect r = b.captionRect().intersected(b.rect());
        int best = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                best = std::min(best, qGray(img.pixel(x, y)));
        return best;
    };
    // An enabled caption has near-black pixels; a disabled one's darkest pixel must fall in the
    // mid-grey range 100 to 140.
    EXPECT_LT(darkest(), 60);
    b.setEnabled(false);
    const int gray = darkest();
    EXPECT_GE(gray, 100);
    EXPECT_LE(gray, 140);
}

TEST(SkinButton, PictureIsDrawnWithFuchsiaTransparent)
{
    QPixmap pic(12, 12);
    pic.fill(QColor(255, 0, 255));
    {
        QPainter p(&pic);
        p.fillRect(4, 4, 4, 4, QColor(0, 0, 255));
    }
    TSkinButton b;
    b.setSkinButtonStyle(sbsBtn);
    b.resize(160, 30);
    b.setCaption("Open");
    b.setPicture(pic);
    b.setHavePicture(true);
    const int tw = b.fontMetrics().horizontalAdvance("Open");
    const TSkinTextLayout l = SkinTextLayout(160, 30, tw, b.fontMetrics().height(), 12, true, false);
    const QImage img = b.grab().toImage();
    // Point (5,5) of the picture lies inside the blue square drawn at 4..7.
    EXPECT_EQ(img.pixelColor(l.picture + QPoint(5, 5)), QColor(0, 0, 255));
    const QColor corner = img.pixelColor(l.picture + QPoint(1, 1));
    // Corner (1,1) is fuchsia in the source, and that colour must not reach the screen.
    EXPECT_NE(corner, QColor(255, 0, 255));
    // With a picture present, the caption starts where the layout puts it after the picture and
    // the gap.
    EXPECT_EQ(b.captionRect().left(), l.caption.x());

    b.setHavePicture(false); // the picture stays, but is not drawn
    EXPECT_NE(b.grab().toImage().pixelColor(l.picture + QPoint(5, 5)), QColor(0, 0, 255));
}

TEST(SkinButton, HintIsTooltipAndStatusTip)
{
    TSkinButton b;
    b.setHint("Close the window");
    EXPECT_EQ(b.Hint(), "Close the window");
    EXPECT_EQ(b.toolTip(), "Close the window");
    EXPECT_EQ(b.statusTip(), "Close the window");
    // Caption is reachable as a dynamic property, which starts out empty and writes through to
    // Caption().
    EXPECT_EQ(b.property("Caption").toString(), QString());
    b.setProperty("Caption", "Apply");
    EXPECT_EQ(b.Caption(), "Apply");
}
