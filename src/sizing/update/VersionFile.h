#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <expected>

namespace sizing {

// Names on the update server and in the program folder.
inline constexpr char VersionFileName[] = "KRV_VERSION.ini";
inline constexpr char VersionSignatureName[] = "KRV_VERSION.ini.sig";
inline constexpr char LocalVersionFileName[] = "TmpVersion.ini";
inline constexpr char ProgramFileName[] = "VOXA";
inline constexpr char DatabaseFolderName[] = "data";
inline constexpr char DatabaseFileName[] = "KRVData.db";
inline constexpr char SettingsFileName[] = "System.ini";

// One file the server offers.
struct TFileInfo {
    QString Folder; // below the install folder, "/" between folders, no trailing one; "" = the install folder
    QString FileName; // exact letter case
    QString FileDate; // "yyyy-MM-dd hh:mm", local time; "" = not compared by date and no time set
    QString FileSize; // display text only
    QString Version;  // the database's or settings file's version on the server (fixed entries only)
    QString Sha256;   // lowercase hex of the file's bytes
    bool Current = false;
    // Why this entry can never be installed (a path leaving the install folder, no
    // valid SHA-256); empty when it can.
    QString Refused;

    QString relativePath() const { return Folder.isEmpty() ? FileName : Folder + '/' + FileName; }
};

// A setting of System.ini whose installed value survives a new System.ini.
struct TVersionInfo {
    QString Section;
    QString Key;
    QString Value;
};

// The version file KRV_VERSION.ini:
//   [FileVersion] DataBaseVersion, IniFileVersion (default "1.0"),
//                 DataBaseSha256, IniFileSha256 (the two fixed files' hashes)
//   [FileInfo]    FileCount, FileName[1..n] = path;yyyy-MM-dd hh:mm;size text;sha256
//                 (path below the install folder, backslashes between folders)
//   [VersionInfo] InfoCount, InfoString[1..m] = section;key
struct TVersionFile {
    QString DataBaseVersion;
    QString IniFileVersion;
    // Entry 0 is the database (data/KRVData.db), entry 1 System.ini, then one
    // entry per FileName[i] in key order. Every Current is false.
    QList<TFileInfo> Files;
    QList<TVersionInfo> Keep; // Value empty
};

// Never fails: what cannot be read takes its default, and an entry whose path
// or hash is unusable carries the reason in Refused. At most MaxListedFiles
// file entries and MaxKeptSettings kept settings are read.
inline constexpr int MaxListedFiles = 10000;
inline constexpr int MaxKeptSettings = 1000;
TVersionFile ReadVersionFile(const QByteArray& text);

// A listed path (backslashes, or slashes, between folders) as "/"-separated
// relative path; refused when empty, absolute, with a drive letter or colon,
// with an empty, "." or ".." part, or with a control character.
std::expected<QString, QString> ListedPath(const QString& field);

enum class EntryKind { Database, Settings, Program, Other };
// By the path below the install folder, exact letter case.
EntryKind KindOf(const TFileInfo& entry);

// The file's last-write time as local "yyyy-MM-dd hh:mm"; "" when it does not exist.
QString LocalFileDate(const QString& path);

// [System] IniFileVersion of the settings file ("" when missing).
QString ReadInstalledIniVersion(const QString& iniPath);
// VersionID of the first row of DBVersion, as text; "" when the file cannot be
// opened or the query fails. Opens and closes a connection of its own.
QString ReadInstalledDatabaseVersion(const QString& databasePath);

struct TInstalledVersions {
    QString Database;
    QString IniFile;
};

// Sets Current for every entry against the install folder: a missing file is not
// current; the database and System.ini are current when the installed version
// equals the entry's Version (exact text); any other file when its local
// last-write minute equals FileDate. An entry whose path was refused is never
// current; one refused for its hash alone is compared like any other.
void CompareInstalled(QList<TFileInfo>& files, const QString& installFolder,
                      const TInstalledVersions& installed);
bool AnythingNewer(const QList<TFileInfo>& files);

} // namespace sizing
