/*
 * Shows the motion of one gripper move, either positioning or pushing, from six typed inputs.
 * sizing::CalcGripperMotion turns them into the phase times t1, t2, t3, t5 and T and a
 * speed/position chart. Enter binds units, sets the defaults, applies the model's limits and
 * calculates once. Any later edit clears the results and re-enables Calculate, and a field that
 * loses focus is checked against its limits. The stacked area's page indices are fixed by build
 * order: 0 is the chart, 1 the positioning illustration and 2 the pushing illustration.
 */
#include "gui/gripper/GripperMotionPanel.h"

#include "gui/core/AppServices.h"
#include "gui/core/OutputModule.h"
#include "gui/core/ScreenServices.h"
#include "gui/core/Theme.h"
#include "gui/core/TranslateForm.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/result/FitPicture.h"
#include "gui/result/ResultFields.h"
#include "sizing/core/BaseClass.h"
#include "sizing/gripper/GripperConditions.h"
#include "sizing/locale/XMLLan.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace gui {

namespace {

const QColor SpeedColour(31, 95, 191);
const QColor PositionColour(200, 40, 40);
// Enter writes this to both acceleration and deceleration, overriding the preset that BindUnits
// selected.
constexpr int DefaultAcceleration = 2000;
// Shared by the input boxes and the result fields so that both columns line up.
constexpr int InputBoxWidth = 90;

// Falls back to the key itself when no base class exists, so a message box still has some text.
QString messageText(const QString& key)
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    return base ? base->Lan().MessageText(key) : key;
}

// These labels only hold translatable texts; ShowIllustration copies them into the toggle button,
// so they are never shown themselves.
QLabel* hiddenLabel(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = MakeLabel(parent, name, text);
    l->hide();
    return l;
}

// Speed (Series1) against the left axis, position (Series5, twice as wide)
// against the right, over time; titles and fonts as the chart shows them.
TChartDescription motionChart(const sizing::TMotionResult& r, TChartDescription shown)
{
    shown.Series = {{"Series1", r.Speed, SpeedColour, 1.5, TChartSide::Left},
                    {"Series5", r.Position, PositionColour, 3.0, TChartSide::Right}};
    shown.Left.Scale = r.Left;
    shown.Left.Colour = SpeedColour;
    shown.Right.Scale = r.Right;
    shown.Right.Colour = PositionColour;
    shown.Bottom.Scale = r.Bottom;
    shown.Bottom.Colour = InkColour;
    shown.Legend = false;
    return shown;
}

} // namespace

TGripperMotionPanel::TGripperMotionPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("PnlMotion");
    // Tags 14 to 19 identify the input unit buttons; BindUnits binds each one to parameter tag*10
    // in the gripper family, so speed (tag 14) uses parameter 140.
    m_sp.tag = 14;
    m_acc.tag = 15;
    m_dec.tag = 16;
    m_str.tag = 17;
    m_oaSp.tag = 18;
    m_oaBegin.tag = 19;
    // Items 900 to 904 are the result parameters that the time fields bind to.
    m_t1.item = 900;
    m_t2.item = 901;
    m_t3.item = 902;
    m_t5.item = 903;
    m_t.item = 904;
    Build();
}

void TGripperMotionPanel::Build()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(5);

    // Chart and illustrations.
    m_nbChart = new QStackedWidget(this);
    m_nbChart->setObjectName("NBChart_illustrate");
    m_nbChart->setMinimumHeight(170);
    {
        auto* page = new QWidget(m_nbChart);
        page->setObjectName("PageChart");
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(2);
        QString why;
        // Without an output module, m_chart stays null and an explanatory label takes its place;
        // every later use of m_chart checks for null.
        if (TOutputModule* output = OutputModule(&why)) {
            m_chart = output->CreateChart(page, "ChartTime", motionChart({}, {}));
            // The chart takes the room the column leaves: its own preferred
            // height would push the page into scrolling.
            m_chart->View()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
            pl->addWidget(m_chart->View(), 1);
        }
        else {
            QLabel* missing = MakeLabel(page, "LblChartMissing", "The chart cannot be shown: " + why, 11,
                                        false, MutedColour);
            missing->setWordWrap(true);
            missing->setAlignment(Qt::AlignCenter);
            pl->addWidget(missing, 1);
        }
        m_lblInstruction3 = MakeLabel(page, "LblInstruction3", "", 11, false, MutedColour);
        m_lblInstruction3->setWordWrap(true);
        pl->addWidget(m_lblInstruction3);
        m_nbChart->addWidget(page);
    }
    // Adding the two pages here, positioning first, gives them indices 1 and 2, which UseClick and
    // ShowIllustration depend on.
    const auto illustrationPage = [this](const char* pageName, const char* pictureName, const char* noteName,
                                         const char* note, QLabel*& picture, QLabel*& label) {
        auto* page = new QWidget(m_nbChart);
        page->setObjectName(QString::fromLatin1(pageName));
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(2);
        picture = new TFitPicture(page);
        picture->setObjectName(QString::fromLatin1(pictureName));
        picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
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

    {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        m_sbIllustrate = new QPushButton(this);
        m_sbIllustrate->setObjectName("SBillustrate");
        m_sbIllustrate->setFixedHeight(24);
        m_lblIllustrate = hiddenLabel(this, "Lblillustrate", "Illustration");
        m_lblReturn = hiddenLabel(this, "LblReturn", "Chart");
        m_imgShow = new QLabel(this);
        m_imgShow->setObjectName("ImgShow");
        m_imgShow->setProperty(PictureProperty, true);
        m_imgShow->hide();
        m_imgHide = new QLabel(this);
        m_imgHide->setObjectName("ImgHide");
        m_imgHide->setProperty(PictureProperty, true);
        m_imgHide->hide();
        // Pushing() reads only RdoUse2, so positioning is the default mode.
        m_rdoUse1 = new QRadioButton("Positioning", this);
        m_rdoUse1->setObjectName("RdoUse1");
        m_rdoUse2 = new QRadioButton("Pushing", this);
        m_rdoUse2->setObjectName("RdoUse2");
        m_rdoUse1->setChecked(true);
        row->addWidget(m_rdoUse1);
        row->addWidget(m_rdoUse2);
        row->addStretch(1);
        row->addWidget(m_sbIllustrate);
        v->addLayout(row);
        connect(m_sbIllustrate, &QPushButton::clicked, this, &TGripperMotionPanel::SBillustrateClick);
        connect(m_rdoUse1, &QRadioButton::clicked, this, &TGripperMotionPanel::UseClick);
        connect(m_rdoUse2, &QRadioButton::clicked, this, &TGripperMotionPanel::UseClick);
    }

    // The box takes no inserts and only numeric text. The panel filters its events to catch focus
    // loss. Each edit looks the input up by its box and goes through InputChanged.
    const auto addInput = [this](QWidget* owner, QGridLayout* g, int row, TInput& in, const char* label,
                                 const char* caption, const char* box, const char* unit) {
        in.label = MakeLabel(owner, label, QString::fromLatin1(caption));
        in.box = new QComboBox(owner);
        in.box->setObjectName(box);
        in.box->setEditable(true);
        in.box->setInsertPolicy(QComboBox::NoInsert);
        in.box->setFixedSize(InputBoxWidth, ResultFieldHeight);
        in.unit = MakeResultUnit(owner, unit);
        in.unit->setTag(in.tag);
        g->addWidget(in.label, row, 0);
        g->addWidget(in.box, row, 1);
        g->addWidget(in.unit, row, 2);
        InstallNumericFilter(in.box, false, false);
        in.box->installEventFilter(this);
        QComboBox* b = in.box;
        connect(b, &QComboBox::editTextChanged, this, [this, b] {
            if (TInput* i = InputOf(b)) InputChanged(*i);
        });
    };
    auto* inputs = new QWidget(this);
    inputs->setObjectName("PnlMotionInput");
    auto* ig = new QGridLayout(inputs);
    ig->setContentsMargins(0, 0, 0, 0);
    ig->setVerticalSpacing(3);
    addInput(inputs, ig, 0, m_sp, "LblSP", "Speed", "CBSP", "SBSP");
    addInput(inputs, ig, 1, m_acc, "LblACC", "Acceleration", "CBACC", "SBACC");
    addInput(inputs, ig, 2, m_dec, "LblDEC", "Deceleration", "CBDEC", "SBDEC");
    addInput(inputs, ig, 3, m_str, "LblSTR_CAL", "Moving distance", "CBSTR_CAL", "SBSTR_CAL");
    ig->setColumnStretch(3, 1);
    v->addWidget(inputs);

    m_pnlOABegin = new QWidget(this);
    m_pnlOABegin->setObjectName("PnlOABegin");
    auto* pg = new QGridLayout(m_pnlOABegin);
    pg->setContentsMargins(0, 0, 0, 0);
    pg->setVerticalSpacing(3);
    addInput(m_pnlOABegin, pg, 0, m_oaSp, "LblOASP", "Pushing speed", "CBOASP", "SBOASP");
    addInput(m_pnlOABegin, pg, 1, m_oaBegin, "LblOABegin1", "Pushing start", "CBOABegin", "SBOABegin");
    m_lblOABegin2 = MakeLabel(m_pnlOABegin, "LblOABegin2", "position");
    pg->addWidget(m_lblOABegin2, 2, 0);
    pg->setColumnStretch(3, 1);
    v->addWidget(m_pnlOABegin);

    m_sbCalculate = new QPushButton("Calculate", this);
    m_sbCalculate->setObjectName("SBCalculate");
    m_sbCalculate->setFixedHeight(26);
    v->addWidget(m_sbCalculate, 0, Qt::AlignLeft);
    connect(m_sbCalculate, &QPushButton::clicked, this, &TGripperMotionPanel::SBCalculateClick);

    auto* results = new QWidget(this);
    results->setObjectName("PnlTimeResult");
    auto* rl = new QVBoxLayout(results);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(3);
    // Only t5 passes a panel, which is why the panel's name is fixed; Layout hides that panel in
    // positioning mode.
    const auto addTime = [this, results, rl](TTime& t, const char* label, const char* caption,
                                             const char* field, const char* unit, QWidget** panel) {
        QWidget* owner = results;
        if (panel) {
            *panel = new QWidget(results);
            (*panel)->setObjectName("PnlT5");
            owner = *panel;
        }
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        // Set, not inherited: t5's row lives in a panel of its own and must line up.
        h->setSpacing(6);
        t.label = MakeLabel(owner, label, QString::fromLatin1(caption));
        t.label->setMinimumWidth(150);
        t.field = MakeResultField(owner, field, InputBoxWidth);
        t.unit = MakeResultUnit(owner, unit);
        h->addWidget(t.label);
        h->addWidget(t.field);
        h->addWidget(t.unit);
        h->addStretch(1);
        if (panel) {
            (*panel)->setLayout(h);
            rl->addWidget(*panel);
        }
        else {
            rl->addLayout(h);
        }
    };
    addTime(m_t1, "LblT1", "Acceleration time t1", "RetT1", "SBT1", nullptr);
    addTime(m_t2, "LblT2", "Constant-speed time t2", "RetT2", "SBT2", nullptr);
    addTime(m_t3, "LblT3", "Deceleration time t3", "RetT3", "SBT3", nullptr);
    addTime(m_t5, "LblT5", "Pushing time t5", "RetT5", "SBT5", &m_pnlT5);
    addTime(m_t, "LblT", "Total time T", "RetT", "SBT", nullptr);
    v->addWidget(results);
    // Applies the starting mode's visibility and the aligned caption widths.
    Layout();
}

// Binding fills each box with its parameter's presets. Acceleration and deceleration preselect the
// fourth preset and the others the first. The selection is made with signals blocked so it does
// not clear results, and is then read into the unit.
void TGripperMotionPanel::BindUnits()
{
    for (TInput* in : {&m_sp, &m_acc, &m_dec, &m_str, &m_oaSp, &m_oaBegin}) {
        in->unit->BindComboBox(sizing::GripperFamily, in->tag * 10, in->box);
        const int preset = in == &m_acc || in == &m_dec ? 3 : 0;
        {
            const QSignalBlocker block(in->box);
            // Keeps the current entry when the parameter has fewer presets than the chosen index.
            if (preset < in->box->count()) in->box->setCurrentIndex(preset);
        }
        if (!in->box->currentText().trimmed().isEmpty()) in->unit->ReadInput();
    }
    for (TTime* t : {&m_t1, &m_t2, &m_t3, &m_t5, &m_t}) {
        t->unit->BindTextField(sizing::GripperFamily, t->item, t->field, 1010);
        t->field->clear();
    }
}

// The row is stored first because ApplyLimits and the distance clamp both read it. Units are
// rebound so every entry starts from presets, not from the previous model's values.
void TGripperMotionPanel::Enter(const std::optional<sizing::TGripperMotionRow>& row)
{
    m_row = row;
    BindUnits();
    {
        const QSignalBlocker block(m_rdoUse1);
        m_rdoUse1->setChecked(true);
    }
    ShowIllustration(false);
    // The page's own defaults, whatever the fourth preset is.
    m_acc.unit->SetValue(DefaultAcceleration);
    m_dec.unit->SetValue(DefaultAcceleration);
    // The first standard distance can be longer than a small model's stroke:
    // the move on entry never goes beyond what the fingers can travel.
    if (m_row && m_str.unit->CurNum() > m_row->STR_ALL) m_str.unit->SetValue(m_row->STR_ALL);
    // Example: a stroke of 6 with a first preset of 10 sets the distance to 6 before the limits
    // are applied.
    ApplyLimits();
    // ClearResults re-enables Calculate; only SBCalculateClick disables it again, so after the
    // entry calculation the button stays enabled.
    ClearResults();
    // Without a model there is nothing to move: the section waits for one.
    if (m_row)
        Calculate();
    else
        m_sbCalculate->setEnabled(false);
    Layout();
}

void TGripperMotionPanel::ScreenShown()
{
    // Disables Calculate and copies the note of the checked mode into the chart page.
    m_sbCalculate->setEnabled(false);
    m_lblInstruction3->setText(Pushing() ? m_lblInstruction2->text() : m_lblInstruction1->text());
}

bool TGripperMotionPanel::Pushing() const
{
    return m_rdoUse2->isChecked();
}

void TGripperMotionPanel::SetPushing(bool pushing)
{
    (pushing ? m_rdoUse2 : m_rdoUse1)->setChecked(true);
    UseClick();
}

bool TGripperMotionPanel::CalculateEnabled() const
{
    return m_sbCalculate->isEnabled();
}

bool TGripperMotionPanel::ChartShowing() const
{
    return m_nbChart->currentIndex() == 0;
}

// Values come from the unit buttons, not the box texts, so an empty box still contributes the last
// value read into its unit.
sizing::TGripperMotionInput TGripperMotionPanel::Input() const
{
    sizing::TGripperMotionInput in;
    in.Mode = Pushing() ? sizing::TGripperMotionMode::Pushing : sizing::TGripperMotionMode::Positioning;
    in.V = m_sp.unit->CurNum();
    in.a = m_acc.unit->CurNum();
    in.d = m_dec.unit->CurNum();
    in.S = m_str.unit->CurNum();
    in.Vp = m_oaSp.unit->CurNum();
    in.Sp = m_oaBegin.unit->CurNum();
    return in;
}

// Keyed by box object name (for example "CBSP"), holding the raw text as typed.
QHash<QString, QString> TGripperMotionPanel::InputTexts() const
{
    QHash<QString, QString> texts;
    for (const TInput* in : {&m_sp, &m_acc, &m_dec, &m_str, &m_oaSp, &m_oaBegin})
        texts.insert(in->box->objectName(), in->box->currentText());
    return texts;
}

// The limits depend on the model row, the mode and the current S and Sp. Without a model a
// default-constructed row is used, and the pushing-speed limits are left as they were.
void TGripperMotionPanel::ApplyLimits()
{
    const sizing::TGripperMotionInput in = Input();
    const sizing::TGripperMotionRow row = m_row.value_or(sizing::TGripperMotionRow{});
    const sizing::TGripperMotionLimits l = sizing::GripperMotionLimits(row, in.Mode, in.S, in.Sp);
    const bool haveRow = m_row.has_value();
    m_sp.unit->SetLimits(true, l.Speed.Lower, l.Speed.Upper, haveRow);
    m_str.unit->SetLimits(true, l.Stroke.Lower, l.Stroke.Upper, haveRow);
    if (haveRow) m_oaSp.unit->SetLimits(true, l.PushingSpeed.Lower, l.PushingSpeed.Upper, true);
    m_oaBegin.unit->SetLimits(true, l.StartPoint.Lower, l.StartPoint.Upper, true);
}

// Any change of input or mode invalidates the shown result, and Calculate becomes available again.
void TGripperMotionPanel::ClearResults()
{
    m_result.reset();
    if (m_chart) m_chart->Clear();
    for (TTime* t : {&m_t1, &m_t2, &m_t3, &m_t5, &m_t})
        t->field->clear();
    m_sbCalculate->setEnabled(true);
}

void TGripperMotionPanel::UseClick()
{
    const bool pushing = Pushing();
    ClearResults();
    ApplyLimits();
    // If an illustration is showing, the one for the new mode replaces it; if the chart is showing
    // it stays.
    if (!ChartShowing()) m_nbChart->setCurrentIndex(pushing ? 2 : 1);
    Layout();
}

void TGripperMotionPanel::Layout()
{
    // Hidden panels take no room in the column: the section shrinks and the
    // calculate button moves up with it.
    const bool pushing = Pushing();
    m_pnlOABegin->setVisible(pushing);
    m_pnlT5->setVisible(pushing);
    m_lblOABegin2->setVisible(!m_lblOABegin2->text().trimmed().isEmpty());
    // The pushing inputs sit in a panel of their own; their fields stand under
    // the fields above whatever the translated captions' widths.
    int width = 0;
    // The widest caption sets the minimum width of all six labels, across both grids.
    for (const TInput* in : {&m_sp, &m_acc, &m_dec, &m_str, &m_oaSp, &m_oaBegin}) {
        in->label->setMinimumWidth(0);
        width = std::max(width, in->label->sizeHint().width());
    }
    for (const TInput* in : {&m_sp, &m_acc, &m_dec, &m_str, &m_oaSp, &m_oaBegin})
        in->label->setMinimumWidth(width);
    // The chart's note speaks of the checked mode.
    m_lblInstruction3->setText(pushing ? m_lblInstruction2->text() : m_lblInstruction1->text());
}

// Returns null for any other watched widget, so the event filter ignores it.
TGripperMotionPanel::TInput* TGripperMotionPanel::InputOf(QObject* box)
{
    for (TInput* in : {&m_sp, &m_acc, &m_dec, &m_str, &m_oaSp, &m_oaBegin})
        if (in->box == box) return in;
    return nullptr;
}

QString TGripperMotionPanel::CaptionOf(const TInput& in) const
{
    // The pushing start caption spans two labels and is joined without a space: with the built
    // texts it reads "Pushing startposition".
    if (&in == &m_oaBegin) return m_oaBegin.label->text() + m_lblOABegin2->text();
    return in.label->text();
}

void TGripperMotionPanel::InputChanged(TInput& in)
{
    // Empty text is not read, so clearing a box leaves its unit's previous value, but the results
    // are still cleared.
    if (!in.box->currentText().trimmed().isEmpty()) in.unit->ReadInput();
    ClearResults();
}

void TGripperMotionPanel::InputLeft(TInput& in)
{
    // When the check fails, the input is left as it is and the limits are not recomputed.
    if (!in.unit->CheckComboInput(CaptionOf(in))) return;
    // S bounds Sp from above and Sp bounds S from below.
    if (&in == &m_str || &in == &m_oaBegin) ApplyLimits();
}

// Nothing happens without a model. In pushing mode the limits are refreshed and S and Sp are
// checked before calculating, because each bounds the other.
void TGripperMotionPanel::SBCalculateClick()
{
    if (!m_row) return;
    if (Pushing()) {
        ApplyLimits();
        if (!m_str.unit->CheckComboInput(CaptionOf(m_str))) return;
        if (!m_oaBegin.unit->CheckComboInput(CaptionOf(m_oaBegin))) return;
    }
    Calculate();
    m_sbCalculate->setEnabled(false);
}

bool TGripperMotionPanel::Calculate()
{
    // The outcome holds either a result or an error.
    const sizing::TMotionOutcome r = sizing::CalcGripperMotion(Input());
    if (!r) {
        // An unreachable start point is reported as information with its translated message; any
        // other error is a warning naming the input and the engine's text.
        const bool unreachable = r.error().kind == sizing::TMotionError::Kind::StartPointUnreachable;
        const QString text =
            unreachable ? messageText(r.error().MessageKey) : r.error().Input + ": " + r.error().Text;
        ShowMessageBox(text, messageText(QStringLiteral("MSG001")), unreachable ? mkInformation : mkWarning,
                       true, 1, sizing::DialogButtonCaptions(), mbOK, window());
        return false;
    }
    m_result = *r;
    // The redraw starts from the chart's own current description, so its titles and fonts stay.
    if (m_chart) m_chart->Show(motionChart(*r, m_chart->Description()));
    ShowTimes(*r);
    return true;
}

void TGripperMotionPanel::ShowTimes(const sizing::TMotionResult& r)
{
    m_t1.unit->SetValue(r.T1);
    m_t2.unit->SetValue(r.T2);
    m_t3.unit->SetValue(r.T3);
    // Without t5 the field keeps the empty value ClearResults left.
    if (r.HasT5) m_t5.unit->SetValue(r.T5);
    m_t.unit->SetValue(r.T);
    for (TTime* t : {&m_t1, &m_t2, &m_t3, &m_t5, &m_t})
        t->unit->setEnabled(true);
}

void TGripperMotionPanel::ShowIllustration(bool show)
{
    // The button always names where the next click leads: showing an illustration offers a return
    // to the chart, and the chart offers the illustration.
    if (show) {
        m_sbIllustrate->setText(m_lblReturn->text());
        m_sbIllustrate->setIcon(m_imgHide->pixmap());
        m_nbChart->setCurrentIndex(Pushing() ? 2 : 1);
    }
    else {
        m_sbIllustrate->setText(m_lblIllustrate->text());
        m_sbIllustrate->setIcon(m_imgShow->pixmap());
        m_nbChart->setCurrentIndex(0);
    }
}

void TGripperMotionPanel::SBillustrateClick()
{
    // The toggle is driven by the current page: from the chart it shows the illustration,
    // otherwise it returns to the chart.
    ShowIllustration(ChartShowing());
}

bool TGripperMotionPanel::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        auto* field = qobject_cast<QWidget*>(watched);
        // Focus lost to a popup (the combo's own list) or to another window does not trigger
        // validation, and neither does a hidden field such as a pushing input in positioning mode.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && field &&
            field->isVisible())
            if (TInput* in = InputOf(watched)) InputLeft(*in);
    }
    // The event is always passed on, so the box still sees its focus loss.
    return QWidget::eventFilter(watched, e);
}

// Renders from the chart's description at the requested size, independent of the on-screen view;
// it is empty when there is no chart or output module.
QImage TGripperMotionPanel::ChartPicture(const QSize& size) const
{
    TOutputModule* output = OutputModule();
    if (!m_chart || !output) return {};
    return output->ChartImage(m_chart->Description(), size);
}

} // namespace gui
