// Skins packed vertices by a palette of bone matrices. Input and output share one layout: position (P), then
// normal (PN), then a four-float tangent (PNT). Weights are used as given, directions are not renormalised and a
// tangent's w passes through. A bone index outside the palette stands for a bone that does not move.
// The kernels keep no state and run on any thread.
#pragma once

#include "Core/Math/Matrix4x4f.h"

#include <cstdint>
#include <span>

struct BoneInfluence2
{
    float weight[2] = {};
    std::int32_t boneIndex[2] = {};
};

struct BoneInfluence
{
    float weight[4] = {};
    std::int32_t boneIndex[4] = {};

    static constexpr const char* GetTypeString() { return "BoneInfluence"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(weight[0], "weight[0]");
        transfer.Transfer(weight[1], "weight[1]");
        transfer.Transfer(weight[2], "weight[2]");
        transfer.Transfer(weight[3], "weight[3]");
        transfer.Transfer(boneIndex[0], "boneIndex[0]");
        transfer.Transfer(boneIndex[1], "boneIndex[1]");
        transfer.Transfer(boneIndex[2], "boneIndex[2]");
        transfer.Transfer(boneIndex[3], "boneIndex[3]");
    }
};

using BonePalette = std::span<const Matrix4x4f>;

// Each reads the vertices in [begin, end) and one entry of `skin` for every vertex.
void SkinVertices1BoneP(BonePalette palette, const void* begin, const void* end, const std::int32_t* skin, void* out);
void SkinVertices1BonePN(BonePalette palette, const void* begin, const void* end, const std::int32_t* skin, void* out);
void SkinVertices1BonePNT(BonePalette palette, const void* begin, const void* end, const std::int32_t* skin, void* out);
void SkinVertices2BonesP(BonePalette palette, const void* begin, const void* end, const BoneInfluence2* skin,
                         void* out);
void SkinVertices2BonesPN(BonePalette palette, const void* begin, const void* end, const BoneInfluence2* skin,
                          void* out);
void SkinVertices2BonesPNT(BonePalette palette, const void* begin, const void* end, const BoneInfluence2* skin,
                           void* out);
void SkinVertices4BonesP(BonePalette palette, const void* begin, const void* end, const BoneInfluence* skin, void* out);
void SkinVertices4BonesPN(BonePalette palette, const void* begin, const void* end, const BoneInfluence* skin,
                          void* out);
void SkinVertices4BonesPNT(BonePalette palette, const void* begin, const void* end, const BoneInfluence* skin,
                           void* out);
