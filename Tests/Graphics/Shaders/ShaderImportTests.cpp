/*
 * Puts small shader and material texts through a content build and checks what the started player
 * finds. Texts go into m_Folder first, Build() turns them into content, and StartPlayer() comes
 * before the lookups by shader name, resource name or built-in file name. The last test stays on
 * the build side and expects Build() to throw with a message that points at the bad file.
 */
#include "Assets/Files/PersistentManager.h"
#include "Assets/Resources/BuiltinResourceTable.h"
#include "Assets/Resources/ResourceManager.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Tests/Support/BuiltContentTest.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace testing;

namespace
{
using ShaderImportTest = BuiltContentTest;

constexpr const char* kTintText = R"(Shader "Test/Tint" {
    Properties { _Color ("Tint", Color) = (1,0.5,0,1) }
    SubShader { Pass { Color [_Color] } }
})";

// The fall-back is given by the name inside the other text, "Test/Tint", not by its file name
// Tint.shader.
constexpr const char* kLitText = R"(Shader "Test/Lit" {
    SubShader { Pass { Program "vp" { SubProgram "gles " { "!!ARB for another device" } } } }
    Fallback "Test/Tint"
})";

TEST_F(ShaderImportTest, ShaderTextsBecomeShadersThatThePlayerFindsByName)
{
    m_Folder.Write("Content/Shaders/Lit.shader", kLitText);
    m_Folder.Write("Content/Shaders/Tint.shader", kTintText);
    Build();
    StartPlayer();

    ScriptMapper* mapper = GetScriptMapper();
    ASSERT_NE(mapper, nullptr);
    Shader* lit = mapper->FindShader("Test/Lit");
    ASSERT_NE(lit, nullptr);
    EXPECT_TRUE(lit->IsSupported());
    // Borrowing the fall-back's subshader must not change the name: it stays "Test/Lit", not
    // "Test/Tint".
    EXPECT_STREQ(lit->GetName(), "Test/Lit");
    // Its own subshader cannot run here, so it draws with the fall-back's.
    ASSERT_EQ(lit->GetIntShader()->GetSubShaders().size(), 1u);
    Shader* tint = mapper->FindShader("Test/Tint");
    ASSERT_NE(tint, nullptr);
    // The fall-back is also kept as a reference to the very object that the name lookup returns.
    EXPECT_THAT(lit->GetDependencies(), ElementsAre(PPtr<Shader>(tint)));

    // No value is set on the material, so the green of 0.5 read below can only be the default from
    // the Properties block.
    Material* material = Material::CreateMaterial(*tint, HideFlags::None);
    EXPECT_EQ(material->GetColor(Fenwright::FastPropertyName::Init("_Color")).g, 0.5f);
    EXPECT_EQ(mapper->FindShader("Test/Missing"), nullptr);
}

TEST_F(ShaderImportTest, AMaterialOfTheContentNamesItsShaderAndSavesItsValues)
{
    m_Folder.Write("Content/Shaders/Tint.shader", kTintText);
    // The material names its shader by path without extension, not as "Test/Tint". Of the saved
    // values, only _Color is a property that Tint declares.
    m_Folder.Write("Content/Resources/Lamp.asset.yaml", R"(Material:
  m_Shader: Shaders/Tint
  m_ShaderKeywords: [GLOW_ON]
  m_SavedProperties:
    m_Floats: { _Unused: 2 }
    m_Colors: { _Color: [0, 0, 1, 1] }
    m_TexEnvs: { _MainTex: { m_Texture: none, m_Scale: [2, 3] } }
)");
    Build();
    StartPlayer();

    auto* lamp = ObjectCast<Material>(GetResourceManager()->Load("lamp", [](Object& asset) { return &asset; }));
    ASSERT_NE(lamp, nullptr);
    EXPECT_STREQ(lamp->GetShader()->GetName(), "Test/Tint");
    EXPECT_TRUE(lamp->GetKeywordSet().IsEnabled(GetShaderKeywordIndex("GLOW_ON")));
    // Saved blue 1 and green 0 both differ from the shader's defaults of 0 and 0.5, so the checks
    // tell a saved value from a default.
    const ColorRGBAf color = lamp->GetColor(Fenwright::FastPropertyName::Init("_Color"));
    EXPECT_EQ(color.b, 1.0f);
    EXPECT_EQ(color.g, 0.0f);
    EXPECT_FALSE(lamp->HasProperty(Fenwright::FastPropertyName::Init("_Unused")));
    // The texture entry is kept although Tint declares no _MainTex. Its offset is absent from the
    // text and reads as zero.
    const SavedTexEnv& saved =
        lamp->GetSavedProperties().m_TexEnvs.at(SerializedPropertyName{Fenwright::FastPropertyName::Init("_MainTex")});
    EXPECT_EQ(saved.m_Scale.y, 3.0f);
    EXPECT_EQ(saved.m_Offset.x, 0.0f);
}

TEST_F(ShaderImportTest, TheEnginesOwnShadersAreFoundByFileAndByName)
{
    m_Folder.Write("Content/Builtin/Internal-BlitCopy.shader", R"(Shader "Hidden/BlitCopy" {
    Properties { _MainTex ("Texture", any) = "" {} }
    SubShader { Pass { ZTest Always Cull Off ZWrite Off SetTexture [_MainTex] { combine texture } } }
})");
    Build();
    // The player finds the engine's own file in its data folder.
    GetPersistentManager().SetPathReplacement(kBuiltinResourcesPath, m_Folder.Path("velto default resources"));
    StartPlayer();
    InitializeBuiltinResources();

    auto* blit = ObjectCast<Shader>(ResourceManager::GetBuiltinResource(ClassID::Shader, "Internal-BlitCopy.shader"));
    ASSERT_NE(blit, nullptr);
    EXPECT_TRUE(blit->IsSupported());
    EXPECT_STREQ(blit->GetName(), "Hidden/BlitCopy");
    // Both lookups must give the same object, not two copies of the shader.
    EXPECT_EQ(GetScriptMapper()->FindShader("Hidden/BlitCopy"), blit);
}

TEST_F(ShaderImportTest, ABrokenShaderTextStopsTheBuildWithItsFileAndLine)
{
    // The first text fails at "Sideways" on its third line, the second lacks the outer closing
    // brace, and the third lacks the Shader keyword. For the missing brace only the file is
    // checked, not the line.
    const std::pair<const char*, const char*> cases[] = {
        {"Shader \"Test/Broken\" {\n  SubShader {\n    Pass { Cull Sideways }\n  }\n}", "Broken.shader:3: "},
        {"Shader \"Test/Broken\" {\n  SubShader { Pass { } }\n", "Broken.shader:"},
        {"{ }", "Broken.shader:1: "},
    };
    for (const auto& [text, expected] : cases)
    {
        m_Folder.Write("Content/Shaders/Broken.shader", text);
        EXPECT_THAT([this] { Build(); }, ThrowsMessage<std::runtime_error>(HasSubstr(expected))) << text;
    }
    // Without this removal the next Build() would still meet the broken text and could fail for
    // that reason instead.
    std::filesystem::remove(m_Folder.Path("Content/Shaders/Broken.shader"));

    // The engine's own shaders go by the file names it knows.
    m_Folder.Write("Content/Builtin/Internal-Blit.shader", R"(Shader "Hidden/Blit" { SubShader { Pass { } } })");
    EXPECT_THAT([this] { Build(); }, ThrowsMessage<std::runtime_error>(
                                         HasSubstr("the engine asks for no further Shader named Internal-Blit")));
}
} // namespace
