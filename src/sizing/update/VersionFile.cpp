/*
 * Parses the update server's version file into a list of installable entries and marks which
 * entries already match the install folder. ReadVersionFile always puts the database and
 * System.ini first and then adds each [FileInfo] line. Each listed path is run through ListedPath,
 * and each entry with a bad path or hash gets a reason in Refused instead of being dropped.
 * CompareInstalled is then given the versions read by ReadInstalledIniVersion and
 * ReadInstalledDatabaseVersion, and it sets Current. AnythingNewer tells from those flags whether
 * an update is needed.
 */
#include "sizing/update/VersionFile.h"

#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/core/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace sizing {

namespace {

// Minute precision, the same form as FileDate, so dates are compared as plain strings.
constexpr char TimeFormat[] = "yyyy-MM-dd hh:mm";

QStringList fields(const QString& value)
{
    // No trimming and no quoting: "a;b;;c" gives four fields, and value(i) past the end gives "".
    return value.split(';');
}

QString hashRefusal(const QString& hash)
{
    // Anchored and lowercase only, so uppercase hex or 63 or 65 digits are refused.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (hash.isEmpty()) return QStringLiteral("no SHA-256 listed for the file");
    if (!hex.match(hash).hasMatch())
        return QStringLiteral("the listed SHA-256 is not 64 lowercase hex digits");
    return QString();
}

// Fixed entries have no FileDate and are matched by Version; only their hash can refuse them,
// because their paths are constants.
TFileInfo fixedEntry(const QString& folder, const QString& name, const QString& version, const QString& hash)
{
    TFileInfo e;
    e.Folder = folder;
    e.FileName = name;
    e.Version = version;
    e.Sha256 = hash;
    e.Refused = hashRefusal(hash);
    return e;
}

} // namespace

std::expected<QString, QString> ListedPath(const QString& field)
{
    const QString path = field.trimmed();
    // Trimming first turns " data\x.db " into "data\x.db" before any check.
    if (path.isEmpty()) return std::unexpected(QStringLiteral("no path listed"));
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::unexpected(QStringLiteral("the path holds a control character"));
    if (path.startsWith('\\') || path.startsWith('/'))
        return std::unexpected(QStringLiteral("the path is absolute"));
    // A colon anywhere is refused, which covers "C:x" as well as "a:b".
    if (path.contains(':')) return std::unexpected(QStringLiteral("the path names a drive"));
    QString normal = path;
    normal.replace('\\', '/');
    const QStringList parts = normal.split('/');
    for (const QString& part : parts) {
        if (part == "..") return std::unexpected(QStringLiteral("the path leaves the install folder"));
        // Catches "a//b" and a trailing "a/"; a leading slash was already refused as absolute.
        if (part.isEmpty() || part == ".")
            return std::unexpected(QStringLiteral("the path has an empty part"));
    }
    return normal;
}

TVersionFile ReadVersionFile(const QByteArray& text)
{
    const IniFile ini = IniFile::fromBytes(text, QLocale::c());
    TVersionFile v;
    v.DataBaseVersion = ini.ReadString("FileVersion", "DataBaseVersion", "1.0");
    v.IniFileVersion = ini.ReadString("FileVersion", "IniFileVersion", "1.0");
    v.Files << fixedEntry(DatabaseFolderName, DatabaseFileName, v.DataBaseVersion,
                          ini.ReadString("FileVersion", "DataBaseSha256", QString()));
    v.Files << fixedEntry(QString(), SettingsFileName, v.IniFileVersion,
                          ini.ReadString("FileVersion", "IniFileSha256", QString()));

    // A negative count reads as 0 and a huge one as MaxListedFiles; a missing FileName[i] gives
    // "", which ListedPath refuses with "no path listed".
    const int count = std::clamp(ini.ReadInteger("FileInfo", "FileCount", 0), 0, MaxListedFiles);
    for (int i = 1; i <= count; ++i) {
        const QString value = ini.ReadString("FileInfo", QStringLiteral("FileName[%1]").arg(i), QString());
        const QStringList f = fields(value);
        TFileInfo e;
        e.FileDate = f.value(1);
        e.FileSize = f.value(2);
        e.Sha256 = f.value(3).trimmed();
        const auto path = ListedPath(f.value(0));
        if (path) {
            // For "data/sub/x.db" the last slash is at 8, giving Folder "data/sub" and FileName
            // "x.db"; with no slash, -1 gives Folder "" and mid(0) keeps the whole name.
            const qsizetype slash = path->lastIndexOf('/');
            e.Folder = slash < 0 ? QString() : path->left(slash);
            e.FileName = path->mid(slash + 1);
            // The hash is checked only for a usable path, so a path reason takes priority in
            // Refused.
            e.Refused = hashRefusal(e.Sha256);
        }
        else {
            // The raw field is kept as the name so the refused entry can still be shown.
            e.FileName = f.value(0);
            e.Refused = path.error();
        }
        v.Files << e;
    }

    const int keep = std::clamp(ini.ReadInteger("VersionInfo", "InfoCount", 0), 0, MaxKeptSettings);
    for (int i = 1; i <= keep; ++i) {
        const QStringList f =
            fields(ini.ReadString("VersionInfo", QStringLiteral("InfoString[%1]").arg(i), QString()));
        v.Keep << TVersionInfo{f.value(0), f.value(1), QString()};
    }
    return v;
}

EntryKind KindOf(const TFileInfo& entry)
{
    // Exact letter case: "Data/KRVData.db" or "system.ini" counts as Other and is compared by
    // date.
    if (entry.Folder == DatabaseFolderName && entry.FileName == DatabaseFileName) return EntryKind::Database;
    if (entry.Folder.isEmpty() && entry.FileName == SettingsFileName) return EntryKind::Settings;
    if (entry.Folder.isEmpty() && entry.FileName == ProgramFileName) return EntryKind::Program;
    return EntryKind::Other;
}

QString LocalFileDate(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists()) return QString();
    // Converted to local time and cut to the minute so it can equal FileDate text exactly.
    return fi.lastModified().toLocalTime().toString(TimeFormat);
}

QString ReadInstalledIniVersion(const QString& iniPath)
{
    return IniFile(iniPath, QLocale::c()).ReadString("System", "IniFileVersion", QString());
}

QString ReadInstalledDatabaseVersion(const QString& databasePath)
{
    // A missing path or a folder returns "" before any TDM is built.
    if (!QFileInfo(databasePath).isFile()) return QString();
    TDM dm(QFileInfo(databasePath).absolutePath());
    dm.setDatabasePath(databasePath);
    if (!dm.Connect()) return QString();
    DataTable t;
    QString version;
    // Only the first row is read; an empty table leaves version as "".
    if (dm.RunCommand("Select * From DBVersion", t) && !t.eof()) version = t.asString("VersionID");
    // Reached on every path after a successful Connect, so the connection is always closed.
    dm.Close();
    return version;
}

void CompareInstalled(QList<TFileInfo>& files, const QString& installFolder,
                      const TInstalledVersions& installed)
{
    const QDir dir(installFolder);
    for (TFileInfo& e : files) {
        // Reset first, so a repeat call never keeps a stale true.
        e.Current = false;
        // A path that leaves the install folder names no installed file.
        if (!ListedPath(e.relativePath())) continue;
        const QString local = dir.filePath(e.relativePath());
        if (!QFileInfo(local).isFile()) continue;
        switch (KindOf(e)) {
        case EntryKind::Database: e.Current = installed.Database == e.Version; break;
        case EntryKind::Settings: e.Current = installed.IniFile == e.Version; break;
        // Program and Other files match by date; an entry with an empty FileDate is never current
        // once its file exists, because LocalFileDate then returns a non-empty date.
        default: e.Current = LocalFileDate(local) == e.FileDate; break;
        }
    }
}

bool AnythingNewer(const QList<TFileInfo>& files)
{
    // Returns on the first entry that is not current; an empty list gives false.
    for (const TFileInfo& e : files)
        if (!e.Current) return true;
    return false;
}

} // namespace sizing
