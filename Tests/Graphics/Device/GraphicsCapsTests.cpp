/*
 * Pins down a capability record and two free lookups as plain value checks, with no graphics
 * fixture. The record's starting values are tested first, and the light pre-pass test then builds
 * on them, raising just what that answer depends on and taking one thing away per case. The
 * extension and target-code tests stand alone and share no state.
 */
#include "Graphics/Device/GraphicsCaps.h"

#include <gtest/gtest.h>

TEST(GraphicsCaps, StartingValuesAreTheDocumentedOnes)
{
    const GraphicsCaps caps = GraphicsCaps::MakeStartingValues();
    EXPECT_EQ(caps.shaderCaps, 5);
    EXPECT_FLOAT_EQ(caps.videoMemoryMB, 16.0f);
    EXPECT_EQ(caps.maxLights, 8);
    EXPECT_EQ(caps.maxAnisoLevel, 1);
    EXPECT_EQ(caps.maxTexImageUnits, 1);
    EXPECT_EQ(caps.maxTexCoords, 1);
    EXPECT_EQ(caps.maxTexUnits, 1);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxCubeMapSize, 64);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_EQ(caps.npot, kNPOTNone);
    EXPECT_EQ(caps.npotRT, kNPOTNone);
    EXPECT_TRUE(caps.hasScreenSpaceShadowCollection);
    EXPECT_TRUE(caps.hasRGBMLightmaps);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
    EXPECT_FALSE(caps.hasRenderToTexture);
    // Walks the whole table, so a format switched on by mistake fails as well as one left off:
    // codes 0 to 13 must be true and 14 onwards false.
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
    // In the second row the name first turns up at the start of the longer token, followed by an
    // underscore, so the search has to go on past a failed match to reach the real one. A name
    // containing a space is refused even where the list holds that exact text.
    const Case cases[] = {
        {"GL_OES_depth_texture_cube_map GL_A", "GL_OES_depth_texture", false}, // only the start of a longer token
        {"GL_OES_depth_texture_cube_map GL_OES_depth_texture", "GL_OES_depth_texture", true},
        {"GL_X_GL_A GL_B", "GL_A", false}, // only the end of a longer token
        {"GL_AB GL_A.B", "GL_A", false},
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
    // Render target format 1 is off in the starting values and the shader level is 5, so both must
    // be raised here before a case can expect true.
    const auto capable = [] {
        GraphicsCaps caps = GraphicsCaps::MakeStartingValues();
        caps.shaderCaps = 30;
        caps.hasRenderToTexture = true;
        caps.supportsRenderTextureFormat[1] = true;
        caps.hasStencilInDepthTexture = true;
        caps.hasStencil = true;
        return caps;
    };
    const struct
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(GraphicsCaps&);
        // Zero means the size is unknown and does not block support. The rows that remove a
        // capability use 1024, well above the 450 that passes, so memory cannot be what makes them
        // false.
        int memoryMB;
        bool expected;
    } cases[] = {
        {"everything, 450 MB", [](GraphicsCaps&) {}, 450, true},
        {"everything, memory unknown", [](GraphicsCaps&) {}, 0, true},
        {"everything, 449 MB", [](GraphicsCaps&) {}, 449, false},
        {"level 29", [](GraphicsCaps& caps) { caps.shaderCaps = 29; }, 1024, false},
        {"no render to texture", [](GraphicsCaps& caps) { caps.hasRenderToTexture = false; }, 1024, false},
        {"no depth format", [](GraphicsCaps& caps) { caps.supportsRenderTextureFormat[1] = false; }, 1024, false},
        {"no stencil in depth", [](GraphicsCaps& caps) { caps.hasStencilInDepthTexture = false; }, 1024, false},
        {"no stencil", [](GraphicsCaps& caps) { caps.hasStencil = false; }, 1024, false},
    };
    for (const auto& test : cases)
    {
        // A fresh record per case keeps one case's removal out of the next.
        GraphicsCaps caps = capable();
        test.change(caps);
        // An earlier answer is replaced.
        caps.hasPrePassRenderLoop = !test.expected;
        caps.ComputeLightPrePassSupport(test.memoryMB);
        EXPECT_EQ(caps.hasPrePassRenderLoop, test.expected) << test.what;
    }
}

TEST(GraphicsCaps, OnlyFourTargetCodesUseWideOffsets)
{
    for (int code : {19, 22, 24, 25})
        EXPECT_TRUE(TargetUses64BitOffsets(code)) << code;
    // The codes between and beside the wide ones are tried too, so a range check such as 19 to 25
    // would fail on 20.
    for (int code : {18, 20, 21, 23, 26, -1, -2})
        EXPECT_FALSE(TargetUses64BitOffsets(code)) << code;
}
