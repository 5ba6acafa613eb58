#pragma once

#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/result/ResultLayout.h"
#include "sizing/result/ResultRow.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace sizing {

class TXMLLan;

// The screen family whose parameters the actuator screens are bound to.
inline constexpr int ActuatorFamily = 1;

// How a unit button of the actuator result page is bound: the item its unit
// is looked up by in a unit scheme, and the parameter whose units it offers.
// A binding without a parameter stands for a field without unit button.
struct TUnitBinding {
    int Item = 0;
    int ParaId = 0;
    bool IsBound() const { return ParaId != 0; }
    bool operator==(const TUnitBinding&) const = default;
};

// The working values of the result page, in the order of TWorkingValues.
enum class TWorkingField { Acceleration, Deceleration, Stroke, Speed, StartPoint, PushingSpeed };
// The motion times of the result page.
enum class TTimeField { T1, T2, T3, T5, T };

// Row 1 to 9: item 900 to 908, the row's parameter ResultRowUnitList (the
// bound fields of the row take the same binding). Unbound for other numbers.
TUnitBinding RowBinding(int row);
// Items 17 to 22, parameter ten times the item (bound to the combo boxes).
TUnitBinding WorkingBinding(TWorkingField field);
// The numeric lines of the condition block: items 909 to 921 with their
// parameters (the duty ratio's button too, although its text is written
// without conversion). Unbound for the text lines and the voltage.
TUnitBinding ConditionBinding(TConditionLine line);
// Items 922 to 926, parameter 970.
TUnitBinding TimeBinding(TTimeField field);

// A parameter and the positions in its Units of the unit a button shows and
// of the parameter's default unit. Para points into the unit manager: it is
// good until the manager's parameter list is reloaded.
struct TBoundUnit {
    const TSinglePara* Para = nullptr;
    TShownUnit Index;

    const TSinglePop* Shown() const;
    const TSinglePop* Default() const;
    // The unit as a result row is formatted in.
    TRowUnit RowUnit() const { return {Shown(), Default()}; }
};

// The unit a button shows right after it was bound (family ActuatorFamily
// unless given): the unit the scheme names for the binding's item, else the
// parameter's default unit (TUnitManage::ChooseShownUnit from a new button).
// With unitIndex the button shows that one of the parameter's units instead
// (as after unit clicks); the default unit stays. Nothing when the unit
// manager lacks the parameter (the family's parameters are loaded by
// LoadSeriesParameters) or unitIndex is not a position of its units.
std::optional<TBoundUnit> BoundUnit(const TUnitManage& units, int schemeId, TUnitBinding binding,
                                    std::optional<int> unitIndex = std::nullopt, int family = ActuatorFamily);

// The caption of a unit button: the language's name of the unit (data group
// "UnitCategory", entry "UnitName" + category id + unit id), else the
// database's name; empty for a unit without category or unit entry.
QString UnitCaption(const TSinglePop& unit, const TXMLLan* lan);

// x (default unit) in the shown unit of the parameter; x itself when either
// position is not one of its units or both are the same.
double ValueInShownUnit(const TSinglePara& para, int shownIndex, int defaultIndex, double x);

// The text a unit button writes when its field is given x (default unit):
// x in the shown unit, fixed with that unit's Avail_DecPoint places. Empty
// when either position is not one of the parameter's units.
QString ShownValueText(const TSinglePara& para, int shownIndex, int defaultIndex, double x,
                       const QLocale& locale = QLocale());
QString ShownValueText(const TBoundUnit& unit, double x, const QLocale& locale = QLocale());
// The text a unit button writes after switching to the unit at shownIndex
// (curNum in the default unit): fixed with the unit's places, but back in
// the default unit (of a parameter whose default is not its first unit) at
// most 4 significant digits.
QString SwitchedValueText(const TSinglePara& para, int shownIndex, int defaultIndex, double curNum,
                          const QLocale& locale = QLocale());

// A unit caption and a value text as a field and its button show them.
struct TShownText {
    QString Unit;
    QString Value;
};

// x (default unit) as the field bound with `binding` shows it, in the
// scheme's unit or the unit at unitIndex (see BoundUnit). Nothing for an
// unbound field or a parameter the unit manager lacks.
std::optional<TShownText> ShownText(const TUnitManage& units, const TXMLLan* lan, int schemeId,
                                    TUnitBinding binding, double x, const QLocale& locale = QLocale(),
                                    std::optional<int> unitIndex = std::nullopt, int family = ActuatorFamily);

// One line of the condition block as the page fills it. Value is empty
// (nullopt) for a text line whose display text was not given.
struct TShownLine {
    TConditionLine Line = TConditionLine::Type;
    std::optional<QString> Value;
    QString Unit; // the caption of the line's unit button; empty without one
};

// The condition block of a record, top to bottom (ConditionLines of its
// ConditionCase and Mounting): the numeric lines through their unit buttons
// in the scheme's units; the duty ratio in general notation beside its
// button's unit; voltage and motor type as the record holds them; type,
// application, guide, drive and mounting from the condition screen's display
// texts when they are given.
QList<TShownLine> ShownConditionLines(const TUnitManage& units, const TXMLLan* lan, int schemeId,
                                      const TConditionJudge& record, const TActuatorConditionStr* texts,
                                      const QLocale& locale = QLocale());

// Row 8 is a ratio against an allowable 1: its unit is the dimensionless
// unit, whichever unit list its button converts with.
inline constexpr int RatioRow = 8;
// The name of the dimensionless unit (unit category 11, unit 0) in the
// language; "-" without one.
QString DimensionlessUnitName(const TXMLLan* lan);

// The texts of one result row as the page shows them.
struct TShownRow {
    QString Unit;
    QString Value;
    QString Lower;
    QString Upper;
    QString Allowed;
    QString Rate;
    TVerdict Verdict = TVerdict::None;
};

// A worked-out row shown in `unit`: value and range converted together and
// written with the unit's decimals (FormatResultRow), the load factor and
// verdict as they were worked out. A row not worked out keeps its empty texts.
TShownRow ShownRow(const TResultRow& row, const TBoundUnit& unit, const TXMLLan* lan,
                   const QString& rangeSeparator, const QLocale& locale = QLocale());

// The units of the nine rows right after the page bound them in the scheme
// (TResultModel::SetRowUnits before FillResultRows). A row whose parameter
// the unit manager lacks is shown in its default unit with its own decimals.
TRowUnits SchemeRowUnits(const TUnitManage& units, int schemeId);

} // namespace sizing
