// Arbitrary bytes as the product database (data/KRVData.db): opening it and
// checking its tables never crashes or hangs, a refusal always says why, and
// neither step changes a byte of the file.
#include "sizing/core/DM.h"
#include "sizing/core/DatabaseSchema.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

// One program folder per process, in memory where the system has it.
const QString& programFolder()
{
    static const QString folder = [] {
        const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString f = QStringLiteral("%1/fuzz_DatabaseSchema-%2").arg(base).arg(::getpid());
        QDir().mkpath(f + "/data");
        return f;
    }();
    return folder;
}

void removeFiles(const QString& db)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(db + QLatin1String(suffix));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString db = programFolder() + "/data/KRVData.db";
    removeFiles(db);
    {
        QFile f(db);
        check(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    {
        sizing::TDM dm(programFolder());
        if (const auto opened = dm.Connect(); !opened) {
            check(!opened.error().isEmpty());
        }
        else {
            const auto verified = sizing::VerifyDatabaseSchema(dm);
            check(verified.has_value() || !verified.error().isEmpty());
        }
    }
    QFile f(db);
    check(f.open(QIODevice::ReadOnly) && f.readAll() == bytes);
    f.close();
    removeFiles(db);
    return 0;
}
