#include "Graphics/Device/GraphicsCaps.h"

#include <gtest/gtest.h>

TEST(GraphicsCaps, StartingValuesAreTheDocumentedOnes)
{
    const GraphicsCaps caps = GraphicsCaps::MakeStartingValues();
    EXPECT_EQ(caps.shaderCaps, 5);
    EXPECT_FLOAT_EQ(caps.videoMemoryMB, 16.0f);
    EXPECT_EQ(caps.maxLights, 8);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxCubeMapSize, 64);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_EQ(caps.npot, kNPOTNone);
    EXPECT_TRUE(caps.hasScreenSpaceShadowCollection);
    EXPECT_TRUE(caps.hasRGBMLightmaps);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
    EXPECT_FALSE(caps.hasRenderToTexture);
    for (int code = 0; code < kTextureFormatCodeCount; ++code)
        EXPECT_EQ(caps.supportsTextureFormat[static_cast<std::size_t>(code)], code <= 13) << code;
    for (int code = 0; code < kRenderTextureFormatCodeCount; ++code)
        EXPECT_EQ(caps.supportsRenderTextureFormat[static_cast<std::size_t>(code)], code == 7 || code == 9) << code;
}

TEST(GraphicsCaps, ExtensionTokensAreWholeWordsSeparatedBySpaces)
{
    struct Case
    {
        const char* list;
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"GL_OES_depth_texture_cube_map GL_A", "GL_OES_depth_texture", false}, // only the start of a longer token
        {"GL_OES_depth_texture_cube_map GL_OES_depth_texture", "GL_OES_depth_texture", true},
        {"GL_X_GL_A GL_B", "GL_A", false}, // only the end of a longer token
        {"GL_A GL_B GL_C", "GL_A", true},
        {"GL_A GL_B GL_C", "GL_C", true},
        {"GL_A\tGL_B", "GL_B", false}, // a tab does not separate
        {"GL_A GL_B", "GL_A GL_B", false},
        {"GL_A GL_B", "", false},
        {nullptr, "GL_A", false},
        {"GL_A", nullptr, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(FindExtensionToken(test.list, test.name), test.found)
            << (test.list ? test.list : "null") << " / " << (test.name ? test.name : "null");
}

TEST(GraphicsCaps, LightPrePassNeedsEveryCapabilityAndEnoughMemory)
{
    GraphicsCaps caps = GraphicsCaps::MakeStartingValues();
    caps.shaderCaps = 30;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[1] = true;
    caps.hasStencilInDepthTexture = true;
    caps.hasStencil = true;
    caps.ComputeLightPrePassSupport(449);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
    caps.ComputeLightPrePassSupport(450);
    EXPECT_TRUE(caps.hasPrePassRenderLoop);
    caps.ComputeLightPrePassSupport(0);
    EXPECT_TRUE(caps.hasPrePassRenderLoop);
    caps.hasStencil = false;
    caps.ComputeLightPrePassSupport(1024);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
    caps.hasStencil = true;
    caps.shaderCaps = 6;
    caps.ComputeLightPrePassSupport(1024);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
}

TEST(GraphicsCaps, OnlyFourTargetCodesUseWideOffsets)
{
    for (int code : {19, 22, 24, 25})
        EXPECT_TRUE(TargetUses64BitOffsets(code)) << code;
    for (int code : {18, 20, 21, 23, 26, -1, -2})
        EXPECT_FALSE(TargetUses64BitOffsets(code)) << code;
}
