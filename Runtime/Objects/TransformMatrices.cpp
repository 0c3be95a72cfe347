// Transform: the matrices between local and world space, and the cache of the local-to-world one.
#include "Objects/Transform.h"

#include <array>

namespace
{
// How many levels one query caches. Above that, ancestors are multiplied through but not stored.
constexpr std::size_t kMatrixStackDepth = 32;
} // namespace

TransformType Transform::GetLocalToWorldMatrix(Matrix4x4f& matrix) const
{
    if (!m_CacheValid)
        FillMatrixCaches();
    matrix = m_CachedMatrix;
    return m_CachedType;
}

TransformType Transform::CopyLocalToWorldMatrix(Matrix4x4f& matrix, const Transform& transform)
{
    return transform.GetLocalToWorldMatrix(matrix);
}

// Built afresh on each call, by recursion up to the root; the cache holds the other direction
// only.
Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f matrix;
    // Undoes the local matrix in reverse: position and rotation first, then scale. A scale of 2
    // becomes 0.5 and a zero scale stays 0, through Unscale.
    matrix.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_ScaleKind != kNoScaleTransform)
        matrix = Matrix4x4f().SetScale(Unscale(Vector3f::kOne)) * matrix;
    if (const Transform* parent = GetParent())
        matrix *= parent->GetWorldToLocalMatrix();
    return matrix;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    // The ancestors' scales still act on the position; only the axes are left unscaled.
    GetPositionAndRotation(position, rotation);
    return Matrix4x4f().SetTR(position, rotation);
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    return Matrix4x4f().SetTRInverse(position, rotation);
}

TransformType Transform::GetLocalToWorldMatrixSplitScale(Matrix4x4f& matrix, Matrix4x4f& scaleOnly,
                                                         float& uniformScale) const
{
    matrix = GetLocalMatrix();
    scaleOnly.SetIdentity();
    // One axis is enough while every level is uniform: 2 under 3 gives 6. The branch below
    // replaces the product otherwise.
    uniformScale = m_LocalScale.x;
    TransformType type = m_ScaleKind;
    for (const Transform* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
        matrix = ancestor->GetLocalMatrix() * matrix;
        uniformScale *= ancestor->m_LocalScale.x;
        type = CombineTransformTypes(type, ancestor->m_ScaleKind);
    }

    if (type & kNonUniformScaleTransform)
    {
        // Taking the unscaled matrix out on the left leaves scale and skew. Both matrices share
        // one position, so the remaining offset is only rounding and is cleared.
        scaleOnly = GetWorldToLocalMatrixNoScale() * matrix;
        scaleOnly.SetPosition(Vector3f::kZero);
        matrix = GetLocalToWorldMatrixNoScale();
        uniformScale = 1.0f;
    }
    return type;
}

Matrix4x4f Transform::GetLocalMatrix() const
{
    if (m_ScaleKind == kNoScaleTransform)
        return Matrix4x4f().SetTR(m_LocalPosition, m_LocalRotation);
    return Matrix4x4f().SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
}

void Transform::FillMatrixCaches() const
{
    std::array<const Transform*, kMatrixStackDepth> stack;
    std::size_t count = 0;
    // Collects this transform and its ancestors up to the first valid cache. With 40 stale levels
    // the nearest 32 are stored, and the topmost of those multiplies through the other 8 itself.
    for (const Transform* level = this; level && !level->m_CacheValid && count < stack.size();
         level = level->GetParent())
        stack[count++] = level;

    // From the top down, so that all but the first find their parent's matrix ready.
    while (count > 0)
        stack[--count]->FillOwnMatrixCache();
}

void Transform::FillOwnMatrixCache() const
{
    Matrix4x4f matrix = GetLocalMatrix();
    TransformType type = m_ScaleKind;
    const Transform* ancestor = GetParent();
    // A valid cache can therefore sit below stale ancestors. Invalidation must visit the whole
    // subtree and may not stop at a transform that is already stale.
    for (; ancestor && !ancestor->m_CacheValid; ancestor = ancestor->GetParent())
    {
        matrix = ancestor->GetLocalMatrix() * matrix;
        type = CombineTransformTypes(type, ancestor->m_ScaleKind);
    }
    if (ancestor)
    {
        matrix = ancestor->m_CachedMatrix * matrix;
        type = CombineTransformTypes(type, ancestor->m_CachedType);
    }

    m_CachedMatrix = matrix;
    m_CachedType = type;
    m_CacheValid = true;
}
