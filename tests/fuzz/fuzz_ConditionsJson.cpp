// Parses arbitrary bytes as a conditions file of korimo-size: a refusal is a
// reason, never a crash; what is accepted writes out and reads back the same.
#include "sizing/actuator/ConditionsJson.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = sizing::ConditionsFromJsonText(text);
    if (!parsed) {
        check(!parsed.error().isEmpty());
        return 0;
    }
    const auto again = sizing::ConditionsFromJson(sizing::ConditionsToJson(*parsed));
    check(again.has_value());
    check(sizing::ConditionsToJson(*again) == sizing::ConditionsToJson(*parsed));
    return 0;
}
