// What Mesh derives from its skin for skinning: influences with fewer bones, the largest bone index and the bones'
// boxes. Each is made on first request and kept until the skin, the vertex count or the positions change.
#include "Graphics/Meshes/Mesh.h"

#include <algorithm>
#include <cstring>

const void* Mesh::GetSkinInfluences(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4:
        return m_Skin.data();
    case 2:
        // Equal length is the sole sign of a current copy, so weights edited in place at the same
        // vertex count go unnoticed here until the cache has been emptied.
        if (m_CachedSkin2.size() != m_Skin.size())
        {
            m_CachedSkin2.resize(m_Skin.size());
            for (std::size_t i = 0; i < m_Skin.size(); ++i)
            {
                const BoneInfluence& influence = m_Skin[i];
                BoneInfluence2& two = m_CachedSkin2[i];
                // The two kept weights are scaled to add up to one again: 0.5 and 0.3 become 0.625
                // and 0.375.
                const float sum = influence.weight[0] + influence.weight[1];
                // Two weights that add up to nothing would divide by zero: the first bone takes it all.
                two.weight[0] = sum != 0.0f ? influence.weight[0] / sum : 1.0f;
                two.weight[1] = sum != 0.0f ? influence.weight[1] / sum : 0.0f;
                two.boneIndex[0] = influence.boneIndex[0];
                two.boneIndex[1] = influence.boneIndex[1];
            }
        }
        return m_CachedSkin2.data();
    // No weight is stored for a single bone: the index in slot 0 is taken whatever its weight.
    case 1:
        if (m_CachedSkin1.size() != m_Skin.size())
        {
            m_CachedSkin1.resize(m_Skin.size());
            for (std::size_t i = 0; i < m_Skin.size(); ++i)
                m_CachedSkin1[i] = m_Skin[i].boneIndex[0];
        }
        return m_CachedSkin1.data();
    default:
        return nullptr;
    }
}

std::int32_t Mesh::GetMaxBoneIndex()
{
    // A negative value means not worked out yet.
    if (m_MaxBoneIndex >= 0)
        return m_MaxBoneIndex;
    // Starting at 0 makes an empty skin give 0 and keeps a negative index from becoming the
    // result. Slots of zero weight count as well.
    std::int32_t largest = 0;
    for (const BoneInfluence& influence : m_Skin)
    {
        for (const std::int32_t bone : influence.boneIndex)
            largest = std::max(largest, bone);
    }
    m_MaxBoneIndex = largest;
    return largest;
}

const std::vector<BoneBounds>& Mesh::GetCachedBonesBounds()
{
    if (m_CachedBonesBounds.size() == m_BindPose.size())
        return m_CachedBonesBounds;
    m_CachedBonesBounds.assign(m_BindPose.size(), BoneBounds{});
    const std::uint8_t* positions = m_VertexData.GetChannelPointer(kChannelPosition);
    const std::uint32_t stride = m_VertexData.GetChannelStride(kChannelPosition);
    // The skin and the vertex data can differ in length, so the loop stops at the shorter one.
    const std::size_t count = std::min<std::size_t>(m_Skin.size(), m_VertexData.GetVertexCount());
    for (std::size_t vertex = 0; positions != nullptr && vertex < count; ++vertex)
    {
        Vector3f position;
        std::memcpy(&position, positions + vertex * stride, sizeof(position));
        const BoneInfluence& influence = m_Skin[vertex];
        for (int slot = 0; slot < 4; ++slot)
        {
            const std::int32_t bone = influence.boneIndex[slot];
            // Written as a negation, the test also drops a weight that is NaN. The index is
            // checked because it subscripts both the bind poses and the boxes.
            if (!(influence.weight[slot] > 0.0f) || bone < 0 || static_cast<std::size_t>(bone) >= m_BindPose.size())
                continue;
            // The bind pose takes the position into the bone's own space, so a box depends on the
            // mesh alone and not on the current pose.
            const Vector3f local = m_BindPose[bone].MultiplyPoint3(position);
            BoneBounds& box = m_CachedBonesBounds[bone];
            box.min = Min(box.min, local);
            box.max = Max(box.max, local);
        }
    }
    return m_CachedBonesBounds;
}
