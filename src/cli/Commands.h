#pragma once

#include <QJsonObject>
#include <QStringList>

namespace cli {

// Common options: --home DIR (program folder), --db FILE (database file).
struct Options {
    QString home;
    QString db;
    QStringList rest; // arguments after the command word that no common option took
};

// Runs one command line (without the program name); returns the exit code.
int Run(const QStringList& args);

// info: the program folder, database version, rows per table, languages, unit categories.
int Info(const Options& options);

// actuator select|check|result, motion transfer|pushing, curve: see the usage text.
int Actuator(const Options& options);
int Motion(const Options& options);
int Curve(const Options& options);

// gripper motion positioning|pushing (options.rest starts after "motion"): the
// motion times, both chart series and the axes as JSON; "MSGPRESSSPEED" as the
// error (exit 2) when the push cannot start.
int GripperMotion(const Options& options);
// gripper select|evaluate: see the usage text. The first argument of
// options.rest is the sub-command.
int Gripper(const Options& options);

// update check: what the update server offers against the program folder (JSON,
// nothing written). update apply [--all]: downloads and installs what is not
// current (every file with --all), without the restart; exit 0 only when every
// such file was installed. The proxy password comes from KORIMO_PROXY_PASSWORD.
int Update(const Options& options);

// Writes a JSON object (one line) to standard output / an error to standard output with exit code.
void PrintJson(const QJsonObject& object);
int Fail(const QString& message, int exitCode = 1);

} // namespace cli
