#include "gui/core/FrmSplash.h"

#include "gui/core/AppServices.h"
#include "sizing/core/SystemSettings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace gui {

namespace {
QPointer<TFrmSplash> current;

// The gauge drawn flat in the colours of the splash picture: the style's own
// bar costs more to paint the first time than the rest of the splash.
class TSplashGauge : public QProgressBar {
  public:
    using QProgressBar::QProgressBar;

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect frame = rect();
        p.fillRect(frame, QColor(0xd3, 0xde, 0xea));
        const QRect track = frame.adjusted(1, 1, -1, -1);
        p.fillRect(track, Qt::white);
        const int span = maximum() - minimum();
        if (span <= 0 || track.width() <= 0) return;
        const double part = std::clamp(double(value() - minimum()) / span, 0.0, 1.0);
        const int filled = int(std::lround(track.width() * part));
        if (filled > 0)
            p.fillRect(QRect(track.topLeft(), QSize(filled, track.height())), QColor(0x3f, 0x7f, 0xc1));
    }
};
} // namespace

TFrmSplash::TFrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("FrmSplash");
    setFixedSize(496, 320);
    m_picture = new QLabel(this);
    m_picture->setObjectName("ImgSplash");
    m_picture->setGeometry(0, 0, 496, 320);
    m_picture->setScaledContents(true);
    m_picture->setAutoFillBackground(true); // dark until the picture is there
    QPalette dark = m_picture->palette();
    dark.setColor(QPalette::Window, QColor(0x1f, 0x2d, 0x3d));
    m_picture->setPalette(dark);
    LoadPicture(m_picture, "Splash", false);

    m_gauge = new TSplashGauge(this);
    m_gauge->setObjectName("gueLogin");
    m_gauge->setGeometry(208, 255, 213, 21);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->setTextVisible(false);

    m_version = new QLabel(this);
    m_version->setObjectName("LblVersion");
    m_version->setGeometry(208, 282, 213, 16);
    m_version->setText("Version: " + sizing::GetFileVersionText(2));

    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    current = this;
}

TFrmSplash::~TFrmSplash() = default;

int TFrmSplash::position() const
{
    return m_gauge->value();
}

void SplashProgress(int amount)
{
    if (!current) return;
    current->gauge()->setValue(current->gauge()->value() + amount);
}

} // namespace gui
