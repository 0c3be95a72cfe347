// A game object's position, rotation and scale relative to its parent, and the links that join game objects into
// trees. Only the local values are kept: world values are worked out on demand by walking up the parents, and only
// the local-to-world matrix is cached.
//
// Every setter notifies the subtree (see SendTransformChanged). The receivers may destroy or move any object, this
// one included. Main thread only, but for the silent setters: the Animator's jobs write the poses of the transforms
// bound to their Animators with them while the main thread waits for those jobs.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Core/Math/Matrix3x3f.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Quaternionf.h"
#include "Core/Math/Vector3f.h"
#include "Objects/CachedObjectReference.h"
#include "Objects/Component.h"
#include "Objects/TransformType.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class ReparentMode
{
    KeepLocalValues = 0,
    KeepWorldValues = 1
};

class Transform final : public Component
{
    DECLARE_OBJECT_CLASS(Transform, Component)

public:
    // What changed, as a set of bits: the argument of "OnTransformChanged".
    using ChangeFlags = int;
    static constexpr ChangeFlags kPositionChanged = 1;
    static constexpr ChangeFlags kRotationChanged = 2;
    static constexpr ChangeFlags kScaleChanged = 8;
    static constexpr ChangeFlags kParentChanged = 32;
    static constexpr ChangeFlags kAllValuesChanged = kPositionChanged | kRotationChanged | kScaleChanged;

    // The bit of a game object's message mask that asks for "OnTransformChanged".
    static constexpr std::uint32_t kWantsTransformChanged = 8;

    explicit Transform(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    std::uint32_t GetWantedMessageMask() const override;
    void SetGameObjectMessageMask(std::uint32_t mask) override;

    // Local values. Rotations are normalised as they are stored, and a degenerate one becomes the identity.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    TransformType GetScaleKind() const { return m_ScaleKind; }
    Vector3f GetLocalEulerAngles() const; // in degrees
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalEulerAngles(const Vector3f& degrees);
    // For animation, which writes many values and then notifies once with SendTransformChanged. They change only this
    // transform's own values, so a job may call them while the main thread waits.
    void SetLocalPositionSilently(const Vector3f& position) { m_LocalPosition = position; }
    void SetLocalRotationSilently(const Quaternionf& rotation);
    void SetLocalScaleSilently(const Vector3f& scale);

    // World values.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    TransformType GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScaleMatrix() const;
    // The world scale without the skew that a rotation under a non-uniform scale gives.
    Vector3f GetLossyScale() const;

    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationUnnormalized(const Quaternionf& rotation);
    // Sets the local scale that comes closest to `target`. The rotation stays.
    void SetWorldRotationAndScale(const Matrix3x3f& target);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationUnnormalized(const Vector3f& position, const Quaternionf& rotation);
    // For callers that move many bodies and notify afterwards. Until they do, the cached matrices are stale.
    void SetPositionAndRotationNoNotify(const Vector3f& position, const Quaternionf& rotation);
    void MoveLocalPointTo(const Vector3f& worldTarget, const Vector3f& localPoint);
    // A degenerate axis changes nothing.
    void RotateAroundLocal(const Vector3f& localAxis, float radians);
    void RotateAround(const Vector3f& worldAxis, float radians);

    // Between local and world space. Directions are not scaled; going back along an axis of zero scale gives 0.
    Vector3f TransformPointThroughHierarchy(const Vector3f& localPoint) const;
    Vector3f InverseTransformPoint(const Vector3f& worldPoint) const;
    Vector3f TransformDirection(const Vector3f& localDirection) const;
    Vector3f InverseTransformDirection(const Vector3f& worldDirection) const;

    // Matrices.
    TransformType GetLocalToWorldMatrix(Matrix4x4f& matrix) const;
    static TransformType CopyLocalToWorldMatrix(Matrix4x4f& matrix, const Transform& transform);
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    // Splits a non-uniform scale off into `scaleOnly`, for a renderer to bake into its geometry. A uniform scale stays
    // in `matrix` and is reported in `uniformScale`. Either way, matrix * scaleOnly is the local-to-world matrix.
    TransformType GetLocalToWorldMatrixSplitScale(Matrix4x4f& matrix, Matrix4x4f& scaleOnly, float& uniformScale) const;
    bool IsMatrixCached() const { return m_CacheValid; }

    // Hierarchy. Children are kept in the order they were attached.
    Transform* GetParent() const { return m_Father.Get(); }
    std::size_t GetChildCount() const { return m_Children.size(); }
    // Null only for a stored child that cannot be loaded, until CheckConsistency has removed it.
    Transform* GetChild(std::size_t index) const { return m_Children[index].Get(); }
    // The child's index, or the child count when it is not listed.
    std::size_t FindChildSlot(const Transform& child) const;
    Transform& GetRoot();
    int GetDepth() const;
    // True for this transform itself, too.
    bool IsChildOf(const Transform& other) const;
    // Follows names separated by "/". ".." is the parent, and a leading "/" starts from the active roots.
    Transform* FindChild(std::string_view path) const;

    // Makes this the last child of `newParent`, or a root. Answers false and changes nothing when that would make a
    // cycle, when this or the new parent is being destroyed, or when either parent is being activated.
    bool SetParent(Transform* newParent, ReparentMode mode = ReparentMode::KeepWorldValues);
    // Makes roots of the children, in place. Stops at a child that cannot be moved.
    void DetachChildren();
    // For destruction: takes this out of its parent's list, but goes on naming the parent.
    void RemoveFromParent();
    // For destruction, after RemoveFromParent: makes this a root, with no notification.
    void ForgetParent()
    {
        m_Father = nullptr;
        InvalidateTransformCache();
    }
    // For cloning: joins a root under this transform with no checks and no notification.
    void LinkChild(Transform& child);
    // For the repair of a loaded game object that has another transform: takes this out of the hierarchy, its
    // children becoming roots, and destroys it.
    void DiscardAsSurplus();
    void ReserveChildren(std::size_t count) { m_Children.reserve(count); }

    // Invalidates the subtree, then tells it of the change, parents first: "OnTransformChanged" where it is wanted and,
    // after a change of parent, a refresh of activation. For descendants the position has always changed as well.
    void SendTransformChanged(ChangeFlags flags);
    void InvalidateTransformCache();
    // Sends to the game objects that are in the subtree now and still exist at their turn, parents first.
    void BroadcastMessageToHierarchy(const MessageDefinition& message, const MessageArgument& argument = {});

    // Set by every change of this transform or an ancestor. Only scripts clear it.
    bool HasChanged() const { return m_HasChanged; }
    void SetHasChanged(bool changed) { m_HasChanged = changed; }

private:
    void RecalculateScaleKind();
    Vector3f PositionInParentSpace(const Vector3f& worldPosition) const;
    Quaternionf RotationInParentSpace(const Quaternionf& worldRotation) const;
    Vector3f PointToParentSpace(const Vector3f& localPoint) const;
    Vector3f Unscale(const Vector3f& scaled) const;

    Matrix4x4f GetLocalMatrix() const;
    void FillMatrixCaches() const;
    void FillOwnMatrixCache() const;

    bool CanMoveUnder(const Transform* newParent) const;
    void Relink(Transform* newParent);
    void RelinkKeepingWorldValues(Transform* newParent);
    void MarkChanged();
    template <class Visitor>
    void VisitSubtree(const Visitor& visit);
    void DeliverChange(ChangeFlags flags);

    bool ListsChild(const Transform& child) const { return FindChildSlot(child) < m_Children.size(); }
    void RepairValues();
    void CutParentCycle();
    void RemoveBrokenChildren();

    Quaternionf m_LocalRotation = Quaternionf::kIdentity;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;

    mutable TransformType m_CachedType = kNoScaleTransform;
    mutable bool m_CacheValid = false;
    bool m_HasChanged = false;
    TransformType m_ScaleKind = kNoScaleTransform;
    bool m_WantsChangeMessage = false;

    dynamic_array<CachedObjectReference<Transform>> m_Children;
    CachedObjectReference<Transform> m_Father;
    // Last, since a move reads the fields above and not this.
    mutable Matrix4x4f m_CachedMatrix;
};

// Finds an active game object by a path of names. With a leading "/" the first name must be a root's.
Transform* FindActiveTransformWithPath(std::string_view path);
