#pragma once

#include <QPixmap>

namespace gui {

class TSkinButton;

enum class TMenuIcon { Actuator, Gripper, New, History, Settings, Help, Update, Exit };

// The small pictures of the main page buttons, drawn in the ink of the skin.
// The picture is as high as the button leaves below its fixed top of 4 pixels,
// so that the drawing sits in the middle of the button. Each picture is drawn
// once and shared.
QPixmap MenuIcon(TMenuIcon icon, int size, int buttonHeight, bool enabled);

// Gives a button its picture; RefreshMenuIcon draws it again for the button's
// enabled state (a greyed picture for a disabled button).
void SetMenuIcon(TSkinButton* button, TMenuIcon icon, int size);
void RefreshMenuIcon(TSkinButton* button);

} // namespace gui
