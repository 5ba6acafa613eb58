#pragma once

#include <QPointer>
#include <QStringList>
#include <QToolButton>

class QComboBox;
class QLabel;

namespace sizing {
struct TSinglePara;
struct TSinglePop;
} // namespace sizing

namespace gui {

// The unit button beside a numeric field. Bound to one parameter of the unit
// manager and to its field (a combo box, or a QTextEdit / QLineEdit), it keeps
// the field's value in the parameter's default unit (CurNum) while the field
// shows and takes values in the unit on the caption. A click runs NextUnit.
//
// The parameter is looked up by family and ParaId on every use, so that a
// reload of the unit manager's parameter list never leaves the button with a
// stale one; a family whose parameters are gone is loaded again on demand.
// Everything is read from the context (sizing::BaseClass()); without one, or
// without the parameter, the operations do nothing.
//
// Texts the button writes into its field do not emit the field's change
// signals: screens call ReadInput from the user's changes only, and a unit
// switch never changes CurNum. While the field shows the text the button
// wrote (a switched unit, SetValue, an accepted check), that text stands for
// CurNum exactly: reading or leaving the field does not round the value to it.
class TSpeedButtonEx : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QStringList Items MEMBER m_items)
    Q_PROPERTY(QStringList ItemNums READ ItemNums)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(double DefNum READ DefNum WRITE setDefNum)
    Q_PROPERTY(double CurNum READ CurNum WRITE setCurNum)
    Q_PROPERTY(int DefaultItemIndex READ DefaultItemIndex WRITE setDefaultItemIndex)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)

  public:
    explicit TSpeedButtonEx(QWidget* parent = nullptr);
    ~TSpeedButtonEx() override;

    QStringList Items() const { return m_items; }
    // Standard values of the default unit (shortest form), distinct, ascending.
    QStringList ItemNums() const { return m_itemNums; }
    int ItemIndex() const { return m_itemIndex; }
    void setItemIndex(int index)
    {
        m_itemIndex = index;
        m_heldValid = false;
    }
    // The smallest standard value of the default unit not below CurNum.
    double DefNum() const { return m_defNum; }
    void setDefNum(double value) { m_defNum = value; }
    // The field's value in the default unit.
    double CurNum() const { return m_curNum; }
    void setCurNum(double value)
    {
        m_curNum = value;
        m_heldValid = false;
    }
    int DefaultItemIndex() const { return m_defaultItemIndex; }
    void setDefaultItemIndex(int index) { m_defaultItemIndex = index; }
    // Screens keep the parameter's item number here (ParaId div 10).
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Binds the button to parameter paraId of the family and to the box;
    // the shown unit follows the active scheme (item paraId div 10).
    void BindComboBox(int family, int paraId, QComboBox* box);
    // The same for a QTextEdit or QLineEdit, with the scheme item number given.
    void BindTextField(int family, int item, QWidget* field, int paraId);

    void RefreshButton();
    void FillStandardValues();
    void FillItemNums();
    // Only while the context's UnitFreedom is on. Text typed since the field
    // was last read is taken first, in the unit it was typed in; a field that
    // holds no number yet keeps its text.
    void NextUnit();
    // Shows x (default unit) in the field, in the shown unit's decimals.
    void SetValue(double x);
    // Narrows the limits of the bound parameter (limits in the default unit).
    void SetLimits(bool setLower, double lower, double upper, bool setUpper);
    static void SetLimits(sizing::TSinglePara& para, bool setLower, double lower, double upper,
                          bool setUpper);

    // The field's change: CurNum (and DefNum for a box) from its text. A box
    // text that is no number is reported and counts as 0; a text field keeps
    // CurNum after the report. A text on its way to a number ("", "-", ".")
    // is no error yet and counts as 0. False when the field holds no number.
    bool ReadInput();
    // The check of a field that is left, or read for the next step: true when
    // the value is within the shown unit's limits (the field then shows it in
    // that unit's decimals); otherwise the range message with the caption and
    // the focus back on the field. A field that holds no number (empty, "-",
    // ".") is refused with the range message too; a disabled empty field
    // takes no input and passes. A field still showing the text the button
    // wrote keeps its value exactly and is tested in the default unit.
    // A limit is written and compared as the unit shows it (rounded to its
    // decimals); a number typed equal to a shown limit is held as that limit.
    bool CheckInput(const QString& caption);
    // CheckInput for the bound box.
    bool CheckComboInput(const QString& caption);
    // CheckInput for the bound text field, with general notation of 8 digits;
    // the caption is the label's.
    bool CheckTextInput(const QString& caption);
    bool CheckTextInput(const QLabel* label);
    // "MSG0017" lower a "MSG0015" b upper unitText "MSG0014" as a warning
    // (mode = Confine + 1 chooses the signs).
    static void ShowRangeMessage(const QString& caption, const QString& unitText, int mode, double lower,
                                 double upper, QWidget* parent = nullptr);

    // The button bound to a field, or null.
    static TSpeedButtonEx* ButtonOf(const QWidget* field);

    QComboBox* ComboBox() const;
    QWidget* TextField() const { return m_textField; }
    int Family() const { return m_family; }
    int ParaId() const { return m_paraId; }
    bool isBound() const { return m_paraId != 0 && Parameter() != nullptr; }
    // Null when unbound or when the context lacks the parameter.
    const sizing::TSinglePara* Parameter() const;
    const sizing::TSinglePop* CurrentUnit() const;
    const sizing::TSinglePop* DefaultUnit() const;

    // The value in the default unit of v typed in the unit at itemIndex.
    static double ValueInDefaultUnit(const sizing::TSinglePara& para, int itemIndex, int defaultIndex,
                                     double v);
    // The field text after a switch to the unit at itemIndex (curNum in the default unit).
    static QString SwitchedText(const sizing::TSinglePara& para, int itemIndex, int defaultIndex,
                                double curNum);
    // The value x of the default unit in the unit at itemIndex.
    static double ValueInShownUnit(const sizing::TSinglePara& para, int itemIndex, int defaultIndex,
                                   double x);
    // The field text of SetValue.
    static QString ValueText(const sizing::TSinglePara& para, int itemIndex, int defaultIndex, double x);

    // Wide enough for the usual unit names, so that a column of buttons lines up.
    QSize sizeHint() const override;

  Q_SIGNALS:
    // After NextUnit showed another unit.
    void unitSwitched();

  protected:
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    sizing::TSinglePara* parameter() const;
    void bind(int family, int paraId, int item, QComboBox* box, QWidget* field);
    void linkField(QWidget* field);
    void unlinkFields();
    QString unitCaption() const;
    QString fieldText() const;
    void setFieldText(const QString& text);
    void setBoxText(const QString& text);
    enum class TRead { Number, Incomplete, NotANumber };
    // Step 1 of reading a field: a text on its way to a number gives 0; a
    // non-number is reported and gives 0.
    TRead readNumber(double& value);
    void takeBoxValue(double typed);
    // CurNum from a value of the default unit (a fixed list takes its entry instead).
    void takeValue(double value);
    void updateDefNum();
    // The field shows the text that stands for CurNum exactly.
    bool showsHeld() const;
    void setHeld(const QString& text);
    bool checkInput(const QString& caption);
    void refuse(const QString& caption);
    // The default unit's value of the shown unit's limit that a typed number was taken for.
    double exactLimit(bool upper) const;
    void updateFieldDecimals();
    void updateHint();
    QWidget* field() const;
    void refocus(QWidget* field);

    QStringList m_items;
    QStringList m_itemNums;
    int m_itemIndex = 0;
    double m_defNum = 0;
    double m_curNum = 0;
    int m_defaultItemIndex = 0;
    int m_tag = 0;
    int m_family = 0;
    int m_paraId = 0;
    QPointer<QComboBox> m_box;
    QPointer<QWidget> m_textField;
    bool m_checking = false;
    // The text last written by the button, and the exact value it stands for.
    QString m_heldText;
    double m_heldValue = 0;
    bool m_heldValid = false;
};

} // namespace gui
