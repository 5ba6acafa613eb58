/*
 * Builds a fixed-size modal dialog that shows one read-only controller number in a one-cell grid,
 * with OK and Cancel above a hint strip along the bottom edge. The constructor places every
 * control by absolute geometry inside the shell's client area, then translates the texts and
 * centres the dialog on its parent. Translation installs a hint handler that writes the tooltip of
 * the hovered control into the hint strip. ShowFor is the usual entry: it builds the dialog on the
 * stack, sets the text and runs it modally, ignoring the result.
 */
#include "gui/result/FrmModelChange.h"

#include "gui/core/TranslateForm.h"
#include "sizing/core/BaseClass.h"
#include "sizing/locale/XMLLan.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

namespace gui {

namespace {

// Pixel sizes for the absolute layout; the buttons and hint strip are measured up from the
// client's bottom edge.
constexpr int Margin = 18;
constexpr int ButtonWidth = 92;
constexpr int ButtonHeight = 28;
constexpr int HintHeight = 20;

} // namespace

TFrmModelChange::TFrmModelChange(QWidget* parent) : TFrmShell(parent)
{
    setObjectName("FrmModelChange");
    setModal(true);
    // The size is set before LayoutFrame and before any geometry, because every position below is
    // taken from the client's width and height.
    resize(FormWidth, FormHeight);
    LayoutFrame();
    m_title->setObjectName("LblModleChange");
    SetTitle("Controller");

    QWidget* client = Client();
    // Each full-width control spans the client less an 18 px margin on both sides.
    const int width = client->width() - 2 * Margin;

    m_lblController = new QLabel("Controller model number", client);
    m_lblController->setObjectName("LblController");
    m_lblController->setGeometry(Margin, 16, width, 18);

    m_stringGrid1 = new QTableWidget(1, 1, client);
    m_stringGrid1->setObjectName("StringGrid1");
    m_stringGrid1->horizontalHeader()->hide();
    m_stringGrid1->verticalHeader()->hide();
    // With both headers hidden, the single column stretches to the grid's width.
    m_stringGrid1->horizontalHeader()->setStretchLastSection(true);
    m_stringGrid1->verticalHeader()->setDefaultSectionSize(30);
    m_stringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid is only for display: no edits, and no scroll bars on its single 30 px row.
    m_stringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stringGrid1->setGeometry(Margin, 38, width, 32);
    auto* item = new QTableWidgetItem;
    // Selectable so that the number can be copied.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    QFont f = m_stringGrid1->font();
    f.setBold(true);
    f.setPixelSize(15);
    item->setFont(f);
    m_stringGrid1->setItem(0, 0, item);

    // Example: a client 170 px high puts the hint at 150 and the buttons at 150 − 28 − 12 = 110,
    // i.e. always 60 px above the bottom.
    const int hintTop = client->height() - HintHeight;
    const int buttonTop = hintTop - ButtonHeight - 12;
    m_bitBtn1 = new QPushButton("OK", client);
    m_bitBtn1->setObjectName("BitBtn1");
    m_bitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_btnCancel = new QPushButton("Cancel", client);
    m_btnCancel->setObjectName("BtnCancel");
    m_btnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_btnCancel->setGeometry(client->width() - Margin - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight);
    // Cancel sits at width − 110 and OK at width − 212, so OK ends 10 px before Cancel begins.
    m_bitBtn1->setGeometry(client->width() - Margin - 2 * ButtonWidth - 10, buttonTop, ButtonWidth,
                           ButtonHeight);
    // Enter presses OK; Cancel is kept from becoming the default when it has focus.
    m_bitBtn1->setDefault(true);
    m_btnCancel->setAutoDefault(false);

    m_labHint = new QLabel(client);
    m_labHint->setObjectName("labHint");
    m_labHint->setGeometry(0, hintTop, client->width(), HintHeight);
    m_labHint->setContentsMargins(Margin, 0, Margin, 0);
    m_labHint->setAutoFillBackground(true);
    QPalette hp = m_labHint->palette();
    hp.setColor(QPalette::Window, QColor(222, 227, 233));
    hp.setColor(QPalette::WindowText, QColor(70, 82, 97));
    m_labHint->setPalette(hp);

    // Both buttons only close the dialog; nothing reads the accept/reject result.
    connect(m_bitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    Translate();
    CentreOnWidget(this, parent);
}

void TFrmModelChange::ShowHint(QWidget* control)
{
    // Null is ignored, and so is the hint strip itself, so hovering the strip does not overwrite
    // the hint it is showing.
    if (control && control != m_labHint) m_labHint->setText(control->toolTip());
}

void TFrmModelChange::Translate()
{
    // The handler may be called after the dialog is destroyed; the guarded pointer turns such
    // calls into no-ops.
    QPointer<TFrmModelChange> self = this;
    const HintHandler handler = [self](QWidget* control) {
        if (self) self->ShowHint(control);
    };
    // Without its element the dialog keeps its design texts.
    (void)TranslateForm(this, handler);
    // The title label now holds the translated text; passing it back through SetTitle applies it
    // to the shell's title.
    SetTitle(m_title->text());
    // Translation gives grids no hint handler; this one reports the grid too.
    SetHintHandler(m_stringGrid1, handler);
    // Runs after TranslateForm so that the close button gets its translated text too.
    TranslateCloseButton();
}

void TFrmModelChange::SetController(const QString& controller)
{
    // The cell's item is always created in the constructor, so item(0, 0) is never null here.
    m_stringGrid1->item(0, 0)->setText(controller);
}

QString TFrmModelChange::Controller() const
{
    return m_stringGrid1->item(0, 0)->text();
}

void TFrmModelChange::ShowFor(const QString& controller, QWidget* parent)
{
    // The dialog lives only for this call; exec blocks until OK, Cancel or close.
    TFrmModelChange dialog(parent);
    dialog.SetController(controller);
    dialog.exec();
}

} // namespace gui
