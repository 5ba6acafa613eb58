#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>

class QWidget;

namespace gui {

// Moving or sizing a borderless window by its frame pictures where the window
// manager does not do it (startSystemMove/startSystemResize gave false): the
// window then follows the mouse itself. Shared by the main window and the
// framed dialogs.
class TFrameDrag {
  public:
    // Starts following the mouse from the global point `global`; no edges moves
    // the window, edges size it from those edges.
    void Begin(QWidget* window, const QPoint& global, Qt::Edges edges = {});
    // Follows the mouse; false when no drag is under way.
    bool Follow(const QPoint& global);
    // Ends the drag; false when none was under way.
    bool End();
    bool Active() const { return m_window != nullptr; }

  private:
    QWidget* m_window = nullptr;
    Qt::Edges m_edges;
    QPoint m_start;
    QPoint m_startPos; // window position, frame included
    QRect m_startGeometry;
};

} // namespace gui
