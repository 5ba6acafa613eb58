#pragma once

#include <QString>
#include <QStringList>

namespace sizing {

// The settings file in the program folder.
inline constexpr char SystemIniName[] = "System.ini";
QString SystemIniPath(const QString& programFolder);

// The settings file the program reads: System.ini in the program folder, or,
// where that folder cannot be written (ProgramFolderWritable) and the per-user
// data folder holds a copy (PrepareUserSettings, WritableSettingsFilePath), that
// copy.
QString SettingsFilePath();
// Where a settings write goes: the program folder's System.ini when the folder
// can be written; else the per-user copy, made from the program folder's file
// (with its time) at the first write. Empty when neither can be written.
QString WritableSettingsFilePath();

// What PrepareUserSettings found and did.
enum class TUserSettings {
    ProgramFolder, // the program folder can be written: its System.ini is the settings file
    Copied,        // the per-user folder was made ready and the installed System.ini copied into it
    Kept,          // the per-user System.ini was there already and is left as it is
    Failed,        // no per-user copy could be made: settings are read from the program folder
};
// Run once at start-up, before anything reads the settings. Where the program
// folder cannot be written (ProgramFolderWritable), makes the per-user data
// folder and copies the installed System.ini into it (with its time, writable by
// the user), so that from the first start on every settings read and write,
// the history file and the chart picture go there. An existing per-user file is
// never overwritten.
TUserSettings PrepareUserSettings();

// The ten language names, spelled as the language, help and picture files are named.
extern const QStringList LanguageNames;

// [System] keys read before anything else starts.
struct EarlySettings {
    int AreaProduct = 0;
    QString DefaultLanguage = "English";
    bool DisplayAgree = true;
};
EarlySettings ReadEarlySettings(const QString& iniPath);

// [System] keys that decide what an actuator result shows: read by the
// application context at start-up and by the command-line tool, so that both
// work out and write the same result.
struct ResultSettings {
    double StartPointModulus = 0.8;
    double StartSelectModulus = 0.6;
    int DefaultSchemeID = 0;
    QString DefaultLanguage = "English";
    int TestDataVisible = 0;
    QString Version; // the program's version text, as reports show it
};
ResultSettings ReadResultSettings(const QString& iniPath);

// Windows language identifier left by the installer -> language name; unknown -> "".
QString LanguageFromInstallerId(int id);

// First start: takes over the language the installer left in the file named by
// [System] InstallLanPath. Only the installer's file is read and deleted: a
// regular file, not a link, whose first line is the identifier of one of the ten
// languages; it is deleted on every start that finds it. The language and
// StartNum=1 are written only while StartNum is 0, and the settings file keeps
// its modification time. Anything else the key names (a folder, a link, a
// device, another file, nothing) is left alone, with a warning on standard
// error; every other failure is ignored.
void ApplyInstallerLanguage(const QString& iniPath);

// The file's last-write time as local "yyyy-MM-dd hh:mm"; "" when there is no file.
QString RecordSettingsFileTime(const QString& path);
// Sets the file's modification and access times to the remembered minute (seconds
// and milliseconds 0). False when the text does not convert or the file cannot be
// opened for reading and writing; then no time is changed.
bool RestoreSettingsFileTime(const QString& path, const QString& remembered);

// 2 parts "major.minor", 3 parts "major.minor.0build"; any other count "".
QString FormatVersionText(int major, int minor, int build, int parts);
// The program's own version (the project version; its patch number is the build).
QString GetFileVersionText(int parts);

} // namespace sizing
