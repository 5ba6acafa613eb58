/*
 * Draws the main page's button icons with QPainter on a 24-unit grid and caches each picture by
 * icon, size, button height and enabled state. MenuIcon looks a picture up in a process-wide map
 * and calls drawMenuIcon only on a miss. SetMenuIcon stores the icon and size as dynamic
 * properties on the button, so RefreshMenuIcon can later redraw the picture from the button's
 * current minimum height and enabled state.
 */
#include "gui/core/MenuIcons.h"

#include "gui/core/SkinButton.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>
#include <map>
#include <tuple>

namespace gui {

namespace {

// The pixmap is size wide and at least size high, so a taller button gets a taller transparent
// picture with the drawing shifted to its vertical middle: size 24 with buttonHeight 40 gives
// height 32 and a shift of 4.
QPixmap drawMenuIcon(TMenuIcon icon, int size, int buttonHeight, bool enabled)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    const int height = std::max(size, buttonHeight - 8);
    // The pixmap is allocated in device pixels and tagged with the ratio, so it shows at size
    // logical pixels on dense screens; without an application object the ratio is 1.
    QPixmap pm(QSize(size, height) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(0, (height - size) / 2.0);
    const QColor ink = enabled ? QColor(47, 74, 104) : QColor(160, 166, 174);
    const QColor accent = enabled ? QColor(63, 127, 193) : QColor(180, 186, 194);
    // Every shape below uses coordinates on a 24 by 24 grid, so a size of 16 draws them all at two
    // thirds.
    const qreal s = size / 24.0;
    p.scale(s, s);
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case TMenuIcon::Actuator:
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(1.5, 7, 6, 10), 1, 1);
        p.setBrush(QColor(220, 229, 239));
        p.drawRect(QRectF(7.5, 8, 10, 8));
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(17.5, 10.8, 5, 2.4));
        p.setPen(QPen(accent, 1.2));
        p.drawLine(QPointF(9.5, 12), QPointF(15.5, 12));
        break;
    case TMenuIcon::Gripper:
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(5, 2, 14, 7), 1, 1);
        p.setBrush(QColor(220, 229, 239));
        p.drawRect(QRectF(4, 9, 16, 3));
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(5, 12, 3, 9));
        p.drawRect(QRectF(16, 12, 3, 9));
        p.setPen(QPen(ink, 1.2, Qt::DashLine));
        p.drawLine(QPointF(9.5, 17), QPointF(14.5, 17));
        break;
    case TMenuIcon::New: {
        QPainterPath doc;
        doc.moveTo(5, 2);
        doc.lineTo(14, 2);
        doc.lineTo(19, 7);
        doc.lineTo(19, 22);
        doc.lineTo(5, 22);
        doc.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(doc);
        p.drawPolyline(QPolygonF({QPointF(14, 2), QPointF(14, 7), QPointF(19, 7)}));
        p.setPen(QPen(accent, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 10.5), QPointF(12, 18.5));
        p.drawLine(QPointF(8, 14.5), QPointF(16, 14.5));
        break;
    }
    case TMenuIcon::History:
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12.5, 12.5), 9, 9);
        p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.5, 12.5), QPointF(12.5, 7));
        p.drawLine(QPointF(12.5, 12.5), QPointF(16.5, 14.5));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(0.5, 9), QPointF(6, 9.5), QPointF(2.5, 13.5)}));
        break;
    case TMenuIcon::Settings: {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.translate(12, 12);
        // Eight tabs, each turned 45 degrees further about the centre set by translate, go once
        // round the circle before the disc covers their inner ends.
        for (int i = 0; i < 8; ++i) {
            p.drawRoundedRect(QRectF(-1.8, -10.5, 3.6, 5), 0.8, 0.8);
            p.rotate(45);
        }
        p.drawEllipse(QPointF(0, 0), 7.2, 7.2);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0, 0), 3, 3);
        break;
    }
    case TMenuIcon::Help: {
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        // The question mark is drawn, not typeset: a font of its own would cost
        // more at start-up than the rest of the icons.
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(8.9, 9.3);
        hook.cubicTo(8.9, 7.3, 10.3, 6, 12.1, 6);
        hook.cubicTo(13.9, 6, 15.2, 7.2, 15.2, 8.9);
        hook.cubicTo(15.2, 10.4, 14.2, 11.1, 13.2, 11.7);
        hook.cubicTo(12.4, 12.2, 12, 12.7, 12, 13.8);
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 17.3), 1.35, 1.35);
        break;
    }
    case TMenuIcon::Update:
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree, so this arc runs from 30 to 180 degrees and
        // the next from 210 to 360, leaving two 30-degree gaps where the triangles sit.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
        p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(1, 10), QPointF(7, 10), QPointF(4, 14.5)}));
        p.setBrush(accent);
        p.drawPolygon(QPolygonF({QPointF(23, 14), QPointF(17, 14), QPointF(20, 9.5)}));
        break;
    case TMenuIcon::Exit:
        p.setBrush(QColor(220, 229, 239));
        p.drawRect(QRectF(3, 3, 10, 18));
        p.setPen(QPen(accent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(9, 12), QPointF(21, 12));
        p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
        break;
    }
    return pm;
}

// These are the dynamic property names under which SetMenuIcon stores the icon and size on a
// button for RefreshMenuIcon to read back.
constexpr const char* IconProperty = "voxaMenuIcon";
constexpr const char* IconSizeProperty = "voxaMenuIconSize";

} // namespace

// Mode buttons share their pictures; each is drawn once.
QPixmap MenuIcon(TMenuIcon icon, int size, int buttonHeight, bool enabled)
{
    // The map is never emptied, so each distinct key keeps its pixmap for the life of the process.
    static std::map<std::tuple<int, int, int, bool>, QPixmap> drawn;
    const auto key = std::make_tuple(int(icon), size, buttonHeight, enabled);
    auto it = drawn.find(key);
    if (it == drawn.end()) it = drawn.emplace(key, drawMenuIcon(icon, size, buttonHeight, enabled)).first;
    return it->second;
}

void SetMenuIcon(TSkinButton* b, TMenuIcon icon, int size)
{
    b->setProperty(IconProperty, int(icon));
    b->setProperty(IconSizeProperty, size);
    // The button's minimum height decides the picture height, so it should be set before this
    // call.
    b->setPicture(MenuIcon(icon, size, b->minimumHeight(), b->isEnabled()));
    b->setHavePicture(true);
}

void RefreshMenuIcon(TSkinButton* b)
{
    const QVariant icon = b->property(IconProperty);
    // A button never given an icon lacks the property and keeps whatever picture it has.
    if (!icon.isValid()) return;
    b->setPicture(MenuIcon(TMenuIcon(icon.toInt()), b->property(IconSizeProperty).toInt(), b->minimumHeight(),
                           b->isEnabled()));
}

} // namespace gui
