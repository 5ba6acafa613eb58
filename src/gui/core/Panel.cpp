/*
 * A framed widget that paints its caption centred and word-wrapped inside its contents rectangle,
 * in the disabled text colour while disabled. Setting an unchanged caption skips the repaint.
 */
#include "gui/core/Panel.h"

#include <QPainter>

namespace gui {

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

void TPanel::setCaption(const QString& caption)
{
    if (caption == m_caption) return;
    m_caption = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (m_caption.isEmpty()) return;
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, m_caption);
}

} // namespace gui
