/*
 * Paints a scroll bar flat while the style still places its parts and handles the mouse.
 * paintEvent asks the style where the slider and the two step buttons lie, fills the whole widget
 * with the track colour, draws the slider as an inset rectangle whose colour follows hover and
 * press, and marks each step button with a triangle from paintArrow. A disabled bar, or one with
 * nothing to scroll, draws no slider and greys its arrows.
 */
#include "gui/core/FlatScrollBar.h"

#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionSlider>

namespace gui {

namespace {

const QColor Track(232, 234, 237);
const QColor Slider(176, 185, 196);
const QColor SliderHover(150, 161, 175);
const QColor SliderPressed(120, 133, 149);
const QColor Arrow(91, 104, 120);
const QColor ArrowDisabled(185, 191, 199);

// A small solid triangle in the middle of box pointing along the bar.
void paintArrow(QPainter& p, const QRect& box, Qt::Orientation orientation, bool forward,
                const QColor& colour)
{
    // Boxes under 6 pixels on a side get no arrow: the triangle spans 4 pixels along the bar and 6
    // across, and would not fit.
    if (box.width() < 6 || box.height() < 6) return;
    const QPoint c = box.center();
    constexpr int Half = 3; // half the base
    QPolygon tip;
    if (orientation == Qt::Horizontal) {
        // d flips the triangle. Example: a forward horizontal arrow centred at (10, 10) has its
        // tip at (12, 10) and its base from (8, 7) to (8, 13).
        const int d = forward ? 1 : -1;
        tip << QPoint(c.x() + d * 2, c.y()) << QPoint(c.x() - d * 2, c.y() - Half)
            << QPoint(c.x() - d * 2, c.y() + Half);
    }
    else {
        const int d = forward ? 1 : -1;
        tip << QPoint(c.x(), c.y() + d * 2) << QPoint(c.x() - Half, c.y() - d * 2)
            << QPoint(c.x() + Half, c.y() - d * 2);
    }
    // save and restore keep the antialiasing, pen and brush from reaching later drawing with the
    // same painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tip);
    p.restore();
}

} // namespace

TFlatScrollBar::TFlatScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    // The track fill covers every pixel, so Qt may skip erasing the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_Hover); // the slider answers the mouse passing over it
}

void TFlatScrollBar::paintEvent(QPaintEvent*)
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QStyle* s = style();
    const QRect slider = s->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    const QRect sub = s->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSubLine, this);
    const QRect add = s->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, this);

    QPainter p(this);
    p.fillRect(rect(), Track);
    // When maximum equals minimum there is nothing to scroll, so the bar is drawn as disabled even
    // while the widget is enabled.
    const bool enabled = isEnabled() && maximum() > minimum();
    if (enabled && slider.isValid()) {
        const bool onSlider = opt.activeSubControls & QStyle::SC_ScrollBarSlider;
        const QColor colour = onSlider && isSliderDown()                          ? SliderPressed
                              : onSlider && (opt.state & QStyle::State_MouseOver) ? SliderHover
                                                                                  : Slider;
        // Inset across the bar, so that the slider sits on the track.
        const QRect body =
            orientation() == Qt::Horizontal ? slider.adjusted(0, 3, 0, -3) : slider.adjusted(3, 0, -3, 0);
        p.fillRect(body, colour);
    }
    const QColor arrow = enabled ? Arrow : ArrowDisabled;
    paintArrow(p, sub, orientation(), false, arrow);
    paintArrow(p, add, orientation(), true, arrow);
}

} // namespace gui
