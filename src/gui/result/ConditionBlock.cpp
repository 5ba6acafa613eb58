/*
 * Builds the input-conditions block of the result page as a column of lines, each a label with
 * either a fixed-width text field or a number field followed by its unit button. The constructor
 * creates every line in design order and moves the pushing lines and the overhang lines into two
 * panels; Layout then reorders and shows the widgets that a condition case needs. Fill writes the
 * texts directly and hands the numbers to the unit buttons, and both Fill and Clear finish by
 * widening all text fields together to the longest text. The unit buttons are rewired so that a
 * click changes the unit only when the field holds a positive number.
 */
#include "gui/result/ConditionBlock.h"

#include "gui/core/Panel.h"
#include "gui/core/Theme.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/result/ResultFields.h"
#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/locale/UnitText.h"
#include "sizing/result/ResultLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>

namespace gui {

namespace {

// A number field, the 4-pixel spacing and the unit button add up to TextWidth, so text fields end
// where the unit buttons end.
constexpr int NumberWidth = 74;
// A text field takes the width of a number and its unit button.
constexpr int TextWidth = NumberWidth + 4 + ResultUnitWidth;

// The width at which a line edit shows text without scrolling it, worked
// out the way QLineEdit sizes itself from the width of its contents.
int fittingWidth(const QLineEdit* field, const QString& text)
{
    // The contents width is the text's advance plus one pixel, the edit's 2-pixel inner margin on
    // each side, and any text margins set on the field: text 100 pixels wide with no text margins
    // gives 105.
    constexpr int lineEditMargin = 2; // QLineEdit's own, on either side
    const QMargins margins = field->textMargins();
    const int contents = field->fontMetrics().horizontalAdvance(text) + 1 + 2 * lineEditMargin +
                         margins.left() + margins.right();
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    // The style then adds its frame around that contents size, so the result matches the width the
    // edit would ask for itself.
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    return field->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, field->height()), field)
        .width();
}

} // namespace

TConditionBlock::TConditionBlock(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(MakeHeadingPanel(this, "PnlInputValue", "Input conditions"));

    m_layout = new QVBoxLayout;
    m_layout->setSpacing(3);
    v->addLayout(m_layout);

    // Each line is appended to m_layout as it is made, so this sequence is the design order.
    m_typeIn = AddLine(nullptr, "LblType_in", "Type", "RetType_in", nullptr);
    m_applicationIn = AddLine(nullptr, "LblApplication_in", "Application", "RetApplication_in", nullptr);
    m_guideIn = AddLine("PnlGuide_in", "LblGuide_in", "Guide", "RetGuide_in", nullptr);
    m_driveIn = AddLine("PnlDrive_in", "LblDrive_in", "Drive", "RetDrive_In", nullptr);
    m_mountingIn = AddLine(nullptr, "LblMounting_in", "Mounting", "RetMounting_in", nullptr);
    m_strokeIn = AddLine(nullptr, "LblStroke_in", "Stroke", "RetStroke_in", "SBStroke_in");
    m_temperatureIn =
        AddLine(nullptr, "LblTemperature_in", "Ambient temperature", "RetTemperature_in", "SBTemperature_in");

    m_fIn = AddLine(nullptr, "LblF_in", "Pushing force", "RetF_in", "SBF_in");
    m_mJig = AddLine(nullptr, "Lblm_jig", "Jig mass", "Retm_jig", "SBm_jig");
    m_ratioIn = AddLine(nullptr, "Lblratio_in", "Duty ratio", "Retratio_in", "SBratio_in");
    // Group runs after its three lines exist: it takes them out of m_layout into a new panel
    // appended at the end, and that panel lands in their place only because they were the last
    // lines added.
    m_pnlLoadCondition1 = Group("PnlLoadCondition1", {&m_fIn, &m_mJig, &m_ratioIn});

    m_lIn = AddLine("PnlLoadCondition2", "LblL_in", "Distance L", "RetL_in", "SBL_in");
    m_mIn = AddLine("Pnlm_in", "Lblm_in", "Work mass", "Retm_in", "SBm_in");
    m_vIn = AddLine("PnlV_in", "LblV_in", "Speed", "RetV_in", "SBV_in");

    m_lxIn = AddLine(nullptr, "LblLx_in", "Overhang Lx", "RetLx_in", "SBLx_in");
    m_lyIn = AddLine(nullptr, "LblLy_in", "Overhang Ly", "RetLy_in", "SBLy_in");
    m_lzIn = AddLine(nullptr, "LblLz_in", "Overhang Lz", "RetLz_in", "SBLz_in");
    m_pnlLoadCondition4 = Group("PnlLoadCondition4", {&m_lxIn, &m_lyIn, &m_lzIn});

    m_a1In = AddLine(nullptr, "Lbla1_in", "Acceleration", "Reta1_in", "SBa1_in");
    m_a2In = AddLine(nullptr, "Lbla2_in", "Deceleration", "Reta2_in", "SBa2_in");
    m_voltageIn = AddLine(nullptr, "LblVoltage_in", "Voltage", "RetVoltage_in", "SBVoltage_in");
    m_motorTypeIn = AddLine(nullptr, "LblMotor_type_in", "Motor type", "RetMotor_type_in", nullptr);

    // Unit switching of a condition field only for a positive number; the
    // duty ratio and the voltage have no other unit.
    for (TLine* c : {&m_strokeIn, &m_temperatureIn, &m_fIn, &m_mJig, &m_ratioIn, &m_lIn, &m_mIn, &m_vIn,
                     &m_lxIn, &m_lyIn, &m_lzIn, &m_a1In, &m_a2In, &m_voltageIn}) {
        TSpeedButtonEx* b = c->unit;
        // Passing the button as receiver with a null slot removes every connection from clicked to
        // the button's own slots, so the button no longer switches unit by itself; the duty ratio
        // and voltage buttons are left with no click handler at all.
        disconnect(b, &QToolButton::clicked, b, nullptr);
        if (c == &m_ratioIn || c == &m_voltageIn) continue;
        connect(b, &QToolButton::clicked, this, [this, b] { UnitClick(b); });
    }
    // The voltage text carries its unit; the button only keeps the column.
    QSizePolicy keep = m_voltageIn.unit->sizePolicy();
    // If its size were not kept, the hidden button's space would go to the stretching label, and
    // the voltage field would shift right, out of line with the other number fields.
    keep.setRetainSizeWhenHidden(true);
    m_voltageIn.unit->setSizePolicy(keep);
    m_voltageIn.unit->hide();
}

TConditionBlock::TLine TConditionBlock::AddLine(const char* panelName, const char* labelName,
                                                const char* caption, const char* fieldName,
                                                const char* unitName)
{
    // A line widget gets an object name only when a panel name is given.
    TLine c;
    c.line = new QWidget(this);
    if (panelName) c.line->setObjectName(QString::fromLatin1(panelName));
    auto* h = new QHBoxLayout(c.line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    c.label = MakeLabel(c.line, labelName, QString::fromLatin1(caption));
    KeepWrappedTextWhole(c.label);
    c.field = MakeResultField(c.line, QString::fromLatin1(fieldName));
    // The label takes stretch 1, which pushes the field and the unit to the right edge, so every
    // line aligns there.
    h->addWidget(c.label, 1);
    if (unitName) {
        c.field->setFixedWidth(NumberWidth);
        c.field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(c.field);
        c.unit = MakeResultUnit(c.line, QString::fromLatin1(unitName));
        h->addWidget(c.unit);
    }
    else {
        // A text line gets no unit button, and its null unit is how FitTextFields picks out the
        // text lines.
        c.field->setFixedWidth(TextWidth);
        h->addWidget(c.field);
    }
    m_layout->addWidget(c.line);
    // The returned TLine copies the widget pointers; the widgets themselves belong to this block
    // through their parents.
    return c;
}

// Lines that show and hide together move into one panel.
QWidget* TConditionBlock::Group(const char* name, std::initializer_list<TLine*> lines)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(name);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(3);
    for (TLine* c : lines) {
        // The line is taken out of m_layout before it is reparented, so the column keeps no item
        // for a widget that now lives in the panel.
        m_layout->removeWidget(c->line);
        c->line->setParent(panel);
        box->addWidget(c->line);
    }
    m_layout->addWidget(panel);
    return panel;
}

std::vector<TConditionBlock::TLine*> TConditionBlock::Lines()
{
    // All twenty lines in design order; the pointers point at members, so they stay valid for as
    // long as the block exists.
    return {&m_typeIn,   &m_applicationIn, &m_guideIn, &m_driveIn,   &m_mountingIn,
            &m_strokeIn, &m_temperatureIn, &m_fIn,     &m_mJig,      &m_ratioIn,
            &m_lIn,      &m_mIn,           &m_vIn,     &m_lxIn,      &m_lyIn,
            &m_lzIn,     &m_a1In,          &m_a2In,    &m_voltageIn, &m_motorTypeIn};
}

// Each number line's button is bound to its field with the family and the pair of ids from this
// table; the voltage and the text lines are not bound, so their fields only ever get text set
// directly.
void TConditionBlock::BindUnits(int family)
{
    const struct {
        TLine* line;
        int item;
        int list;
    } conditions[] = {{&m_strokeIn, 909, 940}, {&m_temperatureIn, 910, 950}, {&m_fIn, 911, 930},
                      {&m_mJig, 912, 920},     {&m_ratioIn, 913, 960},       {&m_lIn, 914, 940},
                      {&m_mIn, 915, 920},      {&m_vIn, 916, 910},           {&m_lxIn, 917, 940},
                      {&m_lyIn, 918, 940},     {&m_lzIn, 919, 940},          {&m_a1In, 920, 900},
                      {&m_a2In, 921, 900}};
    for (const auto& c : conditions)
        c.line->unit->BindTextField(family, c.item, c.line->field, c.list);
}

void TConditionBlock::Layout(int conditionCase, int mounting)
{
    using L = sizing::TConditionLine;
    // The pushing lines and the overhangs sit together on panels of their own.
    const auto widgetOf = [this](L line) -> QWidget* {
        // The three pushing lines map to one panel and the three overhang lines to another; a
        // value outside the switch falls through to nullptr and is skipped.
        switch (line) {
        case L::Type: return m_typeIn.line;
        case L::Application: return m_applicationIn.line;
        case L::Guide: return m_guideIn.line;
        case L::Drive: return m_driveIn.line;
        case L::Mounting: return m_mountingIn.line;
        case L::Stroke: return m_strokeIn.line;
        case L::Temperature: return m_temperatureIn.line;
        case L::PushingForce:
        case L::JigMass:
        case L::DutyRatio: return m_pnlLoadCondition1;
        case L::L: return m_lIn.line;
        case L::WorkMass: return m_mIn.line;
        case L::Speed: return m_vIn.line;
        case L::Lx:
        case L::Ly:
        case L::Lz: return m_pnlLoadCondition4;
        case L::Acceleration: return m_a1In.line;
        case L::Deceleration: return m_a2In.line;
        case L::Voltage: return m_voltageIn.line;
        case L::MotorType: return m_motorTypeIn.line;
        }
        return nullptr;
    };
    std::vector<QWidget*> order;
    // Duplicates are dropped and the first position is kept, so a panel appears once, where its
    // first line is listed: Type, Stroke, PushingForce, JigMass gives the type line, the stroke
    // line, then the pushing panel.
    for (L line : sizing::ConditionLines(conditionCase, mounting))
        if (QWidget* w = widgetOf(line); w && std::find(order.begin(), order.end(), w) == order.end())
            order.push_back(w);

    // Only these seven optional widgets are hidden; the other lines stay visible whether the case
    // lists them or not.
    for (QWidget* w : {m_guideIn.line, m_driveIn.line, m_pnlLoadCondition1, m_lIn.line, m_mIn.line,
                       m_vIn.line, m_pnlLoadCondition4})
        w->hide();
    // All listed widgets are removed first and then appended in turn, so they end up at the bottom
    // of the column in exactly this order, while unlisted widgets keep their places above them.
    for (QWidget* w : order)
        m_layout->removeWidget(w);
    for (QWidget* w : order) {
        m_layout->addWidget(w);
        // Showing after adding brings back any of the seven widgets hidden above that the case
        // lists.
        w->show();
    }
}

void TConditionBlock::Fill(const sizing::TConditionJudge& c, const sizing::TActuatorConditionStr& texts)
{
    // The display texts go in as given; nothing is formatted here.
    SetText(m_typeIn, texts.TypeText);
    SetText(m_applicationIn, texts.UseText);
    SetText(m_mountingIn, texts.MountingText);
    SetText(m_guideIn, texts.GuideText);
    SetText(m_driveIn, texts.DriveText);
    const struct {
        TLine* line;
        double value;
    } numbers[] = {{&m_strokeIn, c.Stroke}, {&m_temperatureIn, c.Temperature},
                   {&m_vIn, c.V},           {&m_lIn, c.L},
                   {&m_lxIn, c.Lx},         {&m_lyIn, c.Ly},
                   {&m_lzIn, c.Lz},         {&m_a1In, c.a1},
                   {&m_a2In, c.a2},         {&m_mIn, c.m},
                   {&m_mJig, c.m_jig},      {&m_fIn, c.F}};
    // Each number is handed to its unit button's SetValue rather than written into the field
    // directly.
    for (const auto& n : numbers)
        n.line->unit->SetValue(n.value);
    // The duty ratio's number is turned into text here with GeneralText and written straight into
    // its field.
    SetText(m_ratioIn, GeneralText(c.Time_Ratio));
    SetText(m_voltageIn, c.Voltage);
    SetText(m_motorTypeIn, c.MotorType);
    // Refitting after the texts change keeps the name fields wide enough for the new texts.
    FitTextFields();
}

void TConditionBlock::Clear()
{
    // Every field is emptied directly, number fields included, without going through the unit
    // buttons.
    for (TLine* line : Lines())
        SetText(*line, QString());
    // With empty texts the refit brings the text fields back to the narrowest common width, which
    // is at least TextWidth.
    FitTextFields();
}

void TConditionBlock::SetText(TLine& line, const QString& text)
{
    SetFieldText(line.field, text);
}

void TConditionBlock::FitTextFields()
{
    // The names (type, application, mounting...) are read whole: their fields
    // grow together to the longest, and the labels beside them wrap instead.
    int width = TextWidth;
    // For example, names needing 120 and 180 pixels set every text field to 180; if none needs
    // more than TextWidth, they all get TextWidth.
    for (const TLine* line : Lines())
        if (!line->unit) width = std::max(width, fittingWidth(line->field, line->field->text()));
    for (TLine* line : Lines())
        if (!line->unit) line->field->setFixedWidth(width);
}

void TConditionBlock::UnitClick(TSpeedButtonEx* button)
{
    // A button whose text field is not a line edit is ignored.
    const auto* edit = qobject_cast<const QLineEdit*>(button->TextField());
    if (!edit) return;
    // The text is read with the default QLocale; an empty, zero, negative or unreadable value
    // leaves the unit unchanged.
    const std::optional<double> v = sizing::ParseNumber(edit->text(), QLocale());
    if (v && *v > 0) button->NextUnit();
}

} // namespace gui
