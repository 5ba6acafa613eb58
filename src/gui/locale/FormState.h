#pragma once

#include "gui/core/WorkHost.h"

class QWidget;

namespace gui {

// The controls of a screen that the history file saves, in the order the
// screen builds them (depth first, each parent before its children, children
// in creation order): combo boxes, edit and rich-text fields, check boxes,
// radio buttons, unit buttons, grids and page controls with a name. The
// section is the screen's name. A screen takes the list once, after it has
// built its controls, so the order never changes while the program runs.
TSavableControls CollectSavableControls(const QWidget* screen);

} // namespace gui
