/*
 * Builds a borderless dialog whose frame is made of picture labels: a title strip of three
 * pictures with a bold title and a skin close button, a picture down each side of the client
 * panel, and a bottom strip of three pictures. LayoutFrame places every piece from the current
 * size and cuts the corners with the WindowShape mask; it runs from the constructor and from every
 * resizeEvent. The dialog filters the events of the three title pictures, so a left press there
 * hands the move to the window manager or, where that fails, to m_drag, which the following move
 * and release events feed. CentreOnScreen and CentreOnWidget are static helpers for any top-level
 * window.
 */
#include "gui/core/FrmShell.h"

#include "gui/core/SkinButton.h"
#include "sizing/core/BaseClass.h"
#include "sizing/locale/XMLLan.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace gui {

namespace {

// Widths of the corner pictures, which keep their natural size; each centre picture stretches over
// what lies between its two corners.
constexpr int TopLeftWidth = 9;
constexpr int TopRightWidth = 52;
constexpr int DownLeftWidth = 6;
constexpr int DownRightWidth = 15;
// Diameter of the ellipses that round the four corners in WindowShape.
constexpr int CornerEllipse = 11;
const QColor ClientColour(236, 238, 241);
const QColor TitleColour(242, 245, 248);

// A named label showing a skin picture; a stretched one scales to whatever geometry LayoutFrame
// gives it, the others show the pixmap at its own size.
QLabel* framePicture(QWidget* parent, const char* name, const char* picture, bool stretched)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(SkinPixmap(picture));
    l->setScaledContents(stretched);
    return l;
}

QWidget* panel(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

} // namespace

// With the system frame gone, the picture labels built here are the whole frame; each is a child
// of its strip panel and is placed only by LayoutFrame.
TFrmShell::TFrmShell(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ClientColour);
    setPalette(pal);
    setAutoFillBackground(true);

    m_panTop = panel(this, "panTop");
    m_imaTopL = framePicture(m_panTop, "imaTopL", "frmTopL", false);
    m_imaTopC = framePicture(m_panTop, "imaTopC", "frmTopC", true);
    m_imaTopR = framePicture(m_panTop, "imaTopR", "frmTopR", false);
    // Only the title pictures are watched, so only the title strip moves the window; side and
    // bottom pictures get no filter.
    for (QLabel* l : {m_imaTopL, m_imaTopC, m_imaTopR})
        l->installEventFilter(this);

    m_title = new QLabel(m_panTop);
    m_title->setObjectName("labTitle");
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents); // a press on the title text moves too
    QFont tf = m_title->font();
    tf.setBold(true);
    tf.setPixelSize(13);
    m_title->setFont(tf);
    QPalette tp = m_title->palette();
    tp.setColor(QPalette::WindowText, TitleColour);
    m_title->setPalette(tp);
    // Plain text, so a title containing markup characters is shown as written.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_closeButton = new TSkinButton(m_panTop);
    m_closeButton->setObjectName("skbFrmClose");
    m_closeButton->setSkinButtonStyle(sbsClose);
    m_closeButton->setShowHint(true);
    // The click closes only while the button has the close style; a derived window that switches
    // the style keeps the click without closing.
    connect(m_closeButton, &TSkinButton::clicked, this, [this] {
        if (m_closeButton->SkinButtonStyle() == sbsClose) close();
    });
    connect(m_closeButton, &TSkinButton::mouseMoved, this, [this] { CloseButtonMouseMove(); });

    m_panMiddle = panel(this, "panMiddle");
    m_imaLeft = framePicture(m_panMiddle, "imaLeft", "frmLeft", true);
    m_imaRight = framePicture(m_panMiddle, "imaRight", "frmRight", true);
    m_panClient = panel(m_panMiddle, "panClient");
    m_panClient->setAutoFillBackground(true);

    m_panDown = panel(this, "panDown");
    m_imaDownL = framePicture(m_panDown, "imaDownL", "frmDownL", false);
    m_imaDownC = framePicture(m_panDown, "imaDownC", "frmDownC", true);
    m_imaDownR = framePicture(m_panDown, "imaDownR", "frmDownR", false);

    // A starting size, laid out at once so the pieces are placed before the window is first shown.
    resize(300, 200);
    LayoutFrame();
}

void TFrmShell::SetTitle(const QString& title)
{
    m_title->setText(title);
    setWindowTitle(title);
}

void TFrmShell::CloseButtonMouseMove() {}

void TFrmShell::SetCloseButtonHint(const QString& hint)
{
    m_closeButton->setHint(hint);
}

void TFrmShell::TranslateCloseButton()
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    if (!base) return;
    const sizing::TXMLLan& lan = base->Lan();
    if (lan.HasFormText("FrmShell", "CloseButton.Hint"))
        SetCloseButtonHint(lan.FormText("FrmShell", "CloseButton.Hint"));
}

QRegion TFrmShell::WindowShape(const QSize& size)
{
    // half is 11 / 2 + 1 = 6: each corner loses a 6 x 6 square, and the 11 x 11 ellipse in that
    // corner adds back the part of the square inside its curve; for a 300 x 200 window the top
    // right ellipse spans x 289 to 299, y 0 to 10.
    const int w = size.width();
    const int h = size.height();
    const int half = CornerEllipse / 2 + 1;
    const int e = CornerEllipse;
    QRegion r(0, 0, w, h);
    r -= QRegion(0, 0, half, half);
    r -= QRegion(w - half, 0, half, half);
    r -= QRegion(0, h - half, half, half);
    r -= QRegion(w - half, h - half, half, half);
    r += QRegion(QRect(0, 0, e, e), QRegion::Ellipse);
    r += QRegion(QRect(w - e, 0, e, e), QRegion::Ellipse);
    r += QRegion(QRect(0, h - e, e, e), QRegion::Ellipse);
    r += QRegion(QRect(w - e, h - e, e, e), QRegion::Ellipse);
    return r;
}

void TFrmShell::LayoutFrame()
{
    const int w = width();
    const int h = height();
    // A window shorter than 35 + 22 = 57 gets an empty middle strip instead of a negative height.
    const int middle = std::max(0, h - TopHeight - BottomHeight);

    m_panTop->setGeometry(0, 0, w, TopHeight);
    m_imaTopL->setGeometry(0, 0, TopLeftWidth, TopHeight);
    // For a width of 300 the centre picture starts at 9 and is 300 - 9 - 52 = 239 wide; below 61
    // it shrinks to nothing.
    m_imaTopC->setGeometry(TopLeftWidth, 0, std::max(0, w - TopLeftWidth - TopRightWidth), TopHeight);
    m_imaTopR->setGeometry(w - TopRightWidth, 0, TopRightWidth, TopHeight);
    // 28 in from the right edge, which keeps the button over the 52-wide right picture.
    m_closeButton->move(m_panTop->width() - 28, 15);
    // The title shares the close button's line, below the upper frame edge.
    m_title->setGeometry(16, 8, std::max(0, w - 16 - 40), TopHeight - 8);
    // Raised over the title pictures, the close button last so it lies on top.
    m_title->raise();
    m_closeButton->raise();

    m_panMiddle->setGeometry(0, TopHeight, w, middle);
    m_imaLeft->setGeometry(0, 0, SideWidth, middle);
    m_imaRight->setGeometry(w - SideWidth, 0, SideWidth, middle);
    m_panClient->setGeometry(SideWidth, 0, std::max(0, w - 2 * SideWidth), middle);

    m_panDown->setGeometry(0, h - BottomHeight, w, BottomHeight);
    m_imaDownL->setGeometry(0, 0, DownLeftWidth, BottomHeight);
    m_imaDownC->setGeometry(DownLeftWidth, 0, std::max(0, w - DownLeftWidth - DownRightWidth), BottomHeight);
    m_imaDownR->setGeometry(w - DownRightWidth, 0, DownRightWidth, BottomHeight);
    // The mask depends on the size, so it is rebuilt on each layout.
    setMask(WindowShape(size()));
}

void TFrmShell::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    LayoutFrame();
}

bool TFrmShell::eventFilter(QObject* watched, QEvent* e)
{
    // Events of anything but the title pictures go untouched to the base class.
    if (watched != m_imaTopL && watched != m_imaTopC && watched != m_imaTopR)
        return QDialog::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton) break;
        // The window manager moves the window where it can; elsewhere follow the mouse.
        if (QWindow* handle = windowHandle(); handle && handle->startSystemMove()) return true;
        // While the button is held, the following moves and the release come to this same picture
        // and feed m_drag below; they are consumed only when m_drag says it is following.
        m_drag.Begin(this, me->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove:
        if (m_drag.Follow(static_cast<QMouseEvent*>(e)->globalPosition().toPoint())) return true;
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && m_drag.End()) return true;
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, e);
}

void TFrmShell::CentreOnScreen(QWidget* window, QWidget* reference)
{
    QScreen* screen = reference ? reference->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // availableGeometry leaves out task bars; the window needs its final size first. A 486 x 676
    // window on an area from 0,0 to 1919,1039 goes to 959 - 243 = 716, 519 - 338 = 181.
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void TFrmShell::CentreOnWidget(QWidget* window, QWidget* reference)
{
    if (!reference) {
        CentreOnScreen(window);
        return;
    }
    const QWidget* top = reference->window();
    // A visible window's frame geometry gives its centre on screen; a hidden one maps the centre
    // of its own rect to global coordinates instead.
    const QPoint centre =
        top->isVisible() ? top->frameGeometry().center() : top->mapToGlobal(top->rect().center());
    window->move(centre - QPoint(window->width() / 2, window->height() / 2));
}

} // namespace gui
