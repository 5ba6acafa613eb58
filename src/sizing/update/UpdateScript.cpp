/*
 * Writes, extends and launches the shell script in the program folder that puts a downloaded
 * program file in place once the program has exited. WriteUpdateScript writes the full script from
 * scratch. AppendRestartLines and AppendFinalDeleteLine go through append, which keeps the
 * existing text, or starts from just the shebang and cd header when no script exists. Every write
 * ends in writeScript, so the file is replaced whole and made executable. RemoveUpdateLeftovers
 * clears the script and backup at start, and StartUpdateScript runs the script under /bin/sh with
 * the ending process's pid.
 */
#include "sizing/update/UpdateScript.h"

#include "sizing/update/VersionFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

namespace sizing {

namespace {

// Owner read, write and execute; group and others read and execute (0755).
constexpr QFileDevice::Permissions Executable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// The script deletes itself by a relative name, which works because the header's cd has moved into
// the script's own folder.
const char* const DeleteLine = "rm -f update.sh\n";

bool writeScript(const QString& path, const QByteArray& text)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier script untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(text) != text.size()) {
        f.cancelWriting();
        return false;
    }
    // Permissions are set after commit because commit puts a new file in place; a failure in
    // either step returns false.
    return f.commit() && QFile::setPermissions(path, Executable);
}

bool append(const QString& programFolder, const QByteArray& lines)
{
    const QString path = QDir(programFolder).filePath(UpdateScriptName);
    QByteArray text;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly)) return false;
        text = old.readAll();
        old.close();
        // Without this newline, appended lines would join an old script's unterminated last line.
        if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
    }
    else {
        // A script created here has no wait and no rename, only the header, so the appended lines
        // run in the program folder.
        text = "#!/bin/sh\ncd \"$(dirname \"$0\")\" || exit 1\n";
    }
    return writeScript(path, text + lines);
}

} // namespace

bool WriteUpdateScript(const QString& programFolder)
{
    // With a pid, the script polls kill -0 every 0.1 s at most 300 times, about 30 s; without one
    // it sleeps 30 s.
    const QByteArray text = QByteArray("#!/bin/sh\n"
                                       "cd \"$(dirname \"$0\")\" || exit 1\n"
                                       "if [ -n \"$1\" ]; then\n"
                                       "  n=0\n"
                                       "  while kill -0 \"$1\" 2>/dev/null && [ \"$n\" -lt 300 ]; do\n"
                                       "    sleep 0.1\n"
                                       "    n=$((n + 1))\n"
                                       "  done\n"
                                       "else\n"
                                       "  sleep 30\n"
                                       "fi\n"
                                       "if [ -f ") +
                            ProgramBackupName + " ]; then\n  rm -f " + ProgramFileName + "\n  rm -f " +
                            LocalVersionFileName + "\n  mv -f " + ProgramBackupName + " " + ProgramFileName +
                            "\n  chmod +x " + ProgramFileName + "\nfi\n";
    return writeScript(QDir(programFolder).filePath(UpdateScriptName), text);
}

bool AppendRestartLines(const QString& programFolder)
{
    // setsid and the trailing & detach the restarted program from the script, so the delete line
    // runs at once.
    return append(programFolder,
                  QByteArray("setsid ./") + ProgramFileName + " </dev/null >/dev/null 2>&1 &\n" + DeleteLine);
}

bool AppendFinalDeleteLine(const QString& programFolder)
{
    return append(programFolder, DeleteLine);
}

void RemoveUpdateLeftovers(const QString& programFolder)
{
    const QDir dir(programFolder);
    QFile::remove(dir.filePath(UpdateScriptName));
    QFile::remove(dir.filePath(ProgramBackupName));
}

bool StartUpdateScript(const QString& programFolder, qint64 pid)
{
    const QString path = QDir(programFolder).filePath(UpdateScriptName);
    if (!QFile::exists(path)) return false;
    QProcess p;
    p.setProgram("/bin/sh");
    p.setArguments({path, QString::number(pid)});
    p.setWorkingDirectory(programFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // The process is started detached, so it outlives both this QProcess object and the calling
    // program.
    return p.startDetached();
}

} // namespace sizing
