/*
 * Builds and drives the conditions page of actuator selection: type pictures and a notebook of
 * mounting pictures on the left, cards of input fields on the right. The type box, the use radios
 * and the guide radios give a condition case. That case chooses the notebook page, the visible
 * panels, the mounting list and the order of the load panels, and handlers recompute these from
 * the controls rather than keep their own state. Each value field is a combo box bound to a unit
 * button that reads and checks its input. Next checks the visible fields and fills the shared
 * condition record. It then runs the selection engine and opens the series page, or, in check
 * mode, checks a typed model number and opens the result page.
 */
#include "gui/actuator/FrmSelectionActuator.h"

#include "gui/actuator/ActuatorFlow.h"
#include "gui/actuator/FrmElectricActuator.h"
#include "gui/actuator/ScreenParts.h"
#include "gui/actuator/WhyNot.h"

#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/actuator/FrmCalculateRatio.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/Panel.h"
#include "gui/core/PictureTools.h"
#include "gui/core/ScreenServices.h"
#include "gui/core/SkinButton.h"
#include "gui/core/TranslateForm.h"
#include "gui/locale/FormState.h"
#include "gui/locale/SpeedButtonEx.h"
#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/actuator/ActuatorQuery.h"
#include "sizing/actuator/ConditionCase.h"
#include "sizing/actuator/ConditionRules.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/UnitText.h"
#include "sizing/locale/XMLLan.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace gui {

namespace {

// Family of the unit manager's parameters for every field on this screen.
constexpr int Family = 1; // actuator screens
constexpr int FieldWidth = 120;
// Field, unit and "..." columns use these widths, so the list boxes can span the same width as a
// value row.
constexpr int UnitColumnWidth = 60;
constexpr int ExtraColumnWidth = 30;
constexpr int RowHeight = 26;
constexpr int ColumnSpacing = 8;
// Caption column limit; longer captions wrap (see AlignLabelColumns).
constexpr int MaxCaptionWidth = 210;
// Tag and item of the duty-ratio unit button, passed to setTag and BindTextField.
constexpr int DutyRatioItem = 10;
constexpr int DutyRatioParaId = 100;

const QColor PictureBorder(190, 197, 205);

// The notebook pages of the mounting pictures, in page order; page ConditionCase - 1
// is shown. Picture k of a page stands for item k of the mounting list.
struct TPageSpec {
    // The page name is also the page widget's object name.
    const char* name;
    std::vector<const char*> pictures; // control names without "Img"; also the picture files
    std::vector<const char*> captions; // design captions of the labels "Lbl" + name
};
const std::array<TPageSpec, 8>& PageSpecs()
{
    // Entry i is shown for condition case i + 1; the "Default" entry has no pictures, so its page
    // stays empty.
    static const std::array<TPageSpec, 8> specs = {{
        {"RodPositioningIn", {"S1U1INMS1", "S1U1INMS2"}, {"Horizontal", "Vertical"}},
        {"RodPositioningNo", {"S1U1NoMS1", "S1U1NoMS2"}, {"Horizontal", "Vertical"}},
        {"RodPressIn", {"S1U2INMS1", "S1U2INMS2"}, {"Horizontal", "Vertical"}},
        {"RodPressNo", {"S1U2NOMS1", "S1U2NOMS2"}, {"Horizontal", "Vertical"}},
        {"SliderPositioning", {"S2U1MS1", "S2U1MS2", "S2U1MS3"}, {"Horizontal", "Wall mounting", "Vertical"}},
        {"Default", {}, {}},
        {"SlidetablePositioning",
         {"S3U1MS1", "S3U1MS2", "S3U1MS3"},
         {"Horizontal", "Wall mounting", "Vertical"}},
        {"SlidetablePress",
         {"S3U2MS1", "S3U2MS2", "S3U2MS3"},
         {"Horizontal", "Vertical, pushing upward", "Vertical, pushing downward"}},
    }};
    return specs;
}

// The two horizontal pictures of the rod without guide show L with a text: one
// picture per language.
bool isLanguagePicture(const QString& name)
{
    // LoadPictures loads both of these from one file name built from "S1U2NOMS1_" and the current
    // language.
    return name == QLatin1String("S1U1NoMS1") || name == QLatin1String("S1U2NOMS1");
}

// Entries of the language list of mounting names offered in each case.
std::vector<int> MountingEntries(int conditionCase)
{
    // Indices into m_mountingNames. Each list has as many entries as its page has pictures, so
    // list item k and picture k match. For example, case 8 gives entries 0, 3 and 4 for the three
    // slide-table pushing pictures.
    switch (conditionCase) {
    case 1:
    case 2:
    case 3:
    case 4: return {0, 2};
    case 5:
    case 7: return {0, 1, 2};
    case 8: return {0, 3, 4};
    default: return {};
    }
}

QString formText(const QString& key)
{
    // Without a context, this returns an empty text.
    const sizing::TBaseClass* base = sizing::BaseClass();
    return base ? base->Lan().FormText(QStringLiteral("FrmSelectionActuator"), key) : QString();
}

QString messageText(const QString& key)
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    // Without a context, the key itself is shown.
    return base ? base->Lan().MessageText(key) : key;
}

// A language list: "<list>.Items.Count" entries "<list>.Items.Strings[i]", trimmed;
// no count, no list.
QStringList languageList(const QString& list)
{
    QStringList items;
    bool ok = false;
    // A missing or non-numeric count leaves ok false, so the loop adds nothing and the list is
    // empty.
    const int count = formText(list + QStringLiteral(".Items.Count")).trimmed().toInt(&ok);
    for (int i = 0; ok && i < count; ++i)
        items << formText(list + QStringLiteral(".Items.Strings[%1]").arg(i)).trimmed();
    return items;
}

void showWarning(const QString& text, const QString& caption, QWidget* parent)
{
    ShowMessageBox(text, caption, mkWarning, true, 1, sizing::DialogButtonCaptions(), mbOK, parent);
}

QComboBox* listBox(QWidget* parent, const char* name, const QStringList& items)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(name);
    b->addItems(items);
    // As wide as a value field with its unit and "..." buttons.
    b->setFixedSize(FieldWidth + UnitColumnWidth + ExtraColumnWidth + 2 * ColumnSpacing, RowHeight);
    return b;
}

QComboBox* valueBox(QWidget* parent, const char* name)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(name);
    b->setEditable(true);
    // Typing into the field never adds an item to its list of standard values.
    b->setInsertPolicy(QComboBox::NoInsert);
    b->setFixedSize(FieldWidth, RowHeight);
    return b;
}

QToolButton* dotsButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    b->setFixedSize(ExtraColumnWidth, RowHeight);
    return b;
}

// Drops typed characters (the fixed lists take no typing); navigation keys pass.
class TNoTyping : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Keys with Ctrl, Alt or Meta are shortcuts and pass, even when they carry a printable
            // character.
            const bool shortcut = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // Returning true swallows the key, so the combo box's typing search never changes the
            // choice; arrows, Tab and Enter have no printable text and pass.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !shortcut) return true;
        }
        return QObject::eventFilter(watched, e);
    }
};

} // namespace

TFrmSelectionActuator::TFrmSelectionActuator(TActuatorFlow& flow, QWidget* parent)
    : QWidget(parent), m_flow(flow), m_app(flow.App())
{
    setObjectName(QStringLiteral("FrmSelectionActuator"));
    FormCreate();
    // Collected after FormCreate, so every control built there is included.
    m_savable = CollectSavableControls(this);
}

TFrmSelectionActuator::~TFrmSelectionActuator() = default;

// ---------------------------------------------------------------- building

void TFrmSelectionActuator::FormCreate()
{
    // The value fields in control order; minus and decimal separator as each field allows.
    m_fields = {
        {"CBStroke", "SBStroke", "LblStroke", 1, false, false, -1},
        {"CBTemperature", "SBTemperature", "LblTemperature", 2, true, false, 1},
        {"CBF", "SBF", "LblF", 7, false, true, 1},
        {"CBm_jig", "SBm_jig", "Lblm_jig", 9, false, true, 3},
        {"CBL", "SBL", "LblL", 11, false, true, -1},
        {"CBm", "SBm", "Lblm", 3, false, true, 3},
        {"CBV", "SBV", "LblV", 4, false, false, 2},
        {"CBLx", "SBLx", "LblLx", 12, false, false, 1},
        {"CBLy", "SBLy", "LblLy", 13, false, false, 1},
        {"CBLz", "SBLz", "LblLz", 14, false, false, 1},
        {"CBa1", "SBa1", "CBka1", 5, false, false, 2},
        {"CBa2", "SBa2", "CBKa2", 6, false, false, 2},
    };
    // Each field's tag picks its unit parameter in BindUnits; the last value is the default item
    // index, where -1 keeps no default. The steps below depend on each other: Translate precedes
    // ReadLanguageLists, which reads translated captions, and the series parameters are loaded
    // before BindUnits binds the buttons to them.
    BuildScreen();
    Translate();
    LoadPictures();
    m_app.Base().UnitManage().LoadSeriesParameters(Family);
    ReadLanguageLists();
    BindUnits();
    // Every mark starts off, so FormShow's MarkPicture calls draw the selection on picture 0 of
    // each page.
    for (TMountingPage& p : m_pages)
        std::fill(p.marks.begin(), p.marks.end(), false);
    m_whyNot = new TWhyNotButton(m_flow, this, m_skbWhyNot);
}

QLabel* TFrmSelectionActuator::NewLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLabel* TFrmSelectionActuator::NewPicture(QWidget* parent, const char* name, const QString& picture)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // PictureProperty makes eventFilter treat the label as a clickable picture; pictureName holds
    // the file name for LoadPictures.
    l->setProperty(PictureProperty, true);
    l->setProperty("pictureName", picture);
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->setFrameShape(QFrame::Box);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, PictureBorder);
    l->setPalette(pal);
    // This screen filters the picture's events for clicks and for moves that the type frame must
    // follow.
    l->installEventFilter(this);
    return l;
}

QGridLayout* TFrmSelectionActuator::NewGrid(QWidget* panel)
{
    auto* grid = new QGridLayout(panel);
    // Columns: 0 caption, 1 field, 2 unit button, 3 "..." button, 4 stretch. Every grid is kept,
    // so AlignLabelColumns can give all of them one caption width.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(ColumnSpacing);
    grid->setVerticalSpacing(5);
    grid->setColumnMinimumWidth(1, FieldWidth);
    grid->setColumnMinimumWidth(2, UnitColumnWidth);
    grid->setColumnMinimumWidth(3, ExtraColumnWidth);
    grid->setColumnStretch(4, 1);
    m_grids.push_back(grid);
    return grid;
}

void TFrmSelectionActuator::AddValueRow(QGridLayout* grid, int row, TValueField& f, const QString& labelText,
                                        QCheckBox* check)
{
    QWidget* panel = grid->parentWidget();
    // The acceleration rows pass a check box that serves as their caption; every other row gets a
    // label.
    QWidget* caption = check;
    if (!caption) caption = NewLabel(panel, f.label, labelText);
    f.caption = caption;
    // Registered so the caption column is sized over all panels together.
    m_captionColumn.push_back(caption);
    f.cb = valueBox(panel, f.box);
    f.sb = new TSpeedButtonEx(panel);
    f.sb->setObjectName(f.button);
    // BindUnits derives the unit parameter from this tag.
    f.sb->setTag(f.tag);
    f.sb->setFixedSize(UnitColumnWidth, RowHeight);
    grid->addWidget(caption, row, 0);
    grid->addWidget(f.cb, row, 1);
    grid->addWidget(f.sb, row, 2);

    // The third argument is the inverse of decimalAllowed.
    InstallNumericFilter(f.cb, f.minusAllowed, !f.decimalAllowed);
    // This screen watches the field's focus-out to check the value when the user leaves it.
    f.cb->installEventFilter(this);
    QComboBox* box = f.cb;
    connect(box, &QComboBox::currentTextChanged, this, [this, box] {
        // The field is found again from its box at each change, so the lambda holds only the box
        // pointer.
        if (TValueField* field = FieldOf(box)) ValueChanged(*field);
    });
}

void TFrmSelectionActuator::BuildScreen()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    outer->setSpacing(8);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    // Stretches on both sides keep the two columns centred.
    columns->addStretch(1);
    columns->addWidget(BuildLeftColumn(), 0, Qt::AlignTop);
    columns->addWidget(BuildRightColumn(), 0, Qt::AlignTop);
    columns->addStretch(1);
    outer->addLayout(columns, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto makeButton = [this](const char* name, const QString& caption) {
        auto* b = new TSkinButton(this);
        b->setObjectName(name);
        b->setSkinButtonStyle(sbsBtn);
        b->setFixedSize(120, 32);
        b->setCaption(caption);
        // The button takes the focus when it is clicked, not already when pressed: a field
        // that refuses its value then reports once and the click is cancelled.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    m_skbNext = makeButton("SkbNext", QStringLiteral("Next"));
    m_skbCancel = makeButton("SkbCancel", QStringLiteral("Cancel"));
    m_skbWhyNot = makeButton("SkbWhyNot", QStringLiteral("Why not"));
    // Why not, Next and Cancel sit to the right, in that order.
    buttons->addWidget(m_skbWhyNot);
    buttons->addSpacing(8);
    buttons->addWidget(m_skbNext);
    buttons->addSpacing(8);
    buttons->addWidget(m_skbCancel);
    outer->addLayout(buttons);

    connect(m_skbNext, &TSkinButton::clicked, this, &TFrmSelectionActuator::SkbNextClick);
    connect(m_skbCancel, &TSkinButton::clicked, this, &TFrmSelectionActuator::SkbCancelClick);
}

QWidget* TFrmSelectionActuator::BuildLeftColumn()
{
    auto* column = new QWidget(this);
    column->setObjectName("PnlLeft");
    auto* lay = new QVBoxLayout(column);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(10);

    // Types: the focus frame is drawn 3 px around a picture, so the pictures keep room for it.
    QFrame* types = MakeCard(column, "PnlStyle");
    auto* typesLay = new QVBoxLayout(types);
    typesLay->setContentsMargins(12, 10, 12, 12);
    typesLay->setSpacing(8);
    typesLay->addWidget(MakeCardTitle(types, "LblStyleTitle", QStringLiteral("Actuator type")));
    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(14);
    // One entry per actuator type, in the order of CmbStyle's items; ImgQdrClick and the others
    // rely on index 0, 1 and 2.
    struct {
        const char* picture;
        const char* label;
        const char* file;
        const char* caption;
        QLabel** member;
    } typeSpecs[] = {{"ImgQdr", "LblQdr", "Qdr", "Rod type", &m_imgQdr},
                     {"ImgQds", "LblQds", "Qds", "Slider type", &m_imgQds},
                     {"ImgQdt", "LblQdt", "Qdt", "Slide table type", &m_imgQdt}};
    for (const auto& s : typeSpecs) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(4);
        *s.member = NewPicture(types, s.picture, QString::fromLatin1(s.file));
        (*s.member)->setFixedSize(152, 107);
        QLabel* caption = NewLabel(types, s.label, QString::fromLatin1(s.caption));
        caption->setAlignment(Qt::AlignHCenter);
        cell->addWidget(*s.member, 0, Qt::AlignHCenter);
        cell->addWidget(caption);
        typeRow->addLayout(cell);
    }
    typesLay->addLayout(typeRow);
    lay->addWidget(types);

    QFrame* mounting = MakeCard(column, "PnlMounting");
    auto* mountingLay = new QVBoxLayout(mounting);
    mountingLay->setContentsMargins(12, 10, 12, 12);
    mountingLay->setSpacing(8);
    mountingLay->addWidget(
        MakeCardTitle(mounting, "LblMountingTitle", QStringLiteral("Mounting orientation")));
    m_mountingPosition = new QStackedWidget(mounting);
    m_mountingPosition->setObjectName("MountingPosition");
    for (int i = 0; i < PageCount; ++i) {
        const TPageSpec& pageDef = PageSpecs()[i];
        TMountingPage& page = m_pages[i];
        page.page = new QWidget(m_mountingPosition);
        page.page->setObjectName(pageDef.name);
        auto* row = new QHBoxLayout(page.page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        for (size_t k = 0; k < pageDef.pictures.size(); ++k) {
            const QByteArray name = pageDef.pictures[k];
            auto* cell = new QVBoxLayout;
            cell->setSpacing(4);
            QLabel* picture =
                NewPicture(page.page, QByteArray("Img" + name).constData(), QString::fromLatin1(name));
            picture->setFixedSize(152, 152);
            QLabel* caption = NewLabel(page.page, QByteArray("Lbl" + name).constData(),
                                       QString::fromLatin1(pageDef.captions[k]));
            caption->setAlignment(Qt::AlignHCenter);
            caption->setWordWrap(true);
            caption->setFixedWidth(152);
            cell->addWidget(picture);
            cell->addWidget(caption);
            cell->addStretch(1);
            row->addLayout(cell);
            page.pictures.push_back(picture);
            page.labels.push_back(caption);
        }
        row->addStretch(1);
        // One slot per picture; LoadPictures stores the loaded pixmaps here.
        page.originals.resize(page.pictures.size());
        page.marks.assign(page.pictures.size(), false);
        m_mountingPosition->addWidget(page.page);
    }
    mountingLay->addWidget(m_mountingPosition);
    QLabel* note = NewLabel(mounting, "LblMsNote",
                            QStringLiteral("Click a picture to choose the mounting orientation."));
    note->setWordWrap(true);
    QPalette pal = note->palette();
    pal.setColor(QPalette::WindowText, QColor(91, 104, 120));
    note->setPalette(pal);
    mountingLay->addWidget(note);
    lay->addWidget(mounting);
    lay->addStretch(1);
    // Three 152 px pictures, two 14 px gaps and 26 px for the card's margins give 510 px.
    column->setFixedWidth(3 * 152 + 2 * 14 + 26);
    return column;
}

QWidget* TFrmSelectionActuator::BuildRightColumn()
{
    auto* column = new QWidget(this);
    column->setObjectName("PnlRight");
    auto* lay = new QVBoxLayout(column);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(10);

    // Each card gets a title and a vertical layout and is appended to this column's layout.
    auto newCard = [&](const char* name, const char* title, const QString& text) {
        QFrame* c = MakeCard(column, name);
        auto* v = new QVBoxLayout(c);
        v->setContentsMargins(12, 10, 12, 12);
        v->setSpacing(5);
        v->addWidget(MakeCardTitle(c, title, text));
        lay->addWidget(c);
        return std::make_pair(c, v);
    };
    auto newPanel = [&](QWidget* parent, const char* name) {
        auto* p = new QWidget(parent);
        p->setObjectName(name);
        return p;
    };
    auto captionOf = [&](QWidget* parent, const char* name, const QString& text) {
        // Captions made here join the shared caption column.
        QLabel* l = NewLabel(parent, name, text);
        m_captionColumn.push_back(l);
        return l;
    };

    // Use conditions
    auto [useCard, useLay] = newCard("PnlUseCondition", "LblUseCondition", QStringLiteral("Use conditions"));
    m_pnlUseConditionTop = newPanel(useCard, "PnlUseConditionTop");
    {
        QGridLayout* g = NewGrid(m_pnlUseConditionTop);
        g->addWidget(captionOf(m_pnlUseConditionTop, "LblStyle", QStringLiteral("Actuator type")), 0, 0);
        m_cmbStyle = listBox(
            m_pnlUseConditionTop, "CmbStyle",
            {QStringLiteral("Rod type"), QStringLiteral("Slider type"), QStringLiteral("Slide table type")});
        // The list box spans the field, unit and "..." columns.
        g->addWidget(m_cmbStyle, 0, 1, 1, 3);
        g->addWidget(captionOf(m_pnlUseConditionTop, "LblUse", QStringLiteral("Application")), 1, 0);
        m_rdoUse1 = new QRadioButton(QStringLiteral("Positioning (transfer)"), m_pnlUseConditionTop);
        m_rdoUse1->setObjectName("RdoUse1");
        m_rdoUse2 = new QRadioButton(QStringLiteral("Pushing"), m_pnlUseConditionTop);
        m_rdoUse2->setObjectName("RdoUse2");
        m_rdoUse1->setChecked(true);
        auto* radios = new QHBoxLayout;
        radios->setSpacing(14);
        radios->addWidget(m_rdoUse1);
        radios->addWidget(m_rdoUse2);
        radios->addStretch(1);
        // The radios span up to the stretch column, so long captions have room.
        g->addLayout(radios, 1, 1, 1, 4);
    }
    useLay->addWidget(m_pnlUseConditionTop);

    m_pnlDrive = newPanel(useCard, "PnlDrive");
    {
        QGridLayout* g = NewGrid(m_pnlDrive);
        g->addWidget(captionOf(m_pnlDrive, "LblDrive", QStringLiteral("Drive")), 0, 0);
        m_cmbDrive = listBox(m_pnlDrive, "CmbDrive", {QStringLiteral("Belt"), QStringLiteral("Ball screw")});
        g->addWidget(m_cmbDrive, 0, 1, 1, 3);
    }
    useLay->addWidget(m_pnlDrive);

    m_pnlGuide = newPanel(useCard, "PnlGuide");
    {
        QGridLayout* g = NewGrid(m_pnlGuide);
        g->addWidget(captionOf(m_pnlGuide, "LblGuide", QStringLiteral("Guide")), 0, 0);
        m_rdoIn = new QRadioButton(QStringLiteral("External guide"), m_pnlGuide);
        m_rdoIn->setObjectName("RdoIn");
        m_rdoNo = new QRadioButton(QStringLiteral("No guide"), m_pnlGuide);
        m_rdoNo->setObjectName("RdoNo");
        m_rdoIn->setChecked(true);
        // Side by side; one under the other where the language's captions need more
        // room than the field columns have (see AlignLabelColumns).
        m_guideRadios = new QGridLayout;
        m_guideRadios->setHorizontalSpacing(14);
        m_guideRadios->setVerticalSpacing(4);
        m_guideRadios->addWidget(m_rdoIn, 0, 0);
        m_guideRadios->addWidget(m_rdoNo, 0, 1);
        m_guideRadios->setColumnStretch(2, 1);
        g->addLayout(m_guideRadios, 0, 1, 1, 4);
    }
    useLay->addWidget(m_pnlGuide);

    m_pnlUseConditionBottom = newPanel(useCard, "PnlUseConditionBottom");
    {
        QGridLayout* g = NewGrid(m_pnlUseConditionBottom);
        g->addWidget(captionOf(m_pnlUseConditionBottom, "LblMs", QStringLiteral("Mounting")), 0, 0);
        m_cmbMs = listBox(m_pnlUseConditionBottom, "CmbMs", {});
        g->addWidget(m_cmbMs, 0, 1, 1, 3);
        // Field() looks these up in m_fields, so FormCreate must fill m_fields before BuildScreen.
        AddValueRow(g, 1, Field("CBStroke"), QStringLiteral("Stroke"));
        AddValueRow(g, 2, Field("CBTemperature"), QStringLiteral("Ambient temperature"));
    }
    useLay->addWidget(m_pnlUseConditionBottom);

    // Load conditions
    auto [loadCard, loadLay] =
        newCard("PnlLoadCondition", "LblLoadCondition", QStringLiteral("Load conditions"));
    // Kept so Layout can reorder the load panels by condition case.
    m_loadLayout = loadLay;
    m_pnlFirstCondition1 = newPanel(loadCard, "PnlFirstCondition1");
    {
        QGridLayout* g = NewGrid(m_pnlFirstCondition1);
        AddValueRow(g, 0, Field("CBF"), QStringLiteral("Pushing force"));
        AddValueRow(g, 1, Field("CBm_jig"), QStringLiteral("Jig mass"));
        // The duty ratio is built by hand: it is a line edit, not a combo box, so it is not in
        // m_fields and CheckInputs and eventFilter check it separately.
        m_lblTime_Ratio = captionOf(m_pnlFirstCondition1, "LblTime_Ratio", QStringLiteral("Duty ratio"));
        g->addWidget(m_lblTime_Ratio, 2, 0);
        m_cbTime_Ratio = new QLineEdit(m_pnlFirstCondition1);
        m_cbTime_Ratio->setObjectName("CBTime_Ratio");
        m_cbTime_Ratio->setFixedSize(FieldWidth, RowHeight);
        g->addWidget(m_cbTime_Ratio, 2, 1);
        m_sbTimRatio = new TSpeedButtonEx(m_pnlFirstCondition1);
        m_sbTimRatio->setObjectName("SBTimRatio");
        m_sbTimRatio->setTag(DutyRatioItem);
        m_sbTimRatio->setFixedSize(UnitColumnWidth, RowHeight);
        g->addWidget(m_sbTimRatio, 2, 2);
        m_sbTime_Ratio = dotsButton(m_pnlFirstCondition1, "SBTime_Ratio");
        g->addWidget(m_sbTime_Ratio, 2, 3);
        // Called with the same flags a field with neither minus nor decimal allowed gets in
        // AddValueRow.
        InstallNumericFilter(m_cbTime_Ratio, false, true);
        m_cbTime_Ratio->installEventFilter(this);
        connect(m_sbTime_Ratio, &QToolButton::clicked, this, &TFrmSelectionActuator::SBTime_RatioClick);
    }
    loadLay->addWidget(m_pnlFirstCondition1);

    m_pnlFirstCondition2 = newPanel(loadCard, "PnlFirstCondition2");
    AddValueRow(NewGrid(m_pnlFirstCondition2), 0, Field("CBL"), QStringLiteral("Distance L"));
    loadLay->addWidget(m_pnlFirstCondition2);

    m_pnlCondition2 = newPanel(loadCard, "PnlCondition2");
    {
        auto* v = new QVBoxLayout(m_pnlCondition2);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(5);
        m_pnlSecondCondition = newPanel(m_pnlCondition2, "PnlSecondCondition");
        auto* second = new QVBoxLayout(m_pnlSecondCondition);
        second->setContentsMargins(0, 0, 0, 0);
        second->setSpacing(5);
        m_pnlm = newPanel(m_pnlSecondCondition, "Pnlm");
        AddValueRow(NewGrid(m_pnlm), 0, Field("CBm"), QStringLiteral("Work mass"));
        m_pnlV = newPanel(m_pnlSecondCondition, "PnlV");
        AddValueRow(NewGrid(m_pnlV), 0, Field("CBV"), QStringLiteral("Speed"));
        second->addWidget(m_pnlm);
        second->addWidget(m_pnlV);
        v->addWidget(m_pnlSecondCondition);
        m_pnlThreeCondition = newPanel(m_pnlCondition2, "PnlThreeCondition");
        QGridLayout* g = NewGrid(m_pnlThreeCondition);
        AddValueRow(g, 0, Field("CBLx"), QStringLiteral("Overhang Lx"));
        AddValueRow(g, 1, Field("CBLy"), QStringLiteral("Overhang Ly"));
        AddValueRow(g, 2, Field("CBLz"), QStringLiteral("Overhang Lz"));
        v->addWidget(m_pnlThreeCondition);
    }
    loadLay->addWidget(m_pnlCondition2);

    // Other conditions
    auto [otherCard, otherLay] =
        newCard("PnlOtherCondition", "LblOtherCondition", QStringLiteral("Other conditions"));
    QWidget* other = newPanel(otherCard, "PnlAcceleration");
    {
        QGridLayout* g = NewGrid(other);
        m_cbka1 = new QCheckBox(QStringLiteral("Acceleration"), other);
        m_cbka1->setObjectName("CBka1");
        // The check box is the caption; CBka1Click enables the field only while it is checked.
        AddValueRow(g, 0, Field("CBa1"), QString(), m_cbka1);
        m_cbKa2 = new QCheckBox(QStringLiteral("Deceleration"), other);
        m_cbKa2->setObjectName("CBKa2");
        AddValueRow(g, 1, Field("CBa2"), QString(), m_cbKa2);
        g->addWidget(captionOf(other, "LblVoltage", QStringLiteral("Supply voltage")), 2, 0);
        m_cbVoltage = listBox(other, "CBVoltage", {QStringLiteral("DC24V")});
        g->addWidget(m_cbVoltage, 2, 1, 1, 3);
        connect(m_cbka1, &QCheckBox::clicked, this, &TFrmSelectionActuator::CBka1Click);
        connect(m_cbKa2, &QCheckBox::clicked, this, &TFrmSelectionActuator::CBKa2Click);
    }
    otherLay->addWidget(other);
    m_pnlModel_No = newPanel(otherCard, "PnlModel_No");
    {
        QGridLayout* g = NewGrid(m_pnlModel_No);
        m_lblModel_No = captionOf(m_pnlModel_No, "LblModel_No", QStringLiteral("Model number"));
        g->addWidget(m_lblModel_No, 0, 0);
        m_reModel_No = new QLineEdit(m_pnlModel_No);
        m_reModel_No->setObjectName("REModel_No");
        // Typed or pasted, completed from the model numbers of the chosen
        // type and series; the picker "..." fills it as well.
        m_modelList = new QStringListModel(this);
        m_modelCompleter = new QCompleter(m_modelList, this);
        m_modelCompleter->setCaseSensitivity(Qt::CaseInsensitive);
        // MatchContains offers every model whose number includes the typed text anywhere, ignoring
        // case.
        m_modelCompleter->setFilterMode(Qt::MatchContains);
        m_modelCompleter->setCompletionMode(QCompleter::PopupCompletion);
        m_modelCompleter->setMaxVisibleItems(12);
        m_reModel_No->setCompleter(m_modelCompleter);
        connect(m_reModel_No, &QLineEdit::textEdited, this, &TFrmSelectionActuator::ModelNoEdited);
        m_reModel_No->setFixedHeight(RowHeight);
        g->addWidget(m_reModel_No, 0, 1, 1, 2);
        m_sbModel_No = dotsButton(m_pnlModel_No, "SBModel_No");
        g->addWidget(m_sbModel_No, 0, 3);
        connect(m_sbModel_No, &QToolButton::clicked, this, &TFrmSelectionActuator::SBModel_NoClick);
    }
    otherLay->addWidget(m_pnlModel_No);
    lay->addStretch(1);

    // Looked up by name because AddValueRow creates it; ShowJudgeMessage uses it as a caption.
    m_lblTemperature = findChild<QLabel*>("LblTemperature");

    auto* noTyping = new TNoTyping(this);
    // Every item of these lists comes from code or the language file; TNoTyping keeps typing from
    // changing the choice.
    for (QComboBox* b : {m_cmbStyle, m_cmbMs, m_cmbDrive})
        b->installEventFilter(noTyping);

    // activated fires only on a user's choice, so programmatic setCurrentIndex calls do not
    // re-enter these handlers.
    connect(m_cmbStyle, &QComboBox::activated, this, &TFrmSelectionActuator::CmbStyleSelect);
    connect(m_cmbDrive, &QComboBox::activated, this, &TFrmSelectionActuator::CmbDriveChange);
    connect(m_cmbMs, &QComboBox::activated, this, &TFrmSelectionActuator::CmbMsSelect);
    for (QRadioButton* r : {m_rdoUse1, m_rdoUse2, m_rdoIn, m_rdoNo})
        connect(r, &QRadioButton::clicked, this, &TFrmSelectionActuator::UseOrGuideClick);
    return column;
}

void TFrmSelectionActuator::Translate()
{
    const HintHandler handler = m_flow.Host().Hints();
    // A failure is only logged; the controls keep their design texts.
    if (auto r = TranslateForm(this, handler); !r)
        qWarning("FrmSelectionActuator: %s", qPrintable(r.error()));
    // Line edits take no hint of their own: they show their label's.
    CopyLabelHint(m_lblTime_Ratio, m_cbTime_Ratio);
    CopyLabelHint(m_lblModel_No, m_reModel_No);
    // Run after the texts change, because the caption and radio widths depend on the language.
    AlignLabelColumns();
}

void TFrmSelectionActuator::AlignLabelColumns()
{
    // One caption column for all panels, as wide as the longest caption up to a
    // limit; longer captions (some languages) wrap, so the screen keeps its width.
    int width = 0;
    for (QWidget* w : m_captionColumn)
        width = std::max(width, w->sizeHint().width());
    // Example: with a longest caption of 250 px, the column becomes 210 px and only captions wider
    // than 210 px wrap; check boxes are not wrapped.
    width = std::min(width, MaxCaptionWidth);
    for (QWidget* w : m_captionColumn)
        if (auto* l = qobject_cast<QLabel*>(w); l && l->sizeHint().width() > width) {
            l->setWordWrap(true);
            l->setFixedWidth(width);
        }
    for (QGridLayout* g : m_grids)
        g->setColumnMinimumWidth(0, width);

    // Same 226 px as a list box: the room right of the caption column.
    const int room = FieldWidth + UnitColumnWidth + ExtraColumnWidth + 2 * ColumnSpacing;
    // Example: radio widths of 120 and 110 give 120 + 14 + 110 = 244 px, over 226, so "No guide"
    // moves under "External guide".
    const bool stacked = m_rdoIn->sizeHint().width() + 14 + m_rdoNo->sizeHint().width() > room;
    // Removed before being re-added, so repeated calls never hold the button twice.
    m_guideRadios->removeWidget(m_rdoNo);
    m_guideRadios->addWidget(m_rdoNo, stacked ? 1 : 0, stacked ? 0 : 1);
}

void TFrmSelectionActuator::ReadLanguageLists()
{
    m_mountingNames = languageList(QStringLiteral("CmbMs"));
    // Without the list the screen still offers its mountings: the pictures' captions name them.
    const QStringList fromPictures = {m_pages[4].labels[0]->text(), m_pages[4].labels[1]->text(),
                                      m_pages[4].labels[2]->text(), m_pages[7].labels[1]->text(),
                                      m_pages[7].labels[2]->text()};
    // Only the missing tail is filled: a language list with three names takes entries 3 and 4 from
    // page 7's captions.
    for (int i = int(m_mountingNames.size()); i < fromPictures.size(); ++i)
        m_mountingNames << fromPictures[i];
    m_repeatabilityNames = languageList(QStringLiteral("CBRepeatability"));
}

void TFrmSelectionActuator::LoadPictures()
{
    for (QLabel* type : {m_imgQdr, m_imgQds, m_imgQdt})
        LoadPicture(type, type->property("pictureName").toString(), true);
    const QString language = m_app.Base().Language;
    for (TMountingPage& page : m_pages)
        for (size_t k = 0; k < page.pictures.size(); ++k) {
            QLabel* picture = page.pictures[k];
            const QString name = picture->property("pictureName").toString();
            // Both language pictures load one file, named after the current language.
            if (isLanguagePicture(name))
                LoadPicture(picture, QStringLiteral("S1U2NOMS1_") + language, true);
            else
                LoadPicture(picture, name, true);
            // MountingPicture hands on these stored pixmaps rather than the label's current one.
            page.originals[k] = picture->pixmap();
        }
}

// ---------------------------------------------------------------- state

TFrmSelectionActuator::TValueField* TFrmSelectionActuator::FieldOf(QObject* widget)
{
    // Linear search by box; gives nullptr for any other widget, including the duty-ratio edit.
    for (TValueField& f : m_fields)
        if (f.cb == widget) return &f;
    return nullptr;
}

TFrmSelectionActuator::TValueField& TFrmSelectionActuator::Field(const char* box)
{
    for (TValueField& f : m_fields)
        if (qstrcmp(f.box, box) == 0) return f;
    // Callers pass only box names listed in FormCreate.
    Q_UNREACHABLE();
}

QString TFrmSelectionActuator::CaptionOf(const TValueField& f) const
{
    if (auto* l = qobject_cast<QLabel*>(f.caption)) return l->text();
    if (auto* c = qobject_cast<QCheckBox*>(f.caption)) return c->text();
    return QString();
}

int TFrmSelectionActuator::ConditionCase() const
{
    // The guide counts only while its panel shows (rod type); for other types guided is false, so
    // 1 is passed. For example, slide table with pushing calls ConditionCase(3, 1, 1).
    const bool guided = !m_pnlGuide->isHidden() && m_rdoIn->isChecked();
    return sizing::ConditionCase(std::max(0, m_cmbStyle->currentIndex()) + 1, m_rdoUse2->isChecked() ? 1 : 0,
                                 guided ? 0 : 1);
}

bool TFrmSelectionActuator::IsMarked(int page, int k) const
{
    // Out-of-range page or picture indices read as not marked.
    if (page < 0 || page >= PageCount) return false;
    const TMountingPage& p = m_pages[page];
    return k >= 0 && k < int(p.marks.size()) && p.marks[k];
}

QPixmap TFrmSelectionActuator::MountingPicture() const
{
    const int page = m_mountingPosition->currentIndex();
    if (page < 0 || page >= PageCount) return {};
    const TMountingPage& p = m_pages[page];
    // The first marked picture of the shown page; with none marked, a null pixmap.
    for (size_t k = 0; k < p.marks.size(); ++k)
        if (p.marks[k]) return p.originals[k];
    return {};
}

QPixmap TFrmSelectionActuator::TypePicture() const
{
    const QLabel* pictures[] = {m_imgQdr, m_imgQds, m_imgQdt};
    const int t = m_cmbStyle->currentIndex();
    // No type chosen (index -1) gives a null pixmap.
    return t >= 0 && t < 3 ? pictures[t]->pixmap() : QPixmap();
}

QString TFrmSelectionActuator::MountingText() const
{
    return m_cmbMs->currentText();
}

// ---------------------------------------------------------------- units

int TFrmSelectionActuator::StrokeParaId() const
{
    switch (m_cmbStyle->currentIndex()) {
    // Slider: drive index 1 uses parameter 12, otherwise 11. Slide table uses 13, and rod (or no
    // choice) uses 10.
    case 1: return m_cmbDrive->currentIndex() == 1 ? 12 : 11;
    case 2: return 13;
    default: return 10;
    }
}

void TFrmSelectionActuator::BindUnits()
{
    for (TValueField& f : m_fields) {
        // Example: CBF has tag 7 and binds parameter 70; the stroke's parameter depends on type
        // and drive.
        const int paraId = f.tag == 1 ? StrokeParaId() : f.tag * 10;
        f.sb->BindComboBox(Family, paraId, f.cb);
        // Fields with default -1, or a default beyond the bound list, keep what the binding gave
        // them.
        if (f.defaultIndex >= 0 && f.defaultIndex < f.cb->count()) {
            {
                // Blocked so the change does not reach ValueChanged (which would clear the model
                // number); the button reads the value explicitly instead.
                const QSignalBlocker block(f.cb);
                f.cb->setCurrentIndex(f.defaultIndex);
            }
            f.sb->ReadInput();
        }
    }
    m_sbTimRatio->BindTextField(Family, DutyRatioItem, m_cbTime_Ratio, DutyRatioParaId);
    // Re-applies the acceleration fields' enabled state after rebinding.
    CBka1Click();
    CBKa2Click();
}

void TFrmSelectionActuator::StrokeParameter()
{
    TValueField& stroke = Field("CBStroke");
    // Binding starts the field at its first standard value: a stroke of the same
    // list (one restored from a history file) is kept.
    if (stroke.sb->ParaId() != StrokeParaId()) stroke.sb->BindComboBox(Family, StrokeParaId(), stroke.cb);
    // Reads the stroke into its button and clears the model number.
    ValueChanged(stroke);
}

void TFrmSelectionActuator::ValueChanged(TValueField& f)
{
    // An empty field is not read, so its button keeps the last value it accepted.
    if (!f.cb->currentText().trimmed().isEmpty()) f.sb->ReadInput();
    // A different stroke can rule out the typed model, so the number is cleared.
    if (qstrcmp(f.box, "CBStroke") == 0) ClearModelNo();
}

void TFrmSelectionActuator::ClearModelNo()
{
    // While RestoreFromHistory is set, a restored model number survives the restored stroke.
    if (!RestoreFromHistory) m_reModel_No->clear();
}

// ---------------------------------------------------------------- showing

void TFrmSelectionActuator::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Shown again when a page of the main window comes back: only a fresh showing starts over.
    if (m_shown) return;
    m_shown = true;
    FormShow();
}

void TFrmSelectionActuator::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // isHidden is true only for an explicit hide (as in SkbCancelClick), not when a parent page
    // hides; only then does the next show start over.
    if (isHidden()) m_shown = false;
}

void TFrmSelectionActuator::FormShow()
{
    // Check mode and selection mode have different help topics.
    m_flow.Host().SetHelpTopic(m_flow.CheckMode() ? QStringLiteral("5-1-1.htm")
                                                  : QStringLiteral("4-1-1.htm"));
    // Every fresh showing starts from the rod type with drive index 0.
    ImgQdrClick();
    // Page 5 is the picture-less default page and is skipped.
    for (int page : {0, 1, 2, 3, 4, 6, 7})
        MarkPicture(page, 0);

    bool restored = false;
    const TActuatorFlow::FormStateRestorer& restore = m_flow.Restorer();
    // Called twice: the first call sets the type and radios, CmbStyleSelect then rebinds units and
    // refills lists for them, and the second call restores the values that depend on those lists.
    // Only the second call's result counts.
    if (restore) restore(this);
    CmbStyleSelect();
    if (restore) restored = restore(this);
    CmbDriveChange();
    CmbMsSelect();
    // A restored state goes straight on to Next; m_restoreNext makes check mode skip the catalogue
    // check for it.
    if (restored) {
        m_restoreNext = true;
        SkbNextClick();
        m_restoreNext = false;
    }
}

// ---------------------------------------------------------------- type, use, drive

void TFrmSelectionActuator::ImgQdrClick()
{
    m_cmbStyle->setCurrentIndex(0);
    // The rod type has no drive box, so its drive is reset to index 0.
    m_cmbDrive->setCurrentIndex(0);
    CmbStyleSelect();
}

void TFrmSelectionActuator::ImgQdsClick()
{
    m_cmbStyle->setCurrentIndex(1);
    CmbStyleSelect();
}

void TFrmSelectionActuator::ImgQdtClick()
{
    m_cmbStyle->setCurrentIndex(2);
    CmbStyleSelect();
}

void TFrmSelectionActuator::FrameType()
{
    QLabel* pictures[] = {m_imgQdr, m_imgQds, m_imgQdt};
    const int t = m_cmbStyle->currentIndex();
    if (t >= 0 && t < 3) ShowFocusFrame(pictures[t]);
}

void TFrmSelectionActuator::CmbStyleSelect()
{
    FrameType();
    const int t = m_cmbStyle->currentIndex();
    // Only the rod type asks for a guide; hiding the panel also makes ConditionCase ignore the
    // radios.
    m_pnlGuide->setVisible(t == 0);
    if (t == 1) {
        // The slider offers only positioning, so pushing is disabled and unchecked.
        m_rdoUse2->setEnabled(false);
        m_rdoUse1->setChecked(true);
    }
    else {
        m_rdoUse2->setEnabled(true);
    }
    // Rebound first, because the stroke's unit parameter depends on the type.
    BindUnits();
    ShowDrivePicture();
    // Layout, FillMountingList and CmbMsChange all read ConditionCase, which depends on the guide
    // panel's visibility set above.
    Layout();
    FillMountingList();
    StrokeParameter();
    CmbMsChange();
    RefreshModelCompletion();
}

void TFrmSelectionActuator::RefreshModelCompletion()
{
    const int t = std::clamp(m_cmbStyle->currentIndex(), 0, 2);
    const QString sql = sizing::ModelsOfSeriesSql(t + 1, sizing::SeriesOfType(t + 1));
    // The last query is stored on the model; choosing the same type again does not query again.
    if (sql == m_modelList->property("Sql").toString()) return;
    QStringList models;
    sizing::DataTable rows;
    // Read beside QueryResult, which the other screens read.
    if (m_app.Base().Engine().DM.RunCommand(sql, rows)) {
        rows.open();
        for (rows.first(); !rows.eof(); rows.next())
            models << rows.asString(QStringLiteral("Model_No"));
    }
    m_modelList->setStringList(models);
    m_modelList->setProperty("Sql", sql);
    // The field and its offers show a whole model number.
    const QFontMetrics fm(m_reModel_No->font());
    int widest = 0;
    for (const QString& model : models)
        widest = std::max(widest, fm.horizontalAdvance(model));
    // The width only grows, so switching types never shrinks the field under a longer number.
    m_reModel_No->setMinimumWidth(std::max(m_reModel_No->minimumWidth(), widest + 14));
    // The extra 40 px leaves room for the popup's frame and scroll bar.
    m_modelCompleter->popup()->setMinimumWidth(widest + 40);
}

QStringList TFrmSelectionActuator::CompletionModels() const
{
    return m_modelList->stringList();
}

// Pasted text loses the spaces and line breaks around it; what is typed stays.
void TFrmSelectionActuator::ModelNoEdited(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Typed text without surrounding blanks passes unchanged, so ordinary typing keeps its cursor.
    if (trimmed == text) return;
    qsizetype lead = 0;
    while (lead < text.size() && text[lead].isSpace())
        ++lead;
    // Example: "  AB-12 \n" with the cursor at 9 has 2 leading spaces, giving 7, clamped to the 5
    // characters of "AB-12".
    const qsizetype cursor = std::clamp<qsizetype>(m_reModel_No->cursorPosition() - lead, 0, trimmed.size());
    m_reModel_No->setText(trimmed);
    m_reModel_No->setCursorPosition(int(cursor));
}

QString TFrmSelectionActuator::CatalogueSpelling(const QString& model) const
{
    // A case-insensitive match returns the list's spelling; with no match, the text comes back as
    // given.
    for (const QString& known : m_modelList->stringList())
        if (known.compare(model, Qt::CaseInsensitive) == 0) return known;
    return model;
}

void TFrmSelectionActuator::UseOrGuideClick()
{
    // A change of use or guide changes the condition case: page, panels, mounting list and L all
    // follow.
    Layout();
    FillMountingList();
    CmbMsChange();
}

void TFrmSelectionActuator::Layout()
{
    const int c = ConditionCase();
    // Case c shows page c - 1, as PageSpecs is ordered.
    m_mountingPosition->setCurrentIndex(c - 1);
    m_pnlDrive->setVisible(c == 5);
    m_pnlFirstCondition1->setVisible(c == 3 || c == 4 || c == 8);
    m_pnlFirstCondition2->setVisible(c >= 1 && c <= 4);
    m_pnlCondition2->setVisible(c != 6);
    m_pnlm->setVisible(c == 1 || c == 2 || c == 5 || c == 7);
    m_pnlV->setVisible(c != 6);
    m_pnlThreeCondition->setVisible(c == 5 || c == 7);

    // Positioning of the rod puts L under work mass and speed; pushing puts it above speed.
    m_loadLayout->removeWidget(m_pnlFirstCondition2);
    m_loadLayout->removeWidget(m_pnlCondition2);
    const int next = m_loadLayout->indexOf(m_pnlFirstCondition1) + 1;
    // Example: case 1 or 2 puts the work mass and speed panel right after PnlFirstCondition1, and
    // the L panel after it; other cases put L first.
    const bool lLast = c == 1 || c == 2;
    m_loadLayout->insertWidget(next, lLast ? m_pnlCondition2 : m_pnlFirstCondition2);
    m_loadLayout->insertWidget(next + 1, lLast ? m_pnlFirstCondition2 : m_pnlCondition2);
    // The model-number row is offered only in check mode.
    m_pnlModel_No->setVisible(m_flow.CheckMode());
}

void TFrmSelectionActuator::FillMountingList()
{
    const QString remembered = m_cmbMs->currentText();
    const int c = ConditionCase();
    QStringList items;
    for (int entry : MountingEntries(c)) {
        // The second drive of the slider has no vertical mounting.
        if (c == 5 && entry == 2 && m_cmbDrive->currentIndex() == 1) continue;
        // Entries past the names read from the language are left out.
        if (entry < m_mountingNames.size()) items << m_mountingNames[entry];
    }
    int chosen = 0;
    {
        // Blocked so clearing and refilling report no changes; the marks are set explicitly below.
        const QSignalBlocker block(m_cmbMs);
        m_cmbMs->clear();
        m_cmbMs->addItems(items);
        // A remembered mounting the new list lacks falls back to item 0.
        chosen = std::max(0, int(items.indexOf(remembered)));
        // Case 6 has no mountings: the box is left with no current item.
        m_cmbMs->setCurrentIndex(items.isEmpty() ? -1 : chosen);
    }
    // The marks follow the list, so that the pictures show what the list says.
    if (!items.isEmpty()) MarkEverywhere(chosen);
}

void TFrmSelectionActuator::ShowDrivePicture()
{
    // The vertical slider picture is faded and takes no click with the second drive.
    QLabel* vertical = m_pages[4].pictures[2];
    const bool offered = m_cmbDrive->currentIndex() != 1;
    // Nothing to do when the state already matches, so no second effect is made.
    if (vertical->isEnabled() == offered) return;
    vertical->setEnabled(offered);
    if (offered) {
        vertical->setGraphicsEffect(nullptr);
        return;
    }
    // The effect is parented to the picture; setting nullptr on the picture later removes it
    // again.
    auto* effect = new QGraphicsOpacityEffect(vertical);
    effect->setOpacity(0.3);
    vertical->setGraphicsEffect(effect);
}

void TFrmSelectionActuator::CmbDriveChange()
{
    ShowDrivePicture();
    const bool slider = ConditionCase() == 5;
    if (m_cmbDrive->currentIndex() == 1) {
        if (slider) {
            // The vertical item is about to be removed, so a vertical choice first moves to
            // horizontal and re-marks the pictures.
            if (m_cmbMs->currentIndex() == 2) {
                m_cmbMs->setCurrentIndex(0);
                CmbMsSelect();
            }
            if (m_cmbMs->count() > 2) m_cmbMs->removeItem(2);
        }
    }
    else if (slider && m_cmbMs->count() == 2) {
        m_cmbMs->addItem(m_pages[4].labels[2]->text());
    }
    // The slider's stroke parameter depends on the drive.
    StrokeParameter();
}

// ---------------------------------------------------------------- mounting

void TFrmSelectionActuator::MarkPicture(int page, int k)
{
    TMountingPage& p = m_pages[page];
    if (k < 0 || k >= int(p.pictures.size())) return;
    // Only pictures whose mark must change are toggled. For example, marks {on, off, off} with k =
    // 2 toggle pictures 0 and 2.
    for (size_t i = 0; i < p.pictures.size(); ++i) {
        const bool want = int(i) == k;
        if (p.marks[i] != want) {
            // ToggleSelection takes the flag by reference; the value it leaves is stored as the
            // new mark.
            bool flag = p.marks[i];
            ToggleSelection(p.pictures[i], flag);
            p.marks[i] = flag;
        }
    }
}

void TFrmSelectionActuator::MarkEverywhere(int k)
{
    // Pages with fewer pictures than k + 1, such as the rod pages for k = 2, are left as they are.
    for (int page = 0; page < PageCount; ++page)
        MarkPicture(page, k);
}

void TFrmSelectionActuator::MountingPictureClick(int page, int k)
{
    if (page < 0 || page >= PageCount || k < 0 || k >= int(m_pages[page].pictures.size())) return;
    // A faded picture, or one past the list (the slider's vertical picture with the second drive),
    // takes no click.
    if (!m_pages[page].pictures[k]->isEnabled() || k >= m_cmbMs->count()) return;
    m_cmbMs->setCurrentIndex(k);
    CmbMsChange();
    // Marks only the clicked page, after the list has changed.
    MarkPicture(page, k);
}

void TFrmSelectionActuator::CmbMsSelect()
{
    const int k = m_cmbMs->currentIndex();
    // An empty mounting list (case 6) leaves the marks as they are.
    if (k < 0) return;
    MarkEverywhere(k);
    CmbMsChange();
}

void TFrmSelectionActuator::CmbMsChange()
{
    // Any change of mounting can rule out the typed model.
    ClearModelNo();
    // L is asked only of the rod without guide, mounted horizontally.
    const int c = ConditionCase();
    // This overrides Layout's visibility for the L panel: in cases 2 and 4 it shows only with
    // mounting item 0.
    m_pnlFirstCondition2->setVisible((c == 2 || c == 4) && m_cmbMs->currentIndex() == 0);
}

// ---------------------------------------------------------------- other inputs

void TFrmSelectionActuator::CBka1Click()
{
    const bool on = m_cbka1->isChecked();
    // Field and unit button follow the check box together, so a disabled value is not edited or
    // checked.
    Field("CBa1").cb->setEnabled(on);
    Field("CBa1").sb->setEnabled(on);
}

void TFrmSelectionActuator::CBKa2Click()
{
    const bool on = m_cbKa2->isChecked();
    Field("CBa2").cb->setEnabled(on);
    Field("CBa2").sb->setEnabled(on);
}

void TFrmSelectionActuator::SBTime_RatioClick()
{
    if (const std::optional<QString> ratio = TFrmCalculateRatio::Ask(this)) {
        m_cbTime_Ratio->setText(*ratio);
        // The button reads the new text as it would a typed one.
        m_sbTimRatio->ReadInput();
    }
}

void TFrmSelectionActuator::SBModel_NoClick()
{
    // The picker needs type, series, stroke, mounting and drive, not the duty ratio.
    FillConditions(false);
    if (const std::optional<QString> model =
            TFrmElectricActuator::PickModel(m_app.Base(), this, m_flow.Host().Hints()))
        m_reModel_No->setText(*model);
}

// ---------------------------------------------------------------- record and Next

bool TFrmSelectionActuator::FillConditions(bool report)
{
    sizing::TBaseClass* base = &m_app.Base();
    // Parsed before anything is written: when reporting, a bad ratio returns with the record
    // unchanged.
    const std::optional<double> ratio = sizing::ParseNumber(m_cbTime_Ratio->text().trimmed());
    if (!ratio && report) {
        const QString typed = m_cbTime_Ratio->text().trimmed();
        // An empty field is shown as "" in front of the conversion message.
        showWarning((typed.isEmpty() ? QStringLiteral("\"\"") : typed) +
                        messageText(QStringLiteral("MSGConvertError")),
                    m_lblTime_Ratio->text(), window());
        m_cbTime_Ratio->setFocus(Qt::OtherFocusReason);
        return false;
    }

    sizing::TActuatorConditionStr& texts = m_app.ActuatorTexts();
    // The texts as shown, for the pages that follow.
    texts.TypeText = m_cmbStyle->currentText();
    texts.UseText = m_rdoUse2->isChecked() ? m_rdoUse2->text() : m_rdoUse1->text();
    texts.MountingText = m_cmbMs->currentText();
    texts.GuideText = m_rdoNo->isChecked() ? m_rdoNo->text() : m_rdoIn->text();
    texts.DriveText = m_cmbDrive->currentText();
    texts.ConditionCase = ConditionCase();

    sizing::TConditionJudge& c = base->ConditionJudge;
    const int t = std::clamp(m_cmbStyle->currentIndex(), 0, 2);
    c.Temperature = Field("CBTemperature").sb->CurNum();
    c.Series = sizing::SeriesOfType(t + 1);
    c.TypeID = t + 1;
    c.Stroke = Field("CBStroke").sb->CurNum();
    // StrokeStd takes the button's DefNum, while Stroke takes CurNum.
    c.StrokeStd = Field("CBStroke").sb->DefNum();
    c.Use = m_rdoUse2->isChecked() ? 1 : 0;
    c.Guide = m_rdoNo->isChecked() ? 1 : 0;
    // Drive is stored 1-based; mounting is the 0-based index in the mounting list.
    c.Drive = quint8(m_cmbDrive->currentIndex() + 1);
    c.Mounting = quint8(m_cmbMs->currentIndex());
    c.V = Field("CBV").sb->CurNum();
    c.m = Field("CBm").sb->CurNum();
    c.F = Field("CBF").sb->CurNum();
    c.m_jig = Field("CBm_jig").sb->CurNum();
    // An unparsed ratio leaves the record's previous value.
    if (ratio) c.Time_Ratio = *ratio;
    c.L = Field("CBL").sb->CurNum();
    c.Lx = Field("CBLx").sb->CurNum();
    c.Ly = Field("CBLy").sb->CurNum();
    c.Lz = Field("CBLz").sb->CurNum();
    c.a1 = Field("CBa1").sb->CurNum();
    c.a2 = Field("CBa2").sb->CurNum();
    c.Voltage = m_cbVoltage->currentText();
    return ratio.has_value();
}

bool TFrmSelectionActuator::CheckInputs()
{
    // A refused value stays in the button (the field's change took it): the fields
    // in view are checked again before anything is judged.
    for (TValueField& f : m_fields)
        if (f.cb->isVisibleTo(this) && f.cb->isEnabled() && !f.sb->CheckComboInput(CaptionOf(f)))
            return false;
    if (m_cbTime_Ratio->isVisibleTo(this) && !m_sbTimRatio->CheckTextInput(m_lblTime_Ratio)) return false;
    return true;
}

void TFrmSelectionActuator::ShowJudgeMessage(int code, bool checkMode)
{
    // The message key is the prefix plus the code; for example, code 3 in check mode reads
    // "MSGCALJUDGE3".
    const QString prefix = checkMode ? QStringLiteral("MSGCALJUDGE") : QStringLiteral("MSGJUDGE");
    // In selection mode, a database error shows a fixed text under the MSG001 caption.
    if (!checkMode && code == sizing::JudgeCode::DatabaseError) {
        ShowMessageBox(QStringLiteral("数据库错误！"), messageText(QStringLiteral("MSG001")), mkNone, true, 1,
                       sizing::DialogButtonCaptions(), mbOK, window());
        return;
    }
    const QString text = messageText(prefix + QString::number(code));
    // A temperature judgement is captioned with the temperature field's label.
    if (code == sizing::JudgeCode::Temperature)
        showWarning(text, m_lblTemperature->text(), window());
    else
        showWarning(text, messageText(QStringLiteral("MSG001")), window());
}

void TFrmSelectionActuator::SkbNextClick()
{
    sizing::TBaseClass* base = &m_app.Base();
    const bool checkMode = m_flow.CheckMode();
    QString modelNo = m_reModel_No->text().trimmed();
    // Check mode needs a model number before any field is checked.
    if (checkMode && modelNo.isEmpty()) {
        showWarning(messageText(QStringLiteral("MSGEMPTYNO")), m_lblModel_No->text(), window());
        return;
    }
    // Checked before filling, so the record gets the values the buttons accepted.
    if (!CheckInputs() || !FillConditions(true)) return;

    sizing::TEngineContext ctx = base->Engine();
    // A restored state skips the catalogue check and its spelling change.
    if (checkMode && !m_restoreNext) {
        // The engineer's number must name a model of the chosen type and
        // series; written as the catalogue writes it. A file brought back
        // goes on as before: the result page says when its model is gone.
        if (const QString known = CatalogueSpelling(modelNo); known != modelNo) {
            m_reModel_No->setText(known);
            modelNo = known;
        }
        const auto inCatalogue = sizing::CheckModelInCatalogue(ctx.DM, base->ConditionJudge, modelNo);
        if (!inCatalogue) {
            // A refusal that does not name the model: the catalogue could not be read.
            if (inCatalogue.error().startsWith(QStringLiteral("model: "))) {
                ShowQueryFailure();
                return;
            }
            showWarning(messageText(QStringLiteral("MSGUNKNOWNMODEL")).arg(modelNo), m_lblModel_No->text(),
                        window());
            m_reModel_No->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (!checkMode) {
        QString filter;
        // The engine fills filter with what the series page should list.
        const int code = sizing::SelectByConditions(ctx, base->ConditionJudge, filter);
        // A failed statement is reported before the judgement code is looked at.
        if (!ctx.QueryFailure.isEmpty()) {
            ShowQueryFailure();
            return;
        }
        if (code != sizing::JudgeCode::Ok) {
            ShowJudgeMessage(code, false);
            // The Why not button is told why the selection failed; a success clears it below.
            m_whyNot->Judged(code, base->ConditionJudge);
            return;
        }
        m_whyNot->Forget();
        m_flow.OpenSeries(filter, MountingPicture(), m_cmbMs->currentText(), TypePicture());
        return;
    }
    // Check mode judges the one typed model against the record.
    const int code = sizing::CheckModel(ctx, base->ConditionJudge, modelNo);
    if (!ctx.QueryFailure.isEmpty()) {
        ShowQueryFailure();
        return;
    }
    if (code != sizing::CheckCode::Ok) {
        ShowJudgeMessage(code, true);
        return;
    }
    m_flow.OpenResult(modelNo, MountingPicture(), m_cmbMs->currentText());
}

// A statement that failed while the engine read the database: no code of the
// engine means anything then.
void TFrmSelectionActuator::ShowQueryFailure()
{
    ShowMessageBox(sizing::QueryErrorText(), sizing::QueryErrorCaption(), mkInformation, true, 1,
                   sizing::DialogButtonCaptions(), mbOK, window());
}

void TFrmSelectionActuator::SkbCancelClick()
{
    // hide() is an explicit hide, so hideEvent resets m_shown and the next showing starts over.
    hide();
    m_flow.ToMainPage();
}

// ---------------------------------------------------------------- events

bool TFrmSelectionActuator::eventFilter(QObject* watched, QEvent* e)
{
    auto* picture = qobject_cast<QLabel*>(watched);
    if (picture && picture->property(PictureProperty).toBool()) {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
            picture->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
            if (picture == m_imgQdr)
                ImgQdrClick();
            else if (picture == m_imgQds)
                ImgQdsClick();
            else if (picture == m_imgQdt)
                ImgQdtClick();
            else
                for (int page = 0; page < PageCount; ++page)
                    for (size_t k = 0; k < m_pages[page].pictures.size(); ++k)
                        if (m_pages[page].pictures[k] == picture) MountingPictureClick(page, int(k));
            // Clicks on pictures are consumed here.
            return true;
        }
        // The type frame is drawn in the parent's coordinates: it follows its picture.
        if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && CurrentFocusFrame() &&
            CurrentFocusFrame()->parentWidget() == picture->parentWidget()) {
            // Only the picture of the chosen type carries the frame, so only its moves redraw it.
            const QLabel* pictures[] = {m_imgQdr, m_imgQds, m_imgQdt};
            const int t = m_cmbStyle->currentIndex();
            if (t >= 0 && t < 3 && pictures[t] == picture) ShowFocusFrame(picture);
        }
        // Other events on pictures pass on unchanged.
        return false;
    }
    if (e->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Opening a drop-down list, leaving the window or the screen going away (a page
        // switch, New) is not leaving the field.
        auto* field = qobject_cast<QWidget*>(watched);
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !field ||
            !field->isVisible())
            return false;
        if (watched == m_cbTime_Ratio) {
            // The result is not used here; CheckInputs checks again on Next.
            m_sbTimRatio->CheckTextInput(m_lblTime_Ratio);
        }
        else if (TValueField* f = FieldOf(watched)) {
            // The same check for combo fields, captioned with the field's label or check box text.
            f->sb->CheckComboInput(CaptionOf(*f));
        }
    }
    // Focus-out is never consumed, so the field still loses its focus.
    return QWidget::eventFilter(watched, e);
}

} // namespace gui
