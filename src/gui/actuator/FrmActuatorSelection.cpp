/*
 * Shows the models of one actuator series that meet the condition screen's filter, and lets the
 * engineer narrow them by motor type, sort them and pick one for the result page. FormShow drives
 * the screen: it runs the filter query and fills the motor type list. It then fills the grid, or
 * after a history restore it re-sorts, requeries, highlights the saved model and presses Next.
 * Each fill writes the rows, works out each row's load factor, limiting item and cycle time
 * through the sizing library, marks the recommended row, fits the widths and reapplies the last
 * sort. Row 0 holds the titles and stays hidden, and model rows start at 1.
 */
#include "gui/actuator/FrmActuatorSelection.h"

#include "gui/actuator/ActuatorFlow.h"
#include "gui/actuator/ScreenParts.h"
#include "gui/actuator/WhyNot.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/Panel.h"
#include "gui/core/SkinButton.h"
#include "gui/core/TranslateForm.h"
#include "gui/locale/FormState.h"
#include "gui/result/ResultRowsTable.h"
#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/actuator/ActuatorQuery.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/NumberText.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/result/CandidateMargins.h"
#include "sizing/result/ResultUnits.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPolygonF>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace gui {

namespace {

// Hidden column 4 holds the model number and hidden column 5 the motor type id. Next, the margin
// pass and the restore read them back from there.
constexpr int ModelColumn = 4;
constexpr int MotorIdColumn = 5;
// Columns 0 to 3 are size, lead, repeatability and motor type, then the two hidden ones, then the
// three margin columns: load factor, limiting item and cycle time.
constexpr int GridColumns = 9;
// What a history file keeps of the grid: the columns up to the motor type number.
constexpr int HistoryColumns = 6;
// The number a numeric cell sorts by.
constexpr int SortRole = Qt::UserRole;

const char* const RecommendationDesign =
    "Recommended: %1 \u2014 the smallest size, and the lowest highest load factor of that size (%2)";

// The mark of the recommended row: a small filled star.
QIcon recommendedIcon()
{
    // Ten points alternate between outer radius 6.6 and inner radius 2.8 around (7,7). They start
    // straight up at -π/2 and step 36 degrees, which draws a five-pointed star.
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 2.8 : 6.6;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(7 + radius * std::cos(angle), 7 + radius * std::sin(angle));
    }
    p.setPen(QPen(QColor(0x9a, 0x6a, 0x00), 1));
    p.setBrush(QColor(0xf2, 0xb5, 0x1d));
    p.drawPolygon(star);
    return QIcon(pm);
}

// A picture that fits its box and keeps its proportions.
class TScaledPicture : public QLabel {
  public:
    explicit TScaledPicture(QWidget* parent) : QLabel(parent)
    {
        setMinimumSize(120, 90);
        // The Ignored policy lets the layout size the label freely, whatever the pixmap's own
        // size.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        setProperty(PictureProperty, true);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const QPixmap pm = pixmap();
        if (pm.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize fitted = pm.size().scaled(contentsRect().size(), Qt::KeepAspectRatio);
        // Scaling up stops at twice the natural size. A 100×80 picture in a 400×400 box would fit
        // at 400×320, but is drawn at 200×160, centred.
        const QSize shown = fitted.width() > pm.width() * 2 ? pm.size() * 2 : fitted;
        QRect target(QPoint(0, 0), shown);
        target.moveCenter(contentsRect().center());
        p.drawPixmap(target, pm);
    }
};

TSkinButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new TSkinButton(parent);
    b->setObjectName(name);
    b->setSkinButtonStyle(sbsBtn);
    b->setCaption(QString::fromLatin1(caption));
    b->setFixedSize(120, 32);
    QFont f = b->font();
    f.setPixelSize(13);
    b->setFont(f);
    return b;
}

} // namespace

// An empty series code or a drawing that does not load gives a null pixmap.
QPixmap TFrmActuatorSelection::SeriesSideView(const QString& seriesCode, const QString& language)
{
    if (seriesCode.isEmpty()) return {};
    QLabel holder;
    if (!LoadPicture(&holder, seriesCode + "_" + language, false)) return {};
    const QPixmap sheet = holder.pixmap();
    // The drawings keep their title above y 60 and the side view above y 270.
    const QRect side(0, 60, sheet.width(), std::min(210, sheet.height() - 60));
    return side.isValid() ? sheet.copy(side) : sheet;
}

TFrmActuatorSelection::TFrmActuatorSelection(TActuatorFlow& flow, QWidget* parent)
    : QWidget(parent), m_flow(flow), m_app(flow.App())
{
    setObjectName("FrmActuatorSelection");
    BuildScreen();
    Translate();
    // The savable controls are collected after building and translating, so every named control
    // exists by then.
    m_savable = CollectSavableControls(this);
}

void TFrmActuatorSelection::BuildScreen()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 10);
    outer->setSpacing(10);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    outer->addLayout(columns, 1);

    // Left: what was chosen on the condition screen.
    auto* left = new QVBoxLayout;
    left->setSpacing(12);
    columns->addLayout(left, 2);
    // Each card holds a picture that scales to its box and a wrapped, centred caption under it.
    // Both cards share the left column equally.
    auto pictureCard = [&](const char* cardName, const char* pictureName, const char* labelName,
                           QLabel*& picture, QLabel*& caption) {
        QFrame* box = MakeCard(this, cardName);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(10, 10, 10, 10);
        l->setSpacing(6);
        picture = new TScaledPicture(box);
        picture->setObjectName(pictureName);
        caption = MakeCardTitle(box, labelName);
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(true);
        l->addWidget(picture, 1);
        l->addWidget(caption);
        left->addWidget(box, 1);
    };
    pictureCard("PnlType", "ImgType", "LabType", m_imgType, m_labType);
    pictureCard("PnlMs", "ImgMs", "LabMs", m_imgMs, m_labMs);

    // Middle, the widest: series, motor-type filter and the variants with their margins.
    QFrame* middleCard = MakeCard(this, "PnlSeries");
    columns->addWidget(middleCard, 10);
    auto* middle = new QVBoxLayout(middleCard);
    middle->setContentsMargins(12, 10, 12, 12);
    middle->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    middle->addLayout(top);
    auto* seriesBox = new QVBoxLayout;
    seriesBox->setSpacing(4);
    m_lblSeries = MakeCardTitle(middleCard, "LblSeries");
    m_lblSeries->setText("Series");
    // The series code sits in a one-cell table of fixed size that takes no selection or focus.
    // FormShow fills it.
    m_sgType = new QTableWidget(1, 1, middleCard);
    m_sgType->setObjectName("SGType");
    m_sgType->horizontalHeader()->hide();
    m_sgType->verticalHeader()->hide();
    m_sgType->horizontalHeader()->setStretchLastSection(true);
    m_sgType->verticalHeader()->setDefaultSectionSize(28);
    m_sgType->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sgType->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sgType->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sgType->setSelectionMode(QAbstractItemView::NoSelection);
    m_sgType->setFocusPolicy(Qt::NoFocus);
    m_sgType->setFixedSize(96, 30);
    m_sgType->setItem(0, 0, new QTableWidgetItem);
    m_sgType->item(0, 0)->setTextAlignment(Qt::AlignCenter);
    QFont seriesFont = m_sgType->font();
    seriesFont.setBold(true);
    m_sgType->item(0, 0)->setFont(seriesFont);
    seriesBox->addWidget(m_lblSeries);
    seriesBox->addWidget(m_sgType);
    top->addLayout(seriesBox);

    m_gbMotortype = new QGroupBox("Motor type", middleCard);
    m_gbMotortype->setObjectName("GBMotortype");
    auto* gbl = new QHBoxLayout(m_gbMotortype);
    gbl->setContentsMargins(8, 4, 8, 6);
    m_cbMotorType = new QComboBox(m_gbMotortype);
    m_cbMotorType->setObjectName("CBMotor_type");
    m_cbMotorType->setMinimumWidth(170);
    gbl->addWidget(m_cbMotorType);
    top->addWidget(m_gbMotortype, 1);

    m_lblVariants = MakeCardTitle(middleCard, "LblVariants");
    m_lblVariants->setText("Suitable models");
    middle->addWidget(m_lblVariants);

    m_sgSeries = new QTableWidget(2, GridColumns, middleCard);
    m_sgSeries->setObjectName("SGSeries");
    SetupListGrid(m_sgSeries);
    for (int c = 0; c < 4; ++c)
        m_sgSeries->setColumnWidth(c, ColumnWidths[c]);
    m_sgSeries->horizontalHeader()->setStretchLastSection(false);
    m_sgSeries->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    for (int c = 0; c < 3; ++c)
        m_sgSeries->setColumnWidth(RateColumn + c, MarginWidths[c]);
    m_sgSeries->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Interactive);
    m_sgSeries->horizontalHeader()->setStretchLastSection(true);
    // The model number and motor type id stay in the grid but out of sight.
    m_sgSeries->setColumnHidden(ModelColumn, true);
    m_sgSeries->setColumnHidden(MotorIdColumn, true);
    m_sgSeries->setProperty("HistoryColumns", HistoryColumns);
    const char* const titles[GridColumns] = {"Size", "Lead (mm)",        "Repeatability", "Motor type",  "",
                                             "",     "Max. load factor", "Limiting item", "Cycle time T"};
    for (int c = 0; c < GridColumns; ++c)
        m_sgSeries->setItem(0, c, new QTableWidgetItem(QString::fromLatin1(titles[c])));
    // Row 0 keeps the titles for translation but is hidden. SyncHeader copies them into the
    // header.
    m_sgSeries->setRowHidden(0, true);
    m_sgSeries->horizontalHeader()->setSectionsClickable(true);
    // A long title breaks onto a second line rather than widen its column.
    m_sgSeries->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | int(Qt::TextWordWrap)));
    m_sgSeries->horizontalHeader()->setSortIndicatorShown(false);
    middle->addWidget(m_sgSeries, 1);

    m_lblRecommend = new QLabel(middleCard);
    m_lblRecommend->setObjectName("LblRecommend");
    m_lblRecommend->setWordWrap(true);
    m_lblRecommend->setText(QString::fromUtf8(RecommendationDesign));
    m_lblRecommend->hide();
    middle->addWidget(m_lblRecommend);

    // Right: the series' main data (MoSpec).
    QFrame* specCard = MakeCard(this, "PnlSpec");
    columns->addWidget(specCard, 3);
    auto* specBox = new QVBoxLayout(specCard);
    specBox->setContentsMargins(12, 10, 12, 12);
    specBox->setSpacing(8);
    m_lblSpec = MakeCardTitle(specCard, "LblSpec");
    m_lblSpec->setText("Main specifications");
    m_moSpec = new QPlainTextEdit(specCard);
    m_moSpec->setObjectName("MoSpec");
    m_moSpec->setReadOnly(true);
    m_moSpec->setFrameShape(QFrame::NoFrame);
    m_moSpec->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    specBox->addWidget(m_lblSpec);
    specBox->addWidget(m_moSpec, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_skbReturn = button(this, "SkbReturn", "Return");
    m_skbNext = button(this, "SkbNext", "Next");
    m_skbCancel = button(this, "SkbCancel", "Cancel");
    m_skbCancel->setHint("Return to circuit configuration.");
    m_skbWhyNot = button(this, "SkbWhyNot", "Why not others?");
    buttons->addWidget(m_skbWhyNot);
    buttons->addSpacing(10);
    for (TSkinButton* b : {m_skbReturn, m_skbNext, m_skbCancel})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    connect(m_cbMotorType, &QComboBox::activated, this, [this] { CBMotor_typeChange(); });
    connect(m_skbNext, &TSkinButton::clicked, this, &TFrmActuatorSelection::SkbNextClick);
    connect(m_skbReturn, &TSkinButton::clicked, this, &TFrmActuatorSelection::SkbReturnClick);
    connect(m_skbCancel, &TSkinButton::clicked, this, &TFrmActuatorSelection::SkbCancelClick);
    connect(m_skbWhyNot, &TSkinButton::clicked, this,
            [this] { ShowWhyNot(m_flow, m_app.Base().ConditionJudge, window()); });
    // A double click opens the result only on a model row that is already current, never on row 0.
    connect(m_sgSeries, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row > 0 && row == m_sgSeries->currentRow()) SkbNextClick();
    });
    connect(m_sgSeries->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFrmActuatorSelection::HeaderClicked);
}

void TFrmActuatorSelection::Translate()
{
    // Without its element the screen keeps its design texts.
    const HintHandler handler = m_flow.Host().Hints();
    (void)TranslateForm(this, handler);
    // Translation gives grids no hint handler; moving over them shows their hint too.
    SetHintHandler(m_sgType, handler);
    SetHintHandler(m_sgSeries, handler);
    // Header labels and widths are refreshed after translation, because the titles in row 0 may
    // have changed.
    SyncHeader();
    FitCaption(m_skbWhyNot);
}

// The title row stays in row 0, where translation puts it; the header shows it.
void TFrmActuatorSelection::SyncHeader()
{
    QStringList titles;
    for (int c = 0; c < GridColumns; ++c)
        titles << (m_sgSeries->item(0, c) ? m_sgSeries->item(0, c)->text() : QString());
    // T is shown in the unit the result page shows it in.
    sizing::TBaseClass* base = &m_app.Base();
    // The cycle time title gets the unit caption appended, for example "Cycle time T (s)", when
    // the default scheme binds a shown unit with a caption.
    if (const auto unit = sizing::BoundUnit(base->UnitManage(), base->DefaultSchemeID,
                                            sizing::TimeBinding(sizing::TTimeField::T));
        unit && unit->Shown())
        if (const QString caption = sizing::UnitCaption(*unit->Shown(), &base->Lan()); !caption.isEmpty())
            titles[CycleTimeColumn] += " (" + caption + ")";
    m_sgSeries->setHorizontalHeaderLabels(titles);
    FitColumns();
}

// The width a title needs on at most two lines (broken between words).
static int TwoLineWidth(const QFontMetrics& fm, const QString& title)
{
    // For "Max. load factor" the splits "Max." | "load factor" and "Max. load" | "factor" are
    // tried. The narrowest wider half wins, or the whole title if that is narrower, and a one-word
    // title keeps its own width.
    const QStringList words = title.split(' ', Qt::SkipEmptyParts);
    int best = fm.horizontalAdvance(title);
    for (qsizetype k = 1; k < words.size(); ++k)
        best = std::min(best, std::max(fm.horizontalAdvance(words.mid(0, k).join(' ')),
                                       fm.horizontalAdvance(words.mid(k).join(' '))));
    return best;
}

// The visible columns as wide as their texts need and their titles need on
// two lines at most (with room for the sort mark), at least their design
// widths; the title row is two lines high when a title needs it.
void TFrmActuatorSelection::FitColumns()
{
    QHeaderView* headerView = m_sgSeries->horizontalHeader();
    const QFontMetrics header(headerView->font());
    QFont boldFont = m_sgSeries->font();
    boldFont.setBold(true);
    const QFontMetrics cells(boldFont);
    bool wrapped = false;
    for (int c = 0; c < GridColumns; ++c) {
        if (m_sgSeries->isColumnHidden(c)) continue;
        // Hidden columns 4 and 5 are skipped above, so MarginWidths is only indexed for the margin
        // columns.
        const int design = c < 4 ? ColumnWidths[c] : MarginWidths[c - RateColumn];
        const QTableWidgetItem* item0 = m_sgSeries->horizontalHeaderItem(c);
        const QString title = item0 ? item0->text() : QString();
        // The 26 pixels leave room for the sort mark beside the title. Cells get 16 extra, and
        // column 0 gets 36 for the recommendation star.
        int width = std::max(design, TwoLineWidth(header, title) + 26);
        for (int row = 1; row < m_sgSeries->rowCount(); ++row)
            if (const QTableWidgetItem* item = m_sgSeries->item(row, c))
                width = std::max(width, cells.horizontalAdvance(item->text()) + (c == 0 ? 36 : 16));
        m_sgSeries->setColumnWidth(c, width);
        // A title that does not fit on one line in its final width makes the whole header two
        // lines high.
        wrapped = wrapped || header.horizontalAdvance(title) + 26 > width;
    }
    headerView->setFixedHeight(header.lineSpacing() * (wrapped ? 2 : 1) + 10);
}

void TFrmActuatorSelection::SetType(const QPixmap& picture, const QString& name)
{
    m_imgType->setPixmap(picture);
    m_labType->setText(name);
}

void TFrmActuatorSelection::SetMounting(const QPixmap& picture, const QString& name)
{
    m_mountingPicture = picture;
    m_imgMs->setPixmap(picture);
    m_labMs->setText(name);
}

void TFrmActuatorSelection::SetSelection(const QString& seriesCode, const QString& filter)
{
    m_seriesCode = seriesCode;
    m_filter = filter;
}

void TFrmActuatorSelection::FormShow()
{
    sizing::TBaseClass* base = &m_app.Base();
    m_flow.Host().SetHelpTopic(QStringLiteral("4-1-2.htm"));
    m_sgType->item(0, 0)->setText(m_seriesCode);

    m_moSpec->clear();
    QStringList specLines;
    // The spec text comes from the language file's list for this series, and stays empty when
    // there is none.
    if (base->Lan().TextList(objectName(), m_seriesCode, specLines, QStringLiteral("MoSpec")))
        m_moSpec->setPlainText(specLines.join('\n'));

    // The motor types are those of the filter's rows; the list starts at "all".
    sizing::TEngineContext ctx = base->Engine();
    // A failed query leaves only the "all" entry in the list and does not fill the grid.
    const bool found = sizing::RunActuatorQuery(ctx, m_filter);
    m_cbMotorType->clear();
    // Entry 2 of the motor type names heads the list, and CBMotor_typeChange adds no motor
    // condition for index 2.
    m_cbMotorType->addItem(sizing::MotorTypeNames()[2]);
    if (found) FillMotorTypes(base->QueryResult);
    m_cbMotorType->setCurrentIndex(0);

    // The restorer may set the combo box and grid cells from the history file. True means a file
    // was there.
    const bool restored = m_flow.Restorer() && m_flow.Restorer()(this);
    // For all motor types the rows just read are the list.
    SyncHeader();
    if (restored) {
        // The file keeps no highlighted row: the model its result names is the
        // one the engineer chose (the first row when it names none, in the
        // order of the selection).
        SortVariants(-1);
        // Requeries with the restored motor type and refills the grid from it.
        CBMotor_typeChange();
        const QString model = m_flow.HistoryModel().trimmed();
        // This falls back to the first model row, or to none when the list is empty.
        int row = m_sgSeries->rowCount() > 1 ? 1 : -1;
        for (int r = 1; !model.isEmpty() && r < m_sgSeries->rowCount(); ++r)
            if (const QTableWidgetItem* item = m_sgSeries->item(r, 4);
                item && item->text().trimmed() == model) {
                row = r;
                break;
            }
        if (row >= 1) m_sgSeries->setCurrentCell(row, 0);
    }
    else if (found)
        FillVariants(base->QueryResult);
    // Next is pressed at once after a restore. It opens the result page only when a row is
    // highlighted.
    if (restored) SkbNextClick();
}

// Motor type name 2 is already there; every motor type of the rows follows once, in row order.
void TFrmActuatorSelection::FillMotorTypes(const sizing::DataTable& rows)
{
    const auto& names = sizing::MotorTypeNames();
    const int column = rows.columnIndex(QStringLiteral("Motor_type_ID"));
    // When the id column is missing nothing is added. An id outside the name list shows as its
    // number.
    for (int r = 0; column >= 0 && r < rows.rowCount(); ++r) {
        const int id = rows.value(r, column).toInt();
        const QString name = id >= 0 && id < int(names.size()) ? names[size_t(id)] : QString::number(id);
        // A name is added once, however many rows share it.
        if (m_cbMotorType->findText(name, Qt::MatchExactly) < 0) m_cbMotorType->addItem(name);
    }
}

void TFrmActuatorSelection::CBMotor_typeChange()
{
    sizing::TBaseClass* base = &m_app.Base();
    QString filter = m_filter;
    const int index = base->MotorTypeIndex(m_cbMotorType->currentText().trimmed());
    // A name that is not found gives 255 and so no row.
    if (index != 2) filter += " And Motor_type_ID= " + QString::number(quint8(index));
    sizing::TEngineContext ctx = base->Engine();
    // A failed query keeps the grid as it was.
    if (!sizing::RunActuatorQuery(ctx, filter)) return;
    FillVariants(base->QueryResult);
}

QStringList TFrmActuatorSelection::RepeatabilityNames() const
{
    // The condition screen's list "CBRepeatability.Items".
    QStringList names;
    const sizing::TBaseClass* base = &m_app.Base();
    const QString screen = QStringLiteral("FrmSelectionActuator");
    bool ok = false;
    // A missing or non-numeric count gives an empty list, so each row shows its own Repeatability
    // text.
    const int count = base->Lan().FormText(screen, QStringLiteral("CBRepeatability.Items.Count")).toInt(&ok);
    for (int i = 0; ok && i < count; ++i)
        names << base->Lan()
                     .FormText(screen, QStringLiteral("CBRepeatability.Items.Strings[%1]").arg(i))
                     .trimmed();
    return names;
}

void TFrmActuatorSelection::FillVariants(const sizing::DataTable& rows)
{
    const auto& motorNames = sizing::MotorTypeNames();
    const QStringList repeatability = RepeatabilityNames();
    const int cSize = rows.columnIndex(QStringLiteral("Size_DB"));
    const int cLead = rows.columnIndex(QStringLiteral("Feed_screw_lead"));
    const int cRepeatId = rows.columnIndex(QStringLiteral("RepeatabilityID"));
    const int cRepeat = rows.columnIndex(QStringLiteral("Repeatability"));
    const int cMotor = rows.columnIndex(QStringLiteral("Motor_Type_ID"));
    const int cModel = rows.columnIndex(QStringLiteral("Model_No"));
    auto text = [&](int r, int c) {
        if (c < 0) return QString();
        const QVariant v = rows.value(r, c);
        // Doubles print with up to 15 significant digits, so 12.5 shows as "12.5" and not
        // "12.500000".
        return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
    };

    m_sgSeries->setUpdatesEnabled(false);
    // One row per result row plus the title row. An empty result still keeps one blank model row.
    m_sgSeries->setRowCount(std::max(2, rows.rowCount() + 1));
    for (int r = 0; r < std::max(1, rows.rowCount()); ++r) {
        const int row = r + 1;
        QString cells[GridColumns];
        if (r < rows.rowCount()) {
            const int repeatId = cRepeatId >= 0 ? rows.value(r, cRepeatId).toInt() : -1;
            const int motorId = cMotor >= 0 ? rows.value(r, cMotor).toInt() : -1;
            cells[0] = text(r, cSize);
            cells[1] = text(r, cLead);
            // A list that lacks the id still names the repeatability: the row's own text.
            cells[2] = repeatId >= 0 && repeatId < repeatability.size() && !repeatability[repeatId].isEmpty()
                           ? repeatability[repeatId]
                           : text(r, cRepeat);
            cells[3] =
                motorId >= 0 && motorId < int(motorNames.size()) ? motorNames[size_t(motorId)] : QString();
            cells[ModelColumn] = text(r, cModel);
            cells[MotorIdColumn] = text(r, cMotor);
        }
        // Size and lead also keep their numbers, so size 8 sorts before 10, which text order would
        // reverse.
        const QVariant numbers[2] = {
            r < rows.rowCount() && cSize >= 0 ? QVariant(rows.value(r, cSize).toDouble()) : QVariant(),
            r < rows.rowCount() && cLead >= 0 ? QVariant(rows.value(r, cLead).toDouble()) : QVariant()};
        for (int c = 0; c < GridColumns; ++c) {
            QTableWidgetItem* item = m_sgSeries->item(row, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_sgSeries->setItem(row, c, item);
            }
            // A cell a history file brought back is a plain one: it gets the
            // list's look here like every other.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            const bool number = c < 2 || c == RateColumn || c == CycleTimeColumn;
            item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter
                                          : Qt::AlignLeft | Qt::AlignVCenter);
            item->setText(cells[c]);
            // Every other column loses any old sort key here, and FillMargins sets the margin keys
            // next.
            item->setData(SortRole, c < 2 ? numbers[c] : QVariant());
        }
    }
    // Margins come before MarkRecommended, which reads their load factor keys. Widths are fitted
    // once all texts are in.
    FillMargins();
    MarkRecommended();
    FitColumns();
    // The last chosen sort is kept across refills.
    if (m_sortColumn >= 0) SortVariants(m_sortColumn, m_sortOrder);
    m_sgSeries->setUpdatesEnabled(true);
    // A new list starts on its first row: a row number kept from the old list
    // would stand for another model now.
    m_sgSeries->clearSelection();
    if (m_sgSeries->rowCount() > 1) m_sgSeries->setCurrentCell(1, 0);
}

// Each listed model as its result page would work it out first, under the
// context's conditions with the row's motor type.
void TFrmActuatorSelection::FillMargins()
{
    sizing::TBaseClass* base = &m_app.Base();
    sizing::TEngineContext ctx = base->Engine();
    sizing::TCandidateOptions options;
    options.Result.WorkMode = 0;
    options.Result.StartPointModulus = sizing::StartPointModulus();
    options.Result.StartSelectModulus = sizing::StartSelectModulus();
    options.Result.Locale = QLocale();
    options.Units = sizing::SchemeRowUnits(base->UnitManage(), base->DefaultSchemeID);
    const auto timeUnit = sizing::BoundUnit(base->UnitManage(), base->DefaultSchemeID,
                                            sizing::TimeBinding(sizing::TTimeField::T));
    const QString none = QStringLiteral("-");
    for (int row = 1; row < m_sgSeries->rowCount(); ++row) {
        // A blank row (empty model) gets empty cells and no keys, which clears values from an
        // earlier list.
        const QString model = m_sgSeries->item(row, ModelColumn)->text();
        QString cells[3];
        QVariant keys[3];
        if (!model.isEmpty()) {
            // A copy of the context's conditions with this row's motor type, so the loop leaves
            // the shared conditions unchanged.
            sizing::TConditionJudge record = base->ConditionJudge;
            record.MotorType = m_sgSeries->item(row, 3)->text();
            record.MotorTypeID = quint8(m_sgSeries->item(row, MotorIdColumn)->text().toInt());
            const sizing::TCandidateMargin m = sizing::CandidateMargin(ctx, record, model, options);
            // A rate of 87.34 shows as "87.3%". A missing rate shows "-" with no key, so it sorts
            // last.
            cells[0] = m.HighestRate ? sizing::FormatFixed(*m.HighestRate, 1) + QStringLiteral("%") : none;
            if (m.HighestRate) keys[0] = *m.HighestRate;
            cells[1] = m.HighestRow ? TResultRowsTable::RowCaption(base->Lan(), m.HighestRow) : none;
            if (m.CycleTime) {
                // The cycle time shows in the bound unit when that yields text, otherwise with
                // three decimals. Its key stays the unconverted value.
                const QString shown = timeUnit ? sizing::ShownValueText(*timeUnit, *m.CycleTime) : QString();
                cells[2] = shown.isEmpty() ? sizing::FormatFixed(*m.CycleTime, 3) : shown;
                keys[2] = *m.CycleTime;
            }
            else {
                cells[2] = none;
            }
        }
        for (int i = 0; i < 3; ++i) {
            QTableWidgetItem* item = m_sgSeries->item(row, RateColumn + i);
            item->setText(cells[i]);
            item->setData(SortRole, keys[i]);
        }
    }
}

// The smallest size, then the lowest highest load factor of that size.
void TFrmActuatorSelection::MarkRecommended()
{
    QList<sizing::TCandidate> candidates;
    QList<int> rowOf;
    for (int row = 1; row < m_sgSeries->rowCount(); ++row) {
        // Blank rows are not candidates. rowOf maps each candidate's index back to its grid row.
        if (m_sgSeries->item(row, ModelColumn)->text().isEmpty()) continue;
        const QVariant rate = m_sgSeries->item(row, RateColumn)->data(SortRole);
        candidates << sizing::TCandidate{m_sgSeries->item(row, 0)->data(SortRole).toDouble(),
                                         rate.isValid() ? std::optional<double>(rate.toDouble())
                                                        : std::nullopt};
        rowOf << row;
    }
    const std::optional<qsizetype> pick = sizing::RecommendedCandidate(candidates);
    const int marked = pick ? rowOf[*pick] : -1;
    m_recommended = pick ? m_sgSeries->item(marked, ModelColumn)->text() : QString();

    QFont plain = m_sgSeries->font();
    QFont bold = plain;
    bold.setBold(true);
    // Every model row is reset first, so a mark from an earlier fill does not linger.
    for (int row = 1; row < m_sgSeries->rowCount(); ++row)
        for (int c = 0; c < GridColumns; ++c) {
            QTableWidgetItem* item = m_sgSeries->item(row, c);
            const bool mark = row == marked;
            item->setFont(mark ? bold : plain);
            item->setData(Qt::BackgroundRole, mark ? QVariant(QColor(0xe2, 0xf2, 0xdc)) : QVariant());
            item->setData(Qt::DecorationRole, mark && c == 0 ? QVariant(recommendedIcon()) : QVariant());
            item->setToolTip(QString());
        }

    // With no pick the label is hidden and no row stays marked.
    if (!pick) {
        m_lblRecommend->hide();
        return;
    }
    QString format = m_app.Base().Lan().FormText(objectName(), QStringLiteral("LblRecommend.Caption"));
    if (format.isEmpty()) format = QString::fromUtf8(RecommendationDesign);
    // The label takes the model number and the rate text exactly as its cell shows it, and every
    // cell of that row shows it as tooltip.
    m_lblRecommend->setText(format.arg(m_recommended, m_sgSeries->item(marked, RateColumn)->text()));
    m_lblRecommend->show();
    for (int c = 0; c < GridColumns; ++c)
        m_sgSeries->item(marked, c)->setToolTip(m_lblRecommend->text());
}

int TFrmActuatorSelection::RowOfModel(const QString& model) const
{
    for (int row = 1; !model.isEmpty() && row < m_sgSeries->rowCount(); ++row)
        if (const QTableWidgetItem* item = m_sgSeries->item(row, ModelColumn); item && item->text() == model)
            return row;
    return -1;
}

void TFrmActuatorSelection::HeaderClicked(int column)
{
    // Clicks on hidden or out-of-range columns are ignored.
    if (column < 0 || column >= GridColumns || m_sgSeries->isColumnHidden(column)) return;
    // A click on the sorted column while it is ascending sorts it descending, and every other
    // click sorts ascending. So size, size, size gives ascending, descending, ascending.
    const Qt::SortOrder order = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    SortVariants(column, order);
}

void TFrmActuatorSelection::SortVariants(int column, Qt::SortOrder order)
{
    QHeaderView* header = m_sgSeries->horizontalHeader();
    m_sortColumn = column >= 0 && column < GridColumns ? column : -1;
    m_sortOrder = order;
    header->setSortIndicatorShown(m_sortColumn >= 0);
    if (m_sortColumn < 0) return; // the next refill comes in the order of the selection
    header->setSortIndicator(m_sortColumn, order);

    // Row 0 holds the titles and stays; the rows below move with all their cells.
    const QString highlighted = ChosenModel();
    const int count = m_sgSeries->rowCount() - 1;
    // With fewer than two model rows nothing is reordered, though the indicator still shows.
    if (count < 2) return;
    std::vector<QList<QTableWidgetItem*>> lines;
    lines.reserve(size_t(count));
    for (int row = 1; row <= count; ++row) {
        QList<QTableWidgetItem*> line;
        for (int c = 0; c < GridColumns; ++c)
            line << m_sgSeries->takeItem(row, c);
        lines.push_back(line);
    }
    const int c = m_sortColumn;
    const bool ascending = order == Qt::AscendingOrder;
    // Numbers by their value, a missing one last either way; texts as the
    // language sorts them. Equal ones keep the order of the selection.
    std::stable_sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
        const QVariant ka = a[c] ? a[c]->data(SortRole) : QVariant();
        const QVariant kb = b[c] ? b[c]->data(SortRole) : QVariant();
        const bool numeric = c < 2 || c == RateColumn || c == CycleTimeColumn;
        if (numeric) {
            // A missing key goes after a present one in both orders, and two missing keys compare
            // equal.
            if (!ka.isValid() || !kb.isValid()) return ka.isValid() && !kb.isValid();
            return ascending ? ka.toDouble() < kb.toDouble() : ka.toDouble() > kb.toDouble();
        }
        const int cmp =
            QString::localeAwareCompare(a[c] ? a[c]->text() : QString(), b[c] ? b[c]->text() : QString());
        return ascending ? cmp < 0 : cmp > 0;
    });
    for (int row = 1; row <= count; ++row)
        for (int col = 0; col < GridColumns; ++col)
            m_sgSeries->setItem(row, col, lines[size_t(row - 1)][col]);
    // The highlighted model's new row becomes current and is scrolled into view.
    if (const int row = RowOfModel(highlighted); row >= 1) {
        m_sgSeries->setCurrentCell(row, 0);
        m_sgSeries->scrollToItem(m_sgSeries->item(row, 0));
    }
}

QString TFrmActuatorSelection::ChosenModel() const
{
    // Only a highlighted row is a choice.
    const int row = m_sgSeries->currentRow();
    // A current row is not enough. After clearSelection, row 1 may be current yet not chosen.
    if (row < 1 || !m_sgSeries->selectionModel()->isRowSelected(row, QModelIndex())) return {};
    const QTableWidgetItem* item = m_sgSeries->item(row, ModelColumn);
    return item ? item->text() : QString();
}

void TFrmActuatorSelection::SkbNextClick()
{
    sizing::TBaseClass* base = &m_app.Base();
    const QString model = ChosenModel();
    if (model.isEmpty()) return;
    const int row = m_sgSeries->currentRow();
    // The chosen row's motor type goes into the shared conditions before the result page opens,
    // since that page works from those conditions.
    base->ConditionJudge.MotorType = m_sgSeries->item(row, 3)->text();
    base->ConditionJudge.MotorTypeID = quint8(m_sgSeries->item(row, MotorIdColumn)->text().toInt());
    m_flow.OpenResult(model, m_mountingPicture, m_labMs->text());
}

void TFrmActuatorSelection::SkbReturnClick()
{
    // Return and Cancel only hide this screen, so the flow can show it again.
    hide();
    m_flow.BackToConditions();
}

void TFrmActuatorSelection::SkbCancelClick()
{
    hide();
    m_flow.ToMainPage();
}

} // namespace gui
