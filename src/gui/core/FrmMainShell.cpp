#include "gui/core/FrmMainShell.h"

#include "gui/actuator/FrmSelectionActuator.h"

#include "gui/core/AppServices.h"
#include "gui/core/FlatScrollBar.h"
#include "gui/core/FrmHelp.h"
#include "gui/core/FrmShell.h"
#include "gui/core/FrmSplash.h"
#include "gui/core/Panel.h"
#include "gui/core/PictureTools.h"
#include "gui/core/SkinButton.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/locale/XMLLan.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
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

int currentWorkMode = wmActuatorSelect;
TFrmMainShell* mainShell = nullptr;

constexpr int TopLeftWidth = 125;
constexpr int TopRightWidth = 230;
constexpr int DownLeftWidth = 6;
constexpr int DownRightWidth = 15;
constexpr int Grip = 8; // the band of a frame picture that sizes the window

const QColor ClientColour(224, 224, 224);
const QColor Slate(36, 53, 75);
const QColor Ink(43, 53, 66);
const QColor Muted(91, 104, 120);

// The work-screen windows that New, History, Settings and Update free.
const QStringList WorkScreenWindows{
    "FrmActuatorSelection", "FrmSelectionActuator", "FrmStyleImg",      "FrmResult",
    "FrmCalculateRatio",    "FrmModelChange",       "FrmGurippaSelect", "frmSetSavePath"};

// The frame pictures: top left, centre, right; left and right sides; bottom left, centre, right.
const char* const FramePictures[8] = {"MainTopL",  "MainTopC",  "MainTopR",  "MainLeft",
                                      "MainRight", "MainDownL", "MainDownC", "MainDownR"};

const char* const ModeButtonNames[6] = {"skbActuatorSelect",   "skbRotarySelect",   "skbGurippaSelect",
                                        "skbActuatorCalculat", "skbRotaryCalculat", "skbGurippaCalculat"};
const char* const NewHintNames[6] = {"ActuatorSelectNewHint", "RotarySelectNewHint",
                                     "GurippaSelectNewHint",  "ActuatorCalculatNewHint",
                                     "RotaryCalculatNewHint", "GurippaCalculatNewHint"};

// A picture that fits itself into its box, keeping its proportions and never
// growing past maxScale (the main page's product picture).
class TFittedPicture : public QLabel {
  public:
    explicit TFittedPicture(QWidget* parent) : QLabel(parent) {}
    double maxScale = 1.0;

    QSize fittedSize(const QSize& box) const
    {
        const QPixmap pm = pixmap();
        if (pm.isNull() || box.isEmpty()) return {};
        const double s =
            std::min({double(box.width()) / pm.width(), double(box.height()) / pm.height(), maxScale});
        return QSize(int(std::lround(pm.width() * s)), int(std::lround(pm.height() * s)));
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const QPixmap pm = pixmap();
        if (pm.isNull()) return;
        const QRect box = contentsRect();
        const QSize fitted = fittedSize(box.size());
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect target(box.x() + (box.width() - fitted.width()) / 2,
                           box.y() + (box.height() - fitted.height()) / 2, fitted.width(), fitted.height());
        DrawPictureInBands(p, target, pm);
    }
};

// A white card with a thin border and rounded corners, on the grey client.
class TCardPanel : public TPanel {
  public:
    explicit TCardPanel(QWidget* parent) : TPanel(parent) {}

  protected:
    void paintEvent(QPaintEvent* e) override
    {
        {
            QPainter p(this);
            const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
            PaintRoundedOutline(p, r.translated(0, 1), 4, QColor(0, 0, 0, 18));
            PaintRoundedBox(p, r, 4, Qt::white, QColor(190, 197, 205));
        }
        TPanel::paintEvent(e);
    }
};

enum class Icon { Actuator, Gripper, New, History, Settings, Help, Update, Exit };

// The small pictures of the main page buttons, drawn in the ink of the skin.
// The picture is as high as the button leaves below its fixed top of 4 pixels,
// so that the drawing sits in the middle of the button.
QPixmap drawMenuIcon(Icon icon, int size, int buttonHeight, bool enabled);

// Mode buttons share their pictures; each is drawn once.
QPixmap menuIcon(Icon icon, int size, int buttonHeight, bool enabled)
{
    static std::map<std::tuple<int, int, int, bool>, QPixmap> drawn;
    const auto key = std::make_tuple(int(icon), size, buttonHeight, enabled);
    auto it = drawn.find(key);
    if (it == drawn.end()) it = drawn.emplace(key, drawMenuIcon(icon, size, buttonHeight, enabled)).first;
    return it->second;
}

QPixmap drawMenuIcon(Icon icon, int size, int buttonHeight, bool enabled)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    const int height = std::max(size, buttonHeight - 8);
    QPixmap pm(QSize(size, height) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(0, (height - size) / 2.0);
    const QColor ink = enabled ? QColor(47, 74, 104) : QColor(160, 166, 174);
    const QColor accent = enabled ? QColor(63, 127, 193) : QColor(180, 186, 194);
    const qreal s = size / 24.0;
    p.scale(s, s);
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case Icon::Actuator:
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(1.5, 7, 6, 10), 1, 1);
        p.setBrush(QColor(220, 229, 239));
        p.drawRect(QRectF(7.5, 8, 10, 8));
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(17.5, 10.8, 5, 2.4));
        p.setPen(QPen(accent, 1.2));
        p.drawLine(QPointF(9.5, 12), QPointF(15.5, 12));
        break;
    case Icon::Gripper:
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(5, 2, 14, 7), 1, 1);
        p.setBrush(QColor(220, 229, 239));
        p.drawRect(QRectF(4, 9, 16, 3));
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(5, 12, 3, 9));
        p.drawRect(QRectF(16, 12, 3, 9));
        p.setPen(QPen(ink, 1.2, Qt::DashLine));
        p.drawLine(QPointF(9.5, 17), QPointF(14.5, 17));
        break;
    case Icon::New: {
        QPainterPath doc;
        doc.moveTo(5, 2);
        doc.lineTo(14, 2);
        doc.lineTo(19, 7);
        doc.lineTo(19, 22);
        doc.lineTo(5, 22);
        doc.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(doc);
        p.drawPolyline(QPolygonF({QPointF(14, 2), QPointF(14, 7), QPointF(19, 7)}));
        p.setPen(QPen(accent, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 10.5), QPointF(12, 18.5));
        p.drawLine(QPointF(8, 14.5), QPointF(16, 14.5));
        break;
    }
    case Icon::History:
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12.5, 12.5), 9, 9);
        p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.5, 12.5), QPointF(12.5, 7));
        p.drawLine(QPointF(12.5, 12.5), QPointF(16.5, 14.5));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(0.5, 9), QPointF(6, 9.5), QPointF(2.5, 13.5)}));
        break;
    case Icon::Settings: {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.translate(12, 12);
        for (int i = 0; i < 8; ++i) {
            p.drawRoundedRect(QRectF(-1.8, -10.5, 3.6, 5), 0.8, 0.8);
            p.rotate(45);
        }
        p.drawEllipse(QPointF(0, 0), 7.2, 7.2);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0, 0), 3, 3);
        break;
    }
    case Icon::Help: {
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        // The question mark is drawn, not typeset: a font of its own would cost
        // more at start-up than the rest of the icons.
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(8.9, 9.3);
        hook.cubicTo(8.9, 7.3, 10.3, 6, 12.1, 6);
        hook.cubicTo(13.9, 6, 15.2, 7.2, 15.2, 8.9);
        hook.cubicTo(15.2, 10.4, 14.2, 11.1, 13.2, 11.7);
        hook.cubicTo(12.4, 12.2, 12, 12.7, 12, 13.8);
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 17.3), 1.35, 1.35);
        break;
    }
    case Icon::Update:
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
        p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(1, 10), QPointF(7, 10), QPointF(4, 14.5)}));
        p.setBrush(accent);
        p.drawPolygon(QPolygonF({QPointF(23, 14), QPointF(17, 14), QPointF(20, 9.5)}));
        break;
    case Icon::Exit:
        p.setBrush(QColor(220, 229, 239));
        p.drawRect(QRectF(3, 3, 10, 18));
        p.setPen(QPen(accent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(9, 12), QPointF(21, 12));
        p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
        break;
    }
    return pm;
}

TSkinButton* skinButton(QWidget* parent, const char* name, int height, int pixelSize, bool bold)
{
    auto* b = new TSkinButton(parent);
    b->setObjectName(name);
    b->setSkinButtonStyle(sbsBtn);
    b->setFixedHeight(height);
    b->setMinimumWidth(90);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = b->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    b->setFont(f);
    return b;
}

constexpr const char* IconProperty = "voxaMenuIcon";
constexpr const char* IconSizeProperty = "voxaMenuIconSize";

void setIcon(TSkinButton* b, Icon icon, int size)
{
    b->setProperty(IconProperty, int(icon));
    b->setProperty(IconSizeProperty, size);
    b->setPicture(menuIcon(icon, size, b->minimumHeight(), b->isEnabled()));
    b->setHavePicture(true);
}

void refreshIcon(TSkinButton* b)
{
    const QVariant icon = b->property(IconProperty);
    if (!icon.isValid()) return;
    b->setPicture(menuIcon(Icon(icon.toInt()), b->property(IconSizeProperty).toInt(), b->minimumHeight(),
                           b->isEnabled()));
}

QLabel* label(QWidget* parent, const char* name, int pixelSize, bool bold, const QColor& colour)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

QFrame* rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, QColor(214, 220, 227));
    line->setPalette(pal);
    return line;
}

} // namespace

// Buttons in one row while every caption fits, else two by two, else one under
// the other (a push-style skin button only looks right up to a moderate width).
class TButtonFlow : public QWidget {
  public:
    TButtonFlow(QWidget* parent, int buttonHeight, int spacing)
        : QWidget(parent), m_height(buttonHeight), m_spacing(spacing)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QList<TSkinButton*> buttons;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        const int cols = columns(w);
        const int rows = cols > 0 ? int((buttons.size() + cols - 1) / cols) : 0;
        return rows * m_height + std::max(0, rows - 1) * m_spacing;
    }
    QSize sizeHint() const override { return QSize(400, heightForWidth(width() > 0 ? width() : 400)); }
    QSize minimumSizeHint() const override { return QSize(120, m_height); }

    void relayout()
    {
        updateGeometry();
        place();
    }

  protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        place();
    }

  private:
    static int needed(const TSkinButton* b)
    {
        const QPixmap pm = b->Picture();
        const int picture =
            b->HavePicture() && !pm.isNull() ? int(pm.width() / pm.devicePixelRatio()) + 10 : 0;
        return QFontMetrics(b->font()).horizontalAdvance(b->Caption()) + picture + 28;
    }
    int columns(int w) const
    {
        const int n = int(buttons.size());
        int widest = 0;
        for (const TSkinButton* b : buttons)
            widest = std::max(widest, needed(b));
        for (int cols : {n, 2})
            if (cols >= 1 && cols <= n && widest <= (w - (cols - 1) * m_spacing) / cols) return cols;
        return n > 0 ? 1 : 0;
    }
    void place()
    {
        const int w = width();
        const int cols = columns(w);
        if (cols == 0) return;
        const int cell = (w - (cols - 1) * m_spacing) / cols;
        for (int i = 0; i < buttons.size(); ++i) {
            const int r = i / cols, c = i % cols;
            // The last column takes what rounding left over.
            const int x = c * (cell + m_spacing);
            const int width = c == cols - 1 ? w - x : cell;
            buttons[i]->setGeometry(x, r * (m_height + m_spacing), width, m_height);
        }
    }

    int m_height;
    int m_spacing;
};

// A softly tinted box inside a card.
class TTintPanel : public TPanel {
  public:
    explicit TTintPanel(QWidget* parent) : TPanel(parent) {}

  protected:
    void paintEvent(QPaintEvent* e) override
    {
        {
            QPainter p(this);
            PaintRoundedBox(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, QColor(243, 246, 249),
                            QColor(221, 227, 234));
        }
        TPanel::paintEvent(e);
    }
};

namespace {

// The main page: the product picture on a card at the left, the menu card at the
// right. Both keep their proportions on a large screen and the pair is centred.
class TMainPage : public QWidget {
  public:
    explicit TMainPage(QWidget* parent) : QWidget(parent) {}
    TCardPanel* pictureCard = nullptr;
    TFittedPicture* picture = nullptr;
    TCardPanel* menuCard = nullptr;

  protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        layoutCards();
    }
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        layoutCards();
    }

  public:
    void layoutCards()
    {
        if (!pictureCard || !menuCard) return;
        constexpr int Margin = 16, Gap = 16, Pad = 14, MinMenu = 360, MaxMenu = 520, MaxHeight = 800;
        const QRect avail = rect().adjusted(Margin, Margin, -Margin, -Margin);
        const QPixmap pm = picture->pixmap();
        const QSize natural = pm.isNull() ? QSize(470, 612) : pm.size();
        picture->maxScale = 1.45;

        // The picture fits the height first; the menu keeps at least its minimum width.
        int height =
            std::min({avail.height(), int(natural.height() * picture->maxScale) + 2 * Pad, MaxHeight});
        QSize fitted = picture->fittedSize(QSize(avail.width() - Gap - MinMenu - 2 * Pad, height - 2 * Pad));
        if (fitted.isEmpty())
            fitted = QSize(std::max(0, avail.width() - Gap - MinMenu - 2 * Pad), height - 2 * Pad);
        const int cardWidth = fitted.width() + 2 * Pad;
        const int menuWidth =
            std::clamp(avail.width() - cardWidth - Gap, std::min(MinMenu, avail.width()), MaxMenu);
        const int total = cardWidth + Gap + menuWidth;
        const int left = avail.left() + std::max(0, (avail.width() - total) / 2);
        const int top = avail.top() + std::max(0, (avail.height() - height) / 2);
        pictureCard->setGeometry(left, top, cardWidth, height);
        picture->setGeometry(Pad, Pad, cardWidth - 2 * Pad, height - 2 * Pad);
        menuCard->setGeometry(left + cardWidth + Gap, top, menuWidth, height);
    }
};

// Stands in the work page for the condition screens until they are part of the
// program: says so and leads back to the main page.
QWidget* pendingScreen(TFrmMainShell* shell, TPanel* host)
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    auto text = [&](const QString& key, const QString& fallback) {
        const QString t = base ? base->Lan().FormText("FrmMainShell", key) : QString();
        return t.isEmpty() ? fallback : t;
    };
    auto* screen = new QWidget(host);
    screen->setObjectName("FrmPendingScreen");
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new TCardPanel(screen);
    card->setFixedSize(560, 220);
    auto* lay = new QVBoxLayout(card);
    lay->setContentsMargins(28, 24, 28, 24);
    lay->setSpacing(10);
    auto* title = label(card, "LblPendingTitle", 17, true, Slate);
    title->setText(shell->WorkTitle());
    title->setWordWrap(true);
    auto* note = label(card, "LblPending", 13, false, Muted);
    note->setWordWrap(true);
    note->setText(text("WorkScreenPending.Caption",
                       "The input screen of this mode is not part of this version of VOXA."));
    auto* back = skinButton(card, "skbPendingBack", 32, 13, false);
    back->setCaption(text("WorkScreenBack.Caption", "Back"));
    back->setFixedWidth(140);
    QObject::connect(back, &TSkinButton::clicked, shell,
                     [shell] { shell->ShowPage(TFrmMainShell::MainPage); });
    lay->addWidget(title);
    lay->addWidget(note);
    lay->addStretch();
    lay->addWidget(back, 0, Qt::AlignRight);
    outer->addWidget(card, 0, Qt::AlignCenter);
    return screen;
}

} // namespace

int WorkMode()
{
    return currentWorkMode;
}

void SetWorkMode(int mode)
{
    currentWorkMode = mode;
}

TFrmMainShell* MainShell()
{
    return mainShell;
}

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

TFrmMainShell::TFrmMainShell() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("FrmMainShell");
    setWindowTitle("VOXA");
    setMinimumSize(480, 320);
    SetWorkMode(wmActuatorSelect);
    mainShell = this;
    BuildFrame();
}

TFrmMainShell::~TFrmMainShell()
{
    if (mainShell == this) mainShell = nullptr;
    // The host panels' screens go with the window; the work-screen windows are freed here.
    // Deleting one also deletes its popups, which the same list names: guard each entry.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        if (w && WorkScreenWindows.contains(w->objectName())) delete w.data();
    sizing::SetBaseClass(nullptr);
    m_base.reset();
    m_dm.reset();
}

std::expected<std::unique_ptr<TFrmMainShell>, QString> TFrmMainShell::Create(const TContextSource& context)
{
    return CreateAs<TFrmMainShell>(context);
}

std::expected<void, QString> TFrmMainShell::FormCreate(const TContextSource& context)
{
    const QString ini = sizing::ProgramFile("System.ini");
    m_settingsTime = sizing::RecordSettingsFileTime(ini);

    m_desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (m_desktopFolder.isEmpty() || !QDir(m_desktopFolder).exists()) m_desktopFolder = QDir::homePath();

    // Leftovers of an update that replaced the program file.
    for (const char* leftover : {"update.sh", "VOXA.bak", "update.bat", "VOXA.exe.bak"}) {
        const QString p = sizing::ProgramFile(leftover);
        if (QFile::exists(p)) QFile::remove(p);
    }

    CreateCaptionButtons();
    SplashProgress(15);

    resize(NormalWidth, NormalHeight);
    move(0, 0);
    LayoutFrame();
    m_notebook->setCurrentIndex(MainPage);
    SplashProgress(15);

    auto loaded = context ? context() : sizing::LoadContext();
    if (!loaded) return std::unexpected(loaded.error());
    m_dm = std::move(loaded->dm);
    m_base = std::move(loaded->base);
    sizing::SetBaseClass(m_base.get());
    SplashProgress(35);

    if (auto t = Translate(); !t) return t;
    LoadPicture(m_imaMainShell, MainPictureName(m_base->Language), true);
    if (auto* page = dynamic_cast<TMainPage*>(m_notebook->widget(MainPage))) page->layoutCards();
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
    pal.setColor(QPalette::Window, ClientColour);
    setPalette(pal);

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
    m_labMainTitle = label(m_panTop, "labMainTitle", 16, true, QColor(214, 222, 231));
    m_labMainTitle->setAttribute(Qt::WA_TransparentForMouseEvents); // a press on the title text moves too
    m_labMainTitle->setTextFormat(Qt::PlainText);
    m_lblExtMainTitle = new QLabel(m_panTop);
    m_lblExtMainTitle->setObjectName("LblExtMainTitle");
    m_lblExtMainTitle->setText("VOXA");
    m_lblExtMainTitle->hide();

    m_imaLeft = framePicture(this, "imaLeft", true);
    m_imaRight = framePicture(this, "imaRight", true);

    m_scbMain = new QScrollArea(this);
    m_scbMain->setObjectName("scbMain");
    m_scbMain->setFrameShape(QFrame::NoFrame);
    m_scbMain->setWidgetResizable(false);
    m_scbMain->setBackgroundRole(QPalette::Window);
    m_scbMain->setHorizontalScrollBar(new TFlatScrollBar(Qt::Horizontal));
    m_scbMain->setVerticalScrollBar(new TFlatScrollBar(Qt::Vertical));
    m_notebook = new QStackedWidget;
    m_notebook->setObjectName("nbMainShell");
    m_scbMain->setWidget(m_notebook);

    auto* mainPage = new TMainPage(m_notebook);
    mainPage->setObjectName("MainPage");
    m_notebook->addWidget(mainPage);
    BuildMainPage(mainPage);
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
    m_labHint = label(m_panDown, "labHint", 12, false, Qt::white);
    m_labHint->setTextFormat(Qt::PlainText);
    m_lblVersion = label(m_panDown, "LblVersion", 12, false, QColor(201, 211, 222));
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
                        pic.picture->parentWidget() == this ? QColor(201, 208, 216) : Slate);
            pic.picture->setPalette(pp);
        }
        pic.picture->installEventFilter(this);
    }

    m_helpAct = new QAction(this);
    m_helpAct->setObjectName("HelpAct");
    m_helpAct->setShortcut(Qt::Key_F1);
    m_helpAct->setShortcutContext(Qt::WindowShortcut);
    connect(m_helpAct, &QAction::triggered, this, [] { ShowCurrentHelp(); });
    addAction(m_helpAct);
}

void TFrmMainShell::BuildMainPage(QWidget* pageWidget)
{
    auto* page = static_cast<TMainPage*>(pageWidget);

    page->pictureCard = new TCardPanel(page);
    page->pictureCard->setObjectName("panPicture");
    auto* picture = new TFittedPicture(page->pictureCard);
    picture->setObjectName("imaMainShell");
    picture->setProperty(PictureProperty, true);
    page->picture = picture;
    m_imaMainShell = picture;

    page->menuCard = new TCardPanel(page);
    page->menuCard->setObjectName("panMenu");
    auto* menu = new QVBoxLayout(page->menuCard);
    menu->setContentsMargins(24, 22, 24, 20);
    menu->setSpacing(0);

    auto* welcome = label(page->menuCard, "LblWelcome", 16, true, Slate);
    welcome->setText("Electric actuator and gripper sizing");
    welcome->setWordWrap(true);
    auto* welcomeNote = label(page->menuCard, "LblWelcomeNote", 12, false, Muted);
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

    auto group = [&](const char* title, const char* noteName, QLabel*& titleLabel, int first) {
        titleLabel = label(page->menuCard, title, 13, true, Ink);
        titleLabel->setText(first < 3 ? "Selection" : "Check");
        menu->addWidget(titleLabel);
        menu->addSpacing(5);
        menu->addWidget(rule(page->menuCard));
        menu->addSpacing(6);
        auto* note = label(page->menuCard, noteName, 12, false, Muted);
        note->setWordWrap(true);
        m_groupNotes.push_back(note);
        menu->addWidget(note);
        menu->addSpacing(9);
        auto* pair = new TButtonFlow(page->menuCard, 40, 10);
        m_buttonFlows.push_back(pair);
        for (int mode : {first, first + 2, first + 1}) {
            TSkinButton* b = skinButton(pair, ModeButtonNames[mode], 40, 12, false);
            b->setCaption(mode % 3 == 2   ? "Electric gripper"
                          : mode % 3 == 1 ? "Rotary actuator"
                                          : "Electric actuator");
            setIcon(b, mode % 3 == 2 ? Icon::Gripper : Icon::Actuator, 26);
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
    m_modeButtons[wmActuatorSelect]->setDownIn(true);

    menu->addSpacing(22);
    breathe();
    auto* start = new TTintPanel(page->menuCard);
    auto* startLay = new QVBoxLayout(start);
    startLay->setContentsMargins(16, 12, 16, 16);
    startLay->setSpacing(0);
    m_lblModeTitle = label(start, "", 13, true, Slate);
    m_lblModeNote = label(start, "", 12, false, Muted);
    m_lblModeNote->setWordWrap(true);
    startLay->addWidget(m_lblModeTitle);
    startLay->addSpacing(3);
    startLay->addWidget(m_lblModeNote);
    startLay->addSpacing(12);
    auto* actions = new TButtonFlow(start, 52, 12);
    m_buttonFlows.push_back(actions);
    m_skbNew = skinButton(actions, "skbNew", 52, 16, true);
    m_skbNew->setCaption("New");
    setIcon(m_skbNew, Icon::New, 30);
    m_skbHistory = skinButton(actions, "skbHistory", 52, 16, true);
    m_skbHistory->setCaption("History");
    m_skbHistory->setEnabled(false); // not part of this version: see ApplyPendingFeatures
    setIcon(m_skbHistory, Icon::History, 30);
    actions->buttons = {m_skbNew, m_skbHistory};
    startLay->addWidget(actions);
    menu->addWidget(start);
    connect(m_skbNew, &TSkinButton::clicked, this, [this] { New(); });

    menu->addStretch(1);
    menu->addSpacing(16);
    menu->addWidget(rule(page->menuCard));
    menu->addSpacing(14);
    auto* tools = new TButtonFlow(page->menuCard, 34, 8);
    m_buttonFlows.push_back(tools);
    m_skbOtherSet = skinButton(tools, "skbOtherSet", 34, 12, false);
    m_skbOtherSet->setCaption("Settings");
    m_skbOtherSet->setEnabled(false); // not part of this version: see ApplyPendingFeatures
    setIcon(m_skbOtherSet, Icon::Settings, 20);
    m_sbkHelp = skinButton(tools, "sbkHelp", 34, 12, false);
    m_sbkHelp->setCaption("Help");
    setIcon(m_sbkHelp, Icon::Help, 20);
    m_skbUpdate = skinButton(tools, "skbUpdate", 34, 12, false);
    m_skbUpdate->setCaption("Update");
    m_skbUpdate->setEnabled(false); // not part of this version: see ApplyPendingFeatures
    setIcon(m_skbUpdate, Icon::Update, 20);
    m_sbExit = skinButton(tools, "sbExit", 34, 12, false);
    m_sbExit->setCaption("Exit");
    setIcon(m_sbExit, Icon::Exit, 20);
    tools->buttons = {m_skbOtherSet, m_sbkHelp, m_skbUpdate, m_sbExit};
    menu->addWidget(tools);
    connect(m_sbkHelp, &TSkinButton::clicked, this, [] { ShowHelp("0.htm"); });
    connect(m_sbExit, &TSkinButton::clicked, this, [this] { close(); });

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
        if (ConfirmClose()) close();
        break;
    case sbsBtn: break;
    }
}

void TFrmMainShell::PlaceCaptionButtons()
{
    if (!m_sbClose) return;
    const int w = m_panTop->width();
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
    const int versionWidth = std::min(260, w / 3);
    m_lblVersion->setGeometry(w - DownRightWidth - versionWidth - 4, 2, versionWidth, StatusHeight - 3);
    m_labHint->setGeometry(14, 2, std::max(0, w - 14 - DownRightWidth - versionWidth - 16), StatusHeight - 3);

    setMask(TFrmShell::WindowShape(size())); // corners cut by 11 x 11 ellipses
    PlaceCaptionButtons();
    LayoutNotebook();
}

void TFrmMainShell::LayoutNotebook()
{
    // Below the design size the notebook keeps that size and the scroll box scrolls.
    const int minWidth = NormalWidth - 2 * SideWidth;
    const int minHeight = NormalHeight - TitleHeight - StatusHeight;
    const QSize box = m_scbMain->size();
    int nbHeight = height() > NormalHeight ? box.height() : minHeight;
    int nbWidth = width() > NormalWidth ? box.width() : minWidth;
    // A scroll bar that one direction needs takes room from the other.
    const int bar = m_scbMain->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (nbHeight > box.height() && width() > NormalWidth) nbWidth = std::max(minWidth, box.width() - bar);
    if (nbWidth > box.width() && height() > NormalHeight) nbHeight = std::max(minHeight, box.height() - bar);
    m_notebook->resize(nbWidth, nbHeight);
}

std::expected<void, QString> TFrmMainShell::Translate()
{
    const sizing::TXMLLan& lan = m_base->Lan();
    const QString form = objectName();
    m_sbClose->setHint(lan.FormText(form, "sbClose.Hint"));
    m_sbMin->setHint(lan.FormText(form, "sbMin.Hint"));
    m_sbHelp->setHint(lan.FormText(form, "sbHelp.Hint"));
    m_maxHint = lan.FormText(form, "sbMax.Hint");
    m_normalHint = lan.FormText(form, "sbNormal.Hint");

    if (auto t = TranslateForm(lan, this, hintHandler()); !t) return t;

    m_idleHint = m_labHint->text();
    m_groupNotes[0]->setText(m_lblSelect->toolTip());
    m_groupNotes[1]->setText(m_lblCalculat->toolTip());
    for (TButtonFlow* flow : m_buttonFlows)
        flow->relayout();
    SyncMaxButton();
    ApplyPendingFeatures();
    m_skbNew->setHint(m_newHints[WorkMode()]->text());
    ShowModeSummary();
    OnPageChanged(m_notebook->currentIndex());
    return {};
}

// History, Settings and Update open screens that are not part of this version:
// their buttons are made greyed (before their icons are drawn, so that each is
// drawn once) and say so here.
void TFrmMainShell::ApplyPendingFeatures()
{
    const QString later = m_base ? m_base->Lan().FormText(objectName(), "LaterRelease.Hint") : QString();
    for (TSkinButton* b : {m_skbHistory, m_skbOtherSet, m_skbUpdate})
        if (!later.isEmpty() && !b->Hint().endsWith(later)) b->setHint(b->Hint() + " " + later);
}

HintHandler TFrmMainShell::hintHandler()
{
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
    if (page != MainPage) return;
    m_labMainTitle->setText(m_lblExtMainTitle->text());
    setWindowTitle(m_labMainTitle->text());
}

QString TFrmMainShell::WorkTitle() const
{
    const int mode = WorkMode();
    const QLabel* group = mode <= wmGurippaSelect ? m_lblSelect : m_lblCalculat;
    const TSkinButton* button = mode >= 0 && mode < 6 ? m_modeButtons[mode] : nullptr;
    return m_lblExtMainTitle->text() + "-" + group->text() + "-" + (button ? button->Caption() : QString());
}

void TFrmMainShell::ShowPage(int page)
{
    if (page < 0 || page >= m_notebook->count()) return;
    m_notebook->setCurrentIndex(page);
}

bool TFrmMainShell::ShowPage(const QString& pageName)
{
    for (int i = 0; i < m_notebook->count(); ++i)
        if (m_notebook->widget(i)->objectName() == pageName) {
            ShowPage(i);
            return true;
        }
    return false;
}

void TFrmMainShell::HostWorkScreen(QWidget* screen, TPanel* host)
{
    if (!screen || !host) return;
    screen->setParent(host);
    screen->setWindowFlags(Qt::Widget);
    host->layout()->addWidget(screen);
}

void TFrmMainShell::FreeWorkScreens()
{
    for (TPanel* host : {m_panWorkPage, m_panElectric, m_panResult}) {
        if (!host) continue;
        for (QWidget* w : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A screen may be freed from inside one of its own handlers: it goes once control is back.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (WorkScreenWindows.contains(w->objectName())) {
            w->hide();
            w->deleteLater();
        }
    m_currentWorkScreen = nullptr;
}

QWidget* TFrmMainShell::CreateConditionScreen(int mode, TPanel* host)
{
    // Modes 0 and 3: the actuator condition screen; modes 2 and 5: the gripper
    // screen, which is not part of the program yet: a notice stands in for it.
    if (mode == wmActuatorSelect || mode == wmActuatorCalculat) return new TFrmSelectionActuator(host);
    return pendingScreen(this, host);
}

void TFrmMainShell::SelectMode(int mode)
{
    if (mode < 0 || mode >= 6) return;
    for (TSkinButton* b : m_modeButtons)
        b->setDownIn(false);
    m_modeButtons[mode]->setDownIn(true);
    SetWorkMode(mode);
    m_skbNew->setHint(m_newHints[mode]->text());
    ShowModeSummary();
}

void TFrmMainShell::ShowModeSummary()
{
    const int mode = WorkMode();
    const QLabel* group = mode <= wmGurippaSelect ? m_lblSelect : m_lblCalculat;
    m_lblModeTitle->setText(group->text() + QStringLiteral("  ›  ") + m_modeButtons[mode]->Caption());
    m_lblModeNote->setText(m_newHints[mode]->text());
}

void TFrmMainShell::New()
{
    const int mode = WorkMode();
    if (mode == wmRotarySelect || mode == wmRotaryCalculat) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FreeWorkScreens();
    QWidget* screen = CreateConditionScreen(mode, m_panWorkPage);
    if (screen) {
        HostWorkScreen(screen, m_panWorkPage);
        SetCurrentWorkScreen(screen);
    }
    ShowPage(WorkPage);
    m_labMainTitle->setText(WorkTitle());
    setWindowTitle(m_labMainTitle->text());
    if (screen) screen->show();
    QApplication::restoreOverrideCursor();
}

bool TFrmMainShell::beginSystemMove()
{
    QWindow* w = windowHandle();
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
        if (m_dragging) {
            QRect g = m_dragStartGeometry;
            const QPoint d = global - m_pressGlobal;
            if (!m_dragEdges) {
                move(g.topLeft() + d);
                return true;
            }
            if (m_dragEdges & Qt::LeftEdge) g.setLeft(std::min(g.left() + d.x(), g.right() - minimumWidth()));
            if (m_dragEdges & Qt::RightEdge) g.setRight(g.right() + d.x());
            if (m_dragEdges & Qt::TopEdge) g.setTop(std::min(g.top() + d.y(), g.bottom() - minimumHeight()));
            if (m_dragEdges & Qt::BottomEdge) g.setBottom(g.bottom() + d.y());
            setGeometry(g);
            return true;
        }
        if (m_movePending && (me->buttons() & Qt::LeftButton)) {
            if ((global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance()) return true;
            m_movePending = false;
            if (!beginSystemMove()) {
                m_dragging = true;
                m_dragEdges = {};
                m_dragStartGeometry = geometry();
            }
            return true;
        }
        const TFrameHit hit = FrameHit(picture->objectName(), picture->size(), me->position().toPoint());
        picture->setCursor(active ? hit.cursor : Qt::ArrowCursor);
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton || !active) return false;
        const TFrameHit hit = FrameHit(picture->objectName(), picture->size(), me->position().toPoint());
        m_pressGlobal = me->globalPosition().toPoint();
        if (hit.move) {
            m_movePending = true;
            return true;
        }
        if (!hit.edges) return false;
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
        if (!beginSystemResize(hit.edges)) {
            m_dragging = true;
            m_dragEdges = hit.edges;
            m_dragStartGeometry = geometry();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        m_movePending = false;
        m_dragging = false;
        return false;
    case QEvent::MouseButtonDblClick:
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
    if (auto* picture = qobject_cast<QLabel*>(watched);
        picture && picture->property(PictureProperty).toBool())
        return framePictureEvent(picture, e);
    if (e->type() == QEvent::EnabledChange)
        if (auto* b = qobject_cast<TSkinButton*>(watched)) refreshIcon(b);
    return QWidget::eventFilter(watched, e);
}

void TFrmMainShell::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (e->spontaneous()) return; // back from minimized
    if (const QScreen* s = screen()) setMaximumSize(s->availableGeometry().size());
    m_closingConfirmed = false;
    SyncMaxButton();
    if (m_base) {
        m_base->HelpTopic = "3.htm";
        m_lblVersion->setText("Version: " + m_base->Version);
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
    else if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_base) {
        m_lblVersion->setText("Version: " + m_base->Version);
    }
}

bool TFrmMainShell::ConfirmClose()
{
    if (m_closingConfirmed) return true;
    if (!m_base) return true;
    const sizing::TXMLLan& lan = m_base->Lan();
    const int answer = ShowMessageBox(lan.MessageText("MSG0034"), lan.MessageText("MSG001"), mkWarning, true,
                                      1, sizing::DialogButtonCaptions(), mbYes | mbNo, this);
    if (answer != mrYes) return false;
    m_closingConfirmed = true;
    CloseWorkScreen();
    return true;
}

void TFrmMainShell::CloseWorkScreen()
{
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
