#pragma once

#include <QString>

namespace sizing {

// The folder everything "beside the program" is found in: System.ini,
// data/KRVData.db, Language/, img/, HELP/. Set once at start-up (tests point
// it at a folder of their own); defaults to the folder of the executable.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
QString ProgramFile(const QString& relative); // folder + relative

// The file a package installation lays in the program folder. Such a folder
// belongs to the system's package manager: the program never writes there
// (also not when run by an administrator) and never updates itself.
inline constexpr char PackageMarkerName[] = "package.txt";
bool InstalledByPackage();

// Whether the program writes its own files (System.ini, History.ini, the chart
// picture) beside itself: the folder exists, can be written, has a write
// permission bit (a folder without any counts as read-only, also for root) and
// is no package installation.
bool ProgramFolderWritable();

// The per-user data folder (QStandardPaths::AppDataLocation, on Linux
// ~/.local/share/<organization>/<application>); not made here. Empty when the
// platform names none.
QString UserDataFolder();

// The folder the program's own files are written to: the program folder when
// ProgramFolderWritable(), else UserDataFolder().
QString UserFilesFolder();

// Where the program writes a file of its own (a picture for a report, say):
// the program folder when ProgramFolderWritable(), else the per-user data
// folder (made when missing). Empty when neither can be written.
QString WritableFile(const QString& name);

// Where a save or open dialog starts: the user's documents folder, or the home
// folder when that was never made.
QString DocumentsFolder();

// img/<name>.bmp, else img/<name>.JPG, else img/<name>.png (what the build renders);
// empty when none exists.
QString PicturePath(const QString& name);

// HELP/<language>/<topic>; empty when the page does not exist.
QString HelpPagePath(const QString& language, const QString& topic);

} // namespace sizing
