#include "gui/core/Application.h"
#include "gui/core/FrmMainShell.h"
#include "gui/core/Startup.h"
#include "gui/history/HistoryWork.h"
#include "gui/settings/ProxyPassword.h"
#include "gui/settings/SettingsCommand.h"
#include "gui/settings/UpdateWork.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"

#include <QApplication>

int main(int argc, char** argv)
{
    gui::TFontPreparation fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName("VOXA");
    QApplication::setOrganizationName("Korimo");
    fonts.ApplicationReady();
    sizing::SetProgramFolder(QApplication::applicationDirPath());
    // An installed program's folder is read-only: the user's own files live in the
    // per-user folder, which gets its copy of System.ini before anything reads it.
    if (sizing::PrepareUserSettings() == sizing::TUserSettings::Failed)
        qWarning("No per-user settings file can be made in %s; the installed settings are read and "
                 "changes are not kept.",
                 qPrintable(sizing::UserDataFolder()));

    // The flows of the four work modes, with their history files; outlives the main window.
    gui::THistoryWork history;
    gui::StartOptions options;
    options.quitWhenReady = app.arguments().contains("--quit-when-ready");
    options.fonts = &fonts;
    options.flows = history.Flows();
    // The proxy password of this run, and the update that may wait for the program to end.
    gui::TProxyPasswordStore proxyPasswords(gui::SystemCredentialStore());
    gui::TUpdateWork update(proxyPasswords);
    options.prepareMainWindow = [&history, &update, &proxyPasswords](gui::TFrmMainShell& shell) {
        history.Register(shell);
        gui::RegisterSettingsCommand(shell);
        update.Register(shell);
        // An older settings file's plain proxy password moves to the store.
        gui::MoveFilePasswordToStore(sizing::SettingsFilePath(), proxyPasswords);
    };
    const int rc = gui::RunProgram(options);
    // The new program file goes in place once this one has ended.
    update.StartPendingUpdate();
    fonts.Finish();
    return rc;
}
