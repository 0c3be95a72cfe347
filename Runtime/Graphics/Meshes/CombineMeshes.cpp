/*
 * Builds one mesh out of many in three stages: check every input, gather all vertices into plain
 * float arrays, then rewrite the destination and its indices. Nothing in the destination changes
 * until the checks have passed and the gathering is done. Vertices and triangles are appended in
 * separate passes over the same inputs, so both passes must skip the same ones and keep the same
 * order for the index offsets to fit. Normals and tangents go through a matrix of their own,
 * derived from the input's transform.
 */
#include "Graphics/Meshes/CombineMeshes.h"

#include "Core/Log/Log.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Text/Format.h"
#include "Graphics/Meshes/Mesh.h"

#include <algorithm>
#include <cstring>

namespace
{
// Slack for comparing axis lengths, both with 1 and with each other, so that rounding in a
// rotation matrix does not count as scaling.
constexpr float kScaleTolerance = 1e-5f;
const Vector4f kIdentityTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};

// Decides whether an input takes part. The vertex limit, the totals, the vertices and the
// triangles all rest on this one test; if one of them used another, indices would point into the
// wrong block. The null test comes first because the others read through the pointer.
bool IsUsable(const CombineInstance& input)
{
    return input.mesh != nullptr && input.mesh->GetVertexData().GetDataPtr() != nullptr && input.subMeshIndex >= 0 &&
           static_cast<std::size_t>(input.subMeshIndex) < input.mesh->GetSubMeshCount();
}

bool Has(const CombineInstance& input, int channel)
{
    return input.mesh->GetVertexData().HasChannel(channel);
}

// Only the sign matters to the caller: a negative value means the transform mirrors. A scale of
// (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1, which is just a half turn.
float Determinant3x3(const Matrix4x4f& m)
{
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

// The matrix for directions, and whether its results need their length restored. Non-uniform
// scaling changes lengths by direction, so there each result is normalised by itself.
struct NormalTransform
{
    Matrix4x4f matrix;
    bool renormalize = false;

    Vector3f Apply(const Vector3f& direction) const
    {
        const Vector3f result = matrix.MultiplyVector3(direction);
        return renormalize ? NormalizeSafe(result) : result;
    }

    // A vector too short to divide by its length is returned unchanged, which keeps infinities and
    // NaN from a zero normal out of the mesh.
    static Vector3f NormalizeSafe(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > Vector3f::kEpsilon ? v / length : v;
    }
};

// Picks the cheapest matrix that keeps normals at right angles to their surface. The lengths of
// the three axes tell the cases apart: all near 1, all equal, or different. The test on the
// smallest keeps a flattened axis from dividing by zero.
NormalTransform MakeNormalTransform(const Matrix4x4f& transform)
{
    const float x = Magnitude(transform.GetAxis(0));
    const float y = Magnitude(transform.GetAxis(1));
    const float z = Magnitude(transform.GetAxis(2));
    const float smallest = std::min({x, y, z});
    const float largest = std::max({x, y, z});
    const auto near1 = [](float length) { return std::abs(length - 1.0f) <= kScaleTolerance; };
    NormalTransform result;
    float scale = 0.0f;
    if (near1(x) && near1(y) && near1(z))
        scale = 1.0f;
    else if (smallest != 0.0f && largest / smallest < 1.0f + kScaleTolerance)
        scale = smallest;
    // With one common scale, dividing it out leaves the rotation, which serves normals as it
    // stands. Axes of length 2 are divided by 2, and unit normals stay unit length without a
    // square root per vertex.
    if (scale != 0.0f)
    {
        result.matrix = transform;
        for (int column = 0; column < 3; ++column)
        {
            for (int row = 0; row < 3; ++row)
                result.matrix.Get(row, column) /= scale;
        }
        return result;
    }
    // Unequal scales need the inverse transpose. Under a scale of (2, 1, 1) the direction (1, 1,
    // 0) becomes (0.5, 1, 0), still at right angles to the stretched surface but no longer of its
    // old length.
    Matrix4x4f::InvertGeneral3D(transform, result.matrix);
    result.matrix.Transpose();
    result.renormalize = true;
    return result;
}

// The input's triangles as a list, offset to its block of vertices.
void AppendInstanceTriangles(const CombineInstance& input, bool useMatrices, std::uint32_t& vertexOffset,
                             std::vector<std::int32_t>& out)
{
    if (!IsUsable(input))
        return;
    // The offset moves on by the whole mesh's vertex count, even when the sub-mesh uses few of
    // them, because AppendInstanceVertices copies them all. After a first input of 4 vertices,
    // index 2 of the second becomes 6.
    const std::uint32_t base = vertexOffset;
    vertexOffset += input.mesh->GetVertexCount();
    std::vector<std::int32_t> triangles;
    input.mesh->GetTriangles(triangles, input.subMeshIndex);
    // A mirroring transform turns the faces inside out, unless it is not applied.
    if (useMatrices && Determinant3x3(input.transform) < 0.0f)
        std::reverse(triangles.begin(), triangles.end());
    for (const std::int32_t index : triangles)
        out.push_back(static_cast<std::int32_t>(base) + index);
}

// Goes through all inputs before anything is written. Null inputs and bad sub-mesh indices only
// warn and are skipped later; an unreadable mesh, or the destination among the inputs, stops the
// whole merge.
bool Validate(std::span<const CombineInstance> inputs, const Mesh& destination)
{
    if (!destination.IsReadable())
    {
        LogError(Format("Cannot combine into mesh that does not allow access: %s", destination.GetName()));
        return false;
    }
    std::uint64_t vertices = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        const CombineInstance& input = inputs[i];
        if (input.mesh == nullptr)
        {
            LogWarning(Format("Combine mesh instance %zu is null.", i));
            continue;
        }
        if (input.subMeshIndex < 0 || static_cast<std::size_t>(input.subMeshIndex) >= input.mesh->GetSubMeshCount())
            LogWarning(Format("Submesh index %d is invalid for mesh %s.", input.subMeshIndex, input.mesh->GetName()));
        if (!input.mesh->IsReadable())
        {
            LogError(Format("Cannot combine mesh that does not allow access: %s", input.mesh->GetName()));
            return false;
        }
        if (input.mesh == &destination)
        {
            LogError(Format("Cannot combine into a mesh that is also in the CombineInstances input: %s",
                            input.mesh->GetName()));
            return false;
        }
        // Counts just what will be copied, in 64 bits so that many large inputs cannot wrap round
        // below the limit.
        if (IsUsable(input))
            vertices += input.mesh->GetVertexCount();
    }
    // 16-bit indices cannot reach further.
    if (vertices > Mesh::kMaxVertexCount)
    {
        LogError("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return false;
    }
    return true;
}

// Every array gets an entry for each vertex of each input, real or default, so that one vertex
// number fits them all. The exceptions are skin, filled only when skins are merged, and bindposes,
// which runs per bone.
struct CombinedVertices
{
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> tangents;
    std::vector<float> uv0;
    std::vector<float> uv1;
    std::vector<ColorRGBA> colors;
    std::vector<BoneInfluence> skin;
    std::vector<Matrix4x4f> bindposes;
};

template <class T>
void AppendAll(std::vector<T>& out, const std::vector<T>& values)
{
    out.insert(out.end(), values.begin(), values.end());
}

void AppendInstanceVertices(const CombineInstance& input, bool useMatrices, bool mergeSkin, CombinedVertices& out)
{
    const Mesh& mesh = *input.mesh;
    const std::size_t n = mesh.GetVertexCount();
    const VertexData& data = mesh.GetVertexData();
    const NormalTransform normals = MakeNormalTransform(input.transform);

    // Sized for the widest channel, the four-float tangents, and reused for positions and normals.
    std::vector<float> values(4 * n);
    ReadChannelAsFloats(data, kChannelPosition, 3, values.data());
    for (std::size_t i = 0; i < n; ++i)
    {
        Vector3f p{values[3 * i], values[3 * i + 1], values[3 * i + 2]};
        if (useMatrices)
            p = input.transform.MultiplyPoint3(p);
        out.positions.insert(out.positions.end(), {p.x, p.y, p.z});
    }
    const bool hasNormals = ReadChannelAsFloats(data, kChannelNormal, 3, values.data());
    for (std::size_t i = 0; i < n; ++i)
    {
        Vector3f v = hasNormals ? Vector3f{values[3 * i], values[3 * i + 1], values[3 * i + 2]} : Vector3f::kYAxis;
        if (hasNormals && useMatrices)
            v = normals.Apply(v);
        out.normals.insert(out.normals.end(), {v.x, v.y, v.z});
    }
    const bool hasTangents = ReadChannelAsFloats(data, kChannelTangent, 4, values.data());
    for (std::size_t i = 0; i < n; ++i)
    {
        Vector4f t = hasTangents ? Vector4f{values[4 * i], values[4 * i + 1], values[4 * i + 2], values[4 * i + 3]}
                                 : Vector4f{1.0f, 0.0f, 0.0f, 1.0f};
        if (hasTangents && useMatrices)
        {
            // Only the direction is transformed; w is a sign and not a length, so it is carried
            // over as it was.
            const Vector3f d = normals.Apply({t.x, t.y, t.z});
            t = {d.x, d.y, d.z, t.w};
        }
        out.tangents.insert(out.tangents.end(), {t.x, t.y, t.z, t.w});
    }
    std::vector<float> uv(2 * n, 0.0f);
    ReadChannelAsFloats(data, kChannelUV0, 2, uv.data());
    AppendAll(out.uv0, uv);
    // The buffer still holds the first set here. An input with UV0 but no UV1 therefore hands its
    // first set on as its second, and zeros are used only when it has neither.
    if (!ReadChannelAsFloats(data, kChannelUV1, 2, uv.data()) && !Has(input, kChannelUV0))
        std::fill(uv.begin(), uv.end(), 0.0f);
    const Vector4f& tiling = input.lightmapTilingOffset;
    // Places the input in its part of a shared lightmap: with scale 0.5 and offset 0.25, a
    // coordinate of 1 becomes 0.75.
    if (!(tiling == kIdentityTilingOffset))
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            uv[2 * i] = uv[2 * i] * tiling.x + tiling.z;
            uv[2 * i + 1] = uv[2 * i + 1] * tiling.y + tiling.w;
        }
    }
    AppendAll(out.uv1, uv);
    std::vector<ColorRGBA> colors;
    mesh.GetColors32(colors);
    if (colors.empty())
        colors.assign(n, ColorRGBA{255, 255, 255, 255});
    AppendAll(out.colors, colors);

    if (mergeSkin)
    {
        // Bones are renumbered by the bind poses gathered so far: after an input with 10 of them,
        // bone 3 of the next becomes 13. The offset must be taken before this input's own bind
        // poses are appended.
        const auto boneOffset = static_cast<std::int32_t>(out.bindposes.size());
        std::vector<BoneInfluence> skin = mesh.GetBoneWeights();
        // An input without a full set of weights still adds one default influence per vertex, so
        // that later inputs' weights stay in line with their vertices.
        if (skin.size() != n)
            skin.assign(n, BoneInfluence{});
        else
        {
            for (BoneInfluence& influence : skin)
            {
                for (std::int32_t& bone : influence.boneIndex)
                    bone += boneOffset;
            }
        }
        AppendAll(out.skin, skin);
        AppendAll(out.bindposes, mesh.GetBindposes());
    }
}
} // namespace

void CombineMeshes(std::span<const CombineInstance> inputs, Mesh& destination, bool mergeSubMeshes, bool useMatrices)
{
    if (!Validate(inputs, destination))
        return;

    // Settled over all inputs before any is copied: one skinned input makes the earlier unskinned
    // ones need filler influences too, and a lightmap offset calls for a UV1 channel even if no
    // input has one.
    std::uint32_t total = 0;
    ChannelMask channels = ChannelBit(kChannelPosition);
    bool mergeSkin = false;
    for (const CombineInstance& input : inputs)
    {
        if (!IsUsable(input))
            continue;
        total += input.mesh->GetVertexCount();
        channels |= input.mesh->GetAvailableChannels() &
                    (ChannelBit(kChannelNormal) | ChannelBit(kChannelColor) | ChannelBit(kChannelUV0) |
                     ChannelBit(kChannelTangent) | ChannelBit(kChannelUV1));
        if (!(input.lightmapTilingOffset == kIdentityTilingOffset))
            channels |= ChannelBit(kChannelUV1);
        mergeSkin = mergeSkin || (!input.mesh->GetBindposes().empty() && !input.mesh->GetBoneWeights().empty());
    }

    CombinedVertices combined;
    for (const CombineInstance& input : inputs)
    {
        if (IsUsable(input))
            AppendInstanceVertices(input, useMatrices, mergeSkin, combined);
    }

    // From here on the old contents are gone. An empty list of inputs gets this far as well and
    // leaves an empty mesh.
    destination.Clear(true);
    destination.ResizeVertices(total, channels);
    VertexData& data = destination.GetVertexData();
    WriteChannelFromFloats(data, kChannelPosition, 3, combined.positions.data());
    WriteChannelFromFloats(data, kChannelNormal, 3, combined.normals.data());
    WriteChannelFromFloats(data, kChannelTangent, 4, combined.tangents.data());
    WriteChannelFromFloats(data, kChannelUV0, 2, combined.uv0.data());
    WriteChannelFromFloats(data, kChannelUV1, 2, combined.uv1.data());
    // The pointer is null when no input had colours, and the white defaults gathered above are
    // then dropped. The stride is needed because other channels may lie between two colours.
    if (std::uint8_t* out = data.GetChannelPointer(kChannelColor))
    {
        const std::uint32_t stride = data.GetChannelStride(kChannelColor);
        for (std::size_t i = 0; i < combined.colors.size(); ++i)
            std::memcpy(out + i * stride, &combined.colors[i], sizeof(ColorRGBA));
    }
    if (mergeSkin)
    {
        destination.GetSkinForWriting() = std::move(combined.skin);
        destination.SetBindposes(combined.bindposes.data(), combined.bindposes.size());
    }
    destination.SetChannelsDirty(channels, true);

    std::uint32_t vertexOffset = 0;
    std::vector<std::int32_t> triangles;
    if (mergeSubMeshes)
    {
        destination.SetSubMeshCount(1);
        for (const CombineInstance& input : inputs)
            AppendInstanceTriangles(input, useMatrices, vertexOffset, triangles);
        destination.SetIndices(triangles.data(), triangles.size(), 0, kPrimitiveTriangles);
    }
    else
    {
        // One sub-mesh per input, skipped ones included. Those stay empty, so sub-mesh k still
        // belongs to input k.
        destination.SetSubMeshCount(inputs.size());
        for (std::size_t k = 0; k < inputs.size(); ++k)
        {
            triangles.clear();
            AppendInstanceTriangles(inputs[k], useMatrices, vertexOffset, triangles);
            destination.SetIndices(triangles.data(), triangles.size(), static_cast<std::int32_t>(k),
                                   kPrimitiveTriangles);
        }
    }
    destination.RecalculateBoundsAndNotify();
    destination.RefreshVertexLayout();
}
