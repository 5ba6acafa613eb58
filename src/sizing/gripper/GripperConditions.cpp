/*
 * Maps the gripper condition record to and from JSON and checks a record against the limits the
 * gripper screen applies. A static table of field descriptors, each holding a key, a kind and a
 * pointer to a member of TGurippaCondition, drives the JSON reading, the JSON writing and the list
 * of field names. GripperInputs turns a record into an ordered list of inputs, taking limits from
 * the unit data, from fixed values or from the catalogue table, depending on the mode and series.
 * CheckGripperConditions validates the series first, then the QDPB zero rule, and only then builds
 * the inputs and checks each one's range.
 */
#include "sizing/gripper/GripperConditions.h"

#include "sizing/actuator/ConditionsJson.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/gripper/GripperEngine.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/locale/UnitText.h"

#include <QJsonValue>
#include <QLocale>
#include <cmath>
#include <optional>

namespace sizing {

namespace {

enum class Kind { Real, Bool, Text };

// In the table below, only the member pointer that matches kind is set; the other two stay null.
struct Field {
    const char* name;
    Kind kind;
    double TGurippaCondition::*real = nullptr;
    bool TGurippaCondition::*flag = nullptr;
    QString TGurippaCondition::*text = nullptr;
};

const std::vector<Field>& fields()
{
    using C = TGurippaCondition;
    // This is a function-local static, built once on first use. Its order sets the order of
    // GripperConditionFieldNames and the order in which GripperConditionsToJson inserts the keys.
    static const std::vector<Field> f = {
        {"Series", Kind::Text, nullptr, nullptr, &C::Series},
        {"Stroke", Kind::Real, &C::Stroke},
        {"UseFriction", Kind::Bool, nullptr, &C::UseFriction},
        {"Mass", Kind::Real, &C::Mass},
        {"Friction", Kind::Real, &C::Friction},
        {"Grasp", Kind::Real, &C::Grasp},
        {"GraspPoint", Kind::Real, &C::GraspPoint},
        {"Overhang", Kind::Real, &C::Overhang},
        {"Fv", Kind::Real, &C::Fv},
        {"MP_F", Kind::Real, &C::MP_F},
        {"MP_L", Kind::Real, &C::MP_L},
        {"MY_F", Kind::Real, &C::MY_F},
        {"MY_H", Kind::Real, &C::MY_H},
        {"MR_F", Kind::Real, &C::MR_F},
        {"MR_L", Kind::Real, &C::MR_L},
        {"Model", Kind::Text, nullptr, nullptr, &C::Model},
    };
    return f;
}

const Field* findField(const QString& name)
{
    // A linear, case-sensitive search, so "stroke" is not found.
    for (const Field& f : fields())
        if (name == QLatin1String(f.name)) return &f;
    return nullptr;
}

QString number(double x)
{
    return FormatShortest(x, QLocale::c());
}

// Series offset of the parameters that differ by series ("QDPA" / "QDPC" / "QDPB").
int seriesIndex(const QString& series)
{
    // indexOf is exact and case-sensitive, so "QDPC" gives 1, "QDPB" gives 2, and "qdpa" or an
    // empty text gives -1.
    return int(GripperSeriesCodes().indexOf(series));
}

} // namespace

const QStringList& GripperSeriesCodes()
{
    static const QStringList codes = {QStringLiteral("QDPA"), QStringLiteral("QDPC"), QStringLiteral("QDPB")};
    return codes;
}

const QStringList& GripperConditionFieldNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const Field& f : fields())
            n << QString::fromLatin1(f.name);
        return n;
    }();
    return names;
}

std::expected<TGurippaCondition, QString> GripperConditionsFromJson(const QJsonObject& object)
{
    TGurippaCondition c;
    // The first unknown key or wrongly typed value ends the parse and names the key. Keys that are
    // absent keep the defaults of TGurippaCondition.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Field* f = findField(it.key());
        // Only this message runs the key through EchoText; in the later branches the key has
        // already matched a name in the table.
        if (!f) return std::unexpected(EchoText(it.key()) + QStringLiteral(": unknown key"));
        const QJsonValue v = it.value();
        switch (f->kind) {
        case Kind::Text:
            if (!v.isString())
                return std::unexpected(it.key() + QStringLiteral(": the value must be a text"));
            c.*(f->text) = v.toString();
            break;
        case Kind::Bool:
            if (!v.isBool())
                return std::unexpected(it.key() + QStringLiteral(": the value must be true or false"));
            c.*(f->flag) = v.toBool();
            break;
        case Kind::Real:
            // isDouble holds for every JSON number, so an integer such as 5 is accepted for a real
            // field.
            if (!v.isDouble())
                return std::unexpected(it.key() + QStringLiteral(": the value must be a number"));
            if (!std::isfinite(v.toDouble()))
                return std::unexpected(it.key() + QStringLiteral(": the value is not a finite number"));
            c.*(f->real) = v.toDouble();
            break;
        }
    }
    return c;
}

std::expected<TGurippaCondition, QString> GripperConditionsFromJsonText(const QByteArray& text)
{
    auto object = ConditionsObjectFromJsonText(text);
    if (!object) return std::unexpected(object.error());
    return GripperConditionsFromJson(*object);
}

QJsonObject GripperConditionsToJson(const TGurippaCondition& c)
{
    QJsonObject o;
    // Every field of the table is written, including zero values and empty texts.
    for (const Field& f : fields()) {
        const QString key = QString::fromLatin1(f.name);
        switch (f.kind) {
        case Kind::Text: o.insert(key, c.*(f.text)); break;
        case Kind::Bool: o.insert(key, c.*(f.flag)); break;
        case Kind::Real: o.insert(key, c.*(f.real)); break;
        }
    }
    return o;
}

std::pair<double, double> GripperMassLimits(const QString& series, TGripperMode mode)
{
    if (mode == TGripperMode::Check) return {0.001, 10.0};
    // The heaviest work the largest model of the series holds at a friction coefficient of 0.2.
    switch (seriesIndex(series)) {
    case 0: return {0.001, 2.143};
    case 1: return {0.001, 1.837};
    default: return {0.001, 1.99};
    }
}

std::expected<std::pair<double, double>, QString> GripForceLimits(TDM& dm, const QString& series)
{
    DataTable t;
    if (!dm.RunCommand(GripForceLimitsSql(series), t))
        return std::unexpected(QStringLiteral("Series: the catalogue (table Gurippa) cannot be read: ") +
                               dm.lastError());
    // eof right after the query means no row came back for the series.
    if (t.eof())
        return std::unexpected(
            QStringLiteral("Series: the catalogue has no model of series \"%1\"").arg(EchoText(series)));
    bool minOk = false;
    bool maxOk = false;
    // Only the first row is read. A field that does not convert, such as a null or a text, makes
    // ok false, and the limits are refused.
    const double lo = t.field(QStringLiteral("HD_MIN")).toDouble(&minOk);
    const double hi = t.field(QStringLiteral("HD_MAX")).toDouble(&maxOk);
    if (!minOk || !maxOk || !std::isfinite(lo) || !std::isfinite(hi))
        return std::unexpected(
            QStringLiteral("Grasp: series %1 has no force limits (HD_MIN, HD_MAX)").arg(series));
    return std::pair{lo, hi};
}

std::expected<QList<TGripperInput>, QString> GripperInputs(TDM& dm, const TUnitManage& units,
                                                           const TGurippaCondition& c, TGripperMode mode)
{
    // s is added to the parameter ids that differ by series. Stroke, for example, is 10 for QDPA,
    // 11 for QDPC and 12 for QDPB.
    const int s = seriesIndex(c.Series);
    if (s < 0)
        return std::unexpected(QStringLiteral("Series: unknown series \"%1\"; the series are %2")
                                   .arg(EchoText(c.Series), GripperSeriesCodes().join(QStringLiteral(", "))));
    const bool check = mode == TGripperMode::Check;
    QList<TGripperInput> in;
    QString fault;
    // Limits of the parameter's default unit, replaced where the screen narrows them.
    auto add = [&](const char* key, int paraId, double value,
                   std::optional<std::pair<double, double>> limits) {
        // Once a fault is set, later calls do nothing, so the message names the first input that
        // failed.
        if (!fault.isEmpty()) return;
        const TSinglePara* para = units.FindParameter(GripperFamily, paraId);
        const int at = para && !para->Units.isEmpty()
                           ? units.ChooseShownUnit(*para, 0, GripperFamily, paraId / 10).Default
                           : -1;
        // A missing parameter leaves at as -1, and the test stops there, so para is never
        // dereferenced while null.
        if (at < 0 || at >= para->Units.size()) {
            fault = QLatin1String(key) +
                    QStringLiteral(": the unit data have no input limits (parameter %1)").arg(paraId);
            return;
        }
        const TSinglePop& unit = para->Units[at];
        TGripperInput i{QString::fromLatin1(key), paraId, value, unit.InputMin, unit.InputMax, unit.Confine};
        // Limits given here replace only the unit's minimum and maximum; Confine always comes from
        // the unit data.
        if (limits) std::tie(i.InputMin, i.InputMax) = *limits;
        in.append(i);
    };
    add("Stroke", 10 + s, c.Stroke, std::nullopt);
    if (c.UseFriction) {
        // "QDPB" shares the mass parameter of "QDPA".
        add("Mass", s == 1 ? 21 : 20, c.Mass, GripperMassLimits(c.Series, mode));
        add("Friction", 30, c.Friction, std::nullopt);
    }
    else if (check) {
        add("Grasp", 40, c.Grasp, std::pair{0.1, 1000.0});
    }
    else {
        const auto limits = GripForceLimits(dm, c.Series);
        // A catalogue failure returns at once, ahead of any fault an earlier add may have set.
        if (!limits) return std::unexpected(limits.error());
        add("Grasp", 40, c.Grasp, *limits);
    }
    const auto checkLimits = [&](double upper) {
        // In selection mode, nullopt keeps the unit's own limits. In check mode the range becomes
        // 0 to upper; for GraspPoint that is 0 to 500.
        return check ? std::optional(std::pair{0.0, upper}) : std::nullopt;
    };
    add("GraspPoint", 50 + s, c.GraspPoint, checkLimits(500));
    if (s != 2) {
        add("Overhang", 60 + s, c.Overhang, checkLimits(500));
        add("Fv", 70 + s, c.Fv, checkLimits(1000));
        add("MP_F", 80, c.MP_F, checkLimits(10000));
        add("MP_L", 90, c.MP_L, checkLimits(10000));
        add("MY_F", 100, c.MY_F, checkLimits(10000));
        add("MY_H", 110, c.MY_H, checkLimits(10000));
        add("MR_F", 120, c.MR_F, checkLimits(10000));
        add("MR_L", 130, c.MR_L, checkLimits(10000));
    }
    if (!fault.isEmpty()) return std::unexpected(fault);
    return in;
}

std::expected<void, QString> CheckGripperConditions(TDM& dm, const TUnitManage& units,
                                                    const TGurippaCondition& c, TGripperMode mode)
{
    if (seriesIndex(c.Series) < 0)
        return std::unexpected(QStringLiteral("Series: unknown series \"%1\"; the series are %2")
                                   .arg(EchoText(c.Series), GripperSeriesCodes().join(QStringLiteral(", "))));
    // This check runs before GripperInputs, so a QDPB record with loads is refused without
    // touching the catalogue.
    if (seriesIndex(c.Series) == 2) {
        // The screen has no overhang field and no load page for this series: it takes 0 for each.
        const std::pair<const char*, double> none[] = {
            {"Overhang", c.Overhang}, {"Fv", c.Fv},     {"MP_F", c.MP_F}, {"MP_L", c.MP_L},
            {"MY_F", c.MY_F},         {"MY_H", c.MY_H}, {"MR_F", c.MR_F}, {"MR_L", c.MR_L}};
        for (const auto& [key, value] : none)
            if (value != 0)
                return std::unexpected(
                    QLatin1String(key) +
                    QStringLiteral(": series QDPB takes no overhang and no external load"));
    }
    const auto inputs = GripperInputs(dm, units, c, mode);
    if (!inputs) return std::unexpected(inputs.error());
    for (const TGripperInput& i : *inputs) {
        const std::optional<bool> within = WithinConfine(i.Value, i.InputMin, i.InputMax, i.Confine);
        // When WithinConfine gives no answer, the input passes. Only a definite false refuses it.
        if (!within || *within) continue;
        const auto [a, b] = RangeSigns(i.Confine + 1);
        // Inputs are checked in list order and the first one out of range is reported. The message
        // reads lower limit, sign, key, sign, upper limit, with the two signs from
        // RangeSigns(Confine + 1).
        return std::unexpected(
            QStringLiteral("%1: %2 is out of range; the input must be %3 %4 %1 %5 %6")
                .arg(i.Key, number(i.Value), number(i.InputMin), a, b, number(i.InputMax)));
    }
    return {};
}

} // namespace sizing
