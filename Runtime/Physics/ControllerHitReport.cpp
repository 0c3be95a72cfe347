/*
 * Appends each reported shape hit to one process-wide list, provided that the controller's game
 * object handles the hit message. Hits stay in the order they were reported, and nothing here
 * empties the list.
 */
#include "Physics/ControllerHitReport.h"

#include "Objects/GameObject.h"
#include "Objects/Messages/EngineMessages.h"
#include "Physics/Collider.h"

int ControllerHitReport::OnShapeHit(const GameObject* controller, const Collider* collider, const double point[3],
                                    const Vector3f& normal, const Vector3f& moveDirection, float moveLength)
{
    if (controller == nullptr || !controller->WillHandleMessage(Messages::kOnControllerColliderHit))
        return 0;
    // A hit without a collider is still kept, under kNoInstanceID.
    m_Hits.push_back({collider != nullptr ? collider->GetInstanceID() : kNoInstanceID,
                      {static_cast<float>(point[0]), static_cast<float>(point[1]), static_cast<float>(point[2])},
                      normal,
                      moveDirection,
                      moveLength});
    return 0;
}

ControllerHitReport& GetControllerHitReport()
{
    static ControllerHitReport report;
    return report;
}
