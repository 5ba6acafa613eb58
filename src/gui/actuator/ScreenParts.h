#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QTableWidget;
class QWidget;

namespace gui {

// The pieces the actuator screens are built from, in one look.
inline const QColor ScreenInk(36, 53, 75);
inline const QColor CardBorder(214, 220, 227);

// A white card with a thin border and rounded corners.
QFrame* MakeCard(QWidget* parent, const char* name);
// The bold title of a card.
QLabel* MakeCardTitle(QWidget* parent, const char* name, const QString& text = QString());
// A read-only list grid: whole rows selected one at a time, bold left-aligned
// headings, no row numbers, alternating row colours.
void SetupListGrid(QTableWidget* grid);

} // namespace gui
