/*
 * Enables or disables input controls, greying the field's background and, when asked, emptying it.
 * A combo box goes through enableComboBox, which also switches its unit button and, on enabling,
 * puts in the default value of the button's shown unit. The button then reads that text, so its
 * stored value matches the field. Other controls are only enabled, painted and cleared.
 */
#include "gui/locale/InputServices.h"

#include "gui/locale/SpeedButtonEx.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/UnitText.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace gui {

namespace {

// Only the field's own background: other colours a screen set (a red NG text) stay.
void paintField(QWidget* field, bool grey)
{
    QPalette pal = field->palette();
    // Restoring the application's colour for this widget, not a fixed one, undoes the grey on
    // enabling.
    const QPalette app = QApplication::palette(field);
    // All three groups, so the grey shows whether or not the window is active.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, grey ? DisabledInputColour : app.color(group, QPalette::Base));
        // A fixed-list combo box draws its face with the button colour.
        if (qobject_cast<QComboBox*>(field))
            pal.setColor(group, QPalette::Button,
                         grey ? DisabledInputColour : app.color(group, QPalette::Button));
    }
    field->setPalette(pal);
}

void enableComboBox(QComboBox* box, bool enabled, bool clearWhenDisabled)
{
    box->setEnabled(enabled);
    TSpeedButtonEx* button = TSpeedButtonEx::ButtonOf(box);
    if (button) button->setEnabled(enabled);
    paintField(box, !enabled);
    if (!enabled) {
        if (clearWhenDisabled) {
            box->setCurrentIndex(-1);
            if (box->isEditable()) box->clearEditText();
        }
        return;
    }
    // Null when the box has no button or the button's parameter is not found; the box then just
    // shows its first entry.
    const sizing::TSinglePop* unit = button ? button->CurrentUnit() : nullptr;
    if (!unit) {
        if (box->count() > 0) box->setCurrentIndex(0);
        return;
    }
    const QString text = sizing::FormatShortest(unit->DefNum);
    if (box->isEditable()) {
        box->setEditText(text);
    }
    else {
        const int at = box->findText(text, Qt::MatchExactly);
        // A fixed list can only show its own entries: a default text not in the list falls back to
        // the first entry, or to -1 for an empty list.
        box->setCurrentIndex(at >= 0 ? at : (box->count() > 0 ? 0 : -1));
    }
    // The value the field shows now is the value the button keeps.
    button->ReadInput();
}

} // namespace

void SetInputEnabled(QWidget* input, bool enabled, QWidget* form, bool clearWhenDisabled)
{
    Q_UNUSED(form);
    if (!input) return;
    if (auto* box = qobject_cast<QComboBox*>(input)) {
        enableComboBox(box, enabled, clearWhenDisabled);
        return;
    }
    input->setEnabled(enabled);
    paintField(input, !enabled);
    // Enabling never clears the field.
    if (enabled || !clearWhenDisabled) return;
    if (auto* te = qobject_cast<QTextEdit*>(input))
        te->clear();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(input))
        pe->clear();
    else if (auto* le = qobject_cast<QLineEdit*>(input))
        le->clear();
}

} // namespace gui
