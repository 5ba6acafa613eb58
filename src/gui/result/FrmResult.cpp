#include "gui/result/FrmResult.h"

#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmStyleImg.h"
#include "gui/core/OutputModule.h"
#include "gui/core/Panel.h"
#include "gui/core/ScreenServices.h"
#include "gui/core/SkinButton.h"
#include "gui/core/TranslateForm.h"
#include "gui/core/WorkHost.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/result/FrmModelChange.h"
#include "gui/result/ResultNavigation.h"
#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/NumberText.h"
#include "sizing/locale/UnitText.h"
#include "sizing/locale/XMLLan.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace gui {

namespace {

const QColor Slate(36, 53, 75);
const QColor Ink(43, 53, 66);
const QColor Muted(91, 104, 120);
const QColor HeadingBack(237, 241, 245);
const QColor Accent(63, 127, 193);
const QColor SpeedColour(31, 95, 191);
const QColor PositionColour(200, 40, 40);

constexpr int FieldHeight = 22;
constexpr int UnitWidth = 50;
constexpr int WorkLabelWidth = 92;
constexpr int WorkBoxWidth = 74;

// The widths of the result table's columns: name, unit, value, allowable,
// load factor, explanation.
constexpr int ColUnit = 50;
constexpr int ColValue = 58;
constexpr int ColAllowed = 94;
constexpr int ColRate = 54;
constexpr int ColExplain = 34;

// The chart of a move: speed against the left axis, displacement (twice as
// wide) against the right, over time. Titles and fonts are kept from shown,
// the chart as the translation left it.
TChartDescription motionChart(const sizing::TMotionResult& r, TChartDescription shown)
{
    shown.Series = {{"Speed", r.Speed, SpeedColour, 1.5, TChartSide::Left},
                    {"Position", r.Position, PositionColour, 3.0, TChartSide::Right}};
    shown.Left.Scale = r.Left;
    shown.Left.Colour = SpeedColour;
    shown.Right.Scale = r.Right;
    shown.Right.Colour = PositionColour;
    shown.Bottom.Scale = r.Bottom;
    shown.Bottom.Colour = Ink;
    return shown;
}

sizing::TBaseClass& base()
{
    return *sizing::BaseClass();
}

QString messageText(const QString& key)
{
    return sizing::BaseClass() ? base().Lan().MessageText(key) : key;
}

void setPixelFont(QWidget* w, int pixelSize, bool bold = false)
{
    QFont f = w->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    w->setFont(f);
}

void setColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int pixelSize = 12,
                  bool bold = false, const QColor& colour = Ink)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    setPixelFont(l, pixelSize, bold);
    setColour(l, QPalette::WindowText, colour);
    return l;
}

// A label that only carries a text for the page (captions of other controls).
QLabel* hiddenLabel(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = makeLabel(parent, name, text);
    l->hide();
    return l;
}

QLineEdit* makeField(QWidget* parent, const QString& name, int width = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // Reachable with the mouse (to copy), skipped by Tab and Enter.
    e->setFocusPolicy(Qt::ClickFocus);
    e->setFixedHeight(FieldHeight);
    setPixelFont(e, 12);
    if (width > 0) e->setFixedWidth(width);
    return e;
}

TSpeedButtonEx* makeUnit(QWidget* parent, const QString& name)
{
    auto* b = new TSpeedButtonEx(parent);
    b->setObjectName(name);
    b->setFixedSize(UnitWidth, FieldHeight);
    setPixelFont(b, 11);
    return b;
}

// A panel heading: a caption on a light band.
TPanel* headingPanel(QWidget* parent, const char* name, const QString& caption, int height = 24)
{
    auto* p = new TPanel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setCaption(caption);
    p->setFixedHeight(height);
    p->setAutoFillBackground(true);
    setColour(p, QPalette::Window, HeadingBack);
    setColour(p, QPalette::WindowText, Slate);
    setPixelFont(p, 13, true);
    return p;
}

// A white card with a thin border on the grey client.
class TResultCard : public QWidget {
  public:
    explicit TResultCard(QWidget* parent) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QColor(190, 197, 205));
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 4, 4);
    }
};

// A picture drawn as large as its box allows, keeping its proportions, never
// larger than the picture itself.
class TFitPicture : public QLabel {
  public:
    explicit TFitPicture(QWidget* parent) : QLabel(parent)
    {
        setProperty(PictureProperty, true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    QSize sizeHint() const override { return {80, 60}; }
    QSize minimumSizeHint() const override { return {20, 20}; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const QPixmap pm = pixmap();
        if (pm.isNull()) return;
        const QRect box = contentsRect();
        const double s =
            std::min({double(box.width()) / pm.width(), double(box.height()) / pm.height(), 1.0});
        const QSize size(int(pm.width() * s), int(pm.height() * s));
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRect(box.x() + (box.width() - size.width()) / 2,
                           box.y() + (box.height() - size.height()) / 2, size.width(), size.height()),
                     pm);
    }
};

// The glyphs of the chart/illustration button: a small picture (show the
// illustration) and a small chart (back to the chart).
QPixmap glyph(bool chart)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Slate, 1.2));
    if (chart) {
        p.drawLine(QPointF(2.5, 1.5), QPointF(2.5, 13.5));
        p.drawLine(QPointF(2.5, 13.5), QPointF(14.5, 13.5));
        p.setPen(QPen(SpeedColour, 1.4));
        p.drawPolyline(QPolygonF({{3, 13}, {6, 5}, {10, 5}, {13, 13}}));
        p.setPen(QPen(PositionColour, 1.4));
        QPainterPath s;
        s.moveTo(3, 12.5);
        s.cubicTo(8, 12, 9, 4, 14, 3);
        p.drawPath(s);
    }
    else {
        p.setBrush(QColor(228, 233, 239));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(174, 185, 198));
        p.drawRect(QRectF(3.5, 6.5, 6, 4));
        p.drawRect(QRectF(9.5, 7.5, 3, 2));
    }
    return pm;
}

// Long texts (model numbers, guide names) show from their start.
void setFieldText(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
}

// A number text the page shows as it is (no unit), in the user's notation.
QString generalText(double x)
{
    return sizing::GeneralNumber(x, QLocale());
}

} // namespace

TFrmResult::TFrmResult(TApplication& app, TWorkHost& host, TResultNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_app(app), m_host(host), m_navigation(navigation)
{
    setObjectName(QStringLiteral("FrmResult"));
    setAutoFillBackground(true);
    setColour(this, QPalette::Window, QColor(224, 224, 224));
    BuildControls();
    FormCreate();
}

TFrmResult::~TFrmResult() = default;

// --- building ---------------------------------------------------------------

void TFrmResult::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);

    m_pnlTitle = new TPanel(this);
    m_pnlTitle->setObjectName("PnlTitle");
    m_pnlTitle->setFixedHeight(28);
    m_pnlTitle->setAutoFillBackground(true);
    setColour(m_pnlTitle, QPalette::Window, Slate);
    setColour(m_pnlTitle, QPalette::WindowText, Qt::white);
    setPixelFont(m_pnlTitle, 14, true);
    outer->addWidget(m_pnlTitle);
    m_pnlTitle1 = hiddenLabel(this, "PnlTitle1", "Electric actuator selection result");
    m_pnlTitle2 = hiddenLabel(this, "PnlTitle2", "Electric actuator check result");
    m_panChrst1 = hiddenLabel(this, "panChrst1", "Selected model");
    m_panChrst2 = hiddenLabel(this, "panChrst2", "Checked model");

    m_lblModelMissing = makeLabel(this, "LblModelMissing", "The model is not in the product database.", 13,
                                  true, QColor(190, 20, 20));
    m_lblModelMissing->setWordWrap(true);
    m_lblModelMissing->setAutoFillBackground(true);
    setColour(m_lblModelMissing, QPalette::Window, QColor(253, 236, 236));
    m_lblModelMissing->setContentsMargins(8, 4, 8, 4);
    m_lblModelMissing->hide();
    outer->addWidget(m_lblModelMissing);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(6);
    outer->addLayout(columns, 1);
    m_leftColumn = BuildLeftColumn(this);
    columns->addWidget(m_leftColumn, 50);
    columns->addWidget(BuildMiddleColumn(this), 24);
    columns->addWidget(BuildRightColumn(this), 26);
}

QWidget* TFrmResult::BuildLeftColumn(QWidget* parent)
{
    auto* card = new TResultCard(parent);
    card->setObjectName("PnlLeft");
    card->setMinimumWidth(470);
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(5);

    v->addWidget(makeLabel(card, "LblProperty", "System characteristics", 13, true, Slate));

    // Chart and illustrations.
    m_nbChart = new QStackedWidget(card);
    m_nbChart->setObjectName("NBChart_illustrate");
    m_nbChart->setMinimumHeight(150);
    {
        auto* page = new QWidget(m_nbChart);
        page->setObjectName("PageChart");
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(2);
        QString why;
        if (TOutputModule* output = OutputModule(&why)) {
            m_timeChart = output->CreateChart(page, "ChartTime", motionChart({}, {}));
            pl->addWidget(m_timeChart->View(), 1);
        }
        else {
            // Everything else on the page works without the chart.
            QLabel* missing =
                makeLabel(page, "LblChartMissing", "The chart cannot be shown: " + why, 11, false, Muted);
            missing->setWordWrap(true);
            missing->setAlignment(Qt::AlignCenter);
            pl->addWidget(missing, 1);
        }
        m_lblInstruction3 = makeLabel(page, "LblInstruction3", "", 11, false, Muted);
        m_lblInstruction3->setWordWrap(true);
        pl->addWidget(m_lblInstruction3);
        m_nbChart->addWidget(page);
    }
    const auto illustrationPage = [this](const char* pageName, const char* pictureName, const char* noteName,
                                         const char* note, QLabel*& picture, QLabel*& label) {
        auto* page = new QWidget(m_nbChart);
        page->setObjectName(QString::fromLatin1(pageName));
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(2);
        picture = new TFitPicture(page);
        picture->setObjectName(QString::fromLatin1(pictureName));
        pl->addWidget(picture, 1);
        label = makeLabel(page, noteName, QString::fromLatin1(note), 11, false, Muted);
        label->setWordWrap(true);
        pl->addWidget(label);
        m_nbChart->addWidget(page);
    };
    illustrationPage("PagePosition", "ImgPosition", "LblInstruction1",
                     "Speed (blue) and position (red) of one positioning move.", m_imgPosition,
                     m_lblInstruction1);
    illustrationPage("PagePress", "ImgPress", "LblInstruction2",
                     "Speed (blue) and position (red) of one pushing move.", m_imgPress, m_lblInstruction2);
    v->addWidget(m_nbChart, 1);

    // Chart/illustration switch and application choice.
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        m_sbIllustrate = new QPushButton(card);
        m_sbIllustrate->setObjectName("SBillustrate");
        m_sbIllustrate->setFixedHeight(24);
        setPixelFont(m_sbIllustrate, 12);
        m_lblIllustrate = hiddenLabel(card, "Lblillustrate", "Illustration");
        m_lblReturn = hiddenLabel(card, "LblReturn", "Chart");
        m_imgShow = new QLabel(card);
        m_imgShow->setObjectName("ImgShow");
        m_imgShow->setProperty(PictureProperty, true);
        m_imgShow->setPixmap(glyph(false));
        m_imgShow->hide();
        m_imgHide = new QLabel(card);
        m_imgHide->setObjectName("ImgHide");
        m_imgHide->setProperty(PictureProperty, true);
        m_imgHide->setPixmap(glyph(true));
        m_imgHide->hide();
        m_rdoUse1 = new QRadioButton("Transfer", card);
        m_rdoUse1->setObjectName("RdoUse1");
        m_rdoUse2 = new QRadioButton("Pushing", card);
        m_rdoUse2->setObjectName("RdoUse2");
        setPixelFont(m_rdoUse1, 12);
        setPixelFont(m_rdoUse2, 12);
        row->addWidget(m_sbIllustrate);
        row->addStretch(1);
        row->addWidget(m_rdoUse1);
        row->addWidget(m_rdoUse2);
        v->addLayout(row);
        connect(m_sbIllustrate, &QPushButton::clicked, this, [this] { SBillustrateClick(); });
        connect(m_rdoUse1, &QRadioButton::clicked, this, [this] { UseClick(); });
        connect(m_rdoUse2, &QRadioButton::clicked, this, [this] { UseClick(); });
    }

    // Working values.
    const auto workingLine = [this](QWidget* owner, QGridLayout* grid, int row, int col,
                                    const char* labelName, const char* caption, const char* boxName,
                                    const char* unitName, int tag) -> TWorkingControls {
        TWorkingControls w;
        w.label = makeLabel(owner, labelName, QString::fromLatin1(caption));
        w.label->setFixedWidth(WorkLabelWidth);
        w.label->setWordWrap(true);
        w.box = new QComboBox(owner);
        w.box->setObjectName(QString::fromLatin1(boxName));
        w.box->setEditable(true);
        w.box->setInsertPolicy(QComboBox::NoInsert);
        w.box->setFixedSize(WorkBoxWidth, FieldHeight);
        setPixelFont(w.box, 12);
        w.unit = makeUnit(owner, QString::fromLatin1(unitName));
        w.unit->setTag(tag);
        grid->addWidget(w.label, row, col);
        grid->addWidget(w.box, row, col + 1);
        grid->addWidget(w.unit, row, col + 2);
        InstallNumericFilter(w.box, false, false);
        w.box->installEventFilter(this);
        QComboBox* box = w.box;
        connect(box, &QComboBox::editTextChanged, this, [this, box] { WorkingValueChanged(box); });
        return w;
    };
    const auto workGrid = [](QGridLayout* grid) {
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(4);
        grid->setColumnMinimumWidth(3, 10);
        grid->setColumnStretch(7, 1);
    };
    {
        auto* grid = new QGridLayout;
        workGrid(grid);
        m_a1 = workingLine(card, grid, 0, 0, "Lbla1", "Acceleration", "CBa1", "SBa1", 17);
        m_a2 = workingLine(card, grid, 0, 4, "Lbla2", "Deceleration", "CBa2", "SBa2", 18);
        m_stroke = workingLine(card, grid, 1, 0, "LblStroke", "Stroke", "CBStroke", "SBStroke", 19);
        m_v = workingLine(card, grid, 1, 4, "LblV", "Speed", "CBV", "SBV", 20);
        v->addLayout(grid);

        m_pnlPressing = new QWidget(card);
        m_pnlPressing->setObjectName("PnlPressing");
        auto* pg = new QGridLayout(m_pnlPressing);
        workGrid(pg);
        m_startPoint = workingLine(m_pnlPressing, pg, 0, 0, "LblStartPoint1", "Start point", "CBStartPoint",
                                   "SBStartPoint", 21);
        // The start point's caption may take a second line.
        pg->removeWidget(m_startPoint.label);
        auto* twoLines = new QVBoxLayout;
        twoLines->setSpacing(0);
        twoLines->setContentsMargins(0, 0, 0, 0);
        m_lblStartPoint2 = makeLabel(m_pnlPressing, "LblStartPoint2", "of pushing");
        m_lblStartPoint2->setFixedWidth(WorkLabelWidth);
        twoLines->addWidget(m_startPoint.label);
        twoLines->addWidget(m_lblStartPoint2);
        pg->addLayout(twoLines, 0, 0);
        m_pressingSpeed = workingLine(m_pnlPressing, pg, 0, 4, "LblPressing_speed", "Pushing speed",
                                      "CBPressing_speed", "SBPressing_speed", 22);
        v->addWidget(m_pnlPressing);
    }

    // Calculate button and motion times.
    {
        m_pnlTimeResult = new QWidget(card);
        m_pnlTimeResult->setObjectName("PnlTimeResult");
        auto* tg = new QGridLayout(m_pnlTimeResult);
        tg->setContentsMargins(0, 2, 0, 0);
        tg->setHorizontalSpacing(4);
        tg->setVerticalSpacing(4);
        const auto timeLine = [](QWidget* owner, QGridLayout* grid, int row, int col, const char* labelName,
                                 const char* caption, const char* fieldName, const char* unitName) {
            TTimeControls t;
            QLabel* l = makeLabel(owner, labelName, QString::fromLatin1(caption));
            t.field = makeField(owner, QString::fromLatin1(fieldName), 54);
            t.field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t.unit = makeUnit(owner, QString::fromLatin1(unitName));
            t.unit->setFixedWidth(32);
            grid->addWidget(l, row, col);
            grid->addWidget(t.field, row, col + 1);
            grid->addWidget(t.unit, row, col + 2);
            return t;
        };
        m_t1 = timeLine(m_pnlTimeResult, tg, 0, 0, "LblT1", "t1", "RetT1", "SBT1");
        m_t2 = timeLine(m_pnlTimeResult, tg, 0, 4, "LblT2", "t2", "RetT2", "SBT2");
        m_t3 = timeLine(m_pnlTimeResult, tg, 0, 8, "LblT3", "t3", "RetT3", "SBT3");
        m_pnlT5 = new QWidget(m_pnlTimeResult);
        m_pnlT5->setObjectName("PnlT5");
        auto* t5 = new QGridLayout(m_pnlT5);
        t5->setContentsMargins(0, 0, 0, 0);
        t5->setHorizontalSpacing(4);
        m_t5 = timeLine(m_pnlT5, t5, 0, 0, "LblT5", "t5", "RetT5", "SBT5");
        tg->addWidget(m_pnlT5, 1, 0, 1, 3);
        m_t = timeLine(m_pnlTimeResult, tg, 1, 4, "LblT", "T", "RetT", "SBT");
        for (int c : {3, 7})
            tg->setColumnMinimumWidth(c, 8);
        tg->setColumnStretch(11, 1);

        m_sbCalculate = new QPushButton("Calculate", m_pnlTimeResult);
        m_sbCalculate->setObjectName("SBCalculate");
        m_sbCalculate->setFixedHeight(26);
        m_sbCalculate->setMinimumWidth(96);
        setPixelFont(m_sbCalculate, 12, true);
        tg->addWidget(m_sbCalculate, 0, 12, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
        connect(m_sbCalculate, &QPushButton::clicked, this, [this] { SBCalculateClick(); });
        v->addWidget(m_pnlTimeResult);
    }

    // The result table.
    {
        auto* head = new QHBoxLayout;
        head->setSpacing(6);
        head->addWidget(makeLabel(card, "LblRateResult", "Load factors", 13, true, Slate));
        head->addStretch(1);
        m_pnlOk = headingPanel(card, "PnlOk", "OK", 22);
        setColour(m_pnlOk, QPalette::Window, QColor(225, 242, 228));
        setColour(m_pnlOk, QPalette::WindowText, QColor(30, 120, 50));
        m_pnlNG = headingPanel(card, "PnlNG", "NG", 22);
        setColour(m_pnlNG, QPalette::Window, QColor(253, 232, 232));
        setColour(m_pnlNG, QPalette::WindowText, QColor(190, 20, 20));
        m_pnlOk->hide();
        m_pnlNG->hide();
        head->addWidget(m_pnlOk);
        head->addWidget(m_pnlNG);
        v->addLayout(head);

        auto* columnsHead = new QWidget(card);
        columnsHead->setObjectName("PnlRowHead");
        columnsHead->setAutoFillBackground(true);
        setColour(columnsHead, QPalette::Window, HeadingBack);
        auto* hh = new QHBoxLayout(columnsHead);
        hh->setContentsMargins(4, 2, 4, 2);
        hh->setSpacing(4);
        const auto headLabel = [&](const char* name, const char* text, int width, Qt::Alignment align) {
            QLabel* l = makeLabel(columnsHead, name, QString::fromLatin1(text), 11, true, Slate);
            l->setAlignment(align | Qt::AlignVCenter);
            if (width > 0) l->setFixedWidth(width);
            hh->addWidget(l, width > 0 ? 0 : 1);
            return l;
        };
        headLabel("LblHeadName", "Item", 0, Qt::AlignLeft);
        headLabel("LblHeadUnit", "Unit", ColUnit, Qt::AlignHCenter);
        headLabel("LblHeadValue", "Value", ColValue, Qt::AlignRight);
        headLabel("LblHeadMax", "Allowable", ColAllowed, Qt::AlignHCenter);
        headLabel("LblHeadRate", "Load", ColRate, Qt::AlignRight);
        m_explainHead = headLabel("LblHeadExplain", "", ColExplain, Qt::AlignHCenter);
        v->addWidget(columnsHead);

        m_rowLayout = new QVBoxLayout;
        m_rowLayout->setSpacing(2);
        m_rowLayout->setContentsMargins(0, 0, 0, 0);
        static const char* const names[9] = {"Acceleration", "Deceleration",        "Speed",
                                             "Work mass",    "Load on the rod end", "Pushing force",
                                             "Jig mass",     "Moment load factor",  "Required pushing force"};
        for (int n = 1; n <= 9; ++n) {
            TRowControls& r = m_rows[std::size_t(n - 1)];
            const QString num = QString::number(n);
            r.panel = new QWidget(card);
            r.panel->setObjectName("PnlRow" + num);
            auto* h = new QHBoxLayout(r.panel);
            h->setContentsMargins(4, 0, 4, 0);
            h->setSpacing(4);
            r.name = makeLabel(r.panel, "", QString::fromLatin1(names[n - 1]));
            r.name->setObjectName("LblName" + num);
            r.unit = makeUnit(r.panel, "SBUnit" + num);
            r.unit->setFixedWidth(ColUnit);
            r.value = makeField(r.panel, "RetValue" + num, ColValue);
            r.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            r.allowed = makeField(r.panel, "RetMax" + num, ColAllowed);
            r.allowed->setAlignment(Qt::AlignCenter);
            r.rate = makeField(r.panel, "RetRate" + num, ColRate);
            r.rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            r.explain = new QToolButton(r.panel);
            r.explain->setObjectName("SBShuoming" + QString::number(n - 1));
            r.explain->setText("OK");
            r.explain->setFixedSize(ColExplain, FieldHeight);
            r.explain->setEnabled(false);
            setPixelFont(r.explain, 11, true);
            r.upper = makeField(r.panel, "RetMax" + num + "Max");
            r.upper->hide();
            r.upperUnit = makeUnit(r.panel, "SBUnitMax" + num);
            r.upperUnit->hide();
            if (n == 3 || n == 6 || n == 9) {
                r.lower = makeField(r.panel, "RetMax" + num + "Min");
                r.lower->hide();
                r.lowerUnit = makeUnit(r.panel, "SBUnitMin" + num);
                r.lowerUnit->hide();
            }
            h->addWidget(r.name, 1);
            h->addWidget(r.unit);
            h->addWidget(r.value);
            h->addWidget(r.allowed);
            h->addWidget(r.rate);
            h->addWidget(r.explain);
            r.panel->hide();
            m_rowLayout->addWidget(r.panel);

            // The bound buttons follow the row's button; they take no clicks of their own.
            for (TSpeedButtonEx* b : {r.upperUnit, r.lowerUnit})
                if (b) disconnect(b, &QToolButton::clicked, b, nullptr);
            if (n == 8) {
                // A load factor has no other unit.
                disconnect(r.unit, &QToolButton::clicked, r.unit, nullptr);
            }
            else {
                connect(r.unit, &TSpeedButtonEx::unitSwitched, this, [this, n] { RowUnitClick(n); });
            }
            connect(r.explain, &QToolButton::clicked, this, [this, n] { ExplanationClick(n); });
        }
        v->addLayout(m_rowLayout);
    }
    return card;
}

QWidget* TFrmResult::BuildMiddleColumn(QWidget* parent)
{
    auto* card = new TResultCard(parent);
    card->setObjectName("PnlMiddle");
    card->setMinimumWidth(220);
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(2);

    m_panChrst = headingPanel(card, "panChrst", "");
    v->addWidget(m_panChrst);

    m_imgMs = new TFitPicture(card);
    m_imgMs->setObjectName("ImgMs");
    m_imgMs->setMinimumHeight(60);
    m_imgMs->setMaximumHeight(130);
    v->addWidget(m_imgMs, 1);
    m_lblMs = makeLabel(card, "LblMs", "", 12, false, Muted);
    m_lblMs->setAlignment(Qt::AlignCenter);
    m_lblMs->setWordWrap(true);
    v->addWidget(m_lblMs);

    // The devices: label above its field, as model numbers are long.
    const auto device = [&](const char* labelName, const char* caption, const char* fieldName) {
        v->addWidget(makeLabel(card, labelName, QString::fromLatin1(caption), 11, false, Muted));
        QLineEdit* f = makeField(card, QString::fromLatin1(fieldName));
        return f;
    };
    m_retModelNo = device("LblModel_No", "Actuator", "RetModel_No");
    v->addWidget(m_retModelNo);
    m_retController = device("LblController", "Controller", "RetController");
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(m_retController, 1);
        m_sbChange = new QToolButton(card);
        m_sbChange->setObjectName("sbChange");
        m_sbChange->setText("...");
        m_sbChange->setFixedSize(28, FieldHeight);
        row->addWidget(m_sbChange);
        v->addLayout(row);
        connect(m_sbChange, &QToolButton::clicked, this, [this] { SbChangeClick(); });
    }
    m_retSoftware = device("LblSoftware", "Setting software", "RetSoftware");
    v->addWidget(m_retSoftware);
    m_retTeachingBox = device("LblTeaching_box", "Teaching box", "RetTeaching_box");
    v->addWidget(m_retTeachingBox);

    v->addSpacing(4);
    v->addWidget(makeLabel(card, "LblSpecifications", "Specifications", 13, true, Slate));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 1);
    int line = 0;
    const auto dataLine = [&](QWidget* owner, QGridLayout* g, int row, const char* labelName,
                              const char* caption, const char* fieldName, const char* unitName,
                              const char* unit, int fieldWidth = 58) {
        QLabel* l = makeLabel(owner, labelName, QString::fromLatin1(caption));
        l->setWordWrap(true);
        QLineEdit* f = makeField(owner, QString::fromLatin1(fieldName), fieldWidth);
        f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLabel* u = makeLabel(owner, unitName, QString::fromLatin1(unit), 11, false, Muted);
        u->setFixedWidth(30);
        g->addWidget(l, row, 0);
        g->addWidget(f, row, 1);
        g->addWidget(u, row, 2);
        return f;
    };
    // Two-line captions: the second line is dropped when a language leaves it empty.
    const auto twoLineData = [&](const char* name1, const char* caption1, const char* name2,
                                 const char* caption2, const char* fieldName, const char* unitName,
                                 QLabel*& second) {
        QLineEdit* f = dataLine(card, grid, line, name1, caption1, fieldName, unitName, "W");
        QLayoutItem* item = grid->itemAtPosition(line, 0);
        QWidget* first = item ? item->widget() : nullptr;
        grid->removeWidget(first);
        auto* box = new QVBoxLayout;
        box->setSpacing(0);
        box->addWidget(first);
        second = makeLabel(card, name2, QString::fromLatin1(caption2));
        box->addWidget(second);
        grid->addLayout(box, line, 0);
        ++line;
        return f;
    };
    m_retPowerRated = dataLine(card, grid, line++, "LblPower_rated", "Rated power", "RetPower_rated",
                               "LblPower_ratedUnit", "W");
    m_retPowerStandBy = twoLineData("LblPower_stand_by1", "Stand-by power", "LblPower_stand_by2", "",
                                    "RetPower_stand_by", "LblPower_stand_byUnit", m_lblPowerStandBy2);
    m_retPowerInstantaneous =
        twoLineData("LblPower_instantaneous1", "Max. instantaneous", "LblPower_instantaneous2", "power",
                    "RetPower_instantaneous", "LblPower_instantaneousUnit", m_lblPowerInstantaneous2);
    // Guide and drive are names: the field takes the rest of the line.
    const auto nameLine = [](QWidget* owner, QBoxLayout* box, const char* labelName, const char* caption,
                             const char* fieldName) {
        box->setSpacing(4);
        box->addWidget(makeLabel(owner, labelName, QString::fromLatin1(caption)));
        QLineEdit* f = makeField(owner, QString::fromLatin1(fieldName));
        f->setMinimumWidth(92);
        box->addWidget(f, 1);
        return f;
    };
    auto* guideLine = new QHBoxLayout;
    m_retGuide = nameLine(card, guideLine, "LblGuide", "Guide", "RetGuide");
    grid->addLayout(guideLine, line++, 0, 1, 3);
    v->addLayout(grid);

    m_pnlSpecificationsMiddle = new QWidget(card);
    m_pnlSpecificationsMiddle->setObjectName("PnlSpecifications_middle");
    auto* mg = new QHBoxLayout(m_pnlSpecificationsMiddle);
    mg->setContentsMargins(0, 0, 0, 0);
    m_retDrive = nameLine(m_pnlSpecificationsMiddle, mg, "LblDrive", "Drive", "RetDrive");
    v->addWidget(m_pnlSpecificationsMiddle);

    auto* rest = new QGridLayout;
    rest->setHorizontalSpacing(4);
    rest->setVerticalSpacing(2);
    rest->setColumnStretch(0, 1);
    line = 0;
    m_retFeedScrewLead = dataLine(card, rest, line++, "LblFeed_screw_lead", "Screw lead",
                                  "RetFeed_screw_lead", "LblFeed_screw_leadUnit", "mm");
    m_retRepeatability = dataLine(card, rest, line++, "LblRepeatability", "Repeatability", "RetRepeatability",
                                  "LblRepeatabilityUnit", "mm");
    m_retTemperature = dataLine(card, rest, line++, "LblTemperature", "Operating temperature",
                                "RetTemperature", "LblTemperatureUnit", "degC");
    m_retHumidity = dataLine(card, rest, line++, "LblHumidity", "Operating humidity", "RetHumidity",
                             "LblHumidityUnit", "%");
    m_retMMainBody = dataLine(card, rest, line++, "Lblm_Main_body", "Body mass", "Retm_Main_body",
                              "Lblm_Main_bodyUnit", "kg");
    v->addLayout(rest);
    v->addStretch(0);
    return card;
}

QWidget* TFrmResult::BuildRightColumn(QWidget* parent)
{
    auto* card = new TResultCard(parent);
    card->setObjectName("PnlRight");
    card->setMinimumWidth(244);
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(4);
    v->addWidget(headingPanel(card, "PnlInputValue", "Input conditions"));

    m_conditionLayout = new QVBoxLayout;
    m_conditionLayout->setSpacing(3);
    v->addLayout(m_conditionLayout);

    const auto line = [this, card](const char* panelName, const char* labelName, const char* caption,
                                   const char* fieldName, const char* unitName) {
        TConditionLine c;
        c.line = new QWidget(card);
        if (panelName) c.line->setObjectName(QString::fromLatin1(panelName));
        auto* h = new QHBoxLayout(c.line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        c.label = makeLabel(c.line, labelName, QString::fromLatin1(caption));
        c.label->setWordWrap(true);
        c.field = makeField(c.line, QString::fromLatin1(fieldName));
        h->addWidget(c.label, 1);
        if (unitName) {
            c.field->setFixedWidth(74);
            c.field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            h->addWidget(c.field);
            c.unit = makeUnit(c.line, QString::fromLatin1(unitName));
            h->addWidget(c.unit);
        }
        else {
            c.field->setFixedWidth(74 + 4 + UnitWidth);
            h->addWidget(c.field);
        }
        m_conditionLayout->addWidget(c.line);
        return c;
    };
    m_typeIn = line(nullptr, "LblType_in", "Type", "RetType_in", nullptr);
    m_applicationIn = line(nullptr, "LblApplication_in", "Application", "RetApplication_in", nullptr);
    m_guideIn = line("PnlGuide_in", "LblGuide_in", "Guide", "RetGuide_in", nullptr);
    m_driveIn = line("PnlDrive_in", "LblDrive_in", "Drive", "RetDrive_In", nullptr);
    m_mountingIn = line(nullptr, "LblMounting_in", "Mounting", "RetMounting_in", nullptr);
    m_strokeIn = line(nullptr, "LblStroke_in", "Stroke", "RetStroke_in", "SBStroke_in");
    m_temperatureIn =
        line(nullptr, "LblTemperature_in", "Ambient temperature", "RetTemperature_in", "SBTemperature_in");

    // The pushing lines go together.
    // Lines that show and hide together move into one panel.
    auto group = [&](const char* name, std::initializer_list<TConditionLine*> lines) {
        auto* panel = new QWidget(card);
        panel->setObjectName(name);
        auto* box = new QVBoxLayout(panel);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(3);
        for (TConditionLine* c : lines) {
            m_conditionLayout->removeWidget(c->line);
            c->line->setParent(panel);
            box->addWidget(c->line);
        }
        m_conditionLayout->addWidget(panel);
        return panel;
    };
    m_fIn = line(nullptr, "LblF_in", "Pushing force", "RetF_in", "SBF_in");
    m_mJig = line(nullptr, "Lblm_jig", "Jig mass", "Retm_jig", "SBm_jig");
    m_ratioIn = line(nullptr, "Lblratio_in", "Duty ratio", "Retratio_in", "SBratio_in");
    m_pnlLoadCondition1 = group("PnlLoadCondition1", {&m_fIn, &m_mJig, &m_ratioIn});

    m_lIn = line("PnlLoadCondition2", "LblL_in", "Distance L", "RetL_in", "SBL_in");
    m_mIn = line("Pnlm_in", "Lblm_in", "Work mass", "Retm_in", "SBm_in");
    m_vIn = line("PnlV_in", "LblV_in", "Speed", "RetV_in", "SBV_in");

    m_lxIn = line(nullptr, "LblLx_in", "Overhang Lx", "RetLx_in", "SBLx_in");
    m_lyIn = line(nullptr, "LblLy_in", "Overhang Ly", "RetLy_in", "SBLy_in");
    m_lzIn = line(nullptr, "LblLz_in", "Overhang Lz", "RetLz_in", "SBLz_in");
    m_pnlLoadCondition4 = group("PnlLoadCondition4", {&m_lxIn, &m_lyIn, &m_lzIn});

    m_a1In = line(nullptr, "Lbla1_in", "Acceleration", "Reta1_in", "SBa1_in");
    m_a2In = line(nullptr, "Lbla2_in", "Deceleration", "Reta2_in", "SBa2_in");
    m_voltageIn = line(nullptr, "LblVoltage_in", "Voltage", "RetVoltage_in", "SBVoltage_in");
    m_motorTypeIn = line(nullptr, "LblMotor_type_in", "Motor type", "RetMotor_type_in", nullptr);

    // Unit switching of a condition field only for a positive number; the
    // duty ratio and the voltage have no other unit.
    for (TConditionLine* c : {&m_strokeIn, &m_temperatureIn, &m_fIn, &m_mJig, &m_ratioIn, &m_lIn, &m_mIn,
                              &m_vIn, &m_lxIn, &m_lyIn, &m_lzIn, &m_a1In, &m_a2In, &m_voltageIn}) {
        TSpeedButtonEx* b = c->unit;
        disconnect(b, &QToolButton::clicked, b, nullptr);
        if (c == &m_ratioIn || c == &m_voltageIn) continue;
        connect(b, &QToolButton::clicked, this, [this, b] { ConditionUnitClick(b); });
    }
    // The voltage text carries its unit; the button only keeps the column.
    QSizePolicy keep = m_voltageIn.unit->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_voltageIn.unit->setSizePolicy(keep);
    m_voltageIn.unit->hide();

    v->addStretch(1);

    m_sbSilSelect = new QToolButton(card);
    m_sbSilSelect->setObjectName("sbSilSelect");
    m_sbSilSelect->setText("Series pictures");
    m_sbSilSelect->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_sbSilSelect->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_sbSilSelect->setFixedHeight(24);
    setPixelFont(m_sbSilSelect, 12);
    v->addWidget(m_sbSilSelect);
    connect(m_sbSilSelect, &QToolButton::clicked, this, [this] { SbSilSelectClick(); });

    auto* buttons = new QGridLayout;
    buttons->setSpacing(6);
    const auto skin = [card](const char* name, const char* caption) {
        auto* b = new TSkinButton(card);
        b->setObjectName(QString::fromLatin1(name));
        b->setSkinButtonStyle(sbsBtn);
        b->setCaption(QString::fromLatin1(caption));
        b->setFixedHeight(30);
        b->setMinimumWidth(90);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setPixelFont(b, 12, true);
        return b;
    };
    m_skbReturn = skin("SkbReturn", "Return");
    m_skbCancel = skin("SkbCancel", "Cancel");
    m_skbPrint = skin("SkbPrint", "Print");
    m_skbSave = skin("SkbSave", "Save");
    // Printing and saving come with the report and history parts.
    m_skbPrint->setEnabled(false);
    m_skbSave->setEnabled(false);
    buttons->addWidget(m_skbPrint, 0, 0);
    buttons->addWidget(m_skbSave, 0, 1);
    buttons->addWidget(m_skbReturn, 1, 0);
    buttons->addWidget(m_skbCancel, 1, 1);
    v->addLayout(buttons);
    connect(m_skbReturn, &TSkinButton::clicked, this, [this] { SkbReturnClick(); });
    connect(m_skbCancel, &TSkinButton::clicked, this, [this] { SkbCancelClick(); });
    return card;
}

void TFrmResult::FormCreate()
{
    if (auto t = TranslateForm(this, m_host.Hints()); !t) qWarning("FrmResult: %s", qPrintable(t.error()));

    sizing::TBaseClass* b = sizing::BaseClass();
    const QString language = b ? b->Language : QStringLiteral("English");
    LoadPicture(m_imgPosition, "Position_" + language, true);
    LoadPicture(m_imgPress, "Press_" + language, true);

    m_rangeSeparator = messageText(QStringLiteral("MSGLianJie"));
    // The verdict panels hold their caption on one line.
    for (TPanel* p : {m_pnlOk, m_pnlNG})
        p->setMinimumWidth(p->fontMetrics().horizontalAdvance(p->Caption()) + 24);

    const bool check = m_app.WorkMode() == wmActuatorCalculat;
    m_panChrst->setCaption((check ? m_panChrst2 : m_panChrst1)->text());
    m_pnlTitle->setCaption((check ? m_pnlTitle2 : m_pnlTitle1)->text());
}

// --- show sequence -----------------------------------------------------------

void TFrmResult::SetMounting(const QPixmap& picture, const QString& text)
{
    m_imgMs->setPixmap(picture);
    m_lblMs->setText(text);
}

sizing::TResultOptions TFrmResult::Options() const
{
    sizing::TResultOptions o;
    o.WorkMode = m_app.WorkMode();
    o.TestDataVisible = sizing::BaseClass() ? base().TestDataVisible : 1;
    o.StartPointModulus = sizing::StartPointModulus();
    o.StartSelectModulus = sizing::StartSelectModulus();
    o.RangeSeparator = m_rangeSeparator;
    o.Locale = QLocale();
    return o;
}

void TFrmResult::FormShow()
{
    if (!sizing::BaseClass()) return;
    const sizing::TConditionJudge record = base().ConditionJudge;
    const bool check = m_app.WorkMode() == wmActuatorCalculat;

    AlignTwoLineLabels();

    {
        const QSignalBlocker b1(m_rdoUse1);
        const QSignalBlocker b2(m_rdoUse2);
        const bool pushing = record.Use == 1;
        m_rdoUse1->setVisible(pushing);
        m_rdoUse2->setVisible(pushing);
        (pushing ? m_rdoUse2 : m_rdoUse1)->setChecked(true);
    }

    base().HelpTopic = check ? QStringLiteral("5-1-2.htm") : QStringLiteral("4-1-3.htm");

    BindUnits();

    // The model of this showing; the context's engine is taken afresh, so
    // that the page never holds a context that was replaced.
    m_model.reset();
    m_ctx.emplace(base().Engine());
    m_model = std::make_unique<sizing::TResultModel>(*m_ctx, Options());
    m_haveModel = m_model->Open(m_modelNo);
    if (!m_haveModel) {
        // Nothing of another model may stay on the page.
        ClearDeviceTable();
        ClearResults();
        ShowModelMissing(true);
        m_sbCalculate->setEnabled(false);
        return;
    }
    ShowModelMissing(false);

    LayoutByMode();
    LayoutConditionBlock(m_app.ActuatorTexts().ConditionCase, record.Mounting);
    m_pnlSpecificationsMiddle->setVisible(record.TypeID != 2);
    FillWorkingValues(record);
    FillConditionBlock(record);
    FillDeviceTable();
    PlaceRows();

    SyncRowUnits();
    m_model->FillResultRows(record);
    ShowRows();
    ApplyLimits();
    m_nbChart->setCurrentIndex(0);

    m_model->CalcMotionTimes(WorkingValues(), Pushing());
    ReportMotionError();
    ShowMotion();

    m_sbIllustrate->setText(m_lblIllustrate->text());
    m_sbIllustrate->setIcon(m_imgShow->pixmap());
    SetPushingPanel(record.Use == 1);
    ShowVerdictPanels();
    m_sbCalculate->setEnabled(false);
    m_lblInstruction3->setText((record.Use == 1 ? m_lblInstruction2 : m_lblInstruction1)->text());
}

void TFrmResult::AlignTwoLineLabels()
{
    for (QLabel* second : {m_lblStartPoint2, m_lblPowerStandBy2, m_lblPowerInstantaneous2})
        second->setVisible(!second->text().trimmed().isEmpty());
}

void TFrmResult::BindUnits()
{
    constexpr int family = 1;
    for (TWorkingControls* w : {&m_a1, &m_a2, &m_stroke, &m_v, &m_startPoint, &m_pressingSpeed})
        w->unit->BindComboBox(family, w->unit->Tag() * 10, w->box);
    for (int n = 1; n <= 9; ++n) {
        TRowControls& r = m_rows[std::size_t(n - 1)];
        const int item = 900 + n - 1;
        const int list = sizing::ResultRowUnitList(n);
        r.unit->BindTextField(family, item, r.value, list);
        r.upperUnit->BindTextField(family, item, r.upper, list);
        if (r.lowerUnit) r.lowerUnit->BindTextField(family, item, r.lower, list);
    }
    const struct {
        TConditionLine* line;
        int item;
        int list;
    } conditions[] = {{&m_strokeIn, 909, 940}, {&m_temperatureIn, 910, 950}, {&m_fIn, 911, 930},
                      {&m_mJig, 912, 920},     {&m_ratioIn, 913, 960},       {&m_lIn, 914, 940},
                      {&m_mIn, 915, 920},      {&m_vIn, 916, 910},           {&m_lxIn, 917, 940},
                      {&m_lyIn, 918, 940},     {&m_lzIn, 919, 940},          {&m_a1In, 920, 900},
                      {&m_a2In, 921, 900}};
    for (const auto& c : conditions)
        c.line->unit->BindTextField(family, c.item, c.line->field, c.list);
    const struct {
        TTimeControls* time;
        int item;
    } times[] = {{&m_t1, 922}, {&m_t2, 923}, {&m_t3, 924}, {&m_t5, 925}, {&m_t, 926}};
    for (const auto& t : times)
        t.time->unit->BindTextField(family, t.item, t.time->field, 970);
}

void TFrmResult::LayoutByMode()
{
    const bool check = m_app.WorkMode() == wmActuatorCalculat;
    for (TRowControls& r : m_rows)
        r.explain->setVisible(check);
    m_explainHead->setVisible(check);
}

void TFrmResult::LayoutConditionBlock(int conditionCase, int mounting)
{
    // Type and application first; acceleration, deceleration, voltage and
    // motor type last; between them the lines of the case.
    QWidget* guide = m_guideIn.line;
    QWidget* drive = m_driveIn.line;
    QWidget* load1 = m_pnlLoadCondition1;
    QWidget* l = m_lIn.line;
    QWidget* m = m_mIn.line;
    QWidget* v = m_vIn.line;
    QWidget* load4 = m_pnlLoadCondition4;
    std::vector<QWidget*> middle;
    QWidget* guideOrDrive = nullptr;
    switch (conditionCase) {
    case 1:
        guideOrDrive = guide;
        middle = {m, v};
        break;
    case 2:
        guideOrDrive = guide;
        middle = {m, v};
        if (mounting == 0) middle.push_back(l);
        break;
    case 3:
        guideOrDrive = guide;
        middle = {load1, v};
        break;
    case 4:
        guideOrDrive = guide;
        middle = {load1};
        if (mounting == 0) middle.push_back(l);
        middle.push_back(v);
        break;
    case 5:
        guideOrDrive = drive;
        middle = {m, v, load4};
        break;
    case 7: middle = {m, v, load4}; break;
    case 8: middle = {load1, v}; break;
    default:
        // Any other case keeps every line in its design order.
        guideOrDrive = nullptr;
        middle = {load1, l, m, v, load4};
        break;
    }
    std::vector<QWidget*> order{m_typeIn.line, m_applicationIn.line};
    if (guideOrDrive)
        order.push_back(guideOrDrive);
    else if (conditionCase != 7 && conditionCase != 8) {
        order.push_back(guide);
        order.push_back(drive);
    }
    order.insert(order.end(), {m_mountingIn.line, m_strokeIn.line, m_temperatureIn.line});
    order.insert(order.end(), middle.begin(), middle.end());
    order.insert(order.end(), {m_a1In.line, m_a2In.line, m_voltageIn.line, m_motorTypeIn.line});

    for (QWidget* w : {guide, drive, load1, l, m, v, load4})
        w->hide();
    for (QWidget* w : order)
        m_conditionLayout->removeWidget(w);
    for (QWidget* w : order) {
        m_conditionLayout->addWidget(w);
        w->show();
    }
}

void TFrmResult::FillWorkingValues(const sizing::TConditionJudge& c)
{
    const sizing::TWorkingValues w = m_model->InitialWorkingValues(c);
    m_a1.unit->SetValue(w.a1);
    m_a2.unit->SetValue(w.a2);
    m_stroke.unit->SetValue(w.Stroke);
    m_v.unit->SetValue(w.V);
    {
        // The list offers one start point, in the shown unit.
        const QSignalBlocker block(m_startPoint.box);
        const sizing::TRowUnit unit{m_startPoint.unit->CurrentUnit(), m_startPoint.unit->DefaultUnit()};
        m_startPoint.box->clear();
        m_startPoint.box->addItem(generalText(unit.FromDefault(m_model->StartPointChoice(c))));
    }
    m_startPoint.unit->SetValue(w.StartPoint);
    m_pressingSpeed.unit->SetValue(w.PushingSpeed);
}

void TFrmResult::FillConditionBlock(const sizing::TConditionJudge& c)
{
    const sizing::TActuatorConditionStr& s = m_app.ActuatorTexts();
    setFieldText(m_typeIn.field, s.TypeText);
    setFieldText(m_applicationIn.field, s.UseText);
    setFieldText(m_mountingIn.field, s.MountingText);
    setFieldText(m_guideIn.field, s.GuideText);
    setFieldText(m_driveIn.field, s.DriveText);
    const struct {
        TConditionLine* line;
        double value;
    } numbers[] = {{&m_strokeIn, c.Stroke}, {&m_temperatureIn, c.Temperature},
                   {&m_vIn, c.V},           {&m_lIn, c.L},
                   {&m_lxIn, c.Lx},         {&m_lyIn, c.Ly},
                   {&m_lzIn, c.Lz},         {&m_a1In, c.a1},
                   {&m_a2In, c.a2},         {&m_mIn, c.m},
                   {&m_mJig, c.m_jig},      {&m_fIn, c.F}};
    for (const auto& n : numbers)
        n.line->unit->SetValue(n.value);
    setFieldText(m_ratioIn.field, generalText(c.Time_Ratio));
    setFieldText(m_voltageIn.field, c.Voltage);
    setFieldText(m_motorTypeIn.field, c.MotorType);
}

void TFrmResult::FillDeviceTable()
{
    const sizing::DataTable& t = m_model->ModelRecord();
    const QLocale locale;
    const auto fixed = [&](const char* column, int decimals) {
        return sizing::FormatFixed(t.asFloat(QString::fromLatin1(column)), decimals, locale);
    };
    const auto dataText = [](const QString& kind, int id) {
        return base()
            .Lan()
            .DataText(QStringLiteral("Actuator"), QString::number(id), kind)
            .value_or(QString());
    };
    setFieldText(m_retModelNo, t.asString("Model_No"));
    setFieldText(m_retController, m_model->Controller().value_or(QString()));
    setFieldText(m_retSoftware, t.asString("Software"));
    setFieldText(m_retTeachingBox, t.asString("Teaching_box"));
    setFieldText(m_retPowerRated, fixed("Power_rated", 2));
    setFieldText(m_retPowerStandBy, fixed("Power_stand_by", 2));
    setFieldText(m_retPowerInstantaneous, fixed("Power_instantaneous", 2));
    setFieldText(m_retGuide, dataText(QStringLiteral("Guide"), t.asInteger("Guide_ID")));
    setFieldText(m_retDrive, dataText(QStringLiteral("Drive"), t.asInteger("Drive_ID")));
    setFieldText(m_retFeedScrewLead, fixed("Feed_screw_lead", 2));
    setFieldText(m_retRepeatability, t.asString("Repeatability"));
    setFieldText(m_retTemperature, generalText(t.asFloat("TemperatureMin")) + m_rangeSeparator +
                                       generalText(t.asFloat("TemperatureMax")));
    setFieldText(m_retHumidity, t.asString("Humidity"));
    setFieldText(m_retMMainBody, fixed("m_Main_body", 2));
}

void TFrmResult::ClearDeviceTable()
{
    for (QLineEdit* f :
         {m_retModelNo, m_retController, m_retSoftware, m_retTeachingBox, m_retPowerRated, m_retPowerStandBy,
          m_retPowerInstantaneous, m_retGuide, m_retDrive, m_retFeedScrewLead, m_retRepeatability,
          m_retTemperature, m_retHumidity, m_retMMainBody})
        f->clear();
}

void TFrmResult::PlaceRows()
{
    const auto layout = sizing::TResultModel::RowLayout(base().ConditionJudge);
    // Lines 1 to 5 from the top, then the rows that do not apply (hidden).
    std::vector<std::pair<int, QWidget*>> order;
    for (int n = 1; n <= 9; ++n) {
        QWidget* panel = m_rows[std::size_t(n - 1)].panel;
        const sizing::TResultRow& r = layout[std::size_t(n - 1)];
        m_rowLayout->removeWidget(panel);
        panel->setVisible(r.Applies);
        order.emplace_back(r.Applies ? r.Place : 10 + n, panel);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : order)
        m_rowLayout->addWidget(p.second);
}

void TFrmResult::SyncRowUnits()
{
    sizing::TRowUnits units{};
    for (int n = 1; n <= 9; ++n) {
        const TSpeedButtonEx* b = m_rows[std::size_t(n - 1)].unit;
        units[std::size_t(n - 1)] = sizing::TRowUnit{b->CurrentUnit(), b->DefaultUnit()};
    }
    m_model->SetRowUnits(units);
}

void TFrmResult::ApplyLimits()
{
    if (!m_model) return;
    if (const auto& limits = m_model->Limits()) {
        const auto set = [](TWorkingControls& w, const sizing::TInputRange& r) {
            w.unit->SetLimits(true, r.Lower, r.Upper, true);
        };
        set(m_stroke, limits->Stroke);
        set(m_a1, limits->Acceleration);
        set(m_a2, limits->Deceleration);
        set(m_v, limits->Speed);
        if (limits->PushingSpeed) set(m_pressingSpeed, *limits->PushingSpeed);
    }
    const sizing::TInputRange start = sizing::StartPointRange(m_stroke.unit->CurNum());
    m_startPoint.unit->SetLimits(true, start.Lower, start.Upper, true);
}

// --- results -------------------------------------------------------------------

void TFrmResult::ShowRows()
{
    for (int n = 1; n <= 9; ++n)
        ShowRow(n);
}

void TFrmResult::ShowRow(int n)
{
    TRowControls& c = m_rows[std::size_t(n - 1)];
    static const sizing::TResultRow none;
    const sizing::TResultRow& r = m_model ? m_model->Row(n) : none;
    c.value->setText(r.ValueText);
    c.allowed->setText(r.AllowedText);
    c.rate->setText(r.RateText);
    c.upper->setText(r.UpperText);
    if (c.lower) c.lower->setText(r.LowerText);
    c.unit->setEnabled(r.UnitEnabled);
    ShowJudgement(r.Verdict == sizing::TVerdict::NG, c.name, c.explain, c.unit, c.value, c.allowed, c.rate);
}

void TFrmResult::ShowMotion()
{
    const std::optional<sizing::TMotionOutcome>* motion = m_model ? &m_model->Motion() : nullptr;
    const bool have = motion && *motion && (*motion)->has_value();
    for (TTimeControls* t : {&m_t1, &m_t2, &m_t3, &m_t5, &m_t})
        t->unit->setEnabled(have);
    if (!have) {
        for (TTimeControls* t : {&m_t1, &m_t2, &m_t3, &m_t5, &m_t})
            t->field->clear();
        ClearChart();
        return;
    }
    const sizing::TMotionResult& r = ***motion;
    m_t1.unit->SetValue(r.T1);
    m_t2.unit->SetValue(r.T2);
    m_t3.unit->SetValue(r.T3);
    if (r.HasT5)
        m_t5.unit->SetValue(r.T5);
    else
        m_t5.field->clear();
    m_t.unit->SetValue(r.T);
    if (m_timeChart) m_timeChart->Show(motionChart(r, m_timeChart->Description()));
}

void TFrmResult::ReportMotionError()
{
    const auto& motion = m_model->Motion();
    // A pushing start point the move cannot reach is the engineer's to change;
    // bad inputs never get here past the input limits.
    if (motion && !motion->has_value() && !motion->error().MessageKey.isEmpty())
        ShowMessageBox(messageText(motion->error().MessageKey), messageText(QStringLiteral("MSG001")),
                       mkInformation, true, 1, sizing::DialogButtonCaptions(), mbOK, this);
}

void TFrmResult::ClearChart()
{
    if (m_timeChart) m_timeChart->Clear();
}

void TFrmResult::ShowVerdictPanels()
{
    const sizing::TVerdict v = m_model ? m_model->Overall() : sizing::TVerdict::None;
    m_pnlOk->setVisible(v == sizing::TVerdict::OK);
    m_pnlNG->setVisible(v == sizing::TVerdict::NG);
}

void TFrmResult::ClearResults()
{
    if (m_model) m_model->Clear();
    ShowRows();
    ShowMotion();
    ShowVerdictPanels();
}

void TFrmResult::ShowModelMissing(bool missing)
{
    if (missing) {
        QString text = messageText(QStringLiteral("MSGMODELMISSING"));
        m_lblModelMissing->setText(m_modelNo + QStringLiteral(": ") + text);
    }
    m_lblModelMissing->setVisible(missing);
}

void TFrmResult::SetPushingPanel(bool pushing)
{
    m_pnlPressing->setVisible(pushing);
    m_pnlT5->setVisible(pushing);
}

sizing::TWorkingValues TFrmResult::WorkingValues() const
{
    sizing::TWorkingValues w;
    w.a1 = m_a1.unit->CurNum();
    w.a2 = m_a2.unit->CurNum();
    w.Stroke = m_stroke.unit->CurNum();
    w.V = m_v.unit->CurNum();
    w.StartPoint = m_startPoint.unit->CurNum();
    w.PushingSpeed = m_pressingSpeed.unit->CurNum();
    return w;
}

bool TFrmResult::Pushing() const
{
    return m_rdoUse2->isChecked();
}

// --- events ----------------------------------------------------------------------

void TFrmResult::SBCalculateClick()
{
    if (!m_model || !sizing::BaseClass()) return;
    const QString caption = messageText(QStringLiteral("MSG001"));
    // The product data may have changed under the page (an update, a damaged
    // file): without the model's record there is nothing to judge.
    m_haveModel = m_model->Open(m_modelNo);
    if (!m_haveModel) {
        ClearResults();
        ShowModelMissing(true);
        ShowMessageBox(m_lblModelMissing->text(), caption, mkWarning, true, 1, sizing::DialogButtonCaptions(),
                       mbOK, this);
        return;
    }
    ShowModelMissing(false);

    SyncRowUnits();
    const sizing::TRecalculation r = m_model->Recalculate(base().ConditionJudge, WorkingValues(), Pushing());
    if (r.Code != 0)
        ShowMessageBox(messageText(r.MessageKey), caption, mkWarning, true, 1, sizing::DialogButtonCaptions(),
                       mbOK, this);
    ShowRows();
    ApplyLimits();
    ReportMotionError();
    ShowMotion();
    ShowVerdictPanels();
    m_sbCalculate->setEnabled(false);
}

void TFrmResult::WorkingValueChanged(QComboBox* box)
{
    if (!box->currentText().trimmed().isEmpty())
        if (TSpeedButtonEx* b = TSpeedButtonEx::ButtonOf(box)) b->ReadInput();
    ClearResults();
    m_sbCalculate->setEnabled(true);
}

void TFrmResult::WorkingValueExit(QComboBox* box)
{
    TSpeedButtonEx* b = TSpeedButtonEx::ButtonOf(box);
    if (!b) return;
    QString caption;
    if (box == m_a1.box)
        caption = m_a1.label->text();
    else if (box == m_a2.box)
        caption = m_a2.label->text();
    else if (box == m_stroke.box)
        caption = m_stroke.label->text();
    else if (box == m_v.box)
        caption = m_v.label->text();
    else if (box == m_startPoint.box)
        caption = m_startPoint.label->text() + m_lblStartPoint2->text();
    else if (box == m_pressingSpeed.box)
        caption = m_pressingSpeed.label->text();
    b->CheckComboInput(caption);
    if (box == m_stroke.box) {
        const sizing::TInputRange start = sizing::StartPointRange(m_stroke.unit->CurNum());
        m_startPoint.unit->SetLimits(true, start.Lower, start.Upper, true);
    }
}

bool TFrmResult::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        auto* box = qobject_cast<QComboBox*>(watched);
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Opening the list or another window is no exit from the field.
        if (box && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible())
            WorkingValueExit(box);
    }
    return QWidget::eventFilter(watched, e);
}

void TFrmResult::UseClick()
{
    SetPushingPanel(m_rdoUse2->isChecked());
    m_lblInstruction3->setText((Pushing() ? m_lblInstruction2 : m_lblInstruction1)->text());
    ClearResults();
    m_sbCalculate->setEnabled(true);
}

void TFrmResult::RowUnitClick(int n)
{
    TRowControls& r = m_rows[std::size_t(n - 1)];
    // The bound buttons always follow the row's unit, so that the range is
    // written in the unit of the value.
    r.upperUnit->NextUnit();
    if (r.lowerUnit) r.lowerUnit->NextUnit();
    if (!m_model) return;
    m_model->SetRowUnit(n, sizing::TRowUnit{r.unit->CurrentUnit(), r.unit->DefaultUnit()});
    ShowRow(n);
}

void TFrmResult::ConditionUnitClick(TSpeedButtonEx* button)
{
    const QWidget* field = button->TextField();
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    if (!edit) return;
    const std::optional<double> v = sizing::ParseNumber(edit->text(), QLocale());
    if (v && *v > 0) button->NextUnit();
}

void TFrmResult::ExplanationClick(int row)
{
    if (!sizing::BaseClass()) return;
    const sizing::TConditionJudge& c = base().ConditionJudge;
    const bool rod = c.TypeID == 1;
    const bool slider = c.TypeID == 2;
    const bool table = c.TypeID == 3;
    const bool transfer = c.Use == 0;
    QString key;
    QString caption = m_rows[std::size_t(row - 1)].name->text();
    switch (row) {
    case 1: key = "MSGExplaintion1"; break;
    case 2: key = "MSGExplaintion2"; break;
    case 3: key = "MSGExplaintion3"; break;
    case 4:
        if ((rod && transfer && c.Mounting == 1) || slider || (table && transfer && c.Mounting == 2)) {
            if (c.MotorTypeID == 0)
                key = "MSGExplaintion4";
            else if (c.MotorTypeID == 1)
                key = "MSGExplaintion5";
        }
        else {
            key = "MSGExplaintion5";
        }
        break;
    case 5: key = transfer ? "MSGExplaintion6" : "MSGExplaintion7"; break;
    case 6: key = "MSGExplaintion8"; break;
    case 7: key = "MSGExplaintion10"; break;
    case 8:
        if (c.Series == QLatin1String("QDS")) {
            key = "MSGExplaintion11";
        }
        else {
            key = "MSGExplaintion12";
            caption = messageText(QStringLiteral("MSG001"));
        }
        break;
    case 9: key = c.Mounting != 0 ? "MSGExplaintion9" : "MSGExplaintion8"; break;
    default: break;
    }
    if (key.isEmpty()) return;
    ShowMessageBox(messageText(key), caption, mkWarning, true, 1, sizing::DialogButtonCaptions(), mbOK, this);
}

void TFrmResult::SBillustrateClick()
{
    if (m_nbChart->currentIndex() != 0) {
        m_nbChart->setCurrentIndex(0);
        m_sbIllustrate->setText(m_lblIllustrate->text());
        m_sbIllustrate->setIcon(m_imgShow->pixmap());
        return;
    }
    m_sbIllustrate->setText(m_lblReturn->text());
    m_sbIllustrate->setIcon(m_imgHide->pixmap());
    m_nbChart->setCurrentIndex(Pushing() ? 2 : 1);
}

void TFrmResult::SbChangeClick()
{
    // Shows the controller that goes with the model; the page stays as it is.
    TFrmModelChange::ShowFor(m_retController->text(), this);
}

void TFrmResult::SbSilSelectClick()
{
    if (!sizing::BaseClass()) return;
    TFrmStyleImg dialog(m_app.WorkMode(), base().Language, base().ConditionJudge.Series, this);
    dialog.exec();
}

void TFrmResult::SkbReturnClick()
{
    close();
    m_navigation.ResultReturn();
}

void TFrmResult::SkbCancelClick()
{
    close();
    m_navigation.ResultCancel();
}

} // namespace gui
