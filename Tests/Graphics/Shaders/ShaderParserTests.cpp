/*
 * Tests the shader parser from text to finished shader, and the Program and Pass classes it builds
 * on, with GoogleTest and GoogleMock. Most tests pass a shader text through the Parse helper and
 * read the resulting subshaders, passes, stages, property sheets and messages; a few build
 * ParserSubProgram objects by hand to reach Program::Create directly. A TextLibrary stands in for
 * the registry where a text names another shader, so nested parses run through the same lookup.
 * Property, tag and keyword names become process-wide numbers, so tests compare the numbers and
 * not the spellings. Printed lines and one built-in texture record are shared state too, which is
 * why some tests clear or restore them.
 */
#include "Core/Hashing/MurmurHash.h"
#include "Core/Log/Console.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Device/VertexChannelLayout.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Pass.h"
#include "Graphics/Shaders/Program.h"
#include "Graphics/Shaders/ShaderKeywords.h"
#include "Graphics/Shaders/ShaderParser.h"
#include "Graphics/Shaders/TextureBinding.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <bit>
#include <cstdio>
#include <map>
#include <string>

using namespace Fenwright;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Folds each record into one string of text, "@", line and a trailing "w" for a warning, so a
// single matcher checks all three. A warning without a position reads "No subshaders can run on
// this graphics card@-1w".
std::vector<std::string> Messages(const ShaderErrors& errors)
{
    std::vector<std::string> messages;
    for (const auto& record : errors.GetRecords())
        messages.push_back(record.message + "@" + std::to_string(record.line) + (record.warning ? "w" : ""));
    return messages;
}

// Shader state refers to properties by number, so expected values have to go through the same name
// table as the parser's.
int Prop(std::string_view text)
{
    return FastPropertyName::Init(text);
}

// What is printed to the console while it lives.
class PrintCapture
{
public:
    // The lines are static and outlive each capture, so they are cleared before the printer is
    // installed. Two captures alive together would share one list, and the first to end would
    // remove the printer for both.
    PrintCapture()
    {
        s_Lines.clear();
        SetLogPrinter(Print);
    }
    // Print must not stay installed once the capture is gone. The lines themselves stay until the
    // next capture clears them.
    ~PrintCapture() { SetLogPrinter(nullptr); }
    const std::vector<std::string>& Lines() const { return s_Lines; }

private:
    static void Print(PrintChannel, const char* format, va_list arguments)
    {
        // vsnprintf cuts a longer message to 511 characters and a terminating zero, so an expected
        // line must be shorter than that to match whole.
        char line[512];
        std::vsnprintf(line, sizeof(line), format, arguments);
        s_Lines.emplace_back(line);
    }
    // The printer is a plain function pointer with no object passed to it, so the lines can't be
    // kept in the instance.
    static inline std::vector<std::string> s_Lines;
};

// The default target is the one that runs "!!GLES" programs. Tests take it and switch off one
// capability at a time.
ShaderTarget GLES2()
{
    return ShaderTarget{};
}

// Differs from the default in its renderer kind alone, which is enough for "!!GLES" programs to be
// refused.
ShaderTarget GLES1()
{
    ShaderTarget target;
    target.rendererKind = kRendererGLES1;
    return target;
}

// Shader texts by name, parsed when first asked for, as the shader registry does.
class TextLibrary final : public ShaderLookup
{
public:
    explicit TextLibrary(ShaderTarget target) : m_Target(target) {}

    void Add(std::string name, std::string text) { m_Texts[std::move(name)] = std::move(text); }

    // Returns null for a name without a text, and also for a text that parsed to no shader. The
    // library keeps ownership of what it returns.
    const IntShader* FindShader(std::string_view name) override
    {
        const std::string key(name);
        // A failed parse is stored as a null entry, so a broken text is found here the next time
        // and not parsed again.
        if (auto parsed = m_Shaders.find(key); parsed != m_Shaders.end())
            return parsed->second.get();
        auto text = m_Texts.find(key);
        if (text == m_Texts.end())
            return nullptr;
        // Counted before the parse starts, so nested parses set off by this one are counted as
        // well.
        ++parses;
        ShaderErrors errors;
        // Passing this lets the text's own Fallback, Dependency and UsePass names come back into
        // FindShader. The entry is stored after the parse returns, so a request for the same name
        // in between would start another parse; stopping a cycle is left to ParseShader.
        auto shader = ParseShader(text->second, m_Target, this, errors);
        return (m_Shaders[key] = std::move(shader)).get();
    }

    // Number of texts handed to the parser; answers from the cache and unknown names don't count.
    int parses = 0;

private:
    ShaderTarget m_Target;
    std::map<std::string, std::string> m_Texts;
    std::map<std::string, std::unique_ptr<IntShader>> m_Shaders;
};

// The shader may be null. The errors matter in both cases, since a shader can be produced along
// with warnings.
struct Result
{
    std::unique_ptr<IntShader> shader;
    ShaderErrors errors;
};

// Without a lookup, names of other shaders can't be found. The default maximum is the largest
// 32-bit int, so no subshader is left out for its level of detail.
Result Parse(std::string_view text, ShaderTarget target = GLES2(), ShaderLookup* lookup = nullptr,
             int maximumLOD = 0x7FFFFFFF)
{
    Result result;
    result.shader = ParseShader(text, target, lookup, result.errors, nullptr, maximumLOD);
    return result;
}

// A fixed-function shader of two texture stages: the base texture lit per vertex, then a detail texture.
constexpr const char* kDetailShader = R"shader(
Shader "Test/Detail" {
    Properties {
        _Color ("Main Color", Color) = (1, 0.5, 0.25)
        _MainTex ("Base (RGB)", 2D) = "white" { }
        _Detail ("Detail (RGB)", 2D) = "gray" { }
        _Glow ("Glow", Vector) = (0, 1, 2, 3)
        _Shininess ("Shininess", Range (0.01, 1)) = 0.1
        _Strength ("Strength", Float) = 2
    }
    SubShader {
        Tags { "Queue" = "Transparent+1" "IgnoreProjector" = "TRUE" }
        Pass {
            Name "Base"
            Material { Diffuse [_Color] Ambient [_Color] Shininess [_Shininess] }
            Lighting On
            Blend SrcAlpha OneMinusSrcAlpha
            SetTexture [_MainTex] { constantColor [_Color] combine texture * primary DOUBLE, texture * constant }
            SetTexture [_Detail] { combine previous * texture Double, previous }
        }
    }
}
)shader";

// A shader whose only pass is a GLSL program in two keyword variants; it falls back to the detail shader.
constexpr const char* kFogProgramShader = R"shader(
Shader "Test/FogProgram" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader {
        Pass {
            Tags { "LightMode" = "ForwardBase" }
            Program "vp" {
                SubProgram "gles " {
                    Keywords { }
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    Matrix 0 [glstate_matrix_mvp]
                    Vector 4 [_MainTex_ST]
                    "!!GLES
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }"
                }
                SubProgram "gles " {
                    Keywords { "FOG_ON" }
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    Bind "color" Color
                    Vector 5 [_FogTint]
                    "!!GLES
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; /* fog */ }"
                }
            }
            Program "fp" {
                SubProgram "gles " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES fragment" }
                SubProgram "gles " { Keywords { "FOG_ON" } SetTexture 0 [_MainTex] 2D "!!GLES fragment with fog" }
            }
        }
    }
    Fallback "Test/Detail"
}
)shader";
} // namespace

// Follows one fixed-function text through every layer: tags, pass state, combiners, vertex
// channels and the list of properties used.
TEST(ShaderParserTest, AMultiStageCombinerShader)
{
    // Has to exist before the parse, because the last check of the test is that nothing was logged
    // during it.
    LogCapture log;
    const Result result = Parse(kDetailShader);
    ASSERT_TRUE(result.shader) << ::testing::PrintToString(Messages(result.errors));
    EXPECT_THAT(result.errors.GetRecords(), IsEmpty());
    const IntShader& shader = *result.shader;
    EXPECT_EQ(shader.GetName(), "Test/Detail");
    // Transparent is 3000, and the "+1" in the tag is added to it.
    EXPECT_EQ(shader.GetRenderQueue(), 3001);
    EXPECT_TRUE(shader.GetIgnoreProjector());
    ASSERT_EQ(shader.GetSubShaders().size(), 1u);
    const SubShader& subShader = *shader.GetSubShaders()[0];
    ASSERT_EQ(subShader.GetPassCount(), 1);
    const Pass& pass = *subShader.GetPasses()[0];
    // The text says "Base": pass names are stored in upper case, which matters to whoever looks a
    // pass up by name.
    EXPECT_EQ(pass.GetName(), "BASE");
    // The pass has no LightMode tag; its "Lighting On" makes it a vertex-lit pass, and that in
    // turn gives the subshader its path flag.
    EXPECT_EQ(LightModeOf(pass.GetLightMode()), kLightModeVertex);
    EXPECT_EQ(subShader.GetPathFlags(), kPathVertexLit);
    EXPECT_EQ(shader.GetPathSubShader(kPathClassVertexLit), 0);
    // Minus one means that no subshader serves the path.
    EXPECT_EQ(shader.GetPathSubShader(kPathClassForward), -1);

    const ParserState& state = pass.GetState();
    EXPECT_TRUE(state.lighting);
    EXPECT_EQ(state.blendSrc, kBlendSrcAlpha);
    EXPECT_EQ(state.blendDst, kBlendOneMinusSrcAlpha);
    // A material value given in brackets keeps the number of the property, to be looked up in a
    // property sheet later, and not a colour.
    EXPECT_EQ(state.diffuse.property, Prop("_Color"));
    EXPECT_EQ(state.shininess.property, Prop("_Shininess"));

    const auto& stages = pass.GetTextureStages();
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].texture, Prop("_MainTex"));
    // The part of "combine" before the comma is for colour, the part after it for alpha. DOUBLE
    // belongs to the colour part alone, so the scale is 2 here and 1 in the alpha combiner, whose
    // operands also carry the alpha bit.
    EXPECT_EQ(stages[0].colorCombiner, MakeCombiner(2, kCombinerTexture, kCombinerMultiply, kCombinerPrimary));
    EXPECT_EQ(stages[0].alphaCombiner, MakeCombiner(1, kCombinerTexture | kCombinerAlphaBit, kCombinerMultiply,
                                                    kCombinerConstant | kCombinerAlphaBit));
    EXPECT_EQ(stages[0].constantColor.property, Prop("_Color"));
    EXPECT_EQ(stages[1].texture, Prop("_Detail"));
    EXPECT_EQ(stages[1].colorCombiner, MakeCombiner(2, kCombinerPrevious, kCombinerMultiply, kCombinerTexture));
    // A lone "previous" becomes a replace. The operand that is not written is zero, yet it still
    // gets the alpha bit because this is the alpha half.
    EXPECT_EQ(stages[1].alphaCombiner,
              MakeCombiner(1, kCombinerPrevious | kCombinerAlphaBit, kCombinerReplace, kCombinerAlphaBit));

    // Position, normal for lighting, and the first texture coordinates for both stages.
    EXPECT_EQ(pass.GetChannelMask(), 0u);
    EXPECT_EQ(subShader.GetChannelMask(), 0b1011u);
    // Both stages draw from channel 3, so one set of coordinates in the mesh serves two textures.
    EXPECT_EQ(pass.GetChannelBindings().source[5], 3);
    EXPECT_EQ(pass.GetChannelBindings().source[6], 3);
    // _Color is named three times, by Diffuse, Ambient and constantColor, but is listed once.
    // _Glow and _Strength are declared and not used by the pass, so they are absent.
    EXPECT_THAT(pass.GetUsedProperties(),
                ::testing::UnorderedElementsAre(Prop("_Color"), Prop("_Shininess"), Prop("_MainTex"), Prop("_Detail")));
    EXPECT_TRUE(log.IsEmpty());
}

// Reads the values that the Properties block puts in the shader's sheet, then checks that a copied
// sheet doesn't depend on the original.
TEST(ShaderParserTest, DefaultPropertiesOfEveryKind)
{
    const Result result = Parse(kDetailShader);
    ASSERT_TRUE(result.shader);
    const PropertySheet& sheet = result.shader->GetDefaultProperties();
    EXPECT_TRUE(sheet.IsColorProperty(Prop("_Color")));
    // Three components are written in the text; the fourth is filled with 1. Colours and vectors
    // are stored alike as four floats, and the colour flag tells them apart.
    EXPECT_THAT(*sheet.FindVector(Prop("_Color")), ElementsAre(1, 0.5f, 0.25f, 1));
    EXPECT_FALSE(sheet.IsColorProperty(Prop("_Glow")));
    EXPECT_THAT(*sheet.FindVector(Prop("_Glow")), ElementsAre(0, 1, 2, 3));
    EXPECT_FLOAT_EQ(*sheet.FindFloat(Prop("_Shininess")), 0.1f);
    EXPECT_FLOAT_EQ(*sheet.FindFloat(Prop("_Strength")), 2);

    const TexEnv* texEnv = sheet.FindTexEnv(Prop("_Detail"));
    ASSERT_TRUE(texEnv);
    EXPECT_EQ(texEnv->declaredDimension, kTexDim2D);
    // The default texture is kept as the number of its name, and "gray" is among the names known
    // as built-in.
    EXPECT_EQ(texEnv->defaultTextureName, Prop("gray"));
    EXPECT_TRUE(FastPropertyName::IsBuiltinTexture(texEnv->defaultTextureName));
    EXPECT_TRUE(texEnv->identityMatrix);
    // Each texture property brings companion vectors with it. Without a texture set, scale is 1
    // and offset 0, and the texel size is all ones.
    EXPECT_THAT(*sheet.FindVector(Prop("_Detail_ST")), ElementsAre(1, 1, 0, 0));
    EXPECT_THAT(*sheet.FindVector(Prop("_Detail_TexelSize")), ElementsAre(1, 1, 1, 1));
    // The record points straight at the floats of the _ST vector in the same sheet, so a change to
    // that vector reaches the texture without another lookup.
    EXPECT_EQ(texEnv->scaleOffsetCompanion, sheet.FindVector(Prop("_Detail_ST"))->data());

    // A generated-coordinate texture keeps its mode, and a named matrix makes it no identity.
    const Result generated = Parse(R"(Shader "G" {
        Properties { _Cube ("Cube", Cube) = "" { TexGen CubeReflect Matrix [_Rot] } }
        SubShader { Pass { } } })");
    ASSERT_TRUE(generated.shader);
    const TexEnv* cube = generated.shader->GetDefaultProperties().FindTexEnv(Prop("_Cube"));
    ASSERT_TRUE(cube);
    // With no texture assigned yet, the current dimension equals the declared one.
    EXPECT_EQ(cube->declaredDimension, kTexDimCube);
    EXPECT_EQ(cube->currentDimension, kTexDimCube);
    EXPECT_EQ(cube->texGenMode, 4);
    EXPECT_EQ(cube->matrixName, Prop("_Rot"));
    EXPECT_FALSE(cube->identityMatrix);

    // Copying a sheet has to aim the companion pointer at the copy's own vector. A pointer copied
    // as it stands would still read the shader's defaults, and would dangle once the shader is
    // gone.
    const auto copy = result.shader->MakeProperties();
    ASSERT_TRUE(copy->FindTexEnv(Prop("_Detail")));
    EXPECT_EQ(copy->FindTexEnv(Prop("_Detail"))->scaleOffsetCompanion, copy->FindVector(Prop("_Detail_ST"))->data());
}

// One text gives a two-variant program and borrowed subshaders, so this covers the choice of
// variant and the sharing of passes together.
TEST(ShaderParserTest, AProgramPicksItsVariantByKeywords)
{
    TextLibrary library(GLES2());
    library.Add("Test/Detail", kDetailShader);
    const Result result = Parse(kFogProgramShader, GLES2(), &library);
    ASSERT_TRUE(result.shader) << ::testing::PrintToString(Messages(result.errors));

    // Its own subshader first, then the fall-back's, sharing the fall-back's passes.
    const auto& subShaders = result.shader->GetSubShaders();
    ASSERT_EQ(subShaders.size(), 2u);
    // The library returns the shader it already parsed for the fall-back, which makes it possible
    // to compare pass addresses below.
    const IntShader* detail = library.FindShader("Test/Detail");
    ASSERT_TRUE(detail);
    EXPECT_EQ(subShaders[1]->GetPasses()[0], detail->GetSubShaders()[0]->GetPasses()[0]);
    // Each path gets its own subshader: the ForwardBase program pass is at index 0, and the
    // fall-back's lit pass at index 1 serves vertex lighting.
    EXPECT_EQ(result.shader->GetPathSubShader(kPathClassForward), 0);
    EXPECT_EQ(result.shader->GetPathSubShader(kPathClassVertexLit), 1);

    const Pass& pass = *subShaders[0]->GetPasses()[0];
    const auto& vertex = pass.GetProgram(kProgramVertex);
    ASSERT_TRUE(vertex);
    ASSERT_EQ(vertex->GetVariants().size(), 2u);
    const std::uint64_t fog = std::uint64_t{1} << GetShaderKeywordIndex("FOG_ON");
    // Asked with no keywords, with fog, and with none again: the last call shows that a remembered
    // choice doesn't stick when the keywords change.
    EXPECT_EQ(vertex->GetMatchingSubProgram(0), vertex->GetVariants()[0].get());
    EXPECT_EQ(vertex->GetMatchingSubProgram(fog), vertex->GetVariants()[1].get());
    EXPECT_EQ(vertex->GetMatchingSubProgram(0), vertex->GetVariants()[0].get());
    EXPECT_THAT(vertex->GetVariants()[1]->source.text, ::testing::HasSubstr("/* fog */"));
    ASSERT_TRUE(pass.GetProgram(kProgramFragment));
    EXPECT_EQ(pass.GetProgram(kProgramFragment)->GetMatchingSubProgram(fog)->source.text, "!!GLES fragment with fog");

    // The programs read position, colour and texture coordinates.
    EXPECT_EQ(pass.GetChannelMask(), 0b1101u);
    // _FogTint comes from the fog variant and _MainTex from the fragment program. The built-in
    // glstate_matrix_mvp is bound as well, but it is no property of the pass.
    EXPECT_THAT(pass.GetUsedProperties(),
                ::testing::UnorderedElementsAre(Prop("_MainTex_ST"), Prop("_FogTint"), Prop("_MainTex")));
}

// The expected choices fit a score in which a needed keyword counts 1 when it is on and minus 16
// when it is off; the highest score wins, and the first variant wins a tie.
TEST(ShaderParserTest, VariantScoresFavourWhatIsEnabled)
{
    const Result result = Parse(R"(Shader "V" { SubShader { Pass { Program "vp" {
        SubProgram { Keywords { "A" } "a" }
        SubProgram { Keywords { "B" } "b" }
        SubProgram { Keywords { "A" "B" } "ab" }
        SubProgram { Keywords { "A" } "second a" }
    } } } })");
    ASSERT_TRUE(result.shader);
    const auto& program = result.shader->GetSubShaders()[0]->GetPasses()[0]->GetProgram(kProgramVertex);
    // Four subprograms are written, but "second a" repeats the mask of the first and is dropped.
    ASSERT_EQ(program->GetVariants().size(), 3u);
    const std::uint64_t a = std::uint64_t{1} << GetShaderKeywordIndex("A");
    const std::uint64_t b = std::uint64_t{1} << GetShaderKeywordIndex("B");
    // With nothing on, "a" and "b" both score -16 and "ab" -32, so the first of the tied two is
    // taken.
    EXPECT_EQ(program->GetMatchingSubProgram(0)->source.text, "a");
    EXPECT_EQ(program->GetMatchingSubProgram(b)->source.text, "b");
    // "ab" scores 2 against 1 for each of the single ones. With A alone it would score 1 - 16 =
    // -15 and lose to "a".
    EXPECT_EQ(program->GetMatchingSubProgram(a | b)->source.text, "ab");
    EXPECT_EQ(program->GetMatchingSubProgram(a)->source.text, "a");

    // One keyword that is off outweighs any number that are on.
    const Result wide = Parse(R"(Shader "W" { SubShader { Pass { Program "vp" {
        SubProgram { "none" }
        SubProgram { Keywords { "A" "B" "C" } "abc" }
    } } } })");
    ASSERT_TRUE(wide.shader);
    const auto& either = wide.shader->GetSubShaders()[0]->GetPasses()[0]->GetProgram(kProgramVertex);
    const std::uint64_t c = std::uint64_t{1} << GetShaderKeywordIndex("C");
    // With C off, "abc" scores 2 - 16 = -14, below the 0 of the variant that needs nothing. With
    // all three on it scores 3 and wins.
    EXPECT_EQ(either->GetMatchingSubProgram(a | b)->source.text, "none");
    EXPECT_EQ(either->GetMatchingSubProgram(a | b | c)->source.text, "abc");
}

// Of the subprograms of one keyword mask the first the device can run is kept; variants that need native shadow-map
// comparison are made only where the device has it.
TEST(ShaderParserTest, AProgramKeepsTheFirstRunnableVariantOfEachMask)
{
    // Gives the subprogram one texture in each unit from 0 up to the count, so a count above the
    // target's units makes it unrunnable there.
    auto subProgram = [](std::string text, std::vector<std::string> keywords, int textures = 0) {
        auto parsed = std::make_unique<ParserSubProgram>();
        parsed->text = std::move(text);
        parsed->SetKeywords(keywords);
        for (int unit = 0; unit < textures; ++unit)
            parsed->textureParams.push_back({"_Tex" + std::to_string(unit), unit});
        return parsed;
    };
    ParserProgram parsed;
    parsed.subPrograms.push_back(subProgram("a over the units", {"A"}, 2));
    parsed.subPrograms.push_back(subProgram("a", {"A"}, 1));
    parsed.subPrograms.push_back(subProgram("a again", {"A"}));
    parsed.subPrograms.push_back(subProgram("native", {"SHADOWS_NATIVE"}));
    parsed.subPrograms.push_back(subProgram("depth", {"SHADOWS_DEPTH"}));
    auto texts = [](const Program& program) {
        std::vector<std::string> result;
        for (const auto& variant : program.GetVariants())
            result.push_back(variant->source.text);
        return result;
    };

    // With a single unit, a subprogram that also uses unit 1 can't run.
    ShaderTarget oneUnit;
    oneUnit.textureUnits = 1;
    // Create adds the numbers of the properties it meets to this set; here it is needed for the
    // call but not examined.
    std::set<std::int32_t> used;
    const auto program = Program::Create(parsed, oneUnit, used);
    // The first "a" needs two units and is passed over, the second takes the mask, and "a again"
    // comes too late. "native" is left out because the target lacks native shadow maps.
    EXPECT_THAT(texts(*program), ElementsAre("a", "depth"));
    EXPECT_TRUE(program->IsValid());
    // The answer is worked out by Finalize; before that call it is false even for a program with a
    // shadow variant.
    EXPECT_FALSE(program->HasShadowVariants());
    program->Finalize();
    EXPECT_TRUE(program->HasShadowVariants());

    // Changing this one capability adds the native variant, in the order of the text and without
    // displacing "depth".
    ShaderTarget native = oneUnit;
    native.nativeShadowMaps = true;
    EXPECT_THAT(texts(*Program::Create(parsed, native, used)), ElementsAre("a", "native", "depth"));

    // A program whose only variant the device cannot run is refused.
    ParserProgram tooWide;
    tooWide.subPrograms.push_back(subProgram("wide", {}, 2));
    // Create still returns a program object when nothing can run, so callers must ask IsValid and
    // not test for null.
    const auto refused = Program::Create(tooWide, oneUnit, used);
    EXPECT_TRUE(refused->GetVariants().empty());
    EXPECT_FALSE(refused->IsValid());
}

// A pass takes a program only when every keyword mask has a variant the device runs; otherwise the pass is marked
// broken and keeps no program, even though the program has runnable variants of other masks.
TEST(ShaderParserTest, APassRefusesAProgramWithAMaskTheDeviceCannotRun)
{
    // The keyword doubles as the text, giving every subprogram a mask of its own.
    auto subProgram = [](std::string keyword, int textures) {
        auto parsed = std::make_unique<ParserSubProgram>();
        parsed->text = keyword;
        parsed->SetKeywords(std::vector<std::string>{keyword});
        for (int unit = 0; unit < textures; ++unit)
            parsed->textureParams.push_back({"_Tex" + std::to_string(unit), unit});
        return parsed;
    };
    ShaderTarget oneUnit;
    oneUnit.textureUnits = 1;
    std::set<std::int32_t> used;
    // The round with 1 texture is the control, where both masks can run; with 2, mask B has no
    // runnable variant left.
    for (const int wideTextures : {1, 2})
    {
        ParserProgram parsed;
        parsed.subPrograms.push_back(subProgram("A", 1));
        parsed.subPrograms.push_back(subProgram("B", wideTextures));
        const auto program = Program::Create(parsed, oneUnit, used);
        // Variant A runs in both rounds, so a refusal below can't come from an empty program.
        ASSERT_FALSE(program->GetVariants().empty()) << wideTextures;
        Pass pass(kPassNormal);
        pass.SetProgram(kProgramVertex, program);
        const bool runs = wideTextures <= oneUnit.textureUnits;
        EXPECT_EQ(pass.HasProgramError(), !runs) << wideTextures;
        EXPECT_EQ(pass.GetProgram(kProgramVertex) != nullptr, runs) << wideTextures;
        // An accepted program without bindings reads the position. A refused one adds no channels
        // to the pass.
        EXPECT_EQ(pass.GetChannelMask(), runs ? ChannelBit(kChannelPosition) : 0u) << wideTextures;
    }
}

// A program reads the channels any of its variants reads, and has shadow variants when one names a shadow keyword.
TEST(ShaderParserTest, AProgramReadsWhatAnyVariantReadsAndKnowsItsShadowVariants)
{
    // The last row holds a keyword that starts like the others but doesn't make a variant a shadow
    // variant.
    const struct
    {
        const char* keyword;
        bool shadows;
    } cases[] = {{"SHADOWS_DEPTH", true}, {"SHADOWS_SCREEN", true}, {"SHADOWS_CUBE", true}, {"SHADOWS_OFF", false}};
    for (const auto& [keyword, shadows] : cases)
    {
        ParserProgram parsed;
        // Builds two variants, a plain one that reads the normal and one with the keyword under
        // test that reads the colour.
        for (const int source : {kChannelNormal, kChannelColor})
        {
            auto subProgram = std::make_unique<ParserSubProgram>();
            subProgram->text = "variant";
            subProgram->SetKeywords(std::vector<std::string>{source == kChannelNormal ? "PLAIN" : keyword});
            subProgram->channelBindings.Bind(kChannelPosition, 1, false, nullptr);
            subProgram->channelBindings.Bind(source, source == kChannelNormal ? 3 : 2, false, nullptr);
            parsed.subPrograms.push_back(std::move(subProgram));
        }
        std::set<std::int32_t> used;
        const auto program = Program::Create(parsed, ShaderTarget{}, used);
        ASSERT_EQ(program->GetVariants().size(), 2u) << keyword;
        // Finalize returns the union of the channels. Neither variant reads all three, so a mask
        // taken from a single variant would fail here.
        EXPECT_EQ(program->Finalize(),
                  ChannelBit(kChannelPosition) | ChannelBit(kChannelNormal) | ChannelBit(kChannelColor))
            << keyword;
        EXPECT_EQ(program->HasShadowVariants(), shadows) << keyword;
    }
}

// A keyword that is off costs as much as sixteen that are on, and every bit of the mask counts, those past the
// thirty-second too, in the choice and in its cache.
TEST(ShaderParserTest, AMissingKeywordCostsSixteenOverAllSixtyFourBits)
{
    std::vector<std::string> on;
    for (int keyword = 0; keyword < 16; ++keyword)
        on.push_back("ON" + std::to_string(keyword));
    std::vector<std::string> needed = on;
    needed.push_back("OFF");
    ParserSubProgram probe;
    probe.SetKeywords(on);
    // SetKeywords fills the mask, so a throwaway subprogram gives the sixteen bits without
    // shifting them by hand.
    const std::uint64_t enabled = probe.keywordMask;
    // Sixteen bits means that every name got a number of its own; a shared one would spoil the
    // arithmetic below.
    ASSERT_EQ(std::popcount(enabled), 16);
    // Both keywords must lie in the upper half of the mask, or the rest of the test would pass
    // even if only 32 bits were looked at.
    ASSERT_GE(GetShaderKeywordIndex("OFF"), 32);
    ASSERT_GE(GetShaderKeywordIndex("ON15"), 32);

    // The variant that needs one more than is on ties with the one that needs none: the first of the two wins.
    for (const bool plainFirst : {false, true})
    {
        ParserProgram parsed;
        // Adds the same two variants in either order, so the tie is seen to go by position and not
        // by content.
        for (const bool plain : {plainFirst, !plainFirst})
        {
            auto subProgram = std::make_unique<ParserSubProgram>();
            subProgram->text = plain ? "plain" : "needs off";
            subProgram->SetKeywords(plain ? std::vector<std::string>{} : needed);
            parsed.subPrograms.push_back(std::move(subProgram));
        }
        std::set<std::int32_t> used;
        const auto program = Program::Create(parsed, ShaderTarget{}, used);
        // The longer variant needs seventeen keywords, of which sixteen are on: 16 - 16 = 0, the
        // same as the one that needs none.
        EXPECT_EQ(program->GetMatchingSubProgram(enabled)->source.text, plainFirst ? "plain" : "needs off");
        // Differs from the earlier mask in one bit past the thirty-second. The longer variant now
        // scores 15 - 32 = -17 and plain must win, while a cache keyed on the low half would
        // repeat "needs off" in the second round.
        const std::uint64_t fifteen = enabled & ~(std::uint64_t{1} << GetShaderKeywordIndex("ON15"));
        EXPECT_EQ(program->GetMatchingSubProgram(fifteen)->source.text, "plain") << "the cache holds all 64 bits";
    }
}

// A variant without channel bindings reads the position; one with its own reads only those. Every vector, matrix
// and texture it names is a property the pass uses. Programs in another device's language are left out.
TEST(ShaderParserTest, AVariantReadsItsChannelsAndNamesItsProperties)
{
    ParserProgram parsed;
    // Left without channel bindings on purpose, so that Create has to supply the default.
    auto bare = std::make_unique<ParserSubProgram>();
    bare->text = "bare";
    bare->vectorParams.push_back({"_Tint", 0});
    bare->matrixParams.push_back({"_Warp", 1});
    bare->textureParams.push_back({"_Ramp", 0});
    parsed.subPrograms.push_back(std::move(bare));
    auto coloured = std::make_unique<ParserSubProgram>();
    coloured->text = "coloured";
    coloured->SetKeywords(std::vector<std::string>{"COLOURED"});
    // Binds colour and no position, to show that the default isn't added to a variant with
    // bindings of its own.
    coloured->channelBindings.Bind(kChannelColor, kTargetColor, false, nullptr);
    parsed.subPrograms.push_back(std::move(coloured));
    // The marker at the start of the text tells which language it is in. Each gets its own
    // keyword, so neither can be dropped as a repeated mask.
    for (const auto& [text, keyword] : {std::pair{"!!ARBvp1.0 other", "ARB"}, {"!!GLES for the device", "GLES"}})
    {
        auto foreign = std::make_unique<ParserSubProgram>();
        foreign->text = text;
        foreign->SetKeywords(std::vector<std::string>{keyword});
        parsed.subPrograms.push_back(std::move(foreign));
    }

    std::set<std::int32_t> used;
    const auto program = Program::Create(parsed, GLES2(), used);
    // The bare, the coloured and the GLES text remain, in that order.
    ASSERT_EQ(program->GetVariants().size(), 3u);
    EXPECT_EQ(program->GetVariants()[2]->source.text, "!!GLES for the device");
    const VertexChannelBindings bareChannels(program->GetVariants()[0]->channelBindings);
    EXPECT_EQ(bareChannels.GetSourceForTarget(kTargetVertex), kChannelPosition);
    EXPECT_EQ(bareChannels.GetTargetMask(), 1u << kTargetVertex);
    EXPECT_EQ(VertexChannelBindings(program->GetVariants()[1]->channelBindings).GetSourceMask(),
              ChannelBit(kChannelColor));
    // The exact set: one name from each kind of parameter, and nothing from the variants that name
    // none.
    EXPECT_THAT(used, ::testing::UnorderedElementsAre(Prop("_Tint"), Prop("_Warp"), Prop("_Ramp")));

    // The texts without a marker remain on this target, so two of the four are left.
    EXPECT_THAT(Program::Create(parsed, GLES1(), used)->GetVariants(), ::testing::SizeIs(2))
        << "a GLES text needs the OpenGL ES 2.0 device";
}

// The same text as in the variant test, on a target that can't run its programs, so its own
// subshader drops out.
TEST(ShaderParserTest, WithoutProgramsTheDeviceFallsBack)
{
    // The library must have the same target as the shader under test, since fall-backs are parsed
    // for the library's target.
    TextLibrary library(GLES1());
    library.Add("Test/Detail", kDetailShader);
    const Result result = Parse(kFogProgramShader, GLES1(), &library);
    ASSERT_TRUE(result.shader) << ::testing::PrintToString(Messages(result.errors));
    ASSERT_EQ(result.shader->GetSubShaders().size(), 1u);
    // The fall-back's subshader has moved up to index 0. The queue is now also the fall-back's,
    // while the name stays that of the shader that was asked for.
    EXPECT_EQ(result.shader->GetSubShaders()[0]->GetPasses()[0]->GetName(), "BASE");
    EXPECT_EQ(result.shader->GetRenderQueue(), 3001);
    EXPECT_EQ(result.shader->GetName(), "Test/FogProgram");
}

// Tells a shader that fails by surprise, which earns a warning, from one whose text says it has no
// fall-back.
TEST(ShaderParserTest, NothingToRunGivesNoShader)
{
    // No lookup is given, so the named fall-back is out of reach as well. The message concerns the
    // whole shader and carries -1 for a line.
    const Result warned = Parse(kFogProgramShader, GLES1());
    EXPECT_FALSE(warned.shader);
    EXPECT_THAT(Messages(warned.errors), ElementsAre("No subshaders can run on this graphics card@-1w"));

    std::string silent = kFogProgramShader;
    // The 22 characters are the whole of Fallback "Test/Detail", quotes included. With Off in its
    // place the shader may vanish without a message.
    silent.replace(silent.find("Fallback \"Test/Detail\""), 22, "Fallback Off");
    const Result quiet = Parse(silent, GLES1());
    EXPECT_FALSE(quiet.shader);
    EXPECT_THAT(quiet.errors.GetRecords(), IsEmpty());
}

// Neither a fall-back to itself nor one that isn't found costs the shader its own subshader.
TEST(ShaderParserTest, FallBacksThatCannotBeFound)
{
    const Result self = Parse(R"(Shader "A" { SubShader { Pass { } } Fallback "A" })");
    ASSERT_TRUE(self.shader);
    EXPECT_EQ(self.shader->GetSubShaders().size(), 1u);
    EXPECT_THAT(Messages(self.errors), ElementsAre("can't fallback to the same shader name 'A'@0w"));

    // Unfound names are reported on the console and not in the errors, so they need this capture
    // to be seen.
    const PrintCapture printed;
    const Result missing = Parse(R"(Shader "A" { SubShader { Pass { } } Fallback "Nowhere" Dependency "D" = "Gone" })");
    ASSERT_TRUE(missing.shader);
    EXPECT_EQ(missing.shader->GetSubShaders().size(), 1u);
    EXPECT_THAT(printed.Lines(), ::testing::Contains("Shader 'A': fallback shader 'Nowhere' not found\n"));
    EXPECT_THAT(printed.Lines(), ::testing::Contains("Shader 'A': dependency 'D' shader 'Gone' not found\n"));
}

// A fall-back's subshaders follow the shader's own, in their order, with their level of detail and tags.
TEST(ShaderParserTest, AFallbacksSubShadersComeAfterTheShadersOwn)
{
    TextLibrary library(GLES2());
    library.Add("Base", R"(Shader "Base" {
        SubShader { LOD 300 Tags { "RenderType" = "Stone" } Pass { Name "B1" } }
        SubShader { Pass { Name "B2" } } })");
    library.Add("Top", R"(Shader "Top" { SubShader { Pass { Name "A" } } Fallback "Base" Dependency "D" = "Base" })");
    // Must stand before FindShader, because the lookup is what parses both texts and would print
    // about names it can't find.
    const PrintCapture printed;
    const IntShader* top = library.FindShader("Top");
    ASSERT_TRUE(top);
    EXPECT_THAT(printed.Lines(), IsEmpty());
    const auto& subShaders = top->GetSubShaders();
    ASSERT_EQ(subShaders.size(), 3u);
    std::vector<std::string> names;
    for (const auto& subShader : subShaders)
        names.push_back(subShader->GetPasses()[0]->GetName());
    EXPECT_THAT(names, ElementsAre("A", "B1", "B2"));
    EXPECT_EQ(subShaders[1]->GetLOD(), 300);
    // Tag values are kept as numbers from the same table as the tag names.
    EXPECT_EQ(subShaders[1]->GetTags().at(GetShaderTagID("RenderType")), GetShaderTagID("Stone"));
    // The pass is the same object in both shaders, not a copy, so a change to it would show in
    // either.
    EXPECT_EQ(subShaders[1]->GetPasses()[0], library.FindShader("Base")->GetSubShaders()[0]->GetPasses()[0]);
}

// A falls back to B, while B both uses a pass of A and falls back to A.
TEST(ShaderParserTest, CyclicFallBacksEnd)
{
    TextLibrary library(GLES2());
    library.Add("Cycle/A", R"(Shader "Cycle/A" { SubShader { Pass { Name "A" } } Fallback "Cycle/B" })");
    library.Add("Cycle/B", R"(Shader "Cycle/B" { SubShader { UsePass "Cycle/A/A" } Fallback "Cycle/A" })");
    const IntShader* a = library.FindShader("Cycle/A");
    ASSERT_TRUE(a);
    // B could not use A's pass while A was being parsed, so B has nothing and A keeps its own subshader.
    EXPECT_EQ(a->GetSubShaders().size(), 1u);
    // The library stores A only after its parse, so a request for it from inside B would have been
    // counted as a third parse. Two means that the parser never asked.
    EXPECT_EQ(library.parses, 2);
}

TEST(ShaderParserTest, UsePassTakesNamedPassesOfTheFirstSubShader)
{
    TextLibrary library(GLES2());
    library.Add("Other", R"(Shader "Other" {
        SubShader { Pass { Name "base" Cull Front } Pass { Name "other" } Pass { Name "BASE" Cull Off } }
        SubShader { Pass { Name "base" } }
    })");
    const Result found = Parse(R"(Shader "User" {
        SubShader { UsePass "Other/BASE" Pass { } }
        SubShader { UsePass "Other/base" }
        SubShader { UsePass "NoSlash" }
        SubShader { UsePass "/BASE" }
        SubShader { Pass { } }
    })",
                               GLES2(), &library);
    ASSERT_TRUE(found.shader);
    const auto& subShaders = found.shader->GetSubShaders();
    // The first and the last remain. "Other/base" finds nothing, since stored names are in upper
    // case and the asked name isn't converted; the other two have no usable shader or pass part.
    ASSERT_EQ(subShaders.size(), 2u);
    // Two borrowed passes and one of its own. Taking the second subshader's BASE as well would
    // make four.
    ASSERT_EQ(subShaders[0]->GetPassCount(), 3);
    EXPECT_EQ(subShaders[0]->GetPasses()[0]->GetState().cull, kCullFront);
    EXPECT_EQ(subShaders[0]->GetPasses()[1]->GetState().cull, kCullOff);
    EXPECT_EQ(subShaders[0]->GetPasses()[0], library.FindShader("Other")->GetSubShaders()[0]->GetPasses()[0]);
    // These are errors and not warnings, yet the shader is still made from the other subshaders.
    // The records don't follow the order of the text, where NoSlash comes first.
    EXPECT_THAT(Messages(found.errors),
                ElementsAre("UsePass: unable to separate shader/passname part in '/BASE'@-1",
                            "UsePass: unable to separate shader/passname part in 'NoSlash'@-1"));
}

TEST(ShaderParserTest, QueuesAndLightModes)
{
    // An offset is added to the named queue, as in Overlay: 4000 - 5 = 3995, with a blank allowed
    // before the sign. A value that can't be read, a bare number included, gives 2000, the same as
    // no tag.
    const struct
    {
        const char* tags;
        int queue;
        const char* error;
    } cases[] = {
        {"\"Queue\" = \"Transparent\"", 3000, nullptr},
        {"\"Queue\" = \"transparent+1\"", 3001, nullptr},
        {"\"Queue\" = \"Transparent-100\"", 2900, nullptr},
        {"\"Queue\" = \"Geometry+\"", 2000, "Undefined Queue: 'Geometry+'"},
        {"\"Queue\" = \"2500\"", 2000, "Undefined Queue: '2500'"},
        {"\"Queue\" = \"AlphaTest\"", 2450, nullptr},
        {"\"Queue\" = \"Background\"", 1000, nullptr},
        {"\"Queue\" = \"Overlay -5\"", 3995, nullptr},
        {"\"Queue\" = \"geometry\"", 2000, nullptr},
        {"", 2000, nullptr},
    };
    for (const auto& [tags, queue, error] : cases)
    {
        // A fresh capture for each row, so that messages of an earlier row aren't counted again.
        LogCapture log;
        const Result result = Parse("Shader \"Q\" { SubShader { Tags { " + std::string(tags) + " } Pass { } } }");
        ASSERT_TRUE(result.shader) << tags;
        EXPECT_EQ(result.shader->GetRenderQueue(), queue) << tags;
        // The active subshader's queue and the subshader's own override each report a value they cannot read.
        if (error)
            EXPECT_THAT(log.Errors(), ElementsAre(error, error)) << tags;
        else
            EXPECT_THAT(log.Errors(), IsEmpty()) << tags;
    }

    LogCapture log;
    const Result modes = Parse(R"(Shader "L" { SubShader {
        Pass { Tags { "LightMode" = "vertex" } }
        Pass { Tags { "LightMode" = "Vertexlit" } Lighting On }
        Pass { Tags { "RequireOptions" = "softvegetation" } Lighting On }
        Pass { Tags { "LightMode" = "ShadowCaster" } ColorMaterial AmbientAndDiffuse }
        Pass { Tags { "LightMode" = "ShadowCaster" } }
    } })");
    ASSERT_TRUE(modes.shader);
    const SubShader& subShader = *modes.shader->GetSubShaders()[0];
    // The first caster pass casts; the subshader reads what any of its passes reads.
    EXPECT_EQ(subShader.GetShadowCasterPass(), 3);
    EXPECT_EQ(subShader.GetChannelMask(),
              ChannelBit(kChannelPosition) | ChannelBit(kChannelNormal) | ChannelBit(kChannelColor));
    const auto& passes = subShader.GetPasses();
    // The mode sits in the upper 16 bits and the required options below them. Its name is accepted
    // in lower case.
    EXPECT_EQ(passes[0]->GetLightMode(), std::uint32_t{kLightModeVertex} << 16);
    // An unknown name leaves the mode at 0. "Lighting On" doesn't step in here, unlike in the next
    // pass, which has no LightMode tag at all.
    EXPECT_EQ(passes[1]->GetLightMode(), 0u);
    EXPECT_EQ(passes[2]->GetLightMode(), (std::uint32_t{kLightModeVertex} << 16) | kRequireSoftVegetation);
    EXPECT_TRUE(log.Contains("Invalid lightMode: Vertexlit"));
}

// A subshader that serves no path is still active when it comes first; its flags follow its passes' light modes.
TEST(ShaderParserTest, ASubShadersFlagsFollowItsPassesLightModes)
{
    const Result result = Parse(R"(Shader "M" {
        SubShader { Tags { "IgnoreProjector" = "False" }
            Pass { Tags { "LightMode" = "ShadowCaster" } }
            Pass { Tags { "LightMode" = "ShadowCollector" } }
            Pass { Tags { "LightMode" = "ShadowCollector" } } }
        SubShader { Pass { Tags { "LightMode" = "VertexLMRGBM" } } Pass { Tags { "LightMode" = "ForwardAdd" }
            Program "vp" { SubProgram "gles " { Keywords { "SHADOWS_OFF" } "!!GLES add" } } } }
        SubShader { Pass { Tags { "LightMode" = "ForwardAdd" }
            Program "vp" { SubProgram "gles " { Keywords { "SHADOWS_SCREEN" } "!!GLES add" } } } }
        SubShader { Pass { Tags { "LightMode" = "PrePassFinal" } } }
    })");
    ASSERT_TRUE(result.shader) << ::testing::PrintToString(Messages(result.errors));
    const auto& subShaders = result.shader->GetSubShaders();
    ASSERT_EQ(subShaders.size(), 4u);
    EXPECT_EQ(result.shader->GetActiveSubShaderIndex(), 0);
    EXPECT_FALSE(result.shader->GetIgnoreProjector());
    // Shadow passes are drawn for other passes and serve no rendering path of their own, so these
    // three set no flag.
    EXPECT_EQ(subShaders[0]->GetPathFlags(), 0u);
    EXPECT_EQ(subShaders[0]->GetShadowCasterPass(), 0);
    // Two passes collect shadows; the first of them, at index 1, is taken.
    EXPECT_EQ(subShaders[0]->GetShadowCollectorPass(), 1);
    EXPECT_FALSE(subShaders[0]->HasForwardAddPass());
    EXPECT_EQ(subShaders[1]->GetPathFlags(), std::uint32_t{kPathVertexLitLightmapped});
    EXPECT_EQ(subShaders[1]->GetShadowCollectorPass(), -1);
    EXPECT_TRUE(subShaders[1]->HasForwardAddPass());
    // The additive pass has a program, but its keyword is SHADOWS_OFF, which doesn't count as a
    // shadow variant. SHADOWS_SCREEN in the next subshader does.
    EXPECT_FALSE(subShaders[1]->ForwardAddUsesShadows());
    EXPECT_EQ(subShaders[2]->GetPathFlags(), 0u);
    EXPECT_TRUE(subShaders[2]->ForwardAddUsesShadows());
    // A final pass alone sets the flag, but the path still isn't served, as the last check shows.
    EXPECT_EQ(subShaders[3]->GetPathFlags(), std::uint32_t{kPathLightPrePass});
    EXPECT_EQ(result.shader->GetPathSubShader(kPathClassVertexLitLightmapped), 1);
    EXPECT_EQ(result.shader->GetPathSubShader(kPathClassLightPrePass), -1);
}

TEST(ShaderParserTest, EachPathTakesTheFirstSubShaderThatServesIt)
{
    // Both values are pasted between the quotes of a LightMode tag. The first row uses this to
    // close its tag and open another pass, so its second subshader has Vertex and ForwardBase
    // together, and that pair doesn't serve the forward path. An Always pass serves vertex
    // lighting and forward both.
    const struct
    {
        const char* first;
        const char* second;
        int vertexLit;
        int lightmapped;
        int forward;
        int prePass;
    } cases[] = {
        {"Vertex", "Vertex\" } } Pass { Tags { \"LightMode\" = \"ForwardBase", 0, -1, -1, -1},
        {"ForwardBase", "Vertex", 1, -1, 0, -1},
        {"Vertex", "VertexLM", 0, 1, -1, -1},
        {"Always", "ForwardBase", 0, -1, 0, -1},
        {"PrePassBase", "Vertex", 1, -1, -1, 0},
        {"Vertex", "PrePassFinal", 0, -1, -1, -1},
    };
    for (const auto& [first, second, vertexLit, lightmapped, forward, prePass] : cases)
    {
        const Result result = Parse("Shader \"P\" { SubShader { Pass { Tags { \"LightMode\" = \"" + std::string(first) +
                                    "\" } } } SubShader { Pass { Tags { \"LightMode\" = \"" + second + "\" } } } }");
        ASSERT_TRUE(result.shader) << first << " " << second;
        EXPECT_EQ(result.shader->GetPathSubShader(kPathClassVertexLit), vertexLit) << first << " " << second;
        EXPECT_EQ(result.shader->GetPathSubShader(kPathClassVertexLitLightmapped), lightmapped) << first;
        EXPECT_EQ(result.shader->GetPathSubShader(kPathClassForward), forward) << first << " " << second;
        EXPECT_EQ(result.shader->GetPathSubShader(kPathClassLightPrePass), prePass) << first << " " << second;
    }
}

// The vertex channels a fixed-function pass reads follow the coordinate generation of its textures: generated from
// normals, from positions alone, or read from the first texture coordinates; bound channels feed each stage whose
// texture generates none.
TEST(ShaderParserTest, ThePassReadsTheChannelsItsTexturesCoordinatesComeFrom)
{
    constexpr std::uint32_t kPosition = ChannelBit(kChannelPosition);
    constexpr std::uint32_t kNormal = ChannelBit(kChannelNormal);
    constexpr std::uint32_t kUV = ChannelBit(kChannelUV0);
    // The table pairs the texture's coordinate mode with the pass's bindings. EyeLinear is
    // expected to read the same channels as no mode at all, and a SphereMap texture under bindings
    // without a normal reads the position alone.
    const struct
    {
        const char* texGen;
        const char* bindings;
        std::uint32_t mask;
    } cases[] = {
        {"", "", kPosition | kUV},
        {"TexGen SphereMap", "", kPosition | kNormal},
        {"TexGen CubeReflect", "", kPosition | kNormal},
        {"TexGen CubeNormal", "", kPosition | kNormal},
        {"TexGen ObjectLinear", "", kPosition},
        {"TexGen EyeLinear", "", kPosition | kUV},
        {"", "BindChannels { Bind \"vertex\", Vertex Bind \"texcoord\", TexCoord }", kPosition | kUV},
        {"TexGen SphereMap", "BindChannels { Bind \"vertex\", Vertex Bind \"texcoord\", TexCoord }", kPosition},
        // Bindings of its own always read the position too.
        {"", "BindChannels { Bind \"texcoord\", TexCoord }", kPosition | kUV},
        {"", "BindChannels { Bind \"normal\", Normal }", kPosition | kNormal},
    };
    for (const auto& [texGen, bindings, mask] : cases)
    {
        const Result result =
            Parse("Shader \"C\" { Properties { _Env (\"e\", 2D) = \"\" { " + std::string(texGen) +
                  " } } SubShader { Pass { " + bindings + " SetTexture [_Env] { combine texture } } } }");
        ASSERT_TRUE(result.shader) << texGen << bindings << ::testing::PrintToString(Messages(result.errors));
        EXPECT_EQ(result.shader->GetSubShaders()[0]->GetChannelMask(), mask) << texGen << " " << bindings;
    }

    // With a vertex program, a binding to every texture unit is left to the program, which reads its own channels.
    const Result programmed =
        Parse("Shader \"V\" { SubShader { Pass { BindChannels { Bind \"vertex\", Vertex Bind \"texcoord\", TexCoord } "
              "Program \"vp\" { SubProgram \"gles \" { Bind \"normal\" Normal \"!!GLES vertex\" } } } } }");
    ASSERT_TRUE(programmed.shader) << ::testing::PrintToString(Messages(programmed.errors));
    // The texture coordinates named in BindChannels are missing from the mask, while the normal
    // was added by the subprogram's own binding.
    EXPECT_EQ(programmed.shader->GetSubShaders()[0]->GetChannelMask(), kPosition | kNormal);

    // A fragment program without a vertex program reads texture coordinates for its textures, as stages do.
    const struct
    {
        const char* texGen;
        std::uint32_t mask;
    } fragmentOnly[] = {{"", kPosition | kUV}, {"TexGen SphereMap", kPosition | kNormal}};
    for (const auto& [texGen, mask] : fragmentOnly)
    {
        // The texture sits in unit 1 with nothing in unit 0, so the channels must follow the
        // texture and not the first unit.
        const Result result = Parse("Shader \"F\" { Properties { _Env (\"e\", 2D) = \"\" { " + std::string(texGen) +
                                    " } } SubShader { Pass { Program \"fp\" { SubProgram \"gles \" { "
                                    "SetTexture 1 [_Env] 2D \"!!GLES fragment\" } } } } }");
        ASSERT_TRUE(result.shader) << texGen << ::testing::PrintToString(Messages(result.errors));
        EXPECT_EQ(result.shader->GetSubShaders()[0]->GetChannelMask(), mask) << texGen;
    }
}

TEST(ShaderParserTest, TheLevelOfDetailChoosesTheActiveSubShader)
{
    const std::string text =
        R"(Shader "LOD" { SubShader { LOD 200 Tags { "Queue" = "Overlay" "RenderType" = "Glass" } Pass { } }
                          SubShader { LOD 100 Tags { "RenderType" = "Stone" } Pass { } } })";
    // The cap equals the second subshader's level, so that one may still take part, and 200 may
    // not.
    const Result capped = Parse(text, GLES2(), nullptr, 100);
    ASSERT_TRUE(capped.shader);
    EXPECT_EQ(capped.shader->GetActiveSubShaderIndex(), 1);
    EXPECT_EQ(capped.shader->GetRenderQueue(), 2000);
    // The queue of a given subshader can be read even when that subshader isn't active.
    EXPECT_EQ(capped.shader->GetSubShaderQueue(0), 4000);

    const Result full = Parse(text);
    EXPECT_EQ(full.shader->GetActiveSubShaderIndex(), 0);
    EXPECT_EQ(full.shader->GetRenderQueue(), 4000);

    // The shader's own maximum, when set, stands in for the global one.
    const Result own = Parse(text);
    // Setting the maximum comes first, since Resolve is what chooses the subshader again from the
    // limits it finds.
    own.shader->SetMaximumLOD(100);
    own.shader->Resolve(0x7FFFFFFF);
    EXPECT_EQ(own.shader->GetActiveSubShaderIndex(), 1);

    // When none may take part the first is active, for no path.
    const Result none = Parse(text, GLES2(), nullptr, 50);
    ASSERT_TRUE(none.shader);
    EXPECT_EQ(none.shader->GetActiveSubShaderIndex(), 0);
    EXPECT_EQ(none.shader->GetPathSubShader(kPathClassVertexLit), -1);
    EXPECT_EQ(none.shader->GetPathSubShader(kPathClassForward), -1);

    // A tag's value comes from the active subshader, or from the first subshader that has the tag.
    const int queue = GetShaderTagID("Queue");
    const int type = GetShaderTagID("RenderType");
    const int missing = GetShaderTagID("Missing");
    // The raw pointers are good for this test because capped and full own the shaders to its end.
    // Asked for the active subshader alone, Queue gives -1, as the one with level 100 has no such
    // tag.
    const struct
    {
        const IntShader* shader;
        int tag;
        bool activeOnly;
        int value;
    } cases[] = {
        {capped.shader.get(), type, true, GetShaderTagID("Stone")},
        {capped.shader.get(), type, false, GetShaderTagID("Glass")},
        {capped.shader.get(), queue, true, -1},
        {capped.shader.get(), queue, false, GetShaderTagID("Overlay")},
        {full.shader.get(), type, true, GetShaderTagID("Glass")},
        {full.shader.get(), missing, false, -1},
    };
    for (const auto& [shader, tag, activeOnly, value] : cases)
        EXPECT_EQ(shader->GetTagValue(tag, activeOnly), value) << GetShaderTagName(tag) << " " << activeOnly;
}

TEST(ShaderParserTest, AnUnsupportedShadowPassMovesBehindTheCountedPasses)
{
    // Three of the four passes have GLES programs, and the target given below can't run them.
    const Result result = Parse(R"(Shader "S" { SubShader {
        Pass { Tags { "LightMode" = "ShadowCaster" } Program "vp" { SubProgram "gles " { "!!GLES caster" } } }
        Pass { Name "Lit" }
        Pass { Tags { "LightMode" = "VertexLMRGBM" } Program "vp" { SubProgram "gles " { "!!GLES rgbm" } } }
        Pass { Tags { "LightMode" = "ShadowCollector" } Program "vp" { SubProgram "gles " { "!!GLES collect" } } }
    } })",
                                GLES1());
    ASSERT_TRUE(result.shader) << ::testing::PrintToString(Messages(result.errors));
    const SubShader& subShader = *result.shader->GetSubShaders()[0];
    // Four passes are written, three are held and one is counted. Code that draws must stop at
    // GetPassCount, because what lies beyond it can't run here.
    EXPECT_EQ(subShader.GetPassCount(), 1);
    ASSERT_EQ(subShader.GetPasses().size(), 3u);
    // Lit was second in the text and has moved to the front, so pass indices don't match the text
    // once passes are dropped or moved.
    EXPECT_EQ(subShader.GetPasses()[0]->GetName(), "LIT");
    // The caster and the collector still have the right tags but no runnable program, so neither
    // is offered.
    EXPECT_EQ(subShader.GetShadowCasterPass(), -1);
    EXPECT_EQ(subShader.GetShadowCollectorPass(), -1);
}

TEST(ShaderParserTest, BlendingTheDeviceLacksDropsTheSubShader)
{
    // BlendOp Max needs what is switched off here, while Sub with separate alpha factors in the
    // second subshader does not.
    ShaderTarget target;
    target.blendMinMax = false;
    const Result result = Parse(
        R"(Shader "B" { SubShader { Pass { BlendOp Max } } SubShader { Pass { BlendOp Sub Blend One One, Zero One } } Fallback Off })",
        target);
    ASSERT_TRUE(result.shader);
    ASSERT_EQ(result.shader->GetSubShaders().size(), 1u);
    EXPECT_EQ(result.shader->GetSubShaders()[0]->GetPasses()[0]->GetState().blendOp, 1);
    // Added on top of the missing min and max. The pass uses neither of those, so the separate
    // alpha factors alone decide.
    target.separateAlphaBlend = false;
    EXPECT_FALSE(Parse(R"(Shader "B" { SubShader { Pass { Blend One One, Zero One } } Fallback Off })", target).shader);

    // Without colour blend factors, a factor that reads a colour drops the pass; alpha factors do not.
    ShaderTarget plain;
    plain.colorBlendFactors = false;
    // The side matters: SrcColor is refused as a source factor and DstColor as a destination
    // factor, whereas "DstColor Zero" and "One SrcColor" are accepted.
    const struct
    {
        const char* blend;
        bool supported;
    } cases[] = {
        {"SrcColor Zero", false},
        {"OneMinusSrcColor Zero", false},
        {"One DstColor", false},
        {"One OneMinusDstColor", false},
        {"DstColor Zero", true},
        {"One SrcColor", true},
        {"SrcAlpha OneMinusSrcAlpha", true},
    };
    for (const auto& [blend, supported] : cases)
    {
        const Result parsed =
            Parse("Shader \"B\" { SubShader { Pass { Blend " + std::string(blend) + " } } Fallback Off }", plain);
        EXPECT_EQ(parsed.shader != nullptr, supported) << blend;
    }
    // Switched back on so that the missing subtraction is the one thing that can drop the pass.
    plain.colorBlendFactors = true;
    plain.blendSubtract = false;
    EXPECT_FALSE(Parse(R"(Shader "B" { SubShader { Pass { BlendOp RevSub } } Fallback Off })", plain).shader);
}

// Each device capability a pass needs drops it, and with it its subshader, when the device lacks it.
TEST(ShaderParserTest, APassNeedsEachCapabilityItUses)
{
    // Some rows are controls that must pass: separate alpha support isn't needed when the alpha
    // factors equal the colour ones, and a value of 1 for nonPowerOfTwoRenderTextures is enough
    // for a grab. The last row shows that alpha factors are checked for colour sources too.
    const struct
    {
        const char* pass;
        void (*lack)(ShaderTarget&);
        bool supported;
    } cases[] = {
        {"GrabPass { }", [](ShaderTarget& t) { t.renderTextures = false; }, false},
        {"GrabPass { }", [](ShaderTarget& t) { t.nonPowerOfTwoRenderTextures = 0; }, false},
        {"GrabPass { }", [](ShaderTarget& t) { t.nonPowerOfTwoRenderTextures = 1; }, true},
        {"Pass { BlendOp Sub }", [](ShaderTarget& t) { t.blendSubtract = false; }, false},
        {"Pass { BlendOp Min }", [](ShaderTarget& t) { t.blendMinMax = false; }, false},
        {"Pass { BlendOp Max }", [](ShaderTarget& t) { t.blendMinMax = true; }, true},
        {"Pass { BlendOp Add, Sub }", [](ShaderTarget& t) { t.separateAlphaBlend = false; }, false},
        {"Pass { Blend One Zero, Zero Zero }", [](ShaderTarget& t) { t.separateAlphaBlend = false; }, false},
        {"Pass { Blend One Zero, One One }", [](ShaderTarget& t) { t.separateAlphaBlend = false; }, false},
        {"Pass { Blend One Zero, One Zero }", [](ShaderTarget& t) { t.separateAlphaBlend = false; }, true},
        {"Pass { Blend One Zero, SrcColor Zero }", [](ShaderTarget& t) { t.colorBlendFactors = false; }, false},
    };
    for (const auto& [pass, lack, supported] : cases)
    {
        // Every row starts from the full default target, so a single capability is missing at a
        // time.
        ShaderTarget target;
        lack(target);
        // With the fall-back off and one pass in one subshader, a null shader means that this pass
        // was refused.
        const Result parsed = Parse("Shader \"N\" { SubShader { " + std::string(pass) + " } Fallback Off }", target);
        EXPECT_EQ(parsed.shader != nullptr, supported) << pass;
    }
}

// A pass without programs hashes its own identity and the two words of the keywords, with the hash's fixed seed.
TEST(ShaderParserTest, AStateHashCoversThePassAndBothKeywordWords)
{
    const Result result = Parse(R"(Shader "H" { SubShader { Pass { } } })");
    ASSERT_TRUE(result.shader);
    const Pass& pass = *result.shader->GetSubShaders()[0]->GetPasses()[0];
    ShaderKeywordSet keywords;
    // Keyword 3 lands in the first 32-bit word and keyword 40 in the second, as bit 8, so leaving
    // either word out would change the hash.
    keywords.Enable(3);
    keywords.Enable(40);
    // Mirrors the bytes that are hashed. The pass goes in by address, so the value holds within
    // one run and can't be stored.
    struct
    {
        std::uintptr_t pass;
        std::uint32_t low;
        std::uint32_t high;
    } identity{reinterpret_cast<std::uintptr_t>(&pass), keywords.GetWord(0), keywords.GetWord(1)};
    // An 8-byte pointer and two 4-byte words leave no padding; padding bytes would have no fixed
    // value and would make the hash vary.
    static_assert(sizeof(identity) == 16);
    const PropertySheet properties;
    EXPECT_EQ(pass.ComputeStateHash(keywords, properties),
              MurmurHash2(std::as_bytes(std::span(&identity, 1)), 0x9747b28c));
}

TEST(ShaderParserTest, GrabPassesNameTheirTexture)
{
    const Result result = Parse(R"(Shader "G" { SubShader { GrabPass { } GrabPass { "_Behind" Name "grab" } } })");
    ASSERT_TRUE(result.shader);
    const auto& passes = result.shader->GetSubShaders()[0]->GetPasses();
    EXPECT_EQ(passes[0]->GetKind(), kPassGrab);
    // A grab without a texture name is marked by -1, which isn't a property number.
    EXPECT_EQ(passes[0]->GetGrabTextureName(), -1);
    EXPECT_EQ(passes[1]->GetGrabTextureName(), Prop("_Behind"));
    EXPECT_EQ(passes[1]->GetName(), "GRAB");
}

// A stage that names a matrix property binds its texture with that matrix in place of the texture's own.
TEST(ShaderParserTest, AStagesMatrixPropertyTransformsItsTexture)
{
    // The first stage names a matrix and the second doesn't, though both bind the same texture.
    const Result result = Parse(R"(Shader "M" { Properties { _MainTex ("t", 2D) = "white" { } }
        SubShader { Pass { SetTexture [_MainTex] { Matrix [_Rot] combine texture } SetTexture [_MainTex] { combine previous } } } })");
    ASSERT_TRUE(result.shader);
    const Pass& pass = *result.shader->GetSubShaders()[0]->GetPasses()[0];
    ASSERT_EQ(pass.GetTextureStages().size(), 2u);
    const auto sheet = result.shader->MakeProperties();
    // A quarter turn about the z axis, which can't be mistaken for the identity.
    std::vector<float> rotation(16, 0.0f);
    rotation[1] = 1.0f;
    rotation[4] = -1.0f;
    rotation[10] = 1.0f;
    rotation[15] = 1.0f;
    // The matrix is stored as a plain array of sixteen floats under the property's number.
    sheet->SetArray(Prop("_Rot"), rotation);

    TextureBinding binding;
    // The stage without a matrix goes first. Both stages may end up at the same shared record, and
    // the other stage leaves its matrix name there.
    PrepareTexEnvBinding(pass.GetStageTexEnv(pass.GetTextureStages()[1], *sheet), Prop("_MainTex"), *sheet, binding);
    EXPECT_TRUE(binding.IsIdentityMatrix());
    // With no texture of its own the stage finds the device's white record, which keeps the matrix name until reset.
    TexEnv& found = pass.GetStageTexEnv(pass.GetTextureStages()[0], *sheet);
    PrepareTexEnvBinding(found, Prop("_MainTex"), *sheet, binding);
    EXPECT_FALSE(binding.IsIdentityMatrix());
    EXPECT_EQ(std::vector<float>(binding.matrix.begin(), binding.matrix.end()), rotation);
    // The record is shared by the whole process. Left as it is, it would make later tests see a
    // matrix on a plain white texture.
    found.matrixName = -1;
    found.identityMatrix = true;
}

TEST(ShaderParserTest, AByteOrderMarkIsSkipped)
{
    // The three bytes are the UTF-8 byte order mark that some editors write at the start of a
    // file. The grammar expects the word Shader first.
    const Result result = Parse("\xEF\xBB\xBF" + std::string(kDetailShader));
    ASSERT_TRUE(result.shader);
    EXPECT_EQ(result.shader->GetName(), "Test/Detail");
}

// Separates the two ways to fail: a text the grammar can't read, and one that it reads but whose
// content is invalid.
TEST(ShaderParserTest, ABrokenShaderSaysWhereItBroke)
{
    std::string broken = kDetailShader;
    // The 11 characters are the length of "Lighting On"; no line is added, so the line number
    // below still fits the original text.
    broken.replace(broken.find("Lighting On"), 11, "Lighting Maybe");
    std::unique_ptr<ParserShader> tree;
    ShaderErrors errors;
    EXPECT_FALSE(ParseShader(broken, GLES2(), nullptr, errors, &tree));
    EXPECT_FALSE(tree);
    EXPECT_THAT(Messages(errors), ElementsAre("Parse error: syntax error@16"));

    // Errors that do not stop the grammar still leave no shader, but the tree is handed out.
    std::string invalid = kDetailShader;
    invalid.replace(invalid.find("Lighting On"), 11, "BindChannels { Bind \"normal\", color }");
    EXPECT_FALSE(ParseShader(invalid, GLES2(), nullptr, errors, &tree));
    EXPECT_TRUE(tree);
    // The same errors object was used before, and the earlier syntax error is gone: each parse
    // starts with an empty list. The numbers are the channel and the target, here normal (1) bound
    // to colour (2).
    EXPECT_THAT(Messages(errors), ElementsAre("Invalid channel binding (1 to 2)@0"));
}
