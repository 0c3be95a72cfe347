/*
 * Keeps a scene's lightmap list together with a derived table of device texture IDs, one row per
 * lightmap at the same index. Loading and appending both end by rebuilding the table. The IDs come
 * from a resolver function installed from outside, and are 0 while there is none.
 */
#include "Objects/Settings/LightmapSettings.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>

const char* GetLightmapsModeName(LightmapsMode mode)
{
    constexpr const char* kNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"};
    const auto index = static_cast<std::size_t>(mode);
    // A negative mode turns into a huge unsigned index, so this one comparison rejects it as well
    // as a mode of 4 or more.
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

namespace
{
DeviceTextureIDResolver s_ResolveDeviceTextureID = nullptr;

std::uint32_t DeviceTextureIDOf(const PPtr<Object>& reference)
{
    // Get may load the texture from its file, so building the table can bring textures into
    // memory.
    const Object* texture = reference.Get();
    return texture != nullptr && s_ResolveDeviceTextureID != nullptr ? s_ResolveDeviceTextureID(*texture) : 0;
}
} // namespace

void SetDeviceTextureIDResolver(DeviceTextureIDResolver resolver)
{
    s_ResolveDeviceTextureID = resolver;
}

LightmapSettings* GetLightmapSettings()
{
    return GetManagerSlot<LightmapSettings>(ManagerSlot::LightmapSettings);
}

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The member is a PPtr<Object>, whose own type string would say so; the stored type name is
    // therefore given by hand.
    transfer.TransferWithTypeName(m_LightProbes, "m_LightProbes", "PPtr<LightProbes>");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(LightmapSettings);

bool LightmapSettings::UseDualLightmapsInForward() const
{
    // The stored switch counts only in dual mode and keeps its value in the others.
    return m_LightmapsMode == LightmapsMode::Dual && m_UseDualLightmapsInForward;
}

void LightmapSettings::AppendLightmaps(std::span<const LightmapData> added)
{
    const int room = kMaxLightmaps - static_cast<int>(m_Lightmaps.size());
    if (std::ssize(added) > room)
    {
        // With 250 lightmaps there is room for 4, so of 10 added the first 4 go in. Loading does
        // not enforce the limit, so room can be negative; unclamped, it would become a huge count
        // in first().
        const int allowed = std::max(room, 0);
        LogError(Format("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending only %i "
                        "lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.",
                        static_cast<int>(added.size()), kMaxLightmaps, allowed));
        added = added.first(allowed);
    }
    if (added.empty())
        return;
    // `added` must not view this object's own list, as growing the vector would move the entries
    // being copied.
    m_Lightmaps.insert(m_Lightmaps.end(), added.begin(), added.end());
    UpdateTextureIDs();
}

void LightmapSettings::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // The IDs are not stored, so they can be worked out only once the lightmap references have
    // been read.
    UpdateTextureIDs();
}

void LightmapSettings::UpdateTextureIDs()
{
    m_TextureIDs.clear();
    m_TextureIDs.reserve(m_Lightmaps.size());
    for (const LightmapData& entry : m_Lightmaps)
    {
        // A row is pushed even when all its textures are missing, which keeps the indices in step
        // with m_Lightmaps.
        m_TextureIDs.push_back({DeviceTextureIDOf(entry.m_Lightmap), DeviceTextureIDOf(entry.m_IndirectLightmap),
                                DeviceTextureIDOf(entry.m_ThirdLightmap)});
    }
}
