/*
 * Builds the motion card of the result page: a stacked chart and illustration area, the
 * transfer/pushing choice, six editable working-value boxes with unit buttons, and the motion-time
 * fields with the Calculate button. The owner fills the card through FillWorkingValues,
 * ApplyLimits, ShowMotion or ShowNoMotion, and reads it back through WorkingValues, WorkingTexts
 * and Pushing. Each box's edits go to WorkingValueChanged, which lets the bound unit button read
 * the text and then emits workingValuesChanged. The event filter catches a box losing focus and
 * runs that box's range check. The start point's range is recomputed from the working stroke
 * whenever the stroke is left, limits are applied or the start point is checked.
 */
#include "gui/result/MotionPanel.h"

#include "gui/core/AppServices.h"
#include "gui/core/OutputModule.h"
#include "gui/core/ScreenServices.h"
#include "gui/core/Theme.h"
#include "gui/core/TranslateForm.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/result/FitPicture.h"
#include "gui/result/ResultFields.h"
#include "sizing/locale/UnitText.h"
#include "sizing/result/ResultRow.h"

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
#include <QVBoxLayout>

namespace gui {

namespace {

// Speed is drawn in this blue and position in this red, both in the chart and in the button glyph,
// and each chart axis takes its curve's colour.
const QColor SpeedColour(31, 95, 191);
const QColor PositionColour(200, 40, 40);

// Fixed caption and box widths keep the label columns of both working grids aligned; the second
// start-point caption line uses the same width.
constexpr int WorkLabelWidth = 92;
constexpr int WorkBoxWidth = 74;

// The glyphs of the chart/illustration button: a small picture (show the
// illustration) and a small chart (back to the chart).
QPixmap glyph(bool chart)
{
    // The transparent fill leaves only the strokes visible on the button.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(SlateColour, 1.2));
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

// A label that only carries a text for the page (captions of other controls).
QLabel* hiddenLabel(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = MakeLabel(parent, name, text);
    // Kept hidden; ShowChartPage and SBillustrateClick copy its text onto the illustrate button,
    // so setting this label's text changes the button caption at the next switch.
    l->hide();
    return l;
}

} // namespace

TMotionPanel::TMotionPanel(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(5);

    v->addWidget(MakeCardTitle(this, "LblProperty", "System characteristics"));

    // Chart and illustrations.
    m_nbChart = new QStackedWidget(this);
    // Page order is relied on elsewhere: index 0 is the chart, 1 the positioning picture and 2 the
    // pushing picture.
    m_nbChart->setObjectName("NBChart_illustrate");
    m_nbChart->setMinimumHeight(150);
    {
        auto* page = new QWidget(m_nbChart);
        page->setObjectName("PageChart");
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(2);
        MakeChart(page, pl);
        // Starts empty; SetPushingPanel copies into it the text of the first or second
        // illustration note.
        m_lblInstruction3 = MakeLabel(page, "LblInstruction3", "", 11, false, MutedColour);
        m_lblInstruction3->setWordWrap(true);
        pl->addWidget(m_lblInstruction3);
        m_nbChart->addWidget(page);
    }
    // Pages are appended in call order, so the first call below becomes index 1 and the second
    // index 2; the picture and note labels are handed back through the reference parameters.
    const auto illustrationPage = [this](const char* pageName, const char* pictureName, const char* noteName,
                                         const char* note, QLabel*& picture, QLabel*& label) {
        auto* page = new QWidget(m_nbChart);
        page->setObjectName(QString::fromLatin1(pageName));
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(2);
        // Stored through its QLabel base; LoadIllustrations later loads a picture into it.
        picture = new TFitPicture(page);
        picture->setObjectName(QString::fromLatin1(pictureName));
        pl->addWidget(picture, 1);
        label = MakeLabel(page, noteName, QString::fromLatin1(note), 11, false, MutedColour);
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
        m_sbIllustrate = new QPushButton(this);
        m_sbIllustrate->setObjectName("SBillustrate");
        m_sbIllustrate->setFixedHeight(24);
        SetPixelFont(m_sbIllustrate, 12);
        // These four hidden widgets hold the button's two captions and two icons, which are copied
        // onto the button at each switch.
        m_lblIllustrate = hiddenLabel(this, "Lblillustrate", "Illustration");
        m_lblReturn = hiddenLabel(this, "LblReturn", "Chart");
        m_imgShow = new QLabel(this);
        m_imgShow->setObjectName("ImgShow");
        m_imgShow->setProperty(PictureProperty, true);
        // The picture glyph goes on the button while the chart is in front, and the chart glyph
        // while an illustration is in front.
        m_imgShow->setPixmap(glyph(false));
        m_imgShow->hide();
        m_imgHide = new QLabel(this);
        m_imgHide->setObjectName("ImgHide");
        m_imgHide->setProperty(PictureProperty, true);
        m_imgHide->setPixmap(glyph(true));
        m_imgHide->hide();
        m_rdoUse1 = new QRadioButton("Transfer", this);
        m_rdoUse1->setObjectName("RdoUse1");
        m_rdoUse2 = new QRadioButton("Pushing", this);
        m_rdoUse2->setObjectName("RdoUse2");
        SetPixelFont(m_rdoUse1, 12);
        SetPixelFont(m_rdoUse2, 12);
        row->addWidget(m_sbIllustrate);
        row->addStretch(1);
        row->addWidget(m_rdoUse1);
        row->addWidget(m_rdoUse2);
        v->addLayout(row);
        // The button gets no text or icon here; it stays blank until ShowChartPage or
        // SBillustrateClick runs.
        connect(m_sbIllustrate, &QPushButton::clicked, this, [this] { SBillustrateClick(); });
        // Connected to clicked, which setChecked does not emit, so only the engineer's clicks
        // reach UseClick.
        connect(m_rdoUse1, &QRadioButton::clicked, this, [this] { UseClick(); });
        connect(m_rdoUse2, &QRadioButton::clicked, this, [this] { UseClick(); });
    }

    // Working values.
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
        // The last argument is stored as the unit button's tag; BindUnits multiplies it by ten, so
        // tag 17 here becomes item 170.
        m_a1 = AddWorking(this, grid, 0, 0, "Lbla1", "Acceleration", "CBa1", "SBa1", 17);
        m_a2 = AddWorking(this, grid, 0, 4, "Lbla2", "Deceleration", "CBa2", "SBa2", 18);
        m_stroke = AddWorking(this, grid, 1, 0, "LblStroke", "Stroke", "CBStroke", "SBStroke", 19);
        m_v = AddWorking(this, grid, 1, 4, "LblV", "Speed", "CBV", "SBV", 20);
        v->addLayout(grid);

        m_pnlPressing = new QWidget(this);
        m_pnlPressing->setObjectName("PnlPressing");
        auto* pg = new QGridLayout(m_pnlPressing);
        workGrid(pg);
        m_startPoint = AddWorking(m_pnlPressing, pg, 0, 0, "LblStartPoint1", "Start point", "CBStartPoint",
                                  "SBStartPoint", 21);
        // The start point's caption may take a second line.
        pg->removeWidget(m_startPoint.label);
        // The caption is taken out of cell (0,0) and put back inside a vertical box with the
        // second caption line beneath it, so both lines share the cell.
        auto* twoLines = new QVBoxLayout;
        twoLines->setSpacing(0);
        twoLines->setContentsMargins(0, 0, 0, 0);
        // StartPointCaption joins this line to the first one for messages, and AlignTwoLineLabels
        // hides it when its text is blank.
        m_lblStartPoint2 = MakeLabel(m_pnlPressing, "LblStartPoint2", "of pushing");
        m_lblStartPoint2->setFixedWidth(WorkLabelWidth);
        KeepWrappedTextWhole(m_lblStartPoint2);
        twoLines->addWidget(m_startPoint.label);
        twoLines->addWidget(m_lblStartPoint2);
        pg->addLayout(twoLines, 0, 0);
        m_pressingSpeed = AddWorking(m_pnlPressing, pg, 0, 4, "LblPressing_speed", "Pushing speed",
                                     "CBPressing_speed", "SBPressing_speed", 22);
        v->addWidget(m_pnlPressing);
    }

    // Calculate button and motion times.
    m_pnlTimeResult = new QWidget(this);
    m_pnlTimeResult->setObjectName("PnlTimeResult");
    // Row 0 holds t1, t2 and t3 in columns 0–2, 4–6 and 8–10. Row 1 holds the t5 panel across
    // columns 0–2 and T in 4–6. Column 11 stretches, and column 12 holds Calculate across both
    // rows.
    auto* tg = new QGridLayout(m_pnlTimeResult);
    tg->setContentsMargins(0, 2, 0, 0);
    tg->setHorizontalSpacing(4);
    tg->setVerticalSpacing(4);
    // Returns the 54-pixel read-only field and the 32-pixel unit button; the caption label is only
    // parented and placed, not kept.
    const auto timeLine = [](QWidget* owner, QGridLayout* grid, int row, int col, const char* labelName,
                             const char* caption, const char* fieldName, const char* unitName) {
        TTime t;
        QLabel* l = MakeLabel(owner, labelName, QString::fromLatin1(caption));
        t.field = MakeResultField(owner, QString::fromLatin1(fieldName), 54);
        t.field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t.unit = MakeResultUnit(owner, QString::fromLatin1(unitName));
        t.unit->setFixedWidth(32);
        grid->addWidget(l, row, col);
        grid->addWidget(t.field, row, col + 1);
        grid->addWidget(t.unit, row, col + 2);
        return t;
    };
    m_t1 = timeLine(m_pnlTimeResult, tg, 0, 0, "LblT1", "t1", "RetT1", "SBT1");
    m_t2 = timeLine(m_pnlTimeResult, tg, 0, 4, "LblT2", "t2", "RetT2", "SBT2");
    m_t3 = timeLine(m_pnlTimeResult, tg, 0, 8, "LblT3", "t3", "RetT3", "SBT3");
    // t5 gets its own panel so that SetPushingPanel can hide its caption, field and unit together.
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
    SetPixelFont(m_sbCalculate, 12, true);
    tg->addWidget(m_sbCalculate, 0, 12, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    // The signal is forwarded unchanged; the panel itself performs no calculation.
    connect(m_sbCalculate, &QPushButton::clicked, this, &TMotionPanel::calculateClicked);
    v->addWidget(m_pnlTimeResult);
}

// Places a caption, an editable combo box and a unit button in three adjacent columns starting at
// col. It then hooks the box into the panel's edit and focus handling.
TMotionPanel::TWorking TMotionPanel::AddWorking(QWidget* owner, QGridLayout* grid, int row, int col,
                                                const char* labelName, const char* caption,
                                                const char* boxName, const char* unitName, int tag)
{
    TWorking w;
    w.label = MakeLabel(owner, labelName, QString::fromLatin1(caption));
    w.label->setFixedWidth(WorkLabelWidth);
    KeepWrappedTextWhole(w.label);
    w.box = new QComboBox(owner);
    w.box->setObjectName(QString::fromLatin1(boxName));
    w.box->setEditable(true);
    // NoInsert keeps typed text out of the list, so the list holds only what the code adds, such
    // as the start point choice.
    w.box->setInsertPolicy(QComboBox::NoInsert);
    w.box->setFixedSize(WorkBoxWidth, ResultFieldHeight);
    SetPixelFont(w.box, 12);
    w.unit = MakeResultUnit(owner, QString::fromLatin1(unitName));
    w.unit->setTag(tag);
    grid->addWidget(w.label, row, col);
    grid->addWidget(w.box, row, col + 1);
    grid->addWidget(w.unit, row, col + 2);
    InstallNumericFilter(w.box, false, false);
    // Lets eventFilter see the box's focus-out, which triggers the range check in
    // WorkingValueExit.
    w.box->installEventFilter(this);
    // The lambda captures the box pointer itself, since w is returned by value and has no lasting
    // address.
    QComboBox* box = w.box;
    connect(box, &QComboBox::editTextChanged, this, [this, box] { WorkingValueChanged(box); });
    return w;
}

// The chart of a move: speed against the left axis, displacement (twice as
// wide) against the right, over time. Titles and fonts are kept from shown,
// the chart as the translation left it.
static TChartDescription motionChart(const sizing::TMotionResult& r, TChartDescription shown)
{
    shown.Series = {{"Speed", r.Speed, SpeedColour, 1.5, TChartSide::Left},
                    {"Position", r.Position, PositionColour, 3.0, TChartSide::Right}};
    shown.Left.Scale = r.Left;
    shown.Left.Colour = SpeedColour;
    shown.Right.Scale = r.Right;
    shown.Right.Colour = PositionColour;
    shown.Bottom.Scale = r.Bottom;
    shown.Bottom.Colour = InkColour;
    return shown;
}

// The chart comes from the output module; everything else on the page works
// without it.
void TMotionPanel::MakeChart(QWidget* page, QVBoxLayout* layout)
{
    QString why;
    if (TOutputModule* output = OutputModule(&why)) {
        // Created from a default result and a default description; DrawChart later replaces its
        // series and scales.
        m_timeChart = output->CreateChart(page, "ChartTime", motionChart({}, {}));
        layout->addWidget(m_timeChart->View(), 1);
        return;
    }
    // Without the module, the chart's place shows the reason OutputModule gave. m_timeChart then
    // stays null, which DrawChart and ClearChart both check.
    QLabel* missing =
        MakeLabel(page, "LblChartMissing", "The chart cannot be shown: " + why, 11, false, MutedColour);
    missing->setWordWrap(true);
    missing->setAlignment(Qt::AlignCenter);
    layout->addWidget(missing, 1);
}

void TMotionPanel::DrawChart(const sizing::TMotionResult& r)
{
    // Starts from the chart's current description so that titles and fonts set elsewhere survive;
    // only the series and the axis scales and colours are replaced.
    if (m_timeChart) m_timeChart->Show(motionChart(r, m_timeChart->Description()));
}

void TMotionPanel::ClearChart()
{
    if (m_timeChart) m_timeChart->Clear();
}

void TMotionPanel::LoadIllustrations(const QString& language)
{
    // The picture name is the prefix plus the language, e.g. "Position_" and "en" give
    // "Position_en".
    LoadPicture(m_imgPosition, "Position_" + language, true);
    LoadPicture(m_imgPress, "Press_" + language, true);
}

void TMotionPanel::BindUnits(int family)
{
    // Each working button's item is its tag times ten: a1 170, a2 180, stroke 190, speed 200,
    // start point 210, pushing speed 220.
    for (TWorking* w : {&m_a1, &m_a2, &m_stroke, &m_v, &m_startPoint, &m_pressingSpeed})
        w->unit->BindComboBox(family, w->unit->Tag() * 10, w->box);
    const struct {
        TTime* time;
        int item;
    } times[] = {{&m_t1, 922}, {&m_t2, 923}, {&m_t3, 924}, {&m_t5, 925}, {&m_t, 926}};
    for (const auto& t : times)
        t.time->unit->BindTextField(family, t.item, t.time->field, 970);
}

void TMotionPanel::AlignTwoLineLabels()
{
    // A caption of only spaces counts as blank and is hidden as well.
    m_lblStartPoint2->setVisible(!m_lblStartPoint2->text().trimmed().isEmpty());
}

void TMotionPanel::SetUse(bool pushing)
{
    // Blocking both buttons keeps their toggled signals quiet while the check moves.
    const QSignalBlocker b1(m_rdoUse1);
    const QSignalBlocker b2(m_rdoUse2);
    // For a transfer both choices are hidden, so switching is only possible in a pushing
    // application; the check always follows the argument.
    m_rdoUse1->setVisible(pushing);
    m_rdoUse2->setVisible(pushing);
    (pushing ? m_rdoUse2 : m_rdoUse1)->setChecked(true);
}

void TMotionPanel::FillWorkingValues(const sizing::TWorkingValues& w, double startPointChoice)
{
    m_a1.unit->SetValue(w.a1);
    m_a2.unit->SetValue(w.a2);
    m_stroke.unit->SetValue(w.Stroke);
    m_v.unit->SetValue(w.V);
    {
        // The list offers one start point, in the shown unit.
        const QSignalBlocker block(m_startPoint.box);
        // startPointChoice arrives in default units and is converted into the unit the button
        // currently shows before it is listed.
        const sizing::TRowUnit unit{m_startPoint.unit->CurrentUnit(), m_startPoint.unit->DefaultUnit()};
        // The blocker keeps clear and addItem from firing editTextChanged and so from emitting
        // workingValuesChanged.
        m_startPoint.box->clear();
        m_startPoint.box->addItem(GeneralText(unit.FromDefault(startPointChoice)));
    }
    // Done after the list is rebuilt, because adding the first item to the emptied list makes it
    // the current text.
    m_startPoint.unit->SetValue(w.StartPoint);
    m_pressingSpeed.unit->SetValue(w.PushingSpeed);
}

void TMotionPanel::ClearWorkingValues()
{
    // Items and edit text are cleared with signals blocked, so clearing emits no
    // workingValuesChanged and no unit button reads an empty text.
    for (TWorking* w : {&m_a1, &m_a2, &m_stroke, &m_v, &m_startPoint, &m_pressingSpeed}) {
        const QSignalBlocker block(w->box);
        w->box->clear();
        w->box->clearEditText();
    }
}

QHash<QString, QString> TMotionPanel::WorkingTexts() const
{
    QHash<QString, QString> texts;
    // Keys are the boxes' object names, e.g. "CBa1"; the values are the texts as shown, not
    // converted.
    for (const TWorking* w : {&m_a1, &m_a2, &m_stroke, &m_v, &m_startPoint, &m_pressingSpeed})
        texts.insert(w->box->objectName(), w->box->currentText());
    return texts;
}

sizing::TWorkingValues TMotionPanel::WorkingValues() const
{
    sizing::TWorkingValues w;
    // Values come from the unit buttons, not from the box texts.
    w.a1 = m_a1.unit->CurNum();
    w.a2 = m_a2.unit->CurNum();
    w.Stroke = m_stroke.unit->CurNum();
    w.V = m_v.unit->CurNum();
    w.StartPoint = m_startPoint.unit->CurNum();
    w.PushingSpeed = m_pressingSpeed.unit->CurNum();
    return w;
}

bool TMotionPanel::Pushing() const
{
    return m_rdoUse2->isChecked();
}

void TMotionPanel::ApplyLimits(const std::optional<sizing::TInputLimits>& limits)
{
    // Without limits the working ranges stay as they were; the start point's range is still
    // recomputed from the current stroke below.
    if (limits) {
        const auto set = [](TWorking& w, const sizing::TInputRange& r) {
            w.unit->SetLimits(true, r.Lower, r.Upper, true);
        };
        set(m_stroke, limits->Stroke);
        set(m_a1, limits->Acceleration);
        set(m_a2, limits->Deceleration);
        set(m_v, limits->Speed);
        // The pushing speed range is optional and is applied only when the result supplies one.
        if (limits->PushingSpeed) set(m_pressingSpeed, *limits->PushingSpeed);
    }
    SetStartPointRange();
}

void TMotionPanel::SetStartPointRange()
{
    // Derived from the stroke value at the moment of the call, so it is recomputed before each use
    // rather than stored.
    const sizing::TInputRange start = sizing::StartPointRange(m_stroke.unit->CurNum());
    m_startPoint.unit->SetLimits(true, start.Lower, start.Upper, true);
}

QString TMotionPanel::StartPointCaption() const
{
    // Both caption lines are joined into the name used in range messages.
    return m_startPoint.label->text() + m_lblStartPoint2->text();
}

bool TMotionPanel::CheckStartPoint()
{
    // The range is refreshed first so the check uses the current stroke.
    SetStartPointRange();
    return m_startPoint.unit->CheckComboInput(StartPointCaption());
}

bool TMotionPanel::CheckWorkingValues()
{
    for (TWorking* w : {&m_a1, &m_a2, &m_stroke, &m_v, &m_startPoint, &m_pressingSpeed}) {
        // Hidden boxes, such as the pushing lines in a transfer, and disabled boxes are not
        // checked; isVisibleTo judges visibility relative to this panel.
        if (!w->box->isVisibleTo(this) || !w->box->isEnabled()) continue;
        // A number out of range was said when its field was left and goes to
        // the judgement as typed; a field without a number has no value at all.
        if (!sizing::IsIncompleteNumber(w->box->currentText().trimmed())) continue;
        // The start point's range is refreshed from the current stroke before it is judged.
        if (w == &m_startPoint) SetStartPointRange();
        // The first failing field stops the loop, so fields are judged in the order a1, a2,
        // stroke, speed, start point, pushing speed.
        if (!w->unit->CheckInput(w == &m_startPoint ? StartPointCaption() : w->label->text())) return false;
    }
    return true;
}

void TMotionPanel::SetPushingPanel(bool pushing)
{
    m_pnlPressing->setVisible(pushing);
    m_pnlT5->setVisible(pushing);
    // The note is copied from the matching illustration page's label, so text set on those labels
    // also reaches the note under the chart.
    m_lblInstruction3->setText((pushing ? m_lblInstruction2 : m_lblInstruction1)->text());
}

void TMotionPanel::ShowMotion(const sizing::TMotionResult* r)
{
    // Without a result, the time unit buttons are disabled so that no unit can be switched on
    // empty fields.
    for (TTime* t : {&m_t1, &m_t2, &m_t3, &m_t5, &m_t})
        t->unit->setEnabled(r != nullptr);
    if (!r) {
        for (TTime* t : {&m_t1, &m_t2, &m_t3, &m_t5, &m_t})
            t->field->clear();
        ClearChart();
        return;
    }
    m_t1.unit->SetValue(r->T1);
    m_t2.unit->SetValue(r->T2);
    m_t3.unit->SetValue(r->T3);
    // Without t5 the field is cleared, so a value from an earlier pushing result does not remain.
    if (r->HasT5)
        m_t5.unit->SetValue(r->T5);
    else
        m_t5.field->clear();
    m_t.unit->SetValue(r->T);
    DrawChart(*r);
}

void TMotionPanel::ShowNoMotion()
{
    ShowMotion(nullptr);
    // A default result with axes scaled for zero speed, zero length and a time of 1 gives empty
    // axes, instead of the last scale that ShowMotion(nullptr) leaves on the chart.
    sizing::TMotionResult none;
    none.Left = sizing::ScaleSpeedAxis(0);
    none.Right = sizing::ScaleLengthAxis(0);
    none.Bottom = sizing::ScaleTimeAxis(1);
    DrawChart(none);
}

void TMotionPanel::ShowChartPage()
{
    m_nbChart->setCurrentIndex(0);
    m_sbIllustrate->setText(m_lblIllustrate->text());
    m_sbIllustrate->setIcon(m_imgShow->pixmap());
}

void TMotionPanel::SetCalculateEnabled(bool enabled)
{
    m_sbCalculate->setEnabled(enabled);
}

bool TMotionPanel::CalculateEnabled() const
{
    return m_sbCalculate->isEnabled();
}

void TMotionPanel::SBillustrateClick()
{
    // Acts as a toggle: from an illustration it returns to the chart; from the chart it shows page
    // 2 for pushing or page 1 for positioning.
    if (m_nbChart->currentIndex() != 0) {
        ShowChartPage();
        return;
    }
    m_sbIllustrate->setText(m_lblReturn->text());
    m_sbIllustrate->setIcon(m_imgHide->pixmap());
    m_nbChart->setCurrentIndex(Pushing() ? 2 : 1);
}

void TMotionPanel::WorkingValueChanged(QComboBox* box)
{
    // An empty text is not handed to the unit button, so clearing a box feeds it no value; the
    // signal is emitted either way. A box with no button is skipped.
    if (!box->currentText().trimmed().isEmpty())
        if (TSpeedButtonEx* b = TSpeedButtonEx::ButtonOf(box)) b->ReadInput();
    Q_EMIT workingValuesChanged();
}

void TMotionPanel::WorkingValueExit(QComboBox* box)
{
    // A box with no bound unit button gets no check on exit.
    TSpeedButtonEx* b = TSpeedButtonEx::ButtonOf(box);
    if (!b) return;
    QString caption;
    // The start point uses its two-line caption; every other box uses its own label's text.
    if (box == m_startPoint.box)
        caption = StartPointCaption();
    else
        for (const TWorking* w : {&m_a1, &m_a2, &m_stroke, &m_v, &m_pressingSpeed})
            if (box == w->box) caption = w->label->text();
    b->CheckComboInput(caption);
    // The start point's range follows the new stroke only after the stroke itself has been
    // checked.
    if (box == m_stroke.box) SetStartPointRange();
}

bool TMotionPanel::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        auto* box = qobject_cast<QComboBox*>(watched);
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Opening the list or another window is no exit from the field.
        if (box && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible())
            WorkingValueExit(box);
    }
    // The event is always passed on, never consumed.
    return QWidget::eventFilter(watched, e);
}

void TMotionPanel::UseClick()
{
    // The panel is switched before the signal, so listeners see the new choice already applied.
    SetPushingPanel(Pushing());
    Q_EMIT workingValuesChanged();
}

} // namespace gui
