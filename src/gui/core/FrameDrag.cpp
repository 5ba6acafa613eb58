/*
 * Lets a window follow the mouse by itself. Begin records the window, the edges and the start
 * point, position and geometry. Follow applies the total mouse offset to those start values,
 * moving or resizing. End clears the window, after which Follow returns false.
 */
#include "gui/core/FrameDrag.h"

#include <QWidget>
#include <algorithm>

namespace gui {

void TFrameDrag::Begin(QWidget* window, const QPoint& global, Qt::Edges edges)
{
    m_window = window;
    m_edges = edges;
    m_start = global;
    m_startPos = window ? window->pos() : QPoint();
    m_startGeometry = window ? window->geometry() : QRect();
}

bool TFrameDrag::Follow(const QPoint& global)
{
    if (!m_window) return false;
    const QPoint d = global - m_start;
    QRect g = m_startGeometry;
    if (!m_edges) {
        m_window->move(m_startPos + d);
        return true;
    }
    // Each call works from the start geometry, not the current one. The left and top edges stop
    // where the window would shrink below its minimum width or height.
    if (m_edges & Qt::LeftEdge) g.setLeft(std::min(g.left() + d.x(), g.right() - m_window->minimumWidth()));
    if (m_edges & Qt::RightEdge) g.setRight(g.right() + d.x());
    if (m_edges & Qt::TopEdge) g.setTop(std::min(g.top() + d.y(), g.bottom() - m_window->minimumHeight()));
    if (m_edges & Qt::BottomEdge) g.setBottom(g.bottom() + d.y());
    m_window->setGeometry(g);
    return true;
}

bool TFrameDrag::End()
{
    const bool was = m_window != nullptr;
    m_window = nullptr;
    return was;
}

} // namespace gui
