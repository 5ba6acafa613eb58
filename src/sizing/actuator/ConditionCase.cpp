#include "sizing/actuator/ConditionCase.h"

#include <array>

namespace sizing {

namespace {

constexpr std::array<const char*, 3> SeriesCodes{"QDR", "QDS", "QDT"};

} // namespace

QString SeriesOfType(int typeId)
{
    if (typeId < 1 || typeId > int(SeriesCodes.size())) return {};
    return QString::fromLatin1(SeriesCodes[std::size_t(typeId - 1)]);
}

int TypeOfSeries(const QString& series)
{
    for (std::size_t i = 0; i < SeriesCodes.size(); ++i)
        if (series == QLatin1String(SeriesCodes[i])) return int(i) + 1;
    return 0;
}

int ConditionCase(int typeId, int use, int guide)
{
    if (typeId < 1 || typeId > 3 || (use != 0 && use != 1)) return 0;
    const int t = typeId - 1;
    // Positioning counts 1, pushing 2; the rod's positioning counts 0, so that
    // its four cases (two uses by two guide choices) come first.
    int u = use == 1 ? 2 : 1;
    if (t == 0 && u == 1) u = 0;
    // Only the rod type offers the guide choice; the other types take the second.
    const int g = (t == 0 && guide == 0) ? 1 : 2;
    return u + 2 * t + g;
}

int ConditionCase(const TConditionJudge& record)
{
    return ConditionCase(record.TypeID, record.Use, record.Guide);
}

} // namespace sizing
