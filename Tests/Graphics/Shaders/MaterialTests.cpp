/*
 * Checks that a material keeps its saved values, the property sheet built from them, its cached
 * passes and its shadow hashes in step as values, shaders, textures and keywords change. The
 * fixture gives each test a fresh script mapper and a lamp shader parsed from text, and can read a
 * material from hand-written bytes and write one back. Tests then change a material through its
 * setters and compare the saved side, which a copy or a written file is made from, with the sheet,
 * which holds the values in use. The active colour space and the global keyword set are shared by
 * the whole process, so a test puts them into a known state before it relies on them.
 */
#include "Core/ColorSpace.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/Transfers.h"
#include "Tests/Support/AssetTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace Fenwright;
using ::testing::ElementsAre;
using ::testing::FloatNear;

namespace
{
// The tests lean on the exact shape of this text. Its three vertex variants are found by position:
// 0 has no keywords, 1 has GLOW_ON, 2 has GLOW_ON with SHADOWS_SCREEN. Its two number properties,
// one colour and one texture are the counts that a new material is expected to save, so a property
// added here changes those numbers.
constexpr const char* kLampText = R"text(Shader "Test/Lamp" {
    Properties {
        _Color ("Main Color", Color) = (1,1,1,1)
        _Shininess ("Shininess", Range (0.01, 1)) = 0.5
        _MainTex ("Base (RGB)", 2D) = "white"
{
}
_Extra("Extra", Float) = 3
}
SubShader
{
    Pass
    {
        Program "vp"
        {
            SubProgram "gles " {"!!GLES plain"} SubProgram "gles " {Keywords{"GLOW_ON"} "!!GLES glow"} SubProgram
                "gles "
            {
                Keywords
                {
                    "GLOW_ON"
                    "SHADOWS_SCREEN"
                }
                "!!GLES glow shadowed"
            }
        }
        SetTexture[_MainTex]
        {
            constantColor[_Color] combine texture* constant
        }
    }
}
})text";

using Bytes = std::vector<std::uint8_t>;

// Bytes as the stored form lays them out: 32-bit numbers, strings with their length and padding.
class ByteWriter
{
public:
    // The writers return the object itself, so that a record can be written as one chain in the
    // order of its fields.
    ByteWriter& Int(std::int32_t value) { return Raw(&value, 4); }
    ByteWriter& Float(float value) { return Raw(&value, 4); }
    // The length counts the characters without the padding: "GLOW_ON" takes 4 bytes of length, 7
    // of text and 1 zero, 12 in all, while "Lamp" needs no padding.
    ByteWriter& Text(std::string_view text)
    {
        Int(static_cast<std::int32_t>(text.size()));
        Raw(text.data(), text.size());
        // Padding is measured from the start of the buffer, not of the string. Both agree because
        // numbers take four bytes and each text ends on a multiple of four, so an entry starts
        // aligned.
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    const Bytes& Get() const { return m_Bytes; }

private:
    // Copies the value as it lies in memory, so numbers come out in the byte order of the machine
    // that runs the test.
    ByteWriter& Raw(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }
    Bytes m_Bytes;
};

// Objects are made through CreateObject or the material's own factories and held by plain
// pointers; the fixture itself deletes none of them.
class MaterialTest : public AssetTest
{
protected:
    // The order matters: the base class comes first, the mapper is in its slot before a shader is
    // made, and the text is parsed before AddShader, because the name to register under comes from
    // that parse.
    void SetUp() override
    {
        AssetTest::SetUp();
        m_Mapper = CreateObject<ScriptMapper>();
        SetManagerInContext(ManagerSlot::ScriptMapper, m_Mapper);
        m_Shader = CreateObject<Shader>();
        m_Shader->ResetDefaults();
        m_Shader->SetScriptText(kLampText, false);
        m_Mapper->AddShader(*m_Shader, m_Shader->GetParsedName());
    }

    // The colour space goes back to gamma here and not at the end of the tests that change it, so
    // a test that stops at a failed assertion does not leave linear behind for the next one. The
    // slot is emptied before the base class tears down, so that the context no longer points to
    // this test's mapper.
    void TearDown() override
    {
        SetActiveGraphicsSetting(ColorSpace::Gamma);
        SetManagerInContext(ManagerSlot::ScriptMapper, nullptr);
        AssetTest::TearDown();
    }

    // Goes the way of a material loaded from a file: transfer the fields, end the transfer, then
    // call OnLoaded, which thus finds the name, the shader reference and the saved values already
    // in place.
    Material& Read(const Bytes& bytes)
    {
        Material* material = CreateObject<Material>();
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer(source, 0, bytes.size(), kNoTransferFlags);
        material->TransferRead(transfer);
        transfer.End();
        material->OnLoaded(LoadMode::FromFile);
        return *material;
    }

    // The buffer is read only after FinishWriting, and is copied into the same vector type that
    // ByteWriter yields, so that a failed comparison is one of plain bytes.
    static Bytes Write(Material& material)
    {
        dynamic_array<std::uint8_t> buffer;
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer transfer(sink, kNoTransferFlags);
        material.TransferWrite(transfer);
        transfer.FinishWriting();
        return Bytes(buffer.begin(), buffer.end());
    }

    // The stored form of a lamp material, written by hand.
    Bytes LampBytes() const
    {
        // The fields follow one another without names or tags: the material's name, the shader
        // reference as two numbers, the keywords, then the saved textures, floats and colours,
        // each list led by its count. A count that does not match its entries shifts everything
        // read after it.
        ByteWriter bytes;
        bytes.Text("Lamp").Int(m_Shader->GetInstanceID()).Int(0);
        bytes.Int(1).Text("GLOW_ON");
        // One texture: its name, a null reference of two zeros, the scale (2, 2) and the offset
        // (0.5, 0). The sheet later shows the last four as the vector (2, 2, 0.5, 0).
        bytes.Int(1).Text("_MainTex").Int(0).Int(0).Float(2).Float(2).Float(0.5f).Float(0);
        // The second entry of a name is dropped; a name the shader does not declare stays saved only.
        bytes.Int(3).Text("_Shininess").Float(0.25f).Text("_Shininess").Float(0.9f).Text("_Unused").Float(8);
        bytes.Int(1).Text("_Color").Float(1).Float(0).Float(0).Float(1);
        return bytes.Get();
    }

    // A shader with a plain pass and a shadow caster that reads _Offset.
    Shader* MakeCaster()
    {
        // Pass 0 reads only _Color and pass 1, the shadow caster, only _Offset, so a test can
        // change one without touching what the other reads. _Offset is declared as a vector and
        // _Color as a colour, which the colour space test needs. Each call makes a separate
        // shader, which is not registered with the mapper.
        Shader* caster = CreateObject<Shader>();
        caster->ResetDefaults();
        caster->SetScriptText(R"(Shader "Test/Caster" {
        Properties { _Offset ("Offset", Vector) = (0,0,0,0) _Color ("Tint", Color) = (1,1,1,1) }
        SubShader {
            Pass { Color [_Color] }
            Pass { Tags { "LightMode" = "ShadowCaster" }
                Program "vp" { SubProgram "gles " { Vector 0 [_Offset] "!!GLES caster" } } }
        }
    })",
                              false);
        return caster;
    }

    // Turns a name into the number by which sheets and saved values are looked up.
    static int Prop(std::string_view name) { return FastPropertyName::Init(name); }

    // Both are set anew by SetUp for each test and are null before it.
    ScriptMapper* m_Mapper = nullptr;
    Shader* m_Shader = nullptr;
};

TEST_F(MaterialTest, ALoadedMaterialTakesItsSavedValuesAndTheShadersDefaults)
{
    Material& lamp = Read(LampBytes());
    EXPECT_STREQ(lamp.GetName(), "Lamp");
    EXPECT_EQ(lamp.GetShader(), m_Shader);
    EXPECT_TRUE(lamp.GetKeywordSet().IsEnabled(GetShaderKeywordIndex("GLOW_ON")));

    const PropertySheet& sheet = *lamp.GetProperties();
    // The saved 0.25 wins over the shader's default of 0.5, while _Extra, which the bytes do not
    // mention, takes its default of 3.
    EXPECT_EQ(*sheet.FindFloat(Prop("_Shininess")), 0.25f);
    EXPECT_EQ(*sheet.FindFloat(Prop("_Extra")), 3.0f);
    EXPECT_EQ(sheet.FindFloat(Prop("_Unused")), nullptr);
    EXPECT_EQ(*sheet.FindVector(Prop("_Color")), (Vector4{1, 0, 0, 1}));
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_ST")), (Vector4{2, 2, 0.5f, 0}));
    EXPECT_EQ(sheet.GetOwnerMaterial(), &lamp);
    // Loading registers the material with its shader, once, and no other material uses this shader
    // yet.
    EXPECT_EQ(m_Shader->GetMaterialUsers().size(), 1u);

    // Writing it again gives the same bytes less the dropped entry.
    ByteWriter expected;
    expected.Text("Lamp").Int(m_Shader->GetInstanceID()).Int(0);
    expected.Int(1).Text("GLOW_ON");
    expected.Int(1).Text("_MainTex").Int(0).Int(0).Float(2).Float(2).Float(0.5f).Float(0);
    // Two floats remain: the first _Shininess stands and 0.9 is gone. _Extra is absent because its
    // default went into the sheet of the loaded material without becoming a saved value.
    expected.Int(2).Text("_Shininess").Float(0.25f).Text("_Unused").Float(8);
    expected.Int(1).Text("_Color").Float(1).Float(0).Float(0).Float(1);
    EXPECT_EQ(Write(lamp), expected.Get());
}

// The passes a material caches read its textures' coordinate scale and mip bias, so a texture that changes either
// marks them stale.
TEST_F(MaterialTest, ATexturesNewScaleOrBiasMarksTheMaterialsPassesStale)
{
    Material* material = Material::CreateMaterial(*m_Shader, HideFlags::None);
    auto* texture = CreateObject<Texture2D>();
    texture->ResetDefaults();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0));
    material->SetTexture(Prop("_MainTex"), texture->GetInstanceID());
    for (const auto& [what, change] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"scale", [&] { texture->PushUVScaleToProperties(); }},
             {"bias", [&] { texture->SetFilterMode(GLTextureSettings::kFilterNearest); }}})
    {
        // Clears the mark before each change; otherwise one left by an earlier step could satisfy
        // the check and hide a change that marks nothing.
        material->DiscardPassCache();
        change();
        EXPECT_TRUE(material->IsPassCacheStale()) << what;
    }
}

TEST_F(MaterialTest, ANewMaterialSavesWhatItsShaderDeclares)
{
    Material* material = Material::CreateMaterial(*m_Shader, HideFlags::None);
    EXPECT_STREQ(material->GetName(), "Test/Lamp");
    const SavedProperties& saved = material->GetSavedProperties();
    // _Shininess and _Extra: a Range property is saved as a float like any other. Unlike a loaded
    // material, a newly created one has the defaults among its saved values from the start.
    EXPECT_EQ(saved.m_Floats.size(), 2u);
    ASSERT_EQ(saved.m_Colors.size(), 1u);
    EXPECT_EQ(saved.m_Colors.begin()->second.r, 1.0f);
    ASSERT_EQ(saved.m_TexEnvs.size(), 1u);
    EXPECT_EQ(saved.m_TexEnvs.begin()->second.m_Scale, Vector2f(1.0f, 1.0f));
    EXPECT_EQ(saved.m_TexEnvs.begin()->second.m_Offset, Vector2f(0.0f, 0.0f));
    // The shader's default "white" is not a texture assigned to the material, so the material
    // reports none.
    EXPECT_EQ(material->GetTexture(Prop("_MainTex")), kNoInstanceID);

    // A value for a name the material does not save lives in the sheet until the next rebuild.
    material->SetFloat(Prop("_Loose"), 4.0f);
    EXPECT_EQ(*material->GetProperties()->FindFloat(Prop("_Loose")), 4.0f);
    EXPECT_FALSE(saved.m_Floats.contains(SerializedPropertyName{Prop("_Loose")}));
    EXPECT_TRUE(material->IsPassCacheStale());
    // Setting the same shader again still rebuilds the sheet from the saved values, which drops
    // _Loose and leaves the pass cache up to date.
    material->SetShader(m_Shader);
    EXPECT_EQ(material->GetProperties()->FindFloat(Prop("_Loose")), nullptr);
    EXPECT_FALSE(material->IsPassCacheStale());
    // Applying a pass after a change drops what was cached for the old values.
    material->SetFloat(Prop("_Shininess"), 0.5f);
    ASSERT_TRUE(material->IsPassCacheStale());
    material->SetPass(0);
    EXPECT_FALSE(material->IsPassCacheStale());

    // A queue that a script set stays across a change of shader.
    material->SetCustomRenderQueue(3000);
    material->SetShader(m_Shader);
    EXPECT_EQ(material->GetRenderQueue(), 3000);
    material->SetShader(nullptr);
    EXPECT_EQ(material->GetShader(), GetDefaultShader());
    EXPECT_EQ(material->GetRenderQueue(), 3000);

    // A queue that follows the shader takes the default shader's when the shader goes, and the shader's own when
    // properties are copied in after the shader changed its queue.
    Shader* glass = CreateObject<Shader>();
    glass->ResetDefaults();
    // The Transparent queue is number 3000, and a shader without a Queue tag gets 2000, the number
    // of the Geometry queue. The checks below tell by these two whose queue the material follows.
    glass->SetScriptText(R"(Shader "Test/Glass" { SubShader { Tags { "Queue" = "Transparent" } Pass { } } })", false);
    Material* pane = Material::CreateMaterial(*glass, HideFlags::None);
    EXPECT_EQ(pane->GetRenderQueue(), 3000);
    pane->SetShader(nullptr);
    EXPECT_EQ(pane->GetRenderQueue(), 2000);
    pane->SetShader(glass);
    EXPECT_EQ(pane->GetRenderQueue(), 3000);
    // The shader's text is replaced while the material uses it, so its queue falls from 3000 to
    // 2000 under the material.
    glass->SetScriptText(R"(Shader "Test/Glass" { SubShader { Pass { } } })", false);
    // The source has a custom queue of 3000, yet the result is 2000: copying properties does not
    // bring the source's queue along, and makes a material without a custom one ask its shader
    // again.
    pane->CopyPropertiesFromMaterial(*material);
    EXPECT_EQ(pane->GetRenderQueue(), 2000);

    // Reset, a material with a shader saves that shader's defaults afresh.
    Material* reset = Material::CreateMaterial(*m_Shader, HideFlags::None);
    // Moves the value off its default, so that the 0.5 found after the reset can only come from
    // the shader.
    reset->SetFloat(Prop("_Shininess"), 0.9f);
    reset->ResetDefaults();
    const auto& floats = reset->GetSavedProperties().m_Floats;
    ASSERT_EQ(floats.size(), 2u);
    EXPECT_EQ(floats.at(SerializedPropertyName{Prop("_Shininess")}), 0.5f);
}

TEST_F(MaterialTest, LinearColourSpaceConvertsColoursOnTheWayInAndOut)
{
    // Set before the material is made, so that its sheet is built under linear rules from the
    // start.
    SetActiveGraphicsSetting(ColorSpace::Linear);
    Material* material = Material::CreateMaterial(*m_Shader, HideFlags::None);
    material->SetColor(Prop("_Color"), ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    // The saved value stays as the caller gave it; only the sheet holds the converted one. For 0.5
    // that is ((0.5 + 0.055) / 1.055) to the power 2.4, about 0.214, and the alpha given with the
    // whole colour stays exactly 0.5.
    EXPECT_EQ(material->GetSavedProperties().m_Colors.at(SerializedPropertyName{Prop("_Color")}).r, 0.5f);
    const Vector4 stored = *material->GetProperties()->FindVector(Prop("_Color"));
    EXPECT_THAT(stored,
                ElementsAre(FloatNear(0.214f, 0.001f), FloatNear(0.214f, 0.001f), FloatNear(0.214f, 0.001f), 0.5f));
    // Reading converts the sheet's value back, so the colour channels are compared with a
    // tolerance for the two curves, and alpha, which went through neither, exactly.
    const ColorRGBAf back = material->GetColor(Prop("_Color"));
    EXPECT_NEAR(back.r, 0.5f, 0.001f);
    EXPECT_EQ(back.a, 0.5f);

    material->SetColorIndexed(Prop("_Color"), 3, 0.5f);
    EXPECT_NEAR((*material->GetProperties()->FindVector(Prop("_Color")))[3], 0.214f, 0.001f);

    // Towards linear, 0.04045 is still on the straight part and is divided by 12.92, while a value
    // above 1 takes the bare power: 1.5 becomes about 2.65. The other way, a negative input gives
    // 0.
    EXPECT_EQ(GammaToLinearComponent(0.04045f), 0.04045f / 12.92f);
    EXPECT_NEAR(GammaToLinearComponent(1.5f), std::pow(1.5f, 2.4f), 0.0001f);
    EXPECT_EQ(LinearToGammaComponent(-1.0f), 0.0f);
    // Back to gamma: the straight part up to 0.0031308, the curve with its own exponent up to 1, the bare power past.
    const std::pair<float, float> kToGamma[] = {{0.0031308f, 0.0031308f * 12.92f},
                                                {0.00314f, 1.055f * std::pow(0.00314f, 0.41666f) - 0.055f},
                                                {0.5f, 1.055f * std::pow(0.5f, 0.41666f) - 0.055f},
                                                {2.0f, std::pow(2.0f, 0.41666f)}};
    // The first two inputs lie on either side of the point where the straight part meets the
    // curve; 0.0031308 itself still belongs to the straight part and gives about 0.04045. The
    // input 2 is past the curve and gives about 1.33.
    for (const auto& [linear, gamma] : kToGamma)
        EXPECT_FLOAT_EQ(LinearToGammaComponent(linear), gamma) << linear;

    // The switch takes effect on the next value set: in gamma space the same call stores all four
    // components unchanged.
    SetActiveGraphicsSetting(ColorSpace::Gamma);
    material->SetColor(Prop("_Color"), ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(*material->GetProperties()->FindVector(Prop("_Color")), (Vector4{0.5f, 0.5f, 0.5f, 0.5f}));
}

// In linear colour space only colour properties convert, each of r, g and b and never alpha, whether set whole, set
// by component, rebuilt from the saved values or read back; a vector keeps its values, and a name the sheet lacks
// reads as transparent black.
TEST_F(MaterialTest, LinearColourSpaceConvertsOnlyColours)
{
    SetActiveGraphicsSetting(ColorSpace::Linear);
    Shader* caster = MakeCaster();
    Material* material = Material::CreateMaterial(*caster, HideFlags::None);
    // The shader's declaration decides and not the setter: SetColor on a property declared as
    // Vector stores 0.5 as 0.5, and the single component set next arrives as 0.25.
    material->SetColor(Prop("_Offset"), ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    material->SetColorIndexed(Prop("_Offset"), 0, 0.25f);
    EXPECT_EQ(*material->GetProperties()->FindVector(Prop("_Offset")), (Vector4{0.25f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(material->GetColor(Prop("_Offset")).r, 0.25f);

    material->SetColor(Prop("_Color"), ColorRGBAf{0.25f, 0.5f, 0.75f, 0.5f});
    // Replaces only green, and has to reach the saved colour as well as the sheet, because the
    // rebuild below starts from the saved one.
    material->SetColorIndexed(Prop("_Color"), 1, 0.125f);
    const ColorRGBAf& saved = material->GetSavedProperties().m_Colors.at(SerializedPropertyName{Prop("_Color")});
    EXPECT_EQ(saved.r, 0.25f);
    EXPECT_EQ(saved.g, 0.125f);
    // Forces the rebuild, so the sheet's values now come from the saved colour and no longer from
    // the setters. Each channel has its own input, so a channel mixed up with another would show.
    material->SetShader(caster);
    EXPECT_THAT(*material->GetProperties()->FindVector(Prop("_Color")),
                ElementsAre(GammaToLinearComponent(0.25f), GammaToLinearComponent(0.125f),
                            GammaToLinearComponent(0.75f), 0.5f));
    const ColorRGBAf back = material->GetColor(Prop("_Color"));
    EXPECT_NEAR(back.r, 0.25f, 0.001f);
    EXPECT_NEAR(back.g, 0.125f, 0.001f);
    EXPECT_NEAR(back.b, 0.75f, 0.001f);
    EXPECT_EQ(back.a, 0.5f);

    const ColorRGBAf none = material->GetColor(Prop("_Missing"));
    EXPECT_EQ((Vector4{none.r, none.g, none.b, none.a}), (Vector4{0, 0, 0, 0}));
}

// The description a file carries of a material: its version and fields, and the version of its saved values.
TEST_F(MaterialTest, TheDescriptionCarriesTheVersionsOfTheMaterialAndItsSavedValues)
{
    // The tree is built from a live material, so it lists what the transfer really visits. The
    // order of its fields is the order in which LampBytes writes them.
    TypeTree tree;
    BuildTypeTree(*Material::CreateMaterial(*m_Shader, HideFlags::None), tree, kNoTransferFlags);
    EXPECT_EQ(tree.GetType(), "Material");
    EXPECT_EQ(tree.m_Version, 3);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(std::string(child.GetType()) + " " + std::string(child.GetName()));
    EXPECT_THAT(fields, ElementsAre("string m_Name", "PPtr<Shader> m_Shader", "vector m_ShaderKeywords",
                                    "VeltoPropertySheet m_SavedProperties"));
    EXPECT_EQ(tree.m_Children.back().m_Version, 2);
}

TEST_F(MaterialTest, APassIsAppliedWithTheMaterialsKeywordsAddedToTheGlobalOnes)
{
    Material& lamp = Read(LampBytes());
    const Pass& pass = *m_Shader->GetPass(0, 0);
    const auto& program = pass.GetProgram(kProgramVertex);
    ASSERT_TRUE(program);
    ASSERT_EQ(program->GetVariants().size(), 3u);

    // This is a reference to the one global set, so changes to it act on every pass applied later.
    // It is reset first because an earlier test may have left keywords enabled.
    ShaderKeywordSet& global = GetGlobalShaderKeywords();
    global.Reset();
    global.Enable(kKeywordShadowsOff);
    const ShaderKeywordSet before = global;
    // The result points to the channel bindings inside the chosen variant, so comparing addresses
    // tells which variant was picked. The material adds GLOW_ON; no variant names the global
    // shadows-off keyword, and variant 1 is the best match left.
    EXPECT_EQ(lamp.SetPass(0), &program->GetVariants()[1]->channelBindings);
    // The material's keywords count only for the choice: the global set must come back as it was,
    // or GLOW_ON would leak into whatever is drawn next.
    EXPECT_EQ(global, before);

    // The global SHADOWS_SCREEN and the material's GLOW_ON together match variant 2, which neither
    // set would reach alone.
    global.Enable(kKeywordShadowsScreen);
    EXPECT_EQ(lamp.SetPass(0), &program->GetVariants()[2]->channelBindings);
    global.Reset();

    Material* plain = Material::CreateMaterial(*m_Shader, HideFlags::None);
    // With the globals reset and no keywords of its own, the material gets the plain variant. A
    // pass number past the end, or -1 as the second argument, gives null.
    EXPECT_EQ(plain->SetPass(0), &program->GetVariants()[0]->channelBindings);
    EXPECT_EQ(plain->SetPass(5), nullptr);
    EXPECT_EQ(plain->SetPass(0, -1), nullptr);
}

TEST_F(MaterialTest, TheShadowCasterHashFollowsOnlyWhatTheCasterReads)
{
    Shader* caster = MakeCaster();
    ASSERT_NE(caster->GetShadowCasterPass(), nullptr);
    Material* first = Material::CreateMaterial(*caster, HideFlags::None);
    Material* second = Material::CreateMaterial(*caster, HideFlags::None);
    const std::uint32_t hash = first->GetShadowCasterHash();
    EXPECT_NE(hash, 0u);
    // Equal shaders and equal values give equal hashes, though the materials are different
    // objects. A shader without a collector pass leaves the collector hash at 0.
    EXPECT_EQ(second->GetShadowCasterHash(), hash);
    EXPECT_EQ(first->GetShadowCollectorHash(), 0u);

    // Only the plain pass reads _Color, so the caster's hash must not move.
    first->SetColor(Prop("_Color"), ColorRGBAf{0, 0, 0, 1});
    EXPECT_EQ(first->GetShadowCasterHash(), hash);
    first->SetColor(Prop("_Offset"), ColorRGBAf{0, 0.5f, 0, 0});
    EXPECT_NE(first->GetShadowCasterHash(), hash);
    // Putting the old value back restores the old hash, so the hash depends on the values alone
    // and does not count changes.
    first->SetColor(Prop("_Offset"), ColorRGBAf{0, 0, 0, 0});
    EXPECT_EQ(first->GetShadowCasterHash(), hash);
    // Properties copied in bring their hash along.
    second->SetColor(Prop("_Offset"), ColorRGBAf{0, 0.5f, 0, 0});
    first->CopyPropertiesFromMaterial(*second);
    EXPECT_EQ(first->GetShadowCasterHash(), second->GetShadowCasterHash());
    EXPECT_NE(first->GetShadowCasterHash(), hash);

    // A caster's matrices count too.
    Shader* bent = CreateObject<Shader>();
    bent->ResetDefaults();
    bent->SetScriptText(R"(Shader "Test/BentCaster" {
        SubShader { Pass { Tags { "LightMode" = "ShadowCaster" }
            Program "vp" { SubProgram "gles " { Matrix 0 [_Bend] "!!GLES bent caster" } } } }
    })",
                        false);
    ASSERT_NE(bent->GetShadowCasterPass(), nullptr);
    Material* bentMaterial = Material::CreateMaterial(*bent, HideFlags::None);
    const std::uint32_t straight = bentMaterial->GetShadowCasterHash();
    // Starts from zeros and fills elements 0, 5, 10 and 15, the diagonal of a 4 by 4 matrix. The
    // shader does not declare _Bend as a property, so the hash has to find it through what the
    // program reads.
    std::array<float, 16> bend{};
    bend[0] = bend[5] = bend[10] = bend[15] = 2.0f;
    bentMaterial->SetMatrix(Prop("_Bend"), bend);
    EXPECT_NE(bentMaterial->GetShadowCasterHash(), straight);

    // A collector's hash follows what the collector reads.
    Shader* collecting = CreateObject<Shader>();
    collecting->ResetDefaults();
    collecting->SetScriptText(R"(Shader "Test/Collector" {
        Properties { _Fade ("Fade", Vector) = (0,0,0,0) }
        SubShader { Pass { Tags { "LightMode" = "ShadowCollector" }
            Program "vp" { SubProgram "gles " { Vector 0 [_Fade] "!!GLES collector" } } } }
    })",
                              false);
    ASSERT_NE(collecting->GetShadowCollectorPass(), nullptr);
    Material* collected = Material::CreateMaterial(*collecting, HideFlags::None);
    const std::uint32_t unfaded = collected->GetShadowCollectorHash();
    EXPECT_NE(unfaded, 0u);
    collected->SetColor(Prop("_Fade"), ColorRGBAf{0, 0, 0.5f, 0});
    EXPECT_NE(collected->GetShadowCollectorHash(), unfaded);
    collected->SetColor(Prop("_Fade"), ColorRGBAf{0, 0, 0, 0});
    EXPECT_EQ(collected->GetShadowCollectorHash(), unfaded);
}

TEST_F(MaterialTest, AnotherShadersPassesAreAppliedWithTheMaterialsKeywords)
{
    Shader* caster = MakeCaster();
    const auto& lampProgram = m_Shader->GetPass(0, 0)->GetProgram(kProgramVertex);
    const auto& casterProgram = caster->GetShadowCasterPass()->GetProgram(kProgramVertex);
    ASSERT_TRUE(lampProgram && casterProgram);

    Material* material = Material::CreateMaterial(*caster, HideFlags::None);
    // The material uses the caster shader, but its keyword also counts when it applies a pass of
    // the lamp shader, whose variant 1 is then picked.
    material->SetShaderKeywords({"GLOW_ON"});
    ShaderKeywordSet& global = GetGlobalShaderKeywords();
    global.Reset();
    const ShaderKeywordSet before = global;
    EXPECT_EQ(material->SetPassWithShader(0, m_Shader, 0), &lampProgram->GetVariants()[1]->channelBindings);
    EXPECT_EQ(global, before);
    Material* lamp = Material::CreateMaterial(*m_Shader, HideFlags::None);
    // Pass 1 of the caster shader is its shadow caster; its program has a single variant, so that
    // is the one expected whatever the keywords.
    EXPECT_EQ(lamp->SetPassWithShader(1, caster, 0), &casterProgram->GetVariants()[0]->channelBindings);
    // The lamp shader has one subshader, so index 3 finds nothing, and a null shader is accepted
    // and gives null as well.
    EXPECT_EQ(material->SetPassWithShader(0, m_Shader, 3), nullptr);
    EXPECT_EQ(material->SetPassWithShader(0, nullptr, 0), nullptr);
    // The shader itself applies a pass with the global keywords alone.
    EXPECT_EQ(m_Shader->SetPass(0, 0, *material->GetProperties()), &lampProgram->GetVariants()[0]->channelBindings);
    // On the shader the pass number comes second, after the subshader: the lamp has no pass 1,
    // while pass 1 of the caster is its shadow caster.
    EXPECT_EQ(m_Shader->SetPass(0, 1, *material->GetProperties()), nullptr);
    EXPECT_EQ(caster->SetPass(0, 1, *material->GetProperties()), &casterProgram->GetVariants()[0]->channelBindings);

    EXPECT_EQ(material->SetShadowCasterPass(caster, 0), &casterProgram->GetVariants()[0]->channelBindings);
    // The lamp has no shadow caster of its own, nor does any shader it could borrow one from.
    EXPECT_EQ(material->SetShadowCasterPass(m_Shader, 0), nullptr);
    EXPECT_EQ(material->SetShadowCasterPass(nullptr, 0), nullptr);
    // Compared last, so that it also covers the calls that returned null: they too must leave the
    // global keywords as they found them.
    EXPECT_EQ(global, before);
}

TEST_F(MaterialTest, SettersReachTheSavedValuesThatACopyIsMadeFrom)
{
    Material* material = Material::CreateMaterial(*m_Shader, HideFlags::None);
    material->SetFloat(Prop("_Shininess"), 0.75f);
    material->SetColor(Prop("_Color"), ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f});
    material->SetTextureScale(Prop("_MainTex"), Vector2f{3.0f, 4.0f});
    material->SetTextureOffset(Prop("_MainTex"), Vector2f{0.5f, 0.25f});
    // Indices 0 and 1 are the scale and 2 and 3 the offset. From scale (3, 4) and offset (0.5,
    // 0.25), these two calls make (3, 5, 0.125, 0.25).
    material->SetTextureScaleAndOffsetIndexed(Prop("_MainTex"), 1, 5.0f);
    material->SetTextureScaleAndOffsetIndexed(Prop("_MainTex"), 2, 0.125f);

    // A copy is built from the saved values alone, so it shows every change.
    Material* copy = Material::CreateMaterialCopy(*material, HideFlags::None);
    const PropertySheet& sheet = *copy->GetProperties();
    EXPECT_EQ(*sheet.FindFloat(Prop("_Shininess")), 0.75f);
    EXPECT_EQ(*sheet.FindVector(Prop("_Color")), (Vector4{0, 1, 0, 1}));
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_ST")), (Vector4{3, 5, 0.125f, 0.25f}));
    EXPECT_EQ(*sheet.FindFloat(Prop("_Extra")), 3.0f);
    EXPECT_EQ(sheet.GetOwnerMaterial(), copy);
    // The material's own sheet has the new placement too.
    EXPECT_EQ(*material->GetProperties()->FindVector(Prop("_MainTex_ST")), (Vector4{3, 5, 0.125f, 0.25f}));

    // A matrix lives in the sheet only: it is not saved, so a copy does not have it.
    std::array<float, 16> warp{};
    warp[0] = 2.0f;
    warp[15] = 7.0f;
    const std::size_t materialBefore = material->GetMemoryFootprint();
    const std::size_t sheetBefore = material->GetProperties()->GetMemoryFootprint();
    material->SetMatrix(Prop("_Warp"), warp);
    // The material's footprint grows with its sheet's.
    EXPECT_GT(material->GetProperties()->GetMemoryFootprint(), sheetBefore);
    // Compares growth and not totals, since the material counts more than its sheet. Whatever the
    // matrix adds to the sheet must be added to the material exactly once.
    EXPECT_EQ(material->GetMemoryFootprint() - materialBefore,
              material->GetProperties()->GetMemoryFootprint() - sheetBefore);
    EXPECT_THAT(material->GetProperties()->FindArray(Prop("_Warp")),
                ElementsAre(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7));
    EXPECT_TRUE(
        Material::CreateMaterialCopy(*material, HideFlags::None)->GetProperties()->FindArray(Prop("_Warp")).empty());

    // Properties copied from another material belong to the one that took them.
    Material* other = Material::CreateMaterial(*m_Shader, HideFlags::None);
    // Set before the copy, so that the check below shows that taking another material's properties
    // leaves one's own custom queue alone.
    other->SetCustomRenderQueue(3100);
    other->CopyPropertiesFromMaterial(*material);
    EXPECT_EQ(other->GetProperties()->GetOwnerMaterial(), other);
    EXPECT_EQ(other->GetRenderQueue(), 3100);
    EXPECT_EQ(*other->GetProperties()->FindFloat(Prop("_Shininess")), 0.75f);
}

TEST_F(MaterialTest, ARenderersCopyIsMadeOnceAndNamedAsAnInstance)
{
    Material* shared = Material::CreateMaterial(*m_Shader, HideFlags::None);
    shared->SetName("Lamp");
    shared->SetShaderKeywords({"GLOW_ON"});
    shared->SetCustomRenderQueue(3100);
    shared->SetFloat(Prop("_Shininess"), 0.75f);
    // Only the number matters: it marks which renderer a copy belongs to, and no renderer with
    // this ID is made here.
    const InstanceID renderer = 1234;
    Material* copy = Material::GetInstantiatedMaterial(shared, renderer, true);
    ASSERT_NE(copy, shared);
    EXPECT_EQ(copy->GetSavedProperties().m_Floats.at(SerializedPropertyName{Prop("_Shininess")}), 0.75f);
    // The copy uses the shader too.
    std::vector<const Material*> users;
    for (const Material& user : m_Shader->GetMaterialUsers())
        users.push_back(&user);
    EXPECT_THAT(users, testing::Contains(copy));
    EXPECT_STREQ(copy->GetName(), "Lamp (Instance)");
    // The copy keeps the keywords and the queue a script set.
    EXPECT_THAT(copy->GetShaderKeywords(), ElementsAre("GLOW_ON"));
    EXPECT_EQ(copy->GetKeywordSet(), shared->GetKeywordSet());
    EXPECT_EQ(copy->GetRenderQueue(), 3100);
    // A queue copied as a mere number would fall back to the shader's at this point; that 3100
    // stays shows the copy also knows that the queue was set by hand.
    copy->SetShader(m_Shader);
    EXPECT_EQ(copy->GetRenderQueue(), 3100);
    // A renderer that passes in the copy it already owns gets the same object back, so repeated
    // calls do not pile up copies. Another renderer's ID gets a copy of the copy, and the suffix
    // is added once more.
    EXPECT_EQ(Material::GetInstantiatedMaterial(copy, renderer, true), copy);
    Material* second = Material::GetInstantiatedMaterial(copy, 5678, true);
    EXPECT_STREQ(second->GetName(), "Lamp (Instance) (Instance)");
    EXPECT_NE(copy->GetProperties(), shared->GetProperties());

    // With no material the renderer gets a copy of the default diffuse one, which falls back to the default
    // shader when no "Diffuse" is known.
    Material* diffuse = Material::GetDefaultDiffuseMaterial();
    // SetUp registers only the lamp shader with the mapper, so the lookup of "Diffuse" finds
    // nothing here. The material is made once and handed out again on later calls, hidden and kept
    // out of saving.
    EXPECT_EQ(diffuse->GetShader(), GetDefaultShader());
    EXPECT_EQ(Material::GetDefaultDiffuseMaterial(), diffuse);
    EXPECT_EQ(diffuse->GetHideFlags(), HideFlags::HideAndDontSave);
    EXPECT_EQ(Material::GetInstantiatedMaterial(nullptr, renderer, true)->GetShaderInstanceID(),
              diffuse->GetShaderInstanceID());
}
} // namespace
