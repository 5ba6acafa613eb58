/*
 * Turns the unit buttons of the actuator result page into captions and value texts. Each field
 * maps to a TUnitBinding, which pairs a scheme item with a parameter id. BoundUnit resolves that
 * binding against the unit manager into a TBoundUnit: the parameter plus the shown and default
 * positions in its Units. The text helpers then convert a default-unit value into the shown unit
 * and format it. ShownText, ShownConditionLines, ShownRow and SchemeRowUnits chain these steps for
 * single fields, the condition block, result rows and the nine row units. Every position lookup
 * goes through unitAt, so a position outside a parameter's Units yields an empty text or no
 * binding.
 */
#include "sizing/result/ResultUnits.h"

#include "sizing/actuator/ConditionCase.h"
#include "sizing/core/NumberText.h"
#include "sizing/locale/UnitText.h"
#include "sizing/locale/XMLLan.h"

namespace sizing {

namespace {

// A unit switch back to the default unit writes at most this many digits.
constexpr int SwitchDigits = 4;

// Bounds-checked lookup shared by every helper here: it gives null for a negative position or one
// at or past the end, so callers test the pointer instead of the index.
const TSinglePop* unitAt(const TSinglePara& para, int index)
{
    return index >= 0 && index < para.Units.size() ? &para.Units[index] : nullptr;
}

} // namespace

TUnitBinding RowBinding(int row)
{
    // Rows outside 1..9 get a default binding with ParaId 0, which IsBound treats as no unit
    // button.
    if (row < 1 || row > 9) return {};
    // Items run consecutively from 900: row 1 gives item 900 and row 9 gives item 908.
    return {900 + row - 1, ResultRowUnitList(row)};
}

TUnitBinding WorkingBinding(TWorkingField field)
{
    // The item follows the enum order from 17: Acceleration gives item 17 and parameter 170, and
    // PushingSpeed, the sixth field, gives item 22 and parameter 220.
    const int item = 17 + int(field);
    return {item, item * 10};
}

TUnitBinding ConditionBinding(TConditionLine line)
{
    // Items are consecutive from 909 in case order, but several lines share one parameter and so
    // offer the same unit list: Stroke, L, Lx, Ly and Lz all use 940, and JigMass and WorkMass
    // both use 920.
    switch (line) {
    case TConditionLine::Stroke: return {909, 940};
    case TConditionLine::Temperature: return {910, 950};
    case TConditionLine::PushingForce: return {911, 930};
    case TConditionLine::JigMass: return {912, 920};
    case TConditionLine::DutyRatio: return {913, 960};
    case TConditionLine::L: return {914, 940};
    case TConditionLine::WorkMass: return {915, 920};
    case TConditionLine::Speed: return {916, 910};
    case TConditionLine::Lx: return {917, 940};
    case TConditionLine::Ly: return {918, 940};
    case TConditionLine::Lz: return {919, 940};
    case TConditionLine::Acceleration: return {920, 900};
    case TConditionLine::Deceleration: return {921, 900};
    // Every line without a case, the text lines and Voltage included, gets an unbound binding.
    default: return {};
    }
}

TUnitBinding TimeBinding(TTimeField field)
{
    // T1 gives item 922 and T, the fifth field, gives item 926; all five share parameter 970.
    return {922 + int(field), 970};
}

const TSinglePop* TBoundUnit::Shown() const
{
    // Null when no parameter is bound or the shown position is not one of the parameter's Units.
    return Para ? unitAt(*Para, Index.Shown) : nullptr;
}

const TSinglePop* TBoundUnit::Default() const
{
    return Para ? unitAt(*Para, Index.Default) : nullptr;
}

std::optional<TBoundUnit> BoundUnit(const TUnitManage& units, int schemeId, TUnitBinding binding,
                                    std::optional<int> unitIndex, int family)
{
    // An unbound field never reaches the unit manager.
    if (!binding.IsBound()) return std::nullopt;
    const TSinglePara* para = units.FindParameter(family, binding.ParaId);
    // A parameter with no units has no default either, so it is treated like a missing one.
    if (!para || para->Units.isEmpty()) return std::nullopt;
    TBoundUnit b;
    b.Para = para;
    // The scheme chooses first; an explicit unitIndex below overrides only Shown, so Default keeps
    // the position chosen here.
    b.Index = units.ChooseShownUnit(*para, schemeId, family, binding.Item);
    if (unitIndex) {
        // An out-of-range unitIndex rejects the whole binding instead of falling back to the
        // scheme's choice.
        if (!unitAt(*para, *unitIndex)) return std::nullopt;
        b.Index.Shown = *unitIndex;
    }
    return b;
}

QString UnitCaption(const TSinglePop& unit, const TXMLLan* lan)
{
    // Both pointers are dereferenced below, so a unit lacking either one gives an empty caption.
    if (!unit.Category || !unit.Unit) return {};
    if (lan) {
        // The key is the two ids' decimal texts joined without a separator: category 3 and unit 12
        // give "312".
        const QString index = QString::number(unit.Category->CategoryId) + QString::number(unit.Unit->UnitId);
        const auto text = lan->DataText(QStringLiteral("UnitCategory"), index, QStringLiteral("UnitName"));
        // A language file without the unit still names it: the database's own name.
        if (text && !text->isEmpty()) return *text;
    }
    return unit.Unit->UnitName;
}

double ValueInShownUnit(const TSinglePara& para, int shownIndex, int defaultIndex, double x)
{
    const TSinglePop* cur = unitAt(para, shownIndex);
    const TSinglePop* def = unitAt(para, defaultIndex);
    // With equal or invalid positions the value passes through unchanged, so 5.0 stays 5.0.
    if (!cur || !def || shownIndex == defaultIndex) return x;
    // Position 0 is converted to with ToBase from the default unit; any other target position
    // converts from the default unit through Convert.
    return shownIndex != 0 ? TUnitManage::Convert(*def, *cur, x) : TUnitManage::ToBase(*def, x);
}

QString ShownValueText(const TSinglePara& para, int shownIndex, int defaultIndex, double x,
                       const QLocale& locale)
{
    const TSinglePop* cur = unitAt(para, shownIndex);
    // The default position is checked here as well: ValueInShownUnit would otherwise return x
    // unconverted, and it would then be written with the shown unit's places.
    if (!cur || !unitAt(para, defaultIndex)) return {};
    // The decimal places come from the shown unit's Avail_DecPoint, not from the default unit's.
    return FormatFixed(ValueInShownUnit(para, shownIndex, defaultIndex, x), cur->Avail_DecPoint, locale);
}

QString ShownValueText(const TBoundUnit& unit, double x, const QLocale& locale)
{
    // A TBoundUnit with no parameter gives an empty text.
    if (!unit.Para) return {};
    return ShownValueText(*unit.Para, unit.Index.Shown, unit.Index.Default, x, locale);
}

QString SwitchedValueText(const TSinglePara& para, int shownIndex, int defaultIndex, double curNum,
                          const QLocale& locale)
{
    const TSinglePop* cur = unitAt(para, shownIndex);
    const TSinglePop* def = unitAt(para, defaultIndex);
    if (!cur || !def) return {};
    // With the default at position 0, curNum is already a base value and only needs writing in the
    // shown unit.
    if (defaultIndex == 0) return TUnitManage::FormatFromBase(*cur, curNum, locale);
    // Switching back to the default unit writes curNum in general notation with at most
    // SwitchDigits significant digits, not with the unit's fixed places.
    if (defaultIndex == shownIndex) return FormatGeneral(curNum, SwitchDigits, locale);
    // Otherwise curNum goes from the default unit to base first, and FormatFromBase then writes it
    // in the shown unit.
    return TUnitManage::FormatFromBase(*cur, TUnitManage::ToBase(*def, curNum), locale);
}

std::optional<TShownText> ShownText(const TUnitManage& units, const TXMLLan* lan, int schemeId,
                                    TUnitBinding binding, double x, const QLocale& locale,
                                    std::optional<int> unitIndex, int family)
{
    const std::optional<TBoundUnit> b = BoundUnit(units, schemeId, binding, unitIndex, family);
    if (!b) return std::nullopt;
    // Caption and value both use the unit BoundUnit settled on, so an explicit unitIndex changes
    // both of them together.
    return TShownText{UnitCaption(*b->Shown(), lan), ShownValueText(*b, x, locale)};
}

QList<TShownLine> ShownConditionLines(const TUnitManage& units, const TXMLLan* lan, int schemeId,
                                      const TConditionJudge& c, const TActuatorConditionStr* texts,
                                      const QLocale& locale)
{
    using L = TConditionLine;
    QList<TShownLine> out;
    // The lines and their order come from ConditionLines for the record's case and mounting; each
    // line yields exactly one TShownLine, in that order.
    for (const L line : ConditionLines(ConditionCase(c), c.Mounting)) {
        TShownLine shown;
        shown.Line = line;
        const TUnitBinding binding = ConditionBinding(line);
        // No unitIndex is passed, so the condition block always shows the scheme's units.
        const std::optional<TBoundUnit> unit = BoundUnit(units, schemeId, binding);
        if (unit) shown.Unit = UnitCaption(*unit->Shown(), lan);
        // The branches are tried in order: a line with a number wins, then the record's duty
        // ratio, voltage and motor type, then the display texts.
        if (const std::optional<double> x = ConditionLineNumber(line, c)) {
            // A button without its parameter leaves its field as it was: empty.
            shown.Value = unit ? ShownValueText(*unit, *x, locale) : QString();
        }
        else if (line == L::DutyRatio) {
            // Reached only when ConditionLineNumber gives no number for the duty ratio; Time_Ratio
            // is then written as is, without unit conversion.
            shown.Value = GeneralNumber(c.Time_Ratio, locale);
        }
        else if (line == L::Voltage) {
            shown.Value = c.Voltage;
        }
        else if (line == L::MotorType) {
            shown.Value = c.MotorType;
        }
        else if (texts) {
            // Reached only when texts is given; with texts null, or for a line missing from this
            // switch, Value stays nullopt rather than an empty string.
            switch (line) {
            case L::Type: shown.Value = texts->TypeText; break;
            case L::Application: shown.Value = texts->UseText; break;
            case L::Guide: shown.Value = texts->GuideText; break;
            case L::Drive: shown.Value = texts->DriveText; break;
            case L::Mounting: shown.Value = texts->MountingText; break;
            default: break;
            }
        }
        out << shown;
    }
    return out;
}

QString DimensionlessUnitName(const TXMLLan* lan)
{
    // Uses the same data group and entry as UnitCaption with a fixed index, and falls back to a
    // dash when there is no language or its text is empty.
    if (lan)
        if (const auto name = lan->DataText(QStringLiteral("UnitCategory"), QStringLiteral("110"),
                                            QStringLiteral("UnitName"));
            name && !name->isEmpty())
            return *name;
    return QStringLiteral("-");
}

TShownRow ShownRow(const TResultRow& row, const TBoundUnit& unit, const TXMLLan* lan,
                   const QString& rangeSeparator, const QLocale& locale)
{
    // Formatting works on a copy, so the caller's row keeps its unformatted texts.
    TResultRow r = row;
    // A row not worked out (cleared) has nothing to convert.
    if (!r.ValueText.isEmpty()) FormatResultRow(r, unit.RowUnit(), rangeSeparator, locale);
    TShownRow s;
    // The ratio row always gets the dimensionless caption, whatever unit its button has; other
    // rows get the shown unit's caption, or none when the shown position does not resolve.
    if (row.Row == RatioRow)
        s.Unit = DimensionlessUnitName(lan);
    else if (const TSinglePop* shown = unit.Shown())
        s.Unit = UnitCaption(*shown, lan);
    s.Value = r.ValueText;
    s.Lower = r.LowerText;
    s.Upper = r.UpperText;
    s.Allowed = r.AllowedText;
    s.Rate = r.RateText;
    s.Verdict = r.Verdict;
    return s;
}

TRowUnits SchemeRowUnits(const TUnitManage& units, int schemeId)
{
    // Value-initialised, so a row whose binding does not resolve keeps a default TRowUnit.
    TRowUnits out{};
    for (int n = 1; n <= 9; ++n)
        if (const auto b = BoundUnit(units, schemeId, RowBinding(n))) out[std::size_t(n - 1)] = b->RowUnit();
    return out;
}

} // namespace sizing
