// Render textures on Mesa: drawing into one and showing it, every refusal of Create, the setters on a created
// texture, the stored form from bytes written by hand, and the pool of temporaries frame by frame.
#include "Core/ColorSpace.h"
#include "Graphics/Device/GLES2Internal.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Shaders/TextureStage.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/TextureClasses.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Settings/PlayerSettings.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/Transfers.h"
#include "Platform/ScreenManager.h"
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

namespace
{
using testing::ElementsAre;

// The pool of temporaries is created for each test and destroyed with it. Make hands out a texture
// that has a description but no surfaces, so a test can still change it or break it. Surfaces come
// from Create, or from SetActive at first use. DrawQuad then draws into whatever target is
// current, and binds no target or viewport itself, so each test sets both before it draws or reads
// a pixel.
class RenderTextureTest : public GraphicsTest
{
protected:
    void RegisterTestClasses() override { RegisterTextureClasses(); }

    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the pool exists only while the
        // graphics device set up by the base does.
        GraphicsTest::SetUp();
        CreateRenderBufferManager();
    }

    void TearDown() override
    {
        // The back buffer becomes the target before the pool is emptied. A test may end with one
        // of its textures or temporaries active, and releasing an active render texture logs an
        // error.
        RenderTexture::SetActive(nullptr);
        GetRenderBufferManager()->ReleaseAllTempBuffers();
        DestroyRenderBufferManager();
        GraphicsTest::TearDown();
    }

    // The reference is to an object made by CreateObject, and nothing here destroys it. The depth
    // default is 16 bits, unlike the 24 bits that ResetDefaults gives.
    RenderTexture& Make(int width, int height, int color = kRTFormatARGB32, int depth = kDepthFormat16)
    {
        RenderTexture* texture = CreateObject<RenderTexture>();
        // Whatever the setters below leave alone keeps its value from here: flat, one sample, no
        // mip chain, clamped.
        texture->ResetDefaults();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetColorFormat(color);
        texture->SetDepthFormat(depth);
        // This comes after the setters because it brings what they stored into range: a width of 0
        // passed to Make would come out as 1. A test that needs a bad value therefore has to set
        // it on the returned texture, and one that relies on the adjustment has to call OnLoaded
        // again.
        texture->OnLoaded(LoadMode::CreatedFromCode);
        return *texture;
    }

    // Corners are given in the range -1 to 1 across the viewport, so y from -1 to 0 covers the
    // lower half. The UVs run from 0 to 1 over the quad whatever its corners are, so a texture is
    // stretched to fit. With texture 0 the vertex colour is drawn alone; white vertices show a
    // texture's own colours.
    void DrawQuad(float x0, float y0, float x1, float y1, std::array<std::uint8_t, 4> color, TextureID texture = 0)
    {
        // The layout is 12 bytes of position, 4 of colour and 8 of UV, 24 in all. The offsets 0,
        // 12 and 16 in the channel table below repeat it by hand, so a field that is added or
        // moved has to be changed there too.
        struct Vertex
        {
            float position[3];
            std::uint8_t color[4];
            float uv[2];
        };
        Vertex vertices[4] = {
            {{x0, y0, 0}, {}, {0, 0}}, {{x1, y0, 0}, {}, {1, 0}}, {{x1, y1, 0}, {}, {1, 1}}, {{x0, y1, 0}, {}, {0, 1}}};
        // The initialiser above leaves the colour empty, because a std::array cannot initialise a
        // plain array member; all four corners get the same bytes here.
        for (Vertex& vertex : vertices)
            std::memcpy(vertex.color, color.data(), 4);
        // Two triangles share the diagonal from corner 0 to corner 2.
        const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        VertexBufferData data;
        // Each entry gives stream, byte offset, format and component count. Colour counts as one
        // component because its format packs all four bytes into one element.
        data.channels[kChannelPosition] = {0, 0, kFormatFloat, 3};
        data.channels[kChannelColor] = {0, 12, kFormatColor, 1};
        data.channels[kChannelUV0] = {0, 16, kFormatFloat, 2};
        data.streams[0] = {ChannelBit(kChannelPosition) | ChannelBit(kChannelColor) | ChannelBit(kChannelUV0), 0,
                           sizeof(Vertex)};
        // The pointer is to the local array above, which outlives the VBO: that is deleted before
        // the function returns.
        data.data = reinterpret_cast<const std::uint8_t*>(vertices);
        data.dataSize = sizeof(vertices);
        data.vertexCount = 4;

        // The property is filled in by hand with a bare device texture ID rather than through
        // SetTexture. The quad can so show any device texture, and no link to a RenderTexture
        // object is left behind in a sheet that dies with this call.
        const std::int32_t name = Fenwright::FastPropertyName::Init("_RTShown");
        Fenwright::PropertySheet sheet;
        Fenwright::TexEnv texEnv;
        texEnv.assignedTextureID = texture;
        texEnv.effectiveTextureID = texture;
        texEnv.currentDimension = Fenwright::kTexDim2D;
        sheet.AddTextureProperty(name, texEnv);
        Fenwright::TextureStage stage;
        stage.texture = name;
        // Without a texture there is no stage to sample from, so the handle stays null. That is
        // why the deletion at the end is conditional.
        TextureCombinersHandle* combiners =
            texture != 0 ? Device().CreateTextureCombiners(1, &stage, &sheet, true, false) : nullptr;
        Device().SetShaders({}, &sheet);
        Device().SetTextureCombiners(combiners, &sheet);
        VBO* vbo = Device().CreateVBO();
        vbo->UpdateVertexData(data);
        vbo->UpdateIndexData({indices, 6, 1});
        vbo->DrawVBO(VertexChannelBindings::MakeDefault(), 0, 6, kPrimitiveTriangles, 0, 4);
        Device().DeleteVBO(vbo);
        if (combiners != nullptr)
            Device().DeleteTextureCombiners(combiners);
    }
};
} // namespace

// The target is cleared to blue and its lower half is drawn orange. Shown over the whole back
// buffer, it gives orange at row 16 and blue at row 48, which also proves that rows count from the
// bottom and that the image is not turned over on the way.
TEST_F(RenderTextureTest, IsDrawnIntoAndShownOnTheBackBuffer)
{
    RenderTexture& target = Make(32, 32);
    // Make created no surfaces; activating the texture does, as the next check shows.
    ASSERT_TRUE(RenderTexture::SetActive(&target));
    EXPECT_TRUE(target.IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), &target);
    EXPECT_EQ(Device().GetViewport(), (GfxViewport{0, 0, 32, 32}));
    Device().Clear(kClearAll, {0, 0, 1, 1}, 1.0f, 0);
    DrawQuad(-1, -1, 1, 0, {255, 128, 0, 255});

    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // The quad has to cover the whole back buffer rather than the 32 x 32 rectangle used for the
    // target, so the viewport is set by hand before drawing.
    Device().SetViewport(0, 0, kWidth, kHeight);
    DrawQuad(-1, -1, 1, 1, {255, 255, 255, 255}, target.GetDeviceTextureID());
    SavePng("RenderTextureShown");
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 16), {255, 128, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 48), {0, 0, 255, 255}));

    // Grab the lower half of the back buffer into a second texture and show it alone.
    RenderTexture& grab = Make(64, 64);
    // The rectangle covers rows -8 to 31. The eight rows below the back buffer are dropped and
    // rows 0 to 31 remain, which is the orange half.
    RenderTexture::GrabPixels(grab, 0, -8, 64, 40);
    EXPECT_EQ(Device().GetFrameStats().renderTextureCopies, 1);
    // Black replaces the picture on the back buffer, so the orange read below can come only from
    // the grabbed texture.
    Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
    DrawQuad(-1, -1, 1, 1, {255, 255, 255, 255}, grab.GetDeviceTextureID());
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 8), {255, 128, 0, 255}));
}

TEST_F(RenderTextureTest, AGrabThatStartsLeftOfTheTargetTakesOnlyThePartInside)
{
    // The texture is blue to begin with; the back buffer is red on its left half and green on its right.
    RenderTexture& grab = Make(64, 64);
    // Activating the texture lets it be cleared. Blue then marks every texel that the later grab
    // leaves untouched.
    ASSERT_TRUE(RenderTexture::SetActive(&grab));
    Device().Clear(kClearAll, {0, 0, 1, 1}, 1.0f, 0);
    RenderTexture::SetActive(nullptr);
    Device().SetViewport(0, 0, kWidth, kHeight);
    Device().Clear(kClearAll, {0, 1, 0, 1}, 1.0f, 0);
    DrawQuad(-1, -1, 0, 1, {255, 0, 0, 255});

    // Sixteen columns lie left of the target: the 32 that remain are the red half.
    RenderTexture::GrabPixels(grab, -16, 0, 48, 64);
    Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
    DrawQuad(-1, -1, 1, 1, {255, 255, 255, 255}, grab.GetDeviceTextureID());
    // Columns 4 and 28 lie in the part that was copied, 40 and 60 outside it. They also fix where
    // the copy lands: the 32 columns start at the texture's column 0. Had they kept their distance
    // from the rectangle's left edge they would fill columns 16 to 47, and column 4 would be blue
    // and column 40 red.
    for (const auto& [column, colour] :
         {std::pair{4, std::array<int, 4>{255, 0, 0, 255}}, std::pair{28, std::array<int, 4>{255, 0, 0, 255}},
          std::pair{40, std::array<int, 4>{0, 0, 255, 255}}, std::pair{60, std::array<int, 4>{0, 0, 255, 255}}})
    {
        EXPECT_TRUE(IsNearColor(ReadPixel(column, 32), colour))
            << column << " " << testing::PrintToString(ReadPixel(column, 32));
    }
}

TEST_F(RenderTextureTest, AGrabThatStartsBelowTheTargetTakesOnlyTheRowsInsideAndAMultisampledOneIsResolved)
{
    // Both textures are blue to begin with; the back buffer is red on its lower half and green on its upper.
    RenderTexture& grab = Make(64, 64);
    RenderTexture& multisampled = Make(64, 64);
    // The sample count can still be changed here because the texture has no surfaces yet.
    multisampled.SetAntiAliasing(4);
    for (RenderTexture* texture : {&grab, &multisampled})
    {
        ASSERT_TRUE(RenderTexture::SetActive(texture));
        Device().Clear(kClearAll, {0, 0, 1, 1}, 1.0f, 0);
    }
    // Leaving the multisampled texture also resolves its blue into the surface it is shown from,
    // so red or green seen there later must come from the grab.
    RenderTexture::SetActive(nullptr);
    Device().SetViewport(0, 0, kWidth, kHeight);
    Device().Clear(kClearAll, {0, 1, 0, 1}, 1.0f, 0);
    DrawQuad(-1, -1, 1, 0, {255, 0, 0, 255});

    // Sixteen rows lie below the target: the 32 that remain are the red half. The multisampled texture takes the
    // whole of it into the surface it is shown from.
    RenderTexture::GrabPixels(grab, 0, -16, 64, 48);
    RenderTexture::GrabPixels(multisampled, 0, 0, 64, 64);
    // Rows -16 to 31 were asked for in the first grab and rows 0 to 31 land at the texture's
    // bottom, so row 8 is red and rows 40 and 56 keep their blue. The second grab fits exactly and
    // shows both halves of the back buffer, with the border at row 32.
    const struct
    {
        RenderTexture* texture;
        std::array<int, 4> row8, row40, row56;
    } shown[] = {{&grab, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}},
                 {&multisampled, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}}};
    for (const auto& [texture, row8, row40, row56] : shown)
    {
        // The sample count, 1 or 4, tells the two textures apart in a failure message.
        SCOPED_TRACE(texture->GetAntiAliasing());
        Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        DrawQuad(-1, -1, 1, 1, {255, 255, 255, 255}, texture->GetDeviceTextureID());
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 8), row8)) << testing::PrintToString(ReadPixel(32, 8));
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 40), row40)) << testing::PrintToString(ReadPixel(32, 40));
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 56), row56)) << testing::PrintToString(ReadPixel(32, 56));
    }
}

// Each channel used is either 0 or full, which any number of bits can hold, so the reduced formats
// lose nothing here. The wider tolerance of 8 leaves room for conversion on the way in and out.
TEST_F(RenderTextureTest, EachSixteenBitColourFormatIsDrawnIntoAndShown)
{
    for (const int format : {kRTFormatRGB565, kRTFormatARGB4444, kRTFormatARGB1555})
    {
        SCOPED_TRACE(format);
        RenderTexture& target = Make(32, 32, format);
        ASSERT_TRUE(RenderTexture::SetActive(&target));
        Device().Clear(kClearAll, {0, 0, 1, 1}, 1.0f, 0);
        DrawQuad(-1, -1, 1, 0, {255, 0, 0, 255});

        RenderTexture::SetActive(nullptr);
        Device().SetViewport(0, 0, kWidth, kHeight);
        Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        DrawQuad(-1, -1, 1, 1, {255, 255, 255, 255}, target.GetDeviceTextureID());
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 16), {255, 0, 0, 255}, 8)) << testing::PrintToString(ReadPixel(32, 16));
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 48), {0, 0, 255, 255}, 8)) << testing::PrintToString(ReadPixel(32, 48));
    }
}

// The device's limits are lowered step by step and mostly stay lowered, so the order of the blocks
// matters: each texture must pass the checks already tightened in order to reach the one it is
// meant to fail.
TEST_F(RenderTextureTest, CreateRefusesWhatTheDeviceCannotMake)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.maxRenderTextureSize = 2048;
    LogCapture log;
    struct Case
    {
        int width;
        int height;
        int dimension;
        const char* message;
    };
    // Dimension 2 is flat, 3 a volume and 4 a cube map. The 3000 x 3000 case exceeds the limit of
    // 2048 and is refused outright, since only power-of-two sides are halved to fit.
    const Case cases[] = {
        {0, 16, 2, "RenderTexture.Create failed: width & height must be larger than 0"},
        {16, 0, 2, "RenderTexture.Create failed: width & height must be larger than 0"},
        {32, 16, 4, "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {3000, 3000, 2, "RenderTexture.Create failed: requested size is too large."},
        {16, 16, 3, "RenderTexture.Create failed: volume texture not supported."},
    };
    for (const Case& test : cases)
    {
        // The texture starts out valid and gets its bad values afterwards. Passed through Make, a
        // side of 0 would be raised to 1 and a cube map would be made square on loading, and
        // Create would have nothing to refuse.
        RenderTexture& texture = Make(16, 16);
        texture.SetWidth(test.width);
        texture.SetHeight(test.height);
        texture.SetDimension(test.dimension);
        // Cleared after the setters, so the single message expected below is the one from Create.
        log.Clear();
        EXPECT_FALSE(texture.Create()) << test.message;
        EXPECT_THAT(log.Errors(), ElementsAre(test.message));
        EXPECT_FALSE(texture.IsCreated());
    }

    // Too large but a power of two: halved until it fits.
    RenderTexture& big = Make(4096, 4096);
    EXPECT_TRUE(big.Create());
    EXPECT_EQ(big.GetDataWidth(), 2048);
    EXPECT_EQ(big.GetDataHeight(), 2048);
    big.Release();
    // Halving stops at a side of four.
    for (const auto& [width, height] : {std::pair{8192, 4}, std::pair{4, 8192}})
    {
        RenderTexture& thin = Make(width, height);
        EXPECT_TRUE(thin.Create());
        // For 8192 x 4 the width is halved twice to 2048 while the height stays at 4, where two
        // more halvings would have left 1. The swapped pair checks the same for the height.
        EXPECT_EQ(thin.GetDataWidth(), std::min(width, 2048)) << width;
        EXPECT_EQ(thin.GetDataHeight(), std::min(height, 2048)) << width;
        thin.Release();
    }

    caps.npotRT = kNPOTNone;
    // A side of 300 is well under the limit of 2048, so only the lack of non-power-of-two support
    // can refuse it.
    RenderTexture& odd = Make(300, 300);
    log.Clear();
    EXPECT_FALSE(odd.Create());
    EXPECT_THAT(log.Errors(), ElementsAre("RenderTexture.Create failed: non-power-of-two sizes not supported."));

    caps.supportsRenderTextureFormat[kRTFormatARGB4444] = false;
    // The sides are powers of two and within the limit, which leaves the format as the one reason
    // to refuse.
    RenderTexture& unsupported = Make(16, 16, kRTFormatARGB4444);
    log.Clear();
    EXPECT_FALSE(unsupported.Create());
    EXPECT_THAT(log.Errors(), ElementsAre("RenderTexture.Create failed: format unsupported."));

    // A cube map needs cube textures and a colour format; a volume needs rendering into volumes too.
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    // The depth format was marked as supported just above, so this cube map gets past the format
    // check and is refused for combining a depth format with a cube map.
    RenderTexture& depthCube = Make(16, 16, kRTFormatDepth);
    depthCube.SetDimension(Fenwright::kTexDimCube);
    caps.hasCubeMapTexture = false;
    RenderTexture& flatCube = Make(16, 16);
    flatCube.SetDimension(Fenwright::kTexDimCube);
    caps.has3DTexture = true;
    caps.hasRenderTo3D = false;
    RenderTexture& volume = Make(16, 16);
    volume.SetDimension(Fenwright::kTexDim3D);
    log.Clear();
    EXPECT_FALSE(flatCube.Create());
    // Cube textures are switched back on between the two calls. Otherwise the depth cube map would
    // fail for the same reason as the flat-coloured one, and its format would go untested.
    caps.hasCubeMapTexture = true;
    EXPECT_FALSE(depthCube.Create());
    EXPECT_FALSE(volume.Create());
    EXPECT_THAT(log.Errors(), ElementsAre("RenderTexture.Create failed: cubemap not supported.",
                                          "RenderTexture.Create failed: cubemap not supported.",
                                          "RenderTexture.Create failed: volume texture not supported."));

    // Cube textures exist again at this point; what is missing now is rendering into them, and the
    // message is the same.
    caps.hasRenderToCubemap = false;
    RenderTexture& cube = Make(16, 16);
    cube.SetDimension(Fenwright::kTexDimCube);
    log.Clear();
    EXPECT_FALSE(cube.Create());
    EXPECT_THAT(log.Errors(), ElementsAre("RenderTexture.Create failed: cubemap not supported."));

    // A limit of 2 lies below the side of four at which halving stops, so 8 x 8 cannot be brought
    // to fit.
    caps.maxRenderTextureSize = 2;
    log.Clear();
    EXPECT_FALSE(Make(8, 8).Create());
    EXPECT_THAT(log.Errors(), ElementsAre("RenderTexture.Create failed: maxRenderTextureSize is too small"));

    // A device without render textures at all is refused silently: Create returns false and
    // EnsureCreated returns null, with nothing logged.
    caps.hasRenderToTexture = false;
    log.Clear();
    EXPECT_FALSE(Make(16, 16).Create());
    EXPECT_EQ(RenderTexture::EnsureCreated(&Make(16, 16)), nullptr);
    EXPECT_TRUE(log.IsEmpty());
}

TEST_F(RenderTextureTest, DepthSurfaceIsSampledOnlyWhereTheDeviceCan)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasDepthSurfaceSampling = true;
    RenderTexture& sampled = Make(16, 16);
    ASSERT_TRUE(sampled.Create());
    EXPECT_TRUE(sampled.IsDepthSampled());
    // Sampled depth takes no anisotropy, and its texture is set up along with the colour.
    sampled.GetSettings().m_Aniso = 4;
    // The version is read between Create and ApplySettings, so that a higher number afterwards
    // shows that applying the settings reached the depth texture and not just the colour.
    const std::uint64_t before = Device().GetTextureContentVersion(sampled.GetDepthTextureID());
    sampled.ApplySettings();
    EXPECT_EQ(sampled.GetSettings().m_Aniso, 0);
    EXPECT_GT(Device().GetTextureContentVersion(sampled.GetDepthTextureID()), before);
    sampled.Release();

    // Nothing is sampled without a depth format, nor on a device that leaves such sampling out.
    RenderTexture& noDepth = Make(16, 16, kRTFormatARGB32, kDepthFormatNone);
    ASSERT_TRUE(noDepth.Create());
    EXPECT_FALSE(noDepth.IsDepthSampled());
    // The sampling capability is still on here, so this shows that the exclusion overrides it.
    caps.excludesDepthSurfaceSampling = true;
    RenderTexture& excluded = Make(16, 16);
    ASSERT_TRUE(excluded.Create());
    EXPECT_FALSE(excluded.IsDepthSampled());
    caps.excludesDepthSurfaceSampling = false;
    caps.hasDepthSurfaceSampling = false;
    RenderTexture& plain = Make(16, 16);
    ASSERT_TRUE(plain.Create());
    EXPECT_FALSE(plain.IsDepthSampled());
    // A texture whose depth is not sampled must still work as a target. ReadPixel reads the
    // current target, so this is the texture's own green and not the back buffer's.
    RenderTexture::SetActive(&plain);
    Device().Clear(kClearAll, {0, 1, 0, 1}, 1.0f, 0);
    EXPECT_TRUE(IsNearColor(ReadPixel(4, 4), {0, 255, 0, 255}));
}

// What Create asks of the device: a mip chain only where render textures take one and at power-of-two sides, the
// depth-surface flag, shadow-map depth, and several samples (with a surface to resolve into) only when flat.
TEST_F(RenderTextureTest, CreateAsksTheDeviceForTheSurfacesTheDescriptionNames)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // Without multisampling on the device the row that expects four samples and a resolve surface
    // could not hold.
    ASSERT_TRUE(caps.hasMultiSample);
    // Switched off so that the plain rows can expect a depth surface with no flags; the flags left
    // in the table come from each row's own description.
    caps.hasDepthSurfaceSampling = false;
    caps.supportsRenderTextureFormat[kRTFormatShadowMap] = true;
    // The members from width to samples, with mip and depthSurface, describe the texture. mipCaps
    // is the device's capability for that row, and the last four members are what the surfaces
    // must look like.
    struct Case
    {
        const char* name;
        int width, color, dimension, samples;
        bool mipCaps, mip, depthSurface;
        std::uint32_t colorFlags, depthFlags;
        int colorSamples;
        bool resolve;
    };
    const Case cases[] = {
        {"plain", 16, kRTFormatARGB32, Fenwright::kTexDim2D, 1, true, false, false, 0, 0, 1, false},
        {"mip chain", 16, kRTFormatARGB32, Fenwright::kTexDim2D, 1, true, true, false, kSurfaceCreateMipmap, 0, 1,
         false},
        {"mip chain the device cannot make", 16, kRTFormatARGB32, Fenwright::kTexDim2D, 1, false, true, false, 0, 0, 1,
         false},
        {"mip chain at a side of 24", 24, kRTFormatARGB32, Fenwright::kTexDim2D, 1, true, true, false, 0, 0, 1, false},
        {"depth-surface flag", 16, kRTFormatARGB32, Fenwright::kTexDim2D, 1, true, false, true, 0,
         kSurfaceCreateSampleOnly, 1, false},
        {"shadow map", 16, kRTFormatShadowMap, Fenwright::kTexDim2D, 1, true, false, false, 0, kSurfaceCreateShadowMap,
         1, false},
        {"multisampled", 16, kRTFormatARGB32, Fenwright::kTexDim2D, 4, true, false, false, 0, 0, 4, true},
        {"multisampled cube map", 16, kRTFormatARGB32, Fenwright::kTexDimCube, 4, true, false, false, 0, 0, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set anew for every row, since the capability is shared by the whole device and would
        // carry over from the row before.
        caps.hasMipMappedRenderTextures = c.mipCaps;
        // The height stays at 16, so in the row with a width of 24 that one side is what costs the
        // texture its mip chain.
        RenderTexture& texture = Make(c.width, 16, c.color);
        texture.SetDimension(c.dimension);
        texture.SetAntiAliasing(c.samples);
        texture.SetMipMap(c.mip);
        texture.SetDepthSurfaceFlag(c.depthSurface);
        ASSERT_TRUE(texture.Create());
        // Both surfaces are dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(texture.GetColorSurface(), nullptr);
        ASSERT_NE(texture.GetDepthSurface(), nullptr);
        EXPECT_EQ(texture.GetColorSurface()->flags, c.colorFlags);
        EXPECT_EQ(texture.GetDepthSurface()->flags, c.depthFlags);
        EXPECT_EQ(texture.GetColorSurface()->samples, c.colorSamples);
        EXPECT_EQ(texture.GetResolveSurface() != nullptr, c.resolve);
        texture.Release();
    }
}

// In linear colour space a texture stores sRGB values when asked, but not in the high-dynamic-range format; its
// colour surface and its stored colour space say so.
TEST_F(RenderTextureTest, InLinearColourSpaceAnSRGBTextureIsMadeAsSuch)
{
    // The settings object is put in its manager slot before the colour space is read or changed.
    PlayerSettings* settings = CreateObject<PlayerSettings>();
    settings->ResetDefaults();
    SetManagerInContext(ManagerSlot::PlayerSettings, settings);
    const ColorSpace before = GetActiveGraphicsSetting();
    SetActiveGraphicsSetting(ColorSpace::Linear);
    // The destructor runs on every way out, including the return made by a failed ASSERT. It puts
    // the colour space back while the settings are still in their slot and empties the slot last.
    struct Restore
    {
        ColorSpace colorSpace;
        ~Restore()
        {
            SetActiveGraphicsSetting(colorSpace);
            SetManagerInContext(ManagerSlot::PlayerSettings, nullptr);
        }
    } restore{before};

    RenderTexture& hdr = Make(16, 16, Device().GetDefaultHDRRenderTextureFormat());
    // The request is dropped without a trace in the value: the texture reads back as not sRGB,
    // although the colour space would allow it.
    hdr.SetSRGBReadWrite(true);
    EXPECT_FALSE(hdr.GetSRGB());
    RenderTexture& plain = Make(16, 16);
    RenderTexture& sRGB = Make(16, 16);
    sRGB.SetSRGBReadWrite(true);
    EXPECT_TRUE(sRGB.GetSRGB());
    for (RenderTexture* texture : {&plain, &sRGB})
    {
        SCOPED_TRACE(texture->GetSRGB());
        EXPECT_TRUE(texture->Create());
        ASSERT_NE(texture->GetColorSurface(), nullptr);
        // Equality rather than a bit test: the colour surface must carry the sRGB flag and no
        // other, and the texture that did not ask must carry none.
        EXPECT_EQ(texture->GetColorSurface()->flags, texture->GetSRGB() ? std::uint32_t{kSurfaceCreateSRGB} : 0u);
        EXPECT_EQ(texture->GetStoredColorSpace(), texture->GetSRGB() ? 1 : 0);
    }
}

TEST_F(RenderTextureTest, SettersRefuseOnACreatedTexture)
{
    RenderTexture& texture = Make(16, 16);
    LogCapture log;
    // Neither 3 nor 16 is in the accepted set, so each call logs an error and leaves the count at
    // 1.
    texture.SetAntiAliasing(3);
    texture.SetAntiAliasing(16);
    EXPECT_EQ(texture.GetAntiAliasing(), 1);
    // In gamma colour space nothing is stored as sRGB.
    texture.SetSRGBReadWrite(true);
    EXPECT_FALSE(texture.GetSRGB());
    ASSERT_TRUE(texture.Create());
    // These two calls repeat the values the texture already has. They log nothing, which is why
    // eleven calls to setters with a checked value or a loaded texture yield only nine messages.
    texture.SetAntiAliasing(1);
    texture.SetDimension(2);
    texture.SetWidth(8);
    texture.SetHeight(8);
    texture.SetDepthFormat(0);
    texture.SetColorFormat(4);
    texture.SetDimension(4);
    texture.SetAntiAliasing(2);
    // Once the texture is created this request is refused with an error, even though the same call
    // before creation was ignored quietly.
    texture.SetSRGBReadWrite(true);
    EXPECT_THAT(log.Errors(), ElementsAre("Invalid antiAliasing value (must be 1, 2, 4 or 8)",
                                          "Invalid antiAliasing value (must be 1, 2, 4 or 8)",
                                          "Resizing of render texture that is loaded not supported!",
                                          "Resizing of render texture that is loaded not supported!",
                                          "Setting depth of render texture that is loaded not supported!",
                                          "Changing format of render texture that is loaded not supported!",
                                          "Setting dimension of already created render texture is not supported!",
                                          "Setting anti-aliasing of already created render texture is not supported!",
                                          "Changing srgb mode of render texture that is loaded not supported!"));
    EXPECT_EQ(texture.GetDataWidth(), 16);
    EXPECT_EQ(texture.GetDepthFormat(), kDepthFormat16);

    // Releasing the active target says so and leaves the back buffer as the target.
    RenderTexture::SetActive(&texture);
    // Drops the nine messages above, so the check below sees only what Release says.
    log.Clear();
    texture.Release();
    EXPECT_THAT(log.Errors(), ElementsAre("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(Device().GetActiveRenderColorSurface(0), nullptr);
}

TEST_F(RenderTextureTest, ALoadedTextureRepeatsOnlyAtPowerOfTwoSidesAndAsksTheDeviceForTheDefaultFormat)
{
    // One side that is not a power of two is enough to lose repeating, whichever side it is. The
    // last row has good sides and loses it for its depth format.
    const struct
    {
        int width;
        int height;
        int color;
        int wrap;
    } cases[] = {{16, 16, kRTFormatARGB32, GLTextureSettings::kWrapRepeat},
                 {24, 16, kRTFormatARGB32, GLTextureSettings::kWrapClamp},
                 {16, 12, kRTFormatARGB32, GLTextureSettings::kWrapClamp},
                 {16, 16, kRTFormatDepth, GLTextureSettings::kWrapClamp}};
    for (const auto& [width, height, color, wrap] : cases)
    {
        RenderTexture* texture = CreateObject<RenderTexture>();
        texture->ResetDefaults();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetColorFormat(color);
        // Set between the defaults, which clamp, and OnLoaded, which decides whether repeating may
        // stay. Make leaves no gap between the two, so the texture is built by hand.
        texture->GetSettings().m_WrapMode = GLTextureSettings::kWrapRepeat;
        texture->OnLoaded(LoadMode::CreatedFromCode);
        EXPECT_EQ(texture->GetSettings().m_WrapMode, wrap) << width << " x " << height << " format " << color;
    }

    RenderTexture* texture = CreateObject<RenderTexture>();
    texture->ResetDefaults();
    // The default code is turned into the device's own format when it is set; OnLoaded is not
    // involved. The second check makes sure that the device answers with a real format and not
    // with the default code again.
    texture->SetColorFormat(kRTFormatDefault);
    EXPECT_EQ(texture->GetColorFormat(), Device().GetDefaultRenderTextureFormat());
    EXPECT_NE(texture->GetColorFormat(), kRTFormatDefault);
}

TEST_F(RenderTextureTest, TheVerticalFlipTurnsTheTexelHeightOnlyWhereRowsStartAtTheTop)
{
    RenderTexture& texture = Make(16, 8);
    // Rows that start at the bottom: nothing to flip.
    EXPECT_TRUE(RenderTexture::GetVerticalFlip(&texture, false));
    // One texel is 1/8 of the height, still positive after the call.
    EXPECT_EQ(texture.GetTexelSize()[1], 0.125f);

    Device().SetUsesOpenGLTextureCoords(false);
    // When the flag is false the answer depends on the sign the last call left. The first call
    // finds 0.125, turns it to -0.125 and answers false; the second finds it already negative,
    // leaves it and answers true. With the flag true the height ends positive and the answer is
    // false, both when it was negative and when it was not.
    struct Step
    {
        bool flag;
        bool answer;
        float after;
    };
    // Each step starts from the height the one before left.
    for (const Step& expected : std::vector<Step>{
             {false, false, -0.125f}, {false, true, -0.125f}, {true, false, 0.125f}, {true, false, 0.125f}})
    {
        EXPECT_EQ(RenderTexture::GetVerticalFlip(&texture, expected.flag), expected.answer) << expected.flag;
        // The width, 1/16, keeps its sign throughout; the flip concerns the height alone.
        EXPECT_EQ(texture.GetTexelSize(), (std::array<float, 2>{0.0625f, expected.after})) << expected.flag;
    }
    Device().SetUsesOpenGLTextureCoords(true);
}

TEST_F(RenderTextureTest, MemoryStatisticCountsWhatIsMade)
{
    // Without a native depth texture, a texture in the depth format is counted with 4 bytes of
    // colour beside its depth buffer.
    GetGraphicsCaps().hasNativeDepthTexture = false;
    RenderTexture& texture = Make(256, 256, kRTFormatARGB32, kDepthFormat24);
    // Depth of 24 bits is counted as 4 bytes per pixel and depth of 16 bits as 2. Here that makes
    // 8 x 65536 = 524288 bytes.
    EXPECT_EQ(texture.GetMemoryFootprint(), (4u + 4u) * 256u * 256u);
    RenderTexture& depth = Make(64, 64, kRTFormatDepth, kDepthFormat16);
    EXPECT_EQ(depth.GetMemoryFootprint(), (4u + 2u) * 64u * 64u);
    const std::int64_t before = Device().GetFrameStats().renderTextureBytes;
    ASSERT_TRUE(texture.Create());
    // Made again, its surfaces are first let go of.
    ASSERT_TRUE(texture.Create());
    EXPECT_EQ(Device().GetFrameStats().renderTextureBytes - before, 8 * 256 * 256);
    texture.Release();
    EXPECT_EQ(Device().GetFrameStats().renderTextureBytes, before);

    // A mip chain adds a third of the colour bytes, and a cube map has six faces.
    GetGraphicsCaps().hasMipMappedRenderTextures = true;
    RenderTexture& mipped = Make(64, 64, kRTFormatARGB32, kDepthFormatNone);
    mipped.SetMipMap(true);
    // The third is cut off in integer arithmetic: 16384 + 5461 = 21845.
    EXPECT_EQ(mipped.GetMemoryFootprint(), 4u * 64u * 64u + 4u * 64u * 64u / 3u);
    RenderTexture& cube = Make(16, 16, kRTFormatARGB32, kDepthFormat16);
    cube.SetDimension(Fenwright::kTexDimCube);
    // Colour counts once for each face and depth once for the whole cube: 6144 + 512 = 6656 bytes.
    EXPECT_EQ(cube.GetMemoryFootprint(), 6u * 4u * 16u * 16u + 2u * 16u * 16u);
}

// Bytes per pixel of each colour code, then what the shape of the texture adds.
TEST_F(RenderTextureTest, MemorySizeFollowsTheFormatTableAndTheShape)
{
    // The position in the table is the colour code. A code added to the enumeration without an
    // entry here would be expected to take 0 bytes, as the rest of the array is zero-filled.
    const int bytes[kRTFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4};
    for (int code = 0; code < kRTFormatCount; ++code)
        EXPECT_EQ(GetRenderTextureBytesPerPixel(code), bytes[code]) << code;
    // Codes on either side of the table count as 0 bytes rather than reading outside it.
    EXPECT_EQ(GetRenderTextureBytesPerPixel(-1), 0);
    EXPECT_EQ(GetRenderTextureBytesPerPixel(kRTFormatCount), 0);

    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasNativeDepthTexture = false;
    caps.hasNativeShadowMap = false;
    caps.hasMipMappedRenderTextures = false;
    RenderTexture& depth = Make(8, 8, kRTFormatDepth, kDepthFormat16);
    RenderTexture& shadow = Make(8, 8, kRTFormatShadowMap, kDepthFormat24);
    EXPECT_EQ(depth.GetMemoryFootprint(), (4u + 2u) * 64u);
    EXPECT_EQ(shadow.GetMemoryFootprint(), (4u + 4u) * 64u);
    // A device that samples depth itself keeps no colour for either.
    caps.hasNativeDepthTexture = true;
    caps.hasNativeShadowMap = true;
    EXPECT_EQ(depth.GetMemoryFootprint(), 2u * 64u);
    EXPECT_EQ(shadow.GetMemoryFootprint(), 4u * 64u);

    RenderTexture& volume = Make(4, 4, kRTFormatARGB32, kDepthFormatNone);
    volume.SetDimension(Fenwright::kTexDim3D);
    volume.SetVolumeDepth(3);
    EXPECT_EQ(volume.GetMemoryFootprint(), 4u * 16u * 3u);
    // Without mip-mapped render textures the chain costs nothing.
    RenderTexture& mipped = Make(4, 4, kRTFormatARGB32, kDepthFormatNone);
    mipped.SetMipMap(true);
    EXPECT_EQ(mipped.GetMemoryFootprint(), 4u * 16u);
    RenderTexture& multisampled = Make(4, 4, kRTFormatARGB32, kDepthFormat16);
    multisampled.SetAntiAliasing(4);
    // Samples multiply colour and depth alike, 6 x 16 x 4 = 384 bytes, and nothing is added for
    // the surface it is resolved into.
    EXPECT_EQ(multisampled.GetMemoryFootprint(), (4u + 2u) * 16u * 4u);
}

// OnLoaded is left out on purpose of the check: these are the values as ResetDefaults leaves them,
// before loading can adjust any.
TEST_F(RenderTextureTest, ANewTextureHasTheDefaultDescription)
{
    RenderTexture* texture = CreateObject<RenderTexture>();
    texture->ResetDefaults();
    EXPECT_EQ(texture->GetDataWidth(), 256);
    EXPECT_EQ(texture->GetDataHeight(), 256);
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    EXPECT_EQ(texture->GetVolumeDepth(), 1);
    EXPECT_EQ(texture->GetColorFormat(), kRTFormatARGB32);
    EXPECT_EQ(texture->GetDepthFormat(), kDepthFormat24);
    EXPECT_EQ(texture->GetDimension(), Fenwright::kTexDim2D);
    EXPECT_FALSE(texture->GetMipMap());
    EXPECT_FALSE(texture->GetSRGB());
    EXPECT_EQ(texture->GetSettings().m_WrapMode, GLTextureSettings::kWrapClamp);
    EXPECT_FALSE(texture->IsCreated());
}

// Loading brings sides, depth and samples into range, a depth format loses its chain, a cube map is square, a
// format the device cannot filter is sampled nearest, and the UV scale starts again at 1.
TEST_F(RenderTextureTest, LoadingBringsTheDescriptionIntoRange)
{
    // Built by hand so that the values out of range are in place before the first OnLoaded.
    RenderTexture* texture = CreateObject<RenderTexture>();
    texture->ResetDefaults();
    texture->SetWidth(0);
    texture->SetHeight(-3);
    texture->SetVolumeDepth(0);
    texture->SetUVScale(0.5f, 0.25f);
    texture->OnLoaded(LoadMode::CreatedFromCode);
    EXPECT_EQ(texture->GetDataWidth(), 1);
    EXPECT_EQ(texture->GetDataHeight(), 1);
    EXPECT_EQ(texture->GetVolumeDepth(), 1);
    EXPECT_EQ(texture->GetUVScale(), (std::array<float, 2>{1.0f, 1.0f}));

    RenderTexture& depth = Make(16, 16, kRTFormatDepth);
    depth.SetMipMap(true);
    // A second run on the same texture: Make has already loaded it once, before the chain was
    // asked for.
    depth.OnLoaded(LoadMode::CreatedFromCode);
    EXPECT_FALSE(depth.GetMipMap());
    EXPECT_EQ(depth.GetSettings().m_Aniso, 0);

    RenderTexture& cube = Make(16, 8);
    cube.SetDimension(Fenwright::kTexDimCube);
    cube.OnLoaded(LoadMode::CreatedFromCode);
    // The height follows the width, so 16 x 8 grows to 16 x 16 instead of shrinking to the smaller
    // side.
    EXPECT_EQ(cube.GetDataHeight(), 16);

    // With this capability false the half-float texture falls back from bilinear to nearest; with
    // it true, bilinear stays. OnLoaded reads it, so it has to be set before that call.
    GetGraphicsCaps().hasRenderTargetFilteringRestricted = false;
    RenderTexture& half = Make(16, 16, kRTFormatARGBHalf);
    half.GetSettings().m_FilterMode = GLTextureSettings::kFilterBilinear;
    half.OnLoaded(LoadMode::CreatedFromCode);
    EXPECT_EQ(half.GetSettings().m_FilterMode, GLTextureSettings::kFilterNearest);
    GetGraphicsCaps().hasRenderTargetFilteringRestricted = true;
    RenderTexture& filtered = Make(16, 16, kRTFormatARGBHalf);
    filtered.GetSettings().m_FilterMode = GLTextureSettings::kFilterBilinear;
    filtered.OnLoaded(LoadMode::CreatedFromCode);
    EXPECT_EQ(filtered.GetSettings().m_FilterMode, GLTextureSettings::kFilterBilinear);
}

// The device's reload releases every render texture's surfaces, with the back buffer made the target first.
TEST_F(RenderTextureTest, ReleaseAllLeavesEveryTextureWithoutSurfaces)
{
    RenderTexture& first = Make(16, 16);
    RenderTexture& second = Make(8, 8);
    RenderTexture& gone = Make(8, 8);
    ASSERT_TRUE(second.Create());
    ASSERT_TRUE(gone.Create());
    // The destroyed texture had surfaces, so it must have left the list that ReleaseAll walks;
    // otherwise that walk would reach an object that no longer exists.
    DestroyObjectImmediate(&gone);
    ASSERT_TRUE(RenderTexture::SetActive(&first));
    LogCapture log;
    RenderTexture::ReleaseAll();
    // Releasing the active texture on its own logs an error. The empty log shows that the target
    // was switched to the back buffer before the first texture was released.
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_FALSE(first.IsCreated());
    EXPECT_FALSE(second.IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // They make their surfaces again when next used.
    EXPECT_TRUE(RenderTexture::SetActive(&first));
    EXPECT_TRUE(first.IsCreated());
}

// The same target again changes nothing; asked to, the viewport stays as it was.
TEST_F(RenderTextureTest, ActivatingTheActiveTargetAgainChangesNothing)
{
    RenderTexture& target = Make(32, 16);
    ASSERT_TRUE(RenderTexture::SetActive(&target));
    // The return value tells whether the target changed, so false here is no failure.
    EXPECT_FALSE(RenderTexture::SetActive(&target));
    RenderTexture& other = Make(16, 8);
    // An odd rectangle that matches no target's size, so any reset of the viewport would show.
    Device().SetViewport(1, 2, 3, 4);
    ASSERT_TRUE(RenderTexture::SetActive(&other, -1, kKeepViewport));
    EXPECT_EQ(Device().GetViewport(), (GfxViewport{1, 2, 3, 4}));
    ASSERT_TRUE(RenderTexture::SetActive(&target));
    EXPECT_EQ(Device().GetViewport(), (GfxViewport{0, 0, 32, 16}));

    // Without render textures the surfaces of a texture count as none: the back buffer becomes the target.
    GetGraphicsCaps().hasRenderToTexture = false;
    // The second texture already has surfaces from its activation above, so real ones are passed
    // and the missing capability alone turns the call to the back buffer.
    RenderSurface* color = other.GetColorSurface();
    RenderTexture::SetActiveSurfaces(1, &color, other.GetDepthSurface(), &other, 16, 8, -1, 0);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(Device().GetActiveRenderColorSurface(0), nullptr);
    // Switched back on before TearDown, which goes through the same code again.
    GetGraphicsCaps().hasRenderToTexture = true;
}

// Asked to, activation resolves a multisampled target that stays the target. The back buffer takes the screen's
// whole size as its viewport.
TEST_F(RenderTextureTest, ActivationResolvesOnRequestAndGivesTheBackBufferTheScreensViewport)
{
    RenderTexture& target = Make(16, 16);
    target.SetAntiAliasing(4);
    ASSERT_TRUE(RenderTexture::SetActive(&target));
    Device().Clear(kClearAll, {0, 0, 1, 1}, 1.0f, 0);
    // Leaving the target resolves it, so the surface it is shown from now holds blue.
    RenderTexture::SetActive(nullptr);
    ASSERT_TRUE(RenderTexture::SetActive(&target));
    // White goes into the multisampled surface alone. If the next call did not resolve it, the
    // quad drawn below would still show the earlier blue.
    Device().Clear(kClearAll, {1, 1, 1, 1}, 1.0f, 0);
    // The request is carried out although the call returns false, as the target itself stays the
    // same.
    EXPECT_FALSE(RenderTexture::SetActive(&target, -1, kResolvePrevious));
    // To the back buffer past the render texture's own switch, which would resolve it again.
    RenderSurface* none = nullptr;
    Device().SetRenderTargets(1, &none, nullptr, -1, 0);
    Device().SetActiveRenderTexture(nullptr);
    Device().SetViewport(0, 0, kWidth, kHeight);
    Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
    DrawQuad(-1, -1, 1, 1, {255, 255, 255, 255}, target.GetDeviceTextureID());
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {255, 255, 255, 255})) << testing::PrintToString(ReadPixel(32, 32));

    CreateScreenManager();
    GetScreenManager()->SetSize(40, 24);
    // A render texture has to be active first: with the back buffer already the target, the call
    // below would change nothing, return false and leave the viewport alone.
    ASSERT_TRUE(RenderTexture::SetActive(&Make(8, 8)));
    EXPECT_EQ(Device().GetViewport(), (GfxViewport{0, 0, 8, 8}));
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(Device().GetViewport(), (GfxViewport{0, 0, 40, 24}));
    DestroyScreenManager();
}

TEST_F(RenderTextureTest, ReadsItsStoredFormFromBytes)
{
    // m_Name "RT", 64 x 32, twenty samples, 16-bit depth, RGB565, mip map, no sRGB, then the texture settings.
    std::vector<std::uint8_t> bytes = {2, 0, 0, 0, 'R', 'T', 0, 0};
    // Appends the value's bytes in the machine's own order, which matches the stored form on a
    // little-endian machine.
    const auto put = [&bytes](auto value) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), first, first + sizeof(value));
    };
    put(std::int32_t{64});
    put(std::int32_t{32});
    put(std::int32_t{20}); // samples, brought down to 8
    put(std::int32_t{1});
    put(std::int32_t{4});
    // Two single-byte flags, mip map set and sRGB clear, followed by two bytes of padding up to
    // the next multiple of four.
    bytes.insert(bytes.end(), {1, 0, 0, 0});
    put(std::int32_t{0}); // nearest
    put(std::int32_t{1});
    put(0.0f);
    put(std::int32_t{0}); // repeat, which a side of 32 keeps
    RenderTexture* texture = CreateObject<RenderTexture>();
    texture->ResetDefaults();
    MemoryCacheReader source({bytes.data(), bytes.size()});
    BinaryReadTransfer read(source, 0, bytes.size(), kNoTransferFlags);
    texture->TransferRead(read);
    read.End();
    texture->OnLoaded(LoadMode::FromFile);
    EXPECT_STREQ(texture->GetName(), "RT");
    EXPECT_EQ(texture->GetDataWidth(), 64);
    EXPECT_EQ(texture->GetDataHeight(), 32);
    // Loading lowers a count that is too high, whereas the setter refuses 16 with an error and
    // keeps the old value.
    EXPECT_EQ(texture->GetAntiAliasing(), 8);
    EXPECT_EQ(texture->GetDepthFormat(), kDepthFormat16);
    EXPECT_EQ(texture->GetColorFormat(), kRTFormatRGB565);
    EXPECT_TRUE(texture->GetMipMap());
    // Both sides, 64 and 32, are powers of two, so repeating survives the load.
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 0);
    EXPECT_FLOAT_EQ(texture->GetTexelSize()[0], 1.0f / 64);

    // A colour code outside the table is refused for the default.
    std::vector<std::uint8_t> bad = bytes;
    const std::int32_t badFormat = 99;
    // The name takes 8 bytes, and width, height, samples and depth another 16, so the colour code
    // starts at byte 24.
    std::memcpy(bad.data() + 8 + 16, &badFormat, 4);
    RenderTexture* refused = CreateObject<RenderTexture>();
    refused->ResetDefaults();
    MemoryCacheReader badSource({bad.data(), bad.size()});
    BinaryReadTransfer badRead(badSource, 0, bad.size(), kNoTransferFlags);
    refused->TransferRead(badRead);
    badRead.End();
    // Capturing starts after the reading is done, so the single error expected is the one OnLoaded
    // gives for the bad code.
    LogCapture log;
    refused->OnLoaded(LoadMode::FromFile);
    EXPECT_EQ(refused->GetColorFormat(), kRTFormatARGB32);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(RenderTextureTest, TemporariesAreReusedByExactMatchAndAgeOut)
{
    RenderBufferManager& pool = *GetRenderBufferManager();
    // The default colour code is resolved before the texture is stored: the request further down
    // asks for ARGB32 by name and gets this same texture back.
    RenderTexture* first = pool.GetTempBuffer(64, 32, kDepthFormat16, kRTFormatDefault, 0, kReadWriteLinear, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "TempBuffer 1");
    EXPECT_EQ(first->GetHideFlags(), HideFlags::DontSave);
    // Kept because the texture will be destroyed by the pool. Its pointer must not be used after
    // that, but its ID can still be looked up.
    const InstanceID firstID = first->GetInstanceID();
    pool.ReleaseTempBuffer(first);
    // Advances the frame counter from 0 to 1, and the free texture is young enough to stay.
    pool.UpdateTempBuffers();
    EXPECT_EQ(pool.GetTempBuffer(64, 32, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteLinear, 1), first);
    RenderTexture* other = pool.GetTempBuffer(64, 32, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteSRGB, 1);
    ASSERT_NE(other, first);
    // The number counts textures made, not requests: the reuse just before did not use one up.
    EXPECT_STREQ(other->GetName(), "TempBuffer 2");

    LogCapture log;
    pool.ReleaseTempBuffer(first);
    // The first release moved the texture out of the taken ones, so a second one is refused
    // exactly like a texture the pool never made.
    pool.ReleaseTempBuffer(first);
    RenderTexture& stranger = Make(8, 8);
    pool.ReleaseTempBuffer(&stranger);
    EXPECT_THAT(log.Errors(), ElementsAre("Attempting to release RenderTexture that were not gotten as a temp buffer",
                                          "Attempting to release RenderTexture that were not gotten as a temp buffer"));

    // Released at counter 1: still there at 16, gone at 17.
    for (int frame = pool.GetFrameCounter(); frame < 16; ++frame)
        pool.UpdateTempBuffers();
    EXPECT_NE(FindObjectInMemory(firstID), nullptr);
    pool.UpdateTempBuffers();
    EXPECT_EQ(FindObjectInMemory(firstID), nullptr);
    // The sRGB texture is still taken, so it neither ages nor counts as free.
    EXPECT_EQ(pool.GetFreeCount(), 0u);

    // Requests that cannot be met give null: sides of -1, a cube map that is not square, 3 or 16
    // samples, and a cube map with a side of 12, which is no power of two. The 16 x 16 cube map
    // after them succeeds.
    EXPECT_EQ(pool.GetTempBuffer(-1, -1, kDepthFormat16, 0, 0, 0, 1), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(16, 8, kDepthFormat16, 0, kTempBufferCube, 0, 1), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(16, 16, kDepthFormat16, 0, 0, 0, 3), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(16, 16, kDepthFormat16, 0, 0, 0, 16), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(12, 12, kDepthFormat16, 0, kTempBufferCube, 0, 1), nullptr);
    RenderTexture* cube = pool.GetTempBuffer(16, 16, kDepthFormat16, 0, kTempBufferCube, 0, 1);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), Fenwright::kTexDimCube);
}

TEST_F(RenderTextureTest, ATemporaryComesBackOnlyForTheSameRequestAndClamped)
{
    RenderBufferManager& pool = *GetRenderBufferManager();
    RenderTexture* kept = pool.GetTempBuffer(64, 32, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteLinear, 1);
    ASSERT_NE(kept, nullptr);
    // A user may change these settings while holding a temporary. They are checked again after the
    // next handout, which must have put them back to clamped, bilinear and no bias.
    kept->GetSettings().m_WrapMode = GLTextureSettings::kWrapRepeat;
    kept->GetSettings().m_FilterMode = GLTextureSettings::kFilterNearest;
    kept->GetSettings().m_MipBias = 1.5f;
    pool.ReleaseTempBuffer(kept);
    struct Case
    {
        const char* name;
        int width, height, depth, color;
        std::uint32_t flags;
        int readWrite, antiAliasing;
    };
    // Each row differs from the kept texture's request in exactly one respect, so a match that
    // overlooks that one would hand out the kept texture and fail.
    const Case others[] = {
        {"narrower", 32, 32, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteLinear, 1},
        {"lower", 64, 16, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteLinear, 1},
        {"another depth", 64, 32, kDepthFormat24, kRTFormatARGB32, 0, kReadWriteLinear, 1},
        {"another colour", 64, 32, kDepthFormat16, kRTFormatRGB565, 0, kReadWriteLinear, 1},
        {"sRGB", 64, 32, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteSRGB, 1},
        {"multisampled", 64, 32, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteLinear, 2},
        {"depth surface", 64, 32, kDepthFormat16, kRTFormatARGB32, kTempBufferDepthSurface, kReadWriteLinear, 1},
    };
    for (const Case& c : others)
    {
        SCOPED_TRACE(c.name);
        RenderTexture* texture =
            pool.GetTempBuffer(c.width, c.height, c.depth, c.color, c.flags, c.readWrite, c.antiAliasing);
        ASSERT_NE(texture, nullptr);
        EXPECT_NE(texture, kept);
        EXPECT_EQ(texture->GetDepthSurfaceFlag(), (c.flags & kTempBufferDepthSurface) != 0);
        // Returned to the pool, so the free list fills with near matches by the time the kept
        // texture is asked for again.
        pool.ReleaseTempBuffer(texture);
    }
    // A cube map of the same sides is another texture too.
    RenderTexture* cube =
        pool.GetTempBuffer(32, 32, kDepthFormat16, kRTFormatARGB32, kTempBufferCube, kReadWriteLinear, 1);
    // Held while the cube map is released, so that the flat 32 x 32 texture freed in the loop
    // above is not available. The request below would otherwise be met by it without the cube map
    // being considered.
    RenderTexture* square = pool.GetTempBuffer(32, 32, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteLinear, 1);
    ASSERT_NE(cube, nullptr);
    pool.ReleaseTempBuffer(cube);
    EXPECT_NE(pool.GetTempBuffer(32, 32, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteLinear, 1), cube);
    pool.ReleaseTempBuffer(square);
    EXPECT_EQ(pool.GetTempBuffer(64, 32, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteLinear, 1), kept);
    EXPECT_EQ(kept->GetSettings().m_WrapMode, GLTextureSettings::kWrapClamp);
    EXPECT_EQ(kept->GetSettings().m_FilterMode, GLTextureSettings::kFilterBilinear);
    EXPECT_EQ(kept->GetSettings().m_MipBias, 0.0f);
    // Handed out again to discard its contents, a temporary carries the flag until it is handed out without.
    RenderTexture* reused = kept;
    // The texture is still taken when the loop starts, so each round can release it and ask again,
    // first with the flag and then without.
    for (const std::uint32_t flags : {std::uint32_t{kTempBufferDiscard}, 0u})
    {
        pool.ReleaseTempBuffer(reused);
        reused = pool.GetTempBuffer(64, 32, kDepthFormat16, kRTFormatARGB32, flags, kReadWriteLinear, 1);
        ASSERT_NE(reused, nullptr);
        EXPECT_EQ(reused->GetDiscardFlag(), flags != 0) << flags;
    }

    // The high-dynamic-range format stores no sRGB values, so an sRGB request for it is met by the same texture.
    RenderTexture* hdr = pool.GetTempBuffer(64, 32, kDepthFormat16, kRTFormatDefaultHDR, 0, kReadWriteSRGB, 1);
    ASSERT_NE(hdr, nullptr);
    EXPECT_FALSE(hdr->GetSRGB());
    pool.ReleaseTempBuffer(hdr);
    EXPECT_EQ(pool.GetTempBuffer(64, 32, kDepthFormat16, kRTFormatDefaultHDR, 0, kReadWriteSRGB, 1), hdr);
}

// In gamma colour space the default mode stores no sRGB values. Temporaries are in the list of all render textures,
// and every one, taken or free, goes when the pool is emptied.
TEST_F(RenderTextureTest, TemporariesAreRenderTexturesOfTheirOwnUntilThePoolIsEmptied)
{
    RenderBufferManager& pool = *GetRenderBufferManager();
    RenderTexture* taken = pool.GetTempBuffer(16, 16, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteDefault, 1);
    // Released and fetched once below, then released again before the pool is emptied, so that one
    // texture is free and one is taken at that moment.
    RenderTexture* free = pool.GetTempBuffer(8, 8, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteDefault, 1);
    ASSERT_NE(taken, nullptr);
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(taken->GetSRGB());
    // So a request in the default mode is met again by the texture it got.
    pool.ReleaseTempBuffer(free);
    ASSERT_EQ(pool.GetTempBuffer(8, 8, kDepthFormat16, kRTFormatARGB32, 0, kReadWriteDefault, 1), free);
    ASSERT_TRUE(RenderTexture::SetActive(taken));
    // Releases the surfaces of the active temporary and leaves the object itself in the pool,
    // still taken.
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(taken->IsCreated());

    // The IDs are read while both objects exist; after the pool is emptied the pointers are no
    // longer valid.
    const InstanceID takenID = taken->GetInstanceID();
    const InstanceID freeID = free->GetInstanceID();
    pool.ReleaseTempBuffer(free);
    pool.ReleaseAllTempBuffers();
    EXPECT_EQ(FindObjectInMemory(takenID), nullptr);
    EXPECT_EQ(FindObjectInMemory(freeID), nullptr);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    EXPECT_EQ(pool.GetTakenCount(), 0u);
}

TEST_F(RenderTextureTest, BecomesAGlobalTexturePropertyWithAnIdentityPlacement)
{
    RenderTexture& texture = Make(16, 16);
    const std::int32_t name = Fenwright::FastPropertyName::Init("_GrabTexture");
    Fenwright::TexEnv& texEnv = RenderTexture::SetGlobalProperty(texture, name);
    EXPECT_EQ(texEnv.effectiveTextureID, texture.GetDeviceTextureID());
    EXPECT_TRUE(texEnv.identityMatrix);
    EXPECT_EQ(texEnv.placement, (std::array<float, 4>{1, 1, 0, 0}));
    // The returned reference is to the entry in the global properties themselves, so a change made
    // through it reaches whoever looks the name up.
    EXPECT_EQ(Fenwright::GetGlobalProperties().FindTexEnv(name), &texEnv);
}

TEST_F(RenderTextureTest, ItsUVScaleAndMipBiasReachEveryPropertyThatShowsItUntilItsResourcesGo)
{
    RenderTexture& texture = Make(16, 16);
    Fenwright::PropertySheet sheet;
    const std::int32_t name = Fenwright::FastPropertyName::Init("_MainTex");
    // Setting the texture object, unlike a bare device ID, registers the property with the
    // texture. That link is the path by which the changes below arrive.
    sheet.SetTexture(name, &texture);
    Fenwright::TexEnv& texEnv = *sheet.FindTexEnv(name);
    ASSERT_EQ(texEnv.registeredTexture, &texture);

    texture.SetUVScale(0.5f, 0.25f);
    texture.PushUVScaleToProperties();
    EXPECT_EQ(texEnv.uvScale, (std::array<float, 2>{0.5f, 0.25f}));
    // The scale also reaches the vector that goes with the property under the _ST suffix, as scale
    // x, scale y, offset x, offset y.
    const auto scaleOffset = sheet.GetVectorProperty(Fenwright::FastPropertyName::Init("_MainTex_ST"));
    EXPECT_EQ(scaleOffset, (Fenwright::Vector4{0.5f, 0.25f, 0.0f, 0.0f}));

    texture.GetSettings().m_MipBias = 1.5f;
    texture.ApplySettings();
    EXPECT_EQ(texEnv.mipBias, 1.5f);

    // The link is cut on both sides: the property drops its pointer to the texture and the texture
    // has no users left. The sheet lives on and would otherwise keep pointing at it.
    texture.ReleaseDeviceResources();
    EXPECT_EQ(texEnv.registeredTexture, nullptr);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 0u);
}

TEST_F(RenderTextureTest, AMultisampledTextureSoftensItsEdgesOnceResolved)
{
    // Mesa's OpenGL ES 3 context multisamples renderbuffers.
    ASSERT_TRUE(GetGraphicsCaps().hasMultiSample);
    struct Case
    {
        int samples;
        bool softEdge;
    };
    for (const Case& sampled : {Case{1, false}, Case{4, true}})
    {
        RenderTexture& target = Make(16, 16);
        target.SetAntiAliasing(sampled.samples);
        // Nearest filtering, so that a soft edge can come only from resolved samples and not from
        // blending neighbouring texels when the texture is enlarged.
        target.SetFilterMode(0);
        ASSERT_TRUE(RenderTexture::SetActive(&target));
        EXPECT_EQ(target.GetResolveSurface() != nullptr, sampled.samples > 1);
        Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        // The edge crosses column 8 a quarter of the way in, short of its centre.
        DrawQuad(-1, -1, 0.03f, 1, {255, 255, 255, 255});

        RenderTexture::SetActive(nullptr);
        Device().SetViewport(0, 0, kWidth, kHeight);
        DrawQuad(-1, -1, 1, 1, {255, 255, 255, 255}, target.GetDeviceTextureID());
        SavePng("/tmp/RenderTexture-Multisampled" + std::to_string(sampled.samples));
        // Each texel covers four pixels on the back buffer: pixel 30 lies in column 7, fully
        // covered, and pixel 38 in column 9, fully outside.
        EXPECT_EQ(ReadPixel(30, 32)[0], 255) << sampled.samples;
        EXPECT_EQ(ReadPixel(38, 32)[0], 0) << sampled.samples;
        // Pixel 34 lies in column 8, which the edge crosses. With four samples, one of them
        // covered would give about 64, and the range accepts any mixture that is clearly neither
        // black nor white.
        const int edge = ReadPixel(34, 32)[0];
        if (sampled.softEdge)
            EXPECT_TRUE(edge > 30 && edge < 225) << edge;
        else
            EXPECT_EQ(edge, 0);
    }
}
