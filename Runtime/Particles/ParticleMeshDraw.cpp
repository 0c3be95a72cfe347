/*
 * Draws each particle as a copy of one of up to four source meshes, with the vertices transformed
 * on the CPU. DrawMeshParticles gathers the usable meshes, then cuts the particles into chunks;
 * for each chunk one pass adds up vertices and indices, a second writes them, and the chunk is
 * drawn. Both passes pick the mesh from the particle's seed alone, so the space requested matches
 * what is written. The channel mask must likewise be the same for the chunk request and for the
 * vertex writer.
 */
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VBO.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Device/VertexChannelLayout.h"
#include "Graphics/Meshes/Mesh.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleDraw.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/ParticleSystemRenderer.h"

#include <array>
#include <cmath>
#include <cstring>

namespace
{
constexpr std::uint32_t kMeshPickSalt = 0xBC524E5Fu;
// Indices are 16 bits wide and reach vertices 0 to 65535, so a chunk of several copies can hold no
// more.
constexpr std::uint32_t kMaxChunkVertices = 65536;
constexpr std::uint32_t kMaxChunkIndices = 32000;
constexpr float kSmallAxis = 1e-5f;
constexpr std::uint32_t kNormalBit = ChannelBit(kChannelNormal);
constexpr std::uint32_t kTangentBit = ChannelBit(kChannelTangent);
constexpr std::uint32_t kBaseChannels =
    ChannelBit(kChannelPosition) | ChannelBit(kChannelColor) | ChannelBit(kChannelUV0);

// One vertex stream of a source mesh: a missing one reads one default value again and again (stride 0).
struct SourceStream
{
    const std::uint8_t* data = nullptr;
    std::uint32_t stride = 0;

    // Copies bytes, so the stream need not be aligned for T. With stride 0 every vertex reads the
    // same bytes, so a fallback must hold at least sizeof(T) of them.
    template <class T>
    T Read(std::uint32_t vertex) const
    {
        T value;
        std::memcpy(&value, data + static_cast<std::size_t>(vertex) * stride, sizeof(T));
        return value;
    }
};

// Borrows its pointers from the mesh's vertex data and the renderer's cached indices, so both must
// stay unchanged until the draw has written its vertices.
struct ParticleMeshSource
{
    std::uint32_t vertexCount = 0;
    SourceStream positions;
    SourceStream normals;
    SourceStream tangents;
    SourceStream colors;
    SourceStream uvs;
    const std::uint16_t* indices = nullptr;
    std::uint32_t indexCount = 0;
};

// Four floats, enough for the widest read, a tangent.
constexpr float kZeros[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr std::uint8_t kWhite[4] = {255, 255, 255, 255};

// A channel stored in another format counts as missing, since its bytes would be misread as the
// expected type.
SourceStream StreamOf(const VertexData& vertices, int channel, int format, const void* fallback)
{
    const std::uint8_t* data = vertices.GetChannelPointer(channel);
    if (data == nullptr || vertices.GetChannel(channel).format != format)
        return {static_cast<const std::uint8_t*>(fallback), 0};
    return {data, vertices.GetChannelStride(channel)};
}

// The usable meshes of the renderer, in cache order, up to the first that cannot serve.
int BuildSources(const ParticleSystemRenderer& renderer, std::array<ParticleMeshSource, 4>& sources)
{
    int count = 0;
    for (int slot = 0; slot < ParticleSystemRenderer::kMeshCount; ++slot)
    {
        const Mesh* mesh = renderer.GetCachedMesh(slot);
        const std::span<const std::uint16_t> indices = renderer.GetCachedIndices(slot);
        // Stopping here, not skipping, means that with slots 0 and 2 filled only slot 0 is used.
        if (mesh == nullptr || indices.empty())
            break;
        const VertexData& vertices = mesh->GetVertexData();
        if (vertices.GetVertexCount() == 0 || vertices.GetChannelPointer(kChannelPosition) == nullptr ||
            vertices.GetChannel(kChannelPosition).format != kFormatFloat)
            break;
        ParticleMeshSource& source = sources[static_cast<std::size_t>(count)];
        source.vertexCount = vertices.GetVertexCount();
        source.positions = StreamOf(vertices, kChannelPosition, kFormatFloat, kZeros);
        source.normals = StreamOf(vertices, kChannelNormal, kFormatFloat, kZeros);
        source.tangents = StreamOf(vertices, kChannelTangent, kFormatFloat, kZeros);
        source.colors = StreamOf(vertices, kChannelColor, kFormatColor, kWhite);
        source.uvs = StreamOf(vertices, kChannelUV0, kFormatFloat, kZeros);
        source.indices = indices.data();
        source.indexCount = static_cast<std::uint32_t>(indices.size());
        ++count;
    }
    return count;
}

int PickMesh(std::uint32_t seed, int meshCount, float step)
{
    ParticleRandom random(seed + kMeshPickSalt);
    const float r = random.NextFloat();
    for (int k = 0; k < meshCount; ++k)
    {
        if (static_cast<float>(k) * step <= r && r <= static_cast<float>(k + 1) * step)
            return k;
    }
    // Catches an r that rounding leaves above the last border. The mesh count must not be 0 here,
    // or the result would be -1.
    return meshCount - 1;
}

// Adding 1 to the mesh value makes 255 neutral: 200 * 256 >> 8 is 200, while a mesh value of 127
// gives 200 * 128 >> 8 = 100. The largest result is 255, so the narrowing loses nothing.
std::uint8_t MultiplyChannel(std::uint8_t particle, std::uint8_t mesh)
{
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(particle) * (static_cast<std::uint32_t>(mesh) + 1)) >>
                                     8);
}

// Returns the position after the value, so a chain of calls packs a vertex without gaps; the
// target need not be aligned.
template <class T>
std::uint8_t* Put(std::uint8_t* out, const T& value)
{
    std::memcpy(out, &value, sizeof(T));
    return out + sizeof(T);
}

// Writes the vertices of one mesh copy: position by TRS, normal and tangent by TR, colour by the particle's.
std::uint8_t* WriteMeshVertices(std::uint8_t* out, const ParticleMeshSource& source, const Matrix4x4f& tr,
                                const Matrix4x4f& trs, ColorRGBA color, std::uint32_t mask)
{
    for (std::uint32_t v = 0; v < source.vertexCount; ++v)
    {
        // The order of the writes is the vertex layout: position, normal, colour, texture
        // coordinate, tangent. It has to agree with the channels requested for the chunk.
        out = Put(out, trs.MultiplyPoint3(source.positions.Read<Vector3f>(v)));
        // The matrix without scale keeps the particle's size out of the normal's length.
        if ((mask & kNormalBit) != 0)
            out = Put(out, tr.MultiplyVector3(source.normals.Read<Vector3f>(v)));
        const auto meshColor = source.colors.Read<std::array<std::uint8_t, 4>>(v);
        const std::array<std::uint8_t, 4> mixed = {
            MultiplyChannel(color.r, meshColor[0]), MultiplyChannel(color.g, meshColor[1]),
            MultiplyChannel(color.b, meshColor[2]), MultiplyChannel(color.a, meshColor[3])};
        out = Put(out, mixed);
        out = Put(out, source.uvs.Read<std::array<float, 2>>(v));
        if ((mask & kTangentBit) != 0)
        {
            const auto tangent = source.tangents.Read<std::array<float, 4>>(v);
            const Vector3f turned = tr.MultiplyVector3(Vector3f(tangent[0], tangent[1], tangent[2]));
            // The fourth component is not part of the direction and passes through unrotated.
            out = Put(out, std::array<float, 4>{turned.x, turned.y, turned.z, tangent[3]});
        }
    }
    return out;
}

} // namespace

void DrawMeshParticles(const ParticleSystemRenderer& renderer, const ParticleBuffer& particles,
                       const ParticleRenderScratch& scratch, const Matrix4x4f& view, const Matrix4x4f& particleSpace,
                       const VertexChannelBindings& channels)
{
    std::array<ParticleMeshSource, 4> sources;
    const int meshCount = BuildSources(renderer, sources);
    // Leaving here also keeps the division for `step` below from dividing by 0.
    if (meshCount == 0)
        return;
    // A pass that asks for tangents gets normals too.
    const std::uint32_t requested = channels.GetSourceMask();
    std::uint32_t mask = 0;
    if ((requested & kTangentBit) != 0)
        mask = kNormalBit | kTangentBit;
    else if ((requested & kNormalBit) != 0)
        mask = kNormalBit;
    const float step = 1.0f / static_cast<float>(meshCount);

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const std::size_t count = particles.GetCount();
    // There is no increment: `first` moves to `end` after each chunk, and a chunk takes at least
    // one particle, so the loop ends.
    for (std::size_t first = 0; first < count;)
    {
        std::uint32_t vertexTotal = 0;
        std::uint32_t indexTotal = 0;
        std::size_t end = first;
        while (end < count)
        {
            const ParticleMeshSource& source =
                sources[static_cast<std::size_t>(PickMesh(particles.seed[end], meshCount, step))];
            // Summed in 64 bits so that a large mesh cannot wrap the total below the limits.
            const std::uint64_t vertices = std::uint64_t{vertexTotal} + source.vertexCount;
            const std::uint64_t indices = std::uint64_t{indexTotal} + source.indexCount;
            // The first particle is taken even if its mesh alone exceeds a limit; otherwise `end`
            // would stay at `first` and the outer loop would never advance. With a mesh of 24
            // vertices and 36 indices the index limit comes first: 888 copies need 31968 indices,
            // and one more would need 32004.
            if (end > first && (vertices > kMaxChunkVertices || indices > kMaxChunkIndices))
                break;
            vertexTotal = static_cast<std::uint32_t>(std::min<std::uint64_t>(vertices, UINT32_MAX));
            indexTotal = static_cast<std::uint32_t>(std::min<std::uint64_t>(indices, UINT32_MAX));
            ++end;
        }
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        // A refused chunk ends the whole draw; chunks drawn before it remain.
        if (!vbo.GetChunk(kBaseChannels | mask, vertexTotal, indexTotal, kDrawTriangles, &vertexMemory, &indexMemory))
            return;
        auto* out = static_cast<std::uint8_t*>(vertexMemory);
        auto* indexOut = static_cast<std::uint16_t*>(indexMemory);
        std::uint32_t written = 0;
        for (std::size_t i = first; i < end; ++i)
        {
            const ParticleMeshSource& source =
                sources[static_cast<std::size_t>(PickMesh(particles.seed[i], meshCount, step))];
            Vector3f axis = particles.HasSpinAxis() ? particles.spinAxis[i] : Vector3f::kYAxis;
            const float axisLength = std::sqrt(SqrMagnitude(axis));
            // A nearly zero axis has no usable direction, and the quaternion below needs a unit
            // axis, so Y stands in.
            axis = axisLength > kSmallAxis ? axis / axisLength : Vector3f::kYAxis;
            const float half = particles.angle[i] * 0.5f;
            const float sine = std::sin(half);
            // Axis times the sine of half the angle, then its cosine: an angle of pi gives the
            // axis itself and 0.
            const Quaternionf rotation(axis.x * sine, axis.y * sine, axis.z * sine, std::cos(half));
            Matrix4x4f tr;
            tr.SetTR(particles.place[i], rotation);
            Matrix4x4f trs = tr;
            const float size = scratch.sizes[i];
            for (int column = 0; column < 3; ++column)
            {
                // Scaling the first three columns applies the size before the rotation; the fourth
                // column, the particle's place, is left as it is.
                for (int row = 0; row < 3; ++row)
                    trs.Get(row, column) *= size;
            }
            out = WriteMeshVertices(out, source, tr, trs, scratch.colors[i], mask);
            // A mesh counts its vertices from 0, so each copy is shifted by the vertices already
            // in the chunk: in the third copy of a 24-vertex mesh, index 5 becomes 53.
            for (std::uint32_t k = 0; k < source.indexCount; ++k)
                indexOut[k] = static_cast<std::uint16_t>(source.indices[k] + written);
            indexOut += source.indexCount;
            written += source.vertexCount;
        }
        vbo.ReleaseChunk(vertexTotal, indexTotal);
        device.SetViewMatrix(view);
        // The vertices were written in the particles' own space, so that space serves as the world
        // matrix.
        device.SetWorldMatrixAndType(particleSpace, kNoScaleTransform);
        vbo.DrawChunk(channels);
        first = end;
    }
}
