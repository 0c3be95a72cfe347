/*
 * Turns one combined GLES program text into linked programs, one for each fog mode that is asked
 * for. The constructor splits the text and registers the listed parameters; Link builds one
 * variant from the stored vertex and fragment texts, and GetProgram links on first use and caches
 * the outcome. Mode 0 is the plain program: it completes the parameter list and stands in for any
 * fogged variant that failed.
 */
#include "Graphics/Device/GlslProgramGLES2.h"

#include "Graphics/Device/GlslFogPatch.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/ParseTree.h"
#include "Graphics/Shaders/ShaderErrors.h"

#include <algorithm>
#include <sstream>

namespace
{
constexpr std::string_view kHeader = "!!GLES";

std::string_view Trimmed(std::string_view line)
{
    // Dropping the trailing '\r' lets section markers match in texts with CRLF line ends. The
    // result points into the caller's line and lasts only as long as that does.
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

bool IsConditionalOpening(std::string_view line)
{
    // The prefix covers #if, #ifdef and #ifndef, each of which needs its own #endif.
    return line.rfind("#if", 0) == 0;
}
} // namespace

bool SplitGLESProgramText(const std::string& text, std::string& vertexText, std::string& fragmentText)
{
    if (text.compare(0, kHeader.size(), kHeader) != 0)
        return false;
    std::istringstream lines(text.substr(kHeader.size()));
    std::string line;
    std::string version;
    std::string shared;
    std::string vertex;
    std::string fragment;
    enum Section
    {
        kShared,
        kVertex,
        kFragment
    } section = kShared;
    // Counts conditionals open inside the current section, so that only the #endif at depth 0
    // closes it. For #ifdef VERTEX, #ifdef X, #endif, #endif the depth goes 0, 1, 0; the first
    // #endif is copied and the second ends the section.
    int depth = 0;
    bool hasVertex = false;
    bool hasFragment = false;
    while (std::getline(lines, line))
    {
        const std::string_view trimmed = Trimmed(line);
        if (section == kShared)
        {
            if (trimmed == "#ifdef VERTEX")
            {
                section = kVertex;
                hasVertex = true;
                depth = 0;
                continue;
            }
            if (trimmed == "#ifdef FRAGMENT")
            {
                section = kFragment;
                hasFragment = true;
                depth = 0;
                continue;
            }
            // Kept apart from the shared lines so that it can lead both results; GetGLSLVersion
            // recognises the directive only as the first non-blank thing.
            if (trimmed.rfind("#version", 0) == 0 && version.empty())
            {
                version = line + "\n";
                continue;
            }
            shared += line + "\n";
            continue;
        }
        if (IsConditionalOpening(trimmed))
            ++depth;
        if (trimmed.rfind("#endif", 0) == 0)
        {
            if (depth == 0)
            {
                section = kShared;
                continue;
            }
            --depth;
        }
        (section == kVertex ? vertex : fragment) += line + "\n";
    }
    if (!hasVertex || !hasFragment || section != kShared)
        return false;
    // Shared lines go ahead of the stage's own code even when they stood after its section. The
    // outputs are written only on success.
    vertexText = version + shared + vertex;
    fragmentText = version + shared + fragment;
    return true;
}

GlslProgramGLES2::GlslProgramGLES2(const Fenwright::ParserSubProgram& source, ShaderErrors* errors, bool linkNow)
{
    if (!SplitGLESProgramText(source.text, m_VertexText, m_FragmentText))
    {
        if (errors != nullptr)
            errors->AddError("GLSL program text must hold an #ifdef VERTEX and an #ifdef FRAGMENT part", -1, false);
        SetNotSupported();
        return;
    }
    // The text's statements name the parameters it reads; the compiled program may name more.
    for (const auto& parameter : source.vectorParams)
    {
        m_Params.AddVectorParam(Fenwright::FastPropertyName::Init(parameter.name), parameter.index,
                                parameter.dimension);
    }
    for (const auto& parameter : source.matrixParams)
        m_Params.AddMatrixParam(Fenwright::FastPropertyName::Init(parameter.name), parameter.index, parameter.rows);
    m_Params.Sort();
    for (const auto& parameter : source.textureParams)
    {
        m_Params.AddTextureParam(Fenwright::FastPropertyName::Init(parameter.name), parameter.index, parameter.sampler,
                                 parameter.dimension);
        // Must be filled before Link, which hands it to Build.
        m_SamplerUnits[parameter.name] = parameter.index;
    }
    // Mode 0 skips the fog patch, so the varying limit of 0 is not used. Without linkNow the first
    // GetProgram call links instead, and passes no error sink.
    if (linkNow && !Link(0, 0, errors))
        SetNotSupported();
}

bool GlslProgramGLES2::Link(int fogMode, int maxVaryings, ShaderErrors* errors)
{
    // Set before anything can fail, so that GetProgram does not retry a failed variant on each
    // call.
    m_Tried[static_cast<std::size_t>(fogMode)] = true;
    // The patch edits in place and may stop halfway, so it works on copies and the stored texts
    // stay usable for the other modes.
    std::string vertex = m_VertexText;
    std::string fragment = m_FragmentText;
    if (fogMode != 0 && !PatchGLSLForFog(vertex, fragment, fogMode, HasRoomForFogVaryings(vertex, maxVaryings)))
        return false;
    auto program = std::make_unique<GLES2LinkedProgram>();
    if (!program->Build(vertex, fragment, errors, m_SamplerUnits))
        return false;
    if (fogMode == 0)
    {
        // Parameters the text did not list are read all the same; register them for the used-property set.
        for (const auto& uniform : program->GetPropertyUniforms())
        {
            const bool listed = std::any_of(m_Params.GetValueParams().begin(), m_Params.GetValueParams().end(),
                                            [&uniform](const auto& value) { return value.name == uniform.name; });
            if (!listed)
                m_Params.AddVectorParam(uniform.name, uniform.location, 4);
        }
        for (const auto& sampler : program->GetSamplers())
        {
            const bool listed = std::any_of(m_Params.GetTextureParams().begin(), m_Params.GetTextureParams().end(),
                                            [&sampler](const auto& texture) { return texture.name == sampler.name; });
            if (!listed && sampler.name != -1)
                m_Params.AddTextureParam(sampler.name, sampler.unit, sampler.unit, sampler.isCube ? 4 : 2,
                                         sampler.location);
        }
    }
    m_Programs[static_cast<std::size_t>(fogMode)] = std::move(program);
    return true;
}

const GLES2LinkedProgram* GlslProgramGLES2::GetProgram(int fogMode, int maxVaryings)
{
    // Modes outside 0 to 3 count as 0, which keeps the array indices in range. The result is null
    // when the plain program failed too; otherwise it stays owned by this object. maxVaryings
    // matters only on the call that first links a fogged mode, as later calls return the cached
    // variant.
    if (!IsSupported())
        return nullptr;
    if (fogMode < 0 || fogMode > 3)
        fogMode = 0;
    if (!m_Tried[0])
        Link(0, maxVaryings, nullptr);
    if (fogMode != 0 && !m_Tried[static_cast<std::size_t>(fogMode)])
        Link(fogMode, maxVaryings, nullptr);
    if (m_Programs[static_cast<std::size_t>(fogMode)])
        return m_Programs[static_cast<std::size_t>(fogMode)].get();
    return m_Programs[0].get();
}
