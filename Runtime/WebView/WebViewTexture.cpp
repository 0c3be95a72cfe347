/*
 * Takes a page canvas to the screen in two steps: its pixels are copied into an engine texture,
 * and that texture is drawn over the frame. The upload keeps the texture while its size matches
 * the canvas and replaces it otherwise, so a caller must go on with the pointer it gets back and
 * not the one it passed. Drawing sets up a projection in screen pixels and puts the three matrices
 * back at the end.
 */
#include "WebView/WebViewTexture.h"

#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Rectf.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Textures/Texture2D.h"
#include "Gui/GUITexture.h"

#include <cstring>

Texture2D* UploadWebViewTexture(Texture2D* texture, const PageCanvas& canvas)
{
    const int width = canvas.GetWidth();
    const int height = canvas.GetHeight();
    // The call nulls the local pointer, which sends the code below into making a new texture.
    if (texture != nullptr && (texture->GetDataWidth() != width || texture->GetDataHeight() != height))
        DestroyWebViewTexture(texture);
    // An empty canvas has just lost its texture of another size, so this returns null; without a
    // device a texture of the right size comes back unfilled.
    if (width <= 0 || height <= 0 || !IsGfxDevice())
        return texture;
    if (texture == nullptr)
    {
        texture = CreateObject<Texture2D>();
        if (texture == nullptr)
            return nullptr;
        texture->ResetDefaults();
        texture->OnLoaded(LoadMode::CreatedFromCode);
        texture->SetHideFlags(HideFlags::HideAndDontSave);
        if (!texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0))
        {
            // Nothing else holds the half-made texture yet, so it has to go here.
            DestroySingleObject(texture);
            return nullptr;
        }
        texture->GetSettings().m_Aniso = 0;
        texture->GetSettings().m_WrapMode = GLTextureSettings::kWrapClamp;
        texture->GetSettings().m_FilterMode = GLTextureSettings::kFilterNearest;
        texture->ApplySettings();
    }
    // The engine's images start at the bottom row.
    std::uint8_t* data = texture->GetRawImageData();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::uint8_t* pixels = canvas.GetPixels().data();
    // With three rows, canvas row 0 lands in texture row 2 and row 2 in row 0.
    for (int row = 0; row < height; ++row)
        std::memcpy(data + static_cast<std::size_t>(height - 1 - row) * rowBytes, pixels + row * rowBytes, rowBytes);
    texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

void DestroyWebViewTexture(Texture2D*& texture)
{
    if (texture != nullptr)
        DestroySingleObject(texture);
    texture = nullptr;
}

void DrawWebViewTexture(Texture2D& texture, const PageRect& screenRect, int screenWidth, int screenHeight,
                        Material* material)
{
    if (!IsGfxDevice() || screenWidth <= 0 || screenHeight <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f world = device.GetWorldMatrix();
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    SetGLViewport({0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
    Matrix4x4f ortho;
    // Bottom is the height and top is 0, so y grows downwards like the rectangle's.
    ortho.SetOrtho(0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight), 0.0f, -1.0f, 100.0f);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::kIdentity);
    device.SetWorldMatrix(Matrix4x4f::kIdentity);
    // Half grey is the colour that leaves the texture as it is.
    DrawGUITexture(Rectf{static_cast<float>(screenRect.x), static_cast<float>(screenRect.y),
                         static_cast<float>(screenRect.width), static_cast<float>(screenRect.height)},
                   &texture, ColorRGBA{128, 128, 128, 128}, material);
    device.SetWorldMatrix(world);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
}
