#include "gui/locale/SpeedButtonEx.h"

#include "gui/core/AppServices.h"
#include "sizing/core/BaseClass.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/UnitText.h"
#include "sizing/locale/XMLLan.h"

#include <QComboBox>
#include <QCoreApplication>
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
        if (field && ButtonOf(field) == this) field->setProperty(UnitButtonProperty, QVariant());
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

    const QString hint = base->Lan().MessageText(QStringLiteral("UnitButtonHint"));
    setToolTip(hint);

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
    if (!cur || !cur->Category || !cur->Unit) return {};
    const QString index = QString::number(cur->Category->CategoryId) + QString::number(cur->Unit->UnitId);
    sizing::TBaseClass* base = sizing::BaseClass();
    const auto text = base->Lan().DataText(QStringLiteral("UnitCategory"), index, QStringLiteral("UnitName"));
    // A language file without the unit still names it: the database's own name.
    if (!text || text->isEmpty()) return cur->Unit->UnitName;
    return *text;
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
    }
    if (m_textField) {
        const sizing::TSinglePop* cur = unitAt(*para, m_itemIndex);
        if (cur && !cur->PopValues.isEmpty()) {
            const double first = cur->PopValues.first();
            m_curNum = ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, first);
            setFieldText(sizing::FormatGeneral(first, SwitchDigits, locale));
        }
    }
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
    const sizing::TSinglePop* cur = unitAt(para, itemIndex);
    const sizing::TSinglePop* def = unitAt(para, defaultIndex);
    if (!cur || !def) return {};
    const QLocale locale;
    if (defaultIndex == 0) return sizing::TUnitManage::FormatFromBase(*cur, curNum, locale);
    if (defaultIndex == itemIndex) return sizing::FormatGeneral(curNum, SwitchDigits, locale);
    return sizing::TUnitManage::FormatFromBase(*cur, sizing::TUnitManage::ToBase(*def, curNum), locale);
}

QString TSpeedButtonEx::ValueText(const sizing::TSinglePara& para, int itemIndex, int defaultIndex, double x)
{
    const sizing::TSinglePop* cur = unitAt(para, itemIndex);
    const sizing::TSinglePop* def = unitAt(para, defaultIndex);
    if (!cur || !def) return {};
    double shown = x;
    if (itemIndex != defaultIndex)
        shown = itemIndex != 0 ? sizing::TUnitManage::Convert(*def, *cur, x)
                               : sizing::TUnitManage::ToBase(*def, x);
    return sizing::FormatFixed(shown, cur->Avail_DecPoint);
}

void TSpeedButtonEx::NextUnit()
{
    sizing::TBaseClass* base = sizing::BaseClass();
    if (!base || !base->UnitFreedom) return;
    const sizing::TSinglePara* para = parameter();
    if (!para || para->Units.isEmpty()) return;
    m_itemIndex = m_itemIndex + 1 < para->Units.size() ? m_itemIndex + 1 : 0;
    if (m_defaultItemIndex >= para->Units.size()) m_defaultItemIndex = 0;
    setText(unitCaption());
    const QString text = SwitchedText(*para, m_itemIndex, m_defaultItemIndex, m_curNum);
    if (m_box) {
        FillStandardValues();
        setBoxText(text);
    }
    if (m_textField) setFieldText(text);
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

bool TSpeedButtonEx::readNumber(double& value)
{
    const QString text = fieldText().trimmed();
    value = 0;
    if (text.isEmpty() || text == QLatin1String("-")) return true;
    if (const auto v = sizing::ParseNumber(text)) {
        value = *v;
        return true;
    }
    ShowMessageBox(text + messageText("MSGConvertError"), messageText("MSG001"), mkWarning, true, 1,
                   sizing::DialogButtonCaptions(), mbOK, window());
    return false;
}

void TSpeedButtonEx::takeBoxValue(double typed)
{
    const sizing::TSinglePara* para = parameter();
    if (!para || !m_box) return;
    if (m_box->isEditable()) {
        m_curNum = ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, typed);
    }
    else {
        // A fixed list stands for the default unit's standard values, whatever unit it shows.
        const int at = m_box->currentIndex();
        if (at >= 0 && at < m_itemNums.size())
            if (const auto v = sizing::ParseNumber(m_itemNums[at])) m_curNum = *v;
    }
    if (const sizing::TSinglePop* def = unitAt(*para, m_defaultItemIndex))
        if (const auto next = sizing::NextStandardValue(def->PopValues, m_curNum)) m_defNum = *next;
}

void TSpeedButtonEx::ReadInput()
{
    const sizing::TSinglePara* para = parameter();
    if (!para) return;
    double typed = 0;
    const bool isNumber = readNumber(typed);
    if (m_box) {
        takeBoxValue(typed); // a non-number counts as 0
        return;
    }
    if (m_textField && isNumber) m_curNum = ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, typed);
}

void TSpeedButtonEx::refocus(QWidget* field)
{
    if (!field) return;
    field->setFocus(Qt::OtherFocusReason);
    // The exit check may run while the focus is on its way to another control.
    QPointer<QWidget> target(field);
    QTimer::singleShot(0, field, [target] {
        if (target && target->isEnabled() && target->isVisible()) target->setFocus(Qt::OtherFocusReason);
    });
}

bool TSpeedButtonEx::CheckComboInput(const QString& caption)
{
    const sizing::TSinglePop* cur = CurrentUnit();
    if (!m_box || !cur || m_checking) return true;
    // The message box takes the focus; that exit must not check again.
    m_checking = true;
    const QLocale locale;
    double typed = 0;
    readNumber(typed);
    const QString s = sizing::FormatFixedSignificant(typed, cur->Avail_DecPoint, CheckDigits, locale);
    const double r = sizing::ParseNumber(s, locale).value_or(typed);
    const std::optional<bool> within = sizing::WithinConfine(r, cur->InputMin, cur->InputMax, cur->Confine);
    bool ok = true;
    if (within && *within) {
        setBoxText(s);
        // The value taken is the one shown.
        takeBoxValue(r);
    }
    else if (within) {
        ShowRangeMessage(caption, text(), cur->Confine + 1, cur->InputMin, cur->InputMax, window());
        refocus(m_box);
        ok = false;
    }
    m_checking = false;
    return ok;
}

bool TSpeedButtonEx::CheckTextInput(const QString& caption)
{
    const sizing::TSinglePara* para = parameter();
    const sizing::TSinglePop* cur = CurrentUnit();
    if (!m_textField || !cur || m_checking) return true;
    m_checking = true;
    const QLocale locale;
    double typed = 0;
    bool ok = true;
    if (!readNumber(typed)) {
        refocus(m_textField);
        ok = false;
    }
    else {
        const QString s = sizing::FormatGeneral(typed, CheckDigits, locale);
        const double r = sizing::ParseNumber(s, locale).value_or(typed);
        const std::optional<bool> within =
            sizing::WithinConfine(r, cur->InputMin, cur->InputMax, cur->Confine);
        if (within && *within) {
            setFieldText(s);
            m_curNum = ValueInDefaultUnit(*para, m_itemIndex, m_defaultItemIndex, r);
        }
        else if (within) {
            ShowRangeMessage(caption, text(), cur->Confine + 1, cur->InputMin, cur->InputMax, window());
            refocus(m_textField);
            ok = false;
        }
    }
    m_checking = false;
    return ok;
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
