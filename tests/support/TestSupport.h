#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The program folder the build laid out (build/bin) and the source tree.
inline QString programDir() { return QStringLiteral(KORIMO_PROGRAM_DIR); }
inline QString sourceDir() { return QStringLiteral(KORIMO_SOURCE_DIR); }

// Writes text to dir/relative (creating folders); returns the full path.
QString writeFile(const QString& dir, const QString& relative, const QByteArray& content);

} // namespace testsupport
