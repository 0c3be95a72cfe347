// Shaders and materials drawn on Mesa: a pass applied through the device, then a quad drawn and its pixels read back.
// Each test also leaves a PNG beside the test program.
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/PassState.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/Managers/ManagerContext.h"
#include "Scripting/ScriptingClasses.h"
#include "Tests/Graphics/Device/QuadGeometry.h"
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/LogCapture.h"

#include <memory>

using Fenwright::FastPropertyName;

namespace
{
constexpr const char* kTintText = R"(Shader "Test/Tint" {
    Properties { _Color ("Tint", Color) = (0,1,0,1) }
    SubShader { Pass { Cull Off SetTexture [_Dummy] { constantColor [_Color] combine constant } } }
})";

// Red, or blue with GLOW_ON; the vertex stage places the quad as it is given.
constexpr const char* kGlowText = R"(Shader "Test/Glow" {
    Properties { _Color ("Tint", Color) = (1,1,0,1) }
    SubShader { Pass { Cull Off
        Program "vp" {
            SubProgram "gles " { Bind "vertex" Vertex "!!GLES
#ifdef VERTEX
attribute vec4 velto_Vertex;
void main() { gl_Position = velto_Vertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
#endif
" }
            SubProgram "gles " { Keywords { "GLOW_ON" } Bind "vertex" Vertex "!!GLES
#ifdef VERTEX
attribute vec4 velto_Vertex;
void main() { gl_Position = velto_Vertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }
#endif
" }
        }
    } }
})";

// A program the driver refuses, so the fall-back draws, with this shader's own default colour.
constexpr const char* kRefusedText = R"(Shader "Test/Refused" {
    Properties { _Color ("Tint", Color) = (0,0,1,1) }
    SubShader { Pass {
        Program "vp" { SubProgram "gles " { "!!GLES
#ifdef VERTEX
void main() { gl_Position = nothing; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0); }
#endif
" } }
    } }
    Fallback "Test/Tint"
})";

struct VBODeleter
{
    void operator()(VBO* vbo) const { GetGfxDevice().DeleteVBO(vbo); }
};

class PassDrawTest : public GraphicsTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
    }

    void SetUp() override
    {
        GraphicsTest::SetUp();
        m_Mapper = CreateObject<ScriptMapper>();
        SetManagerInContext(ManagerSlot::ScriptMapper, m_Mapper);
    }

    void TearDown() override
    {
        SetManagerInContext(ManagerSlot::ScriptMapper, nullptr);
        GetGlobalShaderKeywords().Reset();
        GraphicsTest::TearDown();
    }

    Shader& MakeShader(std::string_view text)
    {
        Shader* shader = CreateObject<Shader>();
        shader->ResetDefaults();
        shader->SetScriptText(text, false);
        m_Mapper->AddShader(*shader, shader->GetParsedName());
        return *shader;
    }

    // Applies the material's first pass and covers the target, or the rectangle given, with a quad.
    void DrawWith(Material& material, float x0 = -1, float y0 = -1, float x1 = 1, float y1 = 1, float z = 0)
    {
        ASSERT_NE(material.SetPass(0), nullptr);
        QuadGeometry quad;
        quad.AddQuad(x0, y0, x1, y1, z, {255, 255, 255, 255});
        std::unique_ptr<VBO, VBODeleter> vbo(GetGfxDevice().CreateVBO());
        vbo->UpdateVertexData(quad.GetVertexData());
        vbo->UpdateIndexData(quad.GetIndexData());
        vbo->DrawVBO(VertexChannelBindings::MakeDefault(), 0, static_cast<std::uint32_t>(quad.indices.size()),
                     kPrimitiveTriangles, 0, static_cast<std::uint32_t>(quad.vertices.size()));
    }

    // A 64 by 64 target with alpha and a depth buffer of its own (which carries a stencil), made the active one.
    RenderTexture& MakeActiveTarget()
    {
        // A depth that can be sampled is a texture without stencil; a depth buffer of its own carries one.
        GetGraphicsCaps().hasDepthSurfaceSampling = false;
        RenderTexture* target = CreateObject<RenderTexture>();
        target->ResetDefaults();
        target->SetWidth(64);
        target->SetHeight(64);
        target->SetDepthFormat(kDepthFormat24);
        target->OnLoaded(LoadMode::CreatedFromCode);
        EXPECT_TRUE(RenderTexture::SetActive(target));
        return *target;
    }

    ScriptMapper* m_Mapper = nullptr;
};

TEST_F(PassDrawTest, AMaterialDrawsItsShadersCombinersWithItsOwnColour)
{
    Shader& tint = MakeShader(kTintText);
    ASSERT_TRUE(tint.IsSupported());
    Material* material = Material::CreateMaterial(tint, HideFlags::None);
    DrawWith(*material);
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {0, 255, 0, 255}));

    material->SetColor(FastPropertyName::Init("_Color"), ColorRGBAf{1.0f, 0.5f, 0.0f, 1.0f});
    DrawWith(*material);
    SavePng("MaterialTint");
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {255, 128, 0, 255}));
}

TEST_F(PassDrawTest, TheVariantDrawnIsChosenByTheMaterialsAndTheGlobalKeywords)
{
    Shader& glow = MakeShader(kGlowText);
    ASSERT_TRUE(glow.IsSupported());
    Material* plain = Material::CreateMaterial(glow, HideFlags::None);
    DrawWith(*plain);
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {255, 0, 0, 255}));

    Material* glowing = Material::CreateMaterial(glow, HideFlags::None);
    glowing->SetShaderKeywords({"GLOW_ON"});
    DrawWith(*glowing);
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {0, 0, 255, 255}));
    EXPECT_FALSE(GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex("GLOW_ON")));

    GetGlobalShaderKeywords().Enable(GetShaderKeywordIndex("GLOW_ON"));
    DrawWith(*plain);
    SavePng("KeywordVariant");
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {0, 0, 255, 255}));
}

// Letting go of a shader's device resources gives up the programs of every pass, to be made again when next drawn.
TEST_F(PassDrawTest, ReleasingAShadersDeviceResourcesGivesUpItsPrograms)
{
    Shader& glow = MakeShader(kGlowText);
    Material* material = Material::CreateMaterial(glow, HideFlags::None);
    DrawWith(*material);
    const auto& program =
        glow.GetIntShader()->GetSubShaders()[0]->GetPasses()[0]->GetProgram(Fenwright::kProgramVertex);
    ASSERT_TRUE(program);
    ASSERT_NE(program->GetVariants()[0]->gpuProgram, nullptr);
    glow.GetIntShader()->ReleaseDeviceResources();
    for (const auto& variant : program->GetVariants())
        EXPECT_EQ(variant->gpuProgram, nullptr);

    // On a device made after, as when the first one was lost, the next draw makes the program again and draws red.
    RecreateDevice(kGfxRendererGLES2);
    DrawWith(*material);
    EXPECT_NE(program->GetVariants()[0]->gpuProgram, nullptr);
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {255, 0, 0, 255}));
}

// The texture a shadow caster samples counts in its materials' hash, as the device would bind it.
TEST_F(PassDrawTest, TheTextureACasterSamplesCountsInTheShadowHash)
{
    Shader& caster = MakeShader(R"(Shader "Test/MaskedCaster" {
    SubShader { Pass { Tags { "LightMode" = "ShadowCaster" }
        Program "vp" {
            SubProgram "gles " { Bind "vertex" Vertex SetTexture 0 [_Mask] 2D "!!GLES
#ifdef VERTEX
attribute vec4 velto_Vertex;
void main() { gl_Position = velto_Vertex; }
#endif
#ifdef FRAGMENT
uniform sampler2D _Mask;
void main() { gl_FragColor = texture2D(_Mask, vec2(0.5)); }
#endif
" }
        }
    } }
})");
    ASSERT_NE(caster.GetShadowCasterPass(), nullptr);
    Material* material = Material::CreateMaterial(caster, HideFlags::None);
    const std::uint32_t unmasked = material->GetShadowCasterHash();
    auto* mask = CreateObject<Texture2D>();
    mask->ResetDefaults();
    ASSERT_TRUE(mask->InitTexture(4, 4, kTexFormatRGBA32, 0));
    mask->UploadTexture(false);
    material->SetTexture(Fenwright::FastPropertyName::Init("_Mask"), mask->GetInstanceID());
    EXPECT_NE(material->GetShadowCasterHash(), unmasked);
}

// Stages the device cannot combine (here a volume texture) make the pass unsupported, so the fall-back draws.
TEST_F(PassDrawTest, StagesTheDeviceCannotCombineGiveWayToTheFallback)
{
    Shader& tint = MakeShader(kTintText);
    Shader& volume = MakeShader(R"(Shader "Test/Volume" {
        Properties { _Volume ("Volume", 3D) = "" { } }
        SubShader { Pass { SetTexture [_Volume] { combine texture } } }
        Fallback "Test/Tint"
    })");
    const auto& subShaders = volume.GetIntShader()->GetSubShaders();
    ASSERT_EQ(subShaders.size(), 1u);
    EXPECT_EQ(subShaders[0]->GetPasses()[0], tint.GetIntShader()->GetSubShaders()[0]->GetPasses()[0]);
}

TEST_F(PassDrawTest, AProgramTheDriverRefusesGivesWayToTheFallback)
{
    MakeShader(kTintText);
    Shader& refused = MakeShader(kRefusedText);
    ASSERT_TRUE(refused.IsSupported());
    ASSERT_EQ(refused.GetIntShader()->GetSubShaders().size(), 1u);
    Material* material = Material::CreateMaterial(refused, HideFlags::None);
    DrawWith(*material);
    SavePng("RefusedProgramFallback");
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {0, 0, 255, 255}));
}

TEST_F(PassDrawTest, ABlendTheDeviceLacksGivesWayToTheFallback)
{
    MakeShader(kTintText);
    GetGraphicsCaps().hasBlendMinMax = false;
    Shader& minimum = MakeShader(R"(Shader "Test/Minimum" {
        Properties { _Color ("Tint", Color) = (0,0,1,1) }
        SubShader { Pass { BlendOp Min SetTexture [_Dummy] { constantColor (1,0,0,1) combine constant } } }
        Fallback "Test/Tint" })");
    ASSERT_TRUE(minimum.IsSupported());
    ASSERT_EQ(minimum.GetIntShader()->GetSubShaders().size(), 1u);
    DrawWith(*Material::CreateMaterial(minimum, HideFlags::None));
    SavePng("CapabilityFallback");
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {0, 0, 255, 255}));
}

TEST_F(PassDrawTest, EachBlendFactorAndOperationMixesTheColourAsWritten)
{
    // Source (0.8, 0.4, 0.2) with alpha 0.5 over (0.25, 0.5, 0.75); the target keeps no alpha, so it reads as one.
    struct Case
    {
        const char* blend;
        std::array<int, 4> expected;
    };
    const Case cases[] = {
        {"Blend One One", {255, 230, 242, 255}},
        {"Blend SrcAlpha OneMinusSrcAlpha", {134, 115, 121, 255}},
        {"Blend DstColor Zero", {51, 51, 38, 255}},
        {"Blend Zero OneMinusSrcColor", {13, 77, 153, 255}},
        {"Blend SrcColor DstColor", {179, 105, 154, 255}},
        {"Blend OneMinusDstColor Zero", {153, 51, 13, 255}},
        {"Blend OneMinusDstAlpha One", {64, 128, 191, 255}},
        {"Blend DstAlpha Zero", {204, 102, 51, 255}},
        {"Blend Zero SrcAlpha", {32, 64, 96, 255}},
        {"Blend One One BlendOp Sub", {140, 0, 0, 255}},
        {"Blend One One BlendOp RevSub", {0, 26, 140, 255}},
        {"Blend One One BlendOp Min", {64, 102, 51, 255}},
        {"Blend One One BlendOp Max", {204, 128, 191, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.blend);
        const std::string text =
            std::string(R"(Shader "Test/Blend" { SubShader { Pass { Cull Off )") + c.blend +
            R"( SetTexture [_Dummy] { constantColor (0.8, 0.4, 0.2, 0.5) combine constant } } } })";
        Shader& shader = MakeShader(text);
        ASSERT_TRUE(shader.IsSupported());
        GetGfxDevice().Clear(kClearColor, {0.25f, 0.5f, 0.75f, 1.0f}, 1.0f, 0);
        DrawWith(*Material::CreateMaterial(shader, HideFlags::None));
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), c.expected)) << testing::PrintToString(ReadPixel(32, 32));
    }
    SavePng("BlendModes");
}

// Alpha (0.8, 0.4, 0.2, 0.5) over (0.25, 0.5, 0.75, 0.25) in a target that keeps alpha: the alpha factors apart from
// the colour's, and a write mask that keeps the channels it leaves out.
TEST_F(PassDrawTest, SeparateAlphaFactorsAndTheWriteMaskReachEachChannelAsWritten)
{
    struct Case
    {
        const char* blend;
        std::array<int, 4> expected;
    };
    const Case cases[] = {
        {"Blend SrcAlpha OneMinusSrcAlpha, Zero One", {134, 115, 121, 64}},
        {"Blend One Zero, One One", {204, 102, 51, 191}},
        {"Blend Zero One, One OneMinusSrcAlpha", {64, 128, 191, 159}},
        {"ColorMask RGB", {204, 102, 51, 64}},
        {"ColorMask RA", {204, 128, 191, 128}},
    };
    MakeActiveTarget();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.blend);
        const std::string text =
            std::string(R"(Shader "Test/AlphaBlend" { SubShader { Pass { Cull Off )") + c.blend +
            R"( SetTexture [_Dummy] { constantColor (0.8, 0.4, 0.2, 0.5) combine constant } } } })";
        Shader& shader = MakeShader(text);
        ASSERT_TRUE(shader.IsSupported());
        GetGfxDevice().Clear(kClearAll, {0.25f, 0.5f, 0.75f, 0.25f}, 1.0f, 0);
        DrawWith(*Material::CreateMaterial(shader, HideFlags::None));
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), c.expected)) << testing::PrintToString(ReadPixel(32, 32));
    }
    RenderTexture::SetActive(nullptr);
}

// A green quad of alpha 0.5 against the material's cutoff: drawn only while its alpha passes.
TEST_F(PassDrawTest, AnAlphaTestComparesWithTheCutoffTheMaterialHolds)
{
    Shader& shader = MakeShader(R"(Shader "Test/Cutout" { Properties { _Cutoff ("Cutoff", Float) = 0.5 }
        SubShader { Pass { Cull Off AlphaTest Greater [_Cutoff]
        SetTexture [_Dummy] { constantColor (0, 1, 0, 0.5) combine constant } } } })");
    Material* material = Material::CreateMaterial(shader, HideFlags::None);
    struct Case
    {
        float cutoff;
        std::array<int, 4> expected;
    };
    for (const Case c : {Case{0.4f, {0, 255, 0, 255}}, Case{0.6f, {255, 0, 0, 255}}})
    {
        SCOPED_TRACE(c.cutoff);
        material->SetFloat(FastPropertyName::Init("_Cutoff"), c.cutoff);
        GetGfxDevice().Clear(kClearColor, {1, 0, 0, 1}, 1.0f, 0);
        DrawWith(*material);
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), c.expected)) << testing::PrintToString(ReadPixel(32, 32));
    }
}

// A light straight onto a black quad whose material shines white, seen from in front (the eye lies at the origin): the
// highlight shows only when the pass adds it after its stages, which multiply the lit colour by black.
TEST_F(PassDrawTest, ALitPassAddsItsSpecularAfterItsStagesOnlyWhenAskedTo)
{
    GfxVertexLight front;
    front.position = {0, 0, 1, 0};
    front.color = {1, 1, 1, 1};
    GetGfxDevice().SetLight(0, front);
    GetGfxDevice().DisableLights(1);
    GetGfxDevice().SetAmbient({0, 0, 0, 1});
    struct Case
    {
        const char* separate;
        std::array<int, 4> expected;
    };
    for (const Case c : {Case{"SeparateSpecular On", {250, 250, 250, 255}}, Case{"", {0, 0, 0, 255}}})
    {
        SCOPED_TRACE(c.separate);
        const std::string text = std::string(R"(Shader "Test/Shiny" { SubShader { Pass { Cull Off Lighting On )") +
                                 c.separate +
                                 R"( Material { Diffuse (0, 0, 0, 1) Specular (1, 1, 1, 1) Shininess 0.001 }
            SetTexture [_Dummy] { constantColor (0, 0, 0, 1) combine constant * primary } } } })";
        Material* material = Material::CreateMaterial(MakeShader(text), HideFlags::None);
        GetGfxDevice().Clear(kClearAll, {0, 0, 1, 1}, 1.0f, 0);
        DrawWith(*material, -1, -1, 1, 1, -0.9f);
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), c.expected)) << testing::PrintToString(ReadPixel(32, 32));
    }
    GetGfxDevice().DisableLights(0);
}

// A red quad writes its depth; a green one at the same depth that must lie strictly nearer shows only when its depth
// offset brings it towards the viewer.
TEST_F(PassDrawTest, ADepthOffsetInUnitsMovesADrawTowardsOrAwayFromTheViewer)
{
    Shader& under = MakeShader(R"(Shader "Test/Under" { SubShader { Pass { Cull Off
        SetTexture [_Dummy] { constantColor (1, 0, 0, 1) combine constant } } } })");
    Material* red = Material::CreateMaterial(under, HideFlags::None);
    struct Case
    {
        const char* offset;
        std::array<int, 4> expected;
    };
    const Case cases[] = {
        {"Offset 0, -1", {0, 255, 0, 255}}, {"Offset 0, 1", {255, 0, 0, 255}}, {"", {255, 0, 0, 255}}};
    MakeActiveTarget();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.offset);
        const std::string text = std::string(R"(Shader "Test/Over" { SubShader { Pass { Cull Off ZTest Less )") +
                                 c.offset +
                                 R"( SetTexture [_Dummy] { constantColor (0, 1, 0, 1) combine constant } } } })";
        Material* green = Material::CreateMaterial(MakeShader(text), HideFlags::None);
        GetGfxDevice().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        DrawWith(*red);
        DrawWith(*green);
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), c.expected)) << testing::PrintToString(ReadPixel(32, 32));
    }
    RenderTexture::SetActive(nullptr);
}

// Into a target with a stencil buffer: a pass marks the left half, and a pass that draws only where nothing is marked
// covers the rest (both faces, as the target's flip turns the quads round). While the render loops have suspended the
// passes' stencil state, neither pass touches the stencil state the loop set (here: none), so the second pass covers
// all.
TEST_F(PassDrawTest, APassTestsTheStencilAnEarlierPassMarkedUnlessTheRenderLoopsSuspendedIt)
{
    ASSERT_TRUE(GetGraphicsCaps().hasStencil) << "render targets of this device carry no stencil";
    Shader& marking = MakeShader(R"(Shader "Test/Mark" { Properties { _Mark ("Mark", Float) = 1 }
        SubShader { Pass { Cull Off
        Stencil { Ref [_Mark] CompFront Always PassFront Replace CompBack Always PassBack Replace }
        SetTexture [_Dummy] { constantColor (1,0,0,1) combine constant } } } })");
    Shader& unmarkedOnly = MakeShader(R"(Shader "Test/Unmarked" { SubShader { Pass { Cull Off
        Stencil { Ref 1 CompFront NotEqual CompBack NotEqual }
        SetTexture [_Dummy] { constantColor (0,1,0,1) combine constant } } } })");
    Material* mark = Material::CreateMaterial(marking, HideFlags::None);
    Material* unmarked = Material::CreateMaterial(unmarkedOnly, HideFlags::None);
    MakeActiveTarget();
    DeviceStencilState* loopsOwn = GetGfxDevice().CreateStencilState(GfxStencilState{});

    struct Case
    {
        bool suspended;
        std::array<int, 4> left;
    };
    for (const Case c : {Case{false, {255, 0, 0, 255}}, Case{true, {0, 255, 0, 255}}})
    {
        SCOPED_TRACE(c.suspended ? "suspended" : "applied");
        GetGfxDevice().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        GetGfxDevice().SetStencilState(loopsOwn, 0);
        Fenwright::SetPassStencilEnabled(!c.suspended);
        DrawWith(*mark, -1, -1, 0, 1);
        DrawWith(*unmarked);
        Fenwright::SetPassStencilEnabled(true);
        EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), c.left)) << testing::PrintToString(ReadPixel(16, 32));
        EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {0, 255, 0, 255})) << testing::PrintToString(ReadPixel(48, 32));
    }
    RenderTexture::SetActive(nullptr);
}

// A device made as OpenGL ES 1.x runs no GPU programs.
class PassDrawWithoutProgramsTest : public PassDrawTest
{
protected:
    int GetRendererKind() const override { return kGfxRendererGLES1; }
};

TEST_F(PassDrawWithoutProgramsTest, AProgramShaderDrawsItsFallback)
{
    MakeShader(kTintText);
    std::string glowWithFallback = kGlowText;
    glowWithFallback.insert(glowWithFallback.rfind('}'), "Fallback \"Test/Tint\"\n");
    Shader& glow = MakeShader(glowWithFallback);
    ASSERT_TRUE(glow.IsSupported());
    ASSERT_EQ(glow.GetIntShader()->GetSubShaders().size(), 1u);
    DrawWith(*Material::CreateMaterial(glow, HideFlags::None));
    SavePng("ProgramFallbackOnGLES1");
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {255, 255, 0, 255}));
}

TEST_F(PassDrawTest, ABrokenShaderDrawsMagenta)
{
    LogCapture log;
    Shader& broken = MakeShader("Shader \"Test/Broken\" {\n  SubShader { Pass { Blend Nowhere } }\n}");
    EXPECT_FALSE(broken.IsSupported());
    EXPECT_TRUE(log.Contains("at line 2"));
    Material* material = Material::CreateMaterial(broken, HideFlags::None);
    DrawWith(*material);
    SavePng("BrokenShader");
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {255, 0, 255, 255}));

    // The stand-in it draws with lets go of the device too, so that a device made after it still draws magenta.
    const Fenwright::Pass& standIn = *broken.GetIntShader()->GetSubShaders()[0]->GetPasses()[0];
    ASSERT_TRUE(standIn.HasDeviceState());
    broken.ReleaseDeviceResources();
    EXPECT_FALSE(standIn.HasDeviceState());
    RecreateDevice(kGfxRendererGLES2);
    const std::size_t errorsBefore = log.Errors().size();
    DrawWith(*material);
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {255, 0, 255, 255}));
    EXPECT_EQ(log.Errors().size(), errorsBefore) << log.Errors().back();
}
} // namespace
