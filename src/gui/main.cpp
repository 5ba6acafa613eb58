#include "gui/core/Application.h"
#include "gui/core/FrmMainShell.h"
#include "gui/core/Startup.h"
#include "gui/history/HistoryWork.h"
#include "gui/settings/SettingsCommand.h"
#include "sizing/core/ProgramFolder.h"

#include <QApplication>

int main(int argc, char** argv)
{
    gui::TFontPreparation fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName("VOXA");
    QApplication::setOrganizationName("Korimo");
    fonts.ApplicationReady();
    sizing::SetProgramFolder(QApplication::applicationDirPath());

    // The flows of the four work modes, with their history files; outlives the main window.
    gui::THistoryWork history;
    gui::StartOptions options;
    options.quitWhenReady = app.arguments().contains("--quit-when-ready");
    options.flows = history.Flows();
    options.prepareMainWindow = [&history](gui::TFrmMainShell& shell) {
        history.Register(shell);
        gui::RegisterSettingsCommand(shell);
    };
    const int rc = gui::RunProgram(options);
    fonts.Finish();
    return rc;
}
