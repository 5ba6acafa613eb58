/*
 * Validates a set of actuator conditions before sizing and lists the inputs the condition screen
 * shows for them. CheckConditions runs three stages in order and stops at the first message. It
 * checks the type, series, use, guide, drive and mounting choices, then the series against the
 * catalogue, then each shown input against the limits of its default unit. ShownConditionInputs
 * supplies the keys, parameter ids and values that the limit check walks, and returns nothing for
 * choices that fail, so the choice check must come first.
 */
#include "sizing/actuator/ConditionRules.h"

#include "sizing/actuator/ActuatorQuery.h"
#include "sizing/actuator/ConditionCase.h"
#include "sizing/actuator/ConditionsJson.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/UnitText.h"

#include <QLocale>

namespace sizing {

namespace {

constexpr int Family = 1; // the actuator screens' parameters

const char* typeName(int typeId)
{
    switch (typeId) {
    case 1: return "rod";
    case 2: return "slider";
    case 3: return "slide table";
    default: return "unknown type";
    }
}

// The stroke's parameter id, which picks its input limits: rod 10, slider 11 or 12 by drive, and
// 13 for every other type.
int strokeParaId(const TConditionJudge& c)
{
    switch (c.TypeID) {
    case 1: return 10;
    case 2: return c.Drive == 2 ? 12 : 11;
    default: return 13;
    }
}

// Rod 2, slider with the second drive 2, every other combination 3, so valid Mounting values run
// from 0 to count - 1.
int mountingCount(const TConditionJudge& c)
{
    if (c.TypeID == 1) return 2;
    if (c.TypeID == 2 && c.Drive == 2) return 2; // the second drive has no vertical mounting
    return 3;
}

QString quoted(const QString& text)
{
    return '"' + EchoText(text) + '"';
}

// Uses the C locale, so the messages use a dot for decimals whatever the system locale.
QString number(double x)
{
    return FormatShortest(x, QLocale::c());
}

} // namespace

QList<TConditionInput> ShownConditionInputs(const TConditionJudge& c)
{
    // Choices that fail give no inputs at all.
    if (!CheckConditionChoices(c)) return {};
    QList<TConditionInput> in;
    auto add = [&](const char* key, int paraId, double value) {
        in.append({QString::fromLatin1(key), paraId, value});
    };
    add("Stroke", strokeParaId(c), c.Stroke);
    add("StrokeStd", strokeParaId(c), c.StrokeStd);
    add("Temperature", 20, c.Temperature);
    const bool horizontal = c.Mounting == 0;
    // Case 6 (slider pushing) cannot get past the choice check and, like 0, adds no case inputs. L
    // is shown only for the rod's second guide choice with mounting 0.
    switch (ConditionCase(c)) {
    case 1:
    case 2:
        add("m", 30, c.m);
        add("V", 40, c.V);
        if (ConditionCase(c) == 2 && horizontal) add("L", 110, c.L);
        break;
    case 3:
    case 4:
    case 8:
        add("F", 70, c.F);
        add("m_jig", 90, c.m_jig);
        add("Time_Ratio", 100, c.Time_Ratio);
        if (ConditionCase(c) == 4 && horizontal) add("L", 110, c.L);
        add("V", 40, c.V);
        break;
    case 5:
    case 7:
        add("m", 30, c.m);
        add("V", 40, c.V);
        add("Lx", 120, c.Lx);
        add("Ly", 130, c.Ly);
        add("Lz", 140, c.Lz);
        break;
    default: break;
    }
    // Every case ends with acceleration and deceleration, after stroke, standard stroke and
    // temperature at the start.
    add("a1", 50, c.a1);
    add("a2", 60, c.a2);
    return in;
}

std::expected<void, QString> CheckConditionChoices(const TConditionJudge& c)
{
    // Rules are tested in this order and the first one broken gives the message; the known-series
    // check comes before the type match, so an unknown code is reported as unknown.
    if (c.TypeID < 1 || c.TypeID > 3)
        return std::unexpected(
            QStringLiteral("TypeID: %1 is no actuator type; 1 rod, 2 slider, 3 slide table").arg(c.TypeID));
    if (TypeOfSeries(c.Series) == 0)
        return std::unexpected("Series: unknown series " + quoted(c.Series) +
                               "; the series are QDR, QDS, QDT");
    if (TypeOfSeries(c.Series) != c.TypeID)
        return std::unexpected(QStringLiteral("Series: %1 is no series of type %2 (%3), whose series is %4")
                                   .arg(c.Series)
                                   .arg(c.TypeID)
                                   .arg(QLatin1String(typeName(c.TypeID)), SeriesOfType(c.TypeID)));
    if (c.Use > 1)
        return std::unexpected(QStringLiteral("Use: %1 is no use; 0 positioning, 1 pushing").arg(c.Use));
    if (c.TypeID == 2 && c.Use != 0)
        return std::unexpected(QStringLiteral("Use: the slider is offered for positioning (0) only"));
    if (c.TypeID == 1 && c.Guide > 1)
        return std::unexpected(
            QStringLiteral("Guide: %1 is no guide choice; 0 first, 1 second").arg(c.Guide));
    if (c.TypeID == 2 && c.Drive != 1 && c.Drive != 2)
        return std::unexpected(
            QStringLiteral("Drive: %1 is no drive choice; 1 first, 2 second").arg(c.Drive));
    const int mountings = mountingCount(c);
    // Mounting is unsigned, so only the upper bound needs testing; a slider on the second drive
    // with Mounting 2 is refused here.
    if (c.Mounting >= mountings)
        return std::unexpected(
            QStringLiteral("Mounting: %1 is not offered for this type, use and drive; 0 to %2")
                .arg(c.Mounting)
                .arg(mountings - 1));
    return {};
}

std::expected<void, QString> CheckConditionLimits(const TUnitManage& units, const TConditionJudge& c)
{
    if (auto choices = CheckConditionChoices(c); !choices) return choices;
    for (const TConditionInput& in : ShownConditionInputs(c)) {
        // The engine judges these against the product itself (codes 1 and 10).
        if (in.Key == QLatin1String("Temperature") || in.Key == QLatin1String("Time_Ratio")) continue;
        const TSinglePara* para = units.FindParameter(Family, in.ParaId);
        if (!para || para->Units.isEmpty())
            return std::unexpected(
                in.Key +
                QStringLiteral(": the unit data have no input limits (parameter %1)").arg(in.ParaId));
        // ParaId / 10 is passed as it stands, so 110 gives 11; the unit at index Default holds the
        // limits.
        const int at = units.ChooseShownUnit(*para, 0, Family, in.ParaId / 10).Default;
        if (at < 0 || at >= para->Units.size())
            return std::unexpected(
                in.Key +
                QStringLiteral(": the unit data have no default unit (parameter %1)").arg(in.ParaId));
        const TSinglePop& unit = para->Units[at];
        const std::optional<bool> within =
            WithinConfine(in.Value, unit.InputMin, unit.InputMax, unit.Confine);
        if (!within || *within) continue; // a unit without a limit rule takes any value, as on the screen
        // The signs come from RangeSigns for Confine + 1 and sit between the limits and the key,
        // in the form "min a key b max unit".
        const auto [a, b] = RangeSigns(unit.Confine + 1);
        const QString unitName = unit.Unit ? ' ' + unit.Unit->UnitName : QString();
        return std::unexpected(
            QStringLiteral("%1: %2 is out of range; the input must be %3 %4 %1 %5 %6%7")
                .arg(in.Key, number(in.Value), number(unit.InputMin), a, b, number(unit.InputMax), unitName));
    }
    return {};
}

std::expected<void, QString> CheckSeriesInCatalogue(TDM& dm, const TConditionJudge& c)
{
    // Looks the series up among the distinct series of the record's own type, so a known code
    // missing from the catalogue fails here even though the choice check passed.
    DataTable t;
    if (!dm.RunCommand(SeriesOfTypeSql(c.TypeID), t))
        return std::unexpected(QStringLiteral("Series: the catalogue (table Actuator) cannot be read"));
    for (t.first(); !t.eof(); t.next())
        if (t.asString("Series") == c.Series) return {};
    // One arg() call: a "%2" inside the quoted text must stay as it is.
    return std::unexpected(
        QStringLiteral("Series: the catalogue has no series %1 of type %2 (%3)")
            .arg(quoted(c.Series), QString::number(c.TypeID), QLatin1String(typeName(c.TypeID))));
}

std::expected<void, QString> CheckModelInCatalogue(TDM& dm, const TConditionJudge& c, const QString& model)
{
    if (model.trimmed().isEmpty()) return std::unexpected(QStringLiteral("model: no model number given"));
    DataTable t;
    if (!dm.RunCommand(ModelRowSql(model), t))
        return std::unexpected(QStringLiteral("model: the catalogue (table Actuator) cannot be read"));
    if (t.isEmpty()) return std::unexpected("model " + quoted(model) + ": not in the catalogue");
    // Every row with the model number must match the conditions' type and series; the first row
    // that differs gives the message.
    for (t.first(); !t.eof(); t.next()) {
        const int type = t.asInteger("TypeID");
        const QString series = t.asString("Series");
        if (type != c.TypeID || series != c.Series)
            return std::unexpected(
                QStringLiteral(
                    "model %1: a model of series %2, type %3 (%4); the conditions are for series %5, "
                    "type %6 (%7)")
                    .arg(quoted(model), quoted(series), QString::number(type), QLatin1String(typeName(type)),
                         quoted(c.Series), QString::number(c.TypeID), QLatin1String(typeName(c.TypeID))));
    }
    return {};
}

std::expected<void, QString> CheckConditions(TDM& dm, const TUnitManage& units, const TConditionJudge& c)
{
    // CheckConditionLimits repeats the choice check; the catalogue is read only for choices that
    // passed.
    if (auto r = CheckConditionChoices(c); !r) return r;
    if (auto r = CheckSeriesInCatalogue(dm, c); !r) return r;
    return CheckConditionLimits(units, c);
}

} // namespace sizing
