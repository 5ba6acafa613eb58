#include "gui/core/FrmSplash.h"

#include "gui/core/AppServices.h"
#include "sizing/core/SystemSettings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

namespace gui {

namespace {
QPointer<TFrmSplash> current;
}

TFrmSplash::TFrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("FrmSplash");
    setFixedSize(496, 320);
    m_picture = new QLabel(this);
    m_picture->setObjectName("ImgSplash");
    m_picture->setGeometry(0, 0, 496, 320);
    m_picture->setScaledContents(true);
    m_picture->setStyleSheet("background: #1f2d3d;");
    LoadPicture(m_picture, "Splash", false);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName("gueLogin");
    m_gauge->setGeometry(208, 255, 213, 21);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->setTextVisible(false);

    m_version = new QLabel(this);
    m_version->setObjectName("LblVersion");
    m_version->setGeometry(208, 282, 213, 16);
    m_version->setText("Version: " + sizing::GetFileVersionText(2));

    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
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
