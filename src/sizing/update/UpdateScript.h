#pragma once

#include <QString>

namespace sizing {

// The script that puts a downloaded program file in place after the program has
// ended, in the program folder. Run as "sh update.sh [PID]": it waits until the
// process PID has ended (at most about 30 s; without PID it waits 30 s), then, only
// when VOXA.bak is there, removes VOXA, removes TmpVersion.ini, renames VOXA.bak
// to VOXA and makes it executable. The lines below are appended to it afterwards.
inline constexpr char UpdateScriptName[] = "update.sh";
inline constexpr char ProgramBackupName[] = "VOXA.bak";

// Writes the script new (executable). False when it cannot be written.
bool WriteUpdateScript(const QString& programFolder);
// The restart the engineer agreed to: appends the lines that start ./VOXA and
// delete the script, creating the script with just these lines when it is missing.
bool AppendRestartLines(const QString& programFolder);
// Appends the line that deletes the script (the main window adds it in every case,
// after the restart lines when there are any).
bool AppendFinalDeleteLine(const QString& programFolder);
// At start: removes a leftover update.sh and VOXA.bak from the program folder.
void RemoveUpdateLeftovers(const QString& programFolder);
// Starts the script detached, with the program folder as working folder, passing
// pid (the ending program) so that it waits for exactly that process. False when
// the script is missing or cannot be started.
bool StartUpdateScript(const QString& programFolder, qint64 pid);

} // namespace sizing
