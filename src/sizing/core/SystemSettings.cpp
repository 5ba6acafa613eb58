#include "sizing/core/SystemSettings.h"

#include "sizing/core/IniFile.h"
#include "sizing/core/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

namespace sizing {

namespace {

const QString System = QStringLiteral("System");
const QString TimeFormat = QStringLiteral("yyyy-MM-dd hh:mm");

// The installer writes the identifier of one of the ten languages on the first
// line. Blanks around it and a UTF-8 byte order mark are allowed; anything else
// means the file is not the installer's.
std::optional<int> installerId(QByteArray line)
{
    if (line.startsWith("\xEF\xBB\xBF")) line.remove(0, 3);
    line = line.trimmed();
    if (line.isEmpty() ||
        !std::all_of(line.cbegin(), line.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const int id = line.toInt(&ok, 10);
    if (!ok || LanguageFromInstallerId(id).isEmpty()) return std::nullopt;
    return id;
}

// A path as a warning names it: one line, long ones cut in the middle.
QString shortened(const QString& path)
{
    constexpr qsizetype Keep = 60;
    QString text = path;
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = u'?';
    if (text.size() > 2 * Keep + 1) text = text.left(Keep) + QChar(0x2026) + text.right(Keep);
    return text;
}

void leftAlone(const QString& path, const char* why)
{
    qWarning("The installer language file \"%s\" is left alone: %s.", qPrintable(shortened(path)), why);
}

// Reads the installer's language and deletes its file. Nothing else is read or
// deleted: the settings file may name any path, and only the installer's own
// file (a regular file, no link, whose first line is a language identifier)
// may go. No value when the path names anything else.
std::optional<int> takeInstallerId(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.isSymLink() || fi.isJunction()) {
        leftAlone(path, "it is a link");
        return std::nullopt;
    }
    if (!fi.exists()) {
        leftAlone(path, "it does not exist");
        return std::nullopt;
    }
    if (fi.isDir()) {
        leftAlone(path, "it is a folder");
        return std::nullopt;
    }
    if (!fi.isFile()) { // a device, a pipe or a socket: opening it may block or have effects
        leftAlone(path, "it is not a regular file");
        return std::nullopt;
    }
    std::optional<int> id;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            leftAlone(path, "it cannot be read");
            return std::nullopt;
        }
        // The identifier is a few digits; a huge first line is not read whole.
        id = installerId(f.readLine(256));
    }
    if (!id) {
        leftAlone(path, "its first line is no language identifier");
        return std::nullopt;
    }
    if (!QFile::remove(path)) leftAlone(path, "it cannot be deleted");
    return id;
}

} // namespace

const QStringList LanguageNames = {"Japanese", "Chinese", "Korean",  "English",    "Spanish",
                                   "French",   "German",  "Italian", "Portuguese", "Russian"};

QString SystemIniPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QLatin1String(SystemIniName));
}

namespace {

QString perUserSettingsFile()
{
    const QString user = UserDataFolder();
    return user.isEmpty() ? QString() : QDir(user).filePath(QLatin1String(SystemIniName));
}

// Makes the per-user folder and copies the program folder's System.ini into it
// unless a copy is there already. The copy keeps the installed file's time and
// can be written by its owner (an installed file may have no write bit).
TUserSettings copyToUserFolder(const QString& program, const QString& user)
{
    if (user.isEmpty() || !QDir().mkpath(QFileInfo(user).path())) return TUserSettings::Failed;
    if (QFileInfo(user).isFile()) return TUserSettings::Kept;
    if (!QFileInfo(program).isFile() || !QFile::copy(program, user)) return TUserSettings::Failed;
    QFile::setPermissions(user, QFile::permissions(user) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile copy(user);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(program).lastModified(), QFileDevice::FileModificationTime);
    return TUserSettings::Copied;
}

} // namespace

QString SettingsFilePath()
{
    const QString program = ProgramFile(QLatin1String(SystemIniName));
    if (ProgramFolderWritable()) return program;
    const QString user = perUserSettingsFile();
    return !user.isEmpty() && QFileInfo(user).isFile() ? user : program;
}

QString WritableSettingsFilePath()
{
    const QString program = ProgramFile(QLatin1String(SystemIniName));
    if (ProgramFolderWritable()) return program;
    const QString user = perUserSettingsFile();
    if (user.isEmpty() || !QDir().mkpath(QFileInfo(user).path())) return {};
    // Without an installed file to copy, the first write makes the per-user file.
    if (QFileInfo(program).isFile() && copyToUserFolder(program, user) == TUserSettings::Failed) return {};
    return user;
}

TUserSettings PrepareUserSettings()
{
    if (ProgramFolderWritable()) return TUserSettings::ProgramFolder;
    return copyToUserFolder(ProgramFile(QLatin1String(SystemIniName)), perUserSettingsFile());
}

EarlySettings ReadEarlySettings(const QString& iniPath)
{
    const IniFile ini(iniPath);
    EarlySettings s;
    s.AreaProduct = ini.ReadInteger(System, "AreaProduct", s.AreaProduct);
    s.DefaultLanguage = ini.ReadString(System, "DefaultLanguage", s.DefaultLanguage);
    s.DisplayAgree = ini.ReadBool(System, "DisplayAgree", s.DisplayAgree);
    return s;
}

ResultSettings ReadResultSettings(const QString& iniPath)
{
    const IniFile ini(iniPath);
    ResultSettings s;
    s.StartPointModulus = ini.ReadFloat(System, "StartPointModulus", s.StartPointModulus);
    s.StartSelectModulus = ini.ReadFloat(System, "StartSelectModulus", s.StartSelectModulus);
    s.DefaultSchemeID = ini.ReadInteger(System, "DefaultSchemeID", s.DefaultSchemeID);
    s.DefaultLanguage = ini.ReadString(System, "DefaultLanguage", s.DefaultLanguage);
    s.TestDataVisible = ini.ReadInteger(System, "TESTDATAVISIBLE", s.TestDataVisible);
    s.Version = ini.ReadString(System, "Version", s.Version);
    return s;
}

QString LanguageFromInstallerId(int id)
{
    switch (id) {
    case 1031: return QStringLiteral("German");
    case 1033: return QStringLiteral("English");
    case 1034: return QStringLiteral("Spanish");
    case 1036: return QStringLiteral("French");
    case 1040: return QStringLiteral("Italian");
    case 1041: return QStringLiteral("Japanese");
    case 1042: return QStringLiteral("Korean");
    case 1044: return QStringLiteral("Portuguese");
    case 1049: return QStringLiteral("Russian");
    case 2052: return QStringLiteral("Chinese");
    default: return QString();
    }
}

void ApplyInstallerLanguage(const QString& iniPath)
{
    IniFile ini(iniPath);
    const QString installerFile = ini.ReadString(System, "InstallLanPath", QString());
    const int startNum = ini.ReadInteger(System, "StartNum", 0);
    if (installerFile.isEmpty()) return;

    const std::optional<int> id = takeInstallerId(installerFile);
    if (startNum != 0 || !id) return;

    const QString remembered = RecordSettingsFileTime(iniPath);
    if (!ini.WriteString(System, "DefaultLanguage", LanguageFromInstallerId(*id))) return;
    ini.WriteInteger(System, "StartNum", 1);
    if (!remembered.isEmpty()) RestoreSettingsFileTime(iniPath, remembered);
}

QString RecordSettingsFileTime(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists()) return QString();
    return fi.lastModified().toLocalTime().toString(TimeFormat);
}

bool RestoreSettingsFileTime(const QString& path, const QString& remembered)
{
    const QDateTime time = QDateTime::fromString(remembered, TimeFormat);
    if (!time.isValid()) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return false;
    // Creation time cannot be set here; access and modification time can.
    const bool modified = f.setFileTime(time, QFileDevice::FileModificationTime);
    const bool accessed = f.setFileTime(time, QFileDevice::FileAccessTime);
    return modified && accessed;
}

QString FormatVersionText(int major, int minor, int build, int parts)
{
    switch (parts) {
    case 2: return QStringLiteral("%1.%2").arg(major).arg(minor);
    case 3: return QStringLiteral("%1.%2.0%3").arg(major).arg(minor).arg(build);
    default: return QString();
    }
}

QString GetFileVersionText(int parts)
{
    return FormatVersionText(KORIMO_VERSION_MAJOR, KORIMO_VERSION_MINOR, KORIMO_VERSION_PATCH, parts);
}

} // namespace sizing
