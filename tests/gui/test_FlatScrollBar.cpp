/*
 * Checks that TFlatScrollBar paints itself and answers clicks at the rectangles its style computes
 * for each part, in both orientations. A helper copies the bar's current state into a slider style
 * option and asks the style for one part's rectangle. The test compares a grabbed pixel inside the
 * slider rectangle with one just before it. It then clicks the centres of the arrow rectangles and
 * checks that the value moves by single steps.
 */
#include "gui/core/FlatScrollBar.h"
#include "support/QtEnvironment.h"

#include <QImage>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

using gui::TFlatScrollBar;

namespace {

// Registers the Qt environment with gtest once for the whole test program, so that widgets can be
// created inside the tests.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment);

// Mirrors the bar's range, position, steps, direction and orientation into the option, so the
// style lays out the same geometry the bar uses; a field left unset would give a rectangle the bar
// neither draws nor hit-tests.
QRect partRect(TFlatScrollBar& bar, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.orientation = bar.orientation();
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    opt.upsideDown = bar.invertedAppearance();
    if (bar.orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar);
}

} // namespace

// The bar is drawn where the style places its parts, so that what the user sees
// is what the mouse hits: the slider in its colour, the track around it, and a
// click on either end's arrow stepping the value.
TEST(FlatScrollBar, DrawsAndAnswersWhereTheStylePlacesTheParts)
{
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        SCOPED_TRACE(o == Qt::Horizontal ? "horizontal" : "vertical");
        TFlatScrollBar bar(o);
        bar.resize(o == Qt::Horizontal ? QSize(240, 16) : QSize(16, 240));
        bar.setRange(0, 100);
        bar.setPageStep(20);
        bar.setValue(40);
        bar.show();

        const QImage shot = bar.grab().toImage();
        const QRect slider = partRect(bar, QStyle::SC_ScrollBarSlider);
        ASSERT_TRUE(slider.isValid());
        const QRgb sliderColour = shot.pixel(slider.center());
        // Three pixels before the slider's leading edge lie on the track, so a different colour
        // there shows the slider is painted where the style places it.
        const QPoint beforeSlider = o == Qt::Horizontal ? QPoint(slider.left() - 3, slider.center().y())
                                                        : QPoint(slider.center().x(), slider.top() - 3);
        EXPECT_NE(sliderColour, shot.pixel(beforeSlider));

        const QRect add = partRect(bar, QStyle::SC_ScrollBarAddLine);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, add.center());
        EXPECT_EQ(bar.value(), 40 + bar.singleStep());
        const QRect sub = partRect(bar, QStyle::SC_ScrollBarSubLine);
        // After one click on the add arrow, two clicks on the sub arrow take the value from
        // 40+step to 40 and then to 40-step.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, sub.center());
        QTest::mouseClick(&bar, Qt::LeftButton, {}, sub.center());
        EXPECT_EQ(bar.value(), 40 - bar.singleStep());
    }
}
