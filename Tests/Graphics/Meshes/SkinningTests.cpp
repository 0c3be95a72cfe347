/*
 * Runs SkinMeshCPU over small vertex streams and compares the output with results worked out by
 * hand, or with a second run on another layout. One SkinMeshInfo record carries the whole job:
 * strided source and destination, channel offsets, influences and bone matrices. It only points at
 * the tests' vectors and arrays, so these must stay alive and unresized until the call returns.
 * Matrices are allocated before they are filled and freed afterwards, by the fixture or by the
 * test itself. Packed and padded vertices are both used, because the layout decides whether the
 * kernels or the portable path do the work.
 */
#include "Graphics/Meshes/SkinMeshInfo.h"

#include "Core/Math/Quaternionf.h"
#include "Core/Math/SkinningKernels.h"
#include "Core/Math/Vector4f.h"
#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

namespace
{
// Position, normal and tangent: the packed layout of a skinned stream.
struct Vertex
{
    Vector3f position;
    Vector3f normal;
    Vector4f tangent;
};

Matrix4x4f Translation(const Vector3f& offset)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(offset);
    return matrix;
}

// Holds the record that a test fills in and skins, sometimes several times with only a few fields
// changed. TearDown frees the matrices even when a test has freed them already or never allocated
// them, so a test that points the record at matrices of its own must clear the pointer before it
// ends.
class SkinningTest : public testing::Test
{
protected:
    void TearDown() override { FreeSkinMatrices(m_Info); }

    // Leaves bonesPerVertex and influences to the caller, since the two must change together. The
    // vertex count comes from the source alone, so the destination must be at least as long.
    void Prepare(std::vector<Vertex>& source, std::vector<Vertex>& destination, const std::vector<Matrix4x4f>& bones)
    {
        m_Info.source = source.data();
        m_Info.destination = destination.data();
        m_Info.sourceStride = m_Info.destinationStride = sizeof(Vertex);
        m_Info.hasNormals = m_Info.hasTangents = true;
        // The offsets follow from Vertex: 12 bytes of position, then 12 of normal, then the
        // tangent at 24. They must change with the struct.
        m_Info.normalOffset = 12;
        m_Info.tangentOffset = 24;
        m_Info.vertexCount = static_cast<std::int32_t>(source.size());
        AllocateSkinMatrices(m_Info, static_cast<std::int32_t>(bones.size()));
        // The block must already have room for every bone, so the allocation above comes first.
        std::copy(bones.begin(), bones.end(), m_Info.skinMatrices);
    }

    SkinMeshInfo m_Info;
};

TEST_F(SkinningTest, OneTwoAndFourBonesBlendTheirMatrices)
{
    std::vector<Vertex> source = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0, -1}}, {{1, 1, 1}, {1, 0, 0}, {0, 0, 1, 1}}};
    std::vector<Vertex> out(2);
    const std::vector<Matrix4x4f> bones = {Translation({2, 0, 0}), Translation({0, 2, 0}), Translation({0, 0, 4}),
                                           Translation({4, 0, 0})};
    Prepare(source, out, bones);

    // With one bone a vertex, the influences are bare indices without weights. Vertex 0 takes bone
    // 1 and moves by (0, 2, 0); vertex 1 takes bone 0 and goes from (1, 1, 1) to (3, 1, 1).
    const std::int32_t one[] = {1, 0};
    m_Info.bonesPerVertex = 1;
    m_Info.influences = one;
    SkinMeshCPU(m_Info);
    EXPECT_EQ(out[0].position, (Vector3f{0, 2, 0}));
    EXPECT_EQ(out[1].position, (Vector3f{3, 1, 1}));
    // Directions ignore a bone's translation, and the tangent's w, here -1, comes through
    // unchanged.
    EXPECT_EQ(out[0].normal, (Vector3f{0, 1, 0}));
    EXPECT_EQ(out[0].tangent, (Vector4f{1, 0, 0, -1}));

    // Vertex 0 sits at the origin, so its result is the blend of the offsets alone: half of (2, 0,
    // 0) plus half of (0, 2, 0) is (1, 1, 0).
    const BoneInfluence2 two[] = {{{0.5f, 0.5f}, {0, 1}}, {{0.5f, 0.25f}, {0, 1}}};
    m_Info.bonesPerVertex = 2;
    m_Info.influences = two;
    SkinMeshCPU(m_Info);
    EXPECT_EQ(out[0].position, (Vector3f{1, 1, 0}));
    EXPECT_EQ(out[0].normal, (Vector3f{0, 1, 0}));
    // Weights are taken as they are: three quarters of a vertex moved by three quarters of the offsets.
    EXPECT_EQ(out[1].position, (Vector3f{0.75f + 1, 0.75f + 0.5f, 0.75f}));

    // A quarter of each of the four offsets, which add up to (6, 2, 4), gives (1.5, 0.5, 1).
    // Vertex 1 puts its whole weight on bone 3 and moves by 4 along x.
    const BoneInfluence four[] = {{{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 2, 3}}, {{1, 0, 0, 0}, {3, 0, 0, 0}}};
    m_Info.bonesPerVertex = 4;
    m_Info.influences = four;
    SkinMeshCPU(m_Info);
    EXPECT_EQ(out[0].position, (Vector3f{1.5f, 0.5f, 1}));
    EXPECT_EQ(out[1].position, (Vector3f{5, 1, 1}));
}

TEST_F(SkinningTest, TheFaultsNeverReadOutsideOrLeaveTheOutputUnwritten)
{
    std::vector<Vertex> source = {{{1, 2, 3}, {0, 0, 1}, {1, 0, 0, 1}}, {{4, 5, 6}, {0, 1, 0}, {0, 1, 0, -1}}};
    const std::vector<Matrix4x4f> bones = {Translation({10, 0, 0})};

    // Negative and too large bone indices stand for bones that do not move; zero weights move nothing.
    std::vector<Vertex> out(2);
    Prepare(source, out, bones);
    // There is one matrix, so 0 is the only index within range. The first vertex gives its full
    // weight to -7 and stays put; the second has no weight at all and collapses to the origin
    // instead of keeping its source position.
    const BoneInfluence four[] = {{{1, 0, 0, 0}, {-7, 0, 0, 0}}, {{0, 0, 0, 0}, {0, 0, 0, 0}}};
    m_Info.bonesPerVertex = 4;
    m_Info.influences = four;
    SkinMeshCPU(m_Info);
    EXPECT_EQ(out[0].position, (Vector3f{1, 2, 3}));
    EXPECT_EQ(out[1].position, Vector3f::kZero);
    // Index 1 is just past the single matrix and -1 just before it; neither vertex may pick up the
    // offset of 10.
    const std::int32_t one[] = {1, -1};
    m_Info.bonesPerVertex = 1;
    m_Info.influences = one;
    SkinMeshCPU(m_Info);
    EXPECT_EQ(out[0].position, (Vector3f{1, 2, 3}));
    EXPECT_EQ(out[1].position, (Vector3f{4, 5, 6}));

    // An unsupported bone count copies the source, so what is drawn is never unwritten memory.
    std::vector<Vertex> copied(2);
    // Each later run gets a fresh, zeroed destination, so results left by an earlier run cannot
    // satisfy the checks.
    m_Info.destination = copied.data();
    m_Info.bonesPerVertex = 3;
    SkinMeshCPU(m_Info);
    EXPECT_EQ(std::memcmp(copied.data(), source.data(), sizeof(Vertex) * 2), 0);

    // Tangents without normals keep their values.
    std::vector<Vertex> tangents(2);
    m_Info.destination = tangents.data();
    m_Info.bonesPerVertex = 1;
    m_Info.hasNormals = false;
    const std::int32_t first[] = {0, 0};
    m_Info.influences = first;
    SkinMeshCPU(m_Info);
    // Position is still skinned without normals: bone 0 adds 10 to x, from 1 to 11.
    EXPECT_EQ(tangents[0].position, (Vector3f{11, 2, 3}));
    EXPECT_EQ(tangents[1].tangent, (Vector4f{0, 1, 0, -1}));
}

TEST_F(SkinningTest, NoBonesCopiesTheStreamAndForeignChannelsStayInPlace)
{
    // Position and tangent with a colour word between them: not the kernels' layout.
    struct Odd
    {
        Vector3f position;
        std::uint32_t color;
        Vector3f normal;
    };
    // One 28-byte vertex: position at 0, colour at 12 and normal at 16, which is the offset set
    // below.
    std::vector<Odd> source = {{{1, 0, 0}, 0xAABBCCDD, {0, 1, 0}}};
    std::vector<Odd> out(1);
    m_Info.source = source.data();
    m_Info.destination = out.data();
    m_Info.sourceStride = m_Info.destinationStride = sizeof(Odd);
    m_Info.hasNormals = true;
    m_Info.normalOffset = 16;
    m_Info.vertexCount = 1;
    // No matrices have been allocated yet, so this run copies the vertex whole, colour included.
    SkinMeshCPU(m_Info);
    EXPECT_EQ(std::memcmp(out.data(), source.data(), sizeof(Odd)), 0);

    AllocateSkinMatrices(m_Info, 1);
    m_Info.skinMatrices[0] = Translation({0, 0, 5});
    const std::int32_t one[] = {0};
    m_Info.bonesPerVertex = 1;
    m_Info.influences = one;
    SkinMeshCPU(m_Info);
    EXPECT_EQ(out[0].position, (Vector3f{1, 0, 5}));
    // The colour already lies in the output from the copying run; skinning the channels around it
    // must not disturb it.
    EXPECT_EQ(out[0].color, 0xAABBCCDDu);
    EXPECT_EQ(out[0].normal, (Vector3f{0, 1, 0}));
}

// A record whose vertices lie further apart on one side than on the other: each side steps by its own stride, and
// a side that is packed does not send the other through the kernels.
TEST_F(SkinningTest, SourceAndDestinationStepByTheirOwnStrides)
{
    struct Padded
    {
        Vector3f position;
        std::uint32_t extra;
    };
    std::vector<Vector3f> packed = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<Padded> padded = {{{1, 0, 0}, 7}, {{0, 1, 0}, 8}, {{0, 0, 1}, 9}};
    const std::int32_t bones[] = {0, 0, 0};
    m_Info.bonesPerVertex = 1;
    m_Info.influences = bones;
    m_Info.vertexCount = 3;
    // Zero bones takes the copying route and one bone the skinning route; the strides must be
    // honoured on both. The expected move is (0, 0, 0) and then (0, 0, 3).
    for (const std::int32_t boneCount : {0, 1})
    {
        AllocateSkinMatrices(m_Info, boneCount);
        // With zero bones there is no matrix to write to.
        if (boneCount > 0)
            m_Info.skinMatrices[0] = Translation({0, 0, 3});
        const Vector3f moved{0, 0, static_cast<float>(3 * boneCount)};

        // Filled with nines, which no expected position contains, so a vertex that is skipped or
        // written at the wrong stride shows up.
        std::vector<Padded> spread(3, {{9, 9, 9}, 0});
        m_Info.source = packed.data();
        m_Info.sourceStride = sizeof(Vector3f);
        m_Info.destination = spread.data();
        m_Info.destinationStride = sizeof(Padded);
        SkinMeshCPU(m_Info);
        for (std::size_t vertex = 0; vertex < 3; ++vertex)
            EXPECT_EQ(spread[vertex].position, packed[vertex] + moved) << boneCount << " bones, vertex " << vertex;

        std::vector<Vector3f> gathered(3, {9, 9, 9});
        m_Info.source = padded.data();
        m_Info.sourceStride = sizeof(Padded);
        m_Info.destination = gathered.data();
        m_Info.destinationStride = sizeof(Vector3f);
        SkinMeshCPU(m_Info);
        for (std::size_t vertex = 0; vertex < 3; ++vertex)
            EXPECT_EQ(gathered[vertex], padded[vertex].position + moved) << boneCount << " bones, vertex " << vertex;
    }
}

// Bone indices just below and just past the matrices, which are fenced by moving matrices on both sides: on the
// kernels' packed layout and on the portable one alike, such a vertex stays where it is.
TEST_F(SkinningTest, ABoneJustOutsideTheMatricesStandsStillOnEitherPath)
{
    // The record sees only the two middle matrices. An unchecked index of -1 would move a vertex
    // by 50 along x, and an index of 2 by 50 along z.
    std::vector<Matrix4x4f> fenced = {Translation({50, 0, 0}), Translation({0, 1, 0}), Translation({0, 2, 0}),
                                      Translation({0, 0, 50})};
    struct Padded
    {
        Vector3f position;
        float extra;
    };
    const std::vector<Vector3f> positions = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    std::vector<Padded> padded;
    for (const Vector3f& position : positions)
        padded.push_back({position, 0});
    // In all three tables vertex 0 uses index -1, vertex 1 uses index 2 and vertex 2 uses the last
    // valid index, 1. The weighted tables put the full weight in different slots, and the unused
    // slots have weight zero.
    const std::int32_t one[] = {-1, 2, 1};
    const BoneInfluence2 two[] = {{{1, 0}, {-1, 0}}, {{0, 1}, {0, 2}}, {{0, 1}, {0, 1}}};
    const BoneInfluence four[] = {
        {{1, 0, 0, 0}, {-1, 0, 0, 0}}, {{0, 0, 0, 1}, {0, 0, 0, 2}}, {{0, 0, 1, 0}, {0, 0, 1, 0}}};
    // Looked up by bonesPerVertex - 1; the null fills the place of three bones, which the loop
    // leaves out.
    const void* influences[] = {one, two, nullptr, four};
    // Points into the local vector, not at a block from AllocateSkinMatrices. Checks in the loop
    // must stay non-fatal: an ASSERT that returned early would skip the reset at the end, and
    // TearDown would try to free part of the vector.
    m_Info.skinMatrices = &fenced[1];
    m_Info.boneCount = 2;
    m_Info.vertexCount = 3;
    for (const int bonesPerVertex : {1, 2, 4})
    {
        m_Info.bonesPerVertex = bonesPerVertex;
        m_Info.influences = influences[bonesPerVertex - 1];
        std::vector<Vector3f> packedOut(3);
        m_Info.source = positions.data();
        m_Info.destination = packedOut.data();
        m_Info.sourceStride = m_Info.destinationStride = sizeof(Vector3f);
        SkinMeshCPU(m_Info);
        std::vector<Padded> paddedOut(3);
        m_Info.source = padded.data();
        m_Info.destination = paddedOut.data();
        m_Info.sourceStride = m_Info.destinationStride = sizeof(Padded);
        SkinMeshCPU(m_Info);
        for (std::size_t vertex = 0; vertex < 2; ++vertex)
        {
            EXPECT_EQ(packedOut[vertex], positions[vertex]) << bonesPerVertex << " bones, packed, vertex " << vertex;
            EXPECT_EQ(paddedOut[vertex].position, positions[vertex]) << bonesPerVertex << " bones, vertex " << vertex;
        }
        // The control vertex: index 1 is the matrix that moves by 2 along y, so (7, 8, 9) becomes
        // (7, 10, 9).
        EXPECT_EQ(packedOut[2], (Vector3f{7, 10, 9})) << bonesPerVertex << " bones";
        EXPECT_EQ(paddedOut[2].position, (Vector3f{7, 10, 9})) << bonesPerVertex << " bones";
    }
    m_Info.skinMatrices = nullptr; // not the record's to free
}

// Position and tangent with no normal between them, packed: not a layout the kernels know, so the tangents keep
// their values and nothing is read past each vertex.
TEST_F(SkinningTest, PackedTangentsWithoutNormalsKeepTheirValues)
{
    struct PositionTangent
    {
        Vector3f position;
        Vector4f tangent;
    };
    // Guarantees that there is no padding, so the tangent offset of 12 and the stride describe a
    // packed vertex.
    static_assert(sizeof(PositionTangent) == 28);
    const std::vector<PositionTangent> source = {{{1, 0, 0}, {0, 1, 0, -1}}, {{0, 1, 0}, {1, 0, 0, 1}}};
    std::vector<PositionTangent> out(2);
    const std::int32_t bones[] = {0, 0};
    m_Info.source = source.data();
    m_Info.destination = out.data();
    m_Info.sourceStride = m_Info.destinationStride = sizeof(PositionTangent);
    m_Info.hasTangents = true;
    m_Info.tangentOffset = 12;
    m_Info.vertexCount = 2;
    m_Info.bonesPerVertex = 1;
    m_Info.influences = bones;
    AllocateSkinMatrices(m_Info, 1);
    // A scale can change directions as well as positions, which a translation cannot. Position x
    // doubles and y triples.
    m_Info.skinMatrices[0].SetScale({2, 3, 4});
    SkinMeshCPU(m_Info);
    EXPECT_EQ(out[0].position, (Vector3f{2, 0, 0}));
    EXPECT_EQ(out[1].position, (Vector3f{0, 3, 0}));
    EXPECT_EQ(out[0].tangent, source[0].tangent);
    EXPECT_EQ(out[1].tangent, source[1].tangent);

    // A record without influences copies the stream.
    std::vector<PositionTangent> copied(2);
    m_Info.destination = copied.data();
    m_Info.influences = nullptr;
    SkinMeshCPU(m_Info);
    EXPECT_EQ(std::memcmp(copied.data(), source.data(), sizeof(PositionTangent) * 2), 0);
}

// The matrices are one 64-byte-aligned block of 64 bytes a bone under the geometry label, given back when freed or
// replaced; freeing twice frees once.
TEST_F(SkinningTest, TheMatricesAreOneAlignedBlockGivenBackWhenFreed)
{
    const BaseAllocator& allocator = *MemoryManager::AllocatorForLabel(MemoryLabel::Geometry);
    // Only differences from this level are compared, as the geometry label may already hold other
    // allocations.
    const std::size_t before = allocator.GetAllocatedMemorySize();
    AllocateSkinMatrices(m_Info, 3);
    ASSERT_NE(m_Info.skinMatrices, nullptr);
    EXPECT_EQ(m_Info.boneCount, 3);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(m_Info.skinMatrices) % 64, 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), before + 3 * 64);
    AllocateSkinMatrices(m_Info, 5);
    // The old block has to be gone: keeping both would make the difference 8 * 64 bytes instead of
    // 5 * 64.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), before + 5 * 64);
    FreeSkinMatrices(m_Info);
    EXPECT_EQ(m_Info.skinMatrices, nullptr);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), before);
    FreeSkinMatrices(m_Info);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), before);
}
} // namespace

namespace
{
// The kernels take packed vertices; the same vertices four bytes apart take the portable path. Both must agree for
// every bone count and channel set.
TEST(SkinningPaths, TheKernelsAndThePortablePathAgree)
{
    constexpr int kVertices = 7;
    std::vector<Matrix4x4f> bones(3);
    for (std::size_t bone = 0; bone < bones.size(); ++bone)
    {
        // The quaternions are not of unit length: for bone 0 the squares add up to 0.94. Both
        // paths get the same matrices and only their agreement is checked, so this does no harm.
        bones[bone].SetTRS({static_cast<float>(bone), 1.0f, -2.0f},
                           Quaternionf(0.1f * static_cast<float>(bone), 0.2f, 0.3f, 0.9f), {1.0f, 2.0f, 0.5f});
    }
    std::vector<std::int32_t> one(kVertices);
    std::vector<BoneInfluence2> two(kVertices);
    std::vector<BoneInfluence> four(kVertices);
    for (int vertex = 0; vertex < kVertices; ++vertex)
    {
        one[vertex] = vertex % 3;
        two[vertex] = {{0.25f, 0.75f}, {vertex % 3, (vertex + 1) % 3}};
        // The last slot always names bone 0, so a bone can appear twice in one vertex: vertex 0
        // uses bones 0, 1, 2 and 0, which gives bone 0 a total weight of 0.5.
        four[vertex] = {{0.1f, 0.2f, 0.3f, 0.4f}, {vertex % 3, (vertex + 1) % 3, (vertex + 2) % 3, 0}};
    }
    for (const int bonesPerVertex : {1, 2, 4})
    {
        // Channel set 0 is position only, 1 adds the normal and 2 adds the tangent: 3, 6 or 10
        // floats, so 12, 24 or 40 bytes packed and 16, 28 or 44 padded.
        for (const int channels : {0, 1, 2})
        {
            const int floats = channels == 0 ? 3 : channels == 1 ? 6 : 10;
            const int packed = floats * 4;
            const int padded = packed + 4;
            std::vector<float> packedSource(static_cast<std::size_t>(kVertices * floats));
            // Values run from -2 to 3 in halves and repeat every 11 floats. No vertex size used
            // here divides 11, so neighbouring vertices differ and a wrong stride changes the
            // result.
            for (std::size_t i = 0; i < packedSource.size(); ++i)
                packedSource[i] = static_cast<float>(i % 11) * 0.5f - 2.0f;
            std::vector<std::uint8_t> paddedSource(static_cast<std::size_t>(kVertices * padded), 0);
            for (int vertex = 0; vertex < kVertices; ++vertex)
                std::memcpy(&paddedSource[static_cast<std::size_t>(vertex * padded)], &packedSource[vertex * floats],
                            static_cast<std::size_t>(packed));

            SkinMeshInfo info;
            info.bonesPerVertex = bonesPerVertex;
            // The pointer is untyped, so bonesPerVertex alone tells how the elements are read; the
            // two must be chosen together.
            info.influences = bonesPerVertex == 1   ? static_cast<const void*>(one.data())
                              : bonesPerVertex == 2 ? static_cast<const void*>(two.data())
                                                    : static_cast<const void*>(four.data());
            info.hasNormals = channels >= 1;
            info.hasTangents = channels == 2;
            info.normalOffset = info.hasNormals ? 12 : 0;
            info.tangentOffset = info.hasTangents ? 24 : 0;
            info.vertexCount = kVertices;
            AllocateSkinMatrices(info, static_cast<std::int32_t>(bones.size()));
            std::copy(bones.begin(), bones.end(), info.skinMatrices);

            // Four floats longer than the vertices need; the comparison below stops before them.
            std::vector<float> kernelOut(packedSource.size() + 4, 0.0f);
            info.source = packedSource.data();
            info.destination = kernelOut.data();
            info.sourceStride = info.destinationStride = packed;
            SkinMeshCPU(info);
            std::vector<std::uint8_t> portableOut(paddedSource.size(), 0);
            info.source = paddedSource.data();
            info.destination = portableOut.data();
            info.sourceStride = info.destinationStride = padded;
            SkinMeshCPU(info);
            // There is no fixture here to free the matrices, and each pass allocates its own. The
            // outputs hold the results, so the block can go before they are compared.
            FreeSkinMatrices(info);

            for (int vertex = 0; vertex < kVertices; ++vertex)
            {
                for (int component = 0; component < floats; ++component)
                {
                    float portable;
                    // The padded output is a byte buffer, so each float is copied out of it.
                    // Stepping by the padded size passes over the extra word after each vertex.
                    std::memcpy(&portable, &portableOut[static_cast<std::size_t>(vertex * padded + component * 4)],
                                sizeof(portable));
                    // A tolerance, not equality, because the two paths may round their sums
                    // differently.
                    EXPECT_NEAR(kernelOut[static_cast<std::size_t>(vertex * floats + component)], portable, 1e-4f)
                        << bonesPerVertex << " bones, channel set " << channels << ", vertex " << vertex << ", float "
                        << component;
                }
            }
        }
    }
}
} // namespace
