// The GPU program of a "!!GLES" variant. Its text holds both stages: after the "!!GLES" line, the part inside
// "#ifdef VERTEX" ... "#endif" is the vertex stage, the part inside "#ifdef FRAGMENT" ... "#endif" the fragment
// stage, and everything outside both blocks is shared by the two (a "#version" line stays first in each).
// The program is linked on first use, and once more for each fog mode a pass asks for, with the fog rewrite
// applied to both stages; a variant whose rewrite or link fails draws without fog. Main thread only.
#pragma once

#include "Graphics/Device/GLES2LinkedProgram.h"
#include "Graphics/Device/GpuProgram.h"

#include <array>
#include <map>
#include <memory>
#include <string>

class ShaderErrors;

namespace Fenwright
{
struct ParserSubProgram;
}

// Splits a "!!GLES" text into its two stages; false when it lacks the header or either stage.
bool SplitGLESProgramText(const std::string& text, std::string& vertexText, std::string& fragmentText);

class GlslProgramGLES2 final : public GpuProgram
{
public:
    // Checks and splits the text and links the fog-free program when `linkNow`; an unusable text is unsupported.
    GlslProgramGLES2(const Fenwright::ParserSubProgram& source, ShaderErrors* errors, bool linkNow);

    // The linked program for a fog mode (0 none, 1 to 3); the fog-free one when that mode failed; null when even
    // that failed.
    const GLES2LinkedProgram* GetProgram(int fogMode, int maxVaryings);

private:
    bool Link(int fogMode, int maxVaryings, ShaderErrors* errors);

    std::string m_VertexText;
    std::string m_FragmentText;
    std::map<std::string, int> m_SamplerUnits;
    std::array<std::unique_ptr<GLES2LinkedProgram>, 4> m_Programs;
    std::array<bool, 4> m_Tried{};
};
