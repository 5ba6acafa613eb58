/*
 * Builds and runs the check-mode model picker, with a series list on the left and motor-type and
 * size filters above a grid of models. The first showing fills the series list from the condition
 * record's type and selects the first series. Picking a series refills the motor types, then the
 * sizes, then the models; each refill reads the box the previous one just filled, so that order
 * matters. Every query goes through the context's ExecuteQuery and is read from its shared
 * QueryResult before the next one runs. OK writes the chosen row's motor type into the condition
 * record and accepts.
 */
#include "gui/actuator/FrmElectricActuator.h"

#include "gui/actuator/ScreenParts.h"
#include "gui/core/TranslateForm.h"
#include "sizing/actuator/ActuatorQuery.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DataTable.h"
#include "sizing/locale/XMLLan.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

namespace gui {

namespace {

// Left and right margin of the client area; the series grid starts here and the buttons keep it
// from the right edge.
constexpr int Margin = 14;
constexpr int SeriesWidth = 96;

// Captions are bold so that they stand apart from the combo boxes under them.
QLabel* label(QWidget* parent, const char* name, const char* caption)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Without ItemIsEditable, a double click selects or confirms a cell instead of opening an
    // editor.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Texts as stored: numbers in their shortest form.
QString fieldText(const sizing::DataTable& rows, int r, const QString& column)
{
    // An invalid or SQL-null value gives an empty cell rather than a text such as "0".
    const QVariant v = rows.value(r, column);
    if (!v.isValid() || v.isNull()) return {};
    // With 'g' and 15 digits, a stored 12.0 shows as "12" and 0.05 as "0.05", which matches the
    // way the numbers are stored.
    return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
}

std::optional<sizing::TSliderChoice> sliderChoice(const sizing::TConditionJudge& c)
{
    // Only type 2 passes mounting and drive to the size and model queries; for other types,
    // nullopt leaves them out of the SQL builders.
    if (c.TypeID != 2) return std::nullopt;
    return sizing::TSliderChoice{c.Mounting, c.Drive};
}

} // namespace

TFrmElectricActuator::TFrmElectricActuator(sizing::TBaseClass& base, QWidget* parent, HintHandler hints)
    : TFrmShell(parent), m_base(base), m_hints(std::move(hints))
{
    setObjectName("FrmElectricActuator");
    setModal(true);
    resize(FormWidth, FormHeight);
    LayoutFrame();
    SetTitle("Model number");

    QWidget* client = Client();
    const int clientHeight = client->height();
    // The buttons are 28 px high and sit 12 px above the bottom of the client area; the grids end
    // 10 px above them.
    const int buttonTop = clientHeight - 28 - 12;

    m_sgType = new QTableWidget(1, 1, client);
    m_sgType->setObjectName("SGType");
    SetupListGrid(m_sgType);
    m_sgType->horizontalHeader()->hide();
    m_sgType->horizontalHeader()->setStretchLastSection(true);
    m_sgType->setGeometry(Margin, 14, SeriesWidth, buttonTop - 14 - 10);
    // Row 0 names the list; the series follow from row 1.
    QTableWidgetItem* head = cell("Series");
    // Enabled but not selectable, so clicking the title row selects nothing.
    head->setFlags(Qt::ItemIsEnabled);
    QFont hf = m_sgType->font();
    hf.setBold(true);
    head->setFont(hf);
    head->setBackground(QColor(233, 237, 242));
    m_sgType->setItem(0, 0, head);

    const int right = Margin + SeriesWidth + 16;
    m_lblMotortype = label(client, "LblMotortype", "Motor type");
    m_lblMotortype->setGeometry(right, 10, 200, 18);
    m_cbMotortype = new QComboBox(client);
    m_cbMotortype->setObjectName("CBMotortype");
    m_cbMotortype->setGeometry(right, 32, 200, 26);
    m_lblSize = label(client, "LblSize", "Size");
    m_lblSize->setGeometry(right + 216, 10, 160, 18);
    m_cbSize = new QComboBox(client);
    m_cbSize->setObjectName("CBSize");
    m_cbSize->setGeometry(right + 216, 32, 160, 26);
    // Item 0 is the "all sizes" entry; after Translate it holds whatever text the language gave
    // it.
    m_cbSize->addItem("All sizes");

    m_sgSeries = new QTableWidget(2, 5, client);
    m_sgSeries->setObjectName("SGSeries");
    SetupListGrid(m_sgSeries);
    const char* const titles[5] = {"Model number", "Size", "Lead", "Repeatability", "Motor type"};
    for (int c = 0; c < 5; ++c) {
        m_sgSeries->setColumnWidth(c, ColumnWidths[c]);
        m_sgSeries->setItem(0, c, new QTableWidgetItem(QString::fromLatin1(titles[c])));
    }
    m_sgSeries->horizontalHeader()->setStretchLastSection(true);
    // The titles stay in hidden row 0 as items: Translate copies them into the horizontal header.
    m_sgSeries->setRowHidden(0, true);
    m_sgSeries->setGeometry(right, 68, client->width() - right - Margin, buttonTop - 68 - 10);

    m_btnOk = new QPushButton("OK", client);
    m_btnOk->setObjectName("BtnOk");
    m_btnOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_btnCancel = new QPushButton("Cancel", client);
    m_btnCancel->setObjectName("BtnCancel");
    m_btnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_btnCancel->setGeometry(client->width() - Margin - 96, buttonTop, 96, 28);
    m_btnOk->setGeometry(client->width() - Margin - 2 * 96 - 10, buttonTop, 96, 28);
    m_btnOk->setDefault(true);
    m_btnCancel->setAutoDefault(false);

    connect(m_sgType, &QTableWidget::cellClicked, this,
            [this](int row, int column) { SGTypeSelectCell(column, row); });
    connect(m_sgType, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Covers keyboard moves; row 0 is the title and is skipped here as well as inside
        // SGTypeSelectCell.
        if (row >= 1) SGTypeSelectCell(column, row);
    });
    connect(m_cbMotortype, &QComboBox::activated, this, [this] { CBMotortypeChange(); });
    connect(m_cbSize, &QComboBox::activated, this, [this] { CBSizeChange(); });
    connect(m_sgSeries, &QTableWidget::itemSelectionChanged, this, [this] { UpdateOk(); });
    connect(m_sgSeries, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // A double click on a model acts as OK; row 0 is the hidden title.
        if (row > 0) BtnOkClick();
    });
    connect(m_btnOk, &QPushButton::clicked, this, &TFrmElectricActuator::BtnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TFrmElectricActuator::BtnCancelClick);

    Translate();
    // Read after Translate, so RefreshSizes puts back the translated text each time it clears the
    // box.
    m_allSizes = m_cbSize->itemText(0);
    // No model is listed yet, so this starts with OK disabled.
    UpdateOk();
    CentreOnWidget(this, parent);
}

void TFrmElectricActuator::Translate()
{
    // Without its element the dialog keeps its design texts.
    (void)TranslateForm(this, m_hints);
    // Re-applies the title from the translated title label, so the frame shows the language's
    // text.
    SetTitle(m_title->text());
    TranslateCloseButton();
    QStringList titles;
    // Row 0 of SGSeries may now hold translated titles; they become the header labels.
    for (int c = 0; c < m_sgSeries->columnCount(); ++c)
        titles << m_sgSeries->item(0, c)->text();
    m_sgSeries->setHorizontalHeaderLabels(titles);
    FitColumns();
}

// The design widths, or what a longer title or model number needs.
void TFrmElectricActuator::FitColumns()
{
    const QFontMetrics header(m_sgSeries->horizontalHeader()->font());
    const QFontMetrics body(m_sgSeries->font());
    // Only the first four columns are fitted; the last column stretches to fill the rest.
    for (int c = 0; c < 4; ++c) {
        // Each column keeps its design width unless the header text plus 14 px padding is wider;
        // for example, a 200 px title widens column 0 from 180 to 214.
        int width = std::max(ColumnWidths[c], header.horizontalAdvance(m_sgSeries->item(0, c)->text()) + 14);
        // Only the model-number column also grows to fit its longest entry.
        if (c == 0)
            for (int r = 1; r < m_sgSeries->rowCount(); ++r)
                if (const QTableWidgetItem* item = m_sgSeries->item(r, 0))
                    width = std::max(width, body.horizontalAdvance(item->text()) + 14);
        m_sgSeries->setColumnWidth(c, width);
    }
}

std::optional<QString> TFrmElectricActuator::PickModel(sizing::TBaseClass& base, QWidget* parent,
                                                       const HintHandler& hints)
{
    TFrmElectricActuator picker(base, parent, hints);
    // Cancel or closing the window gives nullopt; OK is only reached with a non-empty model
    // number, because BtnOkClick returns early otherwise.
    if (picker.exec() != QDialog::Accepted) return std::nullopt;
    return picker.SelectedModel();
}

void TFrmElectricActuator::showEvent(QShowEvent* e)
{
    TFrmShell::showEvent(e);
    // FormShow runs once per dialog, not on every re-show.
    if (m_shown) return;
    m_shown = true;
    FormShow();
}

void TFrmElectricActuator::FormShow()
{
    sizing::TBaseClass* base = &m_base;
    if (base->ExecuteQuery(sizing::SeriesOfTypeSql(base->ConditionJudge.TypeID))) {
        const sizing::DataTable& rows = base->QueryResult;
        // One extra row for the title at row 0; the series go in rows 1 and up.
        m_sgType->setRowCount(rows.rowCount() + 1);
        for (int r = 0; r < rows.rowCount(); ++r)
            m_sgType->setItem(r + 1, 0, cell(fieldText(rows, r, QStringLiteral("Series"))));
    }
    if (m_sgType->rowCount() > 1) {
        // Blocked so the current-cell change does not trigger a selection; the explicit call below
        // does it once.
        const QSignalBlocker block(m_sgType);
        m_sgType->setCurrentCell(1, 0);
    }
    // With no series, row 1 does not exist and SGTypeSelectCell returns at its range check,
    // leaving every list empty.
    SGTypeSelectCell(0, 1);
}

void TFrmElectricActuator::SGTypeSelectCell(int column, int row)
{
    // Row 0 names the list; it chooses nothing.
    if (row < 1 || row >= m_sgType->rowCount()) return;
    const QTableWidgetItem* item = m_sgType->item(row, column);
    const QString series = item ? item->text() : QString();
    // Re-choosing the current series does nothing; an empty m_series (the first call) always
    // refills.
    if (!m_series.isEmpty() && series == m_series) return;
    m_series = series;
    // Order matters: sizes read the motor box, and models read both boxes.
    RefreshMotorTypes();
    RefreshSizes();
    RefreshModels();
}

void TFrmElectricActuator::RefreshMotorTypes()
{
    sizing::TBaseClass* base = &m_base;
    // The chosen motor type is kept across series when the new series offers it too.
    const QString remembered = m_cbMotortype->currentText();
    m_cbMotortype->clear();
    if (!base) return;
    const sizing::TConditionJudge& c = base->ConditionJudge;
    const QString sql = c.TypeID == 2
                            ? sizing::MotorTypesOfSeriesSql(m_series, c.Mounting, c.StrokeStd, c.Drive)
                            : sizing::MotorTypesOfSeriesSql(m_series, c.StrokeStd);
    // A series without a model at this stroke offers no motor type at all.
    if (!base->ExecuteQuery(sql) || base->QueryResult.rowCount() == 0) return;
    const auto& names = sizing::MotorTypeNames();
    // The list opens with names[2], ahead of the types the query returns.
    m_cbMotortype->addItem(names[2]);
    const sizing::DataTable& rows = base->QueryResult;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int id = rows.value(r, QStringLiteral("Motor_Type_ID")).toInt();
        // An id outside the name table is shown as its number.
        const QString name = id >= 0 && id < int(names.size()) ? names[size_t(id)] : QString::number(id);
        // Several rows can share a motor type, so each name is added once.
        if (m_cbMotortype->findText(name, Qt::MatchExactly) < 0) m_cbMotortype->addItem(name);
    }
    const int at = m_cbMotortype->findText(remembered, Qt::MatchExactly);
    m_cbMotortype->setCurrentIndex(at >= 0 ? at : 0);
}

int TFrmElectricActuator::MotorIndex() const
{
    // The context maps the box's text back to the index the queries expect.
    return m_base.MotorTypeIndex(m_cbMotortype->currentText());
}

void TFrmElectricActuator::RefreshSizes()
{
    sizing::TBaseClass* base = &m_base;
    const QString remembered = m_cbSize->currentText();
    m_cbSize->clear();
    if (!base) return;
    const sizing::TConditionJudge& c = base->ConditionJudge;
    // The size query is narrowed by the chosen motor type and, for type 2, by mounting and drive.
    const QString sql = sizing::SizesOfSeriesSql(m_series, c.StrokeStd, sliderChoice(c), MotorIndex());
    if (!base->ExecuteQuery(sql) || base->QueryResult.rowCount() == 0) return;
    m_cbSize->addItem(m_allSizes);
    const sizing::DataTable& rows = base->QueryResult;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString size = fieldText(rows, r, QStringLiteral("Size_DB"));
        if (m_cbSize->findText(size, Qt::MatchExactly) < 0) m_cbSize->addItem(size);
    }
    const int at = m_cbSize->findText(remembered, Qt::MatchExactly);
    // A remembered size that the new list lacks falls back to item 0, all sizes.
    m_cbSize->setCurrentIndex(at >= 0 ? at : 0);
}

void TFrmElectricActuator::RefreshModels()
{
    sizing::TBaseClass* base = &m_base;
    // Removes the old models and keeps the hidden title row.
    m_sgSeries->setRowCount(1);
    const sizing::TConditionJudge& c = base->ConditionJudge;
    std::optional<qint32> size;
    // Item 0 (all sizes) and any non-numeric text leave size empty, so the query does not filter
    // by size.
    if (m_cbSize->currentIndex() > 0) {
        bool ok = false;
        const int value = m_cbSize->currentText().toInt(&ok);
        if (ok) size = value;
    }
    const QString sql = sizing::ModelListSql(m_series, c.StrokeStd, sliderChoice(c), MotorIndex(), size);
    if (base->ExecuteQuery(sql)) {
        const sizing::DataTable& rows = base->QueryResult;
        const auto& names = sizing::MotorTypeNames();
        // When the query fails, only row 0 remains, and UpdateOk disables OK.
        m_sgSeries->setRowCount(rows.rowCount() + 1);
        for (int r = 0; r < rows.rowCount(); ++r) {
            const int id = rows.value(r, QStringLiteral("Motor_Type_ID")).toInt();
            const QString cells[5] = {
                fieldText(rows, r, QStringLiteral("Model_No")),
                fieldText(rows, r, QStringLiteral("Size_DB")),
                fieldText(rows, r, QStringLiteral("Feed_screw_lead")),
                fieldText(rows, r, QStringLiteral("Repeatability")),
                id >= 0 && id < int(names.size()) ? names[size_t(id)] : QString(),
            };
            for (int col = 0; col < 5; ++col) {
                QTableWidgetItem* item = cell(cells[col]);
                // Size and lead are numbers and are aligned right.
                if (col == 1 || col == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_sgSeries->setItem(r + 1, col, item);
            }
        }
        // Selecting the first model makes OK usable at once.
        if (rows.rowCount() > 0) m_sgSeries->selectRow(1);
    }
    // Fitted after filling, so column 0 fits the longest model number.
    FitColumns();
    UpdateOk();
}

void TFrmElectricActuator::CBMotortypeChange()
{
    // A new motor type can change the offered sizes, so sizes are refilled before the models.
    RefreshSizes();
    RefreshModels();
}

void TFrmElectricActuator::CBSizeChange()
{
    RefreshModels();
}

QString TFrmElectricActuator::SelectedModel() const
{
    const int row = m_sgSeries->currentRow();
    // The current row can stay set after its selection is cleared, so the row must also be
    // selected.
    if (row < 1 || !m_sgSeries->item(row, 0) || !m_sgSeries->item(row, 0)->isSelected()) return {};
    return m_sgSeries->item(row, 0)->text();
}

void TFrmElectricActuator::UpdateOk()
{
    m_btnOk->setEnabled(!SelectedModel().isEmpty());
}

void TFrmElectricActuator::BtnOkClick()
{
    sizing::TBaseClass* base = &m_base;
    const int row = m_sgSeries->currentRow();
    if (SelectedModel().isEmpty()) return;
    // The motor type is taken from column 4 of the chosen row, not from the filter box, which may
    // say all types.
    const QString motorType = m_sgSeries->item(row, 4) ? m_sgSeries->item(row, 4)->text() : QString();
    base->ConditionJudge.MotorType = motorType;
    // Stored as quint8, the width of the record's MotorTypeID.
    base->ConditionJudge.MotorTypeID = quint8(base->MotorTypeIndex(motorType));
    accept();
}

void TFrmElectricActuator::BtnCancelClick()
{
    reject();
}

} // namespace gui
