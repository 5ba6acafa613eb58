#pragma once

#include <QString>

namespace sizing {

// The gripper use conditions, in the base units of the unit scheme (mm, kg,
// N). The context holds the current conditions; the engine works on copies.
struct TGurippaCondition {
    QString Series;            // "QDPA", "QDPC" or "QDPB"
    double Stroke = 0;         // stroke needed, mm
    bool UseFriction = false;  // true: the force comes from Mass and Friction; false: it is Grasp
    double Mass = 0;           // work mass, kg
    double Friction = 0;       // friction coefficient between fingers and work
    double Grasp = 0;          // gripping force entered directly, N
    double GraspPoint = 0;     // gripping point distance L, mm
    double Overhang = 0;       // overhang H, mm; 0 for "QDPB"
    double Fv = 0;             // vertical external load, N; 0 when not given
    double MP_F = 0, MP_L = 0; // pitch moment: force N, arm mm
    double MY_F = 0, MY_H = 0; // yaw moment: force N, arm mm
    double MR_F = 0, MR_L = 0; // roll moment: force N, arm mm
    QString Model;             // model number chosen in check mode
};

} // namespace sizing
