// The state of one texture property: what is bound and what it accepts, its placement, its texture matrix
// (or the matrix property to read it from), its tex-gen mode and its default texture. A record that shows
// a texture object is registered with it, so that the texture can tell it when its coordinate scale or mip
// bias changes; copying a record registers the copy too, and destroying it unregisters. Binding it on the
// device is the pass's; this record is what shaders, materials and the global sheet keep. Main thread only.
#pragma once

#include "Graphics/Shaders/TextureDimension.h"

#include <array>
#include <cstdint>

namespace Fenwright
{
class PropertySheet;
class TexEnvTexture;

struct TexEnv
{
    TexEnv();
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv& other);
    ~TexEnv();

    // Assigns a texture (ID 0 and no object for none); see the sheet's SetTexture for the companions.
    void SetTexture(std::uint32_t textureID, int dimension, TexEnvTexture* texture, float* scaleOffset);
    // Binds a raw device ID with no texture object, as render targets do; the assigned ID stays.
    void SetTextureID(std::uint32_t textureID, float uvScaleX, float uvScaleY);
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    // 0 and 1 scale, 2 and 3 offset.
    void SetPlacementComponent(int index, float value);
    void SetMatrix(const std::array<float, 16>& values);
    void SetTexGen(int mode) { texGenMode = mode; }
    // Called back by the texture.
    void SetUVScale(float x, float y);
    void SetMipBias(float bias);
    // Shows `texture` in a record of the device's built-in block, writing its texel size (texel width, texel
    // height, width, height) to `texelSize` when given and to the built-in vector `builtinVector` unless -1.
    static void SetBuiltinTexture(TexEnv& texEnv, TexEnvTexture* texture, std::array<float, 4>* texelSize,
                                  int builtinVector);
    // The "_ST" companion from the placement and the coordinate scale.
    void WriteScaleOffset() const;

    int currentDimension = kTexDimNone;
    int declaredDimension = kTexDimAny;
    std::uint32_t assignedTextureID = 0;
    std::uint32_t effectiveTextureID = 0;
    TexEnvTexture* registeredTexture = nullptr;
    int registrationSlot = -1;
    PropertySheet* owner = nullptr;
    float* scaleOffsetCompanion = nullptr;
    float* texelSizeCompanion = nullptr;
    std::array<float, 2> uvScale{1.0f, 1.0f};
    float mipBias = 0.0f;
    std::array<float, 16> matrix{};
    std::int32_t matrixName = -1;
    // Scale x, scale y, offset x, offset y.
    std::array<float, 4> placement{1.0f, 1.0f, 0.0f, 0.0f};
    bool identityMatrix = true;
    int texGenMode = 0;
    std::int32_t defaultTextureName = -1;

private:
    void Register(TexEnvTexture* texture);
    void Unregister();
    void RewritePlacementMatrix();
    void MarkOwnerChanged() const;
};
} // namespace Fenwright
