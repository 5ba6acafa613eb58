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
    if (folder().isEmpty() && QCoreApplication::instance()) folder() = QCoreApplication::applicationDirPath();
    return folder();
}

void SetProgramFolder(const QString& f)
{
    folder() = QDir(f).absolutePath();
}

QString ProgramFile(const QString& relative)
{
    return QDir(ProgramFolder()).filePath(relative);
}

QString WritableFile(const QString& name)
{
    const QFileInfo program(ProgramFolder());
    if (program.isDir() && program.isWritable()) return ProgramFile(name);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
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
