#pragma once

#include "gui/core/Theme.h" // MakeCard, MakeCardTitle: the actuator screens' cards

class QTableWidget;

namespace gui {

// A read-only list grid: whole rows selected one at a time, bold left-aligned
// headings, no row numbers, alternating row colours.
void SetupListGrid(QTableWidget* grid);

} // namespace gui
