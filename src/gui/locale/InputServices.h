#pragma once

#include <QColor>

class QWidget;

namespace gui {

// The colour of a numeric field that takes no input.
inline const QColor DisabledInputColour(212, 208, 200);

// Enables or disables an input control. A combo box takes its unit button
// (TSpeedButtonEx::ButtonOf) along. Disabling paints the field grey and, when
// asked, empties it; enabling paints it in the window colour again and gives a
// combo box its first entry, or, with a unit button, the default value of the
// button's shown unit (the button then reads it). QTextEdit, QPlainTextEdit
// and QLineEdit are enabled or disabled, greyed and emptied the same way.
// `form` is not needed: the field finds its button itself.
void SetInputEnabled(QWidget* input, bool enabled, QWidget* form, bool clearWhenDisabled);

} // namespace gui
