/*
 * Keeps a texture property's record in step with the texture it shows. A texture lists its users
 * by address and the record remembers its slot there, so assignment, copying and destruction have
 * to go through Register and Unregister. Scale and offset are held twice, in the placement and in
 * elements 0, 5, 12 and 13 of the matrix, and the setters write both. The scale/offset companion
 * is written separately by WriteScaleOffset. When the texture calls back with a new coordinate
 * scale or mip bias, the record stores it and marks the owner's material as changed.
 */
#include "Graphics/Shaders/TexEnv.h"

#include "Core/Log/Log.h"
#include "Graphics/Device/BuiltinShaderParams.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Shaders/TexEnvTexture.h"

#include <cmath>
#include <string>

namespace Fenwright
{
namespace
{
constexpr float kPlacementEpsilon = 0.000001f;

// The effective ID of a default texture: a built-in texture of the device, or the global sheet's.
std::uint32_t DefaultTextureID(std::int32_t name)
{
    // A record without a default name falls back to ID 0, which PrepareTexEnvBinding later
    // replaces with the default of the declared dimension.
    if (name == FastPropertyName::kNotInitialised)
        return 0;
    if (FastPropertyName::IsBuiltinTexture(name))
    {
        // Removing the class bits from the name leaves the index into the device's built-in
        // records; an index past their count gives 0.
        const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(name) & ~FastPropertyName::kClassMask);
        BuiltinShaderParams& builtins = GetBuiltinShaderValues();
        return static_cast<int>(index) < builtins.GetTexEnvCount()
                   ? builtins.GetTexEnv(static_cast<int>(index)).effectiveTextureID
                   : 0;
    }
    // Names of other built-in classes hold no texture, so they must not reach the global sheet
    // lookup.
    if (FastPropertyName::IsBuiltin(name))
        return 0;
    const TexEnv* global = GetGlobalProperties().FindTexEnv(name);
    return global ? global->effectiveTextureID : 0;
}
} // namespace

TexEnv::TexEnv()
{
    matrix = kIdentityMatrix;
}

// The member initialisers have already left this record unregistered, so the assignment finds
// nothing to remove.
TexEnv::TexEnv(const TexEnv& other)
{
    *this = other;
}

TexEnv& TexEnv::operator=(const TexEnv& other)
{
    // Without this test, self-assignment would clear registeredTexture in Unregister and then
    // register with null, losing the texture.
    if (this == &other)
        return *this;
    Unregister();
    currentDimension = other.currentDimension;
    declaredDimension = other.declaredDimension;
    assignedTextureID = other.assignedTextureID;
    effectiveTextureID = other.effectiveTextureID;
    owner = other.owner;
    scaleOffsetCompanion = other.scaleOffsetCompanion;
    texelSizeCompanion = other.texelSizeCompanion;
    uvScale = other.uvScale;
    mipBias = other.mipBias;
    matrix = other.matrix;
    matrixName = other.matrixName;
    placement = other.placement;
    identityMatrix = other.identityMatrix;
    texGenMode = other.texGenMode;
    defaultTextureName = other.defaultTextureName;
    // The slot is not copied: each record needs its own entry in the texture's list, so the copy
    // gets a new slot here.
    Register(other.registeredTexture);
    return *this;
}

TexEnv::~TexEnv()
{
    Unregister();
}

// Overwrites the pointer and slot without looking at them, so a previous registration must be
// removed first. Null leaves the slot at -1.
void TexEnv::Register(TexEnvTexture* texture)
{
    registeredTexture = texture;
    registrationSlot = texture ? texture->AddTexEnvUser(*this) : -1;
}

void TexEnv::Unregister()
{
    if (registeredTexture)
        registeredTexture->RemoveTexEnvUser(registrationSlot);
    registeredTexture = nullptr;
    registrationSlot = -1;
}

void TexEnv::SetTexture(std::uint32_t textureID, int dimension, TexEnvTexture* texture, float* scaleOffset)
{
    scaleOffsetCompanion = scaleOffset;
    assignedTextureID = textureID;
    // The assigned ID stays 0 when the default is used, so the two fields together tell a real
    // assignment from a fallback.
    effectiveTextureID = textureID != 0 ? textureID : DefaultTextureID(defaultTextureName);
    currentDimension = dimension;
    uvScale = {1.0f, 1.0f};
    mipBias = 0.0f;
    if (!texture)
        return;
    uvScale = texture->GetTexEnvUVScale();
    mipBias = texture->GetTexEnvMipBias();
    // The old registration goes first, while the old pointer and slot are still there to find it.
    Unregister();
    Register(texture);
    // A mismatch is only reported; the texture stays assigned. A cube map given to a 2D property
    // logs "Error assigning cubemap texture to 2D texture property".
    if (declaredDimension != kTexDimAny && declaredDimension != texture->GetTexEnvDimension())
    {
        LogError("Error assigning " + std::string(GetTextureDimensionName(texture->GetTexEnvDimension())) +
                 " texture to " + std::string(GetTextureDimensionName(declaredDimension)) +
                 " texture property: Dimensions must match");
    }
}

void TexEnv::SetBuiltinTexture(TexEnv& texEnv, TexEnvTexture* texture, std::array<float, 4>* texelSize,
                               int builtinVector)
{
    // These ones are what gets published when there is no texture.
    std::array<float, 4> size = {1.0f, 1.0f, 1.0f, 1.0f};
    if (texture)
    {
        texEnv.SetTexture(texture->GetTexEnvTextureID(), texture->GetTexEnvDimension(), texture, nullptr);
        const std::array<float, 2> texel = texture->GetTexelSize();
        size = {texel[0], texel[1], static_cast<float>(texture->GetTexEnvDataWidth()),
                static_cast<float>(texture->GetTexEnvDataHeight())};
    }
    else
    {
        texEnv.SetTexture(0, kTexDimNone, nullptr, nullptr);
    }
    if (texelSize)
        *texelSize = size;
    BuiltinShaderParams& builtins = GetBuiltinShaderValues();
    // The range test also covers -1, the value for no vector.
    if (builtinVector >= 0 && builtinVector < builtins.GetVectorCount())
        builtins.GetVector(builtinVector) = size;
}

// Leaves the assigned ID and the dimension as they were. With the companion pointer cleared,
// WriteScaleOffset does nothing until another texture is assigned.
void TexEnv::SetTextureID(std::uint32_t textureID, float uvScaleX, float uvScaleY)
{
    effectiveTextureID = textureID;
    mipBias = 0.0f;
    Unregister();
    uvScale = {uvScaleX, uvScaleY};
    scaleOffsetCompanion = nullptr;
}

void TexEnv::SetScale(float x, float y)
{
    // Both components must be near 1 to snap: (1.0000005, 1) becomes exactly (1, 1), while (1, 2)
    // is stored as given and clears the identity flag. Snapping does not set the flag again,
    // because a unit scale says nothing about the offset or the rest of the matrix.
    if (std::fabs(x - 1.0f) < kPlacementEpsilon && std::fabs(y - 1.0f) < kPlacementEpsilon)
    {
        x = 1.0f;
        y = 1.0f;
    }
    else
    {
        identityMatrix = false;
    }
    placement[0] = x;
    placement[1] = y;
    matrix[0] = x;
    matrix[5] = y;
}

void TexEnv::SetOffset(float x, float y)
{
    // The same rule as in SetScale, with 0 as the neutral value.
    if (std::fabs(x) < kPlacementEpsilon && std::fabs(y) < kPlacementEpsilon)
    {
        x = 0.0f;
        y = 0.0f;
    }
    else
    {
        identityMatrix = false;
    }
    placement[2] = x;
    placement[3] = y;
    // Elements 12 and 13 are the x and y translation of a column-major matrix.
    matrix[12] = x;
    matrix[13] = y;
}

void TexEnv::SetPlacementComponent(int index, float value)
{
    if (index < 0 || index > 3)
        return;
    // Cleared for any value, even a neutral one, as no snapping is done here.
    identityMatrix = false;
    placement[static_cast<std::size_t>(index)] = value;
    RewritePlacementMatrix();
}

// Touches only four elements; the others keep what SetMatrix may have put there.
void TexEnv::RewritePlacementMatrix()
{
    matrix[0] = placement[0];
    matrix[5] = placement[1];
    matrix[12] = placement[2];
    matrix[13] = placement[3];
}

// A literal matrix replaces a matrix property as the source. The placement is not derived from it,
// so WriteScaleOffset goes on using the earlier scale and offset.
void TexEnv::SetMatrix(const std::array<float, 16>& values)
{
    matrix = values;
    matrixName = FastPropertyName::kNotInitialised;
    identityMatrix = false;
}

void TexEnv::WriteScaleOffset() const
{
    if (!scaleOffsetCompanion)
        return;
    // The texture's own scale multiplies the scale but not the offset: placement (2, 2, 0.5, 0)
    // with coordinate scale (0.5, 1) writes (1, 2, 0.5, 0). The companion must have room for four
    // floats.
    scaleOffsetCompanion[0] = placement[0] * uvScale[0];
    scaleOffsetCompanion[1] = placement[1] * uvScale[1];
    scaleOffsetCompanion[2] = placement[2];
    scaleOffsetCompanion[3] = placement[3];
}

void TexEnv::SetUVScale(float x, float y)
{
    uvScale = {x, y};
    WriteScaleOffset();
    MarkOwnerChanged();
}

void TexEnv::SetMipBias(float bias)
{
    mipBias = bias;
    MarkOwnerChanged();
}

void TexEnv::MarkOwnerChanged() const
{
    if (owner && owner->GetOwnerMaterial())
        owner->GetOwnerMaterial()->SetPropertiesChanged();
}
} // namespace Fenwright
