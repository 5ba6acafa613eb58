#pragma once

namespace gui {

class TFrmMainShell;

// Registers the main window's Settings command: the settings screen runs
// modally (after the window freed its work screens), and the window then acts
// on the screen's three reports (TFrmMainShell::ApplySettings).
void RegisterSettingsCommand(TFrmMainShell& shell);

// Runs the settings screen once for the window, as its Settings button does.
void RunSettings(TFrmMainShell& shell);

} // namespace gui
