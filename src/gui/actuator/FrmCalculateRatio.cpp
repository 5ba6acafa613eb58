/*
 * A modal dialog that works out a duty ratio as A divided by B times 100, where A may not exceed
 * B. Each field pairs an editable combo box with a TSpeedButtonEx bound to a parameter of one
 * family, whose input limits are recorded on construction and written back in the destructor. Each
 * field's state moves from Unchecked on an edit to Accepted or Refused when focus leaves it.
 * Calculate accepts both fields, fills the read-only result and enables OK; any later edit clears
 * the result and disables OK again. Ask runs the dialog and returns the ratio text.
 */
#include "gui/actuator/FrmCalculateRatio.h"

#include "gui/core/AppServices.h"
#include "gui/core/ScreenServices.h"
#include "gui/core/TranslateForm.h"
#include "gui/locale/SpeedButtonEx.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/NumberText.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/XMLLan.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <cmath>

namespace gui {

namespace {

// The parameter family in which ParaA and ParaB are looked up, bound and have their limits kept
// and restored.
constexpr int Family = 1;
constexpr int Margin = 14;
constexpr int LabelWidth = 150;
// Fields start right of the labels: 14 + 150 + 6 = 170.
constexpr int FieldLeft = Margin + LabelWidth + 6;
constexpr int FieldWidth = 150;
constexpr int RowHeight = 26;
constexpr int HintHeight = 20;

QLabel* label(QWidget* parent, const char* name, const char* caption)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Editable but NoInsert, so typed values never become list entries; key presses reach the numeric
// filter through eventFilter.
QComboBox* valueBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    InstallNumericFilter(box, false, false);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Only valid for FocusIn and FocusOut events, which is all eventFilter passes here.
Qt::FocusReason reasonOf(const QEvent* e)
{
    return static_cast<const QFocusEvent*>(e)->reason();
}

} // namespace

TFrmCalculateRatio::TFrmCalculateRatio(QWidget* parent) : TFrmShell(parent)
{
    setObjectName("FrmCalculateRatio");
    setModal(true);
    resize(FormWidth, FormHeight);
    LayoutFrame();
    m_title->setObjectName("LabTitle");
    SetTitle("Duty ratio");

    QWidget* client = Client();
    const int width = client->width();

    m_imgDuty = new QLabel(client);
    m_imgDuty->setObjectName("ImgDuty");
    m_imgDuty->setProperty(PictureProperty, true);
    m_imgDuty->setAlignment(Qt::AlignCenter);
    m_imgDuty->setGeometry(Margin, 10, width - 2 * Margin, 160);
    m_imgDuty->setFrameShape(QFrame::StyledPanel);

    // Rows stack downward: A at 186, B at 222, Calculate at 260 and the ratio at 300, with the
    // rule 10 below it.
    int top = 186;
    m_lblA = label(client, "LblA", "A");
    m_lblA->setGeometry(Margin, top, LabelWidth, RowHeight);
    m_cbA = valueBox(client, "CBA");
    m_cbA->setGeometry(FieldLeft, top, FieldWidth, RowHeight);
    m_cbA->setEditText("60");
    m_sbA = new TSpeedButtonEx(client);
    m_sbA->setObjectName("SBA");
    m_sbA->setTag(15);
    m_sbA->setGeometry(FieldLeft + FieldWidth + 6, top, 76, RowHeight);

    top += RowHeight + 10;
    m_lblB = label(client, "LblB", "B");
    m_lblB->setGeometry(Margin, top, LabelWidth, RowHeight);
    m_cbB = valueBox(client, "CBB");
    m_cbB->setGeometry(FieldLeft, top, FieldWidth, RowHeight);
    m_cbB->setEditText("100");
    m_sbB = new TSpeedButtonEx(client);
    m_sbB->setObjectName("SBB");
    m_sbB->setTag(16);
    m_sbB->setGeometry(FieldLeft + FieldWidth + 6, top, 76, RowHeight);

    top += RowHeight + 12;
    m_btnCalculate = button(client, "BtnCalculate", "Calculate");
    m_btnCalculate->setGeometry(FieldLeft, top, FieldWidth, 28);

    top += 28 + 12;
    m_lblRatio = label(client, "LblRatio", "Duty ratio");
    m_lblRatio->setGeometry(Margin, top, LabelWidth, RowHeight);
    m_edtRatio = new QLineEdit(client);
    m_edtRatio->setObjectName("EdtRatio");
    m_edtRatio->setReadOnly(true);
    m_edtRatio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edtRatio->setGeometry(FieldLeft, top, FieldWidth, RowHeight);
    QFont rf = m_edtRatio->font();
    rf.setBold(true);
    m_edtRatio->setFont(rf);
    m_lblPercent = label(client, "LblPercent", "%");
    m_lblPercent->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblPercent->setGeometry(FieldLeft + FieldWidth + 6, top, 40, RowHeight);

    auto* rule = new QFrame(client);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(Margin, top + RowHeight + 10, width - 2 * Margin, 2);

    // The hint strip sits on the bottom 20 pixels and the OK and Cancel buttons 10 above it;
    // Cancel is right-aligned and OK is one button width plus 10 to its left.
    const int hintTop = client->height() - HintHeight;
    const int buttonTop = hintTop - 28 - 10;
    m_btnOk = button(client, "BtnOk", "OK");
    m_btnOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_btnCancel = button(client, "BtnCancel", "Cancel");
    m_btnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_btnCancel->setGeometry(width - Margin - 92, buttonTop, 92, 28);
    m_btnOk->setGeometry(width - Margin - 2 * 92 - 10, buttonTop, 92, 28);
    // Without auto-default, Return typed into a field goes to the line edit instead of pressing a
    // button.
    m_btnOk->setAutoDefault(false);
    m_btnCancel->setAutoDefault(false);
    m_btnCalculate->setAutoDefault(false);

    m_labHint = new QLabel(client);
    m_labHint->setObjectName("labHint");
    m_labHint->setGeometry(0, hintTop, width, HintHeight);
    m_labHint->setContentsMargins(Margin, 0, Margin, 0);
    m_labHint->setAutoFillBackground(true);
    QPalette hp = m_labHint->palette();
    hp.setColor(QPalette::Window, QColor(222, 227, 233));
    hp.setColor(QPalette::WindowText, QColor(70, 82, 97));
    m_labHint->setPalette(hp);

    setTabOrder(m_cbA, m_cbB);
    setTabOrder(m_cbB, m_btnCalculate);
    setTabOrder(m_btnCalculate, m_btnOk);
    setTabOrder(m_btnOk, m_btnCancel);

    connect(m_cbA, &QComboBox::editTextChanged, this, [this] { CBAChange(); });
    connect(m_cbB, &QComboBox::editTextChanged, this, [this] { CBBChange(); });
    m_cbA->installEventFilter(this);
    m_cbB->installEventFilter(this);
    connect(m_btnCalculate, &QPushButton::clicked, this, &TFrmCalculateRatio::BtnCalculateClick);
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    Translate();
    if (sizing::TBaseClass* base = sizing::BaseClass()) {
        LoadPicture(m_imgDuty, "Duty_" + base->Language, true);
        base->UnitManage().LoadSeriesParameters(Family);
    }
    // Recorded before the buttons are bound, so the destructor can put these bounds back.
    KeepLimits(ParaA);
    KeepLimits(ParaB);
    m_sbA->BindComboBox(Family, ParaA, m_cbA);
    m_sbB->BindComboBox(Family, ParaB, m_cbB);
    // Both are set before the exit checks run, so both fields start out Accepted when the start
    // values pass.
    SetStartValue(m_sbA, m_cbA, QStringLiteral("60"));
    SetStartValue(m_sbB, m_cbB, QStringLiteral("100"));
    CBAExit();
    CBBExit();
    ClearResult();
    CentreOnWidget(this, parent);
}

// Writes the recorded InputMin and InputMax back into each kept parameter. A parameter no longer
// found, or one whose unit list changed length, is skipped, because the saved pairs match the
// units by position.
TFrmCalculateRatio::~TFrmCalculateRatio()
{
    sizing::TBaseClass* base = sizing::BaseClass();
    if (!base) return;
    for (const TLimits& kept : m_keptLimits) {
        sizing::TSinglePara* para = base->UnitManage().FindParameter(Family, kept.paraId);
        if (!para || para->Units.size() != kept.units.size()) continue;
        for (int i = 0; i < para->Units.size(); ++i) {
            para->Units[i].InputMin = kept.units[i].first;
            para->Units[i].InputMax = kept.units[i].second;
        }
    }
}

void TFrmCalculateRatio::KeepLimits(int paraId)
{
    sizing::TBaseClass* base = sizing::BaseClass();
    const sizing::TSinglePara* para = base ? base->UnitManage().FindParameter(Family, paraId) : nullptr;
    if (!para) return;
    TLimits kept;
    kept.paraId = paraId;
    for (const sizing::TSinglePop& unit : para->Units)
        kept.units.append({unit.InputMin, unit.InputMax});
    m_keptLimits.append(kept);
}

// The design values, as the standard value of the default unit they name
// (the lists of all units match position by position).
void TFrmCalculateRatio::SetStartValue(TSpeedButtonEx* button, QComboBox* box, const QString& value)
{
    // A value missing from the button's list, or beyond the box's item count, leaves the field as
    // it is.
    const int at = button->ItemNums().indexOf(value);
    if (at < 0 || at >= box->count()) return;
    {
        // Blocked so the change handler does not mark the field Unchecked and clear the result;
        // ReadInput is then called directly.
        const QSignalBlocker block(box);
        box->setCurrentIndex(at);
    }
    button->ReadInput();
}

void TFrmCalculateRatio::Translate()
{
    // The guard makes a hint arriving after the dialog is gone do nothing.
    QPointer<TFrmCalculateRatio> self = this;
    const HintHandler handler = [self](QWidget* control) {
        if (self) self->ShowHint(control);
    };
    // Without its element the dialog keeps its design texts.
    (void)TranslateForm(this, handler);
    // Passes the possibly translated title text back through SetTitle.
    SetTitle(m_title->text());
    TranslateCloseButton();
}

void TFrmCalculateRatio::ShowHint(QWidget* control)
{
    // Pointing at the hint strip itself leaves its text alone.
    if (control && control != m_labHint) m_labHint->setText(control->toolTip());
}

void TFrmCalculateRatio::showEvent(QShowEvent* e)
{
    TFrmShell::showEvent(e);
    // Each time the dialog is shown, it starts with no result and OK disabled.
    ClearResult();
}

bool TFrmCalculateRatio::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_cbA || watched == m_cbB) {
        const bool a = watched == m_cbA;
        // The keyboard reaches the box, which hands keys to its line edit past the
        // line edit's event filters: typed text goes there through the numeric filter.
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            const QString text = key->text();
            // Printable text, Return, Enter and Backspace count as typing; other keys, such as
            // arrows, stay with the box.
            const bool typed =
                !text.isEmpty() && (text.front().isPrint() || key->key() == Qt::Key_Return ||
                                    key->key() == Qt::Key_Enter || key->key() == Qt::Key_Backspace);
            auto* box = static_cast<QComboBox*>(watched);
            if ((typed || key->matches(QKeySequence::Paste)) && box->lineEdit()) {
                QCoreApplication::sendEvent(box->lineEdit(), e);
                // Consumed, so the box does not handle the key a second time.
                return true;
            }
        }
        // The list popping up is no enter or exit; nor is another window taking
        // the focus away for a while (a field coming back with its window is
        // entered again: setting its limit twice does no harm).
        if (e->type() == QEvent::FocusIn && reasonOf(e) != Qt::PopupFocusReason) a ? CBAEnter() : CBBEnter();
        if (e->type() == QEvent::FocusOut && reasonOf(e) != Qt::PopupFocusReason &&
            reasonOf(e) != Qt::ActiveWindowFocusReason)
            a ? CBAExit() : CBBExit();
    }
    // Every event, forwarded or not, still reaches the base filter.
    return TFrmShell::eventFilter(watched, e);
}

void TFrmCalculateRatio::ClearResult()
{
    m_edtRatio->clear();
    m_btnOk->setEnabled(false);
}

void TFrmCalculateRatio::FieldChanged(TSpeedButtonEx* button, QComboBox* box, TInput& state)
{
    // Blank text is not read into the button.
    if (!box->currentText().trimmed().isEmpty()) button->ReadInput();
    state = TInput::Unchecked;
    ClearResult();
}

void TFrmCalculateRatio::CBAChange()
{
    FieldChanged(m_sbA, m_cbA, m_stateA);
}

void TFrmCalculateRatio::CBBChange()
{
    FieldChanged(m_sbB, m_cbB, m_stateB);
}

void TFrmCalculateRatio::CBAEnter()
{
    // Bounds A by B's current value, which keeps A from exceeding B.
    m_sbA->SetLimits(false, 0, m_sbB->CurNum(), true);
}

void TFrmCalculateRatio::CBBEnter()
{
    // Bounds B by A's current value, so B cannot fall below A.
    m_sbB->SetLimits(true, m_sbA->CurNum(), 0, false);
}

bool TFrmCalculateRatio::CBAExit()
{
    // The label text is passed to the check so a refusal can name the field.
    const bool ok = m_sbA->CheckComboInput(m_lblA->text());
    if (ok) m_sbA->ReadInput();
    m_stateA = ok ? TInput::Accepted : TInput::Refused;
    return ok;
}

bool TFrmCalculateRatio::CBBExit()
{
    const bool ok = m_sbB->CheckComboInput(m_lblB->text());
    if (ok) m_sbB->ReadInput();
    m_stateB = ok ? TInput::Accepted : TInput::Refused;
    return ok;
}

// A field that was refused on leaving has said why; one that has not been
// left since its last change is checked now, with its cross limit.
bool TFrmCalculateRatio::Accept(QComboBox* box, TInput& state)
{
    // Refused returns focus to the box without checking again; Unchecked runs the same enter and
    // exit pair that focus would have run.
    if (state == TInput::Accepted) return true;
    if (state == TInput::Refused) {
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (box == m_cbA) {
        CBAEnter();
        return CBAExit();
    }
    CBBEnter();
    return CBBExit();
}

void TFrmCalculateRatio::BtnCalculateClick()
{
    if (!Accept(m_cbA, m_stateA) || !Accept(m_cbB, m_stateB)) return;
    const double a = m_sbA->CurNum();
    const double b = m_sbB->CurNum();
    // For example, A accepted as 60 with B at 100, and B then changed to 50, gives a > b, so A is
    // checked again against the new bound.
    if (a > b) {
        // Both passed their checks against values since changed: check A again.
        CBAEnter();
        if (!CBAExit()) return;
    }
    // Written with negations so that NaN values also stop here; b must be above 0 and a at least
    // 0.
    if (!(b > 0) || !(a >= 0)) return;
    // For example, A = 60 and B = 100 gives 60 / 100 * 100 = 60, shown as "60".
    const double ratio = a / b * 100.0;
    if (!std::isfinite(ratio)) return;
    m_edtRatio->setText(sizing::FormatFixed(ratio, 0));
    m_btnOk->setEnabled(true);
}

QString TFrmCalculateRatio::RatioText() const
{
    return m_edtRatio->text();
}

std::optional<QString> TFrmCalculateRatio::Ask(QWidget* parent)
{
    TFrmCalculateRatio dialog(parent);
    // Cancel, or an OK with no result text, gives no value.
    if (dialog.exec() != QDialog::Accepted || dialog.RatioText().isEmpty()) return std::nullopt;
    return dialog.RatioText();
}

} // namespace gui
