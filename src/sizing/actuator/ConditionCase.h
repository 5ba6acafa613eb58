#pragma once

#include "sizing/actuator/ConditionJudge.h"

#include <QString>

namespace sizing {

// The series code of an actuator type: TypeID 1 (rod) "QDR", 2 (slider)
// "QDS", 3 (slide table) "QDT"; empty for any other number.
QString SeriesOfType(int typeId);
// The type of a series code, 1 to 3; 0 for any other text.
int TypeOfSeries(const QString& series);

// The condition case 1 to 8 of the condition screen, from the type, the use
// and the guide choice: 1 rod positioning with the first guide choice, 2 rod
// positioning with the second, 3 rod pushing with the first, 4 rod pushing
// with the second, 5 slider positioning, 6 slider pushing (not offered),
// 7 slide-table positioning, 8 slide-table pushing. The guide choice counts
// for the rod type only. It picks the mounting pictures and the inputs of the
// condition screen and the condition block of the result page.
//
// 0 (no case) when TypeID is not 1 to 3 or Use is neither 0 nor 1.
int ConditionCase(int typeId, int use, int guide);
// The same from the record's TypeID, Use and Guide.
int ConditionCase(const TConditionJudge& record);

} // namespace sizing
