#include "gui/core/PictureTools.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRectF>

#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace gui {

namespace {

constexpr int FramePen = 4;

class FocusFrame : public QWidget {
  public:
    FocusFrame(QWidget* parent, const QRect& line) : QWidget(parent), m_line(line)
    {
        setObjectName("FocusFrame");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        // The pen runs centred on the line, so the widget reaches half a pen beyond it.
        setGeometry(line.adjusted(-FramePen / 2, -FramePen / 2, FramePen / 2, FramePen / 2));
    }
    QRect line() const { return m_line; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QPen pen(Qt::blue);
        pen.setWidth(FramePen);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(FramePen / 2.0, FramePen / 2.0, m_line.width(), m_line.height()));
    }

  private:
    QRect m_line;
};

QPointer<QWidget>& currentFrame()
{
    static QPointer<QWidget> frame;
    return frame;
}

// Hands mouse moves over a field to the label, as the label's own moves.
class HintForwarder : public QObject {
  public:
    HintForwarder(QWidget* field, QLabel* label) : QObject(field), m_label(label)
    {
        setObjectName("HintForwarder");
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove && m_label) {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPointF global = me->globalPosition();
            QMouseEvent forwarded(QEvent::MouseMove, m_label->mapFromGlobal(global), global, Qt::NoButton,
                                  me->buttons(), me->modifiers(), me->pointingDevice());
            QCoreApplication::sendEvent(m_label, &forwarded);
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    QPointer<QLabel> m_label;
};

} // namespace

void InvertPicture(QLabel* picture)
{
    if (!picture) return;
    const QPixmap pm = picture->pixmap();
    if (pm.isNull()) return;
    QImage img = pm.toImage();
    img = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    img.invertPixels(QImage::InvertRgb);
    picture->setPixmap(QPixmap::fromImage(img));
    picture->update();
}

void ToggleSelection(QLabel* picture, bool& flag)
{
    InvertPicture(picture);
    flag = !flag;
}

QRect FocusFrameRect(const QWidget* control)
{
    return control ? control->geometry().adjusted(-1, -1, 1, 1) : QRect();
}

void ShowFocusFrame(QWidget* control)
{
    QPointer<QWidget>& frame = currentFrame();
    // A frame whose screen was closed is gone already; the pointer is null then.
    delete frame.data();
    frame = nullptr;
    if (!control || !control->parentWidget()) return;
    auto* f = new FocusFrame(control->parentWidget(), FocusFrameRect(control));
    f->raise();
    f->show();
    frame = f;
}

QWidget* CurrentFocusFrame()
{
    return currentFrame().data();
}

void CopyLabelHint(QLabel* label, QWidget* field)
{
    if (!label || !field) return;
    QWidget* target = nullptr;
    if (qobject_cast<QLineEdit*>(field))
        target = field;
    else if (auto* te = qobject_cast<QTextEdit*>(field))
        target = te->viewport();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(field))
        target = pe->viewport();
    if (!target) return;
    field->setToolTip(label->toolTip());
    field->setStatusTip(label->statusTip());
    target->setMouseTracking(true);
    label->setMouseTracking(true); // moves without a button reach only widgets that track them
    // Copying again replaces the earlier label.
    for (QObject* old : field->findChildren<QObject*>("HintForwarder", Qt::FindDirectChildrenOnly))
        delete old;
    target->installEventFilter(new HintForwarder(field, label));
}

namespace {

// The raster engine hands a translucent or stretched fill of more than about a
// hundred rows to its thread pool in slices and waits for them; for a line one
// pixel wide, or a picture, that costs more than the drawing. Fills of at most
// this many rows stay on the painting thread.
constexpr int Band = 64;

// Antialiasing a whole card's outline and inside costs more than the rest of
// the main page's painting; only the corners need it.
void paintRoundedCorners(QPainter& p, const QRectF& box, qreal radius, const QPen& pen, const QBrush& brush)
{
    const QRect pixels = box.adjusted(-0.5, -0.5, 0.5, 0.5).toRect();
    const int corner = int(std::ceil(radius)) + 1;
    for (const QPoint& at : {pixels.topLeft(), QPoint(pixels.right() - corner + 1, pixels.top()),
                             QPoint(pixels.left(), pixels.bottom() - corner + 1),
                             QPoint(pixels.right() - corner + 1, pixels.bottom() - corner + 1)}) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen);
        p.setBrush(brush);
        p.setClipRect(QRect(at, QSize(corner, corner)), Qt::IntersectClip);
        p.drawRoundedRect(box, radius, radius);
        p.restore();
    }
}

// The straight runs of a rounded outline whose pixels are px, between corners
// of corner pixels.
void paintStraightRuns(QPainter& p, const QRect& px, int corner, const QColor& line)
{
    p.fillRect(QRect(QPoint(px.left() + corner, px.top()), QPoint(px.right() - corner, px.top())), line);
    p.fillRect(QRect(QPoint(px.left() + corner, px.bottom()), QPoint(px.right() - corner, px.bottom())),
               line);
    for (int top = px.top() + corner; top <= px.bottom() - corner; top += Band) {
        const int bottom = std::min(top + Band - 1, px.bottom() - corner);
        p.fillRect(QRect(QPoint(px.left(), top), QPoint(px.left(), bottom)), line);
        p.fillRect(QRect(QPoint(px.right(), top), QPoint(px.right(), bottom)), line);
    }
}

} // namespace

void PaintRoundedOutline(QPainter& p, const QRectF& box, qreal radius, const QColor& line)
{
    paintStraightRuns(p, box.adjusted(-0.5, -0.5, 0.5, 0.5).toRect(), int(std::ceil(radius)) + 1, line);
    paintRoundedCorners(p, box, radius, QPen(line), Qt::NoBrush);
}

void DrawPictureInBands(QPainter& p, const QRect& target, const QPixmap& picture)
{
    for (int top = target.top(); top <= target.bottom(); top += Band) {
        p.save();
        p.setClipRect(QRect(target.left(), top, target.width(), std::min(Band, target.bottom() - top + 1)),
                      Qt::IntersectClip);
        p.drawPixmap(target, picture);
        p.restore();
    }
}

void PaintRoundedBox(QPainter& p, const QRectF& box, qreal radius, const QColor& fill, const QColor& border)
{
    const QRect px = box.adjusted(-0.5, -0.5, 0.5, 0.5).toRect();
    const int corner = int(std::ceil(radius)) + 1;
    p.fillRect(px.adjusted(corner, 1, -corner, -1), fill);
    p.fillRect(px.adjusted(1, corner, -1, -corner), fill);
    paintStraightRuns(p, px, corner, border);
    paintRoundedCorners(p, box, radius, QPen(border), fill);
}

} // namespace gui
