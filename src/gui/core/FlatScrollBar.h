#pragma once

#include <QScrollBar>

namespace gui {

// A scroll bar drawn flat in the colours of the client area: a light track, a
// slate slider that darkens under the mouse and while dragged, and small arrow
// marks at the ends. The style still places the parts and answers the mouse;
// only the drawing is this class's, plain rectangles that cost a fraction of
// the style's shaded bar.
class TFlatScrollBar : public QScrollBar {
    Q_OBJECT
  public:
    explicit TFlatScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace gui
