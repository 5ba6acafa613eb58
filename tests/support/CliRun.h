#pragma once

#include "support/TestSupport.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace testsupport {

// One run of the built korimo-size: its exit code, standard output and that
// output read as a JSON object (empty when it is none).
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QJsonObject json;
};

inline CliRun runCli(const QStringList& args)
{
    QProcess p;
    p.start(programDir() + "/korimo-size", args);
    p.waitForFinished(120000);
    CliRun r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.json = QJsonDocument::fromJson(r.out).object();
    return r;
}

} // namespace testsupport
