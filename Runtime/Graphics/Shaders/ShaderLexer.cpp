/*
 * Turns shader text into tokens on demand: Lex skips blanks, comments and directives, measures
 * each kind of token at the current position and takes the longest. One spelling can mean
 * different things in different blocks, so m_Mode selects the words that count, and the words
 * themselves or a closing brace switch it. The measuring functions are const and return a length,
 * 0 for no match, while the skipping functions move m_Position and m_Line as they go. A skipping
 * function returns false once it has reported an error and ended the input, and Lex then returns
 * kTokenEnd.
 */
#include "Graphics/Shaders/ShaderLexer.h"

#include "Graphics/Shaders/ShaderErrors.h"

#include <algorithm>
#include <array>
#include <optional>

namespace Fenwright
{
namespace
{
// One bit per mode, so that a row of kWords can belong to several modes and Lex can test
// membership with a single AND.
constexpr unsigned ModeBit(LexMode mode)
{
    return 1u << static_cast<unsigned>(mode);
}

// Mask and ColorMaterial modes have no constant here because no row of kWords belongs to them:
// ColorMaskLength and LexColorMaterial read their text instead.
constexpr unsigned kMain = ModeBit(LexMode::Main);
constexpr unsigned kCompare = ModeBit(LexMode::Compare);
constexpr unsigned kTexture = ModeBit(LexMode::Texture);
constexpr unsigned kFog = ModeBit(LexMode::Fog);
constexpr unsigned kStencil = ModeBit(LexMode::Stencil);
constexpr unsigned kTexGen = ModeBit(LexMode::TexGen);
constexpr unsigned kChannel = ModeBit(LexMode::Channel);
// The words of main mode that texgen and channel mode know too.
constexpr unsigned kGeneral = kMain | kTexGen | kChannel;

struct Word
{
    std::string_view text;
    int kind;
    int value;
    unsigned modes;
    // The mode for the token after this word; empty leaves the mode as it is.
    std::optional<LexMode> next = std::nullopt;
};

// A spelling may have several rows as long as their modes differ: "Pass" opens a pass in main mode
// but is kTokenStencilPass in stencil mode, and "Off" is a plain switch, a comparison value or a
// fog mode. Different spellings may also share a value: "True" after ZTest gives 4 like "LEqual",
// "Rect" gives 2 like "2D", and as blend factors "ConstantColor" counts as "One" and
// "OneMinusConstantColor" as "Zero". A new word must carry the bit of each mode it may appear in,
// or it is read there as an identifier.
constexpr Word kWords[] = {
    // General words.
    {"Properties", kTokenProperties, 0, kGeneral},
    {"Range", kTokenRange, 0, kGeneral | kFog},
    {"Bind", kTokenBind, 0, kGeneral, LexMode::Channel},
    {"Bind", kTokenBind, 0, kTexture},
    {"BindChannels", kTokenBindChannels, 0, kGeneral},
    {"Tags", kTokenTags, 0, kGeneral},
    {"LOD", kTokenLOD, 0, kGeneral},
    {"Shader", kTokenShader, 0, kGeneral},
    {"SubShader", kTokenSubShader, 0, kGeneral},
    {"Category", kTokenCategory, 0, kGeneral},
    {"Fallback", kTokenFallback, 0, kGeneral},
    {"Dependency", kTokenDependency, 0, kGeneral},
    {"CustomEditor", kTokenCustomEditor, 0, kGeneral},
    {"SeparateSpecular", kTokenSeparateSpecular, 0, kGeneral},
    {"Offset", kTokenOffset, 0, kGeneral},
    {"Name", kTokenName, 0, kGeneral},
    {"ZWrite", kTokenZWrite, 0, kGeneral},
    {"ZTest", kTokenZTest, 0, kGeneral, LexMode::Compare},
    {"AlphaTest", kTokenAlphaTest, 0, kGeneral, LexMode::Compare},
    {"Fog", kTokenFog, 0, kGeneral, LexMode::Fog},
    {"Stencil", kTokenStencil, 0, kGeneral, LexMode::Stencil},
    {"ColorMask", kTokenColorMask, 0, kGeneral, LexMode::Mask},
    {"AlphaToMask", kTokenAlphaToMask, 0, kGeneral},
    {"Cull", kTokenCull, 0, kGeneral},
    {"Material", kTokenMaterial, 0, kGeneral},
    {"Ambient", kTokenAmbient, 0, kGeneral},
    {"Diffuse", kTokenDiffuse, 0, kGeneral},
    {"Specular", kTokenSpecular, 0, kGeneral},
    {"Emission", kTokenEmission, 0, kGeneral},
    {"Shininess", kTokenShininess, 0, kGeneral},
    {"Blend", kTokenBlend, 0, kGeneral},
    {"BlendOp", kTokenBlendOp, 0, kGeneral},
    {"ColorMaterial", kTokenColorMaterial, 0, kGeneral, LexMode::ColorMaterial},
    {"Lighting", kTokenLighting, 0, kGeneral},
    {"Pass", kTokenPass, 0, kGeneral},
    {"GrabPass", kTokenGrabPass, 0, kGeneral},
    {"UsePass", kTokenUsePass, 0, kGeneral},
    {"Program", kTokenProgram, 0, kGeneral},
    {"SubProgram", kTokenSubProgram, 0, kGeneral},
    {"On", kTokenOn, 0, kGeneral},
    {"True", kTokenOn, 0, kGeneral},
    {"Off", kTokenOff, 0, kGeneral},
    {"False", kTokenOff, 0, kGeneral},
    {"Front", kTokenCullMode, 1, kGeneral},
    {"Back", kTokenCullMode, 2, kGeneral},
    {"Zero", kTokenBlendFactor, 0, kGeneral},
    {"One", kTokenBlendFactor, 1, kGeneral},
    {"DstColor", kTokenBlendFactor, 2, kGeneral},
    {"SrcColor", kTokenBlendFactor, 3, kGeneral},
    {"OneMinusDstColor", kTokenBlendFactor, 4, kGeneral},
    {"SrcAlpha", kTokenBlendFactor, 5, kGeneral},
    {"OneMinusSrcColor", kTokenBlendFactor, 6, kGeneral},
    {"DstAlpha", kTokenBlendFactor, 7, kGeneral},
    {"OneMinusDstAlpha", kTokenBlendFactor, 8, kGeneral},
    {"SrcAlphaSaturate", kTokenBlendFactor, 9, kGeneral},
    {"OneMinusSrcAlpha", kTokenBlendFactor, 10, kGeneral},
    {"ConstantColor", kTokenBlendFactor, 1, kGeneral},
    {"ConstantAlpha", kTokenBlendFactor, 1, kGeneral},
    {"OneMinusConstantColor", kTokenBlendFactor, 0, kGeneral},
    {"OneMinusConstantAlpha", kTokenBlendFactor, 0, kGeneral},
    {"Add", kTokenBlendOpVal, 0, kGeneral},
    {"Sub", kTokenBlendOpVal, 1, kGeneral},
    {"RevSub", kTokenBlendOpVal, 2, kGeneral},
    {"Min", kTokenBlendOpVal, 3, kGeneral},
    {"Max", kTokenBlendOpVal, 4, kGeneral},
    // "Color" is a keyword in main, texgen and fog mode and a channel name in channel mode.
    {"Color", kTokenColor, 0, kMain | kTexGen | kFog},
    // Main and texture mode.
    {"SetTexture", kTokenSetTexture, 0, kMain | kTexture, LexMode::Texture},
    {"2D", kTokenTexDim, 2, kMain | kTexture, LexMode::Texture},
    {"3D", kTokenTexDim, 3, kMain | kTexture, LexMode::Texture},
    {"Cube", kTokenTexDim, 4, kMain | kTexture, LexMode::Texture},
    {"Rect", kTokenTexDim, 2, kMain | kTexture, LexMode::Texture},
    {"Any", kTokenTexDim, 5, kMain | kTexture, LexMode::Texture},
    {"Float", kTokenFloat, 0, kMain | kTexture},
    {"Vector", kTokenVector, 0, kMain | kTexture},
    {"Matrix", kTokenMatrix, 0, kMain | kTexture},
    {"Keywords", kTokenKeywords, 0, kMain | kTexture},
    {"ConstBuffer", kTokenConstBuffer, 0, kMain | kTexture},
    {"BindCB", kTokenBindCB, 0, kMain | kTexture},
    {"SetBuffer", kTokenSetBuffer, 0, kMain | kTexture},
    // Compare mode.
    {"Never", kTokenCmpFunc, 1, kCompare, LexMode::Main},
    {"Less", kTokenCmpFunc, 2, kCompare, LexMode::Main},
    {"Equal", kTokenCmpFunc, 3, kCompare, LexMode::Main},
    {"LEqual", kTokenCmpFunc, 4, kCompare, LexMode::Main},
    {"Greater", kTokenCmpFunc, 5, kCompare, LexMode::Main},
    {"NotEqual", kTokenCmpFunc, 6, kCompare, LexMode::Main},
    {"GEqual", kTokenCmpFunc, 7, kCompare, LexMode::Main},
    {"Always", kTokenCmpFunc, 8, kCompare, LexMode::Main},
    {"True", kTokenCmpFunc, 4, kCompare, LexMode::Main},
    {"False", kTokenOff, 0, kCompare, LexMode::Main},
    {"Off", kTokenOff, 0, kCompare, LexMode::Main},
    // Texture mode.
    {"ConstantColor", kTokenConstantColor, 0, kTexture},
    {"Combine", kTokenCombine, 0, kTexture},
    {"One", kTokenOne, 0, kTexture},
    {"Quad", kTokenQuad, 0, kTexture},
    {"Double", kTokenDouble, 0, kTexture},
    {"Lerp", kTokenLerp, 0, kTexture},
    {"Dot3", kTokenDot3, 0, kTexture},
    {"Dot3RGBA", kTokenDot3RGBA, 0, kTexture},
    {"LightmapMode", kTokenLightmapMode, 0, kTexture},
    {"TexGen", kTokenTexGen, 0, kTexture, LexMode::TexGen},
    {"Previous", kTokenCombSrc, 0, kTexture},
    {"Texture", kTokenCombSrc, 1, kTexture},
    {"Constant", kTokenCombSrc, 2, kTexture},
    {"Primary", kTokenCombSrc, 3, kTexture},
    {"Previous Alpha", kTokenCombSrc, 4, kTexture},
    {"Texture Alpha", kTokenCombSrc, 5, kTexture},
    {"Constant Alpha", kTokenCombSrc, 6, kTexture},
    {"Primary Alpha", kTokenCombSrc, 7, kTexture},
    // Fog mode.
    {"Mode", kTokenMode, 0, kFog},
    {"Density", kTokenDensity, 0, kFog},
    {"Off", kTokenFogMode, 0, kFog},
    {"Linear", kTokenFogMode, 1, kFog},
    {"Exp", kTokenFogMode, 2, kFog},
    {"Exp2", kTokenFogMode, 3, kFog},
    {"Global", kTokenFogMode, -1, kFog},
    // Stencil mode.
    {"Ref", kTokenRef, 0, kStencil},
    {"ReadMask", kTokenReadMask, 0, kStencil},
    {"WriteMask", kTokenWriteMask, 0, kStencil},
    {"Comp", kTokenComp, 0, kStencil},
    {"CompFront", kTokenCompFront, 0, kStencil},
    {"CompBack", kTokenCompBack, 0, kStencil},
    {"Pass", kTokenStencilPass, 0, kStencil},
    {"Fail", kTokenStencilFail, 0, kStencil},
    {"ZFail", kTokenStencilZFail, 0, kStencil},
    {"PassFront", kTokenPassFront, 0, kStencil},
    {"FailFront", kTokenFailFront, 0, kStencil},
    {"ZFailFront", kTokenZFailFront, 0, kStencil},
    {"PassBack", kTokenPassBack, 0, kStencil},
    {"FailBack", kTokenFailBack, 0, kStencil},
    {"ZFailBack", kTokenZFailBack, 0, kStencil},
    {"Never", kTokenStencilCmp, 1, kStencil},
    {"Less", kTokenStencilCmp, 2, kStencil},
    {"Equal", kTokenStencilCmp, 3, kStencil},
    {"LEqual", kTokenStencilCmp, 4, kStencil},
    {"Greater", kTokenStencilCmp, 5, kStencil},
    {"NotEqual", kTokenStencilCmp, 6, kStencil},
    {"GEqual", kTokenStencilCmp, 7, kStencil},
    {"Always", kTokenStencilCmp, 8, kStencil},
    {"Keep", kTokenStencilOp, 0, kStencil},
    {"Zero", kTokenStencilOp, 1, kStencil},
    {"Replace", kTokenStencilOp, 2, kStencil},
    {"IncrSat", kTokenStencilOp, 3, kStencil},
    {"DecrSat", kTokenStencilOp, 4, kStencil},
    {"Invert", kTokenStencilOp, 5, kStencil},
    {"IncrWrap", kTokenStencilOp, 6, kStencil},
    {"DecrWrap", kTokenStencilOp, 7, kStencil},
    // Texgen mode.
    {"SphereMap", kTokenTexGenMode, 1, kTexGen, LexMode::Texture},
    {"ObjectLinear", kTokenTexGenMode, 2, kTexGen, LexMode::Texture},
    {"EyeLinear", kTokenTexGenMode, 3, kTexGen, LexMode::Texture},
    {"CubeReflect", kTokenTexGenMode, 4, kTexGen, LexMode::Texture},
    {"CubeNormal", kTokenTexGenMode, 5, kTexGen, LexMode::Texture},
    // Channel mode.
    {"Vertex", kTokenChannel, 1, kChannel, LexMode::Main},
    {"Color", kTokenChannel, 2, kChannel, LexMode::Main},
    {"Color0", kTokenChannel, 2, kChannel, LexMode::Main},
    {"Normal", kTokenChannel, 3, kChannel, LexMode::Main},
    {"TexCoord", kTokenChannel, 4, kChannel, LexMode::Main},
    {"TexCoord0", kTokenChannel, 5, kChannel, LexMode::Main},
    {"TexCoord1", kTokenChannel, 6, kChannel, LexMode::Main},
    {"TexCoord2", kTokenChannel, 7, kChannel, LexMode::Main},
    {"TexCoord3", kTokenChannel, 8, kChannel, LexMode::Main},
    {"TexCoord4", kTokenChannel, 9, kChannel, LexMode::Main},
    {"TexCoord5", kTokenChannel, 10, kChannel, LexMode::Main},
    {"TexCoord6", kTokenChannel, 11, kChannel, LexMode::Main},
    {"TexCoord7", kTokenChannel, 12, kChannel, LexMode::Main},
    {"Attr0", kTokenChannel, 13, kChannel, LexMode::Main},
    {"Attr1", kTokenChannel, 14, kChannel, LexMode::Main},
    {"Attr2", kTokenChannel, 15, kChannel, LexMode::Main},
    {"Attr3", kTokenChannel, 16, kChannel, LexMode::Main},
    {"Attr4", kTokenChannel, 17, kChannel, LexMode::Main},
    {"Attr5", kTokenChannel, 18, kChannel, LexMode::Main},
    {"Attr6", kTokenChannel, 19, kChannel, LexMode::Main},
    {"Attr7", kTokenChannel, 20, kChannel, LexMode::Main},
    {"Attr8", kTokenChannel, 21, kChannel, LexMode::Main},
    {"Attr9", kTokenChannel, 22, kChannel, LexMode::Main},
    {"Attr10", kTokenChannel, 23, kChannel, LexMode::Main},
    {"Attr11", kTokenChannel, 24, kChannel, LexMode::Main},
    {"Attr12", kTokenChannel, 25, kChannel, LexMode::Main},
    {"Attr13", kTokenChannel, 26, kChannel, LexMode::Main},
    {"Attr14", kTokenChannel, 27, kChannel, LexMode::Main},
    {"Attr15", kTokenChannel, 28, kChannel, LexMode::Main},
};

// These tests cover ASCII only and do not depend on the C locale; a byte above 127 is no letter,
// so it cannot be part of an identifier.
constexpr bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// '#' counts as a start so that SkipDirective can measure "#line" with IdentifierLength.
constexpr bool IsIdentifierStart(char c)
{
    return IsLetter(c) || c == '_' || c == '#';
}
constexpr bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || IsDigit(c);
}
constexpr char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Needs at <= text.size(), since the unsigned subtraction would wrap otherwise. It compares a
// prefix only: "Cull" matches at the start of "Culling", and the caller must compare lengths to
// tell the two apart.
bool MatchesWithoutCase(std::string_view text, std::size_t at, std::string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
    {
        if (Lower(text[at + i]) != Lower(word[i]))
            return false;
    }
    return true;
}

constexpr std::size_t kMaxLineDigits = 255;
} // namespace

ShaderLexer::ShaderLexer(std::string_view text, ShaderErrors& errors) : m_Text(text), m_Errors(errors)
{
    // The text may hold a NUL of its own; the scanner stops there as at the end.
    m_Text.append(2, '\0');
}

// Gives NUL past the end as well, so the length functions can look ahead without bounds checks and
// stop there.
char ShaderLexer::Peek(std::size_t ahead) const
{
    const std::size_t at = m_Position + ahead;
    return at < m_Text.size() ? m_Text[at] : '\0';
}

void ShaderLexer::ReportError(std::string_view message)
{
    m_Errors.AddError("Parse error: " + std::string(message), m_Line, false);
}

// Returns true in front of the first character that belongs to a token, which may be the NUL at
// the end, and false when a comment or directive ended the input.
bool ShaderLexer::SkipBlanksAndComments()
{
    for (;;)
    {
        const char c = Peek();
        if (c == ' ' || c == '\t')
        {
            ++m_Position;
        }
        else if (c == '\n' || c == '\r')
        {
            // A carriage return and a line feed side by side, in either order, are one line break;
            // two equal characters are two breaks.
            const char other = c == '\n' ? '\r' : '\n';
            m_Position += Peek(1) == other ? 2 : 1;
            ++m_Line;
        }
        else if (c == '/' && Peek(1) == '/')
        {
            // Stops in front of the line break so that the branch above counts it.
            while (Peek() != '\n' && Peek() != '\r' && Peek() != '\0')
                ++m_Position;
        }
        else if (c == '/' && Peek(1) == '*')
        {
            m_Position += 2;
            if (!SkipBlockComment())
                return false;
        }
        else if (c == '#')
        {
            const std::size_t before = m_Position;
            if (!SkipDirective())
                return false;
            // An unmoved position means that '#' starts an ordinary identifier. It is left for
            // Lex, and without this test the loop would look at the same '#' forever.
            if (m_Position == before)
                return true;
        }
        else
        {
            return true;
        }
    }
}

bool ShaderLexer::SkipBlockComment()
{
    int depth = 1;
    auto read = [this](char& c) {
        c = Peek();
        if (c == '\0')
            return false;
        ++m_Position;
        return true;
    };
    char c = 0;
    while (depth > 0)
    {
        if (!read(c))
            break;
        if (c == '\n')
        {
            ++m_Line;
        }
        else if (c == '\r')
        {
            // The character after the carriage return is taken here, so a line feed there belongs
            // to the same break, while a second carriage return is a break of its own.
            ++m_Line;
            if (!read(c))
                break;
            if (c == '\r')
                ++m_Line;
        }
        else if (c == '*')
        {
            while (Peek() == '*')
                ++m_Position;
            if (!read(c))
                break;
            if (c == '/' && --depth > 0)
            {
                if (!read(c))
                    break;
                if (c == '*')
                    ++depth;
            }
        }
        else if (c == '/')
        {
            if (!read(c))
                break;
            if (c == '*')
                ++depth;
        }
    }
    if (depth == 0)
        return true;
    // By now m_Line has moved on, so the error names the line where the text ran out and not the
    // one where the comment began.
    ReportError("Block comment not closed (EOF in comment)");
    EndInput();
    return false;
}

// Compares the length of the whole identifier first, so "#lines" is not taken for "#line". For an
// unknown name it returns true without moving, which the caller reads as no directive.
bool ShaderLexer::SkipDirective()
{
    const std::size_t length = IdentifierLength();
    if (length == 5 && MatchesWithoutCase(m_Text, m_Position, "#line"))
    {
        m_Position += length;
        return ReadLineDirective();
    }
    if (length == 8 && MatchesWithoutCase(m_Text, m_Position, "#warning"))
    {
        m_Position += length;
        return ReadMessageDirective(true);
    }
    if (length == 6 && MatchesWithoutCase(m_Text, m_Position, "#error"))
    {
        m_Position += length;
        return ReadMessageDirective(false);
    }
    return true;
}

bool ShaderLexer::ReadLineDirective()
{
    int number = 0;
    std::size_t digits = 0;
    for (;;)
    {
        const char c = Peek();
        if (c == '\0')
        {
            ReportError("EOF in #LINE directive");
            EndInput();
            return false;
        }
        ++m_Position;
        if (c == ' ' || c == '\t')
            continue;
        // A digit beyond the last one kept ends the directive like any other character.
        if (!IsDigit(c) || ++digits > kMaxLineDigits)
            break;
        // Keeps the number within int: the largest value that still grows is 99999999, which
        // becomes at most 999999999. Later digits are read but dropped.
        if (number < 100000000)
            number = number * 10 + (c - '0');
    }
    m_Line = number;
    return true;
}

// Passes the rest of the line to the error list, without its leading blanks, as a warning or an
// error. Scanning goes on after either one; only a directive that is not terminated ends the
// input.
bool ShaderLexer::ReadMessageDirective(bool warning)
{
    const std::string_view notTerminated = warning ? "#warning not terminated" : "#error not terminated";
    while (Peek() == ' ' || Peek() == '\t')
        ++m_Position;
    const std::size_t start = m_Position;
    while (Peek() != '\n' && Peek() != '\r' && Peek() != '\0')
        ++m_Position;
    // The message needs at least one character and a line break behind it, so a directive on a
    // last line without a break is refused too.
    if (Peek() == '\0' || m_Position == start)
    {
        ReportError(notTerminated);
        EndInput();
        return false;
    }
    const std::string message = m_Text.substr(start, m_Position - start);
    ++m_Position;
    m_Errors.AddError(message, m_Line, warning);
    return true;
}

std::size_t ShaderLexer::IdentifierLength() const
{
    if (!IsIdentifierStart(Peek()))
        return 0;
    std::size_t length = 1;
    while (IsIdentifierChar(Peek(length)))
        ++length;
    return length;
}

// Accepts an optional minus, digits, and a point with digits on at least one side: "-.5" gives 3,
// "5." gives 2, and "-" or "." alone gives 0. There is no exponent, so "1e5" is the number 1
// followed by the identifier "e5".
std::size_t ShaderLexer::NumberLength() const
{
    std::size_t length = Peek() == '-' ? 1 : 0;
    std::size_t integerDigits = 0;
    while (IsDigit(Peek(length + integerDigits)))
        ++integerDigits;
    length += integerDigits;
    if (Peek(length) != '.')
        return integerDigits > 0 ? length : 0;
    std::size_t fractionDigits = 0;
    while (IsDigit(Peek(length + 1 + fractionDigits)))
        ++fractionDigits;
    if (integerDigits == 0 && fractionDigits == 0)
        return 0;
    return length + 1 + fractionDigits;
}

// Counts the leading characters that may stand in a colour mask. For "Red" this is 1, so the
// identifier of length 3 wins in Lex.
std::size_t ShaderLexer::ColorMaskLength() const
{
    std::size_t length = 0;
    for (char c = Peek();
         c == '0' || c == 'r' || c == 'R' || c == 'g' || c == 'G' || c == 'b' || c == 'B' || c == 'a' || c == 'A';
         c = Peek(length))
    {
        ++length;
    }
    return length;
}

// The length includes both quotes. There are no escapes, so the next quote closes the string, and
// line breaks may stand inside. Without a closing quote the result is 0 and Lex returns the
// opening quote as a single character.
std::size_t ShaderLexer::StringLength() const
{
    if (Peek() != '"')
        return 0;
    std::size_t length = 1;
    while (Peek(length) != '"' && Peek(length) != '\0')
        ++length;
    return Peek(length) == '"' ? length + 1 : 0;
}

// The length includes both brackets, 8 for "[_Color]". No blanks are allowed inside; on any
// mismatch the result is 0 and '[' becomes a token of its own.
std::size_t ShaderLexer::PropRefLength() const
{
    if (Peek() != '[' || !IsIdentifierStart(Peek(1)))
        return 0;
    std::size_t length = 2;
    while (IsIdentifierChar(Peek(length)))
        ++length;
    return Peek(length) == ']' ? length + 1 : 0;
}

// Relies on a length from NumberLength, so there is a character to read and only digits follow the
// point. "-2.5" builds 2, adds 5 * 0.1 and negates the sum; the work is done in double and
// narrowed once at the end.
float ShaderLexer::NumberValue(std::size_t length) const
{
    std::size_t at = m_Position;
    const std::size_t end = m_Position + length;
    const bool negative = m_Text[at] == '-';
    if (negative)
        ++at;
    double value = 0.0;
    for (; at < end && IsDigit(m_Text[at]); ++at)
        value = value * 10.0 + (m_Text[at] - '0');
    if (at < end && m_Text[at] == '.')
    {
        double weight = 0.1;
        for (++at; at < end; ++at)
        {
            value += (m_Text[at] - '0') * weight;
            weight *= 0.1;
        }
    }
    return static_cast<float>(negative ? -value : value);
}

int ShaderLexer::CountLineFeeds(std::size_t length) const
{
    int count = 0;
    for (std::size_t i = 0; i < length; ++i)
        count += m_Text[m_Position + i] == '\n' ? 1 : 0;
    return count;
}

// Finds the first of the two names at or after the current position, passing over what stands
// before it without making tokens. Either name returns the lexer to main mode; if neither turns
// up, the input ends.
Token ShaderLexer::LexColorMaterial()
{
    while (!AtEnd() && Peek() != '\0')
    {
        for (const auto& [word, value] : {std::pair<std::string_view, int>{"AmbientAndDiffuse", 2},
                                          std::pair<std::string_view, int>{"Emission", 1}})
        {
            if (MatchesWithoutCase(m_Text, m_Position, word))
            {
                m_Position += word.size();
                m_Mode = LexMode::Main;
                return Token{kTokenColorMatMode, value, 0.0f, {}, m_Line};
            }
        }
        ++m_Position;
    }
    EndInput();
    return Token{kTokenEnd, 0, 0.0f, {}, m_Line};
}

Token ShaderLexer::Lex()
{
    if (AtEnd())
        return Token{kTokenEnd, 0, 0.0f, {}, m_Line};
    // Comes before the skipping of blanks because LexColorMaterial does its own, looser skipping.
    if (m_Mode == LexMode::ColorMaterial)
        return LexColorMaterial();
    if (!SkipBlanksAndComments() || Peek() == '\0')
    {
        EndInput();
        return Token{kTokenEnd, 0, 0.0f, {}, m_Line};
    }

    // The longest word of this mode; the first listed wins a tie.
    const unsigned modeBit = ModeBit(m_Mode);
    const Word* word = nullptr;
    for (const Word& candidate : kWords)
    {
        if ((candidate.modes & modeBit) != 0 && (!word || candidate.text.size() > word->text.size()) &&
            MatchesWithoutCase(m_Text, m_Position, candidate.text))
        {
            word = &candidate;
        }
    }
    // A word can be longer than the identifier at the same place, since a few contain a blank:
    // "Previous Alpha" has 14 characters against 8 for the identifier "Previous".
    const std::size_t wordLength = word ? word->text.size() : 0;
    const std::size_t maskLength = m_Mode == LexMode::Mask ? ColorMaskLength() : 0;
    const std::size_t propRefLength = PropRefLength();
    const std::size_t stringLength = StringLength();
    const std::size_t numberLength = NumberLength();
    const std::size_t identifierLength = IdentifierLength();
    // The longest match wins, and the order of the branches below settles ties. "Cull" has length
    // 4 as word and as identifier and becomes the word; "Culling" has 7 as identifier against 4
    // and becomes kTokenID. In mask mode "RGB" ties with an identifier and "0" with a number, so
    // the mask has to be tested before both.
    const std::size_t longest =
        std::max({wordLength, maskLength, propRefLength, stringLength, numberLength, identifierLength});

    Token token;
    std::size_t length = longest;
    if (longest == 0)
    {
        const char c = Peek();
        // A character with no other meaning is its own token kind; the cast keeps bytes above 127
        // from becoming negative.
        token.kind = static_cast<unsigned char>(c);
        length = 1;
        // The closing brace leaves these block modes; otherwise a following "Cull" would be read
        // as an identifier. It also serves a texture property, where "2D" enters texture mode and
        // the braces after the default value lead back to main mode.
        if (c == '}' && (m_Mode == LexMode::Texture || m_Mode == LexMode::Fog || m_Mode == LexMode::Stencil))
            m_Mode = LexMode::Main;
    }
    else if (wordLength == longest)
    {
        token.kind = word->kind;
        token.value = word->value;
        // The switch happens when the word is scanned, not when the parser consumes it, so the
        // parser's look-ahead token is already read in the new mode.
        if (word->next)
            m_Mode = *word->next;
    }
    else if (maskLength == longest)
    {
        token.kind = kTokenColorMaskVal;
        // Red is 8, green 4, blue 2 and alpha 1: "RGB" gives 14 and "A" gives 1. A '0' adds no
        // bit, so "0" alone gives 0, and a repeated letter changes nothing.
        for (std::size_t i = 0; i < maskLength; ++i)
        {
            switch (Lower(m_Text[m_Position + i]))
            {
            case 'r':
                token.value |= 8;
                break;
            case 'g':
                token.value |= 4;
                break;
            case 'b':
                token.value |= 2;
                break;
            case 'a':
                token.value |= 1;
                break;
            default:
                break;
            }
        }
        // A mask is one token long, so the mode ends with it.
        m_Mode = LexMode::Main;
    }
    else if (propRefLength == longest)
    {
        token.kind = kTokenPropRef;
        token.text = m_Text.substr(m_Position + 1, propRefLength - 2);
    }
    else if (stringLength == longest)
    {
        token.kind = kTokenString;
        token.text = m_Text.substr(m_Position + 1, stringLength - 2);
        // Added before token.line is set below, so a string that spans lines carries the line of
        // its closing quote.
        m_Line += CountLineFeeds(stringLength);
    }
    else if (numberLength == longest)
    {
        token.kind = kTokenNumber;
        token.number = NumberValue(numberLength);
    }
    else
    {
        token.kind = kTokenID;
        token.text = m_Text.substr(m_Position, identifierLength);
    }
    m_Position += length;
    token.line = m_Line;
    return token;
}
} // namespace Fenwright
