/*
 * A modal settings dialog with four pages (general values, language, unit schemes, about),
 * switched by an exclusive group of tool buttons over a stacked widget. The constructor builds the
 * controls, translates them, opens a settings-store transaction with Begin, and fills the family,
 * parameter and scheme lists. Every later edit goes through m_store inside that transaction.
 * Value-grid edits are queued and stored by PostValueRecord; FlushPendingEdit delivers them before
 * any step that replaces the shown list or commits. OK asks once, then either commits and copies
 * the choices into the shared base object or rolls back; reject rolls back.
 */
#include "gui/settings/FrmAllSetting.h"

#include "gui/core/AppServices.h"
#include "gui/core/FrmHelp.h"
#include "gui/core/ScreenServices.h"
#include "gui/core/SkinButton.h"
#include "gui/core/TranslateForm.h"
#include "gui/locale/FrmUnitAdd.h"
#include "gui/locale/InputServices.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/IniFile.h"
#include "sizing/core/NumberText.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace gui {

// The order here is the row order of the language list: PrepareLanguagePage finds the current
// language's row with indexOf, so each entry must be spelled exactly as m_base.Language holds it.
const QStringList TFrmAllSetting::LanguageRows = {"Japanese", "Chinese", "Korean",  "English",    "Spanish",
                                                  "French",   "German",  "Italian", "Portuguese", "Russian"};

namespace {

// One grey serves three purposes: the text of unavailable languages, the background of a greyed
// scheme detail grid, and the lines drawn under the language rows.
const QColor GreyColour(212, 208, 200);
// Default row height of the string grids. The values grid adds 2 to it, and the detail grid uses
// at least this much.
constexpr int RowHeight = 18;
// These indexes must match the order in which BuildControls adds the pages, the button array in
// ShowPage, and the help topic array in HelpActExecute.
constexpr int PageGeneral = 0, PageLanguage = 1, PageScheme = 2, PageAbout = 3;

// The pictures of the language rows: the language's two-letter code on a
// plate of its own colour.
QIcon LanguagePicture(const QString& language)
{
    static const QHash<QString, std::pair<const char*, QColor>> plates = {
        {"Japanese", {"JA", QColor(188, 0, 45)}},  {"Chinese", {"ZH", QColor(222, 41, 16)}},
        {"Korean", {"KO", QColor(0, 71, 160)}},    {"English", {"EN", QColor(1, 33, 105)}},
        {"Spanish", {"ES", QColor(198, 11, 30)}},  {"French", {"FR", QColor(0, 85, 164)}},
        {"German", {"DE", QColor(60, 60, 60)}},    {"Italian", {"IT", QColor(0, 146, 70)}},
        {"Portuguese", {"PT", QColor(0, 102, 0)}}, {"Russian", {"RU", QColor(0, 57, 166)}}};
    const auto p = plates.value(language, {"??", QColor(Qt::gray)});
    QPixmap pm(24, 16);
    pm.fill(p.second);
    QPainter painter(&pm);
    QFont f = painter.font();
    f.setPixelSize(10);
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(Qt::white);
    painter.drawText(pm.rect(), Qt::AlignCenter, QString::fromLatin1(p.first));
    return QIcon(pm);
}

// Creates the item on demand with enabled and selectable flags but no editable flag. The grid
// takes ownership of the new item through setItem. Later calls return the same item.
QTableWidgetItem* cell(QTableWidget* grid, int row, int column)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    return item;
}

// A row outside the grid gives an empty string instead of a lookup. Callers rely on this when
// currentRow() is -1 because nothing is current yet.
QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = row >= 0 && row < grid->rowCount() ? grid->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

void setCellText(QTableWidget* grid, int row, int column, const QString& text)
{
    cell(grid, row, column)->setText(text);
}

// Builds a read-only grid with whole-row single selection and no row headers. Its column count is
// the number of widths given.
QTableWidget* stringGrid(QWidget* parent, const char* name, const QList<int>& widths)
{
    auto* g = new QTableWidget(0, int(widths.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(RowHeight);
    g->horizontalHeader()->setHighlightSections(false);
    g->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < widths.size(); ++c)
        g->setColumnWidth(c, widths[c]);
    return g;
}

// The editors of the values grid take numbers only: a whole sort number, a
// value with the locale's decimal separator and a sign.
class TNumberDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // Only line-edit editors are limited; any other editor the base delegate creates is
        // returned unchanged. Column 0 is the sort number (at most 5 characters) and every other
        // column is the value (at most 20).
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const bool sortNo = index.column() == 0;
            InstallNumericFilter(line, !sortNo, sortNo);
            line->setMaxLength(sortNo ? 5 : 20);
        }
        return editor;
    }
};

// Rows with grid lines under each cell, drawn over the style's own item.
class TGridLineDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style's item is painted first so the grey bottom line stays visible over a selection
        // highlight. save and restore keep the pen from leaking into the next item's painting.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(GreyColour);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

QComboBox* pickList(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    return c;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Off for every button this helper makes, so Enter triggers only the one explicit default
    // button (OK, set in BuildControls).
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The order matters. The frame is laid out before BuildControls reads Client()'s size. Translation
// runs after the controls exist. Caption widths are measured after translation. m_store must exist
// before FillFamilyLists and FillSchemeList query it, and Begin opens the transaction that OK
// commits or reject rolls back.
TFrmAllSetting::TFrmAllSetting(QWidget* parent) : TFrmShell(parent), m_base(*sizing::BaseClass())
{
    setObjectName("FrmAllSetting");
    setModal(true);
    resize(ClientWidth + 2 * SideWidth, ClientHeight + TopHeight + BottomHeight);
    LayoutFrame();
    SetTitle("All settings");
    BuildControls();

    // Translation with the screen's own hint handler: the hint of the control
    // under the mouse goes to LabHint, the close button's too.
    QPointer<TFrmAllSetting> self = this;
    (void)TranslateForm(this, [self](QWidget* control) {
        // Captured as a QPointer, so a hint arriving after the dialog is gone does nothing.
        if (self) self->ShowHint(control);
    });
    TranslateCloseButton();
    // The captions before the standard value's unit and range take the room their
    // words need in this language; the fields beside them give it up.
    {
        // Example: if the translated "Input range" needs 120 px, both captions become 120 wide.
        // The fields then start at 316 + 120 + 4 = 440 instead of 410 and keep their right edge,
        // so they shrink by 30 px.
        const int captionWidth =
            std::max({90, m_labUnitList->sizeHint().width(), m_labInput->sizeHint().width()});
        // right is read before any geometry changes, so every field keeps the combo box's original
        // right edge.
        const int left = m_labUnitList->x() + captionWidth + 4, right = m_cboUnitList->geometry().right();
        for (QLabel* l : {m_labUnitList, m_labInput})
            l->resize(captionWidth, l->height());
        for (QWidget* f : std::initializer_list<QWidget*>{m_cboUnitList, m_labUnitItem, m_labInputRange})
            f->setGeometry(left, f->y(), right - left + 1, f->height());
    }
    // The grids' title rows and the two fixed scheme rows come from the file's cells.
    const sizing::TXMLLan& lan = m_base.Lan();
    // Keys take the form "<grid object name>.Cells[c,0]" in this form's section. A column without
    // a key keeps the header label it was given at build time.
    const auto titles = [&](QTableWidget* grid) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString key = QStringLiteral("%1.Cells[%2,0]").arg(grid->objectName()).arg(c);
            if (lan.HasFormText(objectName(), key))
                grid->setHorizontalHeaderItem(c, new QTableWidgetItem(lan.FormText(objectName(), key)));
        }
    };
    for (QTableWidget* grid : {m_sgUnit, m_sgUnitGroup, m_sgUnitGroupDetail})
        titles(grid);
    // Rows 0 and 1 are the two fixed schemes. Their name, remark and hint (columns 0, 1, 3) come
    // from the language file, using 1-based row numbers in the key while the cells are 0-based.
    // Column 2, the id, is set by FillSchemeList.
    m_sgUnitGroup->setRowCount(2);
    for (int r = 1; r <= 2; ++r)
        for (int c : {0, 1, 3})
            setCellText(m_sgUnitGroup, r - 1, c,
                        lan.FormText(objectName(), QStringLiteral("SgUnitGroup.Cells[%1,%2]").arg(c).arg(r)));

    // The About page keeps its classic face whatever the language file says.
    for (QLabel* l : {m_lblVersion, m_lblProduct, m_lblCopyright}) {
        QFont f = l->font();
        f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
        l->setFont(f);
    }

    // Set before SetDetailGreyed, which ORs this flag in, so a read-only program folder keeps the
    // detail grid greyed and the values grid without edit triggers for the whole session.
    m_catalogueFixed = !sizing::ProgramFolderWritable();
    if (m_catalogueFixed) m_dbgUnitItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetDetailGreyed(false);
    m_store = std::make_unique<sizing::TSettingsStore>(m_base.DM());
    // From here until Commit or Rollback, every store change belongs to one transaction.
    m_store->Begin();

    FillFamilyLists();
    // Both combo boxes come from the same query, so index 0 selects the same family in each.
    if (m_cmbModule->count() > 0) m_cmbModule->setCurrentIndex(0);
    if (m_cboModel->count() > 0) m_cboModel->setCurrentIndex(0);
    FillSchemeList();
    // The unit box lies over a detail cell only after that cell is clicked.
    m_cmbCheck->hide();
    // An empty module list gives an empty family, which FillSchemeDetail reads as 0.
    m_schemeFamily =
        m_cmbModule->currentIndex() >= 0 ? m_moduleIds.value(m_cmbModule->currentIndex()) : QString();
    FillSchemeDetail(cellText(m_sgUnitGroup, m_sgUnitGroup->currentRow(), 2), m_schemeFamily);

    // Reset after the initial filling, so changes made during setup do not count as user changes.
    m_languageChanged = m_settingsSaved = m_paramChanged = false;
    m_languagePrepared = false;
    m_lblVersion->setText("Version: " + m_base.Version);
    // Captured after translation; ShowPage prefixes it to each page's caption.
    m_title = TitleLabel()->text();
    // Checking the button first makes the exclusive group show the page that the click handler
    // opens and titles.
    m_bitBtnGenaral->setChecked(true);
    BitBtnGenaralClick();

    // What showing the screen does: the values of the first family.
    cboModelChange();

    // activated fires only on user choice, so index changes made in code do not refill the
    // parameter grid.
    connect(m_cboModel, &QComboBox::activated, this, [this] { cboModelChange(); });
    // The grid reports 0-based rows and the handlers take 1-based rows. Comparing with
    // m_lastParaRow skips a refill when only the column changed within the same row.
    connect(m_sgUnit, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row + 1 != m_lastParaRow) SgUnitSelectCell(row + 1);
    });
    connect(m_cboUnitList, &QComboBox::activated, this, [this] { cboUnitListChange(); });
    connect(m_qUnitMast, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // itemChanged also fires while LoadValues rebuilds the model; the flag keeps that rebuild
        // from being stored back.
        if (m_fillingValues) return;
        const int row = item->row();
        if (row < 0 || row >= m_values.size()) return;
        // The record number is captured now because the row may move before the queued call runs;
        // PostValueRecord looks the record up again by number.
        const int rec = m_values[row].recNumber;
        const QString sortNo = m_qUnitMast->item(row, 0) ? m_qUnitMast->item(row, 0)->text() : QString();
        const QString value = m_qUnitMast->item(row, 1) ? m_qUnitMast->item(row, 1)->text() : QString();
        // The store refreshes the grid: leave the model's own signal first. Every
        // step that changes the list stores it before (FlushPendingEdit).
        QMetaObject::invokeMethod(
            this, [this, rec, sortNo, value] { PostValueRecord(rec, sortNo, value); }, Qt::QueuedConnection);
    });
    // In read-only mode the edit triggers were removed, so a double click only explains why
    // nothing opens.
    connect(m_dbgUnitItem, &QTableView::doubleClicked, this, [this] { (void)RefuseCatalogueChange(); });
    connect(m_sbAdd, &QPushButton::clicked, this, [this] { sbAddClick(); });
    connect(m_sbDelete, &QPushButton::clicked, this, [this] { sbDeleteClick(); });
    connect(m_lvLanguage, &QTreeWidget::itemSelectionChanged, this, [this] { lvLanguageSelectItem(); });
    // Same 0-based to 1-based translation as the parameter grid, guarded by m_lastSchemeRow.
    connect(m_sgUnitGroup, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row + 1 != m_lastSchemeRow) SgUnitGroupSelectCell(row + 1);
    });
    connect(m_cmbModule, &QComboBox::activated, this, [this] { CmbModuleChange(); });
    // Both signals lead to the same handler. A click on the row that is already current still
    // re-places the box after a scroll has hidden it, because the scroll handler resets
    // m_checkRow.
    connect(m_sgUnitGroupDetail, &QTableWidget::currentCellChanged, this,
            [this](int row) { SgUnitGroupDetailSelectCell(row + 1); });
    connect(m_sgUnitGroupDetail, &QTableWidget::cellClicked, this,
            [this](int row) { SgUnitGroupDetailSelectCell(row + 1); });
    connect(m_sgUnitGroupDetail->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // The box lies over one cell: when the cells move it goes.
        m_cmbCheck->hide();
        // Resetting the remembered row lets the next click on the same row place the box again.
        m_checkRow = -1;
    });
    // The choice is written to the store at once, not when the dialog closes.
    connect(m_cmbCheck, &QComboBox::activated, this, [this] { CmbCheckExit(); });
    connect(m_bitBtnAdd, &QPushButton::clicked, this, [this] { BitBtnAddClick(); });
    connect(m_bitBtnMod, &QPushButton::clicked, this, [this] { BitBtnModClick(); });
    connect(m_bitBtnDel, &QPushButton::clicked, this, [this] { BitBtnDelClick(); });
    connect(m_bitBtnClose, &QPushButton::clicked, this, [this] { BitBtnCloseClick(); });
    connect(m_bitBtnGenaral, &QToolButton::clicked, this, [this] { BitBtnGenaralClick(); });
    connect(m_bitBtnLanguage, &QToolButton::clicked, this, [this] { BitBtnLanguageClick(); });
    connect(m_bitBtnUnit, &QToolButton::clicked, this, [this] { BitBtnUnitClick(); });
    connect(m_bitBtnAbout, &QToolButton::clicked, this, [this] { BitBtnAboutClick(); });

    auto* help = new QAction(this);
    help->setObjectName("HelpAct");
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    addAction(help);
    // A window-wide F1 shortcut, so help opens whichever child has the focus.
    connect(help, &QAction::triggered, this, [this] { HelpActExecute(); });

    // Centred last, once the size set by resize and the frame is final.
    CentreOnScreen(this);
}

TFrmAllSetting::~TFrmAllSetting() = default;

void TFrmAllSetting::BuildControls()
{
    QWidget* client = Client();
    const int w = client->width();
    constexpr int M = 8;

    m_pageButtons = new QButtonGroup(this);
    m_pageButtons->setExclusive(true);
    const struct {
        QToolButton** target;
        const char* name;
        const char* caption;
    } pages[] = {{&m_bitBtnGenaral, "BitBtnGenaral", "GeneralMaster"},
                 {&m_bitBtnLanguage, "BitBtnLanguage", "Language"},
                 {&m_bitBtnUnit, "BitBtnUnit", "UnitScheme"},
                 {&m_bitBtnAbout, "BitBtnAbout", "About"}};
    // Four buttons with three 4 px gaps between the margins. Example: w = 600 gives (600 - 16 -
    // 12) / 4 = 143, with buttons at x = 8, 155, 302 and 449; the last ends at 592, which is w -
    // M.
    const int pageWidth = (w - 2 * M - 3 * 4) / 4;
    int x = M;
    for (const auto& p : pages) {
        auto* b = new QToolButton(client);
        b->setObjectName(QString::fromLatin1(p.name));
        b->setText(QString::fromLatin1(p.caption));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setGeometry(x, M, pageWidth, 28);
        m_pageButtons->addButton(b);
        *p.target = b;
        x += pageWidth + 4;
    }

    m_nbMain = new QStackedWidget(client);
    m_nbMain->setObjectName("nbMain");
    // The bottom 20 px are kept for the hint line. The page area ends 40 px above it, leaving room
    // for the OK button at bottom - 34.
    const int bottom = client->height() - 20;
    m_nbMain->setGeometry(M, 44, w - 2 * M, bottom - 44 - 40);
    // Page order must match PageGeneral..PageAbout.
    const char* pageNames[] = {"GeneralMaster", "Language", "UnitScheme", "About"};
    for (const char* name : pageNames) {
        auto* page = new QWidget(m_nbMain);
        page->setObjectName(QString::fromLatin1(name));
        m_nbMain->addWidget(page);
    }
    BuildGeneralPage(m_nbMain->widget(PageGeneral));
    BuildLanguagePage(m_nbMain->widget(PageLanguage));
    BuildSchemePage(m_nbMain->widget(PageScheme));
    BuildAboutPage(m_nbMain->widget(PageAbout));

    m_bitBtnClose = button(client, "BitBtnClose", "OK");
    // The only default button of the dialog, so Enter means OK.
    m_bitBtnClose->setDefault(true);
    m_bitBtnClose->setAutoDefault(true);
    m_bitBtnClose->setGeometry(w - M - 96, bottom - 34, 96, 28);

    m_labHint = label(client, "LabHint", QString());
    m_labHint->setGeometry(M, bottom, w - 2 * M, 20);
    // Plain text, so a tooltip containing markup is shown as written in the hint line.
    m_labHint->setTextFormat(Qt::PlainText);
}

void TFrmAllSetting::BuildGeneralPage(QWidget* page)
{
    const int w = m_nbMain->width();
    const int h = m_nbMain->height();
    m_cboModel = pickList(page, "cboModel");
    m_cboModel->setGeometry(0, 4, 300, 24);
    m_sgUnit = stringGrid(page, "SgUnit", {40, 236, 64});
    m_sgUnit->setColumnHidden(2, true);
    m_sgUnit->setGeometry(0, 34, 300, h - 38);
    m_sgUnit->setHorizontalHeaderLabels({"ID", "Parameter", QString()});

    // The right-hand column starts 16 px past the 300 px parameter grid.
    const int x = 316;
    const int rw = w - x;
    m_labDrop = label(page, "labDrop", "Drop Down List");
    m_labDrop->setGeometry(x, 4, rw, 20);
    QFont bold = m_labDrop->font();
    bold.setBold(true);
    m_labDrop->setFont(bold);
    m_labUnitList = label(page, "LabUnitList", "Unit");
    m_labUnitList->setGeometry(x, 34, 90, 24);
    m_cboUnitList = pickList(page, "cboUnitList");
    m_cboUnitList->setGeometry(x + 94, 34, rw - 94, 24);
    m_labUnitItem = label(page, "labUnitItem", QString());
    m_labUnitItem->setGeometry(x + 94, 62, rw - 94, 18);
    m_labInput = label(page, "LabInput", "Input range");
    m_labInput->setGeometry(x, 84, 90, 18);
    m_labInputRange = label(page, "labInputRange", QString());
    m_labInputRange->setGeometry(x + 94, 84, rw - 94, 18);
    // The unit's long name and its input range are shown in red.
    for (QLabel* red : {m_labUnitItem, m_labInputRange}) {
        QPalette p = red->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        red->setPalette(p);
    }

    // Column 0 holds the sort number, with the record number in UserRole; column 1 holds the
    // value. The model is parented to the dialog rather than to the view.
    m_qUnitMast = new QStandardItemModel(0, 2, this);
    m_qUnitMast->setObjectName("QUnitMast");
    m_qUnitMast->setHorizontalHeaderLabels({"No.", "Data"});
    m_dbgUnitItem = new QTableView(page);
    m_dbgUnitItem->setObjectName("dbgUnitItem");
    m_dbgUnitItem->setModel(m_qUnitMast);
    m_dbgUnitItem->setItemDelegate(new TNumberDelegate(m_dbgUnitItem));
    m_dbgUnitItem->verticalHeader()->setDefaultSectionSize(RowHeight + 2);
    m_dbgUnitItem->verticalHeader()->setFixedWidth(14);
    m_dbgUnitItem->setColumnWidth(0, 120);
    m_dbgUnitItem->setColumnWidth(1, 120);
    m_dbgUnitItem->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dbgUnitItem->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing any key starts an edit. The constructor removes all triggers when the catalogue is
    // read-only.
    m_dbgUnitItem->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    // The width is capped to the 14 px row header, the two 120 px columns and 20 px for the scroll
    // bar.
    m_dbgUnitItem->setGeometry(x, 108, std::min(rw, 14 + 240 + 20), h - 108 - 36);
    m_sbAdd = button(page, "sbAdd", "Add");
    m_sbDelete = button(page, "sbDelete", "Delete");
    m_sbAdd->setGeometry(x, h - 30, 90, 26);
    m_sbDelete->setGeometry(x + 98, h - 30, 90, 26);
}

void TFrmAllSetting::BuildLanguagePage(QWidget* page)
{
    const int w = m_nbMain->width();
    m_lvLanguage = new QTreeWidget(page);
    m_lvLanguage->setObjectName("lvLanguage");
    m_lvLanguage->setColumnCount(2);
    m_lvLanguage->setHeaderLabels({"Flag", "Language"});
    m_lvLanguage->setRootIsDecorated(false);
    m_lvLanguage->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lvLanguage->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvLanguage->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvLanguage->setColumnWidth(0, 60);
    m_lvLanguage->setIconSize(QSize(24, 16));
    m_lvLanguage->setItemDelegate(new TGridLineDelegate(m_lvLanguage));
    // Room for the ten 22 px rows plus a 28 px header.
    m_lvLanguage->setGeometry(0, 4, 300, 10 * 22 + 28);
    for (const QString& language : LanguageRows) {
        auto* item = new QTreeWidgetItem(m_lvLanguage);
        item->setIcon(0, LanguagePicture(language));
        item->setText(1, language);
        // RowLanguage reads this UserRole copy, so changing the shown text in column 1 leaves the
        // row's language name unchanged.
        item->setData(1, Qt::UserRole, language);
        item->setSizeHint(1, QSize(0, 22));
    }
    m_cbDefault = new QCheckBox("Default Language", page);
    m_cbDefault->setObjectName("cbDefault");
    m_cbDefault->setGeometry(316, 4, w - 316, 24);
    m_labAreaProduct = label(page, "LabAreaProduct", "Area Product");
    m_labAreaProduct->setGeometry(316, 40, w - 316, 20);
    m_cboAreaProduct = pickList(page, "cboAreaProduct");
    m_cboAreaProduct->setGeometry(316, 62, 220, 24);
}

void TFrmAllSetting::BuildSchemePage(QWidget* page)
{
    const int w = m_nbMain->width();
    const int h = m_nbMain->height();
    m_sgUnitGroup = stringGrid(page, "SgUnitGroup", {124, 376, 64, 64});
    // Column 2 holds the scheme id and column 3 holds the hover hint; both are read by code and
    // never shown.
    m_sgUnitGroup->setColumnHidden(2, true);
    m_sgUnitGroup->setColumnHidden(3, true);
    m_sgUnitGroup->horizontalHeader()->setStretchLastSection(false);
    m_sgUnitGroup->setHorizontalHeaderLabels({"Name", "Remark", "ID", "Hint"});
    m_sgUnitGroup->setGeometry(0, 4, w - 104, 130);
    // Mouse tracking lets eventFilter receive MouseMove with no button pressed, so hints follow
    // the pointer.
    m_sgUnitGroup->viewport()->setMouseTracking(true);
    m_sgUnitGroup->viewport()->installEventFilter(this);

    m_bitBtnAdd = button(page, "BitBtnAdd", "Add");
    m_bitBtnMod = button(page, "BitBtnMod", "mod");
    m_bitBtnDel = button(page, "BitBtnDel", "Delete");
    int y = 4;
    for (QPushButton* b : {m_bitBtnAdd, m_bitBtnMod, m_bitBtnDel}) {
        b->setGeometry(w - 96, y, 96, 28);
        y += 34;
    }

    m_labScheme = label(page, "LabScheme", "Scheme");
    m_labScheme->setGeometry(0, 140, 120, 20);
    m_labNewUnit = new QGroupBox(page);
    m_labNewUnit->setObjectName("LabNewUnit");
    m_labNewUnit->setGeometry(0, 160, w, h - 160);
    m_cmbModule = pickList(m_labNewUnit, "CmbModule");
    m_cmbModule->setGeometry(8, 22, 280, 24);
    m_panUnitGroupDetail = new QWidget(m_labNewUnit);
    m_panUnitGroupDetail->setObjectName("PanUnitGroupDetail");
    m_panUnitGroupDetail->setGeometry(8, 52, w - 16, m_labNewUnit->height() - 60);
    // The hidden columns 2, 3 and 4 hold the unit category id, the unit id and the item id written
    // by FillSchemeDetail.
    m_sgUnitGroupDetail = stringGrid(m_panUnitGroupDetail, "SgUnitGroupDetail", {220, 140, 40, 40, 40});
    for (int c = 2; c < 5; ++c)
        m_sgUnitGroupDetail->setColumnHidden(c, true);
    m_sgUnitGroupDetail->setHorizontalHeaderLabels({"Item", "Unit"});

    m_sgUnitGroupDetail->horizontalHeader()->setStretchLastSection(true);
    m_sgUnitGroupDetail->setGeometry(0, 0, m_panUnitGroupDetail->width(), m_panUnitGroupDetail->height());
    // The box is a child of the panel, not of the grid's viewport, so SgUnitGroupDetailSelectCell
    // maps cell coordinates into panel coordinates before placing it.
    m_cmbCheck = pickList(m_panUnitGroupDetail, "CmbCheck");
    // Rows high enough for the unit box that lies over a cell.
    m_sgUnitGroupDetail->verticalHeader()->setDefaultSectionSize(
        std::max(RowHeight, m_cmbCheck->minimumSizeHint().height() + 2));
    m_cmbCheck->setMaxVisibleItems(12);
}

void TFrmAllSetting::BuildAboutPage(QWidget* page)
{
    const int w = m_nbMain->width();
    m_imaAbout = new QLabel(page);
    m_imaAbout->setObjectName("ImaAbout");
    m_imaAbout->setProperty(PictureProperty, true);
    m_imaAbout->setScaledContents(true);
    // The banner of the splash picture, without its progress area.
    m_imaAbout->setGeometry((w - 360) / 2, 10, 360, 140);
    if (LoadPicture(m_imaAbout, QStringLiteral("Splash"), false)) {
        const QPixmap splash = m_imaAbout->pixmap();
        // Keeps the top 140/220 of the picture. Example: a 360×300 splash keeps its top 300 * 140
        // / 220 = 190 rows, which scaledContents then stretches into the 360×140 label.
        m_imaAbout->setPixmap(splash.copy(0, 0, splash.width(), splash.height() * 140 / 220));
    }
    m_lblProduct = label(page, "LblProduct", "VOXA - electric actuator and gripper sizing");
    m_lblVersion = label(page, "LblVersion", QString());
    m_lblCopyright = label(page, "LblCopyright", QString::fromUtf8("Korimo sizing suite"));
    int y = 170;
    // The three labels sit at y = 170, 196 and 222; y ends at 248.
    for (QLabel* l : {m_lblProduct, m_lblVersion, m_lblCopyright}) {
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        l->setGeometry(0, y, w, 22);
        y += 26;
    }

    // Where this user's settings and working files are: the program folder of
    // a copy the user may write, else the per-user data folder of an installed
    // program whose folder is read-only.
    m_lblUserFiles = label(page, "LblUserFiles", "Your settings and working files are kept in:");
    // Native separators, so the path reads as the platform shows paths. The tooltip repeats the
    // full text in case wrapping cuts it.
    m_lblUserFolder = label(page, "LblUserFolder", QDir::toNativeSeparators(sizing::UserFilesFolder()));
    m_lblUserFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblUserFolder->setToolTip(m_lblUserFolder->text());
    y += 12;
    for (QLabel* l : {m_lblUserFiles, m_lblUserFolder}) {
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        l->setWordWrap(true);
        l->setGeometry(8, y, w - 16, 36);
        y += 38;
    }
}

// ---------------------------------------------------------------------------

QString TFrmAllSetting::Text(const QString& key) const
{
    // The message text for the key in the current language.
    return m_base.Lan().MessageText(key);
}

int TFrmAllSetting::Ask(const QString& text, int kind, int buttons, int yesIndex)
{
    // The box caption always comes from MSG001, and the returned value is the result of the button
    // pressed.
    return ShowMessageBox(text, Text("MSG001"), kind, true, yesIndex, sizing::DialogButtonCaptions(), buttons,
                          this);
}

int TFrmAllSetting::MessageBoxKey(const QString& key, const QString& suffix, int kind, int buttons,
                                  int yesIndex)
{
    // The suffix is appended with no separator. Example: key MSG0021 followed directly by
    // "1-10000".
    return Ask(Text(key) + suffix, kind, buttons, yesIndex);
}

void TFrmAllSetting::ShowHint(QWidget* control)
{
    // A null control is ignored. A control without a tooltip clears the hint line.
    if (!control) return;
    m_labHint->setText(control->toolTip());
}

void TFrmAllSetting::CloseButtonMouseMove()
{
    m_labHint->setText(CloseButton()->Hint());
}

bool TFrmAllSetting::eventFilter(QObject* watched, QEvent* e)
{
    if (m_sgUnitGroup && watched == m_sgUnitGroup->viewport() && e->type() == QEvent::MouseMove) {
        // The two fixed schemes explain themselves; every other row says nothing.
        const int row = m_sgUnitGroup->rowAt(static_cast<QMouseEvent*>(e)->position().toPoint().y());
        m_labHint->setText(row == 0 || row == 1 ? cellText(m_sgUnitGroup, row, 3) : QString());
    }
    // The event is always passed on, so the grid still handles the mouse normally.
    return TFrmShell::eventFilter(watched, e);
}

void TFrmAllSetting::ShowPage(int page)
{
    m_nbMain->setCurrentIndex(page);
    QToolButton* buttons[] = {m_bitBtnGenaral, m_bitBtnLanguage, m_bitBtnUnit, m_bitBtnAbout};
    // page must be 0 to 3. The title reads "<dialog title>-<button caption>".
    buttons[page]->setChecked(true);
    SetTitle(m_title + "-" + buttons[page]->text());
}

void TFrmAllSetting::BitBtnGenaralClick()
{
    ShowPage(PageGeneral);
}

void TFrmAllSetting::BitBtnLanguageClick()
{
    // Prepared lazily on the first visit. BitBtnCloseClick prepares it too if the page was never
    // opened, so the values read at OK are set.
    if (!m_languagePrepared) PrepareLanguagePage();
    ShowPage(PageLanguage);
    m_lvLanguage->setFocus(Qt::OtherFocusReason);
}

void TFrmAllSetting::BitBtnUnitClick()
{
    ShowPage(PageScheme);
}

void TFrmAllSetting::BitBtnAboutClick()
{
    ShowPage(PageAbout);
}

void TFrmAllSetting::HelpActExecute()
{
    // Indexed by the current page, in the PageGeneral..PageAbout order.
    static const char* topics[] = {"3-1-1.htm", "3-1-2.htm", "3-1-3.htm", "3-1-4.htm"};
    m_base.HelpTopic = QString::fromLatin1(topics[m_nbMain->currentIndex()]);
    ShowCurrentHelp();
}

void TFrmAllSetting::FillFamilyLists()
{
    sizing::DataTable t;
    // On a failed query both combo boxes and the id lists keep their previous contents.
    if (!m_store->Select("SELECT DISTINCT SeriesID, SeriesTag FROM SeriesItems", {}, t)) return;
    m_cmbModule->clear();
    m_cboModel->clear();
    m_familyIds.clear();
    m_moduleIds.clear();
    for (int r = 0; r < t.rowCount(); ++r) {
        const QString name = m_base.Lan().FormTextById("SeriesItems", t.value(r, "SeriesTag").toInt());
        const QString id = QString::number(t.value(r, "SeriesID").toInt());
        // The combo boxes and id lists grow in step, so combo index i maps to id i in the matching
        // list.
        m_cmbModule->addItem(name);
        m_cboModel->addItem(name);
        m_familyIds << id;
        m_moduleIds << id;
    }
}

// --- GeneralMaster page ------------------------------------------------------

void TFrmAllSetting::cboModelChange()
{
    // Flushing first stores a queued value edit against the list still shown, before m_family
    // changes.
    FlushPendingEdit();
    // value() gives an empty string for index -1; toInt then reads it as family 0.
    m_family = m_familyIds.value(m_cboModel->currentIndex());
    sizing::DataTable t;
    const bool ok =
        m_store->Select("SELECT SeriesID, ParaID, ItemTag FROM SeriesItems WHERE SeriesID=? ORDER BY ParaID",
                        {m_family.toInt()}, t);
    // Signals are blocked so the rebuild does not call SgUnitSelectCell once per cell change. It
    // is called explicitly at the end instead.
    const QSignalBlocker block(m_sgUnit);
    m_sgUnit->clearContents();
    // At least one row is kept so there is a row 0 to select. Its empty ID cell later becomes para
    // id "0".
    m_sgUnit->setRowCount(1);
    if (ok && t.rowCount() > 0) {
        m_sgUnit->setRowCount(t.rowCount());
        for (int r = 0; r < t.rowCount(); ++r) {
            setCellText(m_sgUnit, r, 0, QString::number(t.value(r, "ParaID").toInt()));
            setCellText(m_sgUnit, r, 1,
                        m_base.Lan().FormTextById("SeriesItems", t.value(r, "ItemTag").toInt()));
        }
    }
    // The current row is kept across families when it is still in range. Example: 0-based row 5
    // stays current if the new family has six or more parameters; otherwise row 0 is chosen.
    if (m_sgUnit->currentRow() < 0 || m_sgUnit->currentRow() >= m_sgUnit->rowCount())
        m_sgUnit->setCurrentCell(0, 0);
    const int row = std::max(0, m_sgUnit->currentRow());
    m_sgUnit->selectRow(row);
    m_labDrop->setText(cellText(m_sgUnit, row, 1));
    // Cleared so the call below refills even when the row number is the same as before the family
    // change.
    m_lastParaRow = -1;
    SgUnitSelectCell(row + 1);
}

// row is 1-based. The parameter's unit list is refilled, its first unit is chosen, and
// cboUnitListChange loads that list's values.
void TFrmAllSetting::SgUnitSelectCell(int row)
{
    FlushPendingEdit();
    if (row == m_lastParaRow) return;
    m_lastParaRow = row;
    const int r = row - 1;
    m_labDrop->setText(cellText(m_sgUnit, r, 1));
    m_paraId = cellText(m_sgUnit, r, 0);
    if (m_paraId.isEmpty()) m_paraId = "0";
    FillUnitList();
    if (m_cboUnitList->count() > 0) {
        m_cboUnitList->setCurrentIndex(0);
        cboUnitListChange();
    }
    if (!m_cboUnitList->currentText().isEmpty()) {
        SetInputEnabled(m_cboUnitList, true, this, false);
        m_cboUnitList->setCurrentIndex(0);
    }
    else {
        SetInputEnabled(m_cboUnitList, false, this, true);
        m_labUnitItem->clear();
        m_labInputRange->clear();
        // With no unit for this parameter, the values grid and m_values are emptied under the
        // filling guard. A queued edit then finds no record and is dropped.
        m_fillingValues = true;
        m_qUnitMast->removeRows(0, m_qUnitMast->rowCount());
        m_values.clear();
        m_fillingValues = false;
    }
}

void TFrmAllSetting::FillUnitList()
{
    // Five parallel lists indexed like the combo box; they are cleared first, so a failed query
    // leaves all of them empty.
    m_unitCategories.clear();
    m_unitIds.clear();
    m_inputMins.clear();
    m_inputMaxs.clear();
    m_unitLongNames.clear();
    m_cboUnitList->clear();
    sizing::DataTable t;
    if (!m_store->Select(
            "SELECT A.UnitCategoryID, A.SubUnitCategoryID, A.InputMin, A.InputMax, B.UnitName, "
            "B.UnitNameExt FROM ParaInfo A, UnitCategory B WHERE A.SeriesID=? AND A.ParaID=? AND "
            "A.UnitCategoryID=B.UnitCategoryID AND A.SubUnitCategoryID=B.SubUnitCategoryID "
            "ORDER BY A.SubUnitCategoryID",
            {m_family.toInt(), m_paraId.toInt()}, t))
        return; // errors here are ignored
    for (int r = 0; r < t.rowCount(); ++r) {
        const QString category = QString::number(t.value(r, 0).toInt());
        const QString unit = QString::number(t.value(r, 1).toInt());
        m_unitCategories << category;
        m_unitIds << unit;
        m_inputMins << sizing::GeneralNumber(t.value(r, 2).toDouble());
        m_inputMaxs << sizing::GeneralNumber(t.value(r, 3).toDouble());
        // Translation keys join the category and unit ids as text. Example: category 3 and unit 12
        // give "312".
        m_unitLongNames
            << m_base.Lan().DataText("UnitCategory", category + unit, "UnitNameExt").value_or(QString());
        m_cboUnitList->addItem(
            m_base.Lan().DataText("UnitCategory", category + unit, "UnitName").value_or(QString()));
    }
}

sizing::TValueList TFrmAllSetting::CurrentList() const
{
    // With no unit chosen, index -1 yields empty ids, which become 0 in the list key.
    const int i = m_cboUnitList->currentIndex();
    const QString category = m_unitCategories.value(i);
    const QString unit = m_unitIds.value(i);
    return {m_family.toInt(), m_paraId.toInt(), category.isEmpty() ? 0 : category.toInt(),
            unit.isEmpty() ? 0 : unit.toInt()};
}

void TFrmAllSetting::cboUnitListChange()
{
    FlushPendingEdit();
    const int i = m_cboUnitList->currentIndex();
    // An empty unit list leaves index -1, and nothing is shown or loaded.
    if (i < 0) return;
    m_labUnitItem->setText(m_unitLongNames.value(i));
    m_labInputRange->setText(m_inputMins.value(i) + " - " + m_inputMaxs.value(i));
    LoadValues();
}

void TFrmAllSetting::LoadValues(int keepRec)
{
    // The old current row is read before the model is cleared, so a reload can keep the selection
    // in place.
    const int keepRow = CurrentValueRow();
    const int unit = m_cboUnitList->currentIndex();
    // The list key and its limits are recorded at load time. StoreValueRow checks edits against
    // the list on screen even if the combo boxes have moved since.
    m_shownList = CurrentList();
    m_shownMin = m_inputMins.value(unit);
    m_shownMax = m_inputMaxs.value(unit);
    const auto rows = m_store->Values(m_shownList);
    m_fillingValues = true;
    m_qUnitMast->removeRows(0, m_qUnitMast->rowCount());
    // A failed store query shows an empty grid.
    m_values = rows.value_or(QVector<sizing::TCommonValue>{});
    int current = -1;
    for (int r = 0; r < m_values.size(); ++r) {
        const auto& v = m_values[r];
        auto* sortNo = new QStandardItem(QString::number(v.sortNo));
        sortNo->setData(v.recNumber, Qt::UserRole);
        auto* value = new QStandardItem(sizing::GeneralNumber(v.value));
        m_qUnitMast->appendRow({sortNo, value});
        if (v.recNumber == keepRec) current = r;
    }
    m_fillingValues = false;
    // With no record requested (negative keepRec), the old row position is kept, clamped to the
    // new last row. Example: a row 4 of five is deleted, so four remain and min(4, 3) = 3. A
    // requested record that has vanished falls through to row 0.
    if (current < 0 && keepRec < 0 && keepRow >= 0) current = std::min(keepRow, int(m_values.size()) - 1);
    if (current < 0 && !m_values.isEmpty()) current = 0;
    SetCurrentValueRow(current);
}

int TFrmAllSetting::rowOfRecord(int recNumber) const
{
    // Linear search; -1 means the record is not in the shown list.
    for (int r = 0; r < m_values.size(); ++r)
        if (m_values[r].recNumber == recNumber) return r;
    return -1;
}

int TFrmAllSetting::CurrentValueRow() const
{
    const QModelIndex i = m_dbgUnitItem->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TFrmAllSetting::SetCurrentValueRow(int row)
{
    // Out-of-range rows, including -1 for an empty list, leave the current index unchanged.
    if (row < 0 || row >= m_qUnitMast->rowCount()) return;
    m_dbgUnitItem->setCurrentIndex(m_qUnitMast->index(row, 0));
}

bool TFrmAllSetting::StoreValueRow(bool isNew, const QString& sortNo, const QString& value, int keptSortNo)
{
    // The row is only checked here; callers write it to the store themselves. On refusal the
    // message is shown and m_validationFailed is left set.
    m_validationFailed = false;
    // Checked against the list the grid shows, with its unit's limits.
    const sizing::TValueCheck check =
        m_store->Check(m_shownList, sortNo, value, m_shownMin, m_shownMax, isNew, keptSortNo);
    switch (check) {
    case sizing::TValueCheck::Ok: return true;
    case sizing::TValueCheck::Empty: MessageBoxKey("MSG0020", QString(), mkInformation, mbOK); break;
    case sizing::TValueCheck::SortNoRange: MessageBoxKey("MSG0021", "1-10000", mkInformation, mbOK); break;
    case sizing::TValueCheck::ValueRange:
        MessageBoxKey("MSG0017", m_shownMin + " - " + m_shownMax, mkInformation, mbOK);
        break;
    case sizing::TValueCheck::SortNoTaken: MessageBoxKey("MSG0019", QString(), mkInformation, mbOK); break;
    }
    m_validationFailed = true;
    return false;
}

void TFrmAllSetting::FlushPendingEdit()
{
    // Delivers the queued PostValueRecord calls posted by the model's itemChanged handler, so a
    // finished edit reaches the store before the list is replaced or the transaction ends.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool TFrmAllSetting::PostValueRow(int row, const QString& sortNo, const QString& value)
{
    // A wrapper for a grid row: it resolves the row to its record number.
    if (row < 0 || row >= m_values.size()) return false;
    return PostValueRecord(m_values[row].recNumber, sortNo, value);
}

bool TFrmAllSetting::PostValueRecord(int recNumber, const QString& sortNo, const QString& value)
{
    // The record is found by number because reloads reorder rows by sort number.
    const int row = rowOfRecord(recNumber);
    if (row < 0) return false; // the list it belonged to is no longer shown
    const sizing::TCommonValue stored = m_values[row];
    bool ok = StoreValueRow(false, sortNo, value, stored.sortNo);
    if (ok) {
        // Both numbers are read only after Check returned Ok, so this relies on Check accepting
        // only text that ReadUserNumber parses.
        ok = m_store->UpdateValue(stored.recNumber, int(*sizing::ReadUserNumber(sortNo)),
                                  *sizing::ReadUserNumber(value));
    }
    // A refused edit shows the stored row again; a stored one takes its place in the order.
    LoadValues(stored.recNumber);
    return ok;
}

// Returns true when the caller must stop because the catalogue cannot be changed; the message has
// already been shown.
bool TFrmAllSetting::RefuseCatalogueChange()
{
    if (!m_catalogueFixed) return false;
    MessageBoxKey("MSGCATALOGUEFIXED", QString(), mkInformation, mbOK);
    return true;
}

void TFrmAllSetting::sbAddClick()
{
    if (RefuseCatalogueChange()) return;
    FlushPendingEdit();
    const int unit = m_cboUnitList->currentIndex();
    if (unit < 0) return;
    // The new row takes the last shown sort number plus one, with the unit's input minimum as its
    // value. Example: last sort number 7 gives 8; an empty list gives 1.
    const int n = m_values.isEmpty() ? 0 : m_values.last().sortNo;
    const QString sortNo = QString::number(n + 1);
    const QString value = m_inputMins.value(unit);
    // A refused row (for example a sort number past the allowed range) is not inserted, and the
    // change flag is cleared.
    if (!StoreValueRow(true, sortNo, value, 0)) {
        m_paramChanged = false;
        return;
    }
    const auto rec = m_store->InsertValue(m_shownList, n + 1, *sizing::ReadUserNumber(value));
    if (!rec) {
        m_paramChanged = false;
        return;
    }
    m_paramChanged = true;
    // The reload makes the newly inserted record current.
    LoadValues(*rec);
}

void TFrmAllSetting::sbDeleteClick()
{
    if (RefuseCatalogueChange()) return;
    FlushPendingEdit();
    const int row = CurrentValueRow();
    if (row < 0 || row >= m_values.size()) return;
    // Protected records are skipped without a message.
    if (sizing::IsProtectedRecNumber(m_values[row].recNumber)) return;
    // The last remaining row is never deleted; the user gets a message instead, so this button
    // cannot empty a list.
    if (m_values.size() > 1) {
        m_store->DeleteValue(m_values[row].recNumber);
        LoadValues();
        update();
    }
    else {
        MessageBoxKey("MSG0068", QString(), mkInformation, mbOK);
    }
}

// --- Language page -----------------------------------------------------------

QString TFrmAllSetting::RowLanguage(const QTreeWidgetItem* item) const
{
    // A null item gives an empty name, which LanguageEnabled treats as unavailable.
    return item ? item->data(1, Qt::UserRole).toString() : QString();
}

bool TFrmAllSetting::LanguageEnabled(const QString& language) const
{
    // Names in LanguageEnabledOrder index m_base.LanguageEnabled; a name not found there is
    // unavailable.
    for (size_t i = 0; i < sizing::LanguageEnabledOrder.size(); ++i)
        if (language == QLatin1String(sizing::LanguageEnabledOrder[i])) return m_base.LanguageEnabled[i];
    return false;
}

void TFrmAllSetting::PrepareLanguagePage()
{
    const int area = m_base.AreaProduct;
    // A stored area outside the combo box's range falls back to position 0.
    m_cboAreaProduct->setCurrentIndex(area < 0 || area >= m_cboAreaProduct->count() ? 0 : area);
    // When the current language is already the default, the box is ticked and disabled, so it
    // cannot be unticked.
    m_cbDefault->setChecked(m_base.DefaultLanguage == m_base.Language);
    m_cbDefault->setEnabled(m_base.DefaultLanguage != m_base.Language);
    // Unavailable languages are drawn grey.
    for (int i = 0; i < m_lvLanguage->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_lvLanguage->topLevelItem(i);
        if (!LanguageEnabled(RowLanguage(item)))
            for (int c = 0; c < 2; ++c)
                item->setForeground(c, GreyColour);
    }
    const int row = int(LanguageRows.indexOf(m_base.Language));
    if (row >= 0) {
        // Selecting the row fires itemSelectionChanged. The explicit call below also covers a
        // current language that has no row.
        m_lvLanguage->setCurrentItem(m_lvLanguage->topLevelItem(row));
        m_lvLanguage->topLevelItem(row)->setSelected(true);
    }
    lvLanguageSelectItem();
    m_languagePrepared = true;
}

QTreeWidgetItem* TFrmAllSetting::SelectedLanguageItem() const
{
    // The current item counts only while it is selected. Otherwise the first selected item is
    // used, or null when a refused choice cleared the selection.
    QTreeWidgetItem* item = m_lvLanguage->currentItem();
    if (item && item->isSelected()) return item;
    const QList<QTreeWidgetItem*> selected = m_lvLanguage->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TFrmAllSetting::lvLanguageSelectItem()
{
    QTreeWidgetItem* item = SelectedLanguageItem();
    if (!item) return;
    const QString language = RowLanguage(item);
    if (!LanguageEnabled(language)) {
        // The selection is cleared with signals blocked so this handler is not re-entered. At OK,
        // no language is then selected and m_base.Language stays as it was.
        const QSignalBlocker block(m_lvLanguage);
        m_lvLanguage->clearSelection();
        m_lvLanguage->setCurrentItem(nullptr);
        m_cbDefault->setEnabled(false);
        m_cboAreaProduct->setEnabled(false);
        return;
    }
    m_cboAreaProduct->setEnabled(true);
    m_cbDefault->setChecked(m_base.DefaultLanguage == language);
    m_cbDefault->setEnabled(m_base.DefaultLanguage != language);
}

// --- UnitScheme page ---------------------------------------------------------

int TFrmAllSetting::CurrentSchemeRow() const
{
    // 1-based; 0 when no row is current.
    return m_sgUnitGroup->currentRow() + 1;
}

void TFrmAllSetting::FillSchemeList()
{
    // The fixed rows get ids 0 and 1. Own schemes (ids above 1) follow from row 3 on.
    setCellText(m_sgUnitGroup, 0, 2, "0");
    setCellText(m_sgUnitGroup, 1, 2, "1");
    sizing::DataTable t;
    if (!m_store->Select("SELECT SchemeID, SchemeName, Memol FROM UnitSchemeMaster WHERE SchemeID > 1 "
                         "ORDER BY SchemeID",
                         {}, t))
        return;
    {
        const QSignalBlocker block(m_sgUnitGroup);
        // Resizing to exactly 2 plus the scheme count drops rows left over from a longer earlier
        // list.
        m_sgUnitGroup->setRowCount(2 + t.rowCount());
        for (int r = 0; r < t.rowCount(); ++r) {
            setCellText(m_sgUnitGroup, 2 + r, 0, t.value(r, "SchemeName").toString());
            setCellText(m_sgUnitGroup, 2 + r, 1, t.value(r, "Memol").toString());
            setCellText(m_sgUnitGroup, 2 + r, 2, QString::number(t.value(r, "SchemeID").toInt()));
            setCellText(m_sgUnitGroup, 2 + r, 3, QString());
        }
    }
    int target = -1;
    for (int r = 0; r < m_sgUnitGroup->rowCount(); ++r)
        if (cellText(m_sgUnitGroup, r, 2) == QString::number(m_base.DefaultSchemeID)) {
            target = r + 1;
            break;
        }
    // With no row matching the default id, the id plus one is tried as a row number. Example: id 0
    // gives row 1 and id 1 gives row 2. A target beyond the last row chooses nothing.
    if (target < 0) target = m_base.DefaultSchemeID + 1;
    if (target >= 1 && target <= m_sgUnitGroup->rowCount()) ChooseSchemeRow(target);
    m_labNewUnit->setTitle(cellText(m_sgUnitGroup, m_sgUnitGroup->currentRow(), 0));
}

void TFrmAllSetting::ChooseSchemeRow(int row)
{
    {
        // Signals are blocked so the connected handler does not fire. The explicit call below runs
        // with m_lastSchemeRow cleared, so the detail refills even for the same row.
        const QSignalBlocker block(m_sgUnitGroup);
        m_sgUnitGroup->setCurrentCell(row - 1, 0);
        m_sgUnitGroup->selectRow(row - 1);
    }
    m_lastSchemeRow = -1;
    SgUnitGroupSelectCell(row);
}

void TFrmAllSetting::SetDetailGreyed(bool greyed)
{
    // A read-only catalogue keeps the grid greyed whatever is asked.
    greyed = greyed || m_catalogueFixed;
    m_detailGreyed = greyed;
    QPalette p = m_sgUnitGroupDetail->palette();
    p.setColor(QPalette::Base, greyed ? GreyColour : QColor(Qt::white));
    m_sgUnitGroupDetail->setPalette(p);
    // A greyed grid cannot keep the unit box; the click handler also refuses while greyed.
    if (greyed) {
        m_cmbCheck->hide();
        m_checkRow = -1;
    }
}

void TFrmAllSetting::SgUnitGroupSelectCell(int row)
{
    // row is 1-based; a repeat of the last row does nothing.
    if (row == m_lastSchemeRow) return;
    m_lastSchemeRow = row;
    m_schemeFamily = m_moduleIds.value(m_cmbModule->currentIndex());
    // Written to the shared base object at once, not only at OK.
    m_base.UnitFreedom = row == 1;
    // The two fixed schemes cannot be edited, renamed or deleted.
    const bool fixed = row == 1 || row == 2;
    SetDetailGreyed(fixed);
    m_bitBtnMod->setEnabled(!fixed);
    m_bitBtnDel->setEnabled(!fixed);
    m_schemeId = cellText(m_sgUnitGroup, row - 1, 2);
    m_labNewUnit->setTitle(cellText(m_sgUnitGroup, row - 1, 0));
    FillSchemeDetail(m_schemeId, m_schemeFamily);
}

void TFrmAllSetting::FillSchemeDetail(const QString& scheme, const QString& family)
{
    // Empty ids are read as 0.
    const int schemeId = scheme.isEmpty() ? 0 : scheme.toInt();
    const int familyId = family.isEmpty() ? 0 : family.toInt();
    m_cmbCheck->hide();
    m_checkRow = -1;
    sizing::DataTable t;
    if (!m_store->Select(
            "SELECT a.SchemeID, a.SeriesID, a.ItemID, a.UnitCategoryID, a.SubUnitCategoryID, "
            "b.ItemName AS ItemName, b.ItemTag FROM UnitSchemeDetail AS a, SeriesDetail AS b "
            "WHERE a.ItemID=b.ItemID AND a.SchemeID=? AND b.SeriesID=a.SeriesID AND b.SeriesID=? "
            "ORDER BY a.SchemeID, a.SeriesID, a.ItemID",
            {schemeId, familyId}, t))
        return;
    // Together with the signal blocker, the flag makes SgUnitGroupDetailSelectCell ignore the cell
    // changes caused by the refill.
    m_fillingDetail = true;
    {
        const QSignalBlocker block(m_sgUnitGroupDetail);
        m_sgUnitGroupDetail->clearContents();
        if (t.rowCount() == 0) {
            // No items gives one blank row. The unit box is never shown there because its hidden
            // category cell is empty.
            m_sgUnitGroupDetail->setRowCount(1);
        }
        else {
            m_sgUnitGroupDetail->setRowCount(t.rowCount());
            for (int r = 0; r < t.rowCount(); ++r) {
                const QString category = QString::number(t.value(r, "UnitCategoryID").toInt());
                const QString unit = QString::number(t.value(r, "SubUnitCategoryID").toInt());
                setCellText(m_sgUnitGroupDetail, r, 0,
                            m_base.Lan().FormTextById("SeriesItems", t.value(r, "ItemTag").toInt()));
                setCellText(
                    m_sgUnitGroupDetail, r, 1,
                    m_base.Lan().DataText("UnitCategory", category + unit, "UnitName").value_or(QString()));
                setCellText(m_sgUnitGroupDetail, r, 2, category);
                setCellText(m_sgUnitGroupDetail, r, 3, unit);
                setCellText(m_sgUnitGroupDetail, r, 4, QString::number(t.value(r, "ItemID").toInt()));
            }
        }
        // With no current cell, the user's first click always counts as a change.
        m_sgUnitGroupDetail->setCurrentCell(-1, -1);
    }
    m_fillingDetail = false;
}

void TFrmAllSetting::CmbModuleChange()
{
    m_schemeFamily = m_moduleIds.value(m_cmbModule->currentIndex());
    m_schemeId = cellText(m_sgUnitGroup, m_sgUnitGroup->currentRow(), 2);
    FillSchemeDetail(m_schemeId, m_schemeFamily);
    // Greyed for the two fixed schemes and for a family the sales area does not
    // offer; switching back to an offered family of an own scheme un-greys it.
    const bool offered = m_store->AreaAvailable(m_cmbModule->currentText(), m_base.AreaProduct);
    const int row = CurrentSchemeRow();
    SetDetailGreyed(!offered || row == 1 || row == 2);
}

void TFrmAllSetting::SgUnitGroupDetailSelectCell(int row)
{
    if (m_fillingDetail || m_detailGreyed) {
        m_cmbCheck->hide();
        return;
    }
    // row is 1-based. A repeat of the row already holding the box, or the -1 of no current cell
    // (row 0 here), is ignored.
    if (row == m_checkRow || row < 1) return;
    const QRect rect = m_sgUnitGroupDetail->visualItemRect(cell(m_sgUnitGroupDetail, row - 1, 1));
    // Over the unit cell, 1 pixel in from its top left corner, as wide as the
    // cell's visible part (the grid's scroll bar takes the rest).
    const QWidget* viewport = m_sgUnitGroupDetail->viewport();
    const QPoint topLeft = viewport->mapTo(m_panUnitGroupDetail, rect.topLeft());
    // Example: a unit cell from x = 220 to 359 in a viewport 300 wide gives visible = 299 - 220 =
    // 79 and a box 78 wide. The box is never narrower than 40.
    const int visible = std::min(rect.right(), viewport->width() - 1) - rect.left();
    m_cmbCheck->setGeometry(topLeft.x() + 1, topLeft.y() + 1, std::max(40, visible - 1), rect.height() - 1);
    // Remembered even when the box stays hidden, so clicking the same row again does not retry.
    m_checkRow = row;
    // Only rows with a hidden category and a shown unit name offer a choice.
    if (!cellText(m_sgUnitGroupDetail, row - 1, 2).isEmpty() &&
        !cellText(m_sgUnitGroupDetail, row - 1, 1).isEmpty()) {
        FillUnitChoices(row);
        m_cmbCheck->show();
        m_cmbCheck->raise();
    }
    else {
        m_cmbCheck->hide();
    }
}

void TFrmAllSetting::FillUnitChoices(int row)
{
    const QString category = cellText(m_sgUnitGroupDetail, row - 1, 2);
    const QString unitName = cellText(m_sgUnitGroupDetail, row - 1, 1);
    // m_checkUnitIds is rebuilt in step with the items, so item i has unit id i. Blocking signals
    // keeps the refill silent.
    const QSignalBlocker block(m_cmbCheck);
    m_cmbCheck->clear();
    m_checkUnitIds.clear();
    // Category 99 offers only the unit the row already shows, with its stored id. Any other
    // category offers every unit UnitManage lists for it, or none for an unknown category.
    if (category != "99") {
        if (const sizing::TSingleUnit* c = m_base.UnitManage().FindCategory(category.toInt()))
            for (const sizing::TUnitEntry& u : c->Units) {
                const QString id = QString::number(u.UnitId);
                m_checkUnitIds << id;
                m_cmbCheck->addItem(
                    m_base.Lan().DataText("UnitCategory", category + id, "UnitName").value_or(QString()));
            }
    }
    else {
        m_checkUnitIds << cellText(m_sgUnitGroupDetail, row - 1, 3);
        m_cmbCheck->addItem(unitName);
    }
    // The row's current unit is preselected by matching its shown name; without a match the box
    // keeps the index clear() left.
    for (int i = 0; i < std::min(101, m_cmbCheck->count()); ++i)
        if (m_cmbCheck->itemText(i) == unitName) {
            m_cmbCheck->setCurrentIndex(i);
            break;
        }
}

void TFrmAllSetting::CmbCheckExit()
{
    const int r = m_checkRow - 1;
    if (r < 0 || m_cmbCheck->currentIndex() < 0) return;
    // Choosing the unit already shown changes nothing.
    if (m_cmbCheck->currentText() == cellText(m_sgUnitGroupDetail, r, 1)) return;
    const QString unitId = m_checkUnitIds.value(m_cmbCheck->currentIndex());
    // The shown name and the hidden unit id are updated together. The store write is keyed by the
    // current scheme's id, the module's family and the row's hidden item id.
    setCellText(m_sgUnitGroupDetail, r, 1, m_cmbCheck->currentText());
    setCellText(m_sgUnitGroupDetail, r, 3, unitId);
    m_schemeFamily = m_moduleIds.value(m_cmbModule->currentIndex());
    m_schemeId = cellText(m_sgUnitGroup, m_sgUnitGroup->currentRow(), 2);
    m_store->SetItemUnit(m_schemeId.toInt(), m_schemeFamily.toInt(),
                         cellText(m_sgUnitGroupDetail, r, 4).toInt(), unitId.toInt());
}

bool TFrmAllSetting::EditScheme(QString& name, QString& memo)
{
    TFrmUnitAdd dialog(this);
    dialog.SetSchemeName(name);
    dialog.SetMemo(memo);
    dialog.exec();
    // On cancel, name and memo stay as they came in.
    if (!dialog.Result()) return false;
    name = dialog.SchemeName();
    memo = dialog.Memo();
    return true;
}

void TFrmAllSetting::BitBtnAddClick()
{
    if (RefuseCatalogueChange()) return;
    m_schemeFamily = m_moduleIds.value(m_cmbModule->currentIndex());
    m_schemeId = cellText(m_sgUnitGroup, m_sgUnitGroup->currentRow(), 2);
    QString name, memo;
    if (!EditScheme(name, memo)) return;
    (void)m_store->AddScheme(name, memo); // a failed step is undone without a message
    FillSchemeList();
    // The list is ordered by SchemeID, so the last row is the scheme with the highest id.
    ChooseSchemeRow(m_sgUnitGroup->rowCount());
}

void TFrmAllSetting::BitBtnModClick()
{
    if (RefuseCatalogueChange()) return;
    m_schemeFamily = m_moduleIds.value(m_cmbModule->currentIndex());
    m_schemeId = cellText(m_sgUnitGroup, m_sgUnitGroup->currentRow(), 2);
    const int id = m_schemeId.toInt();
    sizing::DataTable t;
    if (!m_store->Select("SELECT SchemeID, SchemeName, Memol FROM UnitSchemeMaster WHERE SchemeID=?", {id},
                         t) ||
        t.isEmpty())
        return;
    const QString storedName = t.value(0, "SchemeName").toString();
    const QString storedMemo = t.value(0, "Memol").toString();
    QString name = storedName, memo = storedMemo;
    if (!EditScheme(name, memo)) return;
    // An unchanged name and memo change nothing.
    if (name == storedName && memo == storedMemo) return;
    const int row = CurrentSchemeRow();
    m_store->ModifyScheme(id, name, memo);
    FillSchemeList();
    // The row position is kept across the refill and clamped to the new row count.
    ChooseSchemeRow(std::clamp(row, 1, m_sgUnitGroup->rowCount()));
}

void TFrmAllSetting::BitBtnDelClick()
{
    if (RefuseCatalogueChange()) return;
    // Any answer other than No goes on.
    if (MessageBoxKey("MSG0018", QString(), mkConfirmation, mbYes | mbNo) == mrNo) return;
    m_schemeFamily = m_moduleIds.value(m_cmbModule->currentIndex());
    m_schemeId = cellText(m_sgUnitGroup, m_sgUnitGroup->currentRow(), 2);
    const int id = m_schemeId.toInt();
    if (id > 1) m_store->DeleteScheme(id); // the two fixed schemes stay
    FillSchemeList();
    // The last row is chosen after the refill.
    ChooseSchemeRow(m_sgUnitGroup->rowCount());
}

// --- OK and closing ----------------------------------------------------------

void TFrmAllSetting::BitBtnCloseClick()
{
    // An edit still open in the values grid is stored first, inside the
    // transaction: taking the focus ends the edit, and its store was queued.
    m_bitBtnClose->setFocus(Qt::OtherFocusReason);
    FlushPendingEdit();

    // Yes commits everything done in the dialog and copies the page choices into the shared base
    // object. Any other answer rolls back the whole transaction. Either way the dialog closes.
    if (MessageBoxKey("MSG0035", QString(), mkWarning, mbYes | mbNo, 5) == mrYes) {
        m_store->Commit();
        m_paramChanged = true;
        // The language page's controls must hold the stored values before they are read, even if
        // the page was never opened.
        if (!m_languagePrepared) PrepareLanguagePage();
        m_base.AreaProduct =
            sizing::AreaProductFromPosition(m_cboAreaProduct->currentIndex(), m_cboAreaProduct->count());
        // With no language selected (for example after choosing an unavailable one) the language
        // stays as it was.
        if (const QTreeWidgetItem* item = SelectedLanguageItem()) m_base.Language = RowLanguage(item);
        // Set on every confirmed OK, so FormClose always writes the language settings file
        // afterwards.
        m_languageChanged = true;
        const QString id = cellText(m_sgUnitGroup, m_sgUnitGroup->currentRow(), 2);
        // The default scheme is the current row's hidden id; an empty id (no row current) becomes
        // 0.
        m_base.DefaultSchemeID = id.isEmpty() ? 0 : id.toInt();
        if (CurrentSchemeRow() == 1) {
            m_base.UnitFreedom = true;
        }
        else {
            m_base.UnitFreedom = false;
            if (m_base.DefaultSchemeID == 0) {
                // With id 0 on a row other than row 1, the list is rebuilt, and the id is read
                // again from the row FillSchemeList makes current.
                FillSchemeList();
                m_base.DefaultSchemeID = cellText(m_sgUnitGroup, m_sgUnitGroup->currentRow(), 2).toInt();
            }
        }
        m_settingsSaved = true;
    }
    else {
        m_store->Rollback();
    }
    FormClose();
    // The dialog returns Accepted only after a confirmed save.
    done(m_settingsSaved ? QDialog::Accepted : QDialog::Rejected);
}

void TFrmAllSetting::reject()
{
    // Leaving by the frame's close button or Escape is leaving without saving.
    if (m_store->InTransaction()) m_store->Rollback();
    // FormClose writes settings only when a confirmed OK has set m_languageChanged.
    FormClose();
    TFrmShell::reject();
}

void TFrmAllSetting::FormClose()
{
    if (m_languageChanged) WriteLanguageSettings();
}

void TFrmAllSetting::SetSettingsFileTime(const QString& remembered)
{
    // A remembered file time given here replaces the one WriteLanguageSettings would otherwise
    // record before writing.
    m_settingsTime = remembered;
}

void TFrmAllSetting::WriteLanguageSettings()
{
    const QString path = sizing::WritableSettingsFilePath();
    // With no writable settings file nothing is written.
    if (path.isEmpty()) return;
    // The file's time is taken before writing (the remembered one if set) and put back afterwards,
    // so writing these keys leaves the file's time as remembered.
    const QString remembered =
        m_settingsTime.isEmpty() ? sizing::RecordSettingsFileTime(path) : m_settingsTime;
    sizing::IniFile ini(path);
    // The default language is written only when the box is ticked; unticking removes nothing.
    if (m_cbDefault->isChecked()) {
        m_base.DefaultLanguage = m_base.Language;
        ini.WriteString("System", "DefaultLanguage", m_base.Language);
    }
    // Written as the raw combo box position. The base object's AreaProduct was derived from that
    // position at OK.
    ini.WriteInteger("System", "AreaProduct", m_cboAreaProduct->currentIndex());
    if (!remembered.isEmpty()) sizing::RestoreSettingsFileTime(path, remembered);
}

} // namespace gui
