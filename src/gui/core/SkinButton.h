#pragma once

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

class QMenu;

namespace gui {

enum TSkinButtonStyle { sbsMin, sbsMax, sbsNormal, sbsClose, sbsHelp, sbsBtn };

// A picture of the program's skin (src/gui/core/skin/<name>.svg, rendered to a
// bitmap with alpha by the build and compiled in), decoded once and kept. A name
// without a resource gives a null pixmap.
QPixmap SkinPixmap(const QString& name);

// Where the caption (and the picture, when there is one) of a push-style skin
// button goes. Halfway values round to the even integer.
struct TSkinTextLayout {
    QPoint picture; // meaningful only when a picture is drawn
    QPoint caption;
};
TSkinTextLayout SkinTextLayout(int width, int height, int textWidth, int textHeight, int pictureWidth,
                               bool havePicture, bool leftAligned);

// The picture button of the program: three bitmaps per style (normal, hover,
// pressed). Every style but sbsBtn takes the size of its hover bitmap; sbsBtn
// stretches its bitmaps to any size and draws a caption.
class TSkinButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE setShowHint)
    Q_PROPERTY(bool DownIn READ DownIn WRITE setDownIn)
    Q_PROPERTY(bool HavePicture READ HavePicture WRITE setHavePicture)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)

  public:
    enum TState { Normal = 0, Hover = 1, Pressed = 2 };

    explicit TSkinButton(QWidget* parent = nullptr);

    TSkinButtonStyle SkinButtonStyle() const { return m_style; }
    void setSkinButtonStyle(TSkinButtonStyle style);

    bool DownIn() const { return m_downIn; }
    void setDownIn(bool on);

    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture); // fuchsia (#FF00FF) is transparent

    bool HavePicture() const { return m_havePicture; }
    void setHavePicture(bool on);

    // Only left-justified is told apart; everything else is centred.
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // The hint is the tooltip; the status tip carries it too for hint labels.
    QString Hint() const { return toolTip(); }
    void setHint(const QString& hint);
    bool ShowHint() const { return m_showHint; }
    void setShowHint(bool on) { m_showHint = on; }

    QMenu* PopupMenu() const;
    void setPopupMenu(QMenu* menu);

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    bool isHover() const { return m_hover; }
    bool isPressed() const { return m_pressed; }
    // The bitmap of the current style for a state.
    QPixmap stateBitmap(TState state) const { return m_bitmaps[state]; }
    // Resource names of a style's bitmaps, in the order normal, hover, pressed.
    static std::array<QString, 3> StyleBitmapNames(TSkinButtonStyle style);

    // Where the caption is drawn now (top-left of its text box).
    QRect captionRect() const;

    QSize sizeHint() const override;

  Q_SIGNALS:
    void clicked();
    void mouseMoved();

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    void loadStyle();
    void click();
    void drawThreePart(class QPainter& p, const QPixmap& bitmap) const;
    TSkinTextLayout layoutText() const;

    TSkinButtonStyle m_style = sbsClose;
    std::array<QPixmap, 3> m_bitmaps;
    bool m_downIn = false;
    bool m_havePicture = false;
    QPixmap m_picture;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    QString m_caption;
    bool m_showHint = true;
    QPointer<QMenu> m_popupMenu;
    int m_tag = 0;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_keyboardFocus = false;
};

} // namespace gui
