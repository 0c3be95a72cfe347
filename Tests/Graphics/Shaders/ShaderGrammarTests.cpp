/*
 * Parses short shader texts and compares the resulting tree, or the errors recorded beside it,
 * with expected values. A statement meant for a pass is first wrapped into a minimal shader, the
 * text is parsed into a tree with its error list, and the pass under test is then fetched by
 * subshader and pass index. Two kinds of failure are told apart: a syntax error leaves no tree,
 * while a bad channel binding or a duplicate program is recorded and the tree stands. Names of
 * tags and properties are compared as integer IDs, so expected values go through the same lookups
 * as the parser's.
 */
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/ShaderGrammar.h"
#include "Graphics/Shaders/ShaderKeywords.h"
#include "Graphics/Shaders/ShaderParser.h"

#include <gmock/gmock.h>

#include <string>

using namespace Fenwright;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace
{
// Flattens the records, in the order they were made, into "message@line", with a "w" appended for
// a warning. A test can so check text, line, severity, order and count in one ElementsAre; an
// expected string without the "w" also states that the record is an error.
std::vector<std::string> Messages(const ShaderErrors& errors)
{
    std::vector<std::string> messages;
    for (const auto& record : errors.GetRecords())
        messages.push_back(record.message + "@" + std::to_string(record.line) + (record.warning ? "w" : ""));
    return messages;
}

// Keeps the errors next to the tree because either can be present without the other being empty: a
// null tree comes with its syntax error, and a usable tree may still carry recorded errors. The
// unique_ptr makes it move-only.
struct Parsed
{
    std::unique_ptr<ParserShader> tree;
    ShaderErrors errors;
};

// The renderer decides which subprograms survive the parse. With the default, a "gles " subprogram
// is kept and an "opengl " one is skipped, so tests that don't name a renderer rely on GLES 2 for
// the number of subprograms they find.
Parsed Parse(std::string_view text, int renderer = kRendererGLES2)
{
    Parsed parsed;
    parsed.tree = ParseShaderText(text, renderer, parsed.errors);
    return parsed;
}

// Casts without looking at the kind, so use it only where the text has an ordinary pass; grab and
// use passes are other types and need their own cast. An index out of range throws through at().
// The reference points into the tree, so the Parsed object must outlive it.
const ParserPass& PassOf(const ParserShader& tree, std::size_t subShader, std::size_t pass)
{
    return static_cast<const ParserPass&>(*tree.subShaders.at(subShader)->passes.at(pass));
}

std::string WrapPass(std::string_view passBody)
{
    return "Shader \"T\" { SubShader { Pass { " + std::string(passBody) + " } } }";
}

// Serves keys and values alike, since both are stored as IDs from the same lookup. Case does not
// matter: "LIGHTMODE" gives the ID of "LightMode".
int Tag(std::string_view text)
{
    return GetShaderTagID(text);
}
// Gives the ID that a value holds when the text names a property in brackets instead of a number,
// as "[_Cutoff]" does.
int Prop(std::string_view text)
{
    return FastPropertyName::Init(text);
}
} // namespace

// The type follows the form of the default as well as the declared word, and the values land in
// four slots whose meaning depends on the type. The list is checked by position, so adding a
// property to the middle of the text shifts the later indexes.
TEST(ShaderGrammarTest, PropertiesOfEveryKind)
{
    const Parsed parsed = Parse(R"(
        Shader "Props" {
            Properties {
                _Color ("Main Color", Color) = (1, 0, 0)
                _Offset ("Offset", Vector) = (1, 2, 3, 4)
                _Wide ("Wide float", Float) = (5, 6, 7, 8)
                _Shine ("Shininess", Float) = 0.25
                _Cutoff ("Cutoff", Range (0.1, 0.9)) = 0.5
                [HideInInspector] [Foo] _MainTex ("Base", 2D) = "white" { TexGen SphereMap Matrix [_Rot] LightmapMode }
                _Cube ("Cube", Cube) = "" { 2D }
                [hideininspector] _Hidden ("Hidden", Float) = 1
                [Foo] _Shown ("Shown", Float) = 1
            }
            SubShader { Pass { } }
        })");
    ASSERT_TRUE(parsed.tree) << ::testing::PrintToString(Messages(parsed.errors));
    const auto& p = parsed.tree->properties;
    ASSERT_EQ(p.size(), 9u);
    EXPECT_EQ(p[0].type, kPropertyColor);
    // Only three components are written; the missing alpha becomes 1, not 0.
    EXPECT_THAT(p[0].values, ElementsAre(1, 0, 0, 1));
    EXPECT_EQ(p[0].description, "Main Color");
    EXPECT_EQ(p[1].type, kPropertyVector);
    EXPECT_THAT(p[1].values, ElementsAre(1, 2, 3, 4));
    // Declared as Float, yet four values in parentheses make it a vector; the same word with a
    // plain number, as for _Shine, stays a float.
    EXPECT_EQ(p[2].type, kPropertyVector);
    EXPECT_EQ(p[3].type, kPropertyFloat);
    EXPECT_FLOAT_EQ(p[3].values[0], 0.25f);
    EXPECT_EQ(p[4].type, kPropertyRange);
    // A range stores its default first, then the lower and upper limit: "Range (0.1, 0.9)) = 0.5"
    // becomes 0.5, 0.1, 0.9 and an unused 0.
    EXPECT_THAT(p[4].values, ElementsAre(0.5f, 0.1f, 0.9f, 0));
    EXPECT_EQ(p[5].type, kPropertyTexture);
    // The unknown attribute [Foo] adds no flag and causes no error, even beside a known one.
    // Attribute names ignore case, as _Hidden shows further down with [hideininspector].
    EXPECT_EQ(p[5].flags, kPropertyHideInInspector);
    EXPECT_EQ(p[5].dimension, kTexDim2D);
    EXPECT_EQ(p[5].texGenMode, 1);
    EXPECT_EQ(p[5].texGenMatrix, "_Rot");
    EXPECT_EQ(p[5].defaultTexture, "white");
    EXPECT_EQ(p[6].dimension, kTexDimCube);
    // A property that is no texture still has a dimension field, which holds the value for any
    // dimension.
    EXPECT_EQ(p[3].dimension, kTexDimAny);
    EXPECT_EQ(p[7].flags, kPropertyHideInInspector);
    EXPECT_EQ(p[8].flags, 0);
}

// Covers one statement of nearly every kind in a single pass, so the fields must not disturb one
// another. The last binding is invalid on purpose: it must be reported without costing the tree or
// the two valid bindings.
TEST(ShaderGrammarTest, StateStatementsSetTheirFields)
{
    const Parsed parsed = Parse(WrapPass(R"(
        Name "base"
        ZTest Always ZWrite Off Cull Front Lighting On SeparateSpecular On AlphaToMask True
        AlphaTest Greater [_Cutoff]
        Blend SrcAlpha OneMinusSrcAlpha, One Zero
        BlendOp RevSub, Max
        ColorMask RGB
        ColorMaterial AmbientAndDiffuse
        Offset -1, -2.5
        Color (1, [_Gray], 0)
        Material { Diffuse [_Tint] Shininess 0.7 Emission (0, 0, 1, 1) }
        Fog { Mode Linear Color (1, 1, 1, 0) Range 10, [_FarFog] Density 0.5 }
        Stencil { Ref 2 ReadMask 300 WriteMask 7 Comp NotEqual Pass Replace ZFailBack IncrWrap CompFront Less }
        BindChannels { Bind "vertex", vertex Bind "texcoord", texcoord0 Bind "normal", texcoord }
    )"));
    ASSERT_TRUE(parsed.tree) << ::testing::PrintToString(Messages(parsed.errors));
    const ParserState& s = PassOf(*parsed.tree, 0, 0).state;
    // Pass names are stored in upper case, whatever the text used.
    EXPECT_EQ(s.name, "BASE");
    EXPECT_EQ(s.zTest, kCompareAlways);
    EXPECT_FALSE(s.zWrite);
    EXPECT_EQ(s.cull, kCullFront);
    EXPECT_TRUE(s.lighting);
    EXPECT_TRUE(s.separateSpecular);
    EXPECT_TRUE(s.alphaToMask);
    EXPECT_EQ(s.alphaTest, kCompareGreater);
    // A bracketed name is stored as the property's ID with a literal part of 0; a plain number
    // goes through Literal instead. Both forms fit the same field, so a comparison must cover both
    // parts.
    EXPECT_EQ(s.alphaTestRef, (FloatVal{0, Prop("_Cutoff")}));
    // The pair before the comma sets the colour factors and the pair after it the alpha factors,
    // so the four fields differ here. BlendOp splits in the same way.
    EXPECT_EQ(std::vector<int>({s.blendSrc, s.blendDst, s.blendSrcAlpha, s.blendDstAlpha}),
              std::vector<int>({5, 10, 1, 0}));
    EXPECT_EQ(s.blendOp, 2);
    EXPECT_EQ(s.blendOpAlpha, 4);
    // All channels together are 15, the seed value, so RGB without alpha is 14: alpha is the
    // lowest bit.
    EXPECT_EQ(s.colorMask, 14);
    EXPECT_EQ(s.colorMaterial, kColorMaterialAmbientAndDiffuse);
    EXPECT_FLOAT_EQ(s.offsetFactor, -1);
    EXPECT_FLOAT_EQ(s.offsetUnits, -2.5f);
    EXPECT_EQ(s.color.components[0], FloatVal::Literal(1));
    // A vector can mix sources: here the second component reads a property while its neighbours
    // are literals. The -1 in the vector's own property field below says that no single property
    // supplies the whole of it.
    EXPECT_EQ(s.color.components[1], (FloatVal{0, Prop("_Gray")}));
    EXPECT_EQ(s.color.components[3], FloatVal::Literal(1));
    EXPECT_EQ(s.color.property, -1);
    EXPECT_EQ(s.diffuse.property, Prop("_Tint"));
    // When one property supplies the whole colour, the components are literal zeros, not the seed
    // colour's alpha of 1.
    EXPECT_EQ(s.diffuse.components[0], FloatVal::Literal(0));
    EXPECT_EQ(s.shininess, FloatVal::Literal(0.7f));
    EXPECT_EQ(s.emission, VectorVal::Literal(0, 0, 1, 1));
    EXPECT_EQ(s.fogMode, kFogLinear);
    EXPECT_EQ(s.fogColor, VectorVal::Literal(1, 1, 1, 0));
    EXPECT_EQ(s.fogStart, FloatVal::Literal(10));
    EXPECT_EQ(s.fogEnd, (FloatVal{0, Prop("_FarFog")}));
    EXPECT_EQ(s.fogDensity, FloatVal::Literal(0.5f));
    EXPECT_EQ(s.stencilRef, FloatVal::Literal(2));
    // Masks are cut to their low eight bits: 300 - 256 = 44.
    EXPECT_EQ(s.stencilReadMask, 44);
    EXPECT_EQ(s.stencilWriteMask, 7);
    // The fields of a face are pass, fail, depth fail and comparison, in this order. Pass and Comp
    // without a suffix reach only this face; the front and back ones are set by their own keys.
    EXPECT_EQ(s.stencil, (StencilFace{2, 0, 0, kCompareNotEqual}));
    EXPECT_EQ(s.stencilBack, (StencilFace{0, 0, 6, kCompareAlways}));
    EXPECT_EQ(s.stencilFront.comp, kCompareLess);
    // The array is indexed by target and holds the source: target 1 (vertex) reads source 0, and
    // target 5 (texcoord0) reads source 3. Target 4 stays at -1 because binding the normal, source
    // 1, to it was refused, and its bit is missing from the mask as well.
    EXPECT_EQ(s.channelBindings.source[1], 0);
    EXPECT_EQ(s.channelBindings.source[5], 3);
    EXPECT_EQ(s.channelBindings.source[4], -1);
    EXPECT_EQ(s.channelBindings.targetMask, (1u << 1) | (1u << 5));
    EXPECT_THAT(Messages(parsed.errors), ElementsAre("Invalid channel binding (1 to 4)@0"));
}

TEST(ShaderGrammarTest, BindChannelsKeepsOnlyThePairsTheDeviceCanFeed)
{
    const struct
    {
        const char* bind;
        int target;
        int source;
        const char* error;
    } cases[] = {
        {R"(Bind "color", color)", 2, 2, nullptr},
        {R"(Bind "tangent", texcoord7)", 12, 5, nullptr},
        {R"(Bind "texcoord1", texcoord1)", 6, 4, nullptr},
        {R"(Bind "normal", attr15)", 28, 1, nullptr},
        {R"(Bind "vertex", attr0)", 13, 0, nullptr},
        {R"(Bind "normal", normal)", 3, 1, nullptr},
        {R"(Bind "color", normal)", 3, -1, "Invalid channel binding (2 to 3)@0"},
        {R"(Bind "tangent", vertex)", 1, -1, "Invalid channel binding (5 to 1)@0"},
        // A name outside the list passes for an attribute but binds nothing; elsewhere it is reported.
        {R"(Bind "mystery", attr2)", 15, -1, nullptr},
        {R"(Bind "mystery", color)", 2, -1, "Invalid channel binding (-1 to 2)@0"},
    };
    for (const auto& [bind, target, source, error] : cases)
    {
        const Parsed parsed = Parse(WrapPass(std::string("BindChannels { ") + bind + " }"));
        ASSERT_TRUE(parsed.tree) << bind;
        const ParserChannelBindings& bindings = PassOf(*parsed.tree, 0, 0).state.channelBindings;
        EXPECT_EQ(bindings.source[static_cast<std::size_t>(target)], source) << bind;
        // The mask must agree with the array: a target with no source has no bit set, whether the
        // pair was reported or silently ignored.
        EXPECT_EQ(bindings.targetMask, source == -1 ? 0u : 1u << target) << bind;
        if (error)
            EXPECT_THAT(Messages(parsed.errors), ElementsAre(error)) << bind;
        else
            EXPECT_THAT(Messages(parsed.errors), ::testing::IsEmpty()) << bind;
    }
}

// The one-value forms serve colour and alpha alike; a pass's bindings join those its subshader made before it.
TEST(ShaderGrammarTest, OneValueFormsSetBothAndBindingsAccumulate)
{
    const Parsed parsed = Parse(R"(Shader "S" { SubShader {
        BindChannels { Bind "vertex", vertex }
        Pass { Blend SrcAlpha One BlendOp Sub BindChannels { Bind "texcoord", texcoord0 } } } })");
    ASSERT_TRUE(parsed.tree) << ::testing::PrintToString(Messages(parsed.errors));
    const ParserState& s = PassOf(*parsed.tree, 0, 0).state;
    // SrcAlpha is 5 and One is 1; with no comma the pair is copied, giving 5, 1 for colour and 5,
    // 1 for alpha.
    EXPECT_EQ(std::vector<int>({s.blendSrc, s.blendDst, s.blendSrcAlpha, s.blendDstAlpha}),
              std::vector<int>({5, 1, 5, 1}));
    EXPECT_EQ(s.blendOp, 1);
    EXPECT_EQ(s.blendOpAlpha, 1);
    EXPECT_EQ(s.channelBindings.source[1], 0);
    EXPECT_EQ(s.channelBindings.source[5], 3);
    EXPECT_EQ(s.channelBindings.targetMask, (1u << 1) | (1u << 5));
    // This mask counts by source, the one above by target: vertex and texcoord are sources 0 and 3
    // but targets 1 and 5.
    EXPECT_EQ(s.channelBindings.sourceMask, (1u << 0) | (1u << 3));
}

// Each row names a statement, a reader for the field it should change and the stored code. The two
// masks probe the byte they are kept in: 200 must not come back as a negative number, and 511
// keeps only its low eight bits, 255.
TEST(ShaderGrammarTest, OffAndMaskValuesAreStoredAsTheirOwnCodes)
{
    const struct
    {
        const char* statement;
        // A lambda that captures nothing converts to a plain function pointer, so a row can name
        // its field without a template or std::function.
        int (*field)(const ParserState&);
        int expected;
    } cases[] = {
        {"ZTest Off", [](const ParserState& s) { return s.zTest; }, kCompareDisabled},
        {"Cull Off", [](const ParserState& s) { return s.cull; }, kCullOff},
        {"AlphaTest Off", [](const ParserState& s) { return s.alphaTest; }, kCompareDisabled},
        {"Stencil { ReadMask 200 }", [](const ParserState& s) { return int{s.stencilReadMask}; }, 200},
        {"Stencil { WriteMask 511 }", [](const ParserState& s) { return int{s.stencilWriteMask}; }, 255},
    };
    for (const auto& [statement, field, expected] : cases)
    {
        const Parsed parsed = Parse(WrapPass(statement));
        ASSERT_TRUE(parsed.tree) << statement;
        EXPECT_EQ(field(PassOf(*parsed.tree, 0, 0).state), expected) << statement;
    }
}

// Writes the same operation, IncrSat with code 3, through one key at a time. The position of the 3
// in the expected face shows which slot the key fills, and the pointer to member shows which of
// the three faces it belongs to.
TEST(ShaderGrammarTest, EachStencilKeyWritesItsOwnFaceAndSlot)
{
    const struct
    {
        const char* key;
        StencilFace ParserState::*face;
        StencilFace expected;
    } cases[] = {
        {"Fail", &ParserState::stencil, {0, 3, 0, kCompareAlways}},
        {"ZFail", &ParserState::stencil, {0, 0, 3, kCompareAlways}},
        {"PassFront", &ParserState::stencilFront, {3, 0, 0, kCompareAlways}},
        {"FailFront", &ParserState::stencilFront, {0, 3, 0, kCompareAlways}},
        {"ZFailFront", &ParserState::stencilFront, {0, 0, 3, kCompareAlways}},
        {"PassBack", &ParserState::stencilBack, {3, 0, 0, kCompareAlways}},
        {"FailBack", &ParserState::stencilBack, {0, 3, 0, kCompareAlways}},
    };
    for (const auto& [key, face, expected] : cases)
    {
        const Parsed parsed = Parse(WrapPass(std::string("Stencil { ") + key + " IncrSat }"));
        ASSERT_TRUE(parsed.tree) << key;
        const ParserState& state = PassOf(*parsed.tree, 0, 0).state;
        EXPECT_EQ(state.*face, expected) << key;
        // The other faces keep the seed state.
        for (StencilFace ParserState::*other :
             {&ParserState::stencil, &ParserState::stencilFront, &ParserState::stencilBack})
        {
            // Guards against a key that spreads: "Fail" without a suffix must not reach the front
            // or back face either.
            if (other != face)
            {
                EXPECT_EQ(state.*other, (StencilFace{0, 0, 0, kCompareAlways})) << key;
            }
        }
    }
    // A comparison key leaves the three operations at 0, just as an operation key leaves the
    // comparison at Always.
    const Parsed back = Parse(WrapPass("Stencil { CompBack Greater }"));
    ASSERT_TRUE(back.tree);
    EXPECT_EQ(PassOf(*back.tree, 0, 0).state.stencilBack, (StencilFace{0, 0, 0, kCompareGreater}));
}

TEST(ShaderGrammarTest, AnEmptyPassHoldsTheSeedState)
{
    const Parsed parsed = Parse(WrapPass(""));
    ASSERT_TRUE(parsed.tree);
    const ParserState& s = PassOf(*parsed.tree, 0, 0).state;
    // Comparing with MakeDefault alone would still pass if a default changed, because both sides
    // would change together. The literal numbers below pin the values themselves, so a changed
    // constant shows up here too.
    EXPECT_EQ(s, ParserState::MakeDefault());
    EXPECT_EQ(s.name, "");
    EXPECT_EQ(s.zTest, 4);
    EXPECT_EQ(s.alphaTest, 0);
    EXPECT_EQ(s.alphaTestRef, FloatVal::Literal(0));
    EXPECT_EQ(s.shininess, FloatVal::Literal(0));
    EXPECT_EQ(s.cull, 2);
    EXPECT_TRUE(s.zWrite);
    EXPECT_FALSE(s.lighting);
    EXPECT_FALSE(s.alphaToMask);
    EXPECT_FALSE(s.separateSpecular);
    EXPECT_EQ(std::vector<int>({s.blendSrc, s.blendDst, s.blendSrcAlpha, s.blendDstAlpha, s.blendOp, s.blendOpAlpha}),
              std::vector<int>({1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(s.colorMask, 15);
    for (const VectorVal* colour : {&s.color, &s.diffuse, &s.ambient, &s.specular, &s.emission})
        EXPECT_EQ(*colour, VectorVal::Literal(0, 0, 0, 1));
    for (const StencilFace* face : {&s.stencil, &s.stencilFront, &s.stencilBack})
        EXPECT_EQ(*face, (StencilFace{0, 0, 0, 8}));
    EXPECT_EQ(s.stencilReadMask, 255);
    EXPECT_EQ(s.stencilWriteMask, 255);
    EXPECT_EQ(s.stencilRef, FloatVal::Literal(0));
    // No fog mode has been stated; -1 keeps this apart from a mode the text chose. The fog values
    // below are seeded from named properties, not from literals, so a pass that sets none of them
    // still refers to those properties.
    EXPECT_EQ(s.fogMode, -1);
    EXPECT_EQ(s.fogColor.property, Prop("velto_FogColor"));
    EXPECT_EQ(s.fogColor.components[0], FloatVal::Literal(0));
    EXPECT_EQ(s.fogStart, (FloatVal{0, Prop("velto_FogStart")}));
    EXPECT_EQ(s.fogEnd, (FloatVal{0, Prop("velto_FogEnd")}));
    EXPECT_EQ(s.fogDensity, (FloatVal{0, Prop("velto_FogDensity")}));
    EXPECT_EQ(s.offsetFactor, 0.0f);
    EXPECT_EQ(s.offsetUnits, 0.0f);
    EXPECT_EQ(s.colorMaterial, 0);
    EXPECT_EQ(s.channelBindings.targetMask, 0u);
    EXPECT_EQ(s.channelBindings.sourceMask, 0u);
    // An unbound target is -1 and not 0, since 0 is a real source, the vertex.
    EXPECT_THAT(s.channelBindings.source, ::testing::Each(-1));
    EXPECT_TRUE(s.tags.empty());
    EXPECT_EQ(s.lod, 0);
}

// Statements keep the value they name; Material statements set their own fields; "AlphaTest Off" leaves the reference.
TEST(ShaderGrammarTest, StatementsKeepTheValueTheyNameAndOffKeepsTheReference)
{
    const Parsed parsed = Parse(R"(Shader "T" { SubShader {
        Pass { AlphaTest LEqual 0.5 Cull Back ColorMaterial Emission }
        Pass { AlphaTest Greater 0.5 AlphaTest Off Material { Ambient (0.25, 0.5, 0.75) Specular [_SpecColor] } }
    } })");
    ASSERT_TRUE(parsed.tree) << ::testing::PrintToString(Messages(parsed.errors));
    const ParserState& first = PassOf(*parsed.tree, 0, 0).state;
    EXPECT_EQ(first.alphaTest, kCompareLEqual);
    EXPECT_EQ(first.cull, kCullBack);
    EXPECT_EQ(first.colorMaterial, kColorMaterialEmission);
    const ParserState& s = PassOf(*parsed.tree, 0, 1).state;
    EXPECT_EQ(s.alphaTest, kCompareDisabled);
    // Turning the test off changes only the comparison; the 0.5 from the earlier statement in the
    // same pass is still there.
    EXPECT_EQ(s.alphaTestRef, FloatVal::Literal(0.5f));
    EXPECT_EQ(s.ambient, VectorVal::Literal(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(s.specular.property, Prop("_SpecColor"));
    // Setting two colours of a Material block leaves the others at the seed, black with alpha 1.
    EXPECT_EQ(s.diffuse, VectorVal::Literal(0, 0, 0, 1));
    EXPECT_EQ(s.emission, VectorVal::Literal(0, 0, 0, 1));
}

// State flows from a block into what it contains, and a pass takes what was set before it opened.
// The order of statements in the text is therefore part of the test: "Cull Off" and the name come
// after the first pass and must reach only the second.
TEST(ShaderGrammarTest, BlocksInheritStateAndTags)
{
    const Parsed parsed = Parse(R"(
        Shader "Inherit" {
            Category {
                Tags { "Queue" = "Transparent" }
                Blend SrcAlpha One
                SubShader {
                    Tags { Queue = Geometry RenderType = Opaque }
                    LOD 200
                    Pass { Blend Off Tags { "LightMode" = "Vertex" } }
                    Cull Off
                    Name "shared"
                    Pass { }
                }
            }
            SubShader { Pass { } }
            Fallback "Other", 2
            Dependency "Base" = "Some/Base"
            CustomEditor "MyEditor"
        })");
    ASSERT_TRUE(parsed.tree) << ::testing::PrintToString(Messages(parsed.errors));
    const ParserShader& tree = *parsed.tree;
    const ParserSubShader& sub = *tree.subShaders.at(0);
    EXPECT_EQ(sub.lod, 200);
    // The category's Transparent survives although the subshader says Geometry: a tag from an
    // enclosing block is not replaced by an inner one, and only the new key RenderType is added.
    // The LightMode tag of the first pass does not travel up to the subshader.
    EXPECT_THAT(sub.tags, ElementsAre(Pair(Tag("Queue"), Tag("Transparent")), Pair(Tag("RenderType"), Tag("Opaque"))));
    const ParserPass& first = PassOf(tree, 0, 0);
    EXPECT_EQ(std::vector<int>(
                  {first.state.blendSrc, first.state.blendDst, first.state.blendSrcAlpha, first.state.blendDstAlpha}),
              std::vector<int>({kBlendOne, kBlendZero, kBlendOne, kBlendZero}));
    EXPECT_EQ(first.state.cull, kCullBack);
    // Queue and RenderType come from the enclosing blocks, LightMode from the pass itself.
    EXPECT_EQ(first.state.tags.size(), 3u);
    EXPECT_EQ(first.state.tags.at(Tag("LIGHTMODE")), Tag("vertex"));
    const ParserPass& second = PassOf(tree, 0, 1);
    // The first pass's "Blend Off" ended with that pass, so the category's factors are back for
    // the second.
    EXPECT_EQ(second.state.blendSrc, kBlendSrcAlpha);
    EXPECT_EQ(second.state.blendDst, kBlendOne);
    EXPECT_EQ(second.state.cull, kCullOff);
    EXPECT_EQ(second.state.name, "SHARED");
    // What the category set ends with it.
    EXPECT_TRUE(tree.subShaders.at(1)->tags.empty());
    // Comparing the whole state covers the category's blend factors as well as its tags.
    EXPECT_EQ(PassOf(tree, 1, 0).state, ParserState::MakeDefault());
    EXPECT_EQ(tree.fallback, "Other");
    // The name and the off flag are separate, so a shader that switches its fallback off can be
    // told from one that merely has an empty name.
    EXPECT_FALSE(tree.fallbackOff);
    EXPECT_THAT(tree.dependencies, ElementsAre(Pair("Base", "Some/Base")));
    EXPECT_EQ(tree.customEditor, "MyEditor");
}

TEST(ShaderGrammarTest, GrabAndUsePasses)
{
    const Parsed parsed = Parse(R"(
        Shader "Grab" {
            SubShader {
                GrabPass { Name "grab" "_First" "_Tex" Tags { "A" = "B" } }
                UsePass "Other/BASE"
            }
            Fallback Off
        })");
    ASSERT_TRUE(parsed.tree);
    const auto& passes = parsed.tree->subShaders.at(0)->passes;
    ASSERT_EQ(passes.size(), 2u);
    // Checked with ASSERT because the cast on the next line is unchecked: with another kind of
    // pass it would read the wrong type.
    ASSERT_EQ(passes[0]->kind, kParserPassGrab);
    const auto& grab = static_cast<const ParserGrabPass&>(*passes[0]);
    EXPECT_EQ(grab.name, "GRAB");
    // Of two strings in the block the later one is the texture name, so "_First" is dropped.
    EXPECT_EQ(grab.textureName, "_Tex");
    EXPECT_THAT(grab.tags, ElementsAre(Pair(Tag("A"), Tag("B"))));
    ASSERT_EQ(passes[1]->kind, kParserPassUse);
    EXPECT_EQ(static_cast<const ParserUsePass&>(*passes[1]).passPath, "Other/BASE");
    EXPECT_TRUE(parsed.tree->fallbackOff);
    EXPECT_EQ(parsed.tree->fallback, "");
}

// The rows show the layout, from the high byte down: scale, first source, operation, second
// source. "texture * primary" is 01 01 01 03, and DOUBLE makes the first byte 02. Alpha sources
// are 4 higher: texture 1 becomes 5, primary 3 becomes 7. With three sources the operation byte
// also holds the middle one: lerp with primary is 80 + 03 = 83 in hexadecimal.
TEST(ShaderGrammarTest, CombinersPackIntoWords)
{
    const struct
    {
        const char* stage;
        std::uint32_t color;
        std::uint32_t alpha;
    } cases[] = {
        {"SetTexture [_T]", 0x01010000, 0x01050004},
        {"SetTexture [_T] { combine texture * primary }", 0x01010103, 0x01010103},
        {"SetTexture [_T] { combine texture * primary, texture }", 0x01010103, 0x01050004},
        {"SetTexture [_T] { combine previous * texture DOUBLE }", 0x02000101, 0x02000101},
        {"SetTexture [_T] { combine texture Quad }", 0x04010000, 0x04010000},
        {"SetTexture [_T] { combine one - texture }", 0x01090000, 0x01090000},
        {"SetTexture [_T] { combine texture lerp(primary) previous }", 0x01018300, 0x01018300},
        {"SetTexture [_T] { combine texture * constant + previous }", 0x0101A200, 0x0101A200},
        {"SetTexture [_T] { combine texture * constant + - previous }", 0x0101C200, 0x0101C200},
        {"SetTexture [_T] { combine texture * constant - previous }", 0x0101E200, 0x0101E200},
        {"SetTexture [_T] { combine texture alpha * primary alpha }", 0x01050107, 0x01050107},
        {"SetTexture [_T] { combine texture + - previous }", 0x01010300, 0x01010300},
        {"SetTexture [_T] { combine texture - primary Double }", 0x02010403, 0x02010403},
        {"SetTexture [_T] { combine texture dot3 primary }", 0x01010603, 0x01010603},
        {"SetTexture [_T] { combine texture dot3rgba primary, previous + texture }", 0x01010703, 0x01040205},
    };
    for (const auto& [stage, color, alpha] : cases)
    {
        const Parsed parsed = Parse(WrapPass(stage));
        ASSERT_TRUE(parsed.tree) << stage;
        const TextureStage& result = PassOf(*parsed.tree, 0, 0).textureStages.at(0);
        EXPECT_EQ(result.colorCombiner, color) << stage;
        // Without a comma the alpha word is a plain copy of the colour word. An alpha part of its
        // own picks the alpha sources, so "texture" after the comma gives 0x01050004, the same
        // word as a stage without any combine.
        EXPECT_EQ(result.alphaCombiner, alpha) << stage;
        EXPECT_EQ(result.texture, Prop("_T"));
    }
}

// Neither stage has a combine statement, and the keyword is matched without regard to case. A
// stage that names no matrix holds -1 in its place.
TEST(ShaderGrammarTest, StagesKeepMatrixAndConstantColour)
{
    const Parsed parsed = Parse(WrapPass(
        "SetTexture [_A] { ConstantColor [_Tint] Matrix [_Rot] } SetTexture [_B] { constantcolor (1, 0, 0, 1) }"));
    ASSERT_TRUE(parsed.tree);
    const auto& stages = PassOf(*parsed.tree, 0, 0).textureStages;
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_TRUE(stages[0].hasConstantColor);
    EXPECT_EQ(stages[0].constantColor.property, Prop("_Tint"));
    EXPECT_EQ(stages[0].matrix, Prop("_Rot"));
    EXPECT_EQ(stages[1].matrix, -1);
    EXPECT_TRUE(stages[1].hasConstantColor);
    EXPECT_EQ(stages[1].constantColor, VectorVal::Literal(1, 0, 0, 1));
}

// Follows parameters into the right owner. Those written before the first ConstBuffer belong to
// the subprogram; later ones belong to the buffer opened last. The duplicate "fp" and the unknown
// "xp" at the end record errors without losing the tree.
TEST(ShaderGrammarTest, ProgramBlocksFillTheirSlots)
{
    const Parsed parsed = Parse(WrapPass(R"(
        Program "vp" {
            SubProgram "opengl " { "ignored" Vector 0 [_Skip] }
            SubProgram "gles " {
                "a draft that the later text replaces"
                Bind "vertex" Vertex
                Bind "mystery" Attr3
                Keywords { "FOG_ON" "FOG_ON" }
                Vector 3 [_Color]
                Vector 4 [_Half] 2
                Float 5 [_Power]
                Matrix 0 [_M]
                ConstBuffer "a" 64
                Vector 0 [_X]
                Matrix 1 [_N] 3
                ConstBuffer "b" 16
                Float 2 [_Y] Matrix 3 [_O]
                BindCB "a" 1
                SetBuffer 2 [_Buf]
                "!!GLES text"
            }
        }
        Program "fp" { SubProgram "gles " { SetTexture [_A] 2D SetTexture 3 [_B] Cube 1 Keywords { "X" } "first" } }
        Program "fp" { SubProgram { Keywords { "A" } Keywords { "B" } "second" } }
        Program "xp" { SubProgram { "nothing" } }
    )"));
    ASSERT_TRUE(parsed.tree) << ::testing::PrintToString(Messages(parsed.errors));
    EXPECT_THAT(Messages(parsed.errors),
                ElementsAre("Shader program of type 'fp' already exists@25", "Shader program had errors@26"));
    const ParserPass& pass = PassOf(*parsed.tree, 0, 0);
    // An unknown program type must not end up in the slot for no type.
    EXPECT_FALSE(pass.programs[kProgramNone]);
    ASSERT_TRUE(pass.programs[kProgramVertex]);
    // The "opengl " subprogram is skipped for this renderer, so the "gles " one is first although
    // it was written second.
    ASSERT_EQ(pass.programs[kProgramVertex]->subPrograms.size(), 1u);
    const ParserSubProgram& vp = *pass.programs[kProgramVertex]->subPrograms[0];
    EXPECT_EQ(vp.text, "!!GLES text");
    EXPECT_EQ(vp.channelBindings.source[1], 0);
    EXPECT_EQ(vp.channelBindings.source[16], -1);
    // Attr3 is target 13 + 3 = 16. Unlike BindChannels in a pass, a subprogram's unknown source
    // still marks its target in the mask, while the array keeps -1.
    EXPECT_EQ(vp.channelBindings.targetMask, (1u << 1) | (1u << 16));
    // Naming a keyword twice sets the same bit once.
    EXPECT_EQ(vp.keywordMask, std::uint64_t{1} << GetShaderKeywordIndex("FOG_ON"));
    // Floats share this list as vectors of dimension 1. A Vector without a trailing number has
    // dimension 4, and "_Half" asks for 2.
    ASSERT_EQ(vp.vectorParams.size(), 3u);
    EXPECT_EQ(vp.vectorParams[0].name, "_Color");
    EXPECT_EQ(vp.vectorParams[0].index, 3);
    EXPECT_EQ(vp.vectorParams[0].dimension, 4);
    EXPECT_EQ(vp.vectorParams[1].dimension, 2);
    EXPECT_EQ(vp.vectorParams[2].name, "_Power");
    EXPECT_EQ(vp.vectorParams[2].index, 5);
    EXPECT_EQ(vp.vectorParams[2].dimension, 1);
    ASSERT_EQ(vp.matrixParams.size(), 1u);
    EXPECT_EQ(vp.matrixParams[0].name, "_M");
    EXPECT_EQ(vp.matrixParams[0].index, 0);
    // A matrix has four rows unless a number follows its name, as for "_N" below with 3.
    EXPECT_EQ(vp.matrixParams[0].rows, 4);
    // Parameters after a constant buffer go to the latest one.
    ASSERT_EQ(vp.constantBuffers.size(), 2u);
    EXPECT_EQ(vp.constantBuffers[0].name, "a");
    EXPECT_EQ(vp.constantBuffers[0].size, 64);
    ASSERT_EQ(vp.constantBuffers[0].vectorParams.size(), 1u);
    EXPECT_EQ(vp.constantBuffers[0].vectorParams[0].name, "_X");
    ASSERT_EQ(vp.constantBuffers[0].matrixParams.size(), 1u);
    EXPECT_EQ(vp.constantBuffers[0].matrixParams[0].rows, 3);
    EXPECT_EQ(vp.constantBuffers[1].name, "b");
    ASSERT_EQ(vp.constantBuffers[1].vectorParams.size(), 1u);
    EXPECT_EQ(vp.constantBuffers[1].vectorParams[0].name, "_Y");
    EXPECT_EQ(vp.constantBuffers[1].vectorParams[0].index, 2);
    ASSERT_EQ(vp.constantBuffers[1].matrixParams.size(), 1u);
    EXPECT_EQ(vp.constantBuffers[1].matrixParams[0].name, "_O");
    EXPECT_EQ(vp.constantBufferBindings.at(0).name, "a");
    EXPECT_EQ(vp.constantBufferBindings.at(0).index, 1);
    EXPECT_EQ(vp.buffers.at(0).name, "_Buf");
    EXPECT_EQ(vp.buffers.at(0).index, 2);

    ASSERT_TRUE(pass.programs[kProgramFragment]);
    const ParserSubProgram& fp = *pass.programs[kProgramFragment]->subPrograms.at(0);
    // The later block wins despite the error it records. Its subprogram names no platform and is
    // kept all the same.
    EXPECT_EQ(fp.text, "second");
    // A second Keywords list replaces the first instead of adding to it, so the bit of "A" is
    // gone.
    EXPECT_EQ(fp.keywordMask, std::uint64_t{1} << GetShaderKeywordIndex("B"));
}

// The blocks are written in another order than the slots, so a parser that filled slots by
// position would fail.
TEST(ShaderGrammarTest, EachProgramTypeTakesItsOwnSlot)
{
    const Parsed parsed = Parse(WrapPass(R"(
        Program "dp" { SubProgram { "domain" } }
        Program "hp" { SubProgram { "hull" } }
        Program "gp" { SubProgram { "geometry" } }
        Program "fp" { SubProgram { "fragment" } }
        Program "vp" { SubProgram { "vertex" } }
    )"));
    ASSERT_TRUE(parsed.tree);
    EXPECT_THAT(Messages(parsed.errors), ::testing::IsEmpty());
    const ParserPass& pass = PassOf(*parsed.tree, 0, 0);
    EXPECT_FALSE(pass.programs[kProgramNone]);
    // Indexed by slot; the empty first entry only fills the place of the slot for no type, which
    // the loop skips.
    const char* expected[] = {"", "vertex", "fragment", "geometry", "hull", "domain"};
    for (int slot = 1; slot < 6; ++slot)
    {
        ASSERT_TRUE(pass.programs[slot]) << slot;
        EXPECT_EQ(pass.programs[slot]->subPrograms.at(0)->text, expected[slot]);
    }
}

TEST(ShaderGrammarTest, TextureParametersOfAProgram)
{
    const Parsed parsed = Parse(WrapPass(
        R"(Program "fp" { SubProgram "gles " { SetTexture [_A] 2D SetTexture [_B] 3D SetTexture 2 [_D] 2D SetTexture 3 [_C] Cube 1 "t" } })"));
    ASSERT_TRUE(parsed.tree);
    const auto& textures = PassOf(*parsed.tree, 0, 0).programs[kProgramFragment]->subPrograms.at(0)->textureParams;
    ASSERT_EQ(textures.size(), 4u);
    EXPECT_EQ(textures[0].name, "_A");
    EXPECT_EQ(textures[1].name, "_B");
    EXPECT_EQ(textures[0].index, 0);
    EXPECT_EQ(textures[0].dimension, kTexDim2D);
    // Textures without a number are counted in the order they appear, so the second one gets index
    // 1, and its sampler is the same number.
    EXPECT_EQ(textures[1].index, 1);
    EXPECT_EQ(textures[1].dimension, kTexDim3D);
    EXPECT_EQ(textures[1].sampler, 1);
    // Without a sampler of its own a numbered texture samples through its index.
    EXPECT_EQ(textures[2].index, 2);
    EXPECT_EQ(textures[2].sampler, 2);
    EXPECT_EQ(textures[3].index, 3);
    // The number after the dimension is the sampler: this texture sits at index 3 but samples
    // through 1.
    EXPECT_EQ(textures[3].sampler, 1);
    EXPECT_EQ(textures[3].dimension, kTexDimCube);
}

// The two platform texts differ only by a trailing space. GLES 2 needs it and drops "a"; GLES 1
// keeps both, so the same text gives two subprograms there.
TEST(ShaderGrammarTest, SubProgramsForOtherRenderersAreSkipped)
{
    const std::string text = WrapPass(R"(Program "vp" { SubProgram "gles" { "a" } SubProgram "gles " { "b" } })");
    const Parsed gles2 = Parse(text, kRendererGLES2);
    ASSERT_TRUE(gles2.tree);
    const auto& kept = PassOf(*gles2.tree, 0, 0).programs[kProgramVertex]->subPrograms;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->text, "b");

    const Parsed gles1 = Parse(text, kRendererGLES1);
    EXPECT_EQ(PassOf(*gles1.tree, 0, 0).programs[kProgramVertex]->subPrograms.size(), 2u);
}

// Each renderer keeps the subprograms whose platform text names it; some keep all, one keeps none.
TEST(ShaderGrammarTest, EachRendererLooksForItsOwnPlatformText)
{
    // The platform text is searched, not compared whole: renderer 8 finds its word in "flash gles
    // ". The trailing space ends the word, so "gles" alone is not enough for 8, nor "glesdesktop"
    // for 10. It also keeps the names apart, since "glesdesktop " does not contain "gles ".
    const struct
    {
        int renderer;
        const char* platform;
        bool skipped;
    } cases[] = {
        {0, "opengl", false},      {0, "d3d9", true},           {1, "d3d9 d3d11", false},
        {2, "d3d9", true},         {3, "ps3", false},           {4, "", false},
        {5, "gles ", true},        {6, "xbox360", false},       {7, "anything", false},
        {8, "gles", true},         {8, "flash gles ", false},   {9, "flash", false},
        {10, "glesdesktop", true}, {10, "glesdesktop ", false}, {11, "", false},
    };
    for (const auto& [renderer, platform, skipped] : cases)
        EXPECT_EQ(ShouldSkipSubProgram(renderer, platform), skipped) << renderer << " '" << platform << "'";
}

TEST(ShaderGrammarTest, SyntaxErrorsGiveTheLineAndNoTree)
{
    const struct
    {
        const char* text;
        int line;
    } cases[] = {
        {"Shader \"A\" {\n SubShader {\n }\n}", 3},
        {"Shader \"A\" {\n SubShader { Pass { } }\n Properties { }\n}", 3},
        {"Shader \"A\" {\n Properties { }\n Properties { }\n SubShader { Pass { } }\n}", 3},
        {"Shader \"A\" {\n Pass { }\n}", 2},
        {"Shader \"A\" {\n Cull Off\n}", 2},
        {"Shader \"A\" {\n SubShader { Pass { } Cull Off }\n}", 2},
        {"Shader \"A\" {\n SubShader { Tags { Queue = True } Pass { } }\n}", 2},
        {"Shader \"A\" {\n SubShader { Tags { Queue = \"Transparent\" } Pass { } }\n}", 2},
        {"Shader \"A\" {\n Properties {\n _T (\"t\", 2D) = \"\"\n _Color (\"c\", Color) = (1,1,1,1)\n }\n}", 4},
        {"Shader \"A\" {\n SubShader {\n Pass {\n SetTexture [_T] { combine texture }\n Cull Off }}}", 5},
        {"Shader \"A\" {\n SubShader { Pass { ZTest [_Z] } }\n}", 2},
        {"Shader \"A\" {\n SubShader { Pass {\n ZWrite Back } }\n}", 3},
        {"Shader \"A\" { SubShader { Pass { Program \"vp\" { SubProgram {\n SetTexture [_A] 2D\n Bind \"vertex\" "
         "Vertex } } } } }",
         3},
        {"Shader \"A\" { SubShader { Pass { } } } extra", 1},
        {"Shader \"A\" { SubShader { Pass { ColorMask RGBX } } }", 1},
        {"Shader \"A\" { SubShader { Pass { } } ", 1},
    };
    for (const auto& [text, line] : cases)
    {
        const Parsed parsed = Parse(text);
        EXPECT_FALSE(parsed.tree) << text;
        // Asks for this message among the records instead of the full list, so further records do
        // not fail the case.
        EXPECT_THAT(Messages(parsed.errors), ::testing::Contains("Parse error: syntax error@" + std::to_string(line)))
            << text;
    }
}

TEST(ShaderGrammarTest, TagsWithWordsOfTheirOwnMustBeStrings)
{
    // Mode and One are words of the shader language, so bare they do not count as tag text. Quoted
    // they do, and quoted and bare pairs may share one list as long as both halves of a pair have
    // the same form.
    EXPECT_FALSE(Parse(WrapPass("Tags { Mode = One }")).tree);
    const Parsed quoted = Parse(WrapPass("Tags { \"Mode\" = \"One\" Queue = Transparent Light = Vertex }"));
    ASSERT_TRUE(quoted.tree);
    EXPECT_EQ(PassOf(*quoted.tree, 0, 0).state.tags.size(), 3u);
    // Within one list a repeated key takes the later value.
    const Parsed repeated = Parse(WrapPass("Tags { Queue = Geometry queue = Transparent }"));
    ASSERT_TRUE(repeated.tree);
    // Keys are matched without regard to case, so "queue" replaces "Queue". This later-wins rule
    // holds inside one list; between nested blocks the outer value stays.
    EXPECT_THAT(PassOf(*repeated.tree, 0, 0).state.tags, ::testing::Contains(Pair(Tag("Queue"), Tag("Transparent"))));
}

// Opens one category more than the limit and closes none. The parser must give up on the depth
// before it reaches the end of the text, where it would report a syntax error instead.
TEST(ShaderGrammarTest, DeepNestingRunsOutOfStackAndSaysSo)
{
    std::string text = "Shader \"Deep\" {";
    for (int i = 0; i < ShaderGrammar::kMaxNesting + 1; ++i)
        text += " Category {";
    const Parsed parsed = Parse(text);
    EXPECT_FALSE(parsed.tree);
    EXPECT_THAT(Messages(parsed.errors), ElementsAre("Parse error: memory exhausted@1"));

    // The parse itself tells a stack that ran out from a syntax error.
    const struct
    {
        std::string text;
        ParseResult result;
    } cases[] = {{text, kParseMemoryExhausted},
                 {"Shader \"A\" { Pass { } }", kParseSyntaxError},
                 {"Shader \"A\" { SubShader { Pass { } } }", kParseSucceeded}};
    for (const auto& [input, result] : cases)
    {
        // Made anew for each input so that records do not carry over. The grammar is driven
        // directly here because ParseShaderText gives no tree for either failure, and only the
        // result code tells them apart.
        ShaderErrors errors;
        ShaderGrammar grammar(input, kRendererGLES2, errors);
        ParserShader root;
        EXPECT_EQ(grammar.Parse(root, ParserState::MakeDefault()), result) << input.substr(0, 40);
    }
}

// The grammar accepts a Program block directly in a subshader, but it is not handed on as render
// state and tags are. Neither the pass after it nor the one before it may receive the program,
// hence a stray block on both sides of the first pass.
TEST(ShaderGrammarTest, AProgramOutsideAPassIsDropped)
{
    const Parsed parsed = Parse(R"(Shader "P" { SubShader {
        Program "vp" { SubProgram { "stray" } }
        Pass { }
        Program "fp" { SubProgram { "stray too" } }
        Pass { }
    } })");
    ASSERT_TRUE(parsed.tree);
    for (std::size_t pass = 0; pass < 2; ++pass)
    {
        for (const auto& program : PassOf(*parsed.tree, 0, pass).programs)
            EXPECT_FALSE(program);
    }
}
