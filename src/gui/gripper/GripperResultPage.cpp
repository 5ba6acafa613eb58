/*
 * Builds and fills the gripper result page. The left column holds the equipment and the thirteen
 * specification lines, the middle column the load-check table and the input values, and the right
 * column the motion-time panel. Enter always runs in the same order: bind the unit buttons, clear
 * every number, fill the inputs from the flow's condition, read the model row, then evaluate and
 * judge the loads. m_state records how far Enter got, and the later steps read it. Only Shown
 * allows printing, and the report takes the model texts when the state is Shown or Refused.
 */
#include "gui/gripper/GripperResultPage.h"

#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmStyleImg.h"
#include "gui/core/Panel.h"
#include "gui/core/ScreenServices.h"
#include "gui/core/SkinButton.h"
#include "gui/core/Theme.h"
#include "gui/gripper/GripperFlow.h"
#include "gui/gripper/GripperMotionPanel.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/report/FrmPrint.h"
#include "gui/result/FrmModelChange.h"
#include "gui/result/ResultFields.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/gripper/GripperConditions.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/report/GripperReport.h"
#include "sizing/report/PrintPara.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace gui {

namespace {

// Family is the family argument for every BindTextField call on this page.
constexpr int Family = sizing::GripperFamily;
// Common width for the value, allowed and ratio fields and for the input-value fields.
constexpr int ValueWidth = 70;
// Upper bound on the minimum width that FillFromRow gives a specification field.
constexpr int SpecFieldMostWidth = 220;
// Marks a field with no value. JudgementMessages also compares the force row's allowed text with
// it, so both uses must keep the same constant.
const QString DashText = QStringLiteral("-");

// Without a base class there is no language file, so the key itself comes back and the message box
// shows the raw key.
QString messageText(const QString& key)
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    return base ? base->Lan().MessageText(key) : key;
}

// Fixed-point text with the given number of decimals, for example fixed(3.14159, 2) gives "3.14".
QString fixed(double x, int decimals)
{
    return QString::number(x, 'f', decimals);
}

// One decimal and a percent sign, for example percent(87.04) gives "87.0%".
QString percent(double x)
{
    return fixed(x, 1) + QStringLiteral("%");
}

// A caption label passed through KeepWrappedTextWhole, used for the row names of the grids.
QLabel* captionLabel(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = MakeLabel(parent, name, text);
    KeepWrappedTextWhole(l);
    return l;
}

// The layout out-parameter is set to the card's new vertical layout, so callers must fill it only
// after this call returns.
QFrame* card(QWidget* parent, const char* name, QVBoxLayout*& layout)
{
    QFrame* c = MakeCard(parent, name);
    layout = new QVBoxLayout(c);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(4);
    return c;
}

} // namespace

// Creates every widget at once; nothing is filled in until Enter runs.
TGripperResultPage::TGripperResultPage(TGripperFlow& flow, QWidget* parent) : QWidget(parent), m_flow(flow)
{
    setObjectName("PgSelecteResult");
    Build();
}

// Lays out three columns stretched 4:5:5, with the buttons outside the scroll area.
void TGripperResultPage::Build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 8);
    outer->setSpacing(6);

    // The red notice stays hidden until ShowNotice gets a non-empty text.
    m_lblNotice = MakeLabel(this, "LblResultNotice", QString(), 13, true, QColor(176, 32, 32));
    m_lblNotice->setWordWrap(true);
    m_lblNotice->hide();
    outer->addWidget(m_lblNotice);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(8);
    {
        auto* left = new QVBoxLayout;
        left->setSpacing(8);
        left->addWidget(BuildEquipment());
        left->addWidget(BuildSpecifications());
        left->addStretch(1);
        columns->addLayout(left, 4);
    }
    {
        auto* middle = new QVBoxLayout;
        middle->setSpacing(8);
        middle->addWidget(BuildLoadTable());
        middle->addWidget(BuildInputValues());
        middle->addStretch(1);
        columns->addLayout(middle, 5);
    }
    {
        QVBoxLayout* l = nullptr;
        // card sets l to the motion card's layout, and the title and panel go into it.
        QFrame* c = card(this, "PnlMotionCard", l);
        l->addWidget(MakeCardTitle(c, "LblProperty", "Motion time"));
        m_motion = new TGripperMotionPanel(c);
        l->addWidget(m_motion, 1);
        columns->addWidget(c, 5);
    }
    // The page is taller than a small window: its body scrolls, the buttons stay.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("ScrResult");
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget makes the body follow the viewport width, so only vertical scrolling is
    // left for a tall page.
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    body->setObjectName("PnlResultBody");
    body->setLayout(columns);
    scroll->setWidget(body);
    // With autofill off on both the viewport and the body, the page background shows through the
    // scroll area.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Each call appends one button and a 6-pixel gap, so the call order below is the left-to-right
    // order.
    const auto makeButton = [this, buttons](const char* name, const QString& caption) {
        auto* b = new TSkinButton(this);
        b->setObjectName(name);
        b->setSkinButtonStyle(sbsBtn);
        b->setFixedSize(110, 30);
        b->setCaption(caption);
        b->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(b);
        buttons->addSpacing(6);
        return b;
    };
    m_skbSave = makeButton("SkbSave", "Save");
    m_skbPrint = makeButton("SkbPrint", "Print");
    m_skbReturn3 = makeButton("SkbReturn3", "Back");
    m_skbCancel = makeButton("SkbCancel", "Exit");
    outer->addLayout(buttons);
    // Back and Exit only re-emit the page's own signals for the owner to handle.
    connect(m_skbReturn3, &TSkinButton::clicked, this, &TGripperResultPage::returnClicked);
    connect(m_skbCancel, &TSkinButton::clicked, this, &TGripperResultPage::cancelClicked);
    connect(m_skbPrint, &TSkinButton::clicked, this, &TGripperResultPage::SkbPrintClick);
    // Saving goes to the flow, which gets the top-level window as the dialog parent.
    connect(m_skbSave, &TSkinButton::clicked, this, [this] { m_flow.SaveHistory(window()); });
    // Runs only after all four buttons exist, because it sets Save and Print.
    ResetSaveAndPrint();
}

// The equipment card shows the model, controller, setting software, teaching box and the series
// picture.
QWidget* TGripperResultPage::BuildEquipment()
{
    QVBoxLayout* l = nullptr;
    QFrame* c = card(this, "PnlEquipment", l);
    m_pnlSelectMachine = MakeHeadingPanel(c, "PnlSelectMachine", "Selected equipment");
    l->addWidget(m_pnlSelectMachine);
    // The two titles of the panel, as the language file gives them.
    m_panChrst1 = MakeHeadingPanel(c, "panChrst1", "Selected equipment");
    m_panChrst2 = MakeHeadingPanel(c, "panChrst2", "Checked equipment");
    m_panChrst1->hide();
    m_panChrst2->hide();

    auto* g = new QGridLayout;
    g->setVerticalSpacing(3);
    g->addWidget(MakeLabel(c, "LblDevice", "Device", 12, true), 0, 0);
    g->addWidget(MakeLabel(c, "LblNumber", "Model number", 12, true), 0, 1);
    const auto line = [&](int row, const char* label, const char* caption, const char* field) {
        g->addWidget(captionLabel(c, label, QString::fromLatin1(caption)), row, 0);
        QLineEdit* f = MakeResultField(c, field);
        g->addWidget(f, row, 1);
        return f;
    };
    m_retModelNo = line(1, "LblModel_No", "Gripper", "RetModel_No");
    m_retController = line(2, "LblController", "Controller", "RetController");
    // Sits beside the controller field. FillFromRow enables it only when a controller text is
    // present.
    m_sbChange = new QToolButton(c);
    m_sbChange->setObjectName("sbChange");
    m_sbChange->setText("...");
    m_sbChange->setFixedHeight(ResultFieldHeight);
    g->addWidget(m_sbChange, 2, 2);
    m_retSoftware = line(3, "LblSoftware", "Setting software", "RetSoftware");
    m_retTeachingBox = line(4, "LblTeaching_box", "Teaching box", "RetTeaching_box");
    g->setColumnStretch(1, 1);
    l->addLayout(g);

    auto* pictureRow = new QHBoxLayout;
    m_imgMs = new QLabel(c);
    m_imgMs->setObjectName("ImgMs");
    m_imgMs->setProperty(PictureProperty, true);
    m_imgMs->setFixedSize(120, 84);
    m_imgMs->setScaledContents(true);
    pictureRow->addWidget(m_imgMs);
    m_sbSilSelect = new QToolButton(c);
    m_sbSilSelect->setObjectName("sbSilSelect");
    m_sbSilSelect->setText("...");
    pictureRow->addWidget(m_sbSilSelect, 0, Qt::AlignBottom);
    pictureRow->addStretch(1);
    l->addLayout(pictureRow);

    connect(m_sbChange, &QToolButton::clicked, this, &TGripperResultPage::SbChangeClick);
    connect(m_sbSilSelect, &QToolButton::clicked, this, &TGripperResultPage::SbSilSelectClick);
    return c;
}

// One row for each of the 13 GripperSpecLines entries. The count has to match m_specs and the loop
// in FillFromRow.
QWidget* TGripperResultPage::BuildSpecifications()
{
    QVBoxLayout* l = nullptr;
    QFrame* c = card(this, "PnlSpecifications", l);
    l->addWidget(MakeCardTitle(c, "LblSpecifications", "Specifications"));
    auto* g = new QGridLayout;
    g->setVerticalSpacing(2);
    for (int i = 0; i < 13; ++i) {
        const sizing::TGripperSpecLine& s = sizing::GripperSpecLines[std::size_t(i)];
        auto* names = new QVBoxLayout;
        names->setSpacing(0);
        names->addWidget(captionLabel(c, s.Label1, QString::fromLatin1(s.Caption)));
        // The second caption line starts empty. AlignTwoLineLabels hides a label named with a "2"
        // suffix while its text is still blank.
        if (s.Label2) names->addWidget(captionLabel(c, s.Label2, QString()));
        g->addLayout(names, i, 0);
        m_specs[i] = MakeResultField(c, s.Field);
        g->addWidget(m_specs[i], i, 1, Qt::AlignTop);
        QLabel* unit = MakeLabel(c, s.UnitLabel().toLatin1().constData(), QString::fromUtf8(s.Unit), 12,
                                 false, MutedColour);
        g->addWidget(unit, i, 2, Qt::AlignTop);
    }
    g->setColumnStretch(1, 1);
    l->addLayout(g);
    return c;
}

// Column 4 has no header because it holds the unit button of the allowed value, next to the field
// it belongs to.
QWidget* TGripperResultPage::BuildLoadTable()
{
    QVBoxLayout* l = nullptr;
    QFrame* c = card(this, "PnlLoadTable", l);
    l->addWidget(MakeCardTitle(c, "LblDetermine", "Load check"));
    auto* head = new QHBoxLayout;
    m_pnlResultTitle = MakeHeadingPanel(c, "PnlResultTitle", "Result");
    head->addWidget(m_pnlResultTitle, 1);
    m_pnlResultTitle1 = MakeHeadingPanel(c, "PnlResultTitle1", "Selection result");
    m_pnlResultTitle2 = MakeHeadingPanel(c, "PnlResultTitle2", "Check result");
    m_pnlResultTitle1->hide();
    m_pnlResultTitle2->hide();
    l->addLayout(head);
    // The overall verdict of a check, on a line of its own under the title so
    // that a translated sentence shows whole.
    const auto verdict = [&](const char* name, const QString& caption, const QColor& colour) {
        auto* p = MakeHeadingPanel(c, name, caption);
        SetColour(p, QPalette::WindowText, colour);
        p->hide();
        l->addWidget(p);
        return p;
    };
    // Both verdict panels start hidden, and only ShowVerdict in check mode shows one of them.
    m_pnlOk = verdict("PnlOk", "OK", QColor(20, 110, 40));
    m_pnlNG = verdict("PnlNG", "NG", QColor(190, 20, 20));

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    g->addWidget(MakeLabel(c, "LblContent", "Item", 12, true), 0, 0);
    g->addWidget(MakeLabel(c, "LblUnit", "Unit", 12, true), 0, 1);
    g->addWidget(MakeLabel(c, "LblValue", "Value", 12, true), 0, 2);
    g->addWidget(MakeLabel(c, "LblMax", "Allowed", 12, true), 0, 3);
    g->addWidget(MakeLabel(c, "LblRate", "Ratio", 12, true), 0, 5);
    // Rows in the order of the m_rows indices: force, span, vertical load, then the three moments.
    struct {
        const char* name;
        const char* caption;
        const char* value;
        const char* max;
        const char* rate;
    } specs[RowCount] = {
        {"LblContent1", "Gripping force", "RetValue1", "RetMax1", "RetRate1"},
        {"LblContent2", "L+H", "RetValue2", "RetMax2", "RetRate2"},
        {"LblMoment1", "Vertical load", "RetCalValue1", "RetCalMax1", "RetCalRate1"},
        {"LblMoment2", "Pitch moment", "RetCalValue2", "RetCalMax2", "RetCalRate2"},
        {"LblMoment3", "Yaw moment", "RetCalValue3", "RetCalMax3", "RetCalRate3"},
        {"LblMoment4", "Roll moment", "RetCalValue4", "RetCalMax4", "RetCalRate4"},
    };
    for (int i = 0; i < RowCount; ++i) {
        TLoadRow& r = m_rows[i];
        const int row = i + 1;
        // One line per row: the name column takes the width of its longest name.
        r.name = MakeLabel(c, specs[i].name, QString::fromLatin1(specs[i].caption));
        r.unit = MakeResultUnit(c, QStringLiteral("SBUnit%1").arg(row));
        r.value = MakeResultField(c, specs[i].value, ValueWidth);
        r.allowed = MakeResultField(c, specs[i].max, ValueWidth);
        r.unitMax = MakeResultUnit(c, QStringLiteral("SBUnitMax%1").arg(row));
        r.rate = MakeResultField(c, specs[i].rate, ValueWidth);
        // Judgement buttons start hidden and disabled. Enter shows them only in check mode, and
        // Judge sets their look.
        r.judge = new QToolButton(c);
        r.judge->setObjectName(QStringLiteral("SBShuoming%1").arg(row));
        r.judge->setFixedSize(40, ResultFieldHeight);
        r.judge->hide();
        r.judge->setEnabled(false);
        g->addWidget(r.name, row, 0);
        g->addWidget(r.unit, row, 1);
        g->addWidget(r.value, row, 2);
        g->addWidget(r.allowed, row, 3);
        g->addWidget(r.unitMax, row, 4);
        g->addWidget(r.rate, row, 5);
        g->addWidget(r.judge, row, 6);
        // The row index is captured by value, so each button reports its own row to
        // JudgementClick.
        connect(r.judge, &QToolButton::clicked, this, [this, i] { JudgementClick(i); });
        // Each allowed value follows its row's unit; the moments take no clicks at all.
        disconnect(r.unitMax, &QToolButton::clicked, r.unitMax, nullptr);
        // Indexes 3 to 5 are the moment rows, whose value unit is frozen as well.
        if (i >= 3) {
            disconnect(r.unit, &QToolButton::clicked, r.unit, nullptr);
        }
        else {
            TSpeedButtonEx* max = r.unitMax;
            // For the first three rows the allowed value follows the value's unit switch one step
            // at a time. While the allowed field shows "-" its button is disabled, so it stays
            // put.
            connect(r.unit, &TSpeedButtonEx::unitSwitched, max, [max] {
                if (max->isEnabled()) max->NextUnit();
            });
        }
    }
    g->setColumnStretch(0, 1);
    l->addLayout(g);
    return c;
}

// The input-value card repeats the entered conditions. The model row is shown only in check mode,
// through SetModeTitles.
QWidget* TGripperResultPage::BuildInputValues()
{
    QVBoxLayout* l = nullptr;
    QFrame* c = card(this, "PnlNumberData_in", l);
    l->addWidget(MakeCardTitle(c, "PnlInputValue", "Input values"));
    auto* g = new QGridLayout;
    g->setVerticalSpacing(2);
    int row = 0;
    m_pnlModelIn = new QWidget(c);
    m_pnlModelIn->setObjectName("PnlModel_in");
    {
        auto* h = new QHBoxLayout(m_pnlModelIn);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(captionLabel(m_pnlModelIn, "LblModel_in", "Model"), 1);
        m_retModelIn = MakeResultField(m_pnlModelIn, "RetModel_in", 160);
        h->addWidget(m_retModelIn);
    }
    l->addWidget(m_pnlModelIn);
    // Each line fills one grid row and moves row down. item and paraId are stored for BindUnits to
    // use later.
    const auto line = [&](TInputLine& in, const char* label, const char* caption, const char* field,
                          const char* unit, int item, int paraId) {
        in.label = captionLabel(c, label, QString::fromLatin1(caption));
        in.field = MakeResultField(c, field, ValueWidth);
        in.item = item;
        in.paraId = paraId;
        g->addWidget(in.label, row, 0);
        g->addWidget(in.field, row, 1);
        if (unit) {
            in.unit = MakeResultUnit(c, unit);
            g->addWidget(in.unit, row, 2);
        }
        ++row;
    };
    // A group heading takes a whole row across the three columns.
    const auto group = [&](const char* name, const char* caption) {
        g->addWidget(MakeLabel(c, name, QString::fromLatin1(caption), 12, true), row++, 0, 1, 3);
    };
    line(m_strIn, "LblSTR_in", "Stroke", "RetSTR_in", "SBSTR_in", 908, 1140);
    line(m_weightIn, "LblWEIGHT_in", "Work mass", "RetWEIGHT_in", "SBWEIGHT_in", 909, 1150);
    line(m_handIn, "LblHAND_in", "Gripping force", "RetHAND_in", "SBHAND_in", 910, 1160);
    // Friction has no unit button, so its unit stays unset. BindUnits leaves it out, and Dash
    // checks for the missing button.
    line(m_friIn, "LblFRI_PRAR_in", "Friction coefficient", "RetFRI_PRAR_in", nullptr, 0, 0);
    line(m_handLenIn, "LblHAND_LEN_in", "Gripping point L", "RetHAND_LEN_in", "SBHAND_LEN_in", 911, 1170);
    line(m_handStrIn, "LblHAND_STR_in", "Overhang H", "RetHAND_STR_in", "SBHAND_STR_in", 912, 1180);
    group("LblVertical_Load_in", "Vertical load");
    line(m_fvIn, "LblFV_in", "Load Fv", "RetFV_in", "SBFV_in", 913, 1190);
    group("LblMoment_Pitch_in", "Pitch moment");
    line(m_mpFIn, "LblMP_F_in", "Force F", "RetMP_F_in", "SBMP_F_in", 914, 1200);
    line(m_mpLIn, "LblMP_L_in", "Distance L", "RetMP_L_in", "SBMP_L_in", 915, 1210);
    group("LblMoment_Yaw_in", "Yaw moment");
    line(m_myFIn, "LblMY_F_in", "Force F", "RetMY_F_in", "SBMY_F_in", 916, 1220);
    line(m_myHIn, "LblMY_H_in", "Distance H", "RetMY_H_in", "SBMY_H_in", 917, 1230);
    group("LblMoment_Role_in", "Roll moment");
    line(m_mrFIn, "LblMR_F_in", "Force F", "RetMR_F_in", "SBMR_F_in", 918, 1240);
    line(m_mrLIn, "LblMR_L_in", "Distance L", "RetMR_L_in", "SBMR_L_in", 919, 1250);
    g->setColumnStretch(0, 1);
    l->addLayout(g);
    return c;
}

// Runs at each Enter. It binds each input unit to its field, and each load row's value and allowed
// units to the same (item, paraId) pair so both show one unit.
void TGripperResultPage::BindUnits()
{
    for (TInputLine* in : {&m_strIn, &m_weightIn, &m_handIn, &m_handLenIn, &m_handStrIn, &m_fvIn, &m_mpFIn,
                           &m_mpLIn, &m_myFIn, &m_myHIn, &m_mrFIn, &m_mrLIn})
        in->unit->BindTextField(Family, in->item, in->field, in->paraId);
    // Pairs follow the m_rows order. The three moment rows share one pair, with item 0.
    const std::array<std::pair<int, int>, RowCount> rows = {
        {{905, 1020}, {906, 1030}, {907, 1020}, {0, 1040}, {0, 1040}, {0, 1040}}};
    for (int i = 0; i < RowCount; ++i) {
        m_rows[i].unit->BindTextField(Family, rows[i].first, m_rows[i].value, rows[i].second);
        m_rows[i].unitMax->BindTextField(Family, rows[i].first, m_rows[i].allowed, rows[i].second);
    }
}

// findChild searches the whole page, including the motion panel, for the label with a "2" suffix.
// It only ever hides; nothing here shows such a label again.
void TGripperResultPage::AlignTwoLineLabels()
{
    for (const char* pair : {"LblOABegin", "LblGB_NS", "LblSHOCK", "LblPOWER_MIN", "LblPOWER_MAX"}) {
        auto* second = findChild<QLabel*>(QString::fromLatin1(pair) + QLatin1Char('2'));
        if (second && second->text().trimmed().isEmpty()) second->hide();
    }
}

void TGripperResultPage::ResetSaveAndPrint()
{
    // Printing needs a model's numbers; saving is there when the work has a
    // history file to write.
    m_skbPrint->setEnabled(false);
    // When saving is possible, the hint and tooltip are left as they were.
    const bool saves = m_flow.SavesHistory();
    m_skbSave->setEnabled(saves);
    if (!saves) {
        const QString noSave = QStringLiteral("Saving comes with the history file.");
        m_skbSave->setHint(noSave);
        m_skbSave->setToolTip(noSave);
    }
}

// Printing happens only after a completed evaluation.
void TGripperResultPage::SkbPrintClick()
{
    if (m_state != TState::Shown) return;
    // Edited motion values are worked out first: the report shows their times.
    if (m_motion->CalculateEnabled()) {
        m_motion->SBCalculateClick();
        if (m_motion->CalculateEnabled()) return;
    }
    // The report data is built at the moment of printing, so it includes the motion result just
    // worked out.
    TFrmPrint dialog(ReportData(), window());
    dialog.exec();
}

// Copies the caption for the mode from a hidden heading panel. The model input line is visible
// only in check mode, and Print is disabled again through ResetSaveAndPrint.
void TGripperResultPage::SetModeTitles(bool check)
{
    m_pnlSelectMachine->setCaption((check ? m_panChrst2 : m_panChrst1)->Caption());
    m_pnlResultTitle->setCaption((check ? m_pnlResultTitle2 : m_pnlResultTitle1)->Caption());
    m_pnlModelIn->setVisible(check);
    ResetSaveAndPrint();
}

// An empty text hides the notice; any other text shows it.
void TGripperResultPage::ShowNotice(const QString& text)
{
    m_lblNotice->setText(text);
    m_lblNotice->setVisible(!text.isEmpty());
}

// Returns every field, judgement and flag to empty so that a new Enter starts from nothing. The
// two force flags are cleared because JudgementMessages reads them.
void TGripperResultPage::ClearNumbers()
{
    m_skbPrint->setEnabled(false);
    for (QLineEdit* f : {m_retModelNo, m_retController, m_retSoftware, m_retTeachingBox, m_retModelIn})
        f->clear();
    for (QLineEdit* f : m_specs)
        f->clear();
    for (TLoadRow& r : m_rows) {
        for (QLineEdit* f : {r.value, r.allowed, r.rate})
            f->clear();
        // Resets the row's look to passed before the button is hidden.
        ShowJudgement(false, r.name, r.judge, r.unit, r.value, r.allowed, r.rate);
        // A row left unjudged says so like the other fields without a value.
        r.judge->setText(DashText);
        r.judge->hide();
    }
    for (TInputLine* in : {&m_strIn, &m_weightIn, &m_handIn, &m_friIn, &m_handLenIn, &m_handStrIn, &m_fvIn,
                           &m_mpFIn, &m_mpLIn, &m_myFIn, &m_myHIn, &m_mrFIn, &m_mrLIn})
        in->field->clear();
    m_imgMs->clear();
    m_pnlOk->hide();
    m_pnlNG->hide();
    m_sbChange->setEnabled(false);
    // Without an evaluation, ReportData leaves it out unless the state becomes Shown again.
    m_evaluation.reset();
    m_forceAtPointFailed = false;
    m_minimumForceFailed = false;
}

// The model row into QueryResult, standing on it. False with the page's state
// set when there is none.
bool TGripperResultPage::ReadModelRow()
{
    sizing::TGripperContext& ctx = m_flow.Engine();
    const sizing::TGurippaCondition& c = m_flow.Condition();
    // Selection mode: the engine picks the model from the condition.
    if (!m_flow.CheckMode()) {
        m_modelNo = sizing::PickGripperModel(ctx);
        if (ctx.Failed()) {
            // A failure with no query error text is a refusal by the engine itself (Refused);
            // otherwise the query broke (Failed).
            m_state = ctx.QueryFailure.isEmpty() ? TState::Refused : TState::Failed;
            return false;
        }
        // No failure but no model number means no model fits, so the state is NoModel.
        if (m_modelNo.isEmpty()) {
            m_state = TState::NoModel;
            return false;
        }
        return true;
    }
    // Check mode looks up the model named in the condition. Any old failure is cleared first so it
    // does not decide the state of this query.
    m_modelNo = c.Model;
    ctx.ClearFailure();
    if (!ctx.ExecuteQuery(sizing::GripperModelSql(c.Model))) {
        // A failed query with no error text is treated as a missing model rather than a query
        // fault.
        m_state = ctx.QueryFailure.isEmpty() ? TState::NoModel : TState::Failed;
        return false;
    }
    // A query that returns no rows also means the model is not in the table.
    if (ctx.QueryResult.eof()) {
        m_state = TState::NoModel;
        return false;
    }
    return true;
}

// Copies the equipment and specification texts of the current query row into the fields, and keeps
// them in m_modelTexts for the report.
void TGripperResultPage::FillFromRow()
{
    const sizing::DataTable& row = m_flow.Engine().QueryResult;
    m_modelTexts = sizing::TGripperModelTexts::FromRow(row);
    SetFieldText(m_retModelNo, row.asString("Model_No").trimmed());
    SetFieldText(m_retController, row.asString("Con").trimmed());
    SetFieldText(m_retSoftware, row.asString("Set_Soft").trimmed());
    SetFieldText(m_retTeachingBox, row.asString("Teach_Box").trimmed());
    for (int i = 0; i < 13; ++i) {
        const QString& text = m_modelTexts.Specs[std::size_t(i)];
        SetFieldText(m_specs[i], text);
        // The column widens for a long range with a note, up to a limit; beyond
        // it the whole text shows on pointing.
        const QFontMetrics metrics(m_specs[i]->font());
        // Width is the text advance plus 12, capped. For example, 100 px gives 112 and 300 px
        // gives 220, and the tooltip then shows the full text.
        m_specs[i]->setMinimumWidth(std::min(SpecFieldMostWidth, metrics.horizontalAdvance(text) + 12));
        m_specs[i]->setToolTip(text);
    }
    m_sbChange->setEnabled(!m_retController->text().isEmpty());
}

// BindUnits must come before FillInputValues and the row values, because the values are set
// through the unit buttons bound to the fields.
void TGripperResultPage::Enter(const QPixmap& seriesPicture, const std::array<bool, 4>& loadsChecked)
{
    BindUnits();
    AlignTwoLineLabels();
    ClearNumbers();
    m_loadsChecked = loadsChecked;
    ShowNotice(QString());
    const bool check = m_flow.CheckMode();
    const sizing::TGurippaCondition& c = m_flow.Condition();
    m_imgMs->setPixmap(seriesPicture);
    // The QDPB series has no overhang, so its span row is named "L". JudgementMessages and
    // FillInputValues treat this series the same way.
    m_rows[sizing::GripRowSpan].name->setText(c.Series == QLatin1String("QDPB") ? QStringLiteral("L")
                                                                                : QStringLiteral("L+H"));
    // The inputs are filled before the model is read, so they show even when no model is found.
    FillInputValues(loadsChecked);

    // With no model the motion panel gets only its own limits. The notice depends on the state,
    // and only a query fault also opens a message box.
    if (!ReadModelRow()) {
        m_motion->Enter(std::nullopt);
        if (m_state == TState::Failed)
            ShowNotice(sizing::QueryErrorText());
        else if (m_state == TState::Refused)
            ShowNotice(m_flow.Engine().FailureText());
        else if (check)
            ShowNotice(QStringLiteral("The model %1 is not in the product table: nothing can be judged.")
                           .arg(c.Model.trimmed()));
        else
            ShowNotice(QStringLiteral("No model of the series suits these conditions."));
        if (m_state == TState::Failed)
            ShowMessageBox(sizing::QueryErrorText(), sizing::QueryErrorCaption(), mkInformation, true, 1,
                           sizing::DialogButtonCaptions(), mbOK, window());
        return;
    }

    const sizing::DataTable& table = m_flow.Engine().QueryResult;
    // The motion limits are speed, stroke and the two pushing-speed bounds of the row, read before
    // FillFromRow.
    const sizing::TGripperMotionRow motionRow{table.asFloat("SP_MAX"), table.asFloat("STR_ALL"),
                                              table.asFloat("OA_SP_MIN"), table.asFloat("OA_SP_MAX")};
    const double fvAll = table.asFloat("FV_ALL");
    FillFromRow();
    // The allowed vertical load goes through the unit button so it shows in the row's unit. The
    // moment limits go in as the table's raw text.
    m_rows[sizing::GripRowVertical].unitMax->SetValue(fvAll);
    const char* const momentColumns[3] = {"MP_ALL", "MY_ALL", "MR_ALL"};
    for (int i = 0; i < 3; ++i)
        m_rows[sizing::GripRowPitch + i].allowed->setText(table.asString(momentColumns[i]).trimmed());

    sizing::TGripperContext& ctx = m_flow.Engine();
    (void)sizing::TraceGripJudgement(ctx, c);
    // An empty result carries an error text, which becomes the notice when the state is Refused.
    const auto evaluation = sizing::EvaluateGripperModel(ctx, c);
    // The motion panel gets the row before the evaluation is checked, so motion times still work
    // when the load check fails.
    m_motion->Enter(motionRow);
    if (!evaluation) {
        // The load numbers are cleared, but a Refused state still lets the report include the
        // model texts.
        m_state = ctx.QueryFailure.isEmpty() ? TState::Refused : TState::Failed;
        for (TLoadRow& r : m_rows)
            for (QLineEdit* f : {r.value, r.allowed, r.rate})
                f->clear();
        ShowNotice(m_state == TState::Failed ? sizing::QueryErrorText() : evaluation.error());
        return;
    }
    m_evaluation = *evaluation;
    // This is the only place Print is enabled and the state becomes Shown.
    m_state = TState::Shown;
    m_skbPrint->setEnabled(true);
    // ShowVerdict counts a row only when its judge button is visible, so visibility is set before
    // FillLoadTable and ShowVerdict comes last.
    for (TLoadRow& r : m_rows)
        r.judge->setVisible(check);
    FillLoadTable(*evaluation, loadsChecked);
    ShowVerdict();
}

// Disables the unit button so it cannot try to convert the dash.
void TGripperResultPage::Dash(TInputLine& line)
{
    line.field->setText(DashText);
    if (line.unit) line.unit->setEnabled(false);
}

// Each call re-enables all twelve unit buttons first, which undoes the dashes of an earlier Enter.
void TGripperResultPage::FillInputValues(const std::array<bool, 4>& loadsChecked)
{
    const sizing::TGurippaCondition& c = m_flow.Condition();
    SetFieldText(m_retModelIn, c.Model);
    const std::pair<TInputLine*, double> values[] = {
        {&m_strIn, c.Stroke},       {&m_weightIn, c.Mass}, {&m_handIn, c.Grasp}, {&m_handLenIn, c.GraspPoint},
        {&m_handStrIn, c.Overhang}, {&m_fvIn, c.Fv},       {&m_mpFIn, c.MP_F},   {&m_mpLIn, c.MP_L},
        {&m_myFIn, c.MY_F},         {&m_myHIn, c.MY_H},    {&m_mrFIn, c.MR_F},   {&m_mrLIn, c.MR_L}};
    for (const auto& [line, value] : values) {
        line->unit->SetValue(value);
        line->unit->setEnabled(true);
    }
    m_friIn.field->setText(GeneralText(c.Friction));
    // With friction the gripping-force input is dashed; without it, the mass and friction inputs
    // are dashed.
    if (c.UseFriction) {
        Dash(m_handIn);
    }
    else {
        Dash(m_weightIn);
        Dash(m_friIn);
    }
    // Group order matches loadsChecked: vertical load, pitch, yaw, roll.
    const std::array<std::vector<TInputLine*>, 4> groups = {
        {{&m_fvIn}, {&m_mpFIn, &m_mpLIn}, {&m_myFIn, &m_myHIn}, {&m_mrFIn, &m_mrLIn}}};
    // For QDPB the overhang and all four load groups show "-" whatever was checked.
    const bool threeFinger = c.Series == QLatin1String("QDPB");
    if (threeFinger) Dash(m_handStrIn);
    for (int g = 0; g < 4; ++g)
        if (threeFinger || !loadsChecked[g])
            for (TInputLine* line : groups[g])
                Dash(*line);
}

// Fills the span, the four external loads and the gripping force, judging each row where the
// evaluation gives a verdict.
void TGripperResultPage::FillLoadTable(const sizing::TGripEvaluation& e,
                                       const std::array<bool, 4>& loadsChecked)
{
    const bool check = m_flow.CheckMode();
    const sizing::TGurippaCondition& c = m_flow.Condition();

    // Span: the allowed L + H where the mode shows it.
    TLoadRow& span = m_rows[sizing::GripRowSpan];
    span.unit->SetValue(e.Span);
    // With friction the ratio P must be between 0 and 100, otherwise between 40 and 100. For
    // example, P = 35 without friction is out of range.
    const bool ratioInRange = c.UseFriction ? e.P >= 0 && e.P <= 100 : e.P >= 40 && e.P <= 100;
    // A J of -1, or an out-of-range ratio in check mode, leaves the allowed span as "-".
    if (e.J != -1 && (!check || ratioInRange)) {
        span.unitMax->setEnabled(true);
        span.unitMax->SetValue(e.J);
    }
    else {
        span.allowed->setText(DashText);
        span.unitMax->setEnabled(false);
    }
    span.rate->setText(DashText);
    // Without a verdict the span row keeps the look that ClearNumbers gave it.
    if (e.Rows[sizing::GripRowSpan].Verdict != sizing::TGripVerdict::None)
        Judge(sizing::GripRowSpan, e.Rows[sizing::GripRowSpan].Verdict == sizing::TGripVerdict::NG);

    // The external loads: the model's limit, or "-" where it has none.
    for (int i = sizing::GripRowVertical; i <= sizing::GripRowRoll; ++i) {
        TLoadRow& r = m_rows[i];
        const sizing::TGripLoadRow& row = e.Rows[i];
        // A row with no data shows "-" in all three fields and is not judged.
        if (row.Empty) {
            for (QLineEdit* f : {r.value, r.allowed, r.rate})
                f->setText(DashText);
            continue;
        }
        r.value->setText(fixed(row.Value, 2));
        // Only the vertical load is set through its unit button. The moments are written as fixed
        // text with two decimals.
        if (i == sizing::GripRowVertical) r.unit->SetValue(row.Value);
        r.rate->setText(percent(row.Rate));
        if (row.Verdict != sizing::TGripVerdict::None) Judge(i, row.Verdict == sizing::TGripVerdict::NG);
    }

    // Gripping force.
    TLoadRow& force = m_rows[sizing::GripRowForce];
    force.unit->SetValue(e.Freq);
    m_forceAtPointFailed = !e.ForceAtPointPassed;
    // The minimum-force check counts as failed only when it was actually made and came out false.
    m_minimumForceFailed = e.MinimumForcePassed.has_value() && !*e.MinimumForcePassed;
    // Without a positive allowed force the row shows "-" and is always judged NG.
    if (e.R > 0) {
        force.unitMax->setEnabled(true);
        force.unitMax->SetValue(e.R);
        force.rate->setText(percent(e.P));
        Judge(sizing::GripRowForce, m_forceAtPointFailed || m_minimumForceFailed);
    }
    else {
        force.allowed->setText(DashText);
        force.unitMax->setEnabled(false);
        force.rate->setText(DashText);
        Judge(sizing::GripRowForce, true);
    }

    // A load that was not given shows no numbers; its judgement above stays.
    for (int g = 0; g < 4; ++g) {
        TLoadRow& r = m_rows[sizing::GripRowVertical + g];
        r.unit->setEnabled(loadsChecked[g]);
        // The allowed value of a load that was not given shows "-" as well: its
        // unit button rests with the row's.
        r.unitMax->setEnabled(loadsChecked[g]);
        // This runs after the judgements, so dashes replace the numbers while the NG or OK look
        // remains.
        if (!loadsChecked[g])
            for (QLineEdit* f : {r.value, r.allowed, r.rate})
                f->setText(DashText);
    }
}

// Applies the judged or passed look to every widget of one row.
void TGripperResultPage::Judge(int row, bool ng)
{
    TLoadRow& r = m_rows[row];
    ShowJudgement(ng, r.name, r.judge, r.unit, r.value, r.allowed, r.rate);
}

// In selection mode neither verdict panel is shown, because ClearNumbers hid both.
void TGripperResultPage::ShowVerdict()
{
    if (!m_flow.CheckMode()) return;
    bool ng = false;
    for (const TLoadRow& r : m_rows)
        ng = ng || (r.judge->isVisibleTo(this) && r.judge->isEnabled());
    m_pnlNG->setVisible(ng);
    m_pnlOk->setVisible(!ng);
}

// Reports the verdict panel on show, and nothing when neither is shown, as in selection mode or
// without an evaluation.
std::optional<bool> TGripperResultPage::VerdictNG() const
{
    if (m_pnlNG->isVisibleTo(this)) return true;
    if (m_pnlOk->isVisibleTo(this)) return false;
    return std::nullopt;
}

QStringList TGripperResultPage::JudgementMessages(int row) const
{
    switch (row) {
    case sizing::GripRowForce: {
        // If the force row's allowed value is "-", the single explanation is the missing force.
        // Otherwise there is one key per failed check, so a passed row gives an empty list.
        if (m_rows[row].allowed->text() == DashText) return {QStringLiteral("MSGSHUOMING1")};
        QStringList keys;
        if (m_forceAtPointFailed) keys << QStringLiteral("MSGJUDGEFL");
        if (m_minimumForceFailed) keys << QStringLiteral("MSGJUDGEFA");
        return keys;
    }
    case sizing::GripRowSpan:
        // QDPB has its own span message, matching the "L" row name set in Enter.
        return {m_flow.Condition().Series == QLatin1String("QDPB") ? QStringLiteral("MSGJUDGELHB")
                                                                   : QStringLiteral("MSGJUDGELH")};
    case sizing::GripRowVertical: return {QStringLiteral("MSGJUDGEFV")};
    case sizing::GripRowPitch: return {QStringLiteral("MSGJUDGEMP")};
    case sizing::GripRowYaw: return {QStringLiteral("MSGJUDGEMY")};
    case sizing::GripRowRoll: return {QStringLiteral("MSGJUDGEMR")};
    default: return {};
    }
}

// Shows one warning box per message key, in order, titled with the row's name. An out-of-range row
// does nothing.
void TGripperResultPage::JudgementClick(int row)
{
    if (row < 0 || row >= RowCount) return;
    for (const QString& key : JudgementMessages(row))
        ShowMessageBox(messageText(key), m_rows[row].name->text(), mkWarning, true, 1,
                       sizing::DialogButtonCaptions(), mbOK, window());
}

// Opens the model-change dialog for the controller shown.
void TGripperResultPage::SbChangeClick()
{
    TFrmModelChange::ShowFor(m_retController->text(), this);
}

// Opens the series-picture dialog for the current work mode, language and series.
void TGripperResultPage::SbSilSelectClick()
{
    const sizing::TBaseClass& base = m_flow.App().Base();
    TFrmStyleImg dialog(m_flow.App().WorkMode(), base.Language, m_flow.Condition().Series, this);
    dialog.exec();
}

// --- report data --------------------------------------------------------------

QString TGripperResultPage::ChartFilePath()
{
    return sizing::WritableFile(QStringLiteral("ChartTime.bmp"));
}

// Fixed size of the chart drawn for the report.
QSize TGripperResultPage::ChartPictureSize()
{
    return {640, 300};
}

// Gathers everything the gripper report needs from the base class, the flow, this page and the
// motion panel.
sizing::TPrintPara TGripperResultPage::ReportData() const
{
    sizing::TBaseClass* base = sizing::BaseClass();
    sizing::TGripperReportSource source;
    if (base) {
        source.Lan = &base->Lan();
        source.Units = &base->UnitManage();
        source.SchemeId = base->DefaultSchemeID;
    }
    source.Title = m_flow.Host().WorkTitle();
    source.Check = m_flow.CheckMode();
    source.Condition = m_flow.Condition();
    source.LoadsChecked = m_loadsChecked;
    // A Refused model still has its row texts to report, while the evaluation is added only after
    // a completed judgement.
    if (m_state == TState::Shown || m_state == TState::Refused) source.Model = m_modelTexts;
    if (m_state == TState::Shown) source.Evaluation = m_evaluation;
    source.Motion = m_motion->Input();
    source.MotionResult = m_motion->Result();
    source.MotionTexts = m_motion->InputTexts();
    // Stores the current unit choice of every named unit button on the page, including those of
    // the motion panel, keyed by object name.
    for (const TSpeedButtonEx* unit : findChildren<TSpeedButtonEx*>())
        if (!unit->objectName().isEmpty()) source.UnitIndex.insert(unit->objectName(), unit->ItemIndex());

    const QString chartFile = ChartFilePath();
    const QImage chart = m_motion->ChartPicture(ChartPictureSize());
    // The chart file is attached only when the path is set, the picture exists and it saved as
    // BMP; otherwise the report has no chart.
    if (!chartFile.isEmpty() && !chart.isNull() && chart.save(chartFile, "BMP")) source.ChartFile = chartFile;
    return sizing::GripperReportData(source);
}

} // namespace gui
