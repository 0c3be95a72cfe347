// Makes its game object a simulated body. The body carries the shapes of the colliders on its game object and below
// it. While the game object is inactive the body leaves the world but keeps its state. The physics manager writes the
// simulated pose back into the transform after each step, parents first, and interpolates or extrapolates between
// steps when asked. A pose a script gives the transform is taken into the body before the next step. Main thread only.
#pragma once

#include "Core/Math/Quaternionf.h"
#include "Core/Math/Vector3f.h"
#include "Objects/Component.h"
#include "Physics/KitOwner.h"

#include <memory>
#include <vector>

struct AnimatorMove;
class btCollisionWorld;
class btCompoundShape;
class btRigidBody;
class Collider;
class Transform;

class Rigidbody final : public Component
{
    DECLARE_OBJECT_CLASS(Rigidbody, Component)

public:
    enum class Interpolation : std::uint8_t
    {
        None = 0,
        Interpolate = 1,
        Extrapolate = 2,
    };

    explicit Rigidbody(MemoryLabel label);

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    void Deactivate(DeactivateMode mode) override;
    void WillDestroy() override;

    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag) { m_Drag = drag; }
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag) { m_AngularDrag = drag; }
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool useGravity);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool isKinematic);
    Interpolation GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(Interpolation mode) { m_Interpolate = mode; }
    // Bits 1 to 3 freeze the position on x, y and z, bits 4 to 6 the rotation about them; no other bit is kept.
    void SetConstraints(int constraints);
    int GetConstraints() const { return m_Constraints; }
    // 0 discrete; 1 and 2 sweep the body's fastest moves so that it cannot pass through thin colliders.
    void SetCollisionDetectionMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }

    // The physics settings' solver iterations when the body was made.
    int GetSolverIterationCount() const { return m_SolverIterationCount; }

    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    // The velocity as the last step began, which touches that step found are reported with.
    const Vector3f& GetVelocityBeforeStep() const { return m_VelocityBeforeStep; }
    // The body's global pose.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void MoveRotation(const Quaternionf& rotation);
    bool IsSleeping() const;
    void WakeUp();
    // On a kinematic body a move to its position plus the delta; on another body the velocity that makes the move
    // in the frame's delta time. Nothing when the record is handled already or the frame took no time.
    void ApplyAnimatorMove(AnimatorMove& move);

    // Whether the body is in the world.
    bool IsInWorld() const { return m_InWorld; }
    // The colliders whose shapes the body carries, in the order of its shape's children.
    const std::vector<Collider*>& GetShapeColliders() const { return m_ShapeColliders; }
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);

    // The physics manager's step, in its order.
    void PrepareStep(float deltaTime);
    // With continuous detection, a step that carried the body through a collider is cut back to where it met it.
    void ClampSweptMove(btCollisionWorld& world);
    void FinishStep(float deltaTime, float sleepVelocity, float sleepAngularVelocity, float maxAngularVelocity);
    void WriteBack();
    void RememberPose();
    void Interpolate(float factor, float elapsed);
    void RestoreTruePose();
    int GetDepth() const;

    // Every rigidbody whose body is in the world.
    static const std::vector<Rigidbody*>& GetWorldBodies();

protected:
    ~Rigidbody() override;

private:
    void CreateBody();
    void EnterWorld();
    void LeaveWorld();
    void RebuildShape();
    void UpdateMass();
    void ApplyConstraints();
    void ApplyCollisionDetection();
    void TakePoseFromTransform();
    // The body's pose into its transform; false when the body's pose is not the transform's to take.
    bool WriteTruePose();
    // False once something other than the body has moved the transform.
    bool TransformShowsKnownPose() const;
    void RecreateCollidersBelow(Rigidbody* ignore);
    Transform* GetTransform() const;

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    Interpolation m_Interpolate = Interpolation::None;
    int m_Constraints = 0;
    int m_CollisionDetection = 0;

    std::unique_ptr<btRigidBody> m_Body;
    int m_SolverIterationCount = 6;
    std::unique_ptr<btCompoundShape> m_Shape;
    KitOwner m_Owner;
    std::vector<Collider*> m_ShapeColliders;
    bool m_ShapeDirty = true;
    bool m_InWorld = false;
    float m_WakeCounter = 0.4f;
    Vector3f m_VelocityBeforeStep;
    Vector3f m_PositionBeforeStep;
    float m_SweepRadius = 0.0f;

    // The pose last written into the transform or taken from it; a different pose there is a script's move.
    Vector3f m_KnownPosition;
    Quaternionf m_KnownRotation = Quaternionf::kIdentity;
    // The pose before the last step, for interpolation; skip while the body was placed, not simulated.
    Vector3f m_PreviousPosition;
    Quaternionf m_PreviousRotation = Quaternionf::kIdentity;
    bool m_SkipInterpolation = true;
};
