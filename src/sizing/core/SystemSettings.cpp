#include "sizing/core/SystemSettings.h"

#include "sizing/core/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace sizing {

namespace {

const QString System = QStringLiteral("System");
const QString TimeFormat = QStringLiteral("yyyy-MM-dd hh:mm");

// Reads the first line of the installer's file and deletes the file, also when
// it cannot be read, so that a broken file is not met again on every start.
// No value when the line is not a decimal number.
std::optional<int> takeInstallerId(const QString& path)
{
    std::optional<int> id;
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            // The identifier is a few digits; a huge first line is not read whole.
            QByteArray line = f.readLine(256);
            if (line.startsWith("\xEF\xBB\xBF")) line.remove(0, 3);
            bool ok = false;
            const int value = line.trimmed().toInt(&ok, 10);
            if (ok) id = value;
        }
    }
    QFile::remove(path);
    return id;
}

} // namespace

const QStringList LanguageNames = {"Japanese", "Chinese", "Korean",  "English",    "Spanish",
                                   "French",   "German",  "Italian", "Portuguese", "Russian"};

QString SystemIniPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QLatin1String(SystemIniName));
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
    if (installerFile.isEmpty() || !QFileInfo::exists(installerFile)) return;

    const std::optional<int> id = takeInstallerId(installerFile);
    if (startNum != 0 || !id) return;

    const QString remembered = RecordSettingsFileTime(iniPath);
    // An unknown identifier still writes the (empty) name.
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
