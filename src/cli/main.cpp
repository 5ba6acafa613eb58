// korimo-size: scripted sizing on the same library as VOXA. Output is JSON on
// standard output; errors are JSON objects {"error": "..."} with a non-zero exit.
#include "cli/Commands.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return cli::Run(app.arguments().mid(1));
}
