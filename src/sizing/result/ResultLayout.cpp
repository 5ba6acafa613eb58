/*
 * Decides what the actuator result page's condition block lists and which message each result
 * row's explanation button gives, from the condition record. ConditionLines joins a fixed head, a
 * middle that depends on the case and a fixed tail. ConditionLineName and ConditionLineNumber map
 * a line to its stable name and to the record field it shows.
 */
#include "sizing/result/ResultLayout.h"

namespace sizing {

QList<TConditionLine> ConditionLines(int conditionCase, int mounting)
{
    using L = TConditionLine;
    // The pushing lines and the overhangs are kept as groups, so every case inserts them together
    // and in the same order.
    const QList<L> pushingLines{L::PushingForce, L::JigMass, L::DutyRatio};
    const QList<L> overhangs{L::Lx, L::Ly, L::Lz};
    QList<L> between; // guide or drive
    QList<L> load;
    // Cases 7 and 8 leave between empty, so their blocks go straight from application to mounting.
    switch (conditionCase) {
    case 1:
        between = {L::Guide};
        load = {L::WorkMass, L::Speed};
        break;
    case 2:
        between = {L::Guide};
        load = {L::WorkMass, L::Speed};
        // Only mounting 0 adds distance L after speed. For example, case 2 with mounting 0 lists
        // WorkMass, Speed, L.
        if (mounting == 0) load << L::L;
        break;
    case 3:
        between = {L::Guide};
        load = pushingLines;
        load << L::Speed;
        break;
    case 4:
        between = {L::Guide};
        load = pushingLines;
        // Here L comes between the pushing group and speed, unlike case 2, where it follows speed.
        if (mounting == 0) load << L::L;
        load << L::Speed;
        break;
    case 5:
        between = {L::Drive};
        load = {L::WorkMass, L::Speed};
        load << overhangs;
        break;
    case 7:
        load = {L::WorkMass, L::Speed};
        load << overhangs;
        break;
    case 8:
        load = pushingLines;
        load << L::Speed;
        break;
    default:
        // No layout of its own: the design order with every line.
        between = {L::Guide, L::Drive};
        load = pushingLines;
        load << L::L << L::WorkMass << L::Speed;
        load << overhangs;
        break;
    }
    // For example, case 1 yields Type, Application, Guide, Mounting, Stroke, Temperature,
    // WorkMass, Speed, Acceleration, Deceleration, Voltage, MotorType.
    QList<L> lines{L::Type, L::Application};
    lines << between;
    lines << L::Mounting << L::Stroke << L::Temperature;
    lines << load;
    lines << L::Acceleration << L::Deceleration << L::Voltage << L::MotorType;
    return lines;
}

QString ConditionLineName(TConditionLine line)
{
    switch (line) {
    case TConditionLine::Type: return QStringLiteral("Type");
    case TConditionLine::Application: return QStringLiteral("Application");
    case TConditionLine::Guide: return QStringLiteral("Guide");
    case TConditionLine::Drive: return QStringLiteral("Drive");
    case TConditionLine::Mounting: return QStringLiteral("Mounting");
    case TConditionLine::Stroke: return QStringLiteral("Stroke");
    case TConditionLine::Temperature: return QStringLiteral("Temperature");
    case TConditionLine::PushingForce: return QStringLiteral("PushingForce");
    case TConditionLine::JigMass: return QStringLiteral("JigMass");
    case TConditionLine::DutyRatio: return QStringLiteral("DutyRatio");
    case TConditionLine::L: return QStringLiteral("L");
    case TConditionLine::WorkMass: return QStringLiteral("WorkMass");
    case TConditionLine::Speed: return QStringLiteral("Speed");
    case TConditionLine::Lx: return QStringLiteral("Lx");
    case TConditionLine::Ly: return QStringLiteral("Ly");
    case TConditionLine::Lz: return QStringLiteral("Lz");
    case TConditionLine::Acceleration: return QStringLiteral("Acceleration");
    case TConditionLine::Deceleration: return QStringLiteral("Deceleration");
    case TConditionLine::Voltage: return QStringLiteral("Voltage");
    case TConditionLine::MotorType: return QStringLiteral("MotorType");
    }
    return {};
}

std::optional<double> ConditionLineNumber(TConditionLine line, const TConditionJudge& c)
{
    switch (line) {
    case TConditionLine::Stroke: return c.Stroke;
    case TConditionLine::Temperature: return c.Temperature;
    case TConditionLine::PushingForce: return c.F;
    case TConditionLine::JigMass: return c.m_jig;
    case TConditionLine::L: return c.L;
    case TConditionLine::WorkMass: return c.m;
    case TConditionLine::Speed: return c.V;
    case TConditionLine::Lx: return c.Lx;
    case TConditionLine::Ly: return c.Ly;
    case TConditionLine::Lz: return c.Lz;
    case TConditionLine::Acceleration: return c.a1;
    case TConditionLine::Deceleration: return c.a2;
    // Type, Application, Guide, Drive, Mounting, DutyRatio, Voltage and MotorType give no number.
    default: return std::nullopt;
    }
}

TExplanation ExplanationFor(int row, const TConditionJudge& c)
{
    // Only TypeID 1, 2 and 3 set one of these flags, and only Use 0 counts as transfer; any other
    // values match none of them.
    const bool rod = c.TypeID == 1;
    const bool slider = c.TypeID == 2;
    const bool table = c.TypeID == 3;
    const bool transfer = c.Use == 0;
    switch (row) {
    case 1: return {QStringLiteral("MSGExplaintion1")};
    case 2: return {QStringLiteral("MSGExplaintion2")};
    case 3: return {QStringLiteral("MSGExplaintion3")};
    case 4:
        // Where the allowable mass comes from a curve the motor type decides
        // what can be said about it.
        if ((rod && transfer && c.Mounting == 1) || slider || (table && transfer && c.Mounting == 2)) {
            if (c.MotorTypeID == 0) return {QStringLiteral("MSGExplaintion4")};
            if (c.MotorTypeID == 1) return {QStringLiteral("MSGExplaintion5")};
            return {};
        }
        // Outside those cases, row 4 gives MSGExplaintion5 whatever the motor type.
        return {QStringLiteral("MSGExplaintion5")};
    case 5: return {transfer ? QStringLiteral("MSGExplaintion6") : QStringLiteral("MSGExplaintion7")};
    case 6: return {QStringLiteral("MSGExplaintion8")};
    case 7: return {QStringLiteral("MSGExplaintion10")};
    case 8:
        if (c.Series == QLatin1String("QDS")) return {QStringLiteral("MSGExplaintion11")};
        // Any series other than QDS gets this key, and its box is titled with the general caption.
        return {QStringLiteral("MSGExplaintion12"), true};
    // With mounting 0, row 9 shares MSGExplaintion8 with row 6.
    case 9: return {c.Mounting != 0 ? QStringLiteral("MSGExplaintion9") : QStringLiteral("MSGExplaintion8")};
    default: return {};
    }
}

} // namespace sizing
