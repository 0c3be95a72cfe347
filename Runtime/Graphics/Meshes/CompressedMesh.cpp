/*
 * Packs a mesh's vertices, indices and skin into bit vectors, and rebuilds them into a mesh.
 * Coordinates are quantised to a number of bits set by the compression level, while indices,
 * signs, colours and skin are packed as integers. Unit directions keep only x and y plus a sign,
 * and skin weights are cut short once they add up to a full weight, so each decoder has to mirror
 * its encoder exactly. On the way back the vectors are checked against each other first, and the
 * steps that can fail come before the mesh is changed.
 */
#include "Graphics/Meshes/CompressedMesh.h"

#include "Core/Log/Log.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Scalar.h"
#include "Graphics/Meshes/Mesh.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Weights are stored as whole numbers out of 31. The skin coder and decoder both rely on a
// vertex's weights reaching this sum to know where its list ends.
constexpr int kFullWeight = 31;
constexpr int kMatrixFloats = 16;
// Values of no bits take no bytes, so a stored count alone could ask for any amount of memory: no mesh has more
// indices or bind-pose floats than this.
constexpr std::uint32_t kMaxPackedItems = 1u << 24;
// Nor more bind poses than a skin of that many vertices could name: a million of them, all of no bits, took seconds.
constexpr std::uint64_t kMaxBindPoses = 1u << 16;

struct LevelBits
{
    int positions;
    int uvs;
    int normals;
    int tangents;
};

// Bits per component. Level 1 keeps the most detail, and every level other than 1 and 2 gets the
// coarsest row.
LevelBits GetLevelBits(int level)
{
    switch (level)
    {
    case 1:
        return {20, 16, 8, 8};
    case 2:
        return {16, 10, 8, 8};
    default:
        return {10, 8, 6, 6};
    }
}

// The three forms store different fields under one type name.
enum class PackedForm
{
    Floats,
    Integers,
};

// Gives a vector the single Transfer method that a transfer expects and sends it on to the stored
// form chosen here. The reference lets a read fill the mesh's own vector.
struct PackedField
{
    PackedBitVector& vector;
    PackedForm form;

    static constexpr const char* GetTypeString() { return "PackedBitVector"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if (form == PackedForm::Floats)
            vector.TransferFloats(transfer);
        else
            vector.TransferIntegers(transfer);
    }
};

// The result is empty when the mesh lacks the channel, so callers can take the item count from its
// size.
std::vector<float> ReadFloats(const Mesh& mesh, int channel, int components)
{
    std::vector<float> values(static_cast<std::size_t>(mesh.GetVertexCount()) * components);
    if (!ReadChannelAsFloats(mesh.GetVertexData(), channel, components, values.data()))
        values.clear();
    return values;
}

// A unit direction from its x and y and the sign of its z.
void DecodeDirection(float& x, float& y, float& z, bool positive)
{
    // The squares of a unit vector add up to 1, so z follows from the other two: x 0.6 and y 0
    // leave 0.64, and z is 0.8.
    const float rest = 1.0f - x * x - y * y;
    if (rest >= 0.0f)
    {
        z = std::sqrt(rest);
    }
    else
    {
        // Quantising can push x and y slightly outside the unit circle. They are then pulled back
        // onto it with z at 0; the length is above 1 in this branch, so the division is sound.
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
        z = 0.0f;
    }
    if (!positive)
        z = -z;
}

// Writes one to three weights and one to four bones per vertex, with no count beside them. The
// decoder finds the end of each vertex by adding weights until they reach 31, so the numbers
// written here must make it stop at the same slot.
void CompressSkin(const std::vector<BoneInfluence>& skin, PackedBitVector& weightVector, PackedBitVector& boneVector)
{
    std::vector<std::uint32_t> weights;
    std::vector<std::uint32_t> bones;
    for (const BoneInfluence& influence : skin)
    {
        int last = 0;
        // The last slot in use, not the number of slots in use: a zero weight between two others
        // is still written, to keep the slots in place.
        for (int k = 1; k < 4; ++k)
        {
            if (influence.weight[k] != 0.0f)
                last = k;
        }
        int sum = 0;
        for (int k = 0; k < 3; ++k)
        {
            // A weight past 1 is a full one; NaN reads as none.
            const int weight = SaturateToInteger<int>(std::clamp(influence.weight[k], 0.0f, 1.0f) * kFullWeight);
            weights.push_back(static_cast<std::uint32_t>(weight));
            bones.push_back(static_cast<std::uint32_t>(influence.boneIndex[k]));
            sum += weight;
            // Stopping at a full sum matters as much as stopping at the last slot, since the
            // decoder will not read past it.
            if (k == last || sum >= kFullWeight)
                break;
        }
        if (sum < kFullWeight)
        {
            // What quantising lost goes to the last weight written: 20 and 10 are stored as 20 and
            // 11. A vertex whose weights are all zero ends up with the full 31 on its first bone.
            // If the fourth slot is in use, only its bone is stored, as its weight is whatever the
            // first three leave: after 10, 10 and 8 it is 3.
            if (last < 3)
                weights.back() += static_cast<std::uint32_t>(kFullWeight - sum);
            else
                bones.push_back(static_cast<std::uint32_t>(influence.boneIndex[3]));
        }
    }
    PackIntegers(weightVector, weights.data(), weights.size());
    PackIntegers(boneVector, bones.data(), bones.size());
}

// False when the lists run out before every vertex has its influences.
bool DecompressSkin(const PackedBitVector& weightVector, const PackedBitVector& boneVector, std::size_t vertexCount,
                    std::vector<BoneInfluence>& skin)
{
    std::vector<std::uint32_t> weights(weightVector.m_NumItems);
    std::vector<std::uint32_t> bones(boneVector.m_NumItems);
    UnpackIntegers(weightVector, weights.data());
    UnpackIntegers(boneVector, bones.data());
    skin.assign(vertexCount, BoneInfluence{});
    std::size_t nextWeight = 0;
    std::size_t nextBone = 0;
    for (BoneInfluence& influence : skin)
    {
        // Wide enough that large stored weights cannot wrap the sum round and keep the loop
        // reading.
        std::uint64_t sum = 0;
        for (int slot = 0; slot < 3 && sum < kFullWeight; ++slot)
        {
            // The lists carry no count per vertex, so both are checked at each step. Running short
            // means that the data does not belong to this many vertices.
            if (nextWeight >= weights.size() || nextBone >= bones.size())
                return false;
            const std::uint32_t weight = weights[nextWeight++];
            influence.weight[slot] = static_cast<float>(weight) / kFullWeight;
            influence.boneIndex[slot] = static_cast<std::int32_t>(bones[nextBone++]);
            sum += weight;
        }
        if (sum < kFullWeight)
        {
            if (nextBone >= bones.size())
                return false;
            // The fourth weight is never stored. It is the rest up to 31, so the weights of such a
            // vertex add up to 1 but for float rounding.
            influence.weight[3] = static_cast<float>(kFullWeight - sum) / kFullWeight;
            influence.boneIndex[3] = static_cast<std::int32_t>(bones[nextBone++]);
        }
    }
    return true;
}
} // namespace

template <class TransferFunction>
void CompressedMesh::Transfer(TransferFunction& transfer)
{
    // These helpers wrap each vector with its form. The calls below set the order of the stored
    // fields, which has to stay the same for existing data to be read.
    const auto floats = [&](PackedBitVector& vector, const char* name) {
        PackedField field{vector, PackedForm::Floats};
        transfer.Transfer(field, name);
    };
    const auto integers = [&](PackedBitVector& vector, const char* name) {
        PackedField field{vector, PackedForm::Integers};
        transfer.Transfer(field, name);
    };
    floats(m_Vertices, "m_Vertices");
    floats(m_UV, "m_UV");
    floats(m_BindPoses, "m_BindPoses");
    floats(m_Normals, "m_Normals");
    floats(m_Tangents, "m_Tangents");
    integers(m_Weights, "m_Weights");
    integers(m_NormalSigns, "m_NormalSigns");
    integers(m_TangentSigns, "m_TangentSigns");
    integers(m_BoneIndices, "m_BoneIndices");
    integers(m_Triangles, "m_Triangles");
    integers(m_Colors, "m_Colors");
}

template void CompressedMesh::Transfer(BinaryWriteTransfer&);
template void CompressedMesh::Transfer(BinaryReadTransfer&);
template void CompressedMesh::Transfer(IDRemapTransfer&);
template void CompressedMesh::Transfer(TypeTreeTransfer&);

void CompressedMesh::CompressFrom(const Mesh& mesh, int level)
{
    *this = CompressedMesh{};
    // The vectors were reset above, so a channel that the mesh lacks stays empty, and that
    // emptiness is how the decoder knows it was absent. Bind poses are not packed here, and their
    // vector stays empty as well.
    const LevelBits bits = GetLevelBits(level);
    const std::size_t n = mesh.GetVertexCount();
    const VertexData& data = mesh.GetVertexData();

    const std::vector<float> positions = ReadFloats(mesh, kChannelPosition, 3);
    QuantizeFloats(m_Vertices, positions.data(), 3, 3 * sizeof(float), positions.size() / 3, bits.positions, false);

    const std::vector<std::uint8_t>& indexBuffer = mesh.GetIndexBuffer();
    std::vector<std::uint16_t> indices(indexBuffer.size() / sizeof(std::uint16_t));
    // The index buffer is raw bytes, so it is copied into 16-bit values and not cast. The test
    // avoids handing null pointers to memcpy for a mesh without indices.
    if (!indices.empty())
        std::memcpy(indices.data(), indexBuffer.data(), indices.size() * sizeof(std::uint16_t));
    PackIntegers(m_Triangles, indices.data(), indices.size());

    if (data.HasChannel(kChannelUV0))
    {
        std::vector<float> uvs = ReadFloats(mesh, kChannelUV0, 2);
        // Both sets go into one vector, the second after the first, and share one quantising
        // range. For 4 vertices that makes 8 floats with one set and 16 with two.
        if (data.HasChannel(kChannelUV1))
        {
            const std::vector<float> second = ReadFloats(mesh, kChannelUV1, 2);
            uvs.insert(uvs.end(), second.begin(), second.end());
        }
        QuantizeFloats(m_UV, uvs.data(), 2, 2 * sizeof(float), uvs.size() / 2, bits.uvs, true);
    }
    else if (data.HasChannel(kChannelUV1))
    {
        // The number of floats is the only mark of a second set, so a second set without a first
        // could not be told from a first one.
        LogError("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs will "
                 "be dropped.");
    }

    if (data.HasChannel(kChannelNormal))
    {
        const std::vector<float> normals = ReadFloats(mesh, kChannelNormal, 3);
        // Steps over three floats but takes two: z is left out, and its sign is packed below. This
        // holds only for normals of unit length, as the decoder works z out from that.
        QuantizeFloats(m_Normals, normals.data(), 2, 3 * sizeof(float), n, bits.normals, false);
        std::vector<std::uint32_t> signs(n);
        for (std::size_t i = 0; i < n; ++i)
            signs[i] = normals[3 * i + 2] > 0.0f ? 1 : 0;
        PackIntegers(m_NormalSigns, signs.data(), signs.size());
    }
    if (data.HasChannel(kChannelTangent))
    {
        const std::vector<float> tangents = ReadFloats(mesh, kChannelTangent, 4);
        QuantizeFloats(m_Tangents, tangents.data(), 2, 4 * sizeof(float), n, bits.tangents, false);
        std::vector<std::uint32_t> signs(2 * n);
        for (std::size_t i = 0; i < n; ++i)
        {
            // Two signs per vertex: that of z, then that of w. For vertex 3 they are items 6 and
            // 7. Of w nothing but the sign survives, so it comes back as 1 or -1.
            signs[2 * i] = tangents[4 * i + 2] > 0.0f ? 1 : 0;
            signs[2 * i + 1] = tangents[4 * i + 3] > 0.0f ? 1 : 0;
        }
        PackIntegers(m_TangentSigns, signs.data(), signs.size());
    }
    if (data.HasChannel(kChannelColor))
    {
        std::vector<ColorRGBA> colors;
        mesh.GetColors32(colors);
        std::vector<std::uint32_t> values(colors.size());
        // Each colour's four bytes are packed as one 32-bit integer. The decoder copies them back
        // the same way, so the byte order need not be known here.
        if (!values.empty())
            std::memcpy(values.data(), colors.data(), values.size() * sizeof(std::uint32_t));
        PackIntegers(m_Colors, values.data(), values.size());
    }
    if (!mesh.GetBoneWeights().empty())
        CompressSkin(mesh.GetBoneWeights(), m_Weights, m_BoneIndices);
}

// Checks each vector by itself, then all of them against the vertex count, so that DecompressInto
// can size its buffers and index them without further tests. What the values say, such as an index
// past the last vertex, is left to the decoder.
bool CompressedMesh::IsConsistent() const
{
    for (const PackedBitVector* vector : {&m_Vertices, &m_UV, &m_BindPoses, &m_Normals, &m_Tangents, &m_Weights,
                                          &m_NormalSigns, &m_TangentSigns, &m_BoneIndices, &m_Triangles, &m_Colors})
    {
        if (!vector->IsConsistent() || vector->m_NumItems > kMaxPackedItems)
            return false;
    }
    const std::uint64_t n = m_Vertices.m_NumItems / 3;
    const auto isNoneOr = [](const PackedBitVector& vector, std::uint64_t count) {
        return vector.m_NumItems == 0 || vector.m_NumItems == count;
    };
    // For 4 vertices: 12 position floats, 0, 8 or 16 UV floats, 0 or 8 for normals with 4 signs, 0
    // or 8 for tangents with 8 signs, 0 or 4 colours, and at most 12 weights and 16 bones. With no
    // vertices, all of these must be empty apart from the signs, which are only checked when
    // directions are present.
    return m_Vertices.m_NumItems % 3 == 0 && n <= Mesh::kMaxVertexCount &&
           (isNoneOr(m_UV, 2 * n) || m_UV.m_NumItems == 4 * n) && isNoneOr(m_Normals, 2 * n) &&
           (m_Normals.m_NumItems == 0 || m_NormalSigns.m_NumItems == n) && isNoneOr(m_Tangents, 2 * n) &&
           (m_Tangents.m_NumItems == 0 || m_TangentSigns.m_NumItems == 2 * n) && isNoneOr(m_Colors, n) &&
           m_Weights.m_NumItems <= 3 * n && m_BoneIndices.m_NumItems <= 4 * n &&
           m_BindPoses.m_NumItems % kMatrixFloats == 0 && m_BindPoses.m_NumItems / kMatrixFloats <= kMaxBindPoses;
}

bool CompressedMesh::DecompressInto(Mesh& mesh) const
{
    // Must come first, since every size below is taken from the stored counts.
    if (!IsConsistent())
        return false;
    const std::size_t n = m_Vertices.m_NumItems / 3;

    std::vector<std::uint32_t> indices(m_Triangles.m_NumItems);
    UnpackIntegers(m_Triangles, indices.data());
    std::vector<std::uint8_t> indexBuffer(indices.size() * sizeof(std::uint16_t));
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        // Besides keeping triangles inside the mesh, this makes the narrowing below lossless,
        // because the vertex count has been held to what 16-bit indices can reach.
        if (indices[i] >= n)
            return false;
        const auto index = static_cast<std::uint16_t>(indices[i]);
        std::memcpy(indexBuffer.data() + i * sizeof(index), &index, sizeof(index));
    }
    std::vector<BoneInfluence> skin;
    // The last step that can fail. Up to here only local buffers have been filled, so a false
    // result leaves the mesh as it was.
    if (!m_Weights.IsEmpty() && !DecompressSkin(m_Weights, m_BoneIndices, n, skin))
        return false;

    ChannelMask channels = 0;
    if (n != 0)
        channels |= ChannelBit(kChannelPosition);
    if (!m_Normals.IsEmpty())
        channels |= ChannelBit(kChannelNormal);
    if (!m_Colors.IsEmpty())
        channels |= ChannelBit(kChannelColor);
    if (!m_UV.IsEmpty())
        channels |= ChannelBit(kChannelUV0);
    // The test for no vertices is needed: an empty mesh has 0 UV floats, which equals 4 times 0
    // and would otherwise claim a second set.
    if (m_UV.m_NumItems == 4 * n && n != 0)
        channels |= ChannelBit(kChannelUV1);
    if (!m_Tangents.IsEmpty())
        channels |= ChannelBit(kChannelTangent);

    mesh.GetIndexBufferForWriting() = std::move(indexBuffer);
    // Lays out storage for exactly the channels found, and so has to come before any channel is
    // written.
    mesh.ResizeVertices(static_cast<std::uint32_t>(n), channels);
    VertexData& data = mesh.GetVertexData();

    std::vector<float> values(3 * n);
    DequantizeFloats(m_Vertices, values.data(), 3, 3 * sizeof(float), 0, -1);
    WriteChannelFromFloats(data, kChannelPosition, 3, values.data());
    if ((channels & ChannelBit(kChannelUV0)) != 0)
    {
        std::vector<float> uv(2 * n);
        DequantizeFloats(m_UV, uv.data(), 2, 2 * sizeof(float), 0, static_cast<std::ptrdiff_t>(n));
        WriteChannelFromFloats(data, kChannelUV0, 2, uv.data());
        if ((channels & ChannelBit(kChannelUV1)) != 0)
        {
            // The second set follows the first: n items of two floats in.
            DequantizeFloats(m_UV, uv.data(), 2, 2 * sizeof(float), n, static_cast<std::ptrdiff_t>(n));
            WriteChannelFromFloats(data, kChannelUV1, 2, uv.data());
        }
    }
    // When no bind poses were stored, this code does not write the mesh's own.
    if (!m_BindPoses.IsEmpty())
    {
        std::vector<Matrix4x4f>& bindposes = mesh.GetBindposesForWriting();
        bindposes.resize(m_BindPoses.m_NumItems / kMatrixFloats);
        std::vector<float> floats(m_BindPoses.m_NumItems);
        DequantizeFloats(m_BindPoses, floats.data(), 1, sizeof(float), 0, -1);
        for (std::size_t i = 0; i < bindposes.size(); ++i)
        {
            for (int element = 0; element < kMatrixFloats; ++element)
                bindposes[i][element] = floats[i * kMatrixFloats + element];
        }
    }
    // Shared by normals and tangents, which differ only in their float count and in the signs
    // stored per vertex.
    const auto decodeDirections = [&](const PackedBitVector& xy, const PackedBitVector& signs, int channel,
                                      int components) {
        std::vector<float> pairs(2 * n);
        DequantizeFloats(xy, pairs.data(), 2, 2 * sizeof(float), 0, static_cast<std::ptrdiff_t>(n));
        std::vector<std::uint32_t> signBits(signs.m_NumItems);
        UnpackIntegers(signs, signBits.data());
        // Tangents have a second sign for w, so the sign of z lies at every other item for them
        // and at every item for normals.
        const std::size_t signsPerVertex = static_cast<std::size_t>(components) == 4 ? 2 : 1;
        std::vector<float> directions(static_cast<std::size_t>(components) * n);
        for (std::size_t i = 0; i < n; ++i)
        {
            float* out = &directions[static_cast<std::size_t>(components) * i];
            out[0] = pairs[2 * i];
            out[1] = pairs[2 * i + 1];
            // Works in place: x and y may be corrected as well as z filled in.
            DecodeDirection(out[0], out[1], out[2], signBits[signsPerVertex * i] != 0);
            if (components == 4)
                out[3] = signBits[2 * i + 1] != 0 ? 1.0f : -1.0f;
        }
        WriteChannelFromFloats(data, channel, components, directions.data());
    };
    if (!m_Normals.IsEmpty())
        decodeDirections(m_Normals, m_NormalSigns, kChannelNormal, 3);
    if (!m_Tangents.IsEmpty())
        decodeDirections(m_Tangents, m_TangentSigns, kChannelTangent, 4);
    if (!m_Colors.IsEmpty())
    {
        std::vector<std::uint32_t> colors(n);
        UnpackIntegers(m_Colors, colors.data());
        std::uint8_t* out = data.GetChannelPointer(kChannelColor);
        const std::uint32_t stride = data.GetChannelStride(kChannelColor);
        // Colours sit among the other channels of a vertex, hence the step by stride. Without a
        // colour channel to write to, the loop does not run.
        for (std::size_t i = 0; out != nullptr && i < n; ++i)
            std::memcpy(out + i * stride, &colors[i], sizeof(std::uint32_t));
    }
    // Assigned even when no weights were stored, so a mesh that is filled again does not keep the
    // skin of its earlier contents.
    mesh.GetSkinForWriting() = std::move(skin);
    return true;
}
