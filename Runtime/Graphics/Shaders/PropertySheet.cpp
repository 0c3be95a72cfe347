/*
 * Stores the named shader values of one sheet and resolves a read by going from the sheet to the
 * global sheet and then to a default; floats, vectors, matrices and textures with built-in names
 * come from the device's own block instead. Setting a texture also maintains two companion
 * vectors, for scale and offset and for texel size. Texture records hold raw pointers to them,
 * into m_Vectors or the device's block, so entries of m_Vectors must keep their address while the
 * texture entry lives. The Find methods look at this sheet alone, while the Get methods apply the
 * fallbacks.
 */
#include "Graphics/Shaders/PropertySheet.h"

#include "Core/Hashing/ValueHash.h"
#include "Core/Log/Log.h"
#include "Graphics/Device/BuiltinShaderParams.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/TexEnvTexture.h"

#include <algorithm>
#include <string>

namespace Fenwright
{
namespace
{
constexpr Vector4 kScaleOffsetDefault = {1.0f, 1.0f, 0.0f, 0.0f};
constexpr Vector4 kTexelSizeDefault = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kMatrixFloats = 16;

// A built-in name packs a class and an index into one id; clearing the class bits leaves the index
// into the device's table for that class.
std::size_t BuiltinIndex(std::int32_t name)
{
    return static_cast<std::size_t>(static_cast<std::uint32_t>(name) & ~FastPropertyName::kClassMask);
}

std::uint32_t ClassOf(std::int32_t name)
{
    return static_cast<std::uint32_t>(name) & FastPropertyName::kClassMask;
}

// The device's record for a built-in texture name, or none for a name of another class.
TexEnv* BuiltinTexEnv(std::int32_t name)
{
    if (!FastPropertyName::IsBuiltinTexture(name))
        return nullptr;
    BuiltinShaderParams& builtins = GetBuiltinShaderValues();
    const auto index = static_cast<int>(BuiltinIndex(name));
    return index < builtins.GetTexEnvCount() ? &builtins.GetTexEnv(index) : nullptr;
}

// A record without a texture never qualifies, even for kTexDimAny, which is what sends GetTexEnv
// on to its fallbacks.
bool Qualifies(const TexEnv& texEnv, int dimension)
{
    return texEnv.assignedTextureID != 0 && (dimension == kTexDimAny || texEnv.currentDimension == dimension);
}

void Report(PropertySource* source, PropertySource value)
{
    if (source)
        *source = value;
}

bool IsGlobalSheet(const PropertySheet* sheet)
{
    return sheet == &GetGlobalProperties();
}
} // namespace

PropertySheet::PropertySheet() : m_ArrayStore(MemoryLabel::Shader) {}

// Everything but the textures is copied as it is; array offsets stay right because the store is
// copied whole. Each texture record is duplicated, and its companion pointers are cleared and
// resolved again, since the copied ones could still point into the other sheet's vectors.
PropertySheet::PropertySheet(const PropertySheet& other)
    : m_Floats(other.m_Floats), m_Vectors(other.m_Vectors), m_Arrays(other.m_Arrays), m_ArrayStore(other.m_ArrayStore),
      m_ColorNames(other.m_ColorNames), m_Handles(other.m_Handles)
{
    for (const auto& [name, property] : other.m_Textures)
    {
        TextureProperty& copy = m_Textures[name];
        copy.texEnv = std::make_unique<TexEnv>(*property.texEnv);
        copy.texEnv->owner = this;
        copy.texEnv->scaleOffsetCompanion = nullptr;
        copy.texEnv->texelSizeCompanion = nullptr;
        ResolveCompanions(name, copy);
        if (copy.scaleOffset && property.scaleOffset)
            std::copy_n(property.scaleOffset, 4, copy.scaleOffset);
        if (copy.texelSize && property.texelSize)
            std::copy_n(property.texelSize, 4, copy.texelSize);
    }
}

bool PropertySheet::SetVector(std::int32_t name, const Vector4& value)
{
    // An existing entry is assigned in place, so companion pointers to it remain good; the result
    // is true only for a new name.
    auto [entry, created] = m_Vectors.insert_or_assign(name, value);
    return created;
}

void PropertySheet::SetVectorComponent(std::int32_t name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    // A new name starts with four zeros, so setting component 2 to 5 gives 0, 0, 5, 0.
    m_Vectors[name][static_cast<std::size_t>(component)] = value;
}

// Arrays share one store and are found by offset, not by pointer, so growth may move it. A range
// is reused when the new values fit the current count, else a new range is appended: in an empty
// store 16 floats go to offset 0, 4 floats then reuse offset 0 with count 4, and 16 floats after
// that go to offset 16.
void PropertySheet::SetArray(std::int32_t name, std::span<const float> values)
{
    auto [entry, created] = m_Arrays.try_emplace(name);
    ArrayEntry& array = entry->second;
    if (created || array.count < values.size())
    {
        array.offset = m_ArrayStore.size();
        if (!m_ArrayStore.resize_uninitialized(m_ArrayStore.size() + values.size()))
        {
            // When the store can't grow, the name is dropped together with its former values, so
            // reads fall back to the global sheet or the default.
            m_Arrays.erase(entry);
            return;
        }
    }
    std::copy(values.begin(), values.end(), m_ArrayStore.begin() + array.offset);
    array.count = values.size();
}

TextureProperty& PropertySheet::GetOrCreateTextureProperty(std::int32_t name)
{
    TextureProperty& property = m_Textures[name];
    if (!property.texEnv)
    {
        property.texEnv = std::make_unique<TexEnv>();
        property.texEnv->owner = this;
    }
    ResolveCompanions(name, property);
    return property;
}

// Replaces any record under the name, so references to the old one end here. The copied companion
// pointers belong to wherever the source record came from and are set anew.
TexEnv& PropertySheet::AddTextureProperty(std::int32_t name, const TexEnv& texEnv)
{
    TextureProperty& property = m_Textures[name];
    property.texEnv = std::make_unique<TexEnv>(texEnv);
    property.texEnv->owner = this;
    property.texEnv->scaleOffsetCompanion = nullptr;
    property.texEnv->texelSizeCompanion = nullptr;
    ResolveCompanions(name, property);
    return *property.texEnv;
}

// Finds the vectors named after the texture, such as _MainTex_ST and _MainTex_TexelSize for
// _MainTex, and caches their addresses in the property and its record. A pointer already found is
// kept and not looked up again.
void PropertySheet::ResolveCompanions(std::int32_t name, TextureProperty& property)
{
    auto companion = [this, name](std::string_view suffix, const Vector4& initial) -> float* {
        const std::int32_t id = FastPropertyName::Init(FastPropertyName::GetName(name) + std::string(suffix));
        // The device keeps the companions of built-in textures in its own block.
        if (ClassOf(id) == FastPropertyName::kBuiltinVector)
        {
            BuiltinShaderParams& builtins = GetBuiltinShaderValues();
            const auto index = static_cast<int>(BuiltinIndex(id));
            return index < builtins.GetVectorCount() ? builtins.GetVector(index).data() : nullptr;
        }
        // Built-in ids of another class have no vector to point to, so users of a companion must
        // test it for null.
        if (FastPropertyName::IsBuiltin(id))
            return nullptr;
        // A vector that was set before the texture keeps its value; the default goes to a new
        // entry only.
        auto [entry, created] = m_Vectors.try_emplace(id, initial);
        return entry->second.data();
    };
    if (!property.scaleOffset)
        property.scaleOffset = companion("_ST", kScaleOffsetDefault);
    if (!property.texelSize)
        property.texelSize = companion("_TexelSize", kTexelSizeDefault);
    property.texEnv->scaleOffsetCompanion = property.scaleOffset;
    property.texEnv->texelSizeCompanion = property.texelSize;
}

// Logs and nothing more: the texture stays assigned, and a GetTexEnv call that asks for another
// dimension passes over it.
void PropertySheet::ReportDimensionMismatch(std::int32_t name, const TexEnv& texEnv, const TexEnvTexture& texture) const
{
    if (texEnv.declaredDimension == kTexDimAny || texEnv.declaredDimension == texture.GetTexEnvDimension())
        return;
    LogError("Error assigning " + std::string(GetTextureDimensionName(texture.GetTexEnvDimension())) + " texture to " +
             std::string(GetTextureDimensionName(texEnv.declaredDimension)) + " texture property '" +
             FastPropertyName::GetName(name) + "': Dimensions must match");
}

void PropertySheet::SetTexture(std::int32_t name, TexEnvTexture* texture)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    TexEnv& texEnv = *property.texEnv;
    if (texture)
    {
        texEnv.SetTexture(texture->GetTexEnvTextureID(), texture->GetTexEnvDimension(), texture, property.scaleOffset);
        if (property.texelSize)
        {
            // For texture data of 256 by 128 the last two floats become 256 and 128; the first two
            // come from GetTexelSize.
            const std::array<float, 2> texel = texture->GetTexelSize();
            property.texelSize[0] = texel[0];
            property.texelSize[1] = texel[1];
            property.texelSize[2] = static_cast<float>(texture->GetTexEnvDataWidth());
            property.texelSize[3] = static_cast<float>(texture->GetTexEnvDataHeight());
        }
        ReportDimensionMismatch(name, texEnv, *texture);
    }
    else
    {
        texEnv.SetTexture(0, kTexDimNone, nullptr, property.scaleOffset);
        if (property.texelSize)
            std::copy_n(kTexelSizeDefault.begin(), 4, property.texelSize);
    }
    texEnv.WriteScaleOffset();
}

void PropertySheet::SetTextureWithPlacement(std::int32_t name, TexEnvTexture* texture, float scaleX, float scaleY,
                                            float offsetX, float offsetY)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    TexEnv& texEnv = *property.texEnv;
    if (texture)
        texEnv.SetTexture(texture->GetTexEnvTextureID(), texture->GetTexEnvDimension(), texture, property.scaleOffset);
    else
        texEnv.SetTexture(0, kTexDimNone, nullptr, property.scaleOffset);
    texEnv.SetOffset(offsetX, offsetY);
    texEnv.SetScale(scaleX, scaleY);
    texEnv.WriteScaleOffset();
    if (property.texelSize)
    {
        if (texture)
        {
            const std::array<float, 2> texel = texture->GetTexelSize();
            property.texelSize[0] = texel[0];
            property.texelSize[1] = texel[1];
            property.texelSize[2] = static_cast<float>(texture->GetTexEnvDataWidth());
            property.texelSize[3] = static_cast<float>(texture->GetTexEnvDataHeight());
        }
        else
        {
            std::copy_n(kTexelSizeDefault.begin(), 4, property.texelSize);
        }
    }
    if (texture)
        ReportDimensionMismatch(name, texEnv, *texture);
}

// Takes a device id with no texture object to ask, so the caller supplies texel size and UV scale,
// and the dimension is set to 2D by hand. Id 0 clears the texture and ignores the arguments after
// it.
void PropertySheet::SetTextureIDWithTexelSize(std::int32_t name, std::uint32_t textureID, const Vector4& texelSize,
                                              float uvScaleX, float uvScaleY)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    TexEnv& texEnv = *property.texEnv;
    if (textureID == 0)
    {
        texEnv.SetTexture(0, kTexDimNone, nullptr, property.scaleOffset);
        if (property.texelSize)
            std::copy_n(kTexelSizeDefault.begin(), 4, property.texelSize);
        return;
    }
    texEnv.SetTextureID(textureID, uvScaleX, uvScaleY);
    texEnv.currentDimension = kTexDim2D;
    if (property.texelSize)
        std::copy_n(texelSize.begin(), 4, property.texelSize);
}

// The record is given the scale as it is, while the companion gets it times the UV scale: a scale
// of 2 with a UV scale of 0.5 is written as 1.
void PropertySheet::SetTextureScale(std::int32_t name, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.texEnv->SetScale(x, y);
    if (property.scaleOffset)
    {
        property.scaleOffset[0] = x * property.texEnv->uvScale[0];
        property.scaleOffset[1] = y * property.texEnv->uvScale[1];
    }
}

void PropertySheet::SetTextureOffset(std::int32_t name, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.texEnv->SetOffset(x, y);
    if (property.scaleOffset)
    {
        property.scaleOffset[2] = x;
        property.scaleOffset[3] = y;
    }
}

// Indices 0 and 1 are the scale, 2 and 3 the offset, which takes no UV scale. A bad index returns
// before the property would be created.
void PropertySheet::SetTexturePlacementComponent(std::int32_t name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.texEnv->SetPlacementComponent(index, value);
    if (property.scaleOffset)
        property.scaleOffset[index] =
            index < 2 ? value * property.texEnv->uvScale[static_cast<std::size_t>(index)] : value;
}

const float* PropertySheet::FindFloat(std::int32_t name) const
{
    auto found = m_Floats.find(name);
    return found == m_Floats.end() ? nullptr : &found->second;
}

const Vector4* PropertySheet::FindVector(std::int32_t name) const
{
    auto found = m_Vectors.find(name);
    return found == m_Vectors.end() ? nullptr : &found->second;
}

TexEnv* PropertySheet::FindTexEnv(std::int32_t name) const
{
    auto found = m_Textures.find(name);
    return found == m_Textures.end() ? nullptr : found->second.texEnv.get();
}

const TextureProperty* PropertySheet::FindTextureProperty(std::int32_t name) const
{
    auto found = m_Textures.find(name);
    return found == m_Textures.end() ? nullptr : &found->second;
}

// An absent name and an array of no values both give an empty span. The span points into the
// shared store, so it must not be held across a SetArray that grows it.
std::span<const float> PropertySheet::FindArray(std::int32_t name) const
{
    auto found = m_Arrays.find(name);
    if (found == m_Arrays.end())
        return {};
    return {m_ArrayStore.data() + found->second.offset, found->second.count};
}

std::uint32_t PropertySheet::FindHandle(std::int32_t name) const
{
    auto found = m_Handles.find(name);
    return found == m_Handles.end() ? 0 : found->second;
}

// Looks at this sheet alone, without the global one or the built-ins. Setting a texture also
// creates its companion vectors here, unless they are built in, so their names then answer true as
// well.
bool PropertySheet::HasProperty(std::int32_t name) const
{
    return m_Floats.contains(name) || m_Vectors.contains(name) || m_Arrays.contains(name) ||
           m_Textures.contains(name) || m_Handles.contains(name);
}

std::size_t PropertySheet::GetMemoryFootprint() const
{
    // Each map entry is counted as the key and value it stores.
    std::size_t bytes = sizeof(PropertySheet);
    bytes += m_Floats.size() * (sizeof(std::int32_t) + sizeof(float));
    bytes += m_Vectors.size() * (sizeof(std::int32_t) + sizeof(Vector4));
    bytes += m_Arrays.size() * (sizeof(std::int32_t) + sizeof(ArrayEntry));
    bytes += m_Textures.size() * (sizeof(std::int32_t) + sizeof(TextureProperty) + sizeof(TexEnv));
    bytes += m_ColorNames.size() * sizeof(std::int32_t);
    bytes += m_Handles.size() * (sizeof(std::int32_t) + sizeof(std::uint32_t));
    // Counts the store as a whole, including ranges SetArray has left behind for larger ones.
    bytes += m_ArrayStore.size() * sizeof(float);
    return bytes;
}

float PropertySheet::GetFloatProperty(std::int32_t name, PropertySource* source) const
{
    if (name == FastPropertyName::kNotInitialised)
    {
        Report(source, kSourceNotInitialised);
        return 0.0f;
    }
    // Built-in names are settled here and never reach the sheets, so a sheet entry can't override
    // them.
    if (FastPropertyName::IsBuiltin(name))
    {
        // Only vectors have a float reading; a matrix or texture name gives the default.
        const BuiltinShaderParams& builtins = GetBuiltinShaderValues();
        const auto index = static_cast<int>(BuiltinIndex(name));
        if (ClassOf(name) == FastPropertyName::kBuiltinVector && index < builtins.GetVectorCount())
        {
            Report(source, kSourceBuiltin);
            return builtins.GetVector(index)[0];
        }
        Report(source, kSourceDefault);
        return 0.0f;
    }
    if (const float* own = FindFloat(name))
    {
        Report(source, kSourceSheet);
        return *own;
    }
    if (const float* global = GetGlobalProperties().FindFloat(name))
    {
        Report(source, kSourceGlobal);
        return *global;
    }
    Report(source, kSourceDefault);
    return 0.0f;
}

Vector4 PropertySheet::GetVectorProperty(std::int32_t name, PropertySource* source) const
{
    if (name == FastPropertyName::kNotInitialised)
    {
        Report(source, kSourceNotInitialised);
        return {};
    }
    if (FastPropertyName::IsBuiltin(name))
    {
        const BuiltinShaderParams& builtins = GetBuiltinShaderValues();
        const auto index = static_cast<int>(BuiltinIndex(name));
        if (ClassOf(name) == FastPropertyName::kBuiltinVector && index < builtins.GetVectorCount())
        {
            Report(source, kSourceBuiltin);
            return builtins.GetVector(index);
        }
        Report(source, kSourceDefault);
        return {};
    }
    // The fallback goes by the presence of the name, so a stored zero vector still hides the
    // global value.
    if (const Vector4* own = FindVector(name))
    {
        Report(source, kSourceSheet);
        return *own;
    }
    if (const Vector4* global = GetGlobalProperties().FindVector(name))
    {
        Report(source, kSourceGlobal);
        return *global;
    }
    Report(source, kSourceDefault);
    return {};
}

// The result may be shorter than count, so callers must go by its size: with nothing stored, a
// count of 48 gives the 16 floats of the identity. It refers to the stored floats and is not a
// copy.
std::span<const float> PropertySheet::GetMatrixProperty(std::int32_t name, int count, PropertySource* source) const
{
    const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
    const std::span<const float> identity(kIdentityMatrix.data(), std::min<std::size_t>(wanted, kMatrixFloats));
    if (name == FastPropertyName::kNotInitialised)
    {
        Report(source, kSourceNotInitialised);
        return identity;
    }
    if (FastPropertyName::IsBuiltin(name))
    {
        BuiltinShaderParams& builtins = GetBuiltinShaderValues();
        const auto index = static_cast<int>(BuiltinIndex(name));
        if (ClassOf(name) == FastPropertyName::kBuiltinMatrix && index < builtins.GetMatrixCount())
        {
            Report(source, kSourceBuiltin);
            return {&builtins.GetMatrix(index)[0], identity.size()};
        }
        Report(source, kSourceDefault);
        return identity;
    }
    // A range too short for a request of up to one matrix is refused as a whole, while a longer
    // request takes what there is. With 12 floats stored, a count of 16 gives nothing; with 32
    // stored, 16 gives the first 16 and 48 gives all 32.
    auto take = [wanted](std::span<const float> stored) -> std::span<const float> {
        if (stored.empty() || (stored.size() < wanted && wanted <= kMatrixFloats))
            return {};
        return stored.first(std::min(stored.size(), wanted));
    };
    if (auto own = take(FindArray(name)); !own.empty())
    {
        Report(source, kSourceSheet);
        return own;
    }
    if (auto global = take(GetGlobalProperties().FindArray(name)); !global.empty())
    {
        Report(source, kSourceGlobal);
        return global;
    }
    Report(source, kSourceDefault);
    return identity;
}

// Tries in turn the sheet's own record, the default texture that record names, the global record
// of the same name and the default for the dimension. What comes back is the stored record itself,
// so a write through it changes what later reads see.
TexEnv& PropertySheet::GetTexEnv(std::int32_t name, int dimension, PropertySource* source) const
{
    if (name != FastPropertyName::kNotInitialised && FastPropertyName::IsBuiltin(name))
    {
        // A built-in name of another class has no record: it gets the default.
        if (TexEnv* builtin = BuiltinTexEnv(name))
        {
            Report(source, kSourceBuiltin);
            return *builtin;
        }
        Report(source, kSourceDefault);
        return GetDefaultTexEnv(dimension);
    }
    const PropertySheet& global = GetGlobalProperties();
    if (TexEnv* own = FindTexEnv(name))
    {
        if (Qualifies(*own, dimension))
        {
            Report(source, kSourceSheet);
            return *own;
        }
        const std::int32_t fallback = own->defaultTextureName;
        if (fallback != FastPropertyName::kNotInitialised)
        {
            // The named default is taken without the Qualifies test. When this is the global
            // sheet, a default that isn't built in is passed over and the search goes on below.
            if (FastPropertyName::IsBuiltin(fallback))
            {
                if (TexEnv* builtin = BuiltinTexEnv(fallback))
                {
                    Report(source, kSourceBuiltin);
                    return *builtin;
                }
            }
            else if (TexEnv* globalDefault = global.FindTexEnv(fallback); globalDefault && !IsGlobalSheet(this))
            {
                Report(source, kSourceGlobal);
                return *globalDefault;
            }
        }
    }
    if (TexEnv* globalOwn = global.FindTexEnv(name); globalOwn && Qualifies(*globalOwn, dimension))
    {
        Report(source, kSourceGlobal);
        return *globalOwn;
    }
    Report(source, kSourceDefault);
    return GetDefaultTexEnv(dimension);
}

std::uint32_t PropertySheet::GetHandleProperty(std::int32_t name, PropertySource* source) const
{
    if (name == FastPropertyName::kNotInitialised)
    {
        Report(source, kSourceNotInitialised);
        return 0;
    }
    // 0 counts as unset, so a sheet can't hide a global handle by storing 0.
    if (const std::uint32_t own = FindHandle(name); own != 0)
    {
        Report(source, kSourceSheet);
        return own;
    }
    if (const std::uint32_t global = GetGlobalProperties().FindHandle(name); global != 0)
    {
        Report(source, kSourceGlobal);
        return global;
    }
    Report(source, kSourceDefault);
    return 0;
}

// Unlike GetTexEnv, this takes the first record found even if it has no texture, and ignores
// default texture names. A pair of -1 means no record, which Program::AddTextureCoordinateBindings
// turns into mode 0.
std::pair<int, int> PropertySheet::GetTexEnvDimensionAndTexGen(std::int32_t name) const
{
    const TexEnv* texEnv = FindTexEnv(name);
    if (!texEnv && name != FastPropertyName::kNotInitialised)
        texEnv = FastPropertyName::IsBuiltin(name) ? BuiltinTexEnv(name) : GetGlobalProperties().FindTexEnv(name);
    if (!texEnv)
        return {-1, -1};
    return {texEnv->currentDimension, texEnv->texGenMode};
}
} // namespace Fenwright

// Adds each name before its value, so the same value under another name changes the input of the
// hash. Owner and companion pointers stay out, as they differ between a sheet and its copy;
// companions kept in m_Vectors enter with the vectors.
std::uint64_t Fenwright::PropertySheet::HashValues() const
{
    ValueHash hash;
    for (const auto& [name, value] : m_Floats)
    {
        hash.Add(name);
        hash.Add(value);
    }
    for (const auto& [name, value] : m_Vectors)
    {
        hash.Add(name);
        hash.Add(value);
    }
    for (const auto& [name, entry] : m_Arrays)
    {
        hash.Add(name);
        // Hashes the values and not the offset, so equal arrays that lie at different places in
        // the store add the same input; the second bound keeps the reads within the store.
        for (std::size_t index = 0; index < entry.count && entry.offset + index < m_ArrayStore.size(); ++index)
            hash.Add(m_ArrayStore[entry.offset + index]);
    }
    for (const auto& [name, handle] : m_Handles)
    {
        hash.Add(name);
        hash.Add(handle);
    }
    for (const auto& [name, texture] : m_Textures)
    {
        hash.Add(name);
        if (texture.texEnv == nullptr)
            continue;
        const Fenwright::TexEnv& record = *texture.texEnv;
        hash.Add(record.currentDimension);
        hash.Add(record.assignedTextureID);
        hash.Add(record.effectiveTextureID);
        hash.Add(record.registeredTexture);
        hash.Add(record.uvScale);
        hash.Add(record.mipBias);
        hash.Add(record.matrix);
        hash.Add(record.placement);
        hash.Add(record.texGenMode);
    }
    return hash.Get();
}
