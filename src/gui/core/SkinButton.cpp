#include "gui/core/SkinButton.h"

#include "gui/core/BitmapFile.h"

#include <QBitmap>
#include <QContextMenuEvent>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResource>
#include <QtDebug>
#include <cmath>
#include <map>
#include <tuple>

// The skin lives in a static library; referencing its initialiser keeps the
// linker from dropping the resources.
static void initSkinResources()
{
    Q_INIT_RESOURCE(skin_bitmaps);
}

namespace gui {

namespace {

int roundHalfEven(double v)
{
    // Default rounding mode: to nearest, ties to even.
    return static_cast<int>(std::nearbyint(v));
}

constexpr int EndWidth = 10; // unscaled columns at the left end of a push button

} // namespace

QPixmap SkinPixmap(const QString& name)
{
    static QHash<QString, QPixmap> cache;
    static const bool initialised = (initSkinResources(), true);
    Q_UNUSED(initialised);
    const auto it = cache.constFind(name);
    if (it != cache.constEnd()) return *it;

    // The pictures are rendered at build time into bitmaps with straight alpha and
    // stored uncompressed, so they are decoded in place from the program image.
    QImage img;
    const QResource res(":/skin/" + name + ".bmp");
    if (res.isValid()) {
        if (res.compressionAlgorithm() == QResource::NoCompression)
            img = DecodeBitmap(QByteArrayView(res.data(), res.size()));
        else
            img = DecodeBitmap(res.uncompressedData());
    }
    QPixmap pixmap;
    if (!img.isNull())
        pixmap = QPixmap::fromImage(std::move(img).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    else
        qWarning("skin picture %s is missing", qPrintable(name));
    cache.insert(name, pixmap);
    return pixmap;
}

TSkinTextLayout SkinTextLayout(int width, int height, int textWidth, int textHeight, int pictureWidth,
                               bool havePicture, bool leftAligned)
{
    TSkinTextLayout l;
    const int y = roundHalfEven((height - textHeight) / 2.0);
    if (havePicture) {
        const int x = roundHalfEven((width - textWidth - pictureWidth - 10) / 2.0);
        l.picture = QPoint(x, 4);
        l.caption = QPoint(x + pictureWidth + 10, y);
    }
    else if (leftAligned) {
        l.caption = QPoint(25, y);
    }
    else {
        l.caption = QPoint(roundHalfEven((width - textWidth) / 2.0), y);
    }
    return l;
}

std::array<QString, 3> TSkinButton::StyleBitmapNames(TSkinButtonStyle style)
{
    switch (style) {
    case sbsMin: return {"fbMin", "fbMinMove", "fbMinDown"};
    case sbsMax: return {"fbMax", "fbMaxMove", "fbMaxDown"};
    case sbsNormal: return {"fbNormal", "fbNormalMove", "fbNormalDown"};
    case sbsClose: return {"fbClose", "fbCloseMove", "fbCloseDown"};
    case sbsHelp: return {"fbHelp", "fbHelpMove", "fbHelpDown"};
    case sbsBtn: break;
    }
    return {"btnUp", "btnMove", "btnDown"};
}

TSkinButton::TSkinButton(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    loadStyle();
}

void TSkinButton::loadStyle()
{
    const auto names = StyleBitmapNames(m_style);
    for (int i = 0; i < 3; ++i)
        m_bitmaps[i] = SkinPixmap(names[i]);
    // Push buttons are reached with Tab; caption buttons take the focus only when clicked.
    setFocusPolicy(m_style == sbsBtn ? Qt::StrongFocus : Qt::ClickFocus);
    if (m_style != sbsBtn) resize(m_bitmaps[Hover].size());
    update();
}

void TSkinButton::setSkinButtonStyle(TSkinButtonStyle style)
{
    if (style == m_style) return;
    m_style = style;
    loadStyle();
}

void TSkinButton::setDownIn(bool on)
{
    if (on == m_downIn) return;
    m_downIn = on;
    update();
}

void TSkinButton::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    if (!m_picture.isNull()) m_picture.setMask(m_picture.createMaskFromColor(QColor(255, 0, 255)));
    update();
}

void TSkinButton::setHavePicture(bool on)
{
    if (on == m_havePicture) return;
    m_havePicture = on;
    update();
}

void TSkinButton::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    update();
}

void TSkinButton::setCaption(const QString& caption)
{
    if (caption == m_caption) return;
    m_caption = caption;
    updateGeometry();
    update();
}

void TSkinButton::setHint(const QString& hint)
{
    setToolTip(hint);
    setStatusTip(hint);
}

TSkinTextLayout TSkinButton::layoutText() const
{
    const QFontMetrics fm = fontMetrics();
    const bool picture = m_havePicture && !m_picture.isNull();
    return SkinTextLayout(width(), height(), fm.horizontalAdvance(m_caption), fm.height(),
                          picture ? m_picture.width() : 0, picture,
                          (m_alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft);
}

QRect TSkinButton::captionRect() const
{
    const QFontMetrics fm = fontMetrics();
    return QRect(layoutText().caption, QSize(fm.horizontalAdvance(m_caption), fm.height()));
}

QSize TSkinButton::sizeHint() const
{
    if (m_style != sbsBtn) return m_bitmaps[Hover].size();
    const QFontMetrics fm = fontMetrics();
    int w = fm.horizontalAdvance(m_caption) + 32;
    if (m_havePicture && !m_picture.isNull()) w += m_picture.width() + 10;
    return QSize(std::max(w, 90), std::max(fm.height() + 10, m_bitmaps[Normal].height()));
}

void TSkinButton::drawThreePart(QPainter& p, const QPixmap& bitmap) const
{
    if (bitmap.isNull()) return;
    const int w = width();
    const int h = height();
    // The left end keeps its width and is only scaled to the height; the rest comes
    // from the whole bitmap stretched to the button.
    p.drawPixmap(QRect(0, 0, EndWidth, h), bitmap, QRect(0, 0, EndWidth, bitmap.height()));
    // Buttons of a row share their bitmap and size: stretch each pair once.
    static std::map<std::tuple<qint64, int, int>, QPixmap> stretched;
    const auto key = std::make_tuple(bitmap.cacheKey(), w, h);
    auto it = stretched.find(key);
    if (it == stretched.end()) {
        if (stretched.size() > 256) stretched.clear();
        it = stretched.emplace(key, bitmap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation)).first;
    }
    const QPixmap& work = it->second;
    if (w > 2 * EndWidth)
        p.drawPixmap(QRect(EndWidth, 0, w - 2 * EndWidth, h), work, QRect(EndWidth, 0, w - 2 * EndWidth, h));
    p.drawPixmap(QRect(w - EndWidth, 0, EndWidth, h), work, QRect(w - EndWidth, 0, EndWidth, h));
}

void TSkinButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool showPressed = m_pressed && m_hover;
    if (m_style != sbsBtn) {
        p.drawPixmap(0, 0, m_hover ? m_bitmaps[Hover] : m_bitmaps[Normal]);
        if (showPressed) p.drawPixmap(0, 0, m_bitmaps[Pressed]);
        return;
    }

    drawThreePart(p, m_hover ? m_bitmaps[Hover] : m_bitmaps[Normal]);
    if (showPressed || m_downIn) drawThreePart(p, m_bitmaps[Pressed]);

    const TSkinTextLayout l = layoutText();
    if (m_havePicture && !m_picture.isNull()) p.drawPixmap(l.picture, m_picture);
    if (!m_caption.isEmpty()) {
        p.setFont(font());
        p.setPen(isEnabled() ? QColor(Qt::black) : QColor(128, 128, 128));
        p.drawText(l.caption.x(), l.caption.y() + fontMetrics().ascent(), m_caption);
    }
    if (hasFocus() && m_keyboardFocus) {
        QPen pen(QColor(63, 127, 193));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

bool TSkinButton::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ToolTip:
        if (!m_showHint) {
            e->ignore();
            return true;
        }
        break;
    case QEvent::EnabledChange:
    case QEvent::Hide:
        // No leave or release arrives for a button that is disabled or hidden under the mouse.
        m_hover = false;
        m_pressed = false;
        update();
        break;
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        update();
        break;
    }
    case QEvent::FocusOut:
        m_keyboardFocus = false;
        update();
        break;
    default: break;
    }
    return QWidget::event(e);
}

void TSkinButton::mouseMoveEvent(QMouseEvent* e)
{
    // While the button is held the moves keep coming from outside; the pressed look
    // shows only while the pointer is over the button.
    const bool over = rect().contains(e->position().toPoint());
    if (over != m_hover) {
        m_hover = over;
        update();
    }
    Q_EMIT mouseMoved();
}

void TSkinButton::leaveEvent(QEvent* e)
{
    if (m_hover) {
        m_hover = false;
        update();
    }
    QWidget::leaveEvent(e);
}

void TSkinButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_pressed = true;
    m_hover = rect().contains(e->position().toPoint());
    update();
}

void TSkinButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    m_pressed = false;
    update();
    QPointer<TSkinButton> self(this);
    // The click comes first so that its handler sees the style that was pressed
    // (maximize or restore); the swap below happens wherever the mouse is released.
    if (rect().contains(e->position().toPoint())) click();
    if (!self) return;
    if (m_style == sbsMax)
        setSkinButtonStyle(sbsNormal);
    else if (m_style == sbsNormal)
        setSkinButtonStyle(sbsMax);
    update();
}

void TSkinButton::click()
{
    setFocus(Qt::MouseFocusReason);
    // A control that takes the focus back when it loses it (a field refusing its
    // value) cancels the click. Without an active window there is no focus to ask.
    if (hasFocus() || !isActiveWindow()) Q_EMIT clicked();
}

void TSkinButton::keyPressEvent(QKeyEvent* e)
{
    if (m_style == sbsBtn && e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(e);
}

QMenu* TSkinButton::PopupMenu() const
{
    return m_popupMenu.data();
}

void TSkinButton::setPopupMenu(QMenu* menu)
{
    m_popupMenu = menu;
}

void TSkinButton::contextMenuEvent(QContextMenuEvent* e)
{
    if (m_popupMenu) {
        m_popupMenu->popup(e->globalPos());
        return;
    }
    QWidget::contextMenuEvent(e);
}

} // namespace gui
