#include "gui/actuator/ActuatorFlow.h"
#include "gui/core/Application.h"
#include "gui/core/Startup.h"
#include "gui/gripper/GripperFlow.h"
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

    gui::StartOptions options;
    options.quitWhenReady = app.arguments().contains("--quit-when-ready");
    for (int mode : {gui::wmActuatorSelect, gui::wmActuatorCalculat})
        options.flows.emplace_back(mode, gui::ActuatorFlowFactory());
    for (int mode : {gui::wmGurippaSelect, gui::wmGurippaCalculat})
        options.flows.emplace_back(mode, gui::GripperFlowFactory());
    const int rc = gui::RunProgram(options);
    fonts.Finish();
    return rc;
}
