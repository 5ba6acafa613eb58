// Parses arbitrary bytes as a machine file of korimo-size (a header line of
// field names, one application per line): every line is split and read, and a
// refused line gives a reason, never a crash.
#include "sizing/actuator/ConditionsJson.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty()) return 0;
    const QStringList header = sizing::SplitCsvLine(lines.first());
    for (qsizetype i = 1; i < lines.size() && i < 64; ++i) {
        const auto parsed = sizing::ConditionsFromCsv(header, sizing::SplitCsvLine(lines[i]));
        if (!parsed && parsed.error().isEmpty()) std::abort();
    }
    return 0;
}
