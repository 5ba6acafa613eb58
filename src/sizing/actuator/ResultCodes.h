#pragma once

namespace sizing {

// What SelectByConditions returns. The condition screen shows the message
// "MSGJUDGE" followed by the code; each code names the first condition that no
// row of table Actuator meets.
namespace JudgeCode {
// Temperature range not readable (missing, or more than one pair), a series
// code other than "QDR", "QDS", "QDT", or a combination of use, guide,
// mounting and drive that the condition screen never offers.
inline constexpr int DatabaseError = -1;
inline constexpr int Ok = 0;
inline constexpr int Temperature = 1;
inline constexpr int Acceleration = 2;
inline constexpr int Deceleration = 3;
inline constexpr int Speed = 4;
// Allowable mass of a vertical rod, any slider, a vertical slide table.
inline constexpr int AllowableMass = 5;
// Allowable horizontal mass of a rod or a slide table.
inline constexpr int HorizontalMass = 6;
// st_max below stroke plus L (rod, second guide choice).
inline constexpr int RodStroke = 7;
inline constexpr int RodEndLoad = 8;
// Rod pushing: jig mass against the curve mass at v_min, or against the rod-end load.
inline constexpr int JigMass = 9;
inline constexpr int DutyRatio = 10;
inline constexpr int PushingForce = 11;
inline constexpr int VerticalPushingForce = 12;
// No row of the series at the standard stroke (rod and slide table; the slider
// chain reaches its first query with the acceleration and reports 2).
inline constexpr int SeriesStroke = 13;
inline constexpr int OverhangLimit = 14;
inline constexpr int LoadFactor = 15;
inline constexpr int VerticalLoadFactor = 16;
} // namespace JudgeCode

// What CheckModel returns; the screen shows "MSGCALJUDGE" followed by the code.
namespace CheckCode {
// Temperature range not readable, or no model number.
inline constexpr int DatabaseError = -1;
inline constexpr int Ok = 0;
inline constexpr int Temperature = 1;
inline constexpr int RodStroke = 2;
inline constexpr int OverhangLimit = 3;
} // namespace CheckCode

} // namespace sizing
