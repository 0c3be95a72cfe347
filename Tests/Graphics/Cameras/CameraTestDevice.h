// A device for the camera tests that draws nothing and keeps what the render loops asked of it: viewports,
// clears, lights, ambient light and fog. The matrices and the built-in block are the base class's own.
#pragma once

#include "Graphics/Device/GfxDevice.h"

#include <array>
#include <cstdlib>
#include <vector>

// Stands in for a graphics device behind the GfxDevice interface, so render loops can run against
// it and a test can then read what they set. Viewports and clears are appended in call order,
// while lights, ambient light and fog hold just the latest values. Calls that create resources
// hand back null, and texture uploads return false. Nothing here empties the records, so a test
// that looks at a single frame has to clear the vectors before it or count from their earlier
// size.
class CameraTestDevice final : public GfxDevice
{
public:
    // The member order matters, because Clear fills this as an aggregate with the flags first and
    // the colour second. The last two arguments of Clear are not kept.
    struct ClearCall
    {
        std::uint32_t flags;
        std::array<float, 4> color;
    };

    void FinishRendering() override {}
    // Empty braces make a null pointer here and in the other creators. The matching Set calls
    // ignore their state argument, so that null can be passed straight back to them.
    DeviceBlendState* CreateBlendState(const GfxBlendState&) override { return {}; }
    DeviceDepthState* CreateDepthState(const GfxDepthState&) override { return {}; }
    DeviceRasterState* CreateRasterState(const GfxRasterState&) override { return {}; }
    DeviceStencilState* CreateStencilState(const GfxStencilState&) override { return {}; }
    void SetBlendState(const DeviceBlendState*, float) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetStencilState(const DeviceStencilState*, int) override {}
    void SetFixedFunctionLighting(bool, bool, int) override {}
    void SetMaterial(const std::array<float, 4>&, const std::array<float, 4>&, const std::array<float, 4>&,
                     const std::array<float, 4>&, float) override
    {
    }
    void SetColor(const std::array<float, 4>&) override {}
    void EnableFog(const GfxFogParams& fog) override { m_Fog = fog; }
    // Just the mode is zeroed; the other fog fields keep what the last EnableFog wrote, so they
    // mean something only while the mode is not 0.
    void DisableFog() override { m_Fog.mode = 0; }
    // The index must lie between 0 and kMaxVertexLights - 1, since the array's operator[] does no
    // range check. Setting an index again replaces the light held there.
    void SetLight(int index, const GfxVertexLight& light) override { lights[static_cast<std::size_t>(index)] = light; }
    // Keeps the index but leaves the light entries alone. After DisableLights(2), lights[2] may
    // still hold a light from an earlier call, so only entries 0 and 1 count as set.
    void DisableLights(int firstIndex) override { firstDisabledLight = firstIndex; }
    void SetAmbient(const std::array<float, 4>& value) override { ambient = value; }
    std::unique_ptr<GpuProgram> CreateGpuProgram(const Fenwright::ParserSubProgram&, ShaderErrors*) override
    {
        return {};
    }
    void SetShaders(const std::array<GpuProgram*, kShaderTypeCount>&, const Fenwright::PropertySheet*) override {}
    bool IsShaderActive(int) const override { return false; }
    TextureCombinersHandle* CreateTextureCombiners(int, const Fenwright::TextureStage*, const Fenwright::PropertySheet*,
                                                   bool, bool) override
    {
        return {};
    }
    void DeleteTextureCombiners(TextureCombinersHandle*&) override {}
    void SetTextureCombiners(TextureCombinersHandle*, const Fenwright::PropertySheet*) override {}
    void RegisterNativeTexture(TextureID, std::uintptr_t) override {}
    void SetTexture(int, int, int, TextureID, int, float) override {}
    void SetTextureTransform(int, int, int, bool, const float*) override {}
    void SetTextureParams(TextureID, int, int, int, int, bool, int) override {}
    bool UploadTexture2D(TextureID, int, const std::uint8_t*, std::size_t, int, int, int, int, std::uint32_t, int, int,
                         int) override
    {
        return false;
    }
    bool UploadTextureSubData2D(TextureID, const std::uint8_t*, std::size_t, int, int, int, int, int, int, int) override
    {
        return false;
    }
    bool UploadTextureCube(TextureID, const std::uint8_t*, std::size_t, std::size_t, int, int, int, std::uint32_t,
                           int) override
    {
        return false;
    }
    bool UploadTexture3D(TextureID, const std::uint8_t*, std::size_t, int, int, int, int, int, std::uint32_t) override
    {
        return false;
    }
    void DeleteTexture(TextureID) override {}
    RenderSurface* CreateRenderColorSurface(TextureID, int, int, int, int, int, int, std::uint32_t) override
    {
        return {};
    }
    RenderSurface* CreateRenderDepthSurface(TextureID, int, int, int, int, int, std::uint32_t) override { return {}; }
    void DestroyRenderSurface(RenderSurface*&) override {}
    void SetRenderTargets(int, RenderSurface* const*, RenderSurface*, int, std::uint32_t) override {}
    void ResolveColorSurface(RenderSurface*, RenderSurface*) override {}
    void DiscardContents(RenderSurface*) override {}
    // Null whatever was passed to SetRenderTargets, which keeps nothing.
    RenderSurface* GetActiveRenderColorSurface(int) const override { return {}; }
    RenderSurface* GetActiveRenderDepthSurface() const override { return {}; }
    void GrabIntoRenderTexture(RenderSurface*, RenderSurface*, int, int, int, int) override {}
    void SetViewport(int x, int y, int width, int height) override
    {
        // The list keeps the history, while m_Viewport is overwritten and so holds the current
        // rectangle alone.
        viewports.push_back({x, y, width, height});
        m_Viewport = {x, y, width, height};
    }
    void SetScissorRect(int, int, int, int) override {}
    void DisableScissor() override {}
    void Clear(std::uint32_t clearFlags, const std::array<float, 4>& color, float, int) override
    {
        clears.push_back({clearFlags, color});
    }
    bool ReadPixels(int, int, int, int, std::uint8_t*) override { return false; }
    void SetBackBufferFramebuffer(unsigned) override {}
    VBO* CreateVBO() override { return {}; }
    // A reference cannot be null as the pointer from CreateVBO can, so there is nothing to return.
    // Any path that asks for the dynamic buffer ends the whole test program, not just one test.
    DynamicVBO& GetDynamicVBO() override { std::abort(); }
    void BeginSkinning(int) override {}
    bool SkinMesh(const SkinMeshInfo&, VBO*) override { return false; }
    void EndSkinning() override {}
    void BeginStaticBatching(const VertexChannelBindings&, int) override {}
    void StaticBatchMesh(std::uint32_t, std::uint32_t, const IndexBufferData&, std::uint32_t, std::uint32_t) override {}
    void EndStaticBatching(VBO&, const Matrix4x4f&, std::uint32_t, std::uint32_t) override {}
    void BeginDynamicBatching(const VertexChannelBindings&, std::uint32_t, std::uint32_t, std::uint32_t, int) override
    {
    }
    void DynamicBatchMesh(const Matrix4x4f&, const VertexBufferData&, std::uint32_t, std::uint32_t,
                          const IndexBufferData&, std::uint32_t, std::uint32_t) override
    {
    }
    void EndDynamicBatching(std::uint32_t) override {}

    // Rows counted from the top of the back buffer, as devices that are not OpenGL-style do.
    void SetTopOrigin() { m_UsesOpenGLTextureCoords = false; }

    std::vector<GfxViewport> viewports;
    std::vector<ClearCall> clears;
    std::array<GfxVertexLight, kMaxVertexLights> lights{};
    // Stays -1 until DisableLights is called, which tells "never called" apart from a call with 0.
    int firstDisabledLight = -1;
    std::array<float, 4> ambient{};
};
