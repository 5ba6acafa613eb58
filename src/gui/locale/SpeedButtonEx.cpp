#include "gui/locale/SpeedButtonEx.h"

#include "gui/core/AppServices.h"
#include "gui/core/ScreenServices.h"
#include "sizing/core/BaseClass.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/UnitText.h"
#include "sizing/locale/XMLLan.h"
#include "sizing/result/ResultUnits.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace gui {

namespace {

// The field's property that leads back to its unit button.
constexpr char UnitButtonProperty[] = "unitButton";
// Check and range texts carry at most this many significant digits.
constexpr int CheckDigits = 8;
// A unit switch back to the default unit and a text field's first value.
constexpr int SwitchDigits = 4;

const sizing::TSinglePop* unitAt(const sizing::TSinglePara& para, int index)
{
    return index >= 0 && index < para.Units.size() ? &para.Units[index] : nullptr;
}

QString messageText(const char* key)
{
    sizing::TBaseClass* base = sizing::BaseClass();
    return base ? base->Lan().MessageText(QString::fromLatin1(key)) : QString::fromLatin1(key);
}

// Writes from the button are not the user's changes: neither the box nor its
// editor announce them.
class FieldSignalBlocker {
  public:
    explicit FieldSignalBlocker(QWidget* field)
        : m_field(field),
          m_editor(qobject_cast<QComboBox*>(field) ? static_cast<QComboBox*>(field)->lineEdit() : nullptr)
    {
    }

  private:
    QSignalBlocker m_field;
    QSignalBlocker m_editor;
};

} // namespace

TSpeedButtonEx::TSpeedButtonEx(QWidget* parent) : QToolButton(parent)
{
    // A speed button never takes the focus: clicking it must not end the
    // field's input (and run its exit check).
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMouseTracking(true);
    connect(this, &QToolButton::clicked, this, [this] { NextUnit(); });
}

TSpeedButtonEx::~TSpeedButtonEx()
{
    unlinkFields();
}

QComboBox* TSpeedButtonEx::ComboBox() const
{
    return m_box.data();
}

sizing::TSinglePara* TSpeedButtonEx::parameter() const
{
    sizing::TBaseClass* base = sizing::BaseClass();
    if (!base || m_paraId == 0) return nullptr;
    sizing::TUnitManage& units = base->UnitManage();
    sizing::TSinglePara* para = units.FindParameter(m_family, m_paraId);
    if (!para && m_family != 0) {
        // Another screen reloaded the list for its own family.
        units.LoadSeriesParameters(m_family);
        para = units.FindParameter(m_family, m_paraId);
    }
    return para;
}

const sizing::TSinglePara* TSpeedButtonEx::Parameter() const
{
    return parameter();
}

const sizing::TSinglePop* TSpeedButtonEx::CurrentUnit() const
{
    const sizing::TSinglePara* para = parameter();
    return para ? unitAt(*para, m_itemIndex) : nullptr;
}

const sizing::TSinglePop* TSpeedButtonEx::DefaultUnit() const
{
    const sizing::TSinglePara* para = parameter();
    return para ? unitAt(*para, m_defaultItemIndex) : nullptr;
}

TSpeedButtonEx* TSpeedButtonEx::ButtonOf(const QWidget* field)
{
    if (!field) return nullptr;
    return qobject_cast<TSpeedButtonEx*>(field->property(UnitButtonProperty).value<QObject*>());
}

void TSpeedButtonEx::linkField(QWidget* field)
{
    if (!field) return;
    // A field has one button: the one it had lets go of it.
    if (TSpeedButtonEx* other = ButtonOf(field); other && other != this) {
        if (other->m_box == field) other->m_box = nullptr;
        if (other->m_textField == field) other->m_textField = nullptr;
    }
    field->setProperty(UnitButtonProperty, QVariant::fromValue<QObject*>(this));
}

void TSpeedButtonEx::unlinkFields()
{
    for (QWidget* field : {static_cast<QWidget*>(m_box.data()), m_textField.data()})
        if (field && ButtonOf(field) == this) {
            field->setProperty(UnitButtonProperty, QVariant());
            SetUnitDecimals(field, -1);
        }
    m_heldValid = false;
}

QWidget* TSpeedButtonEx::field() const
{
    return m_box ? static_cast<QWidget*>(m_box.data()) : m_textField.data();
}

void TSpeedButtonEx::updateHint()
{
    sizing::TBaseClass* base = sizing::BaseClass();
    // The hint invites a click that does nothing while units are fixed.
    const bool show = base && base->UnitFreedom && m_paraId != 0;
    setToolTip(show ? base->Lan().MessageText(QStringLiteral("UnitButtonHint")) : QString());
}

// A unit other than the default one takes the decimals it shows; the default
// unit keeps the field's own key rule.
void TSpeedButtonEx::updateFieldDecimals()
{
    const sizing::TSinglePop* cur = CurrentUnit();
    const int decimals = cur && m_itemIndex != m_defaultItemIndex ? int(cur->Avail_DecPoint) : -1;
    if (m_box) SetUnitDecimals(m_box, decimals);
    if (m_textField) SetUnitDecimals(m_textField, decimals);
}

bool TSpeedButtonEx::showsHeld() const
{
    if (!m_heldValid || (m_box && !m_box->isEditable())) return false;
    return fieldText().trimmed() == m_heldText;
}

void TSpeedButtonEx::setHeld(const QString& text)
{
    m_heldText = text.trimmed();
    m_heldValue = m_curNum;
    m_heldValid = true;
}

void TSpeedButtonEx::BindComboBox(int family, int paraId, QComboBox* box)
{
    bind(family, paraId, paraId / 10, box, nullptr);
}

void TSpeedButtonEx::BindTextField(int family, int item, QWidget* field, int paraId)
{
    bind(family, paraId, item, nullptr, field);
}

void TSpeedButtonEx::bind(int family, int paraId, int item, QComboBox* box, QWidget* field)
{
    unlinkFields();
    m_family = family;
    m_paraId = paraId;
    m_box = box;
    m_textField = field;
    linkField(box);
    linkField(field);

    sizing::TBaseClass* base = sizing::BaseClass();
    const sizing::TSinglePara* para = parameter();
    if (!base || !para) {
        qWarning("TSpeedButtonEx %s: no parameter %d of family %d", qPrintable(objectName()), paraId, family);
        return;
    }

    updateHint();

    // A button bound again keeps its unit unless the scheme or the default rule moves it.
    sizing::TShownUnit current{m_itemIndex, m_defaultItemIndex};
    if (!unitAt(*para, current.Shown)) current.Shown = 0;
    if (!unitAt(*para, current.Default)) current.Default = 0;
    const sizing::TShownUnit chosen =
        base->UnitManage().ChooseShownUnit(*para, base->DefaultSchemeID, family, item, current);
    m_itemIndex = chosen.Shown;
    m_defaultItemIndex = chosen.Default;

    if (field) setText(unitCaption());
    RefreshButton();
}

QString TSpeedButtonEx::unitCaption() const
{
    const sizing::TSinglePop* cur = CurrentUnit();
    const sizing::TBaseClass* base = sizing::BaseClass();
    return cur ? sizing::UnitCaption(*cur, base ? &base->Lan() : nullptr) : QString();
}

QString TSpeedButtonEx::fieldText() const
{
    if (m_box) return m_box->currentText();
    if (auto* te = qobject_cast<QTextEdit*>(m_textField.data())) return te->toPlainText();
    if (auto* le = qobject_cast<QLineEdit*>(m_textField.data())) return le->text();
    return {};
}

void TSpeedButtonEx::setBoxText(const QString& text)
{
    if (!m_box) return;
    FieldSignalBlocker block(m_box);
    if (m_box->isEditable()) {
        m_box->setEditText(text);
        return;
    }
    // A fixed list shows only its own entries; another text leaves the choice as it is.
    const int at = m_box->findText(text, Qt::MatchExactly);
    if (at >= 0) m_box->setCurrentIndex(at);
}

void TSpeedButtonEx::setFieldText(const QString& text)
{
    if (auto* te = qobject_cast<QTextEdit*>(m_textField.data())) {
        FieldSignalBlocker block(te);
        te->setPlainText(text);
    }
    else if (auto* le = qobject_cast<QLineEdit*>(m_textField.data())) {
        FieldSignalBlocker block(le);
        le->setText(text);
    }
}

void TSpeedButtonEx::RefreshButton()
{
    const sizing::TSinglePara* para = parameter();
    if (!para) return;
    setText(unitCaption());
    const QLocale locale;
    if (m_box) {
        FillStandardValues();
        FillItemNums();
        {
            FieldSignalBlocker block(m_box);
            if (m_box->count() > 0) m_box->setCurrentIndex(0);
        }
        // An empty list (a unit without standard values) counts as 0.
        const double typed = sizing::ParseNumber(m_box->currentText(), locale).value_or(0);
        m_curNum = ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, typed);
        m_defNum = m_curNum;
        setHeld(m_box->currentText());
    }
    if (m_textField) {
        const sizing::TSinglePop* cur = unitAt(*para, m_itemIndex);
        m_heldValid = false;
        if (cur && !cur->PopValues.isEmpty()) {
            const double first = cur->PopValues.first();
            m_curNum = ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, first);
            const QString text = sizing::FormatGeneral(first, SwitchDigits, locale);
            setFieldText(text);
            setHeld(text);
        }
    }
    updateFieldDecimals();
}

void TSpeedButtonEx::FillStandardValues()
{
    const sizing::TSinglePop* cur = CurrentUnit();
    if (!m_box || !cur) return;
    const QLocale locale;
    FieldSignalBlocker block(m_box);
    const int remembered = m_box->currentIndex();
    m_box->clear();
    for (double v : cur->PopValues)
        m_box->addItem(sizing::FormatShortest(v, locale));
    if (!m_box->isEditable() && remembered < m_box->count()) m_box->setCurrentIndex(remembered);
}

void TSpeedButtonEx::FillItemNums()
{
    m_itemNums.clear();
    const sizing::TSinglePop* def = DefaultUnit();
    if (!def) return;
    const QLocale locale;
    for (double v : def->PopValues) {
        const QString text = sizing::FormatShortest(v, locale);
        if (!m_itemNums.contains(text)) m_itemNums << text;
    }
}

double TSpeedButtonEx::ValueInDefaultUnit(const sizing::TSinglePara& para, int itemIndex, int defaultIndex,
                                          double v)
{
    const sizing::TSinglePop* cur = unitAt(para, itemIndex);
    const sizing::TSinglePop* def = unitAt(para, defaultIndex);
    if (!cur || !def) return v;
    if (defaultIndex == 0) return sizing::TUnitManage::ToBase(*cur, v);
    if (defaultIndex == itemIndex) return v;
    return sizing::TUnitManage::Convert(*cur, *def, v);
}

QString TSpeedButtonEx::SwitchedText(const sizing::TSinglePara& para, int itemIndex, int defaultIndex,
                                     double curNum)
{
    return sizing::SwitchedValueText(para, itemIndex, defaultIndex, curNum);
}

double TSpeedButtonEx::ValueInShownUnit(const sizing::TSinglePara& para, int itemIndex, int defaultIndex,
                                        double x)
{
    return sizing::ValueInShownUnit(para, itemIndex, defaultIndex, x);
}

QString TSpeedButtonEx::ValueText(const sizing::TSinglePara& para, int itemIndex, int defaultIndex, double x)
{
    return sizing::ShownValueText(para, itemIndex, defaultIndex, x);
}

void TSpeedButtonEx::NextUnit()
{
    sizing::TBaseClass* base = sizing::BaseClass();
    if (!base || !base->UnitFreedom) return;
    const sizing::TSinglePara* para = parameter();
    if (!para || para->Units.isEmpty()) return;
    if (m_defaultItemIndex >= para->Units.size()) m_defaultItemIndex = 0;

    // What was typed is read in the unit it was typed in, before that unit goes.
    const QString typed = fieldText();
    bool keepText = false;
    if (m_box && !m_box->isEditable()) {
        takeBoxValue(0);
    }
    else if (showsHeld()) {
        m_curNum = m_heldValue;
    }
    else if (const auto v = sizing::ParseNumber(typed)) {
        m_curNum = ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, *v);
        if (m_box) updateDefNum();
    }
    else {
        // Empty, on its way to a number or no number: nothing to convert.
        keepText = true;
    }

    m_itemIndex = m_itemIndex + 1 < para->Units.size() ? m_itemIndex + 1 : 0;
    setText(unitCaption());
    const QString text = SwitchedText(*para, m_itemIndex, m_defaultItemIndex, m_curNum);
    const QString shown = keepText ? typed : text;
    if (m_box) {
        FillStandardValues();
        setBoxText(shown);
    }
    if (m_textField) setFieldText(shown);
    setHeld(text);
    updateFieldDecimals();
    Q_EMIT unitSwitched();
}

void TSpeedButtonEx::SetValue(double x)
{
    m_curNum = x;
    const sizing::TSinglePara* para = parameter();
    if (!para) return;
    const QString text = ValueText(*para, m_itemIndex, m_defaultItemIndex, x);
    if (m_box) setBoxText(text);
    if (m_textField) setFieldText(text);
    setHeld(text);
}

void TSpeedButtonEx::SetLimits(bool setLower, double lower, double upper, bool setUpper)
{
    if (sizing::TSinglePara* para = parameter()) SetLimits(*para, setLower, lower, upper, setUpper);
}

void TSpeedButtonEx::SetLimits(sizing::TSinglePara& para, bool setLower, double lower, double upper,
                               bool setUpper)
{
    if (para.Units.isEmpty()) return;
    sizing::TSinglePop& base = para.Units[0];
    for (int i = 0; i < para.Units.size(); ++i) {
        sizing::TSinglePop& u = para.Units[i];
        if (u.IsDefaultUnit != 1) continue;
        if (setLower) u.InputMin = lower;
        if (setUpper) u.InputMax = upper;
        if (i == 0) continue;
        if (setLower) base.InputMin = sizing::TUnitManage::ToBase(u, lower);
        if (setUpper) base.InputMax = sizing::TUnitManage::ToBase(u, upper);
    }
    for (int i = 1; i < para.Units.size(); ++i) {
        sizing::TSinglePop& u = para.Units[i];
        if (u.IsDefaultUnit == 1) continue;
        if (setLower) u.InputMin = sizing::TUnitManage::Convert(base, u, base.InputMin);
        if (setUpper) u.InputMax = sizing::TUnitManage::Convert(base, u, base.InputMax);
    }
}

TSpeedButtonEx::TRead TSpeedButtonEx::readNumber(double& value)
{
    const QString text = fieldText().trimmed();
    value = 0;
    if (sizing::IsIncompleteNumber(text)) return TRead::Incomplete;
    if (const auto v = sizing::ParseNumber(text)) {
        value = *v;
        return TRead::Number;
    }
    ShowMessageBox(text + messageText("MSGConvertError"), messageText("MSG001"), mkWarning, true, 1,
                   sizing::DialogButtonCaptions(), mbOK, window());
    return TRead::NotANumber;
}

void TSpeedButtonEx::updateDefNum()
{
    const sizing::TSinglePara* para = parameter();
    if (!para) return;
    if (const sizing::TSinglePop* def = unitAt(*para, m_defaultItemIndex))
        if (const auto next = sizing::NextStandardValue(def->PopValues, m_curNum)) m_defNum = *next;
}

void TSpeedButtonEx::takeBoxValue(double typed)
{
    const sizing::TSinglePara* para = parameter();
    if (!para || !m_box) return;
    takeValue(ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, typed));
}

void TSpeedButtonEx::takeValue(double value)
{
    if (m_box && !m_box->isEditable()) {
        // A fixed list stands for the default unit's standard values, whatever unit it shows.
        const int at = m_box->currentIndex();
        if (at >= 0 && at < m_itemNums.size())
            if (const auto v = sizing::ParseNumber(m_itemNums[at])) m_curNum = *v;
    }
    else {
        m_curNum = value;
    }
    if (m_box) updateDefNum();
}

bool TSpeedButtonEx::ReadInput()
{
    const sizing::TSinglePara* para = parameter();
    if (!para) return false;
    if (showsHeld()) {
        m_curNum = m_heldValue;
        if (m_box) updateDefNum();
        return true;
    }
    double typed = 0;
    const TRead read = readNumber(typed);
    if (m_box) {
        takeBoxValue(typed); // a non-number counts as 0
        return read == TRead::Number;
    }
    if (m_textField && read != TRead::NotANumber)
        m_curNum = ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, typed);
    return read == TRead::Number;
}

void TSpeedButtonEx::refocus(QWidget* field)
{
    if (!field) return;
    // A message box closing need not give its window back the keyboard (no
    // window manager does it for us everywhere); without it the next exit from
    // the field would go unnoticed.
    QWidget* win = field->window();
    if (win && win->isVisible() && !win->isActiveWindow()) win->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    // The exit check may run while the focus is on its way to another control.
    QPointer<QWidget> target(field);
    QTimer::singleShot(0, field, [target] {
        if (!target || !target->isEnabled() || !target->isVisible()) return;
        QWidget* w = target->window();
        if (!w->isActiveWindow() && !QApplication::activeModalWidget()) w->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
    });
}

void TSpeedButtonEx::refuse(const QString& caption)
{
    const sizing::TSinglePop* cur = CurrentUnit();
    if (!cur) return;
    const int decimals = cur->Avail_DecPoint;
    ShowRangeMessage(caption, text(), cur->Confine + 1, sizing::RoundToDecimals(cur->InputMin, decimals),
                     sizing::RoundToDecimals(cur->InputMax, decimals), window());
    refocus(field());
}

double TSpeedButtonEx::exactLimit(bool upper) const
{
    const sizing::TSinglePara* para = parameter();
    const sizing::TSinglePop* cur = CurrentUnit();
    const sizing::TSinglePop* def = DefaultUnit();
    if (!para || !cur) return 0;
    const double limit = upper ? cur->InputMax : cur->InputMin;
    const double inDefault = ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, limit);
    if (!def || m_itemIndex == m_defaultItemIndex) return inDefault;
    // The shown unit's limit is the default unit's, converted (and perhaps rounded in the data):
    // the value is the default unit's own limit, not one a rounding away from it.
    const double defLimit = upper ? def->InputMax : def->InputMin;
    const int decimals = cur->Avail_DecPoint;
    const double shownDefLimit = ValueInShownUnit(*para, m_itemIndex, m_defaultItemIndex, defLimit);
    if (sizing::RoundToDecimals(shownDefLimit, decimals) == sizing::RoundToDecimals(limit, decimals))
        return defLimit;
    return inDefault;
}

bool TSpeedButtonEx::CheckInput(const QString& caption)
{
    const QWidget* f = field();
    if (!f || !CurrentUnit() || m_checking) return true;
    // A disabled field takes no input: nothing in it to refuse.
    if (!f->isEnabled() && fieldText().trimmed().isEmpty()) return true;
    // The message box takes the focus; that exit must not check again.
    m_checking = true;
    const bool ok = checkInput(caption);
    m_checking = false;
    return ok;
}

bool TSpeedButtonEx::checkInput(const QString& caption)
{
    const sizing::TSinglePara* para = parameter();
    const sizing::TSinglePop* cur = CurrentUnit();
    if (!para || !cur) return true;
    const QLocale locale;

    if (showsHeld()) {
        // Not edited: the exact value, against the limits it is kept in.
        m_curNum = m_heldValue;
        if (m_box) updateDefNum();
        const sizing::TSinglePop* def = DefaultUnit();
        const std::optional<bool> within =
            def ? sizing::WithinConfine(m_curNum, def->InputMin, def->InputMax, def->Confine) : std::nullopt;
        if (!within || *within) return true;
        refuse(caption);
        return false;
    }

    if (sizing::IsIncompleteNumber(fieldText(), locale)) {
        // An emptied field is no 0.
        refuse(caption);
        return false;
    }
    double typed = 0;
    if (readNumber(typed) == TRead::NotANumber && !m_box) {
        refocus(m_textField);
        return false;
    }
    // A box counts a non-number as 0, and tests that.
    const QString s = m_box ? sizing::FormatFixedSignificant(typed, cur->Avail_DecPoint, CheckDigits, locale)
                            : sizing::FormatGeneral(typed, CheckDigits, locale);
    const double r = sizing::ParseNumber(s, locale).value_or(typed);
    const std::optional<sizing::TShownLimitTest> test =
        sizing::TestShownLimits(r, cur->InputMin, cur->InputMax, cur->Confine, cur->Avail_DecPoint);
    if (!test) {
        // No rule: no test, and the text is left alone.
        takeValue(ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, typed));
        return true;
    }
    if (!test->Within) {
        refuse(caption);
        return false;
    }
    if (m_box)
        setBoxText(s);
    else
        setFieldText(s);
    // The value taken is the one shown, or the limit it was typed for.
    double value = test->Hit == sizing::TLimitHit::None
                       ? ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, r)
                       : exactLimit(test->Hit == sizing::TLimitHit::Upper);
    // The shown unit's limits may be the default unit's rounded in the data
    // (220.46 lb for 100 kg): a number within them stays within the default unit's.
    if (const sizing::TSinglePop* def = DefaultUnit(); def && m_itemIndex != m_defaultItemIndex) {
        if ((def->Confine == 1 || def->Confine == 3) && value < def->InputMin) value = def->InputMin;
        if ((def->Confine == 2 || def->Confine == 3) && value > def->InputMax) value = def->InputMax;
    }
    takeValue(value);
    if (!m_box || m_box->isEditable()) setHeld(s);
    return true;
}

bool TSpeedButtonEx::CheckComboInput(const QString& caption)
{
    if (!m_box) return true;
    return CheckInput(caption);
}

bool TSpeedButtonEx::CheckTextInput(const QString& caption)
{
    if (!m_textField) return true;
    return CheckInput(caption);
}

bool TSpeedButtonEx::CheckTextInput(const QLabel* label)
{
    return CheckTextInput(label ? label->text() : QString());
}

void TSpeedButtonEx::ShowRangeMessage(const QString& caption, const QString& unitText, int mode, double lower,
                                      double upper, QWidget* parent)
{
    const QString text = sizing::RangeMessageText(messageText("MSG0017"), messageText("MSG0015"),
                                                  messageText("MSG0014"), unitText, mode, lower, upper);
    const QString captions = messageText("MSGYES") + ';' + messageText("MSGNO") + ';' + messageText("MSGOK");
    ShowMessageBox(text, caption, mkWarning, true, 1, captions, mbOK, parent);
}

QSize TSpeedButtonEx::sizeHint() const
{
    const QSize hint = QToolButton::sizeHint();
    return {std::max(hint.width(), 48), std::max(hint.height(), 24)};
}

bool TSpeedButtonEx::event(QEvent* e)
{
    // An unbound button keeps whatever hint its screen gave it.
    if (m_paraId != 0 && e->type() == QEvent::Enter) updateHint();
    if (m_paraId != 0 && e->type() == QEvent::ToolTip) {
        sizing::TBaseClass* base = sizing::BaseClass();
        if (!base || !base->UnitFreedom) {
            e->ignore();
            return true;
        }
    }
    return QToolButton::event(e);
}

void TSpeedButtonEx::mouseMoveEvent(QMouseEvent* e)
{
    QToolButton::mouseMoveEvent(e);
    sizing::TBaseClass* base = sizing::BaseClass();
    if (!base || !base->UnitFreedom || m_paraId == 0) return;
    // Travels up to the window that shows status tips (the main window's status line).
    QStatusTipEvent tip(toolTip());
    QCoreApplication::sendEvent(this, &tip);
}

} // namespace gui
