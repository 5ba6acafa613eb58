#pragma once

#include "gui/core/FrameDrag.h"

#include <QDialog>

class QLabel;

namespace gui {

class TSkinButton;

// A borderless dialog with a pictured frame: title bar panTop (35 high, pictures
// imaTopL / imaTopC / imaTopR, title label labTitle, close button), side frames
// 6 wide, a bottom frame 22 high and the client panel panClient in which derived
// windows put their content. The corners are cut round; pressing on the title
// pictures moves the window.
class TFrmShell : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmShell(QWidget* parent = nullptr);

    QWidget* Client() const { return m_panClient; }
    TSkinButton* CloseButton() const { return m_closeButton; }
    QLabel* TitleLabel() const { return m_title; }
    void SetTitle(const QString& title); // the title label and the window title

    // Places the frame pieces, the close button and panClient for the current size.
    // Runs on every resize of a shown window; a hidden window gets its resize
    // events only when shown, so a derived window that places content by
    // Client()->size() in its constructor calls this after resize().
    void LayoutFrame();

    // Called when the mouse moves over the close button; nothing here.
    virtual void CloseButtonMouseMove();
    virtual void SetCloseButtonHint(const QString& hint);
    // The close button's hint from the language file's shared FrmShell element;
    // without that entry (or before the context is loaded) the hint stays.
    void TranslateCloseButton();

    // The window shape of a framed window of this size: the rectangle with its
    // corners cut by 11 x 11 ellipses.
    static QRegion WindowShape(const QSize& size);

    static constexpr int TopHeight = 35;
    static constexpr int BottomHeight = 22;
    static constexpr int SideWidth = 6;

    // Centres a top-level window on the screen that holds the given widget (or on
    // the primary screen).
    static void CentreOnScreen(QWidget* window, QWidget* reference = nullptr);
    // Centres a top-level window on another window.
    static void CentreOnWidget(QWidget* window, QWidget* reference);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    QWidget* m_panTop = nullptr;
    QLabel* m_imaTopL = nullptr;
    QLabel* m_imaTopC = nullptr;
    QLabel* m_imaTopR = nullptr;
    QLabel* m_title = nullptr; // labTitle
    TSkinButton* m_closeButton = nullptr;
    QWidget* m_panMiddle = nullptr;
    QLabel* m_imaLeft = nullptr;
    QLabel* m_imaRight = nullptr;
    QWidget* m_panClient = nullptr;
    QWidget* m_panDown = nullptr;
    QLabel* m_imaDownL = nullptr;
    QLabel* m_imaDownC = nullptr;
    QLabel* m_imaDownR = nullptr;

  private:
    TFrameDrag m_drag;
};

} // namespace gui
