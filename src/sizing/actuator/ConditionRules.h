#pragma once

#include "sizing/actuator/ConditionJudge.h"

#include <QList>
#include <QString>
#include <expected>

namespace sizing {

class TDM;
class TUnitManage;

// Rules a condition record must meet before an engine gets it: the choices and
// the numbers the condition screen offers, and a series and model of the
// catalogue. The screen keeps them by what it offers and by the limits of its
// unit buttons; a record from elsewhere (a conditions file) is checked here.
// Every refusal begins with the record's field name and ": ".

// A number the condition screen takes for the record, and the parameter of
// screen family 1 whose input limits hold for it.
struct TConditionInput {
    QString Key; // field name of TConditionJudge
    int ParaId = 0;
    double Value = 0;
};

// The numbers the condition screen shows for the record's type, use, guide,
// drive and mounting, top to bottom: stroke (and the standard stroke derived
// from it, under the same parameter: 10 rod, 11 or 12 slider by drive, 13 slide
// table), temperature, then by condition case work mass and speed (1, 2; with
// L when case 2 is horizontal), pushing force, jig mass, duty ratio and speed
// (3, 4; with L when case 4 is horizontal; 8), work mass, speed and the three
// overhangs (5, 7); acceleration and deceleration last. Hidden inputs are
// not listed: the engine does not read them. Empty when the type, use or
// drive is none the screen offers (CheckConditionChoices tells which).
QList<TConditionInput> ShownConditionInputs(const TConditionJudge& c);

// The choices the screen offers: TypeID 1 to 3 with its series code; Use 0 or
// 1, the slider positioning only; Guide 0 or 1 (rod); Drive 1 or 2 (slider);
// Mounting an index of the mounting list of type, use and drive (two entries
// for the rod and for the slider's second drive, else three).
std::expected<void, QString> CheckConditionChoices(const TConditionJudge& c);

// Every shown input against the limits (InputMin, InputMax, Confine) of its
// parameter's default unit, as a unit button tests the value it holds. The
// temperature and the duty ratio are left to the engine, which answers them
// with its own codes (1 and 10). The unit manager must have the family's
// parameters loaded (LoadSeriesParameters(1)); an input whose parameter is
// missing is refused, since nothing bounds it.
std::expected<void, QString> CheckConditionLimits(const TUnitManage& units, const TConditionJudge& c);

// The record's Series is a series of its TypeID in table Actuator.
std::expected<void, QString> CheckSeriesInCatalogue(TDM& dm, const TConditionJudge& c);

// The model number names rows of table Actuator, all of the record's TypeID
// and Series. The refusal begins with "model " instead of a field name.
std::expected<void, QString> CheckModelInCatalogue(TDM& dm, const TConditionJudge& c, const QString& model);

// CheckConditionChoices, CheckSeriesInCatalogue, CheckConditionLimits, in this order.
std::expected<void, QString> CheckConditions(TDM& dm, const TUnitManage& units, const TConditionJudge& c);

} // namespace sizing
