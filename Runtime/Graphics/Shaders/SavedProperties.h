// The property values a material stores: texture placements and references, floats and colours, each by
// property name. They survive a change of shader; the material copies those its shader declares into its
// property sheet. Colours are stored as they were given, never converted. Stored names are texts, interned
// when read; an entry whose name is already present is dropped, so the first one stays.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Vector2f.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Objects/InstanceID.h"

#include <cstdint>
#include <map>
#include <string>

namespace Fenwright
{
class PropertySheet;
class TexEnvTexture;
} // namespace Fenwright

// A property name as it is stored: its text.
struct SerializedPropertyName
{
    std::int32_t id = Fenwright::FastPropertyName::kNotInitialised;

    static constexpr const char* GetTypeString() { return "FastPropertyName"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        std::string name;
        if constexpr (!TransferFunction::IsReading())
            name = Fenwright::FastPropertyName::GetName(id);
        transfer.Transfer(name, "name");
        if constexpr (TransferFunction::IsReading())
            id = Fenwright::FastPropertyName::Init(name);
    }

    auto operator<=>(const SerializedPropertyName&) const = default;
};

// A reference to any texture.
struct TextureReference
{
    InstanceID instanceID = kNoInstanceID;

    static constexpr const char* GetTypeString() { return "PPtr<Texture>"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID);
    }

    // Null when it names nothing that is a texture.
    Fenwright::TexEnvTexture* Get() const;
};

struct SavedTexEnv
{
    TextureReference m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};

    static constexpr const char* GetTypeString() { return "VeltoTexEnv"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Scale, "m_Scale", kMetaVectorNode);
        transfer.Transfer(m_Offset, "m_Offset", kMetaVectorNode);
    }

    // Every vector node of the stored form carries it.
    static constexpr TransferMetaFlags kMetaVectorNode = 0x200000;
};

struct SavedProperties
{
    std::map<SerializedPropertyName, SavedTexEnv> m_TexEnvs;
    std::map<SerializedPropertyName, float> m_Floats;
    std::map<SerializedPropertyName, ColorRGBAf> m_Colors;

    static constexpr const char* GetTypeString() { return "VeltoPropertySheet"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_TexEnvs, "m_TexEnvs");
        transfer.Transfer(m_Floats, "m_Floats");
        transfer.Transfer(m_Colors, "m_Colors");
    }

    // Adds what the shader's defaults declare and these lack, never overwriting a saved value.
    void AddNewShaderProperties(const Fenwright::PropertySheet& defaults);
    // Adds the entries of `other` that these lack.
    void AddNewProperties(const SavedProperties& other);
    // Copies the saved values of the properties `sheet` declares into it, colours converted when linear.
    void AssignDefinedPropertiesTo(Fenwright::PropertySheet& sheet, bool linear) const;
};
