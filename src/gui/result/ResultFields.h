#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace gui {

class TPanel;
class TSpeedButtonEx;

// The fields and buttons the parts of the result page are built from, in one
// size so that the parts line up.
inline constexpr int ResultFieldHeight = 22;
inline constexpr int ResultUnitWidth = 50;

// A read-only value field: reachable with the mouse (to copy), skipped by Tab
// and Enter; width 0 leaves the width to the layout.
QLineEdit* MakeResultField(QWidget* parent, const QString& name, int width = 0);
TSpeedButtonEx* MakeResultUnit(QWidget* parent, const QString& name);
// A panel heading: a caption on a light band.
TPanel* MakeHeadingPanel(QWidget* parent, const char* name, const QString& caption, int height = 24);
// Long texts (model numbers, guide names) show from their start.
void SetFieldText(QLineEdit* field, const QString& text);
// A number the page shows as it is (no unit), in the user's notation.
QString GeneralText(double x);

} // namespace gui
