/*
 * The program's main frameless window. BuildFrame surrounds a scroll area with eight frame
 * pictures; the scroll area holds a stacked notebook made of the main menu page and three host
 * panels. LayoutFrame places all of these on each resize and masks the corners. FormCreate then
 * loads the context if the application has none, translates the window and loads the main picture.
 * The main page chooses one of six work modes. New frees earlier work screens and starts the flow
 * registered for the mode, or a notice when none is registered. History, Settings and Update run
 * the callbacks given to RegisterCommand. The frame pictures move and size the window through the
 * event filter, asking the window system first and falling back to TFrameDrag.
 */
#include "gui/core/FrmMainShell.h"

#include "gui/core/AppServices.h"
#include "gui/core/FlatScrollBar.h"
#include "gui/core/FrmHelp.h"
#include "gui/core/FrmShell.h"
#include "gui/core/FrmSplash.h"
#include "gui/core/MainPage.h"
#include "gui/core/MenuIcons.h"
#include "gui/core/Panel.h"
#include "gui/core/PictureTools.h"
#include "gui/core/SkinButton.h"
#include "gui/core/Theme.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/IniFile.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/locale/MessageKeys.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>
#include <map>
#include <tuple>

namespace gui {

namespace {

constexpr int TopLeftWidth = 125;
constexpr int TopRightWidth = 230;
constexpr int DownLeftWidth = 6;
constexpr int DownRightWidth = 15;
// Presses within 8 pixels of a picture's edge size the window (see FrameHit).
constexpr int Grip = 8; // the band of a frame picture that sizes the window

// The work-screen windows that New, History, Settings and Update free.
const QStringList WorkScreenWindows{
    "FrmActuatorSelection", "FrmSelectionActuator", "FrmStyleImg",      "FrmResult",
    "FrmCalculateRatio",    "FrmModelChange",       "FrmGurippaSelect", "frmSetSavePath"};

// The frame pictures: top left, centre, right; left and right sides; bottom left, centre, right.
const char* const FramePictures[8] = {"MainTopL",  "MainTopC",  "MainTopR",  "MainLeft",
                                      "MainRight", "MainDownL", "MainDownC", "MainDownR"};

// Both arrays are indexed by work mode. mode % 3 picks the kind (0 actuator, 1 rotary, 2 gripper),
// and modes 0 to 2 form the first group.
const char* const ModeButtonNames[6] = {"skbActuatorSelect",   "skbRotarySelect",   "skbGurippaSelect",
                                        "skbActuatorCalculat", "skbRotaryCalculat", "skbGurippaCalculat"};
const char* const NewHintNames[6] = {"ActuatorSelectNewHint", "RotarySelectNewHint",
                                     "GurippaSelectNewHint",  "ActuatorCalculatNewHint",
                                     "RotaryCalculatNewHint", "GurippaCalculatNewHint"};

// Stands in the work page for the condition screens until they are part of the
// program: says so and leads back to the main page.
QWidget* pendingScreen(TFrmMainShell* shell, TPanel* host)
{
    const sizing::TBaseClass& base = shell->App().Base();
    // An empty translation falls back to the text given here.
    auto text = [&](const QString& key, const QString& fallback) {
        const QString t = base.Lan().FormText("FrmMainShell", key);
        return t.isEmpty() ? fallback : t;
    };
    auto* screen = new QWidget(host);
    screen->setObjectName("FrmPendingScreen");
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new TCard(screen, true);
    card->setFixedSize(560, 220);
    auto* lay = new QVBoxLayout(card);
    lay->setContentsMargins(28, 24, 28, 24);
    lay->setSpacing(10);
    auto* title = MakeLabel(card, "LblPendingTitle", QString(), 17, true, SlateColour);
    title->setText(shell->WorkTitle());
    title->setWordWrap(true);
    auto* note = MakeLabel(card, "LblPending", QString(), 13, false, MutedColour);
    note->setWordWrap(true);
    note->setText(text("WorkScreenPending.Caption",
                       "The input screen of this mode is not part of this version of VOXA."));
    auto* back = MainPageButton(card, "skbPendingBack", 32, 13, false);
    back->setCaption(text("WorkScreenBack.Caption", "Back"));
    back->setFixedWidth(140);
    // Back returns to the main page. The notice stays in the work panel until FreeWorkScreens
    // removes it.
    QObject::connect(back, &TSkinButton::clicked, shell,
                     [shell] { shell->ShowPage(TWorkHost::TPage::Main); });
    lay->addWidget(title);
    lay->addWidget(note);
    lay->addStretch();
    lay->addWidget(back, 0, Qt::AlignRight);
    outer->addWidget(card, 0, Qt::AlignCenter);
    return screen;
}

} // namespace

// Decides from the picture's name and the position which edges a press would size, or whether it
// moves the window. Example: at (225, 3) on a 230-wide imaTopR, the point is in both the top and
// the right band, giving top-right sizing. Anywhere on imaDownC above the bottom band, the hit
// stays default-constructed.
TFrameHit FrameHit(const QString& picture, const QSize& size, const QPoint& pos)
{
    TFrameHit hit;
    const bool top = pos.y() < Grip;
    const bool bottom = pos.y() >= size.height() - Grip;
    const bool left = pos.x() < Grip;
    const bool right = pos.x() >= size.width() - Grip;
    auto edges = [&hit](Qt::Edges e, Qt::CursorShape c) {
        hit.edges = e;
        hit.cursor = c;
    };
    if (picture == QLatin1String("imaLeft"))
        edges(Qt::LeftEdge, Qt::SizeHorCursor);
    else if (picture == QLatin1String("imaRight"))
        edges(Qt::RightEdge, Qt::SizeHorCursor);
    else if (picture == QLatin1String("imaDownR"))
        edges(Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor);
    else if (picture == QLatin1String("imaDownC")) {
        if (bottom) edges(Qt::BottomEdge, Qt::SizeVerCursor);
    }
    else if (picture == QLatin1String("imaDownL")) {
        // Above its bottom band the picture continues the left frame.
        if (bottom)
            edges(Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor);
        else
            edges(Qt::LeftEdge, Qt::SizeHorCursor);
    }
    else if (picture == QLatin1String("imaTopL") || picture == QLatin1String("imaTopC") ||
             picture == QLatin1String("imaTopR")) {
        // Below the top band a title picture moves the window; inside the band it sizes from the
        // top, or from a corner at the outer ends.
        if (!top)
            hit.move = true;
        else if (picture == QLatin1String("imaTopR") && right)
            edges(Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor);
        else if (picture == QLatin1String("imaTopL") && left)
            edges(Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor);
        else
            edges(Qt::TopEdge, Qt::SizeVerCursor);
    }
    return hit;
}

TFrmMainShell::TFrmMainShell(TApplication& app)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_app(app)
{
    setObjectName("FrmMainShell");
    setWindowTitle("VOXA");
    setMinimumSize(480, 320);
    // Matches the mode button BuildMainPage shows pressed.
    m_app.SetWorkMode(wmActuatorSelect);
    BuildFrame();
}

TFrmMainShell::~TFrmMainShell()
{
    // The host panels' screens go with the window; the work-screen windows are freed here.
    // Deleting one also deletes its popups, which the same list names: guard each entry.
    QList<QPointer<QWidget>> windows;
    // The whole list is wrapped in QPointers before any delete. A popup deleted along with its
    // owner then reads as null instead of being deleted a second time.
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        if (w && WorkScreenWindows.contains(w->objectName())) delete w.data();
    // The screens the flow made go with the host panels; the flow goes before them.
    m_flow.reset();
}

std::expected<std::unique_ptr<TFrmMainShell>, QString> TFrmMainShell::Create(TApplication& app,
                                                                             const TContextSource& context)
{
    return CreateAs<TFrmMainShell>(app, context);
}

std::expected<void, QString> TFrmMainShell::FormCreate(const TContextSource& context)
{
    // Recorded so that ApplySettings can give the settings file back this time after writing to
    // it.
    m_settingsTime = sizing::RecordSettingsFileTime(sizing::SettingsFilePath());

    m_desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Falls back to the home folder when there is no desktop folder.
    if (m_desktopFolder.isEmpty() || !QDir(m_desktopFolder).exists()) m_desktopFolder = QDir::homePath();

    // Leftovers of an update that replaced the program file (an update needs a
    // program folder the program may write).
    if (sizing::ProgramFolderWritable())
        for (const char* leftover : {"update.sh", "VOXA.bak", "update.bat", "VOXA.exe.bak"}) {
            const QString p = sizing::ProgramFile(leftover);
            if (QFile::exists(p)) QFile::remove(p);
        }

    // The caption buttons must exist before Translate, which sets their hints, and before
    // LayoutFrame places them.
    CreateCaptionButtons();
    SplashProgress(15);

    resize(NormalWidth, NormalHeight);
    move(0, 0);
    LayoutFrame();
    m_notebook->setCurrentIndex(int(TPage::Main));
    SplashProgress(15);

    // The context is loaded only if the application has none. A given context callable takes
    // precedence over the default loader, and its error is returned unchanged.
    if (!m_app.Loaded()) {
        auto loaded = context ? context() : sizing::LoadContext();
        if (!loaded) return std::unexpected(loaded.error());
        m_app.Attach(std::move(*loaded));
    }
    SplashProgress(35);

    // Translation needs the loaded context's language file, so it comes after Attach.
    if (auto t = Translate(); !t) return t;
    LoadPicture(m_imaMainShell, MainPictureName(m_app.Base().Language), true);
    // The cards are laid out again once the picture is in place.
    if (auto* page = dynamic_cast<TMainPage*>(m_notebook->widget(int(TPage::Main)))) page->layoutCards();
    SplashProgress(20);
    return {};
}

QStringList TFrmMainShell::FramePictureNames()
{
    QStringList names;
    for (const char* name : FramePictures)
        names << name;
    return names;
}

QString TFrmMainShell::MainPictureName(const QString& language)
{
    return "QDR_" + language;
}

void TFrmMainShell::BuildFrame()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ClientBackColour);
    setPalette(pal);

    // Mouse tracking lets moves without a button reach the event filter, which sets the sizing
    // cursor. The property marks the label for framePictureEvent.
    auto framePicture = [](QWidget* parent, const char* name, bool stretched) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        l->setProperty(PictureProperty, true);
        l->setScaledContents(stretched);
        l->setMouseTracking(true);
        return l;
    };

    m_panTop = new QWidget(this);
    m_panTop->setObjectName("panTop");
    m_imaTopL = framePicture(m_panTop, "imaTopL", false);
    m_imaTopC = framePicture(m_panTop, "imaTopC", true);
    m_imaTopR = framePicture(m_panTop, "imaTopR", false);
    m_labMainTitle = MakeLabel(m_panTop, "labMainTitle", QString(), 16, true, QColor(214, 222, 231));
    m_labMainTitle->setAttribute(Qt::WA_TransparentForMouseEvents); // a press on the title text moves too
    m_labMainTitle->setTextFormat(Qt::PlainText);
    m_lblExtMainTitle = new QLabel(m_panTop);
    m_lblExtMainTitle->setObjectName("LblExtMainTitle");
    m_lblExtMainTitle->setText("VOXA");
    // Hidden. Its text is the main title that OnPageChanged and WorkTitle read.
    m_lblExtMainTitle->hide();

    m_imaLeft = framePicture(this, "imaLeft", true);
    m_imaRight = framePicture(this, "imaRight", true);

    m_scbMain = new QScrollArea(this);
    m_scbMain->setObjectName("scbMain");
    m_scbMain->setFrameShape(QFrame::NoFrame);
    // LayoutNotebook sets the notebook's size, so the scroll area scrolls instead of squeezing the
    // pages.
    m_scbMain->setWidgetResizable(false);
    m_scbMain->setBackgroundRole(QPalette::Window);
    m_scbMain->setHorizontalScrollBar(new TFlatScrollBar(Qt::Horizontal));
    m_scbMain->setVerticalScrollBar(new TFlatScrollBar(Qt::Vertical));
    m_notebook = new QStackedWidget;
    m_notebook->setObjectName("nbMainShell");
    // The filter catches the notebook's LayoutRequest events (see eventFilter).
    m_notebook->installEventFilter(this);
    m_scbMain->setWidget(m_notebook);

    auto* mainPage = new TMainPage(m_notebook);
    mainPage->setObjectName("MainPage");
    m_notebook->addWidget(mainPage);
    BuildMainPage(mainPage);
    // Pages take notebook indices in the order they are added: the main page is 0, then these
    // three. ShowPage(TPage) uses the enum value as the index.
    const struct {
        const char* page;
        const char* panel;
        TPanel** target;
    } hosts[] = {{"WorkPage", "panWorkPage", &m_panWorkPage},
                 {"Electric", "PanElectric", &m_panElectric},
                 {"Result", "PanResult", &m_panResult}};
    for (const auto& h : hosts) {
        auto* page = new QWidget(m_notebook);
        page->setObjectName(h.page);
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        auto* panel = new TPanel(page);
        panel->setObjectName(h.panel);
        auto* hl = new QVBoxLayout(panel);
        hl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(panel);
        *h.target = panel;
        m_notebook->addWidget(page);
    }
    connect(m_notebook, &QStackedWidget::currentChanged, this, [this](int page) { OnPageChanged(page); });

    m_panDown = new QWidget(this);
    m_panDown->setObjectName("panDown");
    m_imaDownL = framePicture(m_panDown, "imaDownL", false);
    m_imaDownC = framePicture(m_panDown, "imaDownC", true);
    m_imaDownR = framePicture(m_panDown, "imaDownR", false);
    m_labHint = MakeLabel(m_panDown, "labHint", QString(), 12, false, Qt::white);
    m_labHint->setTextFormat(Qt::PlainText);
    m_lblVersion = MakeLabel(m_panDown, "LblVersion", QString(), 12, false, QColor(201, 211, 222));
    m_lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const struct {
        QLabel* picture;
        const char* name;
    } pictures[] = {{m_imaTopL, FramePictures[0]},  {m_imaTopC, FramePictures[1]},
                    {m_imaTopR, FramePictures[2]},  {m_imaLeft, FramePictures[3]},
                    {m_imaRight, FramePictures[4]}, {m_imaDownL, FramePictures[5]},
                    {m_imaDownC, FramePictures[6]}, {m_imaDownR, FramePictures[7]}};
    for (const auto& pic : pictures) {
        // Without the program's pictures the frame is drawn in the skin's colours.
        if (!LoadPicture(pic.picture, pic.name, false)) {
            pic.picture->setAutoFillBackground(true);
            QPalette pp = pic.picture->palette();
            pp.setColor(QPalette::Window,
                        pic.picture->parentWidget() == this ? QColor(201, 208, 216) : SlateColour);
            pic.picture->setPalette(pp);
        }
        pic.picture->installEventFilter(this);
    }

    m_helpAct = new QAction(this);
    m_helpAct->setObjectName("HelpAct");
    m_helpAct->setShortcut(Qt::Key_F1);
    // F1 works anywhere in the main window while it is active.
    m_helpAct->setShortcutContext(Qt::WindowShortcut);
    connect(m_helpAct, &QAction::triggered, this, [] { ShowCurrentHelp(); });
    addAction(m_helpAct);
}

void TFrmMainShell::BuildMainPage(QWidget* pageWidget)
{
    // The caller always passes the TMainPage made in BuildFrame.
    auto* page = static_cast<TMainPage*>(pageWidget);

    page->pictureCard = new TCard(page, true);
    page->pictureCard->setObjectName("panPicture");
    auto* picture = new TFittedPicture(page->pictureCard);
    picture->setObjectName("imaMainShell");
    picture->setProperty(PictureProperty, true);
    page->picture = picture;
    m_imaMainShell = picture;

    page->menuCard = new TCard(page, true);
    page->menuCard->setObjectName("panMenu");
    auto* menu = new QVBoxLayout(page->menuCard);
    menu->setContentsMargins(24, 22, 24, 20);
    menu->setSpacing(0);

    auto* welcome = MakeLabel(page->menuCard, "LblWelcome", QString(), 16, true, SlateColour);
    welcome->setText("Electric actuator and gripper sizing");
    welcome->setWordWrap(true);
    auto* welcomeNote = MakeLabel(page->menuCard, "LblWelcomeNote", QString(), 12, false, MutedColour);
    welcomeNote->setText("Choose a mode, then start a new sizing or reopen a saved one.");
    welcomeNote->setWordWrap(true);
    menu->addWidget(welcome);
    menu->addSpacing(6);
    menu->addWidget(welcomeNote);
    menu->addSpacing(18);
    // The sections spread a little on a tall card; the rest goes above the tools.
    auto breathe = [menu] {
        menu->addSpacerItem(new QSpacerItem(0, 28, QSizePolicy::Minimum, QSizePolicy::Maximum));
    };
    breathe();

    // Builds one group: title, rule, note and a flow of three mode buttons. They are created in
    // the order first, first + 2, first + 1. The rotary button (first + 1) is hidden, disabled and
    // left out of pair->buttons, so the flow lays out only two.
    auto group = [&](const char* title, const char* noteName, QLabel*& titleLabel, int first) {
        titleLabel = MakeLabel(page->menuCard, title, QString(), 13, true, InkColour);
        titleLabel->setText(first < 3 ? "Selection" : "Check");
        menu->addWidget(titleLabel);
        menu->addSpacing(5);
        menu->addWidget(MainPageRule(page->menuCard));
        menu->addSpacing(6);
        auto* note = MakeLabel(page->menuCard, noteName, QString(), 12, false, MutedColour);
        note->setWordWrap(true);
        m_groupNotes.push_back(note);
        menu->addWidget(note);
        menu->addSpacing(9);
        auto* pair = new TButtonFlow(page->menuCard, 40, 10);
        m_buttonFlows.push_back(pair);
        for (int mode : {first, first + 2, first + 1}) {
            TSkinButton* b = MainPageButton(pair, ModeButtonNames[mode], 40, 12, false);
            b->setCaption(mode % 3 == 2   ? "Electric gripper"
                          : mode % 3 == 1 ? "Rotary actuator"
                                          : "Electric actuator");
            SetMenuIcon(b, mode % 3 == 2 ? TMenuIcon::Gripper : TMenuIcon::Actuator, 26);
            m_modeButtons[mode] = b;
            connect(b, &TSkinButton::clicked, this, [this, mode] { SelectMode(mode); });
            if (mode % 3 == 1) {
                // Rotary actuators are not offered.
                b->hide();
                b->setEnabled(false);
            }
        }
        pair->buttons = {m_modeButtons[first], m_modeButtons[first + 2]};
        menu->addWidget(pair);
    };
    group("LblSelect", "LblSelectNote", m_lblSelect, wmActuatorSelect);
    menu->addSpacing(20);
    breathe();
    group("LblCalculat", "LblCalculatNote", m_lblCalculat, wmActuatorCalculat);
    // Matches the work mode set in the constructor.
    m_modeButtons[wmActuatorSelect]->setDownIn(true);

    menu->addSpacing(22);
    breathe();
    auto* start = new TTintPanel(page->menuCard);
    auto* startLay = new QVBoxLayout(start);
    startLay->setContentsMargins(16, 12, 16, 16);
    startLay->setSpacing(0);
    m_lblModeTitle = MakeLabel(start, "", QString(), 13, true, SlateColour);
    m_lblModeNote = MakeLabel(start, "", QString(), 12, false, MutedColour);
    m_lblModeNote->setWordWrap(true);
    startLay->addWidget(m_lblModeTitle);
    startLay->addSpacing(3);
    startLay->addWidget(m_lblModeNote);
    startLay->addSpacing(12);
    auto* actions = new TButtonFlow(start, 52, 12);
    m_buttonFlows.push_back(actions);
    m_skbNew = MainPageButton(actions, "skbNew", 52, 16, true);
    m_skbNew->setCaption("New");
    SetMenuIcon(m_skbNew, TMenuIcon::New, 30);
    m_skbHistory = MainPageButton(actions, "skbHistory", 52, 16, true);
    m_skbHistory->setCaption("History");
    m_skbHistory->setEnabled(false); // until its command is registered (RegisterCommand)
    SetMenuIcon(m_skbHistory, TMenuIcon::History, 30);
    actions->buttons = {m_skbNew, m_skbHistory};
    startLay->addWidget(actions);
    menu->addWidget(start);
    connect(m_skbNew, &TSkinButton::clicked, this, [this] { New(); });
    connect(m_skbHistory, &TSkinButton::clicked, this, [this] { RunCommand(TCommand::History); });

    menu->addStretch(1);
    menu->addSpacing(16);
    menu->addWidget(MainPageRule(page->menuCard));
    menu->addSpacing(14);
    auto* tools = new TButtonFlow(page->menuCard, 34, 8);
    m_buttonFlows.push_back(tools);
    m_skbOtherSet = MainPageButton(tools, "skbOtherSet", 34, 12, false);
    m_skbOtherSet->setCaption("Settings");
    m_skbOtherSet->setEnabled(false); // until its command is registered (RegisterCommand)
    SetMenuIcon(m_skbOtherSet, TMenuIcon::Settings, 20);
    m_sbkHelp = MainPageButton(tools, "sbkHelp", 34, 12, false);
    m_sbkHelp->setCaption("Help");
    SetMenuIcon(m_sbkHelp, TMenuIcon::Help, 20);
    m_skbUpdate = MainPageButton(tools, "skbUpdate", 34, 12, false);
    m_skbUpdate->setCaption("Update");
    m_skbUpdate->setEnabled(false); // until its command is registered (RegisterCommand)
    SetMenuIcon(m_skbUpdate, TMenuIcon::Update, 20);
    m_sbExit = MainPageButton(tools, "sbExit", 34, 12, false);
    m_sbExit->setCaption("Exit");
    SetMenuIcon(m_sbExit, TMenuIcon::Exit, 20);
    tools->buttons = {m_skbOtherSet, m_sbkHelp, m_skbUpdate, m_sbExit};
    menu->addWidget(tools);
    connect(m_sbkHelp, &TSkinButton::clicked, this, [] { ShowHelp("0.htm"); });
    connect(m_sbExit, &TSkinButton::clicked, this, [this] { close(); });
    connect(m_skbOtherSet, &TSkinButton::clicked, this, [this] { RunCommand(TCommand::Settings); });
    connect(m_skbUpdate, &TSkinButton::clicked, this, [this] { RunCommand(TCommand::Update); });

    // Hidden text holders, one per mode. After translation their texts become the hint of New and
    // the mode note.
    for (int mode = 0; mode < 6; ++mode) {
        auto* hint = new QLabel(page);
        hint->setObjectName(NewHintNames[mode]);
        hint->hide();
        m_newHints[mode] = hint;
    }

    for (TSkinButton* b : page->menuCard->findChildren<TSkinButton*>())
        b->installEventFilter(this); // the greyed picture of a disabled button
}

void TFrmMainShell::CreateCaptionButtons()
{
    auto make = [this](const char* name, TSkinButtonStyle style) {
        auto* b = new TSkinButton(m_panTop);
        b->setObjectName(name);
        b->setSkinButtonStyle(style);
        b->setShowHint(true);
        // The handler looks at the button's current style, so sbMax maximizes or restores
        // depending on how SyncMaxButton last set it.
        connect(b, &TSkinButton::clicked, this, [this, b] { CaptionButtonClick(b); });
        return b;
    };
    m_sbClose = make("sbClose", sbsClose);
    m_sbMax = make("sbMax", isMaximized() ? sbsNormal : sbsMax);
    m_sbMin = make("sbMin", sbsMin);
    m_sbHelp = make("sbHelp", sbsHelp);
    PlaceCaptionButtons();
}

void TFrmMainShell::CaptionButtonClick(TSkinButton* button)
{
    switch (button->SkinButtonStyle()) {
    case sbsMin: showMinimized(); break;
    case sbsMax: showMaximized(); break;
    case sbsNormal: showNormal(); break;
    case sbsHelp: ShowCurrentHelp(); break;
    case sbsClose:
        // After a Yes, m_closingConfirmed is set, so closeEvent does not ask a second time.
        if (ConfirmClose()) close();
        break;
    case sbsBtn: break;
    }
}

void TFrmMainShell::PlaceCaptionButtons()
{
    // Caption buttons may not exist yet when a resize lays out the frame.
    if (!m_sbClose) return;
    const int w = m_panTop->width();
    // Buttons sit 17 pixels apart, measured from the panel's right edge, with Close outermost.
    // They are raised above the frame pictures, which are siblings.
    m_sbClose->move(w - 24, 9);
    m_sbMax->move(w - 41, 9);
    m_sbMin->move(w - 58, 9);
    m_sbHelp->move(w - 75, 9);
    for (TSkinButton* b : {m_sbClose, m_sbMax, m_sbMin, m_sbHelp})
        b->raise();
}

void TFrmMainShell::LayoutFrame()
{
    const int w = width();
    const int h = height();
    // Sizes are clamped at 0, so a very small window gets empty widgets instead of negative sizes.
    const int middle = std::max(0, h - TitleHeight - StatusHeight);

    m_panTop->setGeometry(0, 0, w, TitleHeight);
    m_imaTopL->setGeometry(0, 0, TopLeftWidth, TitleHeight);
    m_imaTopR->setGeometry(w - TopRightWidth, 0, TopRightWidth, TitleHeight);
    m_imaTopC->setGeometry(TopLeftWidth, 0, std::max(0, w - TopLeftWidth - TopRightWidth), TitleHeight);
    m_labMainTitle->setGeometry(68, 2, std::max(0, w - 68 - 170), TitleHeight - 6);

    m_imaLeft->setGeometry(0, TitleHeight, SideWidth, middle);
    m_imaRight->setGeometry(w - SideWidth, TitleHeight, SideWidth, middle);
    m_scbMain->setGeometry(SideWidth, TitleHeight, std::max(0, w - 2 * SideWidth), middle);

    m_panDown->setGeometry(0, h - StatusHeight, w, StatusHeight);
    m_imaDownL->setGeometry(0, 0, DownLeftWidth, StatusHeight);
    m_imaDownR->setGeometry(w - DownRightWidth, 0, DownRightWidth, StatusHeight);
    m_imaDownC->setGeometry(DownLeftWidth, 0, std::max(0, w - DownLeftWidth - DownRightWidth), StatusHeight);
    // Example: w = 600 gives a version label 200 wide; the hint then gets 600 − 14 − 15 − 200 − 16
    // = 355 pixels.
    const int versionWidth = std::min(260, w / 3);
    m_lblVersion->setGeometry(w - DownRightWidth - versionWidth - 4, 2, versionWidth, StatusHeight - 3);
    m_labHint->setGeometry(14, 2, std::max(0, w - 14 - DownRightWidth - versionWidth - 16), StatusHeight - 3);

    setMask(TFrmShell::WindowShape(size())); // corners cut by 11 x 11 ellipses
    PlaceCaptionButtons();
    LayoutNotebook();
}

void TFrmMainShell::LayoutNotebook()
{
    // Below the design size the notebook keeps that size and the scroll box
    // scrolls; so it does below what the page on show needs (a language whose
    // captions are longer may need more than the design).
    const QWidget* page = m_notebook->currentWidget();
    const QSize needed = page ? page->minimumSizeHint() : QSize();
    const int minWidth = std::max(NormalWidth - 2 * SideWidth, needed.width());
    const int minHeight = std::max(NormalHeight - TitleHeight - StatusHeight, needed.height());
    const QSize box = m_scbMain->size();
    // At or below the design size, the notebook keeps at least minimum size and the box scrolls.
    // Above it, the notebook fills the box. Example: a box 700 tall with a page that needs 800
    // gives a notebook 800 tall, and a vertical bar.
    int nbHeight = height() > NormalHeight ? std::max(box.height(), minHeight) : minHeight;
    int nbWidth = width() > NormalWidth ? std::max(box.width(), minWidth) : minWidth;
    // A scroll bar that one direction needs takes room from the other.
    const int bar = m_scbMain->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Only when the window is wider than the design, because otherwise the width is already the
    // minimum and the bar overlaps by scrolling.
    if (nbHeight > box.height() && width() > NormalWidth) nbWidth = std::max(minWidth, box.width() - bar);
    if (nbWidth > box.width() && height() > NormalHeight) nbHeight = std::max(minHeight, box.height() - bar);
    m_notebook->resize(nbWidth, nbHeight);
}

std::expected<void, QString> TFrmMainShell::Translate()
{
    const sizing::TXMLLan& lan = m_app.Base().Lan();
    const QString form = objectName();
    m_sbClose->setHint(lan.FormText(form, "sbClose.Hint"));
    m_sbMin->setHint(lan.FormText(form, "sbMin.Hint"));
    m_sbHelp->setHint(lan.FormText(form, "sbHelp.Hint"));
    m_maxHint = lan.FormText(form, "sbMax.Hint");
    m_normalHint = lan.FormText(form, "sbNormal.Hint");

    // On a translation error, nothing below runs.
    if (auto t = TranslateForm(lan, this, hintHandler()); !t) return t;

    // The status text as translated becomes the idle hint, shown when the control under the mouse
    // has no tooltip.
    m_idleHint = m_labHint->text();
    // The group notes show the text that translation puts into the group labels' tooltips.
    m_groupNotes[0]->setText(m_lblSelect->toolTip());
    m_groupNotes[1]->setText(m_lblCalculat->toolTip());
    // Captions changed width, so each button flow is laid out again.
    for (TButtonFlow* flow : m_buttonFlows)
        flow->relayout();
    SyncMaxButton();
    ApplyPendingFeatures();
    m_skbNew->setHint(m_newHints[m_app.WorkMode()]->text());
    ShowModeSummary();
    OnPageChanged(m_notebook->currentIndex());
    return {};
}

// History, Settings and Update open dialogs that come in through RegisterCommand;
// the buttons of commands nobody registered are made greyed (before their icons
// are drawn, so that each is drawn once) and say so here.
void TFrmMainShell::ApplyPendingFeatures()
{
    const QString later = m_app.Base().Lan().FormText(objectName(), "LaterRelease.Hint");
    for (TCommand c : {TCommand::History, TCommand::Settings, TCommand::Update}) {
        TSkinButton* b = CommandButton(c);
        // Skipped when the note is already at the end of the hint, so repeated translations add it
        // once. An empty note adds nothing.
        if (!m_commands.contains(c) && !later.isEmpty() && !b->Hint().endsWith(later))
            b->setHint(b->Hint() + " " + later);
    }
}

HintHandler TFrmMainShell::hintHandler()
{
    // The handler outlives neither the label nor the window in effect: guarded pointers make it do
    // nothing once either is gone.
    QPointer<QLabel> hint = m_labHint;
    QPointer<TFrmMainShell> self = this;
    return [hint, self](QWidget* control) {
        if (!hint || !control) return;
        const QString text = control->toolTip();
        hint->setText(text.isEmpty() && self ? self->m_idleHint : text);
    };
}

void TFrmMainShell::SyncMaxButton()
{
    if (!m_sbMax) return;
    const bool maximized = isMaximized();
    m_sbMax->setSkinButtonStyle(maximized ? sbsNormal : sbsMax);
    m_sbMax->setHint(maximized ? m_normalHint : m_maxHint);
    m_sbMax->update();
}

void TFrmMainShell::OnPageChanged(int page)
{
    LayoutNotebook();
    if (page != int(TPage::Main)) return;
    // Coming back to the main page restores the main title, which New replaced with the work
    // title.
    m_labMainTitle->setText(m_lblExtMainTitle->text());
    setWindowTitle(m_labMainTitle->text());
}

QString TFrmMainShell::WorkTitle() const
{
    const int mode = m_app.WorkMode();
    // Example: mode 2 gives the main title, the Selection group caption and the gripper caption
    // joined by "-". An out-of-range mode leaves the last part empty.
    const QLabel* group = mode <= wmGurippaSelect ? m_lblSelect : m_lblCalculat;
    const TSkinButton* button = mode >= 0 && mode < 6 ? m_modeButtons[mode] : nullptr;
    return m_lblExtMainTitle->text() + "-" + group->text() + "-" + (button ? button->Caption() : QString());
}

void TFrmMainShell::ShowPage(int page)
{
    // Out-of-range indices are ignored.
    if (page < 0 || page >= m_notebook->count()) return;
    m_notebook->setCurrentIndex(page);
}

void TFrmMainShell::ShowPage(TPage page)
{
    ShowPage(int(page));
}

TPanel* TFrmMainShell::HostPanel(TPage page) const
{
    switch (page) {
    case TPage::Work: return m_panWorkPage;
    case TPage::Series: return m_panElectric;
    case TPage::Result: return m_panResult;
    case TPage::Main: break;
    }
    // The main page hosts nothing, so HostScreen does nothing for it.
    return nullptr;
}

void TFrmMainShell::HostScreen(QWidget* screen, TPage page)
{
    TPanel* host = HostPanel(page);
    if (!screen || !host) return;
    screen->setParent(host);
    // A screen built as a window of its own becomes a child widget in the host's layout.
    screen->setWindowFlags(Qt::Widget);
    host->layout()->addWidget(screen);
}

void TFrmMainShell::SetHelpTopic(const QString& topic)
{
    m_app.SetHelpTopic(topic);
}

void TFrmMainShell::FreeWorkScreens()
{
    for (TPanel* host : {m_panWorkPage, m_panElectric, m_panResult}) {
        if (!host) continue;
        // Only direct children are freed; widgets inside them go with their parents.
        for (QWidget* w : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A screen may be freed from inside one of its own handlers: it goes once control is back.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
    }
    // A dialog with a parent goes with its screen (and may live on the stack
    // of the handler that shows it); windows of their own go here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget() && WorkScreenWindows.contains(w->objectName())) {
            w->hide();
            w->deleteLater();
        }
    // No screen is current afterwards, and the flow that made the screens is dropped.
    m_currentWorkScreen = nullptr;
    m_flow.reset();
}

void TFrmMainShell::RegisterFlow(int mode, TWorkFlowFactory factory)
{
    // A later call for the same mode replaces the factory. An empty factory makes New show the
    // notice.
    m_flows[mode] = std::move(factory);
}

void TFrmMainShell::RegisterCommand(TCommand command, std::function<void(QWidget*)> run)
{
    TSkinButton* b = CommandButton(command);
    // An empty callback unregisters the command and greys its button.
    if (!run) {
        m_commands.erase(command);
        b->setEnabled(false);
        return;
    }
    m_commands[command] = std::move(run);
    b->setEnabled(true);
    // The hint loses the note that the command belongs to a later version.
    if (m_app.Loaded()) {
        const QString later = m_app.Base().Lan().FormText(objectName(), "LaterRelease.Hint");
        // Removes the note together with the space before it, which ApplyPendingFeatures added.
        if (!later.isEmpty() && b->Hint().endsWith(" " + later))
            b->setHint(b->Hint().chopped(later.size() + 1));
    }
}

TSkinButton* TFrmMainShell::CommandButton(TCommand command) const
{
    switch (command) {
    case TCommand::History: return m_skbHistory;
    case TCommand::Settings: return m_skbOtherSet;
    case TCommand::Update: return m_skbUpdate;
    }
    return nullptr;
}

void TFrmMainShell::RunCommand(TCommand command)
{
    const auto it = m_commands.find(command);
    if (it == m_commands.end()) return;
    // The program's own dialogs run after every work screen is freed.
    FreeWorkScreens();
    ShowPage(TPage::Main);
    // The callback gets the main window as its parent widget.
    it->second(this);
}

void TFrmMainShell::ApplySettings(bool languageChanged, bool settingsSaved, bool paramChanged)
{
    sizing::TBaseClass& base = m_app.Base();
    if (languageChanged) {
        FreeWorkScreens();
        // A file the program cannot work with is not taken: the window stays in
        // the language it shows.
        const QString current = QFileInfo(base.Lan().filePath()).completeBaseName();
        const QString path = sizing::TBaseClass::LanguageFilePath(base.Language);
        // The language file is reloaded only when its path changes.
        if (QFileInfo(path) != QFileInfo(base.Lan().filePath())) {
            sizing::TXMLLan next(path);
            // A file is taken only if it loaded and holds every required message key.
            if (next.isLoaded() && next.MissingMessageKeys(sizing::RequiredMessageKeys()).isEmpty())
                base.Lan() = std::move(next);
            else
                base.Language = current;
        }
        UseQtTexts(base.Language);
        (void)Translate();
        m_lblVersion->setText("Version: " + base.Version); // the file holds the caption alone
        LoadPicture(m_imaMainShell, MainPictureName(base.Language), true);
        if (auto* page = dynamic_cast<TMainPage*>(m_notebook->widget(int(TPage::Main)))) page->layoutCards();
        base.LoadTranslatedNames();
    }
    // The two unit keys are written to the writable settings file; nothing is written when there
    // is no such file.
    if (settingsSaved) {
        base.UnitManage().LoadSchemes();
        const QString path = sizing::WritableSettingsFilePath();
        if (!path.isEmpty()) {
            sizing::IniFile ini(path);
            ini.WriteString("System", "UnitFreedom", base.UnitFreedom ? "1" : "0");
            ini.WriteString("System", "DefaultSchemeID", QString::number(base.DefaultSchemeID));
        }
    }
    if (paramChanged) base.UnitManage().ReloadParameters();
    // Writing the file changes its time, so the time recorded in FormCreate is set back.
    if (!m_settingsTime.isEmpty())
        sizing::RestoreSettingsFileTime(sizing::SettingsFilePath(), m_settingsTime);
    base.HelpTopic = "3.htm";
}

void TFrmMainShell::SelectMode(int mode)
{
    if (mode < 0 || mode >= 6) return;
    // Exactly one mode button is shown pressed.
    for (TSkinButton* b : m_modeButtons)
        b->setDownIn(false);
    m_modeButtons[mode]->setDownIn(true);
    m_app.SetWorkMode(mode);
    m_skbNew->setHint(m_newHints[mode]->text());
    ShowModeSummary();
}

void TFrmMainShell::ShowModeSummary()
{
    const int mode = m_app.WorkMode();
    const QLabel* group = mode <= wmGurippaSelect ? m_lblSelect : m_lblCalculat;
    m_lblModeTitle->setText(group->text() + QStringLiteral("  ›  ") + m_modeButtons[mode]->Caption());
    m_lblModeNote->setText(m_newHints[mode]->text());
}

void TFrmMainShell::New()
{
    const int mode = m_app.WorkMode();
    // Rotary modes start nothing.
    if (mode == wmRotarySelect || mode == wmRotaryCalculat) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FreeWorkScreens();
    m_labMainTitle->setText(WorkTitle());
    setWindowTitle(m_labMainTitle->text());
    QWidget* screen = nullptr;
    if (const auto it = m_flows.find(mode); it != m_flows.end() && it->second) {
        // The factory receives the application, the window and the mode; Start returns the first
        // screen, which may be null.
        m_flow = it->second(m_app, *this, mode);
        if (m_flow) screen = m_flow->Start();
    }
    else {
        // A mode whose screens are not part of this version: a notice stands in for them.
        screen = pendingScreen(this, m_panWorkPage);
        HostScreen(screen, TPage::Work);
        ShowPage(TPage::Work);
        screen->show();
    }
    // A screen that moved on by itself while it was shown (a history file)
    // has made its successor the current screen already.
    if (!m_currentWorkScreen) m_currentWorkScreen = screen;
    QApplication::restoreOverrideCursor();
}

bool TFrmMainShell::beginSystemMove()
{
    QWindow* w = windowHandle();
    // There is no window handle before the first show. That gives false, and the caller falls back
    // to TFrameDrag.
    return w && w->startSystemMove();
}

bool TFrmMainShell::beginSystemResize(Qt::Edges edges)
{
    QWindow* w = windowHandle();
    return w && w->startSystemResize(edges);
}

bool TFrmMainShell::framePictureEvent(QLabel* picture, QEvent* e)
{
    const bool title = picture == m_imaTopL || picture == m_imaTopC || picture == m_imaTopR;
    // The title reacts while the window can be maximized; the other frame pictures
    // while the window is not maximized.
    const bool active = title ? m_sbMax->SkinButtonStyle() == sbsMax && !isMaximized() : !isMaximized();
    switch (e->type()) {
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint global = me->globalPosition().toPoint();
        if (m_drag.Follow(global)) return true;
        if (m_movePending && (me->buttons() & Qt::LeftButton)) {
            // Small movement is ignored, so a click or double click on the title does not start a
            // move. Example: with a drag distance of 10, a press followed by a 4-pixel move does
            // nothing.
            if ((global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance()) return true;
            m_movePending = false;
            // The fallback starts from the press point, so the window keeps its offset from where
            // the press happened.
            if (!beginSystemMove()) m_drag.Begin(this, m_pressGlobal);
            return true;
        }
        const TFrameHit hit = FrameHit(picture->objectName(), picture->size(), me->position().toPoint());
        // When the frame is inactive, the cursor stays an arrow over it.
        picture->setCursor(active ? hit.cursor : Qt::ArrowCursor);
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton || !active) return false;
        const TFrameHit hit = FrameHit(picture->objectName(), picture->size(), me->position().toPoint());
        m_pressGlobal = me->globalPosition().toPoint();
        if (hit.move) {
            // The move starts only once the mouse travels (see MouseMove), and the press is
            // consumed.
            m_movePending = true;
            return true;
        }
        if (!hit.edges) return false;
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
        if (!beginSystemResize(hit.edges)) m_drag.Begin(this, m_pressGlobal, hit.edges);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        m_movePending = false;
        // Returns false so the label still gets the release.
        m_drag.End();
        return false;
    case QEvent::MouseButtonDblClick:
        // A double click on a title picture toggles between maximized and normal.
        if (!title || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        m_movePending = false;
        if (isMaximized())
            showNormal();
        else
            showMaximized();
        SyncMaxButton();
        return true;
    default: return false;
    }
}

bool TFrmMainShell::eventFilter(QObject* watched, QEvent* e)
{
    // A page whose content needs more room than before (or less) resizes the notebook.
    if (watched == m_notebook && e->type() == QEvent::LayoutRequest) LayoutNotebook();
    if (auto* picture = qobject_cast<QLabel*>(watched);
        picture && picture->property(PictureProperty).toBool())
        return framePictureEvent(picture, e);
    if (e->type() == QEvent::EnabledChange)
        if (auto* b = qobject_cast<TSkinButton*>(watched)) RefreshMenuIcon(b);
    return QWidget::eventFilter(watched, e);
}

void TFrmMainShell::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A show that follows a restore from minimized skips the resets below.
    if (e->spontaneous()) return; // back from minimized
    // The window cannot grow past the screen's available area.
    if (const QScreen* s = screen()) setMaximumSize(s->availableGeometry().size());
    // Each new show asks again before closing.
    m_closingConfirmed = false;
    SyncMaxButton();
    if (m_app.Loaded()) {
        m_app.SetHelpTopic(QStringLiteral("3.htm"));
        m_lblVersion->setText("Version: " + m_app.Base().Version);
    }
    // skbNew and skbHistory have the hint handler from the translation.
    m_sbkHelp->setEnabled(true);
}

void TFrmMainShell::keyPressEvent(QKeyEvent* e)
{
    // F1 reaches HelpAct while the window is active; a key sent to an inactive window lands here.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        ShowCurrentHelp();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFrmMainShell::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    LayoutFrame();
}

void TFrmMainShell::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        // The maximize button swaps its own style once its click is done; look
        // at the window's state after that.
        QTimer::singleShot(0, this, [this] { SyncMaxButton(); });
    }
    else if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_app.Loaded()) {
        m_lblVersion->setText("Version: " + m_app.Base().Version);
    }
}

bool TFrmMainShell::ConfirmClose()
{
    // Once confirmed, the window closes without asking again. Before the context is loaded, it
    // closes without asking.
    if (m_closingConfirmed) return true;
    if (!m_app.Loaded()) return true;
    const sizing::TXMLLan& lan = m_app.Base().Lan();
    const int answer = ShowMessageBox(lan.MessageText("MSG0034"), lan.MessageText("MSG001"), mkWarning, true,
                                      1, sizing::DialogButtonCaptions(), mbYes | mbNo, this);
    // Any answer but Yes keeps the window open.
    if (answer != mrYes) return false;
    m_closingConfirmed = true;
    CloseWorkScreen();
    return true;
}

void TFrmMainShell::CloseWorkScreen()
{
    // Only a work screen that is still visible is closed.
    if (m_currentWorkScreen && m_currentWorkScreen->isVisible()) m_currentWorkScreen->close();
}

void TFrmMainShell::closeEvent(QCloseEvent* e)
{
    if (ConfirmClose())
        e->accept();
    else
        e->ignore();
}

} // namespace gui
