#include "gui/core/Theme.h"

#include "gui/core/PictureTools.h"

#include <QLabel>
#include <QPainter>

namespace gui {

void SetPixelFont(QWidget* w, int pixelSize, bool bold)
{
    QFont f = w->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    w->setFont(f);
}

void SetColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

TCard::TCard(QWidget* parent, bool raised) : QFrame(parent), m_raised(raised) {}

void TCard::SetRaised(bool raised)
{
    if (raised == m_raised) return;
    m_raised = raised;
    update();
}

void TCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_raised) {
        // Drawn in bands, like the skin's pictures, so that the shadow and the
        // border meet without seams on every platform.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
        PaintRoundedOutline(p, r.translated(0, 1), 4, CardShadowColour);
        PaintRoundedBox(p, r, 4, Qt::white, CardLineColour);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(CardLineColour);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

QFrame* MakeCard(QWidget* parent, const char* name)
{
    auto* card = new TCard(parent);
    card->setObjectName(QString::fromLatin1(name));
    return card;
}

QLabel* MakeCardTitle(QWidget* parent, const char* name, const QString& text)
{
    return MakeLabel(parent, name, text, 13, true, SlateColour);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int pixelSize, bool bold,
                  const QColor& colour)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    SetPixelFont(l, pixelSize, bold);
    SetColour(l, QPalette::WindowText, colour);
    return l;
}

} // namespace gui
