// What the skinning and vertex-transform kernels share: the vertex layouts, and cursors over raw vertex memory.
// The cursors own nothing, check no bounds and need no alignment.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Vector4f.h"

#include <cstddef>
#include <cstring>

enum class VertexLayout
{
    Position = 0,
    PositionNormal = 1,
    PositionNormalTangent = 2,
};

class VertexReader
{
public:
    explicit VertexReader(const void* data, std::size_t offset = 0)
        : m_Next(static_cast<const std::byte*>(data) + offset)
    {
    }

    bool IsBefore(const void* end) const { return m_Next < end; }

    template <class T>
    T Read()
    {
        T value;
        std::memcpy(&value, m_Next, sizeof(T));
        m_Next += sizeof(T);
        return value;
    }

private:
    const std::byte* m_Next;
};

class VertexWriter
{
public:
    explicit VertexWriter(void* data) : m_Next(static_cast<std::byte*>(data)) {}

    template <class T>
    void Write(const T& value)
    {
        std::memcpy(m_Next, &value, sizeof(T));
        m_Next += sizeof(T);
    }

private:
    std::byte* m_Next;
};

// The w is the handedness, and passes through even under a mirroring matrix.
inline Vector4f TransformTangent(const Matrix4x4f& matrix, const Vector4f& tangent)
{
    const Vector3f direction = matrix.MultiplyVector3({tangent.x, tangent.y, tangent.z});
    return {direction.x, direction.y, direction.z, tangent.w};
}
