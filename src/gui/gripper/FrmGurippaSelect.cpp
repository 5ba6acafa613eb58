/*
 * Builds the gripper selection screen as a three-page stack: use conditions, external loads on the
 * fingers, and the result page. Each value is typed into an editable combo box paired with a speed
 * button that binds it to a unit parameter of the gripper family, reads it and checks its limits;
 * m_fields holds these pairs in a fixed order. The Next buttons check the fields, copy them into
 * the flow's shared condition record, run the engine (selection mode) or the model's stroke query
 * (check mode), and move on. Series QDPB skips the load page. The first showing resets the screen,
 * can restore a saved work, and then replays the Next clicks.
 */
#include "gui/gripper/FrmGurippaSelect.h"

#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/PictureTools.h"
#include "gui/core/ScreenServices.h"
#include "gui/core/SkinButton.h"
#include "gui/core/Theme.h"
#include "gui/core/TranslateForm.h"
#include "gui/gripper/GripperFlow.h"
#include "gui/gripper/GripperMotionPanel.h"
#include "gui/gripper/GripperResultPage.h"
#include "gui/locale/FormState.h"
#include "gui/locale/SpeedButtonEx.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/gripper/GripperConditions.h"
#include "sizing/gripper/GripperEngine.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace gui {

namespace {

// Parameter family given to the unit manager and to every speed button binding; the parameter ids
// below are numbered within it.
constexpr int Family = sizing::GripperFamily;
// Pixel sizes of a value row; the model box later spans FieldWidth + 8 + UnitWidth, i.e. box, grid
// spacing and unit button.
constexpr int FieldWidth = 120;
constexpr int UnitWidth = 60;
constexpr int RowHeight = 26;
constexpr int SeriesPictureWidth = 150;
constexpr int SeriesPictureHeight = 105;
// Object names of the three series pictures, indexed like the series (0, 1, 2); LoadPictures also
// uses them as file names.
const char* const SeriesPictures[3] = {"ImgZ", "ImgF", "ImgS"};

// Falls back to the key itself when no base instance exists, so a message box still shows some
// text.
QString messageText(const QString& key)
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    return base ? base->Lan().MessageText(key) : key;
}

// Editable so a value can be typed, with NoInsert so typed values never grow the preset list; the
// fixed size keeps the rows aligned.
QComboBox* valueBox(QWidget* parent, const char* name)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(name);
    b->setEditable(true);
    b->setInsertPolicy(QComboBox::NoInsert);
    b->setFixedSize(FieldWidth, RowHeight);
    return b;
}

// PictureProperty makes translation treat the label as a picture rather than a caption, and
// eventFilter recognises series pictures by it; scaled contents stretch any file to the fixed w x
// h.
QLabel* picture(QWidget* parent, const char* name, int w, int h)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setProperty(PictureProperty, true);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(w, h);
    l->setScaledContents(true);
    // A thin border marks the picture's place even while its file is missing.
    l->setFrameShape(QFrame::Box);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, CardLineColour);
    l->setPalette(pal);
    return l;
}

// Returns the card's layout with its title already in place, so callers only append rows below it.
QVBoxLayout* cardLayout(QFrame* card, const char* titleName, const QString& title)
{
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(12, 10, 12, 12);
    v->setSpacing(6);
    v->addWidget(MakeCardTitle(card, titleName, title));
    return v;
}

// The caption is the design text; Translate replaces it when the language file has the button's
// .Caption key.
TSkinButton* skinButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new TSkinButton(parent);
    b->setObjectName(name);
    b->setSkinButtonStyle(sbsBtn);
    b->setFixedSize(120, 32);
    b->setCaption(caption);
    // The button takes the focus on the click, so a refused field reports once.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

// The object name is set before FormCreate because translation finds the screen's language element
// by it, and the history section is taken from it.
TFrmGurippaSelect::TFrmGurippaSelect(TGripperFlow& flow, QWidget* parent)
    : QWidget(parent), m_flow(flow), m_app(flow.App())
{
    setObjectName(QStringLiteral("FrmGurippaSelect"));
    FormCreate();
}

TFrmGurippaSelect::~TFrmGurippaSelect() = default;

// ---------------------------------------------------------------- building

void TFrmGurippaSelect::FormCreate()
{
    // Each entry names the value box, its unit button, its caption label and the tag that picks
    // its unit parameter in BindUnits. Order matters: indices 0 to 5 are the condition-page fields
    // checked by SkbNextClick, and index 6 onwards are the load fields that BuildLoadPage disables
    // and SkbNext2Click checks.
    m_fields = {
        {"CBStroke", "SBStroke", "LblStroke", 1},
        {"CBMass", "SBMass", "LblMass", 2},
        {"CBFriction", "SBFriction", "LblFriction", 3},
        {"CBGrasp", "SBGrasp", "LblGrasp", 4},
        {"CBGraspPoint", "SBGraspPoint", "LblGraspPoint", 5},
        {"CBOverhang", "SBOverhang", "LblOverhang", 6},
        {"RetFv", "SBFv", "KBVertical_Load", 7},
        {"RetMP_F", "SBMP_F", "KBMoment_Pitch", 8},
        {"RetMP_L", "SBMP_L", "KBMoment_Pitch", 9},
        {"RetMY_F", "SBMY_F", "KBMoment_Yaw", 10},
        {"RetMY_H", "SBMY_H", "KBMoment_Yaw", 11},
        {"RetMR_F", "SBMR_F", "KBMoment_Role", 12},
        {"RetMR_L", "SBMR_L", "KBMoment_Role", 13},
    };
    // Pages are added in a fixed order, which gives the stack indices: condition 0, loads 1,
    // result 2.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_nbPage = new QStackedWidget(this);
    m_nbPage->setObjectName("NBPage");
    m_nbPage->addWidget(BuildConditionPage());
    m_nbPage->addWidget(BuildLoadPage());
    m_resultPage = new TGripperResultPage(m_flow, m_nbPage);
    m_nbPage->addWidget(m_resultPage);
    outer->addWidget(m_nbPage);
    // The result page's Return steps back one page; its Cancel leaves for the main page like Exit.
    connect(m_resultPage, &TGripperResultPage::returnClicked, this, &TFrmGurippaSelect::ResultReturn);
    connect(m_resultPage, &TGripperResultPage::cancelClicked, this, &TFrmGurippaSelect::SkbExitClick);

    // The history file walks these, in this order.
    m_savable.section = objectName();
    // The section is the screen's objectName, so it reads "FrmGurippaSelect".
    m_savable.controls = {"CBSeries",     "CBStroke",        "SBStroke",   "CBMass",     "SBMass",
                          "CBFriction",   "SBFriction",      "CBGrasp",    "SBGrasp",    "CBGraspPoint",
                          "SBGraspPoint", "CBOverhang",      "SBOverhang", "RBFriction", "RBGrasp",
                          "CBModel",      "KBVertical_Load", "RetFv",      "SBFv",       "KBMoment_Pitch",
                          "RetMP_F",      "SBMP_F",          "RetMP_L",    "SBMP_L",     "KBMoment_Yaw",
                          "RetMY_F",      "SBMY_F",          "RetMY_H",    "SBMY_H",     "KBMoment_Role",
                          "RetMR_F",      "SBMR_F",          "RetMR_L",    "SBMR_L"};
    // Then the result page's in the order it builds them: its unit buttons and
    // the motion-time inputs with their mode.
    for (const QString& name : CollectSavableControls(m_resultPage).controls)
        if (!m_savable.controls.contains(name)) m_savable.controls << name;

    // Translation runs once all three pages exist, because it visits only the descendants present
    // at that time; widgets made later would keep their design text.
    Translate();
    // Limits narrowed by an earlier gripper screen are forgotten.
    m_app.Base().UnitManage().ReloadAllParameters(Family);
    // Bound after translation; in check mode the fixed check-mode ranges are then set on the
    // already bound buttons.
    LoadPictures();
    BindUnits();
    if (m_flow.CheckMode()) SetCheckModeLimits();
    m_nbPage->setCurrentIndex(PgCondition);
}

// Lays out caption, box and unit button in columns 0, 1 and 2 of the given row. The event filter
// catches the box's FocusOut to check the value. The text-change handler finds the field again by
// its box instead of holding a reference to it.
void TFrmGurippaSelect::AddValueRow(QWidget* panel, QGridLayout* grid, int row, TValueField& f,
                                    const QString& label, QWidget* caption)
{
    // Load rows pass their own indented label; condition rows get one named f.caption showing the
    // design text.
    if (!caption) caption = MakeLabel(panel, f.caption, label);
    f.captionWidget = caption;
    f.cb = valueBox(panel, f.box);
    f.sb = new TSpeedButtonEx(panel);
    f.sb->setObjectName(f.button);
    f.sb->setTag(f.tag);
    f.sb->setFixedSize(UnitWidth, RowHeight);
    grid->addWidget(caption, row, 0);
    grid->addWidget(f.cb, row, 1);
    grid->addWidget(f.sb, row, 2);
    InstallNumericFilter(f.cb, false, false);
    f.cb->installEventFilter(this);
    QComboBox* box = f.cb;
    connect(box, &QComboBox::currentTextChanged, this, [this, box] {
        if (TValueField* field = FieldOf(box)) ValueChanged(*field);
    });
}

// Two cards side by side, kept centred by stretches on both sides: series pictures on the left,
// use conditions on the right, with Next and Exit below.
QWidget* TFrmGurippaSelect::BuildConditionPage()
{
    auto* page = new QWidget(m_nbPage);
    page->setObjectName("PgCondition");
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(12, 10, 12, 10);
    outer->setSpacing(8);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addStretch(1);

    // Series pictures and the series' explanations.
    QFrame* left = MakeCard(page, "PnlSeriesCard");
    QVBoxLayout* lv = cardLayout(left, "LblSeriesTitle", "Series");
    auto* pictures = new QHBoxLayout;
    pictures->setSpacing(14);
    // Caption labels are named "LblImg" plus the caption, e.g. "LblImgQDPA" under picture ImgZ.
    const char* captions[3] = {"QDPA", "QDPC", "QDPB"};
    for (int i = 0; i < 3; ++i) {
        auto* cell = new QVBoxLayout;
        // Series pictures act as buttons: eventFilter turns a left click into a series change.
        m_imgSeries[i] = picture(left, SeriesPictures[i], SeriesPictureWidth, SeriesPictureHeight);
        m_imgSeries[i]->setCursor(Qt::PointingHandCursor);
        m_imgSeries[i]->installEventFilter(this);
        cell->addWidget(m_imgSeries[i]);
        QLabel* name = MakeLabel(left, QByteArray("LblImg").append(captions[i]).constData(), captions[i]);
        name->setAlignment(Qt::AlignHCenter);
        cell->addWidget(name);
        pictures->addLayout(cell);
    }
    lv->addLayout(pictures);
    // One page per series holding its mounting explanation pictures; CBSeriesSelect shows page s.
    // The third series has a single picture.
    m_mountingPosition = new QStackedWidget(left);
    m_mountingPosition->setObjectName("MountingPosition");
    const std::vector<std::vector<const char*>> explain = {
        {"ImgQDPAExplain1", "ImgQDPAExplain2"}, {"ImgQDPCExplain1", "ImgQDPCExplain2"}, {"ImgQDPBExplain"}};
    const char* pageNames[3] = {"TabQDPA", "TabQDPC", "TabQDPB"};
    for (int i = 0; i < 3; ++i) {
        auto* p = new QWidget(m_mountingPosition);
        p->setObjectName(pageNames[i]);
        auto* h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        for (const char* name : explain[i])
            h->addWidget(picture(p, name, 230, 200));
        h->addStretch(1);
        m_mountingPosition->addWidget(p);
    }
    lv->addWidget(m_mountingPosition);
    lv->addStretch(1);
    columns->addWidget(left, 0, Qt::AlignTop);

    // The use conditions.
    QFrame* right = MakeCard(page, "PnlUseCondition");
    QVBoxLayout* rv = cardLayout(right, "LblUseCondition", "Use conditions");
    auto* top = new QWidget(right);
    top->setObjectName("PnlConditionTop");
    auto* g = new QGridLayout(top);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    // Grid rows: 0 series, 1 stroke, 2 friction radio, 3 mass, 4 friction, 5 grasp radio, 6
    // gripping force, 7 gripping point. The radios span all four columns, which is why
    // AlignConditionCaptions skips them.
    g->addWidget(MakeLabel(top, "LblSeries", "Series"), 0, 0);
    m_cbSeries = new QComboBox(top);
    m_cbSeries->setObjectName("CBSeries");
    m_cbSeries->addItems(sizing::GripperSeriesCodes());
    m_cbSeries->setFixedSize(FieldWidth, RowHeight);
    g->addWidget(m_cbSeries, 0, 1);
    AddValueRow(top, g, 1, Field("CBStroke"), "Stroke");
    m_rbFriction = new QRadioButton("Force from work mass and friction", top);
    m_rbFriction->setObjectName("RBFriction");
    m_rbGrasp = new QRadioButton("Gripping force entered", top);
    m_rbGrasp->setObjectName("RBGrasp");
    // The friction way is the default, which is why the gripping force field below starts
    // disabled; RBFrictionClick applies the same rule later.
    m_rbFriction->setChecked(true);
    g->addWidget(m_rbFriction, 2, 0, 1, 4);
    AddValueRow(top, g, 3, Field("CBMass"), "Work mass");
    AddValueRow(top, g, 4, Field("CBFriction"), "Friction coefficient");
    g->addWidget(m_rbGrasp, 5, 0, 1, 4);
    AddValueRow(top, g, 6, Field("CBGrasp"), "Gripping force");
    AddValueRow(top, g, 7, Field("CBGraspPoint"), "Gripping point L");
    g->setColumnStretch(3, 1);
    rv->addWidget(top);

    // Overhang has a panel of its own so it can be hidden for series index 2.
    m_pnlOverhang = new QWidget(right);
    m_pnlOverhang->setObjectName("PnlOverhang");
    auto* og = new QGridLayout(m_pnlOverhang);
    og->setContentsMargins(0, 0, 0, 0);
    og->setHorizontalSpacing(8);
    AddValueRow(m_pnlOverhang, og, 0, Field("CBOverhang"), "Overhang H");
    og->setColumnStretch(3, 1);
    rv->addWidget(m_pnlOverhang);

    // The model row is shown only in check mode (FormShow).
    m_pnlModel = new QWidget(right);
    m_pnlModel->setObjectName("PnlModel");
    auto* mg = new QGridLayout(m_pnlModel);
    mg->setContentsMargins(0, 0, 0, 0);
    mg->setHorizontalSpacing(8);
    mg->addWidget(MakeLabel(m_pnlModel, "LblModel", "Model"), 0, 0);
    m_cbModel = new QComboBox(m_pnlModel);
    m_cbModel->setObjectName("CBModel");
    // 120 + 8 + 60 = 188 pixels: as wide as a value box, the grid spacing and a unit button
    // together.
    m_cbModel->setFixedSize(FieldWidth + 8 + UnitWidth, RowHeight);
    mg->addWidget(m_cbModel, 0, 1);
    mg->setColumnStretch(2, 1);
    rv->addWidget(m_pnlModel);
    rv->addStretch(1);
    columns->addWidget(right, 0, Qt::AlignTop);
    columns->addStretch(1);
    outer->addLayout(columns, 1);

    // The caption columns of the three grids line up once translated
    // (AlignConditionCaptions).

    Field("CBFriction").sb->hide();
    Field("CBGrasp").cb->setEnabled(false);
    Field("CBGrasp").sb->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_skbNext = skinButton(page, "SkbNext", "Next");
    m_skbExit = skinButton(page, "SkbExit", "Exit");
    buttons->addWidget(m_skbNext);
    buttons->addSpacing(8);
    buttons->addWidget(m_skbExit);
    outer->addLayout(buttons);

    // activated fires only on a user choice, not on setCurrentIndex, so code that sets the series
    // (picture clicks, FormShow) calls CBSeriesSelect itself. Both radios share one slot, which
    // reads the checked state.
    connect(m_cbSeries, &QComboBox::activated, this, &TFrmGurippaSelect::CBSeriesSelect);
    connect(m_rbFriction, &QRadioButton::clicked, this, &TFrmGurippaSelect::RBFrictionClick);
    connect(m_rbGrasp, &QRadioButton::clicked, this, &TFrmGurippaSelect::RBFrictionClick);
    connect(m_skbNext, &TSkinButton::clicked, this, &TFrmGurippaSelect::SkbNextClick);
    connect(m_skbExit, &TSkinButton::clicked, this, &TFrmGurippaSelect::SkbExitClick);
    return page;
}

// Left card: two external-force pictures, one shown at a time (PageChanged picks page 1 for series
// index 1, otherwise page 0). Right card: four load groups, each a check box with its value rows.
QWidget* TFrmGurippaSelect::BuildLoadPage()
{
    auto* page = new QWidget(m_nbPage);
    page->setObjectName("PgExtCondition");
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(12, 10, 12, 10);
    outer->setSpacing(8);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addStretch(1);

    QFrame* left = MakeCard(page, "PnlExterForcePic");
    QVBoxLayout* lv = cardLayout(left, "LblExterForce", "External loads");
    m_nbExterForce = new QStackedWidget(left);
    m_nbExterForce->setObjectName("NbExterForce");
    for (const char* name : {"ExterForcePic1", "ExterForcePic2"}) {
        auto* p = new QWidget(m_nbExterForce);
        auto* h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(picture(p, name, 420, 320));
        m_nbExterForce->addWidget(p);
    }
    lv->addWidget(m_nbExterForce);
    columns->addWidget(left, 0, Qt::AlignTop);

    QFrame* right = MakeCard(page, "PnlExterCondition");
    QVBoxLayout* rv = cardLayout(right, "LblExterCondition", "Loads on the fingers");
    auto* inner = new QWidget(right);
    inner->setObjectName("PnlLoads");
    auto* g = new QGridLayout(inner);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    // Shared across groups: each check box and each value row takes the next grid row, so the
    // groups stack without gaps.
    int row = 0;
    const auto group = [&](QCheckBox*& box, const char* name, const char* caption,
                           std::initializer_list<std::pair<const char*, const char*>> fields) {
        box = new QCheckBox(QString::fromLatin1(caption), inner);
        box->setObjectName(name);
        g->addWidget(box, row++, 0, 1, 4);
        for (const auto& [field, label] : fields) {
            // field + 3 drops the "Ret" prefix, e.g. "RetMP_F" gives the label "LblMP_F".
            QLabel* l = MakeLabel(inner, QByteArray("Lbl").append(field + 3).constData(), label);
            l->setIndent(18);
            AddValueRow(inner, g, row++, Field(field), QString(), l);
            // The range message names the load by its check box.
            Field(field).captionWidget = box;
        }
        QCheckBox* b = box;
        // The box pointer is captured so the slot knows which group was clicked.
        connect(b, &QCheckBox::clicked, this, [this, b] { LoadCheckClick(b); });
    };
    group(m_kbVertical, "KBVertical_Load", "Vertical load", {{"RetFv", "Fv"}});
    group(m_kbPitch, "KBMoment_Pitch", "Pitch moment", {{"RetMP_F", "F"}, {"RetMP_L", "L"}});
    group(m_kbYaw, "KBMoment_Yaw", "Yaw moment", {{"RetMY_F", "F"}, {"RetMY_H", "H"}});
    group(m_kbRole, "KBMoment_Role", "Roll moment", {{"RetMR_F", "F"}, {"RetMR_L", "L"}});
    g->setColumnStretch(3, 1);
    rv->addWidget(inner);
    rv->addStretch(1);
    columns->addWidget(right, 0, Qt::AlignTop);
    columns->addStretch(1);
    outer->addLayout(columns, 1);

    // Load fields are off until their check box is ticked (LoadCheckClick).
    for (int i = 6; i < int(m_fields.size()); ++i) {
        m_fields[i].cb->setEnabled(false);
        m_fields[i].sb->setEnabled(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_skbBack2 = skinButton(page, "SkbBack2", "Back");
    m_skbNext2 = skinButton(page, "SkbNext2", "Next");
    // SkbReturn is captioned Exit and, like SkbExit, goes to the main page.
    m_skbReturn = skinButton(page, "SkbReturn", "Exit");
    for (TSkinButton* b : {m_skbBack2, m_skbNext2, m_skbReturn}) {
        buttons->addWidget(b);
        buttons->addSpacing(8);
    }
    outer->addLayout(buttons);
    connect(m_skbBack2, &TSkinButton::clicked, this, &TFrmGurippaSelect::SkbBack2Click);
    connect(m_skbNext2, &TSkinButton::clicked, this, &TFrmGurippaSelect::SkbNext2Click);
    connect(m_skbReturn, &TSkinButton::clicked, this, &TFrmGurippaSelect::SkbExitClick);
    return page;
}

// A translation failure is only logged; the screen keeps its design texts and still aligns the
// captions.
void TFrmGurippaSelect::Translate()
{
    if (auto r = TranslateForm(this, m_flow.Host().Hints()); !r)
        qWarning("FrmGurippaSelect: %s", qPrintable(r.error()));
    AlignConditionCaptions();
}

// The overhang and model rows sit in panels of their own (they are hidden by
// series and mode), so their grids would size the caption column apart from
// the rows above; all take the widest caption of any, as translated.
void TFrmGurippaSelect::AlignConditionCaptions()
{
    QList<QGridLayout*> grids;
    for (const char* name : {"PnlConditionTop", "PnlOverhang", "PnlModel"})
        if (auto* panel = findChild<QWidget*>(name))
            if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) grids << grid;
    // Widest caption size hint over all three grids; e.g. if the widest is 140 pixels, column 0 of
    // each grid gets a minimum of 140.
    int width = 0;
    for (QGridLayout* grid : grids)
        for (int r = 0; r < grid->rowCount(); ++r) {
            QLayoutItem* item = grid->itemAtPosition(r, 0);
            // Radio buttons span the whole row and are no captions.
            int row, column, rowSpan, columnSpan;
            if (!item || !item->widget()) continue;
            // The span is fetched from the item's index, because itemAtPosition does not give it;
            // a span of 4 means a radio button.
            grid->getItemPosition(grid->indexOf(item->widget()), &row, &column, &rowSpan, &columnSpan);
            if (columnSpan == 1) width = std::max(width, item->widget()->sizeHint().width());
        }
    for (QGridLayout* grid : grids)
        grid->setColumnMinimumWidth(0, width);
}

// Names ending in '_' are per language: the control is the name without '_' and the file is the
// name plus the language, e.g. "ExterForcePic1_" loads "ExterForcePic1_" + Language into
// ExterForcePic1. A name with no matching QLabel is skipped.
void TFrmGurippaSelect::LoadPictures()
{
    const QString language = m_app.Base().Language;
    const char* const names[] = {"ImgZ",
                                 "ImgF",
                                 "ImgS",
                                 "ImgQDPAExplain1_",
                                 "ImgQDPAExplain2_",
                                 "ImgQDPCExplain1_",
                                 "ImgQDPCExplain2_",
                                 "ImgQDPBExplain_",
                                 "ExterForcePic1_",
                                 "ExterForcePic2_"};
    for (const char* n : names) {
        QString name = QString::fromLatin1(n);
        const bool byLanguage = name.endsWith(QLatin1Char('_'));
        const QString control = byLanguage ? name.chopped(1) : name;
        if (auto* label = findChild<QLabel*>(control))
            LoadPicture(label, byLanguage ? name + language : name, true);
    }
    if (auto* l = findChild<QLabel*>("ImgPosition")) LoadPicture(l, "Position_" + language, true);
    if (auto* l = findChild<QLabel*>("ImgPress")) LoadPicture(l, "Press_" + language, true);
}

// ---------------------------------------------------------------- fields and units

TFrmGurippaSelect::TValueField* TFrmGurippaSelect::FieldOf(QObject* widget)
{
    for (TValueField& f : m_fields)
        if (f.cb == widget) return &f;
    return nullptr;
}

// The name must be one of m_fields' boxes; there is no fallback for an unknown name.
TFrmGurippaSelect::TValueField& TFrmGurippaSelect::Field(const char* box)
{
    for (TValueField& f : m_fields)
        if (qstrcmp(f.box, box) == 0) return f;
    Q_UNREACHABLE();
}

// Label text for condition rows, check box text for load rows (their captionWidget is the group's
// box), empty otherwise.
QString TFrmGurippaSelect::CaptionOf(const TValueField& f) const
{
    if (auto* l = qobject_cast<QLabel*>(f.captionWidget)) return l->text();
    if (auto* c = qobject_cast<QCheckBox*>(f.captionWidget)) return c->text();
    return QString();
}

// Clamped so an empty combo (-1) counts as series 0 and the index always fits the three pictures
// and mounting pages.
int TFrmGurippaSelect::SeriesIndex() const
{
    return std::clamp(m_cbSeries->currentIndex(), 0, 2);
}

QString TFrmGurippaSelect::Series() const
{
    return m_cbSeries->currentText();
}

// -1 when no series is framed or the focus frame no longer exists.
int TFrmGurippaSelect::FramedSeries() const
{
    return m_framed >= 0 && CurrentFocusFrame() ? m_framed : -1;
}

int TFrmGurippaSelect::PageIndex() const
{
    return m_nbPage->currentIndex();
}

// Signals are blocked so ValueChanged does not run mid-change; the value is then read once
// explicitly. An index past the list leaves the current entry, and an empty text is not read.
void TFrmGurippaSelect::SelectPreset(TValueField& f, int index)
{
    {
        const QSignalBlocker block(f.cb);
        if (index < f.cb->count()) f.cb->setCurrentIndex(index);
    }
    if (!f.cb->currentText().trimmed().isEmpty()) f.sb->ReadInput();
}

// Empties the box without triggering ValueChanged, then reads it so the button also holds the
// empty value.
void TFrmGurippaSelect::ClearField(TValueField& f)
{
    {
        const QSignalBlocker block(f.cb);
        f.cb->setCurrentIndex(-1);
        f.cb->setEditText(QString());
    }
    f.sb->ReadInput();
}

// Parameter id = tag * 10, adjusted by series s. Stroke and gripping point add s (stroke for s = 2
// is 12); mass is 21 for s = 1, else 20; overhang and Fv add s except for s = 2 (so 60/70). Others
// stay at tag * 10, e.g. friction 30, RetMP_F 80. CBSeriesSelect's rebinds must give the same ids.
// Tags 1 to 4 take the first preset, tags 5 and 6 the fourth, and load fields start empty.
void TFrmGurippaSelect::BindUnits()
{
    const int s = SeriesIndex();
    for (TValueField& f : m_fields) {
        int paraId = f.tag * 10;
        if (f.tag == 1 || f.tag == 5) paraId += s;
        if (f.tag == 2 && s == 1) paraId = 21;
        if ((f.tag == 6 || f.tag == 7) && s != 2) paraId += s;
        f.sb->BindComboBox(Family, paraId, f.cb);
        if (f.tag <= 4)
            SelectPreset(f, 0);
        else if (f.tag <= 6)
            SelectPreset(f, 3);
        else
            ClearField(f);
    }
}

// Mass limits come from the series for check mode; the other ranges are fixed numbers.
void TFrmGurippaSelect::SetCheckModeLimits()
{
    const auto [massLow, massHigh] = sizing::GripperMassLimits(Series(), sizing::TGripperMode::Check);
    Field("CBMass").sb->SetLimits(true, massLow, massHigh, true);
    Field("CBGrasp").sb->SetLimits(true, 0.1, 1000.0, true);
    Field("CBGraspPoint").sb->SetLimits(true, 0, 500.0, true);
    Field("CBOverhang").sb->SetLimits(true, 0, 500.0, true);
    Field("RetFv").sb->SetLimits(true, 0, 1000.0, true);
    for (const char* box : {"RetMP_F", "RetMP_L", "RetMY_F", "RetMY_H", "RetMR_F", "RetMR_L"})
        Field(box).sb->SetLimits(true, 0, 10000.0, true);
}

// Check mode sets fixed ranges and returns. Selection mode reads the gripping force range of the
// series from the database; on failure it only logs, and the force keeps its earlier limits.
void TFrmGurippaSelect::SetSeriesLimits()
{
    const sizing::TGripperMode mode = m_flow.Mode();
    const auto [massLow, massHigh] = sizing::GripperMassLimits(Series(), mode);
    Field("CBMass").sb->SetLimits(true, massLow, massHigh, true);
    if (mode == sizing::TGripperMode::Check) {
        Field("CBGraspPoint").sb->SetLimits(true, 0, 500.0, true);
        Field("CBOverhang").sb->SetLimits(true, 0, 500.0, true);
        Field("RetFv").sb->SetLimits(true, 0, 1000.0, true);
        return;
    }
    if (const auto force = sizing::GripForceLimits(m_app.DM(), Series()))
        Field("CBGrasp").sb->SetLimits(true, force->first, force->second, true);
    else
        qWarning("FrmGurippaSelect: %s", qPrintable(force.error()));
}

// Cleared first, so a failed query leaves an empty list; otherwise the first model is selected.
void TFrmGurippaSelect::FillModelList()
{
    sizing::DataTable models;
    m_cbModel->clear();
    if (!m_app.DM().RunCommand(sizing::GripperSeriesModelsSql(Series()), models)) return;
    QStringList items;
    for (models.first(); !models.eof(); models.next())
        items << models.asString(QStringLiteral("Model_No"));
    m_cbModel->addItems(items);
    if (!items.isEmpty()) m_cbModel->setCurrentIndex(0);
}

// An emptied box is not read, so the button keeps its last value until the field is checked.
void TFrmGurippaSelect::ValueChanged(TValueField& f)
{
    if (!f.cb->currentText().trimmed().isEmpty()) f.sb->ReadInput();
}

// ---------------------------------------------------------------- series, radio pair, loads

void TFrmGurippaSelect::SeriesPictureClick(int series)
{
    if (series < 0 || series > 2) return;
    m_cbSeries->setCurrentIndex(series);
    CBSeriesSelect();
}

// Rebinds the series-dependent fields, e.g. for s = 1: stroke 11, mass 21, gripping point 51,
// overhang 61, Fv 71. For s = 2 overhang and Fv keep their earlier binding and the overhang panel
// is hidden. Stroke and mass return to their first preset and the gripping point to its fourth.
void TFrmGurippaSelect::CBSeriesSelect()
{
    const int s = SeriesIndex();
    ShowFocusFrame(m_imgSeries[s]);
    m_framed = s;
    m_mountingPosition->setCurrentIndex(s);
    m_pnlOverhang->setVisible(s != 2);

    TValueField& fv = Field("RetFv");
    // Read before the rebind so a ticked vertical load keeps its number under the new parameter
    // and is checked against its new limits.
    const double verticalLoad = fv.sb->CurNum();
    const auto rebind = [this](const char* box, int paraId, int preset) {
        TValueField& f = Field(box);
        f.sb->BindComboBox(Family, paraId, f.cb);
        // A preset of -1 only rebinds and leaves the value alone.
        if (preset >= 0) SelectPreset(f, preset);
    };
    rebind("CBStroke", 10 + s, 0);
    rebind("CBMass", s == 1 ? 21 : 20, 0);
    rebind("CBGraspPoint", 50 + s, 3);
    if (s != 2) {
        rebind("CBOverhang", 60 + s, 3);
        rebind("RetFv", 70 + s, -1);
    }
    SetSeriesLimits();
    if (s != 2) {
        if (m_kbVertical->isChecked()) {
            fv.sb->SetValue(verticalLoad);
            fv.sb->CheckComboInput(CaptionOf(fv));
        }
        else {
            ClearField(fv);
        }
    }
    FillModelList();
}

// Exactly one way of giving the force is active: mass and friction with the friction radio, the
// gripping force otherwise.
void TFrmGurippaSelect::RBFrictionClick()
{
    const bool friction = m_rbFriction->isChecked();
    for (const char* box : {"CBMass", "CBFriction"}) {
        Field(box).cb->setEnabled(friction);
        Field(box).sb->setEnabled(friction);
    }
    Field("CBGrasp").cb->setEnabled(!friction);
    Field("CBGrasp").sb->setEnabled(!friction);
}

// Null for condition fields, whose caption widget is a label.
QCheckBox* TFrmGurippaSelect::LoadBoxOf(const TValueField& f) const
{
    return qobject_cast<QCheckBox*>(f.captionWidget);
}

bool TFrmGurippaSelect::LoadsChecked(QCheckBox* box) const
{
    return box && box->isChecked();
}

// Ticking a group puts "0" into its fields and enables them; unticking empties and disables them.
// The text is set with signals blocked and then read once explicitly.
void TFrmGurippaSelect::LoadCheckClick(QCheckBox* box)
{
    const bool on = box->isChecked();
    for (TValueField& f : m_fields) {
        if (LoadBoxOf(f) != box) continue;
        {
            const QSignalBlocker block(f.cb);
            f.cb->setEditText(on ? QStringLiteral("0") : QString());
        }
        f.sb->ReadInput();
        f.cb->setEnabled(on);
        f.sb->setEnabled(on);
    }
}

// ---------------------------------------------------------------- the record

void TFrmGurippaSelect::FillCondition()
{
    sizing::TGurippaCondition& c = m_flow.Condition();
    c.Model = m_cbModel->currentText();
    c.Series = Series();
    c.Stroke = Field("CBStroke").sb->CurNum();
    c.UseFriction = m_rbFriction->isChecked();
    c.Mass = Field("CBMass").sb->CurNum();
    c.Friction = Field("CBFriction").sb->CurNum();
    c.Grasp = Field("CBGrasp").sb->CurNum();
    c.GraspPoint = Field("CBGraspPoint").sb->CurNum();
    c.Overhang = m_pnlOverhang->isHidden() ? 0 : Field("CBOverhang").sb->CurNum();
    c.Fv = c.MP_F = c.MP_L = c.MY_F = c.MY_H = c.MR_F = c.MR_L = 0;
}

// An unticked group contributes 0 for both of its values.
void TFrmGurippaSelect::FillLoads()
{
    sizing::TGurippaCondition& c = m_flow.Condition();
    c.Fv = m_kbVertical->isChecked() ? Field("RetFv").sb->CurNum() : 0;
    const bool pitch = m_kbPitch->isChecked();
    c.MP_F = pitch ? Field("RetMP_F").sb->CurNum() : 0;
    c.MP_L = pitch ? Field("RetMP_L").sb->CurNum() : 0;
    const bool yaw = m_kbYaw->isChecked();
    c.MY_F = yaw ? Field("RetMY_F").sb->CurNum() : 0;
    c.MY_H = yaw ? Field("RetMY_H").sb->CurNum() : 0;
    const bool roll = m_kbRole->isChecked();
    c.MR_F = roll ? Field("RetMR_F").sb->CurNum() : 0;
    c.MR_L = roll ? Field("RetMR_L").sb->CurNum() : 0;
}

// ---------------------------------------------------------------- pages

void TFrmGurippaSelect::ShowWarning(const QString& text)
{
    ShowMessageBox(text, messageText(QStringLiteral("MSG001")), mkWarning, true, 1,
                   sizing::DialogButtonCaptions(), mbOK, window());
}

// A statement failed while the engine read the database, or the engine refused
// the condition: no code means anything then.
void TFrmGurippaSelect::ShowQueryFailure()
{
    const sizing::TGripperContext& ctx = m_flow.Engine();
    if (!ctx.QueryFailure.isEmpty())
        ShowMessageBox(sizing::QueryErrorText(), sizing::QueryErrorCaption(), mkInformation, true, 1,
                       sizing::DialogButtonCaptions(), mbOK, window());
    else
        ShowWarning(ctx.Refusal);
}

// Only the six condition fields that are visible and enabled are checked; hidden overhang and
// disabled radio fields are skipped. The first refusal stops here, since CheckComboInput reports
// it itself.
void TFrmGurippaSelect::SkbNextClick()
{
    // A value refused when its field was left is still in its button: the
    // fields in view are checked again before anything is judged.
    for (int i = 0; i < 6; ++i) {
        TValueField& f = m_fields[i];
        if (f.cb->isVisibleTo(this) && f.cb->isEnabled() && !f.sb->CheckComboInput(CaptionOf(f))) return;
    }
    FillCondition();
    sizing::TGripperContext& ctx = m_flow.Engine();
    const sizing::TGurippaCondition& c = m_flow.Condition();
    // QDPB has its own messages for span and default refusals.
    const bool threeFinger = c.Series == QLatin1String("QDPB");
    if (!m_flow.CheckMode()) {
        const int code = sizing::SelectGrippers(ctx, c);
        if (code == sizing::GripCode::Failed || ctx.Failed()) {
            ShowQueryFailure();
            return;
        }
        if (code != sizing::GripCode::Ok) {
            QString key;
            switch (code) {
            case sizing::GripCode::Force: key = QStringLiteral("MSGJUDGEFL"); break;
            case sizing::GripCode::Span: key = threeFinger ? "MSGJUDGELHB" : "MSGJUDGELH"; break;
            default: key = threeFinger ? "MSGJUDGEFC" : "MSGJUDGEFA"; break;
            }
            ShowWarning(messageText(key));
            return;
        }
        NextPage();
        return;
    }
    ctx.ClearFailure();
    // A failed stroke query without failure text is not fatal; the stroke check is then skipped if
    // no row came back.
    if (!ctx.ExecuteQuery(sizing::GripperStrokeSql(c.Model)) && !ctx.QueryFailure.isEmpty()) {
        ShowQueryFailure();
        return;
    }
    // e.g. a stroke of 12 against a model whose Str_All is 10 gives MSGOUTSTR.
    if (!ctx.QueryResult.eof() && c.Stroke > ctx.QueryResult.asFloat(QStringLiteral("Str_All"))) {
        ShowWarning(messageText(QStringLiteral("MSGOUTSTR")));
        return;
    }
    NextPage();
}

// Only enabled load fields, i.e. those of ticked groups, are checked. Check mode goes on without
// judging the loads.
void TFrmGurippaSelect::SkbNext2Click()
{
    for (int i = 6; i < int(m_fields.size()); ++i) {
        TValueField& f = m_fields[i];
        if (f.cb->isEnabled() && !f.sb->CheckComboInput(CaptionOf(f))) return;
    }
    FillLoads();
    if (m_flow.CheckMode()) {
        NextPage();
        return;
    }
    sizing::TGripperContext& ctx = m_flow.Engine();
    const int bits = sizing::CheckExternalLoads(ctx, m_flow.Condition());
    if (bits == sizing::GripCode::Failed || ctx.Failed()) {
        ShowQueryFailure();
        return;
    }
    // Each set bit adds its message in table order, e.g. Pitch and Roll give MSGJUDGEMP then
    // MSGJUDGEMR, shown as one warning with '\r' between them.
    if (bits != 0) {
        QStringList texts;
        const std::pair<int, const char*> keys[] = {{sizing::GripLoadBit::VerticalLoad, "MSGJUDGEFV"},
                                                    {sizing::GripLoadBit::Pitch, "MSGJUDGEMP"},
                                                    {sizing::GripLoadBit::Yaw, "MSGJUDGEMY"},
                                                    {sizing::GripLoadBit::Roll, "MSGJUDGEMR"},
                                                    {sizing::GripLoadBit::MinimumForce, "MSGJUDGEFD"}};
        for (const auto& [bit, key] : keys)
            if (bits & bit) texts << messageText(QString::fromLatin1(key));
        ShowWarning(texts.join(QLatin1Char('\r')));
        return;
    }
    NextPage();
}

void TFrmGurippaSelect::SkbBack2Click()
{
    PreviousPage();
}

void TFrmGurippaSelect::ResultReturn()
{
    PreviousPage();
}

void TFrmGurippaSelect::SkbExitClick()
{
    m_flow.ToMainPage();
}

// Uses the series stored in the condition record, not the combo. QDPB goes from the condition page
// straight to the result page; from the result page nothing happens.
void TFrmGurippaSelect::NextPage()
{
    const bool threeFinger = m_flow.Condition().Series == QLatin1String("QDPB");
    if (PageIndex() == PgCondition)
        ShowPage(threeFinger ? PgSelecteResult : PgExtCondition);
    else if (PageIndex() == PgExtCondition)
        ShowPage(PgSelecteResult);
}

// Mirrors NextPage: the result page of a QDPB work returns to the condition page.
void TFrmGurippaSelect::PreviousPage()
{
    const bool threeFinger = m_flow.Condition().Series == QLatin1String("QDPB");
    if (PageIndex() == PgExtCondition)
        ShowPage(PgCondition);
    else if (PageIndex() == PgSelecteResult)
        ShowPage(threeFinger ? PgCondition : PgExtCondition);
}

// Every page change goes through PageChanged so the help topic and result page follow.
void TFrmGurippaSelect::ShowPage(int index)
{
    m_nbPage->setCurrentIndex(index);
    PageChanged();
}

// Help topic: mode prefix plus page number, e.g. "5-2-2.htm" for the load page in check mode,
// "4-2-1.htm" for the condition page in selection mode.
void TFrmGurippaSelect::PageChanged()
{
    const int page = PageIndex();
    const QString prefix = m_flow.CheckMode() ? QStringLiteral("5-2-") : QStringLiteral("4-2-");
    m_flow.Host().SetHelpTopic(prefix + QString::number(page + 1) + QStringLiteral(".htm"));
    if (page == PgExtCondition) m_nbExterForce->setCurrentIndex(SeriesIndex() == 1 ? 1 : 0);
    if (page == PgSelecteResult) {
        const int s = SeriesIndex();
        // The result page gets the selected series picture and the four load flags in the order
        // vertical, pitch, yaw, roll.
        m_resultPage->Enter(m_imgSeries[s]->pixmap(), {m_kbVertical->isChecked(), m_kbPitch->isChecked(),
                                                       m_kbYaw->isChecked(), m_kbRole->isChecked()});
    }
}

// ---------------------------------------------------------------- showing

void TFrmGurippaSelect::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Shown again when a page of the main window comes back: only a fresh showing starts over.
    if (m_shown) return;
    m_shown = true;
    FormShow();
}

void TFrmGurippaSelect::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // isHidden is true only when this widget itself was hidden, not when a main-window page hiding
    // it as a child; only the former resets the screen.
    if (!isHidden()) return;
    m_shown = false;
    // Leaving the screen forgets the selection frame.
    if (QWidget* frame = CurrentFocusFrame(); frame && isAncestorOf(frame)) delete frame;
    m_framed = -1;
}

void TFrmGurippaSelect::FormShow()
{
    // Order matters. The restorer runs before the series change to set the series, and again after
    // it, because CBSeriesSelect rebinds and presets the fields and would overwrite the restored
    // values. restoring needs a restorer whose first call succeeds; restored needs the second call
    // to succeed as well.
    const bool check = m_flow.CheckMode();
    ShowPage(PgCondition);
    m_pnlModel->setVisible(check);
    m_resultPage->SetModeTitles(check);
    const TGripperFlow::FormStateRestorer& restore = m_flow.Restorer();
    const bool restoring = restore && restore(this);
    CBSeriesSelect();
    // A fresh screen starts at the first series; a restored one keeps the
    // series of the file, whose lists and limits the series change just made.
    if (!restoring && SeriesIndex() != 0) SeriesPictureClick(0);
    const bool restored = restoring && restore(this);
    // Applies the radio choice, restored or default, to the enabled state of the force fields.
    RBFrictionClick();
    if (restored) {
        // The load fields follow their restored check boxes; their values stay.
        for (TValueField& f : m_fields)
            if (QCheckBox* box = LoadBoxOf(f)) {
                f.cb->setEnabled(box->isChecked());
                f.sb->setEnabled(box->isChecked());
            }
    }
    m_resultPage->Motion()->ScreenShown();
    // Replays Next so a restored work reaches the page its checks allow: the load page is
    // confirmed only when Next landed there, which QDPB never does.
    if (restored) {
        SkbNextClick();
        if (PageIndex() == PgExtCondition) SkbNext2Click();
    }
}

bool TFrmGurippaSelect::eventFilter(QObject* watched, QEvent* e)
{
    // Series pictures: a left release inside the picture selects its series and is consumed. Move
    // and Resize re-place the focus frame over the framed picture.
    if (auto* label = qobject_cast<QLabel*>(watched); label && label->property(PictureProperty).toBool()) {
        for (int i = 0; i < 3; ++i) {
            if (label != m_imgSeries[i]) continue;
            if (e->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
                label->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
                SeriesPictureClick(i);
                return true;
            }
            // The frame is drawn in the parent's coordinates: it follows its picture.
            if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && FramedSeries() == i)
                ShowFocusFrame(label);
        }
        return false;
    }
    // A value box is checked when it loses focus, except to its own popup or through window
    // deactivation, and only while visible, so a hidden field never reports.
    if (e->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        auto* field = qobject_cast<QWidget*>(watched);
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && field &&
            field->isVisible())
            if (TValueField* f = FieldOf(watched)) f->sb->CheckComboInput(CaptionOf(*f));
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace gui
