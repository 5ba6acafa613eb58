#pragma once

#include <QFrame>
#include <QString>

namespace gui {

// A panel with a caption drawn in its middle, as the screens' designs use them:
// host panels of the work screens, captioned boxes. The caption is what form
// translation sets under the key Name + ".Caption"; an empty caption draws nothing.
class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

  public:
    explicit TPanel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QString m_caption;
};

} // namespace gui
