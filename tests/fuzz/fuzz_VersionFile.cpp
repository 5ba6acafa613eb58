// Reads arbitrary bytes as an update version file (KRV_VERSION.ini) and checks
// that every entry that may be installed names a path inside the install
// folder with a well-formed hash, and that the fixed entries come first.
#include "sizing/update/VersionFile.h"

#include <QByteArray>
#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

using namespace sizing;

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TVersionFile v = ReadVersionFile(bytes);

    check(v.Files.size() >= 2 && v.Files.size() <= 2 + MaxListedFiles);
    check(v.Keep.size() <= MaxKeptSettings);
    check(KindOf(v.Files[0]) == EntryKind::Database && v.Files[0].Version == v.DataBaseVersion);
    check(KindOf(v.Files[1]) == EntryKind::Settings && v.Files[1].Version == v.IniFileVersion);

    static const QRegularExpression hash(QStringLiteral("^[0-9a-f]{64}$"));
    for (const TFileInfo& e : v.Files) {
        check(!e.Current);
        if (!e.Refused.isEmpty()) continue;
        // What may be installed stays inside the install folder.
        const auto path = ListedPath(e.relativePath());
        check(path.has_value() && *path == e.relativePath());
        check(!e.relativePath().startsWith('/') && !e.relativePath().contains(':') &&
              !e.relativePath().contains('\\'));
        for (const QString& part : e.relativePath().split('/'))
            check(!part.isEmpty() && part != "." && part != "..");
        check(hash.match(e.Sha256).hasMatch());
    }
    for (const TVersionInfo& k : v.Keep)
        check(k.Value.isEmpty());
    return 0;
}
