// korimo-size: scripted sizing on the same library as VOXA. Output is JSON on
// standard output; errors are JSON objects {"error": "..."} with a non-zero exit.
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

int main(int argc, char** argv)
{
    // Reports paint text and pictures, which needs Qt Gui: without a display,
    // on the platform that draws into memory. Every other command stays a
    // console program.
    bool reports = false;
    for (int i = 1; i < argc; ++i)
        reports = reports || QByteArray(argv[i]) == "report" || QByteArray(argv[i]) == "--pdf-dir";
    std::unique_ptr<QCoreApplication> app;
    if (reports) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return cli::Run(app->arguments().mid(1));
}
