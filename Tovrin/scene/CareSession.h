#pragma once

#include "model/PetMotion.h"
#include "scene/CarePhase.h"

#include <QPointF>

// One running care visit: where the pet came from, where it eats or drinks,
// how far along it is and how much is left in the bowl.
struct CareSession {
    PetMotion kind = PetMotion::eat; // eat or drink
    QPointF home;                    // the rig's position when the visit began
    double targetX = 0;              // where the pet stands at the bowl
    CarePhase phase = CarePhase::approach;
    double elapsed = 0;   // seconds in this phase (the puppy: since the visit began)
    double remaining = 1; // share of food or water left, 1 to 0
    double travelled = 0; // points walked in this phase
};
