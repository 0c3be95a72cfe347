#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/LegacyShaderNames.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Shaders/ShaderParser.h"
#include "Graphics/Shaders/ShaderTags.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/Transfers.h"
#include "Tests/Support/AssetTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <cstring>

using namespace Fenwright;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{
constexpr const char* kDiffuseText = R"(Shader "Diffuse" {
    Properties { _Color ("Main Color", Color) = (1,1,1,1) }
    SubShader { Pass { Tags { "LightMode" = "Vertex" } Lighting On SetTexture [_MainTex] { combine primary } } }
})";

// A GLSL program that OpenGL ES 1.x cannot run; it falls back on the diffuse shader there.
constexpr const char* kProgramText = R"(Shader "Test/Program" {
    SubShader { Tags { "Queue" = "Transparent" } Pass { Tags { "LightMode" = "ForwardBase" }
        Program "vp" { SubProgram "gles " { Bind "vertex" Vertex "!!GLES vertex" } }
        Program "fp" { SubProgram "gles " { "!!GLES fragment" } }
    } }
    Fallback "Diffuse"
})";

// Appends `name` as the stored form lays out a string's bytes: four to a little-endian word, the last one padded.
void AppendText(std::vector<std::int32_t>& words, std::string_view name)
{
    std::int32_t word = 0;
    for (std::size_t index = 0; index < name.size(); ++index)
    {
        word |= static_cast<std::int32_t>(static_cast<std::uint8_t>(name[index])) << (8 * (index % 4));
        if (index % 4 == 3 || index + 1 == name.size())
        {
            words.push_back(word);
            word = 0;
        }
    }
}

std::vector<std::uint8_t> ToBytes(const std::vector<std::int32_t>& words)
{
    std::vector<std::uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

class ShaderAssetTest : public AssetTest
{
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        m_Mapper = CreateObject<ScriptMapper>();
        SetManagerInContext(ManagerSlot::ScriptMapper, m_Mapper);
    }

    void TearDown() override
    {
        SetManagerInContext(ManagerSlot::ScriptMapper, nullptr);
        SetShaderTarget(ShaderTarget{});
        AssetTest::TearDown();
    }

    // A shader made from `text`, registered under the name its text gives it.
    Shader& MakeShader(std::string_view text, bool registered = true)
    {
        Shader* shader = CreateObject<Shader>();
        shader->ResetDefaults();
        shader->SetScriptText(text, false);
        if (registered)
            m_Mapper->AddShader(*shader, shader->GetParsedName());
        return *shader;
    }

    ScriptMapper* m_Mapper = nullptr;
};

TEST_F(ShaderAssetTest, ABrokenTextLogsWhereItBrokeAndDrawsWithTheDefault)
{
    LogCapture log;
    testing::internal::CaptureStdout();
    Shader& broken = MakeShader("Shader \"Test/Broken\" {\n  SubShader {\n    Pass { Cull Sideways }\n  }\n}");
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Unsupported: Test/Broken\n"));
    EXPECT_FALSE(broken.IsSupported());
    EXPECT_EQ(broken.GetIntShader(), GetSharedDefaultIntShader());
    EXPECT_STREQ(broken.GetName(), "Test/Broken");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("Shader error in 'Test/Broken'"));
    EXPECT_THAT(log.Errors()[0], HasSubstr("at line 3"));

    // The default draws opaque magenta with culling off.
    const SubShader& subShader = *GetSharedDefaultIntShader()->GetSubShaders().at(0);
    const Pass& pass = *subShader.GetPasses().at(0);
    EXPECT_EQ(pass.GetState().cull, kCullOff);
    ASSERT_EQ(pass.GetTextureStages().size(), 1u);
    EXPECT_EQ(pass.GetTextureStages()[0].constantColor, VectorVal::Literal(1, 0, 1, 1));
    // Every device runs it.
    EXPECT_EQ(subShader.GetTags().at(GetShaderTagID("ForceSupported")), GetShaderTagID("True"));

    // A text that breaks before its name leaves the shader without one.
    Shader& nameless = MakeShader("Shadr", false);
    EXPECT_FALSE(nameless.IsSupported());
    EXPECT_EQ(nameless.GetParsedName(), "");
    EXPECT_FALSE(nameless.SetScriptText("Shadr", false));
}

TEST_F(ShaderAssetTest, ASubshaderTheDeviceCannotRunGivesWayToTheFallback)
{
    MakeShader(kDiffuseText);
    Shader& gles2 = MakeShader(kProgramText);
    ASSERT_TRUE(gles2.IsSupported());
    EXPECT_EQ(gles2.GetIntShader()->GetSubShaders().size(), 2u);
    EXPECT_EQ(gles2.GetIntShader()->GetRenderQueue(), 3000);
    ASSERT_EQ(gles2.GetDependencies().size(), 1u);
    EXPECT_EQ(gles2.GetDependencies()[0].Get()->GetParsedName(), "Diffuse");

    ShaderTarget gles1;
    gles1.rendererKind = kRendererGLES1;
    SetShaderTarget(gles1);
    Shader& fallenBack = MakeShader(kProgramText, false);
    ASSERT_TRUE(fallenBack.IsSupported());
    const auto& subShaders = fallenBack.GetIntShader()->GetSubShaders();
    ASSERT_EQ(subShaders.size(), 1u);
    EXPECT_TRUE(subShaders[0]->GetPasses()[0]->GetState().lighting);
    EXPECT_EQ(fallenBack.GetIntShader()->GetRenderQueue(), 2000);
}

TEST_F(ShaderAssetTest, CyclicFallbacksEndAndBakedShadersLookOnlyAtTheirDependencies)
{
    Shader& first = MakeShader(R"(Shader "A" { SubShader { Pass { } } Fallback "B" })");
    Shader& second = MakeShader(R"(Shader "B" { SubShader { Pass { } } Fallback "A" })");
    first.SetScriptText(first.GetScript(), false);
    EXPECT_TRUE(first.IsSupported());
    EXPECT_TRUE(second.IsSupported());
    // A parsed again finds B, which holds its own subshader and what A had when B was parsed.
    EXPECT_EQ(second.GetIntShader()->GetSubShaders().size(), 2u);
    EXPECT_EQ(first.GetIntShader()->GetSubShaders().size(), 3u);
    // Parsed again, a shader lists what it refers to once.
    second.SetScriptText(second.GetScript(), false);
    EXPECT_EQ(second.GetDependencies().size(), 1u);

    MakeShader(kDiffuseText);
    Shader* baked = CreateObject<Shader>();
    baked->ResetDefaults();
    baked->SetBaked(true);
    baked->SetScriptText(R"(Shader "Baked" { SubShader { Pass { Program "vp" { SubProgram "gles " { "!!ARB" } } } }
        Fallback "Diffuse" })",
                         false);
    EXPECT_FALSE(baked->IsSupported());
    EXPECT_TRUE(baked->GetDependencies().empty());

    // Among its dependencies a baked shader finds the one that an old name now stands for.
    MakeShader(R"(Shader "Specular" { SubShader { Pass { } } })");
    Shader* legacy = CreateObject<Shader>();
    legacy->ResetDefaults();
    constexpr const char* kUnrunnable = R"(Shader "Legacy" { SubShader { Pass { Program "vp" { SubProgram "gles " {
        "!!ARB" } } } } Fallback ")";
    legacy->SetScriptText(std::string(kUnrunnable) + "Specular\" }", false);
    ASSERT_EQ(legacy->GetDependencies().size(), 1u);
    legacy->SetBaked(true);
    legacy->SetScriptText(std::string(kUnrunnable) + " Glossy\" }", false);
    EXPECT_TRUE(legacy->IsSupported());
}

TEST_F(ShaderAssetTest, TheScriptMapperFindsOldNamesAndPrefersShadersOfTheContent)
{
    Shader& specular = MakeShader(R"(Shader "Specular" { SubShader { Pass { } } })");
    EXPECT_EQ(m_Mapper->FindShader(" Glossy"), &specular);
    EXPECT_EQ(m_Mapper->FindShader("Glossy"), nullptr);
    EXPECT_EQ(m_Mapper->FindShader("Specular"), &specular);
    // Old names, leading spaces and all, lead to their current names.
    const std::pair<std::string_view, std::string_view> kRenamed[] = {
        {"Alpha/Diffuse", "Transparent/Diffuse"},
        {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
        {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
        {" Decal", "Decal"}};
    for (const auto& [old, current] : kRenamed)
    {
        Shader& renamed = MakeShader("Shader \"" + std::string(current) + "\" { SubShader { Pass { } } }");
        EXPECT_EQ(m_Mapper->FindShader(old), &renamed) << old;
    }
    EXPECT_EQ(m_Mapper->FindShader("Decal "), nullptr);

    // A later hidden engine shader of the same name does not replace it; a later ordinary one does.
    Shader& hidden = MakeShader(R"(Shader "Specular" { SubShader { Pass { } } })");
    hidden.SetHideFlags(HideFlags::HideAndDontSave);
    EXPECT_EQ(m_Mapper->FindShader("Specular"), &specular);
    Shader& later = MakeShader(R"(Shader "Specular" { SubShader { Pass { } } })");
    EXPECT_EQ(m_Mapper->FindShader("Specular"), &later);
    // Only all three of those hiding bits make a shader give way.
    Shader& unsaved = MakeShader(R"(Shader "Specular" { SubShader { Pass { } } })");
    unsaved.SetHideFlags(HideFlags::DontSave);
    EXPECT_EQ(m_Mapper->FindShader("Specular"), &unsaved);
    DestroySingleObject(&unsaved);

    // Shaders that are gone are skipped.
    DestroySingleObject(&later);
    DestroySingleObject(&specular);
    EXPECT_EQ(m_Mapper->FindShader("Specular"), &hidden);
    DestroySingleObject(&hidden);
    EXPECT_EQ(m_Mapper->FindShader("Specular"), nullptr);
}

TEST_F(ShaderAssetTest, AStoredMapperKeepsTheFirstNameOfAShader)
{
    Shader& shader = MakeShader(R"(Shader "Specular" { SubShader { Pass { } } })", false);
    // Count, then each entry: the reference as file ID and path ID, the name with its length and padding.
    std::vector<std::int32_t> words = {2, shader.GetInstanceID(), 0, 5};
    AppendText(words, "First");
    words.insert(words.end(), {shader.GetInstanceID(), 0, 6});
    AppendText(words, "Second");
    const std::vector<std::uint8_t> bytes = ToBytes(words);

    ScriptMapper* read = CreateObject<ScriptMapper>();
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(source, 0, bytes.size(), kNoTransferFlags);
    read->TransferRead(transfer);
    transfer.End();
    EXPECT_EQ(read->FindShader("First"), &shader);
    EXPECT_EQ(read->FindShader("Second"), nullptr);
    EXPECT_EQ(read->GetShaders().size(), 1u);
}

// Name, text and path, then the shaders it refers to and whether it is baked, padded to a word.
TEST_F(ShaderAssetTest, AStoredShaderKeepsWhatItRefersToAndWhetherItIsBaked)
{
    Shader& diffuse = MakeShader(kDiffuseText);
    constexpr std::string_view kText = R"(Shader "Mine" { SubShader { Pass { } } Fallback "Diffuse" })";
    Shader& shader = MakeShader(kText, false);
    shader.SetName("Mine.shader");
    shader.SetBaked(true);

    std::vector<std::int32_t> words = {11};
    AppendText(words, "Mine.shader");
    words.push_back(static_cast<std::int32_t>(kText.size()));
    AppendText(words, kText);
    words.insert(words.end(), {0, 1, diffuse.GetInstanceID(), 0, 1});
    const std::vector<std::uint8_t> expected = ToBytes(words);

    dynamic_array<std::uint8_t> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer write(sink, kNoTransferFlags);
    shader.TransferWrite(write);
    write.FinishWriting();
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.end()), expected);

    Shader* read = CreateObject<Shader>();
    MemoryCacheReader source(expected);
    BinaryReadTransfer transfer(source, 0, expected.size(), kNoTransferFlags);
    read->TransferRead(transfer);
    transfer.End();
    EXPECT_EQ(read->GetScript(), kText);
    EXPECT_TRUE(read->IsBaked());
    EXPECT_THAT(read->GetDependencies(), ElementsAre(PPtr<Shader>(&diffuse)));
}

TEST_F(ShaderAssetTest, ALoadedShaderDropsTheSharedDefaultUntilItIsParsedAgain)
{
    Shader* shader = static_cast<Shader*>(
        CreateObjectFromClassID(ClassID::Shader, kNoInstanceID, MemoryLabel::Shader, ObjectCreationMode::Default));
    shader->ResetDefaults();
    static_cast<TextAsset*>(shader)->TextAsset::SetScriptText(kDiffuseText, false);
    shader->OnLoadedThreaded();
    EXPECT_EQ(shader->GetIntShader(), nullptr);
    shader->EnsureParsed();
    ASSERT_TRUE(shader->GetIntShader());
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_STREQ(shader->GetName(), "Diffuse");

    // After the device lost its resources, every text is parsed again; the default stays the shared one.
    Material* material = Material::CreateMaterial(*shader, HideFlags::None);
    material->SetFloat(FastPropertyName::Init("_Color"), 1.0f);
    EXPECT_TRUE(material->IsPassCacheStale());
    Shader* fallback = GetDefaultShader();
    ReloadAllShaders();
    ASSERT_NE(shader->GetIntShader(), nullptr);
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_FALSE(material->IsPassCacheStale());
    EXPECT_EQ(fallback->GetIntShader(), GetSharedDefaultIntShader());
    EXPECT_EQ(fallback->GetHideFlags(), HideFlags::HideAndDontSave);
}

TEST_F(ShaderAssetTest, TheGlobalLevelOfDetailPicksTheSubshaderAndFixesTheQueueOfMaterials)
{
    Shader& shader = MakeShader(R"(Shader "Lod" {
        SubShader { LOD 200 Tags { "Queue" = "Transparent" } Pass { } }
        SubShader { LOD 100 Pass { } } })");
    Material* material = Material::CreateMaterial(shader, HideFlags::None);
    EXPECT_EQ(material->GetRenderQueue(), 3000);
    EXPECT_FALSE(material->HasCustomRenderQueue());

    // Setting the limit it already has changes nothing.
    SetGlobalMaximumLOD(kNoMaximumLOD);
    EXPECT_FALSE(material->HasCustomRenderQueue());
    SetGlobalMaximumLOD(150);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 1);
    EXPECT_TRUE(material->HasCustomRenderQueue());
    EXPECT_EQ(material->GetRenderQueue(), 2000);
    // A shader parsed under the limit starts with the subshader the limit allows.
    EXPECT_EQ(MakeShader(shader.GetScript(), false).GetActiveSubShaderIndex(), 1);
    SetGlobalMaximumLOD(kNoMaximumLOD);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 0);
    EXPECT_EQ(material->GetRenderQueue(), 2000);

    // Materials join their shader's users in the order they were built.
    Material* second = Material::CreateMaterial(shader, HideFlags::None);
    std::vector<const Material*> users;
    for (const Material& user : shader.GetMaterialUsers())
        users.push_back(&user);
    EXPECT_THAT(users, ElementsAre(material, second));
}
// A subshader tagged to cast no shadow answers so even with a caster pass of its own; the others answer by their
// own caster pass, then by the shader's first one. Collector passes are found alike.
TEST_F(ShaderAssetTest, ASubshaderTaggedToCastNoShadowHasNoCasterPass)
{
    Shader& shader = MakeShader(R"(Shader "Casters" {
        SubShader { Tags { "ForceNoShadowCasting" = "True" } Pass { } Pass { Tags { "LightMode" = "ShadowCaster" } } }
        SubShader { Pass { } Pass { Tags { "LightMode" = "ShadowCaster" } }
                    Pass { Tags { "LightMode" = "ShadowCollector" } } }
        SubShader { Pass { } } })");
    struct Case
    {
        int subShader;
        bool hasCaster;
    };
    for (const Case& test : {Case{0, false}, Case{1, true}, Case{2, true}, Case{5, true}})
        EXPECT_EQ(shader.HasShadowCasterPass(test.subShader), test.hasCaster) << test.subShader;
    EXPECT_EQ(shader.FindShadowCasterPass(2), shader.GetPass(0, 1));
    EXPECT_EQ(shader.GetShadowCollectorPass(), shader.GetPass(1, 2));
    EXPECT_EQ(shader.FindShadowCollectorPass(1), shader.GetPass(1, 2));
    EXPECT_EQ(shader.FindShadowCollectorPass(2), shader.GetPass(1, 2));

    // A loaded shader finds its shadow passes when its text is parsed, and again after the device reloaded.
    Shader* loaded = CreateObject<Shader>();
    loaded->ResetDefaults();
    static_cast<TextAsset*>(loaded)->TextAsset::SetScriptText(shader.GetScript(), false);
    loaded->OnLoaded(LoadMode::FromFile);
    EXPECT_EQ(loaded->GetShadowCasterPass(), loaded->GetPass(0, 1));
    ReloadAllShaders();
    EXPECT_EQ(loaded->GetShadowCasterPass(), loaded->GetPass(0, 1));
    EXPECT_EQ(loaded->GetShadowCollectorPass(), loaded->GetPass(1, 2));

    // A subshader is found by a tag with its value, the first one in order; another value finds none.
    const int noCasting = GetShaderTagID("ForceNoShadowCasting");
    EXPECT_EQ(shader.GetSubShaderIndexWithTag(noCasting, GetShaderTagID("True")), 0);
    EXPECT_EQ(shader.GetSubShaderIndexWithTag(noCasting, GetShaderTagID("False")), -1);
}

// A shader that another text refers to before its own text was parsed is parsed then, and only once: found by name
// for a fallback, and among the dependencies of a baked shader by the name its text gives it.
TEST_F(ShaderAssetTest, AShaderReferredToBeforeItWasParsedIsParsedThen)
{
    constexpr std::string_view kUnrunnable = R"(Shader "Late" { SubShader { Pass { Program "vp" { SubProgram "gles " {
        "!!ARB" } } } } Fallback ")";
    Shader* diffuse = CreateObject<Shader>();
    diffuse->ResetDefaults();
    static_cast<TextAsset*>(diffuse)->TextAsset::SetScriptText(kDiffuseText, false);
    diffuse->OnLoadedThreaded();
    m_Mapper->AddShader(*diffuse, "Diffuse");
    Shader& late = MakeShader(std::string(kUnrunnable) + "Diffuse\" }", false);
    EXPECT_TRUE(late.IsSupported());
    EXPECT_EQ(late.GetParsedName(), "Late");
    ASSERT_NE(diffuse->GetIntShader(), nullptr);
    ASSERT_EQ(late.GetDependencies().size(), 1u);

    // Once parsed, a shader is not parsed again on demand, even when its text changed since.
    const std::uint32_t version = diffuse->GetPassesVersion();
    static_cast<TextAsset*>(diffuse)->TextAsset::SetScriptText(R"(Shader "Fresh" { SubShader { Pass { } } })", false);
    diffuse->EnsureParsed();
    EXPECT_EQ(diffuse->GetPassesVersion(), version);
    EXPECT_EQ(diffuse->GetParsedName(), "Diffuse");

    // Dropped, it is parsed again when a baked shader looks for the name its new text gives it.
    diffuse->DropIntShader();
    late.SetBaked(true);
    EXPECT_TRUE(late.SetScriptText(std::string(kUnrunnable) + "Fresh\" }", false));
    EXPECT_EQ(diffuse->GetParsedName(), "Fresh");
}

// The default object always holds the shared runtime shader: none once that is cleaned up, the new one once it is
// made again; after the whole shader system was cleaned up, the next call makes a new object.
TEST_F(ShaderAssetTest, TheDefaultShaderObjectFollowsTheSharedRuntimeShader)
{
    Shader* fallback = GetDefaultShader();
    EXPECT_EQ(GetDefaultShader(), fallback);
    CleanupDefaultShader();
    EXPECT_EQ(fallback->GetIntShader(), nullptr);
    CreateDefaultShader();
    ASSERT_NE(GetSharedDefaultIntShader(), nullptr);
    EXPECT_EQ(fallback->GetIntShader(), GetSharedDefaultIntShader());

    CleanupShaders();
    Shader* next = GetDefaultShader();
    EXPECT_NE(next, fallback);
    ASSERT_NE(next->GetIntShader(), nullptr);
    EXPECT_EQ(next->GetIntShader(), GetSharedDefaultIntShader());
}

TEST(LegacyShaderNames, EveryOldNameLeadsToItsCurrentName)
{
    const std::pair<std::string_view, std::string_view> kRenamed[] = {
        {" VertexLit", "VertexLit"},
        {" Diffuse", "Diffuse"},
        {" Glossy", "Specular"},
        {" Bumped", "Bumped Diffuse"},
        {" BumpedSpecular", "Bumped Specular"},
        {"ParallaxBump/Diffuse", "Parallax Diffuse"},
        {"ParallaxBump/Specular", "Parallax Specular"},
        {"Alpha/VertexLit", "Transparent/VertexLit"},
        {"Alpha/Diffuse", "Transparent/Diffuse"},
        {"Alpha/Glossy", "Transparent/Specular"},
        {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
        {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
        {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
        {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
        {"Reflective/Glossy", "Reflective/Specular"},
        {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
        {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
        {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
        {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
        {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
        {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
        {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
        {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
        {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
        {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
        {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
        {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
        {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
        {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
        {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
        {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
        {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
        {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
        {" DiffuseDetail", "Diffuse Detail"},
        {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
        {" Decal", "Decal"},
        {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"}};
    for (const auto& [old, current] : kRenamed)
        EXPECT_EQ(FindCurrentShaderName(old), current) << old;
    // A current name is no old one.
    EXPECT_EQ(FindCurrentShaderName("Specular"), std::nullopt);
}
} // namespace
