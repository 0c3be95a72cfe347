// Transform: local and world values, and conversions between the two spaces.
#include "Objects/Transform.h"

#include <cmath>

namespace
{
// Used on a scale component in DivideOrZero, but on a squared length in RotateAroundLocal, where
// it rejects axes shorter than about 0.003.
constexpr float kDegenerateLimit = 1e-5f;
constexpr float kScaleTolerance = 1e-4f;
constexpr float kRadiansPerDegree = 0.017453294f;
constexpr float kDegreesPerRadian = 57.295776f;

template <FloatTuple T>
void ZeroNonFiniteComponents(T& value)
{
    for (int i = 0; i < T::kComponentCount; ++i)
    {
        if (!std::isfinite(value[i]))
            value[i] = 0.0f;
    }
}

bool IsNearly(float a, float b)
{
    return std::abs(a - b) < kScaleTolerance;
}

TransformType ClassifyScale(const Vector3f& scale)
{
    constexpr TransformType kMirrored = kNonUniformScaleTransform | kOddNegativeScaleTransform;
    // An odd number of negative axes mirrors and an even number does not: (-1, 1, 1) has a
    // negative product, (-1, -1, 1) a positive one.
    if (!IsNearly(scale.x, scale.y) || !IsNearly(scale.y, scale.z))
        return scale.x * scale.y * scale.z < 0.0f ? kMirrored : kNonUniformScaleTransform;
    if (IsNearly(scale.x, 1.0f))
        return kNoScaleTransform;
    // Equal negative axes are classed as non-uniform too, so (-2, -2, -2) is mirrored while (2, 2,
    // 2) is uniform.
    return scale.x < 0.0f ? kMirrored : kUniformScaleTransform;
}

Vector3f DivideOrZero(Vector3f value, const Vector3f& divisor)
{
    // Dividing (4, 6, 5) by (2, 0, 5) gives (2, 0, 1), so a flattened axis never yields an
    // infinity.
    for (int i = 0; i < Vector3f::kComponentCount; ++i)
        value[i] = std::abs(divisor[i]) > kDegenerateLimit ? value[i] / divisor[i] : 0.0f;
    return value;
}

Matrix3x3f RotationMatrix(const Quaternionf& rotation)
{
    Matrix3x3f matrix;
    QuaternionToMatrix3x3(rotation, matrix);
    return matrix;
}

Vector3f Diagonal(const Matrix3x3f& matrix)
{
    return {matrix.Get(0, 0), matrix.Get(1, 1), matrix.Get(2, 2)};
}
} // namespace

Vector3f Transform::GetLocalEulerAngles() const
{
    // Normalised again, since the unnormalised setters store a rotation as it comes.
    return QuaternionToEuler(NormalizeOrIdentity(m_LocalRotation)) * kDegreesPerRadian;
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeOrIdentity(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    // Must precede the notification: receivers may ask for matrices, which choose their path by
    // the scale kind.
    RecalculateScaleKind();
    SendTransformChanged(kAllValuesChanged);
}

void Transform::SetLocalRotationSilently(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeOrIdentity(rotation);
}

void Transform::SetLocalScaleSilently(const Vector3f& scale)
{
    // The kind is kept in step even here, but the cached matrices stay stale until
    // SendTransformChanged.
    m_LocalScale = scale;
    RecalculateScaleKind();
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * kRadiansPerDegree));
}

Vector3f Transform::GetPosition() const
{
    const Transform* parent = GetParent();
    // The local position is already in the parent's space, so the walk starts at the parent. No
    // cached matrix is read, so the result holds even before a pending notification.
    return parent ? parent->TransformPointThroughHierarchy(m_LocalPosition) : m_LocalPosition;
}

Quaternionf Transform::GetRotation() const
{
    // Each ancestor is multiplied on the left, so the root's rotation applies last. Scales play no
    // part.
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
        rotation = ancestor->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    GetPositionRotationAndType(position, rotation);
}

TransformType Transform::GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    TransformType type = m_ScaleKind;
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
        position = ancestor->PointToParentSpace(position);
        rotation = ancestor->m_LocalRotation * rotation;
        type = CombineTransformTypes(type, ancestor->m_ScaleKind);
    }
    return type;
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    const Matrix3x3f local = RotationMatrix(m_LocalRotation) * Matrix3x3f().SetScale(m_LocalScale);
    const Transform* parent = GetParent();
    // Full matrices are multiplied, so a rotation under a non-uniform scale shows up as skew.
    return parent ? parent->GetWorldRotationAndScale() * local : local;
}

Matrix3x3f Transform::GetWorldScaleMatrix() const
{
    // Taking the world rotation off on the left leaves scale on the diagonal and skew beside it.
    // GetLossyScale keeps only the diagonal.
    return RotationMatrix(Conjugate(GetRotation())) * GetWorldRotationAndScale();
}

Vector3f Transform::GetLossyScale() const
{
    return Diagonal(GetWorldScaleMatrix());
}

void Transform::SetPosition(const Vector3f& position)
{
    SetLocalPosition(PositionInParentSpace(position));
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetLocalRotation(RotationInParentSpace(rotation));
}

void Transform::SetRotationUnnormalized(const Quaternionf& rotation)
{
    // The caller answers for unit length. Conjugate serves as the inverse throughout, which holds
    // only for unit rotations.
    m_LocalRotation = RotationInParentSpace(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& target)
{
    // With a scale of one, the world matrix holds only the parents and this rotation. Its inverse
    // times the target is the local scale wanted, plus skew that Diagonal drops. Under a parent
    // scaled by 2, a target of 6 gives 0.5 * 6 = 3.
    m_LocalScale = Vector3f::kOne;
    Matrix3x3f worldToUnscaled = GetWorldRotationAndScale();
    worldToUnscaled.Invert();
    SetLocalScale(Diagonal(worldToUnscaled * target));
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationNoNotify(position, rotation);
    // Both values are in place before the single notification, so no receiver sees the new
    // position with the old rotation.
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionAndRotationUnnormalized(const Vector3f& position, const Quaternionf& rotation)
{
    m_LocalPosition = PositionInParentSpace(position);
    m_LocalRotation = RotationInParentSpace(rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionAndRotationNoNotify(const Vector3f& position, const Quaternionf& rotation)
{
    m_LocalPosition = PositionInParentSpace(position);
    m_LocalRotation = NormalizeOrIdentity(RotationInParentSpace(rotation));
}

void Transform::MoveLocalPointTo(const Vector3f& worldTarget, const Vector3f& localPoint)
{
    // Moves the transform by the gap between target and point. At x = 2 with the point at 5 and a
    // target of 10, it goes to 10 - 5 + 2 = 7.
    SetPosition(worldTarget - TransformPointThroughHierarchy(localPoint) + GetPosition());
}

void Transform::RotateAroundLocal(const Vector3f& localAxis, float radians)
{
    // Written as a negation so that an axis holding NaN is turned away too.
    if (!(SqrMagnitude(localAxis) > kDegenerateLimit))
        return;
    const float halfAngle = radians * 0.5f;
    const Vector3f axis = Normalize(localAxis) * std::sin(halfAngle);
    // Multiplying on the right turns about the transform's own axis. A quarter turn about z is (0,
    // 0, 0.707, 0.707).
    SetLocalRotation(m_LocalRotation * Quaternionf(axis.x, axis.y, axis.z, std::cos(halfAngle)));
}

void Transform::RotateAround(const Vector3f& worldAxis, float radians)
{
    RotateAroundLocal(InverseTransformDirection(worldAxis), radians);
}

Vector3f Transform::TransformPointThroughHierarchy(const Vector3f& localPoint) const
{
    Vector3f point = localPoint;
    for (const Transform* level = this; level; level = level->GetParent())
        point = level->PointToParentSpace(point);
    return point;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& worldPoint) const
{
    // The parent undoes its levels first, through PositionInParentSpace, so the recursion works
    // from the root down. Then position, rotation and scale come off in that order: with position
    // 1 and scale 2, a point at 7 becomes 6, then 3.
    const Vector3f offset = PositionInParentSpace(worldPoint) - m_LocalPosition;
    return Unscale(RotateVector(Conjugate(m_LocalRotation), offset));
}

Vector3f Transform::TransformDirection(const Vector3f& localDirection) const
{
    return RotateVector(GetRotation(), localDirection);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& worldDirection) const
{
    return RotateVector(Conjugate(GetRotation()), worldDirection);
}

Vector3f Transform::PositionInParentSpace(const Vector3f& worldPosition) const
{
    const Transform* parent = GetParent();
    return parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternionf Transform::RotationInParentSpace(const Quaternionf& worldRotation) const
{
    const Transform* parent = GetParent();
    // The world rotation is the parent's times the local one, so the parent's inverse goes on the
    // left.
    return parent ? Conjugate(parent->GetRotation()) * worldRotation : worldRotation;
}

Vector3f Transform::PointToParentSpace(const Vector3f& localPoint) const
{
    // Scale, then rotation, then position, the order InverseTransformPoint reverses: 3 * 2 + 1 =
    // 7.
    return RotateVector(m_LocalRotation, Scale(localPoint, m_LocalScale)) + m_LocalPosition;
}

Vector3f Transform::Unscale(const Vector3f& scaled) const
{
    // Relies on the kind matching the scale, so code that writes m_LocalScale must call
    // RecalculateScaleKind before this is used.
    return m_ScaleKind == kNoScaleTransform ? scaled : DivideOrZero(scaled, m_LocalScale);
}

void Transform::RecalculateScaleKind()
{
    m_ScaleKind = ClassifyScale(m_LocalScale);
}

void Transform::RepairValues()
{
    // Zeroing goes first: a rotation that is all NaN becomes zero, which NormalizeOrIdentity then
    // turns into the identity. The kind comes last, from the repaired scale.
    ZeroNonFiniteComponents(m_LocalRotation);
    ZeroNonFiniteComponents(m_LocalPosition);
    ZeroNonFiniteComponents(m_LocalScale);
    m_LocalRotation = NormalizeOrIdentity(m_LocalRotation);
    RecalculateScaleKind();
}
