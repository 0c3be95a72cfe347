// A texture the device draws into: a colour surface, a depth surface and, for a multisampled texture on a device that
// cannot render multisampled into textures, a second colour surface to resolve into. Size, formats, dimension,
// samples and sRGB may change only while it has no surfaces; it makes them in Create, or when it first becomes the
// active target or is copied into, and releases them in Release (the device's reload releases every one). Every
// render texture is in one list. Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Graphics/Textures/Texture.h"

struct RenderSurface;

// Render-texture format codes, numbered apart from the texture formats.
enum RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRTFormatCount = 20,
};

enum DepthBufferFormat
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24 = 2,
};

// Flags of RenderTexture::SetActive.
enum RenderTextureActiveFlags : std::uint32_t
{
    kKeepViewport = 1,
    kResolvePrevious = 2,
};

class RenderTexture final : public Texture
{
    DECLARE_OBJECT_CLASS(RenderTexture, Texture)

public:
    RenderTexture(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    std::size_t GetMemoryFootprint() const override;

    int GetDimension() const override { return m_Dimension; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override;
    void UnloadFromDevice(bool) override {}
    void UploadToDevice() override {}

    // Whether the device can render into textures.
    static bool IsEnabled();
    // Makes the surfaces; each refusal logs its reason and answers false.
    bool Create();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    // Null when render textures are off or `texture` is null, or when it cannot be created.
    static RenderTexture* EnsureCreated(RenderTexture* texture);
    // Makes the texture (null: the back buffer) the target.
    static bool SetActive(RenderTexture* texture, int face = -1, std::uint32_t flags = 0);
    static bool SetActiveSurfaces(int count, RenderSurface* const* colors, RenderSurface* depth, RenderTexture* texture,
                                  int width, int height, int face, std::uint32_t flags);
    static RenderTexture* GetActive();
    static bool GetVerticalFlip(RenderTexture* texture, bool flag);
    static void SetSRGBWrite(RenderTexture* texture);
    static void ResolveAntiAliasedSurface(RenderTexture& texture);
    static void DiscardContents(RenderTexture& texture, bool color = true, bool depth = true);
    // Copies a rectangle of the current target into the texture.
    static void GrabPixels(RenderTexture& texture, int x, int y, int width, int height);
    // Shows the texture as the global sheet's texture property `name`, with an identity placement.
    static Fenwright::TexEnv& SetGlobalProperty(RenderTexture& texture, std::int32_t name);
    // Releases the surfaces of every render texture, with the back buffer active.
    static void ReleaseAll();
    void Release();

    // Each refuses with its message when the texture is created.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetColorFormat(int format);
    void SetDepthFormat(int format);
    void SetDimension(int dimension);
    void SetAntiAliasing(int samples);
    void SetSRGBReadWrite(bool sRGB);
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }

    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    bool GetSRGB() const { return m_SRGB; }
    bool GetMipMap() const { return m_MipMap; }
    void SetMipMap(bool mipMap) { m_MipMap = mipMap; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    bool GetDepthSurfaceFlag() const { return m_DepthSurfaceFlag; }
    void SetDepthSurfaceFlag(bool flag) { m_DepthSurfaceFlag = flag; }
    void SetDiscardFlag(bool flag) { m_DiscardFlag = flag; }
    bool GetDiscardFlag() const { return m_DiscardFlag; }
    bool IsDepthSampled() const { return m_DepthSampled; }
    TextureID GetDepthTextureID() const { return m_DepthTextureID; }
    RenderSurface* GetColorSurface() const { return m_ColorSurface; }
    RenderSurface* GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurface* GetDepthSurface() const { return m_DepthSurface; }

    // (1 / width, 1 / height) when both are set; pushes a UV scale of (1, 1) to the properties that show it.
    void UpdateTexelSize();

protected:
    ~RenderTexture() override;

private:
    void DestroySurfaces();

    int m_Width = 256;
    int m_Height = 256;
    int m_AntiAliasing = 1;
    int m_VolumeDepth = 1;
    int m_ColorFormat = kRTFormatARGB32;
    int m_DepthFormat = kDepthFormat24;
    int m_Dimension = Fenwright::kTexDim2D;
    bool m_MipMap = false;
    bool m_SRGB = false;
    bool m_DiscardFlag = false;
    bool m_DepthSurfaceFlag = false;
    bool m_DepthSampled = false;
    TextureID m_DepthTextureID = 0;
    RenderSurface* m_ColorSurface = nullptr;
    RenderSurface* m_ResolveSurface = nullptr;
    RenderSurface* m_DepthSurface = nullptr;
    ListNode<RenderTexture> m_ListNode;
};

// Bytes per pixel of a render-texture colour format; 0 outside the table.
int GetRenderTextureBytesPerPixel(int format);
