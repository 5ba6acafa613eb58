// korimo-size update check|apply: the online update without windows.
#include "cli/Commands.h"

#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/update/UpdateRun.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTimer>

namespace cli {

namespace {

// The proxy password never comes from the command line or System.ini.
constexpr char PasswordVariable[] = "KORIMO_PROXY_PASSWORD";

// Gives each UpdateFailure a fixed JSON name. A value outside the listed cases falls through to an
// empty string.
QString failureName(sizing::UpdateFailure f)
{
    using F = sizing::UpdateFailure;
    switch (f) {
    case F::None: return "none";
    case F::NotWritable: return "notWritable";
    case F::Package: return "package";
    case F::BadProxy: return "badProxy";
    case F::Proxy: return "proxy";
    case F::VersionFetch: return "versionFetch";
    case F::Signature: return "signature";
    case F::Download: return "download";
    case F::Cancelled: return "cancelled";
    }
    return QString();
}

// version and refused are only added when non-empty, so an entry carries them only where the run
// set them.
QJsonObject fileJson(const sizing::TFileInfo& e)
{
    QJsonObject o{{"folder", e.Folder}, {"name", e.FileName},   {"date", e.FileDate},
                  {"size", e.FileSize}, {"current", e.Current}, {"sha256", e.Sha256}};
    if (!e.Version.isEmpty()) o["version"] = e.Version;
    if (!e.Refused.isEmpty()) o["refused"] = e.Refused;
    return o;
}

// Prints a failed version fetch together with whether a retry through a proxy can help, and gives
// exit code 1.
int versionError(const sizing::TUpdateRun& run)
{
    PrintJson(QJsonObject{{"error", run.errorText()},
                          {"failure", failureName(run.failure())},
                          {"retryWithProxy", sizing::CanRetryWithProxy(run.failure())}});
    return 1;
}

} // namespace

int Update(const Options& o)
{
    const QString mode = o.rest.value(0);
    const QStringList extra = o.rest.mid(1);
    // Anything but check or apply, an empty argument list included, is a usage error with exit
    // code 2.
    if (mode != "check" && mode != "apply")
        return Fail("update needs check or apply (update check | update apply [--all])", 2);
    if (!o.db.isEmpty())
        return Fail("update works on the program folder's own database; --db is not taken", 2);
    // --all must be the only extra argument and only apply takes it. Any other extra argument
    // fails with code 2.
    const bool all = extra == QStringList{"--all"};
    if (!extra.isEmpty() && !(mode == "apply" && all)) return Fail("unknown argument: " + extra.join(' '), 2);

    const QString folder = sizing::ProgramFolder();
    sizing::TUrlInfo url = sizing::ReadUrlInfo(sizing::SystemIniPath(folder));
    // The password is read only from the environment variable, and only when a proxy with login is
    // configured.
    if (url.UseProxy && url.UserLogin) url.setPassword(qEnvironmentVariable(PasswordVariable));

    sizing::TUpdateRun run(folder, url);
    run.setProgramFolder(folder);
    // A check leaves no file behind; apply keeps TmpVersion.ini as the wizard does.
    run.setKeepVersionFile(mode == "apply");
    // code starts at 1, so leaving the event loop without any handler below having run reports
    // failure.
    int code = 1;
    // The handlers capture locals by reference. That holds because exec below does not return
    // until a handler has called exit.
    QObject::connect(&run, &sizing::TUpdateRun::versionFailed, [&] {
        code = versionError(run);
        QCoreApplication::exit(code);
    });
    QObject::connect(&run, &sizing::TUpdateRun::versionReady, [&](bool newer) {
        // check prints the server's and the installed versions with the file list and stops.
        // current is true when the server has nothing newer.
        if (mode == "check") {
            QJsonArray files;
            for (const sizing::TFileInfo& e : run.files())
                files.append(fileJson(e));
            QJsonObject out{{"server", QJsonObject{{"databaseVersion", run.versionFile().DataBaseVersion},
                                                   {"iniFileVersion", run.versionFile().IniFileVersion}}},
                            {"installed", QJsonObject{{"databaseVersion", run.installedVersions().Database},
                                                      {"iniFileVersion", run.installedVersions().IniFile}}},
                            {"files", files},
                            {"current", !newer}};
            PrintJson(out);
            code = 0;
            QCoreApplication::exit(code);
            return;
        }
        // apply with nothing newer and no --all installs nothing and reports current without
        // downloading.
        if (!newer && !all) {
            PrintJson(QJsonObject{{"installed", QJsonArray()}, {"refused", QJsonArray()}, {"current", true}});
            code = 0;
            QCoreApplication::exit(code);
            return;
        }
        // The download goes on asynchronously, and its outcome arrives through finished.
        run.download(all);
    });
    QObject::connect(&run, &sizing::TUpdateRun::finished, [&](bool success) {
        QJsonArray installed, refused;
        // installedEntries and refusedEntries are indexes into files(), turned back into relative
        // paths for the output.
        for (int i : run.installedEntries())
            installed.append(run.files()[i].relativePath());
        for (const auto& r : run.refusedEntries())
            refused.append(QJsonObject{{"file", run.files()[r.entry].relativePath()}, {"reason", r.reason}});
        QJsonObject out{{"installed", installed},
                        {"refused", refused},
                        {"current", false},
                        {"programUpdated", run.ProgramUpdated()}};
        if (!success) {
            out["error"] = run.errorText();
            out["failure"] = failureName(run.failure());
        }
        PrintJson(out);
        code = success ? 0 : 1;
        QCoreApplication::exit(code);
    });
    // Started from the event loop, so that a result that is known at once still
    // finds the loop running.
    QTimer::singleShot(0, &run, [&] { run.fetchVersion(); });
    // exec returns once a handler calls exit, and by then code holds the value that handler set.
    QCoreApplication::exec();
    return code;
}

} // namespace cli
