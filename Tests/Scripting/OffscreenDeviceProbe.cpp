// The native side of the test assembly's OffscreenDevice: a window on the offscreen video driver whose OpenGL ES
// context the player's graphics device draws with, a screen of the window's size, and read-back of what was drawn.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Meshes/MeshUploads.h"
#include "Graphics/Textures/BuiltinTextures.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/Texture.h"
#include "Objects/ObjectRegistry.h"
#include "Platform/Desktop/SdlDisplay.h"
#include "Platform/PngFile.h"
#include "Platform/ScreenManager.h"
#include "Player/GfxDeviceSetup.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include "Tests/Support/LoadedLibraries.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
std::unique_ptr<SdlDisplay> s_Display;
bool s_MadeScreen = false;

void OffscreenDevice_Open(int width, int height)
{
    if (s_Display)
        RaiseVeltoException("The offscreen device is open already");
    setenv("LP_NUM_THREADS", "0", 0);
    s_Display = std::make_unique<SdlDisplay>();
    const std::string problem = s_Display->Open("ScriptingTests", true, {width, height});
    KeepLoadedLibrariesLoaded();
    if (!problem.empty() || !InitializeGfxDevice())
    {
        s_Display.reset();
        RaiseVeltoException("No offscreen device: %s", problem.c_str());
    }
    // As the player's start does once its device is up: the white texture the styles draw cursors and selections with.
    InitializeBuiltinTextures();
    if (GetScreenManager() == nullptr)
    {
        CreateScreenManager();
        s_MadeScreen = true;
    }
    GetScreenManager()->SetSize(width, height);
}

// Textures, meshes and shaders (their linked programs) give back what they hold of the device before it goes.
void ReleaseDeviceResourcesOf(ClassID classID)
{
    std::vector<Object*> objects;
    FindObjectsOfClass(classID, &objects);
    for (Object* object : objects)
        object->ReleaseDeviceResources();
}

void OffscreenDevice_Close()
{
    if (!s_Display)
        return;
    // What the driver loaded while drawing, such as its shader compiler, stays loaded too.
    KeepLoadedLibrariesLoaded();
    RenderTexture::SetActive(nullptr);
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->ReleaseAllTempBuffers();
    ReleaseDeviceResourcesOf(ClassID::Texture);
    ReleaseDeviceResourcesOf(ClassID::Mesh);
    ReleaseDeviceResourcesOf(ClassID::Shader);
    CleanupGfxDevice();
    KeepLoadedLibrariesLoaded();
    s_Display->Close();
    s_Display.reset();
    if (s_MadeScreen)
        DestroyScreenManager();
    s_MadeScreen = false;
}

struct Color32
{
    std::uint8_t r, g, b, a;
};

// Of the texture, or of the screen for null; y from the bottom row.
Color32 OffscreenDevice_ReadPixel(MonoObject* texture, int x, int y)
{
    if (!IsGfxDevice())
        RaiseVeltoException("The offscreen device is not open");
    RenderTexture* previous = GetGfxDevice().GetActiveRenderTexture();
    RenderTexture::SetActive(ResolveWrapperTo<RenderTexture>(texture));
    std::array<std::uint8_t, 4> rgba{};
    const bool read = GetGfxDevice().ReadPixels(x, y, 1, 1, rgba.data());
    RenderTexture::SetActive(previous);
    if (!read)
        RaiseVeltoException("Pixel %d, %d lies outside the target", x, y);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// To look at: the texture, or the screen for null, as a PNG file.
void OffscreenDevice_SavePng(MonoObject* texture, MonoString* path)
{
    RenderTexture* previous = GetGfxDevice().GetActiveRenderTexture();
    RenderTexture* target = ResolveWrapperTo<RenderTexture>(texture);
    RenderTexture::SetActive(target);
    const int width = target != nullptr ? target->GetDataWidth() : GetScreenManager()->GetWidth();
    const int height = target != nullptr ? target->GetDataHeight() : GetScreenManager()->GetHeight();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    GetGfxDevice().ReadPixels(0, 0, width, height, rgba.data());
    RenderTexture::SetActive(previous);
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            const std::size_t from = (static_cast<std::size_t>(height - 1 - row) * width + column) * 4;
            const std::size_t to = (static_cast<std::size_t>(row) * width + column) * 3;
            for (int channel = 0; channel < 3; ++channel)
                image.pixels[to + channel] = rgba[from + channel];
        }
    }
    WritePngFile(ScriptingStringToStdString(path), image);
}

// Scripts only read a camera's target; a test gives it one.
void OffscreenDevice_SetTargetTexture(MonoObject* camera, MonoObject* texture)
{
    GetNativeObjectOrRaise<Camera>(camera).SetTargetTextureID(GetInstanceIDFromWrapper(texture));
}

// Scripts only read a camera's culling mask; a test sets it.
void OffscreenDevice_SetCullingMask(MonoObject* camera, int mask)
{
    GetNativeObjectOrRaise<Camera>(camera).SetCullingMask(static_cast<std::uint32_t>(mask));
}

// Scripts cannot choose a camera's clear colour; a test does.
void OffscreenDevice_SetBackgroundColor(MonoObject* camera, const ColorRGBAf* color)
{
    GetNativeObjectOrRaise<Camera>(camera).SetBackgroundColor(*color);
}

// What the device drew in the frame so far (after WaitForEndOfFrame, the whole frame's).
int OffscreenDevice_GetDrawCalls()
{
    return GetGfxDevice().GetFrameStats().drawCalls;
}

// Every mesh vertex upload since start-up; compare two readings.
std::int64_t OffscreenDevice_GetMeshUploads()
{
    return static_cast<std::int64_t>(GetMeshVertexUploadCount());
}

const InternalCallTable kOffscreenDeviceCalls("VeltoEngine.Testing.OffscreenDevice",
                                              {
                                                  INTERNAL_CALL("Open", OffscreenDevice_Open),
                                                  INTERNAL_CALL("Close", OffscreenDevice_Close),
                                                  INTERNAL_CALL("ReadPixel", OffscreenDevice_ReadPixel),
                                                  INTERNAL_CALL("SavePng", OffscreenDevice_SavePng),
                                                  INTERNAL_CALL("SetTargetTexture", OffscreenDevice_SetTargetTexture),
                                                  INTERNAL_CALL("SetCullingMask", OffscreenDevice_SetCullingMask),
                                                  INTERNAL_CALL("GetDrawCalls", OffscreenDevice_GetDrawCalls),
                                                  INTERNAL_CALL("GetMeshUploads", OffscreenDevice_GetMeshUploads),
                                                  INTERNAL_CALL("INTERNAL_CALL_SetBackgroundColor",
                                                                OffscreenDevice_SetBackgroundColor),
                                              });
} // namespace
