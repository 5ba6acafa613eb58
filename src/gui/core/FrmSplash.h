#pragma once

#include <QPixmap>
#include <QWidget>

namespace gui {

// The start-up splash: a picture, the progress gauge and the version line,
// painted by the one window.
class TFrmSplash : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmSplash(QWidget* parent = nullptr);
    ~TFrmSplash() override;

    // The gauge, 0 to 100.
    int position() const { return m_position; }
    void advance(int amount);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QPixmap m_picture;
    QString m_version;
    int m_position = 0;
};

// Adds a step to the splash gauge; a step after the splash is gone is ignored.
void SplashProgress(int amount);

} // namespace gui
