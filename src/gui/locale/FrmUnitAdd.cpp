/*
 * Builds a modal dialog with fixed geometry on the shell's client area: two label and edit pairs
 * at the top, OK and Cancel centred at the bottom, then translated captions. The Set methods fill
 * the fields to change an existing scheme, and the getters read them back trimmed. OK sets
 * m_result true and accepts only when both fields are filled. Cancel sets it false and rejects.
 */
#include "gui/locale/FrmUnitAdd.h"

#include "gui/core/TranslateForm.h"

#include "gui/core/AppServices.h"
#include "sizing/core/BaseClass.h"
#include "sizing/locale/XMLLan.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace gui {

namespace {

constexpr int Margin = 20;
constexpr int FieldHeight = 24;
constexpr int ButtonWidth = 88;
constexpr int ButtonHeight = 28;
constexpr int ButtonGap = 12;

QLabel* label(QWidget* parent, const char* name, const char* caption)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* edit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, QStyle::StandardPixmap icon)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(b->style()->standardIcon(icon));
    return b;
}

} // namespace

TFrmUnitAdd::TFrmUnitAdd(QWidget* parent) : TFrmShell(parent)
{
    setObjectName("FrmUnitAdd");
    setModal(true);
    resize(FormWidth, FormHeight);
    // The frame is laid out at the form size first, because the geometry below is taken from the
    // client's width and height.
    LayoutFrame();
    SetTitle("UnitSchemeAdd");

    QWidget* client = Client();
    // A client 300 wide would give fields 260 wide, starting 20 from the left.
    const int width = client->width() - 2 * Margin;
    m_labSchemeName = label(client, "LabSchemeName", "SchemeName");
    m_labSchemeName->setGeometry(Margin, 20, width, 18);
    // Input is capped at the lengths the scheme table keeps: 50 for the name, 255 for the memo.
    m_ediSchemeName = edit(client, "EdiSchemeName", NameLength);
    m_ediSchemeName->setGeometry(Margin, 40, width, FieldHeight);
    // The label's mnemonic moves focus to its edit.
    m_labSchemeName->setBuddy(m_ediSchemeName);
    m_labMemo = label(client, "LabMemo", "Memo");
    m_labMemo->setGeometry(Margin, 74, width, 18);
    m_ediMemo = edit(client, "EdiMemo", MemoLength);
    m_ediMemo->setGeometry(Margin, 94, width, FieldHeight);
    m_labMemo->setBuddy(m_ediMemo);

    m_bitBtnOK = button(client, "BitBtnOK", "OK", QStyle::SP_DialogOkButton);
    m_bitBtnCancel = button(client, "BitBtnCancel", "Cancel", QStyle::SP_DialogCancelButton);
    // The pair spans 2 × 88 + 12 = 188 pixels. In a client 300 wide, OK starts at (300 − 188) / 2
    // = 56 and Cancel at 56 + 100 = 156, with the bottom edge 14 above the client's bottom.
    const int left = (client->width() - 2 * ButtonWidth - ButtonGap) / 2;
    const int top = client->height() - ButtonHeight - 14;
    m_bitBtnOK->setGeometry(left, top, ButtonWidth, ButtonHeight);
    m_bitBtnCancel->setGeometry(left + ButtonWidth + ButtonGap, top, ButtonWidth, ButtonHeight);
    // Enter in either field presses OK; Cancel never takes over as default when it has focus.
    m_bitBtnOK->setDefault(true);
    m_bitBtnCancel->setAutoDefault(false);
    setTabOrder(m_ediSchemeName, m_ediMemo);
    setTabOrder(m_ediMemo, m_bitBtnOK);
    setTabOrder(m_bitBtnOK, m_bitBtnCancel);

    connect(m_bitBtnOK, &QPushButton::clicked, this, &TFrmUnitAdd::BitBtnOKClick);
    connect(m_bitBtnCancel, &QPushButton::clicked, this, &TFrmUnitAdd::BitBtnCancelClick);

    // Runs after the widgets exist so their captions can be replaced.
    translate();
    m_ediSchemeName->setFocus();
    CentreOnScreen(this);
}

// Captions and hints from the screen's element; an absent entry keeps the design text.
void TFrmUnitAdd::translate()
{
    // Without a base class the design captions stay.
    if (!sizing::BaseClass()) return;
    // Every language file carries this dialog's element; were it missing, the
    // design texts stay, which still reads correctly in English.
    (void)TranslateForm(this, {});
    TranslateCloseButton();
}

QString TFrmUnitAdd::SchemeName() const
{
    return m_ediSchemeName->text().trimmed();
}

QString TFrmUnitAdd::Memo() const
{
    return m_ediMemo->text().trimmed();
}

void TFrmUnitAdd::SetSchemeName(const QString& name)
{
    m_ediSchemeName->setText(name);
}

void TFrmUnitAdd::SetMemo(const QString& memo)
{
    m_ediMemo->setText(memo);
}

void TFrmUnitAdd::BitBtnOKClick()
{
    // Trimmed, so a field of blanks counts as empty.
    const bool haveName = !SchemeName().isEmpty();
    if (haveName && !Memo().isEmpty()) {
        m_result = true;
        accept();
        return;
    }
    ShowMessageKey("MSG0020", this);
    (haveName ? m_ediMemo : m_ediSchemeName)->setFocus(Qt::OtherFocusReason);
}

void TFrmUnitAdd::BitBtnCancelClick()
{
    // The same outcome as the close button: Result() false.
    m_result = false;
    reject();
}

} // namespace gui
