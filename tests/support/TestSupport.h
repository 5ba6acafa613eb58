#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The program folder the build laid out (build/bin) and the source tree.
inline QString programDir()
{
    return QStringLiteral(KORIMO_PROGRAM_DIR);
}
inline QString sourceDir()
{
    return QStringLiteral(KORIMO_SOURCE_DIR);
}

// Writes text to dir/relative (creating folders); returns the full path.
QString writeFile(const QString& dir, const QString& relative, const QByteArray& content);

} // namespace testsupport

namespace testsupport {

// Copies the program folder the build laid out (System.ini, data/KRVData.db,
// Language/, img/, HELP/) into dir, so a test may change or break any part.
// The copy's System.ini has the agreement answered (DisplayAgree=0).
bool CopyProgramFolder(const QString& dir);

// Puts screen elements into the copy's Language/English.xml, before its
// FrmMainShell element, so that they win over any of the same name; false when
// the file cannot be read or has no FrmMainShell.
bool PutScreenElements(const QString& dir, const QByteArray& elements);

// Replaces key=... in [System] of dir/System.ini (adds it when missing).
void SetSystemKey(const QString& dir, const QString& key, const QString& value);

} // namespace testsupport
