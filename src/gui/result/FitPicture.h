#pragma once

#include <QLabel>

namespace gui {

// A picture drawn as large as its box allows, keeping its proportions, never
// larger than the picture itself.
class TFitPicture : public QLabel {
    Q_OBJECT
  public:
    explicit TFitPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {80, 60}; }
    QSize minimumSizeHint() const override { return {20, 20}; }

  protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace gui
