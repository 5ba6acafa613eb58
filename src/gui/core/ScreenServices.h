#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

class QLabel;
class QWidget;

namespace gui {

// Key filter of the numeric fields. With noDecimal, "," and "." are dropped.
// Otherwise a key passes only when it is Backspace, Enter, Escape, a digit, the
// locale's decimal separator ("," where the locale writes a comma, else ".") or,
// with minusAllowed, "-"; every other key is dropped (key becomes QChar()). A
// passing Enter is dropped too, and the focus moves to the next control of the
// window that takes the focus with Tab.
void FilterNumericKey(QWidget* window, QChar& key, bool minusAllowed, bool noDecimal,
                      const QLocale& locale = QLocale());

// Whether a whole field text is a number the numeric filter could have built:
// an optional leading "-" (with minusAllowed), digits, and at most one decimal
// separator of the locale (none with noDecimal). The empty text is allowed.
bool IsNumericFieldText(const QString& text, bool minusAllowed, bool noDecimal,
                        const QLocale& locale = QLocale());

// The same with at most maxDecimals digits after the separator (none with 0;
// any number with a negative maxDecimals).
bool IsNumericFieldText(const QString& text, bool minusAllowed, int maxDecimals,
                        const QLocale& locale = QLocale());

// The decimals a numeric field takes while its unit button shows a unit other
// than the parameter's default one: the numeric filter then lets in the
// separator and up to that many decimals (none with 0), whatever its own
// noDecimal says. A negative number puts the filter's own rule back. On a
// combo box, its editor reads it too.
void SetUnitDecimals(QWidget* field, int decimals);
// -1 when the field follows the filter's own rule.
int UnitDecimals(const QWidget* field);

// Puts the numeric filter on a QLineEdit or on the line edit of an editable
// QComboBox (other widgets are left alone); installing again replaces the flags.
// Typed keys go through FilterNumericKey; shortcuts (Ctrl+..) and keys without
// text pass. Text that arrives in one piece — a paste by keyboard, context menu
// or middle button, or a drop — is trimmed of surrounding white space and
// inserted only when the field's text afterwards satisfies IsNumericFieldText;
// otherwise it is refused whole and the field stays as it was.
void InstallNumericFilter(QWidget* field, bool minusAllowed, bool noDecimal);

// Shows an OK/NG judgement: with ng the texts of the label, the result field,
// the unit button and the three text fields turn red, the result field is
// enabled and shows "NG"; otherwise they turn black, the result field is
// disabled and shows "OK". The result field is a QLineEdit, a QAbstractButton
// or a QLabel; any argument may be null.
void ShowJudgement(bool ng, QLabel* label, QWidget* resultField, QWidget* unitButton, QWidget* text1,
                   QWidget* text2, QWidget* text3);

} // namespace gui
