/*
 * Moves one texture's pixels to the graphics device from three sources: a one-pixel placeholder,
 * baked pixels and generator output. Reading an object checks its baked bytes against their
 * layout, then OnLoaded picks baked pixels or the placeholder, and UploadGeneratedTexture later
 * puts a rendered result in their place. The three paths share the on-device flag, which tells
 * DeleteDeviceTexture whether there is a texture to drop, and the upload state, which keeps
 * OnLoaded from covering newer pixels. The recorded size, mip count and format decide whether a
 * generated result overwrites the device texture or needs a new one.
 */
#include "Graphics/Procedural/ProceduralTexture.h"

#include "Graphics/Device/GfxDevice.h"

#include "Assets/Files/PersistentManager.h"
#include "Core/Log/Log.h"
#include "Graphics/Procedural/ProceduralMaterial.h"
#include "Graphics/Procedural/SubstanceProcessing.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Textures/TextureFormat.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kFormatPVRTC = 0;
constexpr int kFormatRGBA = 1;
constexpr int kUsageModeToReplace = 3;
constexpr int kUsageModeReplacement = 4;
constexpr std::uint32_t kPlaceholderUploadFlags = kUploadTextureCreate;
constexpr int kLargestSide = 10000;
// Upload states from here on show baked or generated pixels.
constexpr int kFirstShownState = 2;
// Opaque blue as ARGB32 bytes.
constexpr std::uint8_t kPlaceholderPixel[4] = {255, 0, 0, 255};

int DeviceFormatOf(int format)
{
    return format == kFormatRGBA ? kTexFormatRGBA32 : kTexFormatPVRTC_RGBA4;
}

// Halves the longer side until it reaches 1 and counts the starting level too: 256 x 64 takes
// eight halvings and so has 9 levels.
int CountFullChain(int width, int height)
{
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2)
        ++levels;
    return levels;
}

// Each side halves on its own and stops at 1, so a chain that is not square still counts its last
// levels. For 4 x 2 RGBA at 4 bytes a pixel, three levels take 32 + 8 + 4 = 44 bytes.
std::size_t CalculateLevelsSize(int width, int height, int format, int levels)
{
    std::size_t size = 0;
    for (int level = 0; level < levels; ++level)
    {
        size += static_cast<std::size_t>(CalculateImageSize(width, height, format));
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return size;
}
} // namespace

ProceduralTexture* CreateProceduralTextureObject(LoadMode mode, MemoryLabel label)
{
    auto* texture =
        static_cast<ProceduralTexture*>(CreateObjectFromClassID(ClassID::ProceduralTexture, kNoInstanceID, label));
    if (texture == nullptr)
        return nullptr;
    // Defaults come before OnLoaded, which reads the fields to choose what to upload.
    texture->ResetDefaults();
    texture->OnLoaded(mode);
    return texture;
}

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    DeriveDeviceFormat();
}

ProceduralTexture::~ProceduralTexture()
{
    ProceduralMaterial* material = m_OwningMaterial;
    // The raw pointer may never have been set, as after a load on the loading thread, so the
    // stored reference is looked up among the objects in memory instead.
    if (material == nullptr)
        material = ObjectCast<ProceduralMaterial>(FindObjectInMemoryLocked(m_SubstanceMaterial.GetInstanceID()));
    // Stored back before the queue is called, since RemoveTextureMaterial is given the texture
    // alone and can learn the owner only through it.
    m_OwningMaterial = material;
    if (material != nullptr)
    {
        if (SubstanceProcessing* queue = GetSubstanceProcessing())
        {
            // The registry lock is released for the length of this call and taken again after it,
            // so the code around the destructor finds it held as before.
            UnlockObjectRegistry();
            queue->RemoveTextureMaterial(*this);
            LockObjectRegistry();
        }
        // Once no render of the material is under way, it lets go of the texture that is going.
        material->ForgetTexture(this);
    }
    DeleteDeviceTexture();
}

template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_Format, "Format");
    // The value just read may be out of range. SetFormat narrows it to 0 or 1 and derives the
    // device format, which is not stored itself.
    SetFormat(m_Format);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    // The check has to follow both the bytes and their parameters; between the two it would
    // compare new bytes with an old layout.
    if constexpr (TransferFunction::IsReading())
        ValidateBakedData();
}

INSTANTIATE_OBJECT_TRANSFER(ProceduralTexture);

void ProceduralTexture::SetFormat(int format)
{
    m_Format = format == kFormatPVRTC || format == kFormatRGBA ? format : kFormatPVRTC;
    DeriveDeviceFormat();
}

void ProceduralTexture::DeriveDeviceFormat()
{
    m_DeviceFormat = DeviceFormatOf(m_Format);
}

void ProceduralTexture::SetBakedData(std::vector<std::uint8_t> data, const TextureParameters& parameters)
{
    m_BakedData = std::move(data);
    m_BakedParameters = parameters;
    ValidateBakedData();
}

int ProceduralTexture::CountBakedLevels() const
{
    const TextureParameters& baked = m_BakedParameters;
    // Sides and format are tested before sizes are worked out from them, which bounds the sums
    // below. The mip count may not exceed the full chain: 4 x 4 allows at most 3 levels.
    if (baked.width <= 0 || baked.height <= 0 || baked.width > kLargestSide || baked.height > kLargestSide ||
        !IsValidTextureFormat(baked.textureFormat) || baked.mipLevels < 1 ||
        baked.mipLevels > CountFullChain(baked.width, baked.height))
        return 0;
    // A kept copy holds the first level only, whatever the chain it was generated with.
    for (int levels = 1; levels <= baked.mipLevels; ++levels)
    {
        // Tries one level, then two, until the size matches or passes the byte count. For 4 x 4
        // RGBA with three levels the sizes are 64, 80 and 84: 80 bytes give 2 levels, while 70
        // bytes match none and give 0.
        const std::size_t size = CalculateLevelsSize(baked.width, baked.height, baked.textureFormat, levels);
        if (size == m_BakedData.size())
            return levels;
        if (size > m_BakedData.size())
            break;
    }
    return 0;
}

bool ProceduralTexture::ValidateBakedData()
{
    // Empty pixels pass whatever the parameters say, because UploadBakedData frees the bytes and
    // keeps the parameters.
    if (m_BakedData.empty() || CountBakedLevels() > 0)
        return true;
    LogError(std::string("Procedural texture '") + GetName() +
                 "' has baked pixels that do not match their sides, format and mip levels; they are dropped",
             GetInstanceID());
    // Bytes and parameters go together, so no layout is left describing pixels that were dropped.
    // With no bytes, OnLoaded takes the placeholder path.
    m_BakedData.clear();
    m_BakedParameters = {};
    return false;
}

void ProceduralTexture::OnLoadedThreaded()
{
    DeriveDeviceFormat();
    if (m_UsageMode == kUsageModeToReplace)
        m_UsageMode = kUsageModeReplacement;
}

void ProceduralTexture::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // The reference is not resolved in a load on the loading thread, which leaves the owner for
    // AttachMaterial to set. An owner that is already known is kept.
    if ((mode & LoadMode::FromLoadingThread) != LoadMode::FromLoadingThread && m_OwningMaterial == nullptr)
        m_OwningMaterial = m_SubstanceMaterial.Get();
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        // Baked pixels may take the place of nothing or of the placeholder. An object loaded again
        // in state 3 or 4 keeps what it has on the device.
        if (m_UploadState < kFirstShownState)
            UploadBakedData();
    }
    else if (m_UploadState == kUploadNothing)
    {
        UploadPlaceholder();
    }
    DeriveDeviceFormat();
    if (m_UsageMode == kUsageModeToReplace)
        m_UsageMode = kUsageModeReplacement;
}

void ProceduralTexture::ApplyDeviceSettings(bool mipMapped, int colorSpace)
{
    if (!IsGfxDevice() || m_TexID == 0)
        return;
    GetGfxDevice().SetTextureParams(m_TexID, Fenwright::kTexDim2D, m_TextureSettings.m_FilterMode,
                                    m_TextureSettings.m_WrapMode, GetEffectiveAnisotropy(), mipMapped, colorSpace);
    NotifyMipBiasChanged();
}

void ProceduralTexture::UploadPlaceholder()
{
    // The old device texture goes first, because the upload below creates a texture and does not
    // replace one.
    DeleteDeviceTexture();
    if (!IsGfxDevice())
        return;
    GetGfxDevice().UploadTexture2D(m_TexID, Fenwright::kTexDim2D, kPlaceholderPixel, sizeof(kPlaceholderPixel), 1, 1,
                                   kTexFormatARGB32, 1, kPlaceholderUploadFlags, 0, m_UsageMode, 0);
    m_StateFlags |= kStateOnDevice;
    m_UploadState = kUploadPlaceholder;
    ApplyDeviceSettings(false, 0);
}

void ProceduralTexture::UploadBakedData()
{
    DeleteDeviceTexture();
    // A count of 0 means the bytes do not fit their layout, and the texture then stays off the
    // device.
    const int levels = CountBakedLevels();
    if (levels == 0 || !IsGfxDevice())
        return;
    const TextureParameters& baked = m_BakedParameters;
    const int colorSpace = GetActiveTextureColorSpace();
    GetGfxDevice().UploadTexture2D(m_TexID, Fenwright::kTexDim2D, m_BakedData.data(), m_BakedData.size(), baked.width,
                                   baked.height, baked.textureFormat, levels, kUploadTextureCreate, 0, m_UsageMode,
                                   colorSpace);
    m_StateFlags |= kStateOnDevice;
    m_UploadState = kUploadBaked;
    // Only the levels that were there went up, so only they are sampled.
    ApplyDeviceSettings(levels != 1, colorSpace);
    m_UploadedWidth = baked.width;
    m_UploadedHeight = baked.height;
    m_UploadedMipCount = levels;
    m_UploadedFormat = baked.textureFormat;
    // The device has the pixels now, so the bytes are given up. The parameters stay: a nonzero
    // width with no bytes tells UploadToDevice to reload the object from disk.
    m_BakedData.clear();
    m_BakedData.shrink_to_fit();
}

void ProceduralTexture::UploadGeneratedTexture(SubstanceTextureOutput& output)
{
    // A count of 0 stands for a full chain, and the answer is written back to the output. A 512 x
    // 256 result gets 10 levels.
    if (output.mipCount == 0)
        output.mipCount = static_cast<std::uint8_t>(CountFullChain(output.width, output.height));
    const int width = output.width;
    const int height = output.height;
    const int mipCount = output.mipCount;
    std::uint32_t uploadFlags = kUploadTextureReplace;
    // Overwriting in place needs the same size, mip count and format as the last upload; a
    // difference in one of them drops the old texture and creates another.
    if (width != m_UploadedWidth || height != m_UploadedHeight || mipCount != m_UploadedMipCount ||
        m_DeviceFormat != m_UploadedFormat)
    {
        DeleteDeviceTexture();
        uploadFlags = kUploadTextureCreate;
    }
    const std::size_t levelsSize = CalculateLevelsSize(width, height, m_DeviceFormat, mipCount);
    const int colorSpace = GetActiveTextureColorSpace();
    if (IsGfxDevice())
    {
        // The device refuses a buffer shorter than the levels need.
        GetGfxDevice().UploadTexture2D(m_TexID, Fenwright::kTexDim2D, output.buffer,
                                       std::min(levelsSize, output.bufferSize), width, height, m_DeviceFormat, mipCount,
                                       uploadFlags, std::min(GetMasterTextureLimit(), mipCount - 1), m_UsageMode,
                                       colorSpace);
    }
    m_StateFlags |= kStateOnDevice;
    m_UploadedWidth = width;
    m_UploadedHeight = height;
    m_UploadedMipCount = mipCount;
    m_UploadedFormat = m_DeviceFormat;

    // Four bytes a pixel holds just for the two 32-bit formats tested below: 256 x 128 needs
    // 131072 bytes. A shorter buffer is not kept, as the copy would read past its end.
    const std::size_t firstLevel = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (m_OwningMaterial != nullptr &&
        (m_OwningMaterial->GetFlags() & ProceduralMaterial::kFlagKeepGeneratedPixels) != 0 &&
        (m_DeviceFormat == kTexFormatRGBA32 || m_DeviceFormat == kTexFormatARGB32) && output.bufferSize >= firstLevel)
    {
        m_BakedData.assign(output.buffer, output.buffer + firstLevel);
        m_BakedParameters = {width, height, mipCount, m_DeviceFormat};
    }
    // A clone's first result switches its material's properties from the source texture to the
    // clone; until then they go on naming the source.
    if ((m_StateFlags & kStateRebindProperties) != 0)
        RebindMaterialProperties();
    ApplyDeviceSettings(mipCount != 1, colorSpace);
    m_UploadState = kUploadGenerated;
}

void ProceduralTexture::DeleteDeviceTexture()
{
    // The flag lets a repeated call return here without deleting twice.
    if ((m_StateFlags & kStateOnDevice) == 0)
        return;
    if (IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_StateFlags &= ~kStateOnDevice;
    m_UploadState = kUploadNothing;
}

void ProceduralTexture::UnloadFromDevice(bool)
{
    DeleteDeviceTexture();
}

void ProceduralTexture::UploadToDevice()
{
    if (m_BakedParameters.width == 0)
        return;
    if (m_BakedData.empty())
        GetPersistentManager().ReloadFromDisk(*this);
    else
        UploadBakedData();
}

// Resets the record of the last upload and leaves the device texture alone. With a recorded width
// of 0, the next generated result of real size takes the create path.
void ProceduralTexture::InvalidateUploadedParameters()
{
    m_UploadedWidth = 0;
    m_UploadedHeight = 0;
    m_UploadedMipCount = 0;
    m_UploadedFormat = TextureParameters::kNoFormat;
}

void ProceduralTexture::AttachMaterial(ProceduralMaterial& material)
{
    // The first material to attach stays the owner, and a later one has no effect until
    // DetachMaterial is called with the first.
    if (m_OwningMaterial == nullptr)
        m_OwningMaterial = &material;
}

void ProceduralTexture::SetSubstanceMaterialReference(const ProceduralMaterial& material)
{
    m_SubstanceMaterial = PPtr<ProceduralMaterial>(&material);
}

void ProceduralTexture::DetachMaterial(const ProceduralMaterial& material)
{
    if (m_OwningMaterial == &material)
        m_OwningMaterial = nullptr;
}

void ProceduralTexture::SetLinkedOutputID(std::uint32_t identifier)
{
    // Replaces the low half, which GetLinkedOutputID reads, and keeps the high half, which
    // GetPackageOutputID reads: with identifier 9, 0x0000000700000003 becomes 0x0000000700000009.
    m_SubstanceTextureUID = (m_SubstanceTextureUID & 0xFFFFFFFF00000000ull) | identifier;
}

ProceduralTexture* ProceduralTexture::CloneForMaterial(ProceduralTexture& source, ProceduralMaterial& material)
{
    ProceduralTexture* copy = CreateProceduralTextureObject(LoadMode::CreatedFromCode, MemoryLabel::BaseObject);
    if (copy == nullptr)
        return nullptr;
    // Both links are set by hand because OnLoaded has already run inside the creation, before the
    // clone knew its material.
    copy->m_SubstanceMaterial = PPtr<ProceduralMaterial>(&material);
    copy->m_OwningMaterial = &material;
    copy->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    copy->m_Type = source.m_Type;
    copy->m_AlphaSource = source.m_AlphaSource;
    copy->m_Format = source.m_Format;
    copy->m_DeviceFormat = source.m_DeviceFormat;
    // Keeps the device id the source has at this moment; RebindMaterialProperties compares against
    // it to find the properties to switch.
    copy->m_SourceDeviceTextureID = source.GetDeviceTextureID();
    copy->SetName(source.GetName());
    copy->SetUsageMode(source.GetUsageMode());
    copy->m_StateFlags |= kStateRebindProperties;
    return copy;
}

void ProceduralTexture::RebindMaterialProperties()
{
    if (m_OwningMaterial != nullptr)
    {
        if (Fenwright::PropertySheet* sheet = m_OwningMaterial->GetProperties())
        {
            // Names are gathered first and set afterwards, so that SetTexture does not change the
            // material's textures during the walk over them.
            std::vector<std::int32_t> names;
            for (const auto& [name, property] : sheet->GetTextures())
            {
                if (property.texEnv && property.texEnv->assignedTextureID == m_SourceDeviceTextureID)
                    names.push_back(name);
            }
            for (std::int32_t name : names)
                m_OwningMaterial->SetTexture(name, GetInstanceID());
        }
    }
    // Cleared even when there was no owner or sheet, so the rebind is tried once.
    m_StateFlags &= ~kStateRebindProperties;
}
