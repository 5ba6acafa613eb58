/*
 * Paints the start-up splash in one window: the picture (a plain backdrop while it is missing), a
 * progress gauge and the version line. The constructor records the window in a file-level
 * QPointer, so SplashProgress reaches the last splash made and does nothing once that splash is
 * destroyed. advance keeps the gauge within 0 to 100 and repaints only the gauge rectangle.
 */
#include "gui/core/FrmSplash.h"

#include "gui/core/AppServices.h"
#include "sizing/core/SystemSettings.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace gui {

namespace {
QPointer<TFrmSplash> current;

const QSize SplashSize(496, 320);
const QRect GaugeRect(208, 255, 213, 21);
const QRect VersionRect(208, 282, 213, 16);
const QColor Backdrop(0x1f, 0x2d, 0x3d); // until the picture is there
} // namespace

TFrmSplash::TFrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("FrmSplash");
    setFixedSize(SplashSize);
    // Everything is painted here: no child widgets to create, polish and paint
    // while the program is starting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_picture = QPixmap::fromImage(ReadPicture("Splash"));
    m_version = "Version: " + sizing::GetFileVersionText(2);

    // Centred on the primary screen; with no screen it keeps its default place.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    current = this;
}

TFrmSplash::~TFrmSplash() = default;

void TFrmSplash::advance(int amount)
{
    const int next = std::clamp(m_position + amount, 0, 100);
    // At position 95, advance(10) gives 100; a further advance(10) changes nothing and skips the
    // repaint.
    if (next == m_position) return;
    m_position = next;
    update(GaugeRect);
}

void TFrmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_picture.isNull()) {
        p.fillRect(rect(), Backdrop);
    }
    else if (m_picture.size() == size()) {
        p.drawPixmap(0, 0, m_picture);
    }
    else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), m_picture);
    }

    // The gauge, flat in the colours of the picture.
    p.fillRect(GaugeRect, QColor(0xd3, 0xde, 0xea));
    const QRect track = GaugeRect.adjusted(1, 1, -1, -1);
    p.fillRect(track, Qt::white);
    // The track is 211 wide inside the gauge's border; at position 40 it fills lround(84.4) = 84
    // pixels.
    const int filled = int(std::lround(track.width() * (m_position / 100.0)));
    if (filled > 0)
        p.fillRect(QRect(track.topLeft(), QSize(filled, track.height())), QColor(0x3f, 0x7f, 0xc1));

    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(VersionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_version);
}

void SplashProgress(int amount)
{
    if (current) current->advance(amount);
}

} // namespace gui
