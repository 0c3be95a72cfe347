/*
 * Adds fog to a GLSL program by text insertion alone. PatchGLSLForFog puts declarations into both
 * texts, inserts the factor computation behind the first statement naming gl_Position, which it
 * reads, then redirects the fragment output into a local variable and blends that with the fog
 * colour. The inserted strings share names and types, so a change to one must be carried through
 * the others. Factor 1 keeps the shaded colour, 0 gives pure fog.
 */
#include "Graphics/Device/GlslFogPatch.h"

#include <cstdlib>

namespace
{
// Lower numbers such as 100, and a missing directive, which counts as 0, get "varying"; 300 gets
// "in" and "out".
constexpr int kFirstVersionWithInOut = 150;
constexpr std::string_view kLocalColorDeclaration = "lowp vec4 _patchFragColor;\n";

bool IsBlank(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// The first character that is neither blank nor on a line starting with "#".
std::size_t FindDeclarationPoint(const std::string& text)
{
    // Directives such as #version must stay ahead of declarations, so insertion starts behind
    // them. A text of only blanks and directives gives its own size, which is still a valid insert
    // position.
    std::size_t at = 0;
    while (at < text.size())
    {
        if (IsBlank(text[at]))
        {
            ++at;
            continue;
        }
        if (text[at] != '#')
            break;
        const std::size_t lineEnd = text.find('\n', at);
        at = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    }
    return at;
}

// Past the next ";" and the line ends after it; npos when that reaches the end of the text.
std::size_t SkipPastStatement(const std::string& text, std::size_t from)
{
    const std::size_t semicolon = text.find(';', from);
    if (semicolon == std::string::npos)
        return std::string::npos;
    std::size_t at = semicolon + 1;
    while (at < text.size() && (text[at] == '\r' || text[at] == '\n'))
        ++at;
    // A function body has at least its closing brace after the semicolon, so reaching the end
    // means there is no body left to insert into.
    return at < text.size() ? at : std::string::npos;
}

// With two varyings the fog colour is read in this stage; with one, the fragment stage declares it
// instead. Varying names and types must match FragmentDeclarations or the stages will not link.
const char* VertexDeclarations(bool twoVaryings, bool inOut)
{
    if (twoVaryings)
    {
        return inOut ? "uniform highp vec4 _velto_FogParams;\nuniform lowp vec4 _velto_FogColor;\n"
                       "out lowp vec4 _velto_FogColorPreMul;\nout lowp vec4 _velto_FogVar;\n"
                     : "uniform highp vec4 _velto_FogParams;\nuniform lowp vec4 _velto_FogColor;\n"
                       "varying lowp vec4 _velto_FogColorPreMul;\nvarying lowp vec4 _velto_FogVar;\n";
    }
    return inOut ? "uniform highp vec4 _velto_FogParams;\nout lowp float _velto_FogVar;\n"
                 : "uniform highp vec4 _velto_FogParams;\nvarying lowp float _velto_FogVar;\n";
}

const char* FragmentDeclarations(bool twoVaryings, bool inOut)
{
    if (twoVaryings)
    {
        return inOut ? "in lowp vec4 _velto_FogColorPreMul;\nin lowp vec4 _velto_FogVar;\n"
                     : "varying lowp vec4 _velto_FogColorPreMul;\nvarying lowp vec4 _velto_FogVar;\n";
    }
    return inOut ? "uniform lowp vec4 _velto_FogColor;\nin lowp float _velto_FogVar;\n"
                 : "uniform lowp vec4 _velto_FogColor;\nvarying lowp float _velto_FogVar;\n";
}

// The factor comes from gl_Position.z. In mode 2, y 0.5 and z 2 make _patchFog 1 and the factor
// 0.5; in mode 3, x 0.5 and z 4 make it 2, squared 4, and the factor 0.0625.
std::string FogComputation(int fogMode, bool twoVaryings)
{
    // The factor's alpha is already 1 here, so the pre-multiplied alpha is 0 and the blend keeps
    // the fragment's own alpha. Factor 0.25 with fog red 0.8 gives red 0.6.
    constexpr std::string_view kTwoVaryingTail =
        "  _velto_FogColorPreMul = _velto_FogColor * (vec4(1.0)-_velto_FogVar);\n";
    std::string code;
    switch (fogMode)
    {
    case 1:
        if (twoVaryings)
        {
            code = "  _velto_FogVar = vec4(clamp (_velto_FogParams.z * gl_Position.z + _velto_FogParams.w, 0.0, "
                   "1.0)); _velto_FogVar.a = 1.0;\n";
            code += kTwoVaryingTail;
        }
        else
        {
            code = "  _velto_FogVar = clamp (_velto_FogParams.z * gl_Position.z + _velto_FogParams.w, 0.0, 1.0);\n";
        }
        return code;
    case 2:
        code = "  float _patchFog = _velto_FogParams.y * gl_Position.z;\n";
        break;
    default:
        code = "  float _patchFog = _velto_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n";
        break;
    }
    if (twoVaryings)
    {
        code += "  _velto_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _velto_FogVar.a = 1.0;\n";
        code += kTwoVaryingTail;
    }
    else
    {
        code += "  _velto_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    }
    return code;
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos)
    {
        text.replace(at, what.size(), with);
        // Resuming behind the inserted text keeps a replacement that contains the search text from
        // being replaced again.
        at += with.size();
    }
}

std::size_t CountOccurrences(std::string_view text, std::string_view what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}
} // namespace

int GetGLSLVersion(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at >= text.size() || text[at] != '#')
        return 0;
    ++at;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    constexpr std::string_view kVersion = "version";
    if (text.substr(at, kVersion.size()) != kVersion)
        return 0;
    at += kVersion.size();
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    // atoi needs a terminated string, which a view does not promise, hence the copy. It stops at
    // the first non-digit, so "300 es" gives 300.
    const std::string number(text.substr(at, 16));
    return std::atoi(number.c_str());
}

bool HasRoomForFogVaryings(std::string_view vertexText, int maxVaryings)
{
    return static_cast<int>(CountOccurrences(vertexText, "varying ")) + 2 <= maxVaryings;
}

bool IsArrayUniformName(std::string_view name, int reportedSize, bool& endsWithIndex)
{
    // The length test comes first so that size() - 3 cannot wrap around for short names.
    endsWithIndex = name.size() >= 4 && name.substr(name.size() - 3) == "[0]";
    return reportedSize > 1 || endsWithIndex;
}

bool PatchGLSLForFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool twoVaryings)
{
    if (fogMode < 1 || fogMode > 3)
        return false;
    const int version = GetGLSLVersion(twoVaryings ? vertexText : fragmentText);
    const bool inOut = version >= kFirstVersionWithInOut;

    vertexText.insert(FindDeclarationPoint(vertexText), VertexDeclarations(twoVaryings, inOut));
    fragmentText.insert(FindDeclarationPoint(fragmentText), FragmentDeclarations(twoVaryings, inOut));

    const std::size_t position = vertexText.find("gl_Position");
    if (position == std::string::npos)
        return false;
    const std::size_t afterPosition = SkipPastStatement(vertexText, position);
    if (afterPosition == std::string::npos)
        return false;
    vertexText.insert(afterPosition, FogComputation(fogMode, twoVaryings));

    const std::string_view output =
        fragmentText.find("gl_FragData[0]") != std::string::npos ? "gl_FragData[0]" : "gl_FragColor";
    const std::size_t firstWrite = fragmentText.find(output);
    if (firstWrite == std::string::npos)
        return false;
    // firstWrite stays valid: it is the first match, so nothing ahead of it changes length.
    ReplaceAll(fragmentText, output, "_patchFragColor");
    std::size_t afterWrite = SkipPastStatement(fragmentText, firstWrite);
    if (afterWrite == std::string::npos)
        return false;

    // Finds the start of the statement with the first write, to declare the local just before it.
    // The skip over blanks stops at firstWrite at the latest.
    std::size_t declarationAt = fragmentText.find_last_of("{;", firstWrite);
    declarationAt = declarationAt == std::string::npos ? 0 : declarationAt + 1;
    while (declarationAt < fragmentText.size() && IsBlank(fragmentText[declarationAt]))
        ++declarationAt;
    fragmentText.insert(declarationAt, kLocalColorDeclaration);
    // The declaration went in ahead of this position, which therefore moves by the same length.
    afterWrite += kLocalColorDeclaration.size();

    std::string blend = twoVaryings ? "  _patchFragColor = _patchFragColor * _velto_FogVar + _velto_FogColorPreMul; "
                                    : "  _patchFragColor.rgb = mix (_velto_FogColor.rgb, _patchFragColor.rgb, "
                                      "_velto_FogVar); ";
    blend += output;
    blend += " = _patchFragColor;\n";
    fragmentText.insert(afterWrite, blend);
    return true;
}
