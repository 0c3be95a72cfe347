// The simulation's report of what a character controller ran into while moving. A hit is kept only when a component
// of the controller's game object handles "OnControllerColliderHit"; the controller component reads the hits. The
// collider is held by instance ID, so that one destroyed before the hits are read reads as none. Main thread only.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Objects/InstanceID.h"

#include <vector>

class Collider;
class GameObject;

struct ControllerHit
{
    InstanceID collider = kNoInstanceID;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0.0f;
};

class ControllerHitReport
{
public:
    // A shape hit; the point comes in double precision. Answers 0: the simulation takes no further action.
    int OnShapeHit(const GameObject* controller, const Collider* collider, const double point[3],
                   const Vector3f& normal, const Vector3f& moveDirection, float moveLength);
    // A controller hitting another controller; nothing is kept. Answers 0.
    int OnControllerHit() { return 0; }

    std::vector<ControllerHit>& GetHits() { return m_Hits; }

private:
    std::vector<ControllerHit> m_Hits;
};

ControllerHitReport& GetControllerHitReport();
