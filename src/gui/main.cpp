#include "gui/core/Startup.h"
#include "sizing/core/ProgramFolder.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("VOXA");
    QApplication::setOrganizationName("Korimo");
    sizing::SetProgramFolder(QApplication::applicationDirPath());

    gui::StartOptions options;
    options.quitWhenReady = app.arguments().contains("--quit-when-ready");
    return gui::RunProgram(options);
}
