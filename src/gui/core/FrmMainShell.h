#pragma once

#include "gui/core/Application.h"
#include "gui/core/FrameDrag.h"
#include "gui/core/TranslateForm.h"
#include "gui/core/WorkHost.h"
#include "sizing/core/ContextLoader.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QScrollArea;
class QStackedWidget;

namespace gui {

class TSkinButton;
class TPanel;
class TButtonFlow;

// Where a press on a frame picture of the main window leads: a system move, a
// system resize from the edges, or nothing; and the cursor shown over that spot.
struct TFrameHit {
    bool move = false;
    Qt::Edges edges;
    Qt::CursorShape cursor = Qt::ArrowCursor;
};
// picture: the objectName of a frame picture (imaLeft, imaTopC ...), size its
// size, pos a point in it.
TFrameHit FrameHit(const QString& picture, const QSize& size, const QPoint& pos);

// The main window: borderless with its own frame, title bar and status line,
// and the notebook (nbMainShell in the scroll box scbMain) whose page 0 is the
// main page and whose pages 1 to 3 host the work screens. It knows no work
// screen: New makes the flow registered for the work mode, and the flow's
// screens reach the window only through its host interface.
class TFrmMainShell : public QWidget, public TWorkHost {
    Q_OBJECT
  public:
    // Where the window gets its database module and context: by default it
    // opens them itself; the start-up hands over what a worker thread opened
    // while the window was being built.
    using TContextSource = std::function<std::expected<sizing::TLoadedContext, QString>()>;

    // Runs the creation steps (settings time, update leftovers, caption
    // buttons, layout, database and context into app, translation, picture)
    // with splash progress. A step that fails gives the reason; the caller ends
    // the start. The window keeps app by reference: app outlives it.
    static std::expected<std::unique_ptr<TFrmMainShell>, QString> Create(TApplication& app,
                                                                         const TContextSource& context = {});
    // The same for a derived window (tests replace the system move and resize).
    template <class Shell>
    static std::expected<std::unique_ptr<Shell>, QString> CreateAs(TApplication& app,
                                                                   const TContextSource& context = {})
    {
        std::unique_ptr<Shell> w(new Shell(app));
        if (auto r = static_cast<TFrmMainShell*>(w.get())->FormCreate(context); !r)
            return std::unexpected(r.error());
        return w;
    }
    ~TFrmMainShell() override;

    // The pictures the window loads as it is made (img/<name>): the frame's,
    // and the main page's for a language.
    static QStringList FramePictureNames();
    static QString MainPictureName(const QString& language);

    TApplication& App() const { return m_app; }
    QStackedWidget* notebook() const { return m_notebook; }
    QString settingsFileTime() const { return m_settingsTime; }
    bool closingConfirmed() const { return m_closingConfirmed; }
    QString DesktopFolder() const { return m_desktopFolder; }

    // The work flows by work mode: New makes the flow of the current mode. A
    // mode without a flow shows a notice that its screens are not part of
    // this version.
    void RegisterFlow(int mode, TWorkFlowFactory factory);
    // The commands of the main page that open the program's own dialogs; a
    // command nobody registered keeps its button greyed with a hint saying so.
    enum class TCommand { History, Settings, Update };
    void RegisterCommand(TCommand command, std::function<void(QWidget* parent)> run);

    // What the window does once the settings screen has closed, from its three
    // reports: a new language (or sales area) frees the work screens, reads the
    // language's file and translates the window again; saved settings reload the
    // unit schemes and write UnitFreedom and DefaultSchemeID; changed standard
    // values reload the parameter table. The settings file keeps the time it had
    // at start-up in every case, and the help topic returns to the main page's.
    void ApplySettings(bool languageChanged, bool settingsSaved, bool paramChanged);

    // TWorkHost
    void ShowPage(TPage page) override;
    void HostScreen(QWidget* screen, TPage page) override;
    void SetCurrentScreen(QWidget* screen) override { m_currentWorkScreen = screen; }
    HintHandler Hints() override { return hintHandler(); }
    void SetHelpTopic(const QString& topic) override;
    // The title for a work screen of the current mode: product title - group - mode.
    QString WorkTitle() const override;

    void ShowPage(int page);
    TPanel* HostPanel(TPage page) const;
    QWidget* CurrentWorkScreen() const { return m_currentWorkScreen; }
    // Frees every open work screen: whatever the host panels hold, the
    // work-screen windows (series pictures, duty calculator, model change,
    // save path) wherever they are, and the flow that made them.
    void FreeWorkScreens();

    // Shows a control's hint in the status line; what TranslateForm gives every
    // translated control of this window (and screens hosted in it may use).
    HintHandler hintHandler();

    // The buttons of the window.
    void SelectMode(int mode); // the mode buttons
    void New();                // skbNew
    TSkinButton* ModeButton(int mode) const { return m_modeButtons[mode]; }
    TSkinButton* MaxRestoreButton() const { return m_sbMax; }
    QLabel* HintLabel() const { return m_labHint; }
    QLabel* TitleLabel() const { return m_labMainTitle; }

    static constexpr int NormalWidth = 1024;
    static constexpr int NormalHeight = 738;
    static constexpr int TitleHeight = 47;
    static constexpr int StatusHeight = 22;
    static constexpr int SideWidth = 6;

  protected:
    explicit TFrmMainShell(TApplication& app);
    std::expected<void, QString> FormCreate(const TContextSource& context);

    // Ask the window manager to move or size the window; false when it cannot,
    // and the window then follows the mouse itself.
    virtual bool beginSystemMove();
    virtual bool beginSystemResize(Qt::Edges edges);

    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void BuildFrame();
    void BuildMainPage(QWidget* page);
    void CreateCaptionButtons();
    void LayoutFrame();
    void PlaceCaptionButtons();
    void LayoutNotebook();
    std::expected<void, QString> Translate();
    void ApplyPendingFeatures();
    void SyncMaxButton();
    void CaptionButtonClick(TSkinButton* button);
    bool ConfirmClose();
    void CloseWorkScreen();
    bool framePictureEvent(QLabel* picture, QEvent* e);
    void OnPageChanged(int page);
    void ShowModeSummary();

    void RunCommand(TCommand command);
    TSkinButton* CommandButton(TCommand command) const;

    TApplication& m_app;
    std::map<int, TWorkFlowFactory> m_flows;
    std::unique_ptr<TWorkFlow> m_flow;
    std::map<TCommand, std::function<void(QWidget*)>> m_commands;
    QString m_settingsTime;
    QString m_desktopFolder;
    bool m_closingConfirmed = false;
    QString m_maxHint;    // "sbMax.Hint"
    QString m_normalHint; // "sbNormal.Hint"
    QPointer<QWidget> m_currentWorkScreen;

    QWidget* m_panTop = nullptr;
    QLabel* m_imaTopL = nullptr;
    QLabel* m_imaTopC = nullptr;
    QLabel* m_imaTopR = nullptr;
    QLabel* m_labMainTitle = nullptr;
    QLabel* m_lblExtMainTitle = nullptr;
    QWidget* m_panDown = nullptr;
    QLabel* m_imaDownL = nullptr;
    QLabel* m_imaDownC = nullptr;
    QLabel* m_imaDownR = nullptr;
    QLabel* m_labHint = nullptr;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_imaLeft = nullptr;
    QLabel* m_imaRight = nullptr;
    QScrollArea* m_scbMain = nullptr;
    QStackedWidget* m_notebook = nullptr;
    TPanel* m_panWorkPage = nullptr;
    TPanel* m_panElectric = nullptr;
    TPanel* m_panResult = nullptr;
    QLabel* m_imaMainShell = nullptr;
    QLabel* m_lblSelect = nullptr;
    QLabel* m_lblCalculat = nullptr;
    std::array<TSkinButton*, 6> m_modeButtons{};
    std::array<QLabel*, 6> m_newHints{};
    std::vector<QLabel*> m_groupNotes;       // the group titles' hints, shown under them
    std::vector<TButtonFlow*> m_buttonFlows; // rows of buttons that wrap when captions are long
    QLabel* m_lblModeTitle = nullptr;        // the chosen mode above New and History
    QLabel* m_lblModeNote = nullptr;
    QString m_idleHint; // the status line when a control has no hint
    TSkinButton* m_skbNew = nullptr;
    TSkinButton* m_skbHistory = nullptr;
    TSkinButton* m_skbOtherSet = nullptr;
    TSkinButton* m_sbkHelp = nullptr;
    TSkinButton* m_skbUpdate = nullptr;
    TSkinButton* m_sbExit = nullptr;
    TSkinButton* m_sbClose = nullptr;
    TSkinButton* m_sbMax = nullptr;
    TSkinButton* m_sbMin = nullptr;
    TSkinButton* m_sbHelp = nullptr;
    QAction* m_helpAct = nullptr;

    // A press on the title waits for the mouse to travel before it moves the
    // window, so that a double click still reaches the title.
    bool m_movePending = false;
    QPoint m_pressGlobal;
    // Following the mouse where the window manager does not move or size.
    TFrameDrag m_drag;
};

} // namespace gui
