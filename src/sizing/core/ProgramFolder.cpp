/*
 * Finds the files that sit beside the program and decides where the program may write its own
 * files. A single folder string, shared by the whole process, feeds ProgramFile, and every other
 * lookup here builds on it. ProgramFolderWritable decides where writes go; UserFilesFolder and
 * WritableFile fall back to the per-user data folder when it returns false. The picture and help
 * lookups return a path only when that file exists.
 */
#include "sizing/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sizing {

namespace {
QString& folder()
{
    static QString f;
    return f;
}
} // namespace

QString ProgramFolder()
{
    // An empty result is not stored. A call made before the application object exists returns
    // empty, and a later call still fills in the executable's folder.
    if (folder().isEmpty() && QCoreApplication::instance()) folder() = QCoreApplication::applicationDirPath();
    return folder();
}

void SetProgramFolder(const QString& f)
{
    // The path is made absolute against the current directory at the time of this call, so a later
    // change of directory does not move it.
    folder() = QDir(f).absolutePath();
}

QString ProgramFile(const QString& relative)
{
    return QDir(ProgramFolder()).filePath(relative);
}

bool InstalledByPackage()
{
    return QFileInfo(ProgramFile(QLatin1String(PackageMarkerName))).isFile();
}

bool ProgramFolderWritable()
{
    const QFileInfo folder(ProgramFolder());
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The permission bits are checked apart from isWritable, so a folder with no write bit counts
    // as read-only even for a user who can write it anyway.
    return folder.isDir() && folder.isWritable() && (folder.permissions() & anyWrite) &&
           !InstalledByPackage();
}

QString UserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString UserFilesFolder()
{
    return ProgramFolderWritable() ? ProgramFolder() : UserDataFolder();
}

QString WritableFile(const QString& name)
{
    if (ProgramFolderWritable()) return ProgramFile(name);
    const QString user = UserDataFolder();
    if (user.isEmpty() || !QDir().mkpath(user)) return {};
    return QDir(user).filePath(name);
}

QString DocumentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

QString PicturePath(const QString& name)
{
    if (name.isEmpty()) return {};
    for (const char* ext : {".bmp", ".JPG", ".png"}) {
        const QString p = ProgramFile("img/" + name + ext);
        if (QFileInfo(p).isFile()) return p;
    }
    return {};
}

QString HelpPagePath(const QString& language, const QString& topic)
{
    // A topic is a page name inside the language's folder; refuse anything that climbs out of it.
    if (topic.isEmpty() || topic.contains("..") || topic.contains('/') || topic.contains('\\')) return {};
    const QString p = ProgramFile("HELP/" + language + "/" + topic);
    return QFileInfo(p).isFile() ? p : QString();
}

} // namespace sizing
