#pragma once

#include <QString>
#include <QtGlobal>

namespace sizing {

// The actuator use and load conditions. Every value is in the default unit of
// its parameter (mm, mm/s, mm/s2, kg, N, degC, %). The context holds the
// current conditions; the engines work on copies.
struct TConditionJudge {
    double Temperature = 0;   // ambient temperature, degC
    qint32 TypeID = 0;        // 1 rod, 2 slider, 3 slide table
    QString Series;           // "QDR", "QDS" or "QDT"
    double Stroke = 0;        // as entered, mm
    double StrokeStd = 0;     // standard stroke matched against column Stroke, mm
    quint8 Use = 0;           // 0 positioning (transfer), 1 pushing
    quint8 Guide = 0;         // rod type: 0 first guide choice, 1 second
    quint8 Drive = 1;         // 1 or 2 (slider type); 1 for the other types
    quint8 Mounting = 0;      // index into the mounting list of type and use
    double V = 0;             // speed, mm/s
    double m = 0;             // work mass, kg
    double L = 0;             // rod type: distance L, mm
    double F = 0;             // pushing force, N
    double m_jig = 0;         // jig mass, kg
    double Time_Ratio = 0;    // duty ratio, %
    double Lx = 0, Ly = 0, Lz = 0; // overhangs of the work's centre of gravity, mm
    double a1 = 0;            // acceleration, mm/s2
    double a2 = 0;            // deceleration, mm/s2
    QString Voltage = "DC24V";
    quint8 MotorTypeID = 0;   // motor type of the model chosen after the selection
    QString MotorType;        // its display name
};

} // namespace sizing
