/*
 * Runs the shader lexer over short texts and compares tokens, values, lines, texts and reported
 * errors. ScanAll drives the lexer to its end token and gathers everything in a Scan, and Messages
 * flattens the errors into strings that are easy to match. The tests cover words whose meaning
 * depends on the statement around them, line counting, nested comments, directives and the places
 * where input ends early.
 */
#include "Graphics/Shaders/ShaderErrors.h"
#include "Graphics/Shaders/ShaderLexer.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace Fenwright;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace
{
// Entry i of tokens, lines and texts describes the same token. The end token is left out, so
// lines.back() is the line of the last real token and needs a text that yields at least one.
struct Scan
{
    // The kind is a token constant or, for punctuation, the character itself, as in {'{', 0}.
    std::vector<std::pair<int, int>> tokens;
    std::vector<int> lines;
    std::vector<std::string> texts;
    // The lexer writes here through the reference it is given, so the reports are still at hand
    // once the lexer is gone.
    ShaderErrors errors;
};

// Every token of `text` as (kind, value); a number's value is its float value times 1000.
Scan ScanAll(std::string_view text)
{
    Scan scan;
    ShaderLexer lexer(text, scan.errors);
    for (Token token = lexer.Lex(); token.kind != kTokenEnd; token = lexer.Lex())
    {
        // Scaling lets fractions be compared as integers: "-.5" becomes -500 and "2" becomes 2000.
        // The cast drops whatever lies beyond three decimals.
        const int value = token.kind == kTokenNumber ? static_cast<int>(token.number * 1000) : token.value;
        scan.tokens.emplace_back(token.kind, value);
        scan.lines.push_back(token.line);
        scan.texts.push_back(token.text);
    }
    return scan;
}

std::vector<std::string> Messages(const ShaderErrors& errors)
{
    std::vector<std::string> messages;
    for (const auto& record : errors.GetRecords())
        messages.push_back(record.message + "@" + std::to_string(record.line) + (record.warning ? "w" : ""));
    return messages;
}
} // namespace

// The same word can give different tokens. "Zero" is blend factor 0 after Blend but stencil
// operation 1 after Fail, and "Color" after the comma of a Bind is a channel, while the next
// "Color" is a keyword again. "Off" keeps its own token after both ZTest and Cull.
TEST(ShaderLexerTest, WordsMeanWhatTheirStatementMakesThem)
{
    // Spacing matters in places. "texture alpha" with one space is a single source of value 5,
    // while two spaces give source 1 and an identifier. "[_MainTex]" is one property reference,
    // but "[ _Color ]" splits into bracket, identifier and bracket.
    const struct
    {
        const char* text;
        // Numbers have no exponent form: "1e3" gives the number 1, listed as 1000, and then an
        // identifier. "2D" is a texture dimension and not a number followed by a word. In a colour
        // mask, alpha alone is 1 and RGB is 14, so RGBA is 15; a word with a foreign letter, such
        // as RGBX, is an identifier.
        std::vector<std::pair<int, int>> tokens;
    } cases[] = {
        {"ztest lequal", {{kTokenZTest, 0}, {kTokenCmpFunc, 4}}},
        {"ZTEST LEqual", {{kTokenZTest, 0}, {kTokenCmpFunc, 4}}},
        {"ZTest True", {{kTokenZTest, 0}, {kTokenCmpFunc, 4}}},
        {"ZTest Off Cull Off", {{kTokenZTest, 0}, {kTokenOff, 0}, {kTokenCull, 0}, {kTokenOff, 0}}},
        {"Blend One Zero", {{kTokenBlend, 0}, {kTokenBlendFactor, 1}, {kTokenBlendFactor, 0}}},
        {"Stencil { Fail Zero }",
         {{kTokenStencil, 0}, {'{', 0}, {kTokenStencilFail, 0}, {kTokenStencilOp, 1}, {'}', 0}}},
        {"ColorMask RGB", {{kTokenColorMask, 0}, {kTokenColorMaskVal, 14}}},
        {"ColorMask A", {{kTokenColorMask, 0}, {kTokenColorMaskVal, 1}}},
        {"ColorMask 0", {{kTokenColorMask, 0}, {kTokenColorMaskVal, 0}}},
        {"ColorMask rgba", {{kTokenColorMask, 0}, {kTokenColorMaskVal, 15}}},
        {"ColorMask RGBX", {{kTokenColorMask, 0}, {kTokenID, 0}}},
        {"SetTexture [_MainTex] { combine texture alpha * primary }",
         {{kTokenSetTexture, 0},
          {kTokenPropRef, 0},
          {'{', 0},
          {kTokenCombine, 0},
          {kTokenCombSrc, 5},
          {'*', 0},
          {kTokenCombSrc, 3},
          {'}', 0}}},
        {"SetTexture [_T] { combine texture  alpha",
         {{kTokenSetTexture, 0}, {kTokenPropRef, 0}, {'{', 0}, {kTokenCombine, 0}, {kTokenCombSrc, 1}, {kTokenID, 0}}},
        {"[ _Color ]", {{'[', 0}, {kTokenID, 0}, {']', 0}}},
        {"-.5 1e3 2D 2",
         {{kTokenNumber, -500}, {kTokenNumber, 1000}, {kTokenID, 0}, {kTokenTexDim, 2}, {kTokenNumber, 2000}}},
        {"Culling Pass", {{kTokenID, 0}, {kTokenPass, 0}}},
        {"ColorMaterial\n  AmbientAndDiffuse Lighting",
         {{kTokenColorMaterial, 0}, {kTokenColorMatMode, 2}, {kTokenLighting, 0}}},
        {"Bind \"vertex\", Color Color",
         {{kTokenBind, 0}, {kTokenString, 0}, {',', 0}, {kTokenChannel, 2}, {kTokenColor, 0}}},
        {"Fog { Mode Exp2 Color (1,1,1,1) }",
         {{kTokenFog, 0},
          {'{', 0},
          {kTokenMode, 0},
          {kTokenFogMode, 3},
          {kTokenColor, 0},
          {'(', 0},
          {kTokenNumber, 1000},
          {',', 0},
          {kTokenNumber, 1000},
          {',', 0},
          {kTokenNumber, 1000},
          {',', 0},
          {kTokenNumber, 1000},
          {')', 0},
          {'}', 0}}},
        {"SetTexture [_T] { TexGen CubeReflect Combine One - Texture }",
         {{kTokenSetTexture, 0},
          {kTokenPropRef, 0},
          {'{', 0},
          {kTokenTexGen, 0},
          {kTokenTexGenMode, 4},
          {kTokenCombine, 0},
          {kTokenOne, 0},
          {'-', 0},
          {kTokenCombSrc, 1},
          {'}', 0}}},
        {"Fog { Mode Linear Mode Global }",
         {{kTokenFog, 0},
          {'{', 0},
          {kTokenMode, 0},
          {kTokenFogMode, 1},
          {kTokenMode, 0},
          {kTokenFogMode, -1},
          {'}', 0}}},
        // Each texgen mode returns to texture mode, where the next "TexGen" is a keyword again.
        {"SetTexture [_T] { TexGen EyeLinear TexGen SphereMap TexGen CubeNormal }",
         {{kTokenSetTexture, 0},
          {kTokenPropRef, 0},
          {'{', 0},
          {kTokenTexGen, 0},
          {kTokenTexGenMode, 3},
          {kTokenTexGen, 0},
          {kTokenTexGenMode, 1},
          {kTokenTexGen, 0},
          {kTokenTexGenMode, 5},
          {'}', 0}}},
        {"Bind \"n\", Normal Bind \"v\", Vertex Bind \"t\", TexCoord Bind \"t\", TexCoord7",
         {{kTokenBind, 0},
          {kTokenString, 0},
          {',', 0},
          {kTokenChannel, 3},
          {kTokenBind, 0},
          {kTokenString, 0},
          {',', 0},
          {kTokenChannel, 1},
          {kTokenBind, 0},
          {kTokenString, 0},
          {',', 0},
          {kTokenChannel, 4},
          {kTokenBind, 0},
          {kTokenString, 0},
          {',', 0},
          {kTokenChannel, 12}}},
        // A word that goes on with identifier characters is an identifier, and the mode stays.
        {"Bind \"texcoord\", TexCoord15 Attr15",
         {{kTokenBind, 0}, {kTokenString, 0}, {',', 0}, {kTokenID, 0}, {kTokenChannel, 28}}},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(ScanAll(text).tokens, tokens) << text;
}

TEST(ShaderLexerTest, TextsKeepTheirCaseAndStringsSpanLines)
{
    // Keywords carry an empty text, which is why the first entry is "". Property references lose
    // their brackets and strings lose their quotes.
    const Scan scan = ScanAll("Shader \"My/Shader\" [_Color] _MainTex \"a\nb\nc\" X");
    EXPECT_THAT(scan.texts, ElementsAre("", "My/Shader", "_Color", "_MainTex", "a\nb\nc", "X"));
    EXPECT_EQ(scan.lines.back(), 3);
}

TEST(ShaderLexerTest, LineBreaksOfEveryKindCountOnce)
{
    // A line directive keeps 255 digits; the next one ends it.
    const std::string longestLine = "#line " + std::string(254, '0') + "42b";
    const struct
    {
        // One case points into longestLine, which therefore has to be a named string that lives as
        // long as this table.
        const char* text;
        int line;
    } cases[] = {{"a\r\nb", 2},
                 {"a\n\rb", 2},
                 {"a\r\rb", 3},
                 {"a\n\nb", 3},
                 {"#line 40\nb", 40},
                 {"#line 4 0\nb", 40},
                 {longestLine.c_str(), 4},
                 {"a // note\nb", 2},
                 {"/* one\ntwo\r\n */ b", 3}};
    for (const auto& [text, line] : cases)
        EXPECT_EQ(ScanAll(text).lines.back(), line) << text;
}

TEST(ShaderLexerTest, BlockCommentsNest)
{
    EXPECT_EQ(ScanAll("/* outer /* inner */ still comment */ Pass").tokens,
              (std::vector<std::pair<int, int>>{{kTokenPass, 0}}));
    // Closing an inner level straight into an asterisk opens another one, so two more closings are needed.
    EXPECT_EQ(ScanAll("/* a /* b */* c */ */ Pass").tokens, (std::vector<std::pair<int, int>>{{kTokenPass, 0}}));

    const Scan unclosed = ScanAll("Pass\n/* never /* closed */");
    // Pass was read before the comment and is kept; the error adds no token.
    EXPECT_EQ(unclosed.tokens.size(), 1u);
    EXPECT_THAT(Messages(unclosed.errors), ElementsAre("Parse error: Block comment not closed (EOF in comment)@2"));

    // The text may end anywhere inside; a carriage return counts a line and takes the next character with it,
    // unless that is another carriage return.
    const struct
    {
        const char* text;
        int line;
    } cutShort[] = {{"/*\r", 2},  {"/*\r\r", 3}, {"/*\r\n", 2},   {"/*\r\n\n", 3},
                    {"/* **", 1}, {"/* /", 1},   {"/* /* */", 1}, {"/*\n/* **/", 2}};
    // Besides the line breaks, the texts stop after asterisks, after a lone slash, or with only
    // the inner level closed. Each must give no token and exactly one error.
    for (const auto& [text, line] : cutShort)
    {
        const Scan scan = ScanAll(text);
        EXPECT_TRUE(scan.tokens.empty()) << text;
        EXPECT_THAT(Messages(scan.errors),
                    ElementsAre("Parse error: Block comment not closed (EOF in comment)@" + std::to_string(line)))
            << text;
    }
}

TEST(ShaderLexerTest, DirectivesReportAndEndInputWhenCutShort)
{
    // A warning takes the rest of its line as the message and scanning goes on, so both Pass and
    // Cull are returned.
    const Scan warning = ScanAll("Pass\n#warning check this\nCull");
    EXPECT_EQ(warning.tokens.size(), 2u);
    EXPECT_THAT(Messages(warning.errors), ElementsAre("check this@2w"));

    // With no message before the line break, #error is itself reported and ends the input: Cull is
    // not returned.
    const Scan error = ScanAll("Pass\n#error\nCull");
    EXPECT_EQ(error.tokens.size(), 1u);
    EXPECT_THAT(Messages(error.errors), ElementsAre("Parse error: #error not terminated@2"));

    // The digits run up to the end of the text, with nothing after them to finish the directive.
    const Scan line = ScanAll("Pass #line 12");
    EXPECT_THAT(Messages(line.errors), ElementsAre("Parse error: EOF in #LINE directive@1"));

    // A directive word that goes on is an identifier.
    EXPECT_EQ(ScanAll("#lines").tokens, (std::vector<std::pair<int, int>>{{kTokenID, 0}}));
}

TEST(ShaderLexerTest, ScanningStopsAtAnEmbeddedNul)
{
    // The length is given because a string built from the literal alone would stop at the NUL, and
    // the lexer would not see it. Four letters, the NUL and four letters make 9.
    const std::string text("Pass\0Cull", 9);
    // Only Pass comes out; Cull lies behind the NUL.
    EXPECT_EQ(ScanAll(text).tokens.size(), 1u);
}
