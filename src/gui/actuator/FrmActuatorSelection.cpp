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
#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/actuator/ActuatorQuery.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DataTable.h"
#include "sizing/locale/XMLLan.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gui {

namespace {

constexpr int ModelColumn = 4;
constexpr int MotorIdColumn = 5;
constexpr int GridColumns = 6;

// A picture that fits its box and keeps its proportions.
class TScaledPicture : public QLabel {
  public:
    explicit TScaledPicture(QWidget* parent) : QLabel(parent)
    {
        setMinimumSize(120, 90);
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
    columns->addLayout(left, 3);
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

    // Middle: series, motor-type filter and the variants.
    QFrame* middleCard = MakeCard(this, "PnlSeries");
    columns->addWidget(middleCard, 5);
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
    m_sgSeries->setColumnHidden(ModelColumn, true);
    m_sgSeries->setColumnHidden(MotorIdColumn, true);
    const char* const titles[GridColumns] = {"Size", "Lead (mm)", "Repeatability", "Motor type", "", ""};
    for (int c = 0; c < GridColumns; ++c)
        m_sgSeries->setItem(0, c, new QTableWidgetItem(QString::fromLatin1(titles[c])));
    m_sgSeries->setRowHidden(0, true);
    middle->addWidget(m_sgSeries, 1);

    // Right: the series' main data (MoSpec).
    QFrame* specCard = MakeCard(this, "PnlSpec");
    columns->addWidget(specCard, 4);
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
    connect(m_sgSeries, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row > 0 && row == m_sgSeries->currentRow()) SkbNextClick();
    });
}

void TFrmActuatorSelection::Translate()
{
    // Without its element the screen keeps its design texts.
    const HintHandler handler = m_flow.Host().Hints();
    (void)TranslateForm(this, handler);
    // Translation gives grids no hint handler; moving over them shows their hint too.
    SetHintHandler(m_sgType, handler);
    SetHintHandler(m_sgSeries, handler);
    SyncHeader();
    FitCaption(m_skbWhyNot);
}

// The title row stays in row 0, where translation puts it; the header shows it.
void TFrmActuatorSelection::SyncHeader()
{
    QStringList titles;
    for (int c = 0; c < GridColumns; ++c)
        titles << (m_sgSeries->item(0, c) ? m_sgSeries->item(0, c)->text() : QString());
    m_sgSeries->setHorizontalHeaderLabels(titles);
    // The design widths, or what a longer title needs.
    const QFontMetrics fm(m_sgSeries->horizontalHeader()->font());
    for (int c = 0; c < 3; ++c)
        m_sgSeries->setColumnWidth(c, std::max(ColumnWidths[c], fm.horizontalAdvance(titles[c]) + 18));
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
    if (base->Lan().TextList(objectName(), m_seriesCode, specLines, QStringLiteral("MoSpec")))
        m_moSpec->setPlainText(specLines.join('\n'));

    // The motor types are those of the filter's rows; the list starts at "all".
    sizing::TEngineContext ctx = base->Engine();
    const bool found = sizing::RunActuatorQuery(ctx, m_filter);
    m_cbMotorType->clear();
    m_cbMotorType->addItem(sizing::MotorTypeNames()[2]);
    if (found) FillMotorTypes(base->QueryResult);
    m_cbMotorType->setCurrentIndex(0);

    const bool restored = m_flow.Restorer() && m_flow.Restorer()(this);
    // For all motor types the rows just read are the list.
    if (restored) {
        // The file keeps no highlighted row: the model its result names is the
        // one the engineer chose (the first row when it names none).
        CBMotor_typeChange();
        const QString model = m_flow.HistoryModel().trimmed();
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
    if (restored) SkbNextClick();
}

// Motor type name 2 is already there; every motor type of the rows follows once, in row order.
void TFrmActuatorSelection::FillMotorTypes(const sizing::DataTable& rows)
{
    const auto& names = sizing::MotorTypeNames();
    const int column = rows.columnIndex(QStringLiteral("Motor_type_ID"));
    for (int r = 0; column >= 0 && r < rows.rowCount(); ++r) {
        const int id = rows.value(r, column).toInt();
        const QString name = id >= 0 && id < int(names.size()) ? names[size_t(id)] : QString::number(id);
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
        return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
    };

    m_sgSeries->setUpdatesEnabled(false);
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
        for (int c = 0; c < GridColumns; ++c) {
            QTableWidgetItem* item = m_sgSeries->item(row, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_sgSeries->setItem(row, c, item);
            }
            // A cell a history file brought back is a plain one: it gets the
            // list's look here like every other.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(c < 2 ? Qt::AlignRight | Qt::AlignVCenter
                                         : Qt::AlignLeft | Qt::AlignVCenter);
            item->setText(cells[c]);
        }
    }
    m_sgSeries->setUpdatesEnabled(true);
    // A new list starts on its first row: a row number kept from the old list
    // would stand for another model now.
    m_sgSeries->clearSelection();
    if (m_sgSeries->rowCount() > 1) m_sgSeries->setCurrentCell(1, 0);
}

QString TFrmActuatorSelection::ChosenModel() const
{
    // Only a highlighted row is a choice.
    const int row = m_sgSeries->currentRow();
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
    base->ConditionJudge.MotorType = m_sgSeries->item(row, 3)->text();
    base->ConditionJudge.MotorTypeID = quint8(m_sgSeries->item(row, MotorIdColumn)->text().toInt());
    m_flow.OpenResult(model, m_mountingPicture, m_labMs->text());
}

void TFrmActuatorSelection::SkbReturnClick()
{
    hide();
    m_flow.BackToConditions();
}

void TFrmActuatorSelection::SkbCancelClick()
{
    hide();
    m_flow.ToMainPage();
}

} // namespace gui
