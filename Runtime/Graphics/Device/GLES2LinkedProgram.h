// One linked GL program, made from a vertex and a fragment text, with the uniforms the driver reports sorted by
// what feeds them: properties by name (built-in ones from the device's block), fog values, and the device's own
// fixed-function values (names beginning "_ff_"). Program inputs are bound to the device's fixed locations by
// their names: velto_Vertex, velto_Normal, velto_Color, velto_MultiTexCoord0 to 7, velto_Attr0 to 4.
// Main thread only; the context must be current.
#pragma once

#include "Core/Math/Matrix4x4f.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BuiltinShaderParams;
class ShaderErrors;
class ValueHash;

namespace Fenwright
{
class PropertySheet;
}

class GLES2LinkedProgram
{
public:
    struct Uniform
    {
        std::int32_t name = -1; // property id; -1 for the device's own values
        std::string text;
        int location = -1;
        unsigned type = 0;
        int arraySize = 1;
    };

    struct Sampler
    {
        std::int32_t name = -1;
        std::string text;
        int location = -1;
        int unit = 0;
        bool isCube = false;
    };

    GLES2LinkedProgram() = default;
    GLES2LinkedProgram(const GLES2LinkedProgram&) = delete;
    GLES2LinkedProgram& operator=(const GLES2LinkedProgram&) = delete;
    ~GLES2LinkedProgram();

    // Compiles and links; on failure adds the driver's log to `errors` (when given) and answers false.
    // `samplerUnits` fixes the unit of a sampler by name; others take the next free units in order.
    bool Build(const std::string& vertexText, const std::string& fragmentText, ShaderErrors* errors,
               const std::map<std::string, int>& samplerUnits = {});

    unsigned GetName() const { return m_Program; }
    const std::vector<Uniform>& GetPropertyUniforms() const { return m_PropertyUniforms; }
    const std::vector<Sampler>& GetSamplers() const { return m_Samplers; }
    // The location of a uniform by its text; -1 when the program has none.
    int GetLocation(const std::string& name) const;

    // Uploads every property uniform from the sheet and the block of built-in values; a property that the
    // renderer's block (when given) holds comes from there. The program must be in use. With `record` the values
    // are added to it instead, and nothing is uploaded.
    void UploadProperties(const Fenwright::PropertySheet* properties, const Fenwright::PropertySheet* rendererBlock,
                          const BuiltinShaderParams& builtins, ValueHash* record = nullptr) const;

private:
    unsigned m_Program = 0;
    std::vector<Uniform> m_PropertyUniforms;
    std::vector<Sampler> m_Samplers;
    std::map<std::string, int> m_Locations;
};

// Compiles one stage; 0 on failure with the log in `log`.
unsigned CompileGLES2Shader(unsigned kind, const std::string& text, std::string& log);
