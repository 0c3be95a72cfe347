// The baked lightmaps of the loaded scene and how they are used. Renderers name a lightmap by its index. Textures and
// light probes lie above this layer, so they are held as plain objects. Main thread only.
#pragma once

#include "Objects/Managers/LevelGameManager.h"
#include "Objects/PPtr.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

enum class LightmapsMode : std::int32_t
{
    Single = 0,
    Dual = 1,
    Directional = 2,
    RNM = 3,
};

// Serves any stored number.
const char* GetLightmapsModeName(LightmapsMode mode);

// The device texture of a texture object, 0 for none; textures lie above this layer and install it. Null uninstalls.
using DeviceTextureIDResolver = std::uint32_t (*)(const Object& texture);
void SetDeviceTextureIDResolver(DeviceTextureIDResolver resolver);

struct LightmapData
{
    PPtr<Object> m_Lightmap;
    PPtr<Object> m_IndirectLightmap;
    // Not stored.
    PPtr<Object> m_ThirdLightmap;

    static constexpr const char* GetTypeString() { return "LightmapData"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferWithTypeName(m_Lightmap, "m_Lightmap", "PPtr<Texture2D>");
        transfer.TransferWithTypeName(m_IndirectLightmap, "m_IndirectLightmap", "PPtr<Texture2D>");
    }
};

class LightmapSettings final : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(LightmapSettings, LevelGameManager)

public:
    static constexpr int kMaxLightmaps = 254;

    using LevelGameManager::LevelGameManager;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;

    Object* GetLightProbes() const { return m_LightProbes.Get(); }
    std::span<const LightmapData> GetLightmaps() const { return m_Lightmaps; }
    LightmapsMode GetLightmapsMode() const { return m_LightmapsMode; }
    bool UseDualLightmapsInForward() const;

    // Those past the limit are logged and left out.
    void AppendLightmaps(std::span<const LightmapData> added);

    // The device textures of each entry's three lightmaps, 0 for a missing one, so that binding one costs no lookup.
    // Rebuilt on load and append; a texture uploaded since needs UpdateTextureIDs.
    std::span<const std::array<std::uint32_t, 3>> GetTextureIDs() const { return m_TextureIDs; }
    void UpdateTextureIDs();

private:
    PPtr<Object> m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    LightmapsMode m_LightmapsMode = LightmapsMode::Dual;
    std::int32_t m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
    std::vector<std::array<std::uint32_t, 3>> m_TextureIDs;
};

// Null between levels.
LightmapSettings* GetLightmapSettings();
