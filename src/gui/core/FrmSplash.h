#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace gui {

// The start-up splash: a picture, the progress gauge and the version line.
class TFrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSplash(QWidget* parent = nullptr);
    ~TFrmSplash() override;

    QProgressBar* gauge() const { return m_gauge; }
    int position() const;

private:
    QLabel* m_picture;
    QProgressBar* m_gauge;
    QLabel* m_version;
};

// Adds a step to the splash gauge; a step after the splash is gone is ignored.
void SplashProgress(int amount);

} // namespace gui
