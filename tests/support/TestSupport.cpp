/*
 * Prepares a private copy of the built program folder for a test and edits files inside it.
 * CopyProgramFolder copies the tree recursively and then calls SetSystemKey to mark the agreement
 * as answered. PutScreenElements and SetSystemKey each read a whole file, change it in memory and
 * write it back through writeFile, which creates any missing folders.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

QString writeFile(const QString& dir, const QString& relative, const QByteArray& content)
{
    const QString path = QDir(dir).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // When the file cannot be opened, nothing is written and the path is still returned, so the
    // caller only finds out when it reads the file.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
    return path;
}

} // namespace testsupport

namespace testsupport {

namespace {
bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir d(from);
    bool ok = true;
    for (const QString& f : d.entryList(QDir::Files)) {
        // These two names are skipped at every depth of the tree, not only at the top.
        if (f == "VOXA" || f == "korimo-size") continue;
        // The old file is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(to + "/" + f);
        // The call comes before && ok so copying goes on after a failure. The result is false if
        // any copy failed.
        ok = QFile::copy(d.filePath(f), to + "/" + f) && ok;
        // Each copy becomes owner-writable, so a test can change or delete it even when the source
        // file was read-only.
        QFile(to + "/" + f)
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    for (const QString& s : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ok = copyTree(d.filePath(s), to + "/" + s) && ok;
    return ok;
}
} // namespace

bool CopyProgramFolder(const QString& dir)
{
    if (!copyTree(programDir(), dir)) return false;
    SetSystemKey(dir, "DisplayAgree", "0");
    return true;
}

bool PutScreenElements(const QString& dir, const QByteArray& elements)
{
    QFile english(QDir(dir).filePath("Language/English.xml"));
    if (!english.open(QIODevice::ReadOnly)) return false;
    QByteArray xml = english.readAll();
    english.close();
    const qsizetype at = xml.indexOf("<FrmMainShell>");
    if (at < 0) return false;
    xml.insert(at, elements);
    writeFile(dir, "Language/English.xml", xml);
    return true;
}

void SetSystemKey(const QString& dir, const QString& key, const QString& value)
{
    const QString path = QDir(dir).filePath("System.ini");
    QFile f(path);
    QStringList lines;
    if (f.open(QIODevice::ReadOnly)) lines = QString::fromUtf8(f.readAll()).split('\n');
    f.close();
    bool inSystem = false, done = false;
    int systemEnd = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.startsWith('[')) {
            if (inSystem && systemEnd < 0) systemEnd = i;
            inSystem = t.compare("[System]", Qt::CaseInsensitive) == 0;
            continue;
        }
        // Only the text before the first '=' is compared, without regard to case, so "displayagree
        // = 1" matches DisplayAgree. Every matching line inside [System] is replaced.
        if (inSystem && t.section('=', 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = key + "=" + value;
            done = true;
        }
    }
    if (!done) {
        const bool hasSystem = lines.join('\n').contains("[System]", Qt::CaseInsensitive);
        if (!hasSystem) lines.prepend("[System]");
        // With [System] at index 0 and the next header at index 4, the key is inserted at 4, just
        // above that header. With [System] last in the file, the key goes at the end. With no
        // [System] at all, one is prepended and the key goes at index 1.
        lines.insert(systemEnd < 0 ? (hasSystem ? lines.size() : 1) : systemEnd, key + "=" + value);
    }
    writeFile(dir, "System.ini", lines.join('\n').toUtf8());
}

} // namespace testsupport
