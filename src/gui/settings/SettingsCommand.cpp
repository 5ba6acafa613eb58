/*
 * Wires the main window's Settings command to a modal run of the settings screen, then passes the
 * screen's three reports back to the window.
 */
#include "gui/settings/SettingsCommand.h"

#include "gui/core/FrmMainShell.h"
#include "gui/settings/FrmAllSetting.h"

#include <QPointer>

namespace gui {

void RegisterSettingsCommand(TFrmMainShell& shell)
{
    shell.RegisterCommand(TFrmMainShell::TCommand::Settings, [&shell](QWidget*) { RunSettings(shell); });
}

void RunSettings(TFrmMainShell& shell)
{
    bool language = false, saved = false, param = false;
    {
        // The block ends the screen's life before ApplySettings runs; only the three flags outlive
        // it.
        TFrmAllSetting screen(&shell);
        screen.SetSettingsFileTime(shell.settingsFileTime());
        screen.exec();
        language = screen.LanguageChanged();
        saved = screen.SettingsSaved();
        param = screen.ParamChanged();
    }
    shell.ApplySettings(language, saved, param);
}

} // namespace gui
