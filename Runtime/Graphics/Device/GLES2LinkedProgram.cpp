/*
 * Turns two GLSL texts into a linked GL program and later feeds its uniforms from property sheets.
 * Build compiles both stages, fixes attribute locations, links, then walks the active uniforms
 * once, sorting them into samplers with texture units and property uniforms, while a name map
 * keeps locations for GetLocation. UploadProperties walks the property uniforms and either sends
 * values to GL or adds them to a hash. Build leaves its program in use; uploads act on whichever
 * program is in use, so this one must be bound before them.
 */
#include "Graphics/Device/GLES2LinkedProgram.h"

#include "Core/Hashing/ValueHash.h"
#include "Core/Math/Scalar.h"
#include "Graphics/Device/BuiltinShaderParams.h"
#include "Graphics/Device/GLES2Internal.h"
#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/Device/GlslFogPatch.h"
#include "Graphics/Device/PropertyLookup.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderErrors.h"

#include <cstring>
#include <set>

namespace
{
// Uniforms with this prefix get no property name and are left out of UploadProperties; their
// locations are still found through GetLocation.
constexpr const char* kDevicePrefix = "_ff_";
constexpr const char* kFogPrefix = "_velto_Fog";

struct AttributeName
{
    const char* name;
    int target;
};

// Binding these names to fixed locations lets the same vertex array setup serve different
// programs.
constexpr AttributeName kAttributes[] = {
    {"velto_Vertex", kTargetVertex},
    {"velto_Normal", kTargetNormal},
    {"velto_Color", kTargetColor},
    {"velto_MultiTexCoord0", kTargetTexCoord0},
    {"velto_MultiTexCoord1", kTargetTexCoord0 + 1},
    {"velto_MultiTexCoord2", kTargetTexCoord0 + 2},
    {"velto_MultiTexCoord3", kTargetTexCoord0 + 3},
    {"velto_MultiTexCoord4", kTargetTexCoord0 + 4},
    {"velto_MultiTexCoord5", kTargetTexCoord0 + 5},
    {"velto_MultiTexCoord6", kTargetTexCoord0 + 6},
    {"velto_MultiTexCoord7", kTargetTexCoord0 + 7},
    {"velto_Attr0", kTargetAttr0},
    {"velto_Attr1", kTargetAttr0 + 1},
    {"velto_Attr2", kTargetAttr0 + 2},
    {"velto_Attr3", kTargetAttr0 + 3},
    {"velto_Attr4", kTargetAttr0 + 4},
};

bool StartsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 tests only the start of the text, so a mismatch does not
    // scan the rest.
    return text.rfind(prefix, 0) == 0;
}

// A null error list is allowed; the message is then dropped.
void AddError(ShaderErrors* errors, const std::string& message)
{
    if (errors != nullptr)
        errors->AddError(message, -1, false);
}
} // namespace

// Returns a shader the caller must delete, or 0 with the driver's message in log. On success log
// is left untouched.
unsigned CompileGLES2Shader(unsigned kind, const std::string& text, std::string& log)
{
    const GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint isCompiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled != 0)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminator and is 0 when there is no log, so at least one byte is
    // kept. A message of "bad" reports 4, fills four bytes, and the resize below trims it to 3.
    log.assign(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    glDeleteShader(shader);
    return 0;
}

GLES2LinkedProgram::~GLES2LinkedProgram()
{
    if (m_Program != 0)
        glDeleteProgram(m_Program);
}

// On failure the result is false, m_Program is 0 and the reason goes to errors. Samplers named in
// samplerUnits get the unit given there; the others are numbered automatically.
bool GLES2LinkedProgram::Build(const std::string& vertexText, const std::string& fragmentText, ShaderErrors* errors,
                               const std::map<std::string, int>& samplerUnits)
{
    std::string log;
    const GLuint vertex = CompileGLES2Shader(GL_VERTEX_SHADER, vertexText, log);
    if (vertex == 0)
    {
        AddError(errors, "GLSL vertex program failed to compile: " + log);
        return false;
    }
    const GLuint fragment = CompileGLES2Shader(GL_FRAGMENT_SHADER, fragmentText, log);
    if (fragment == 0)
    {
        // The vertex stage has already compiled, so it must be released on this path too.
        glDeleteShader(vertex);
        AddError(errors, "GLSL fragment program failed to compile: " + log);
        return false;
    }
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vertex);
    glAttachShader(m_Program, fragment);
    // Attribute bindings take effect only at link time, so this must come before glLinkProgram.
    // Names the shader does not declare do no harm, and a target with a negative location is left
    // to the linker.
    for (const auto& attribute : kAttributes)
    {
        const int location = GfxDeviceGLES20::GetAttributeLocation(attribute.target);
        if (location >= 0)
            glBindAttribLocation(m_Program, static_cast<GLuint>(location), attribute.name);
    }
    glLinkProgram(m_Program);
    // The shaders stay attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint isLinked = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &isLinked);
    if (isLinked == 0)
    {
        GLint length = 0;
        glGetProgramiv(m_Program, GL_INFO_LOG_LENGTH, &length);
        log.assign(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(m_Program, length, nullptr, log.data());
        log.resize(std::strlen(log.c_str()));
        AddError(errors, "GLSL program failed to link: " + log);
        glDeleteProgram(m_Program);
        // Zero keeps the destructor from deleting the name a second time.
        m_Program = 0;
        return false;
    }

    GLint uniformCount = 0;
    glGetProgramiv(m_Program, GL_ACTIVE_UNIFORMS, &uniformCount);
    // Units fixed by the caller are reserved before any automatic choice, even for samplers the
    // program turns out not to use. With 0 and 2 reserved, the automatic samplers get 1, 3, 4 and
    // so on.
    std::set<int> takenUnits;
    for (const auto& [name, unit] : samplerUnits)
        takenUnits.insert(unit);
    int nextUnit = 0;
    // glUniform1i below writes to the program in use, so this one has to be bound before the loop.
    glUseProgram(m_Program);
    for (GLint index = 0; index < uniformCount; ++index)
    {
        char buffer[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_Program, static_cast<GLuint>(index), sizeof(buffer) - 1, nullptr, &size, &type, buffer);
        std::string name = buffer;
        bool endsWithIndex = false;
        // GL reports an array by its first element, so "_Values[0]" is stored as "_Values". The
        // location query still uses the untrimmed name.
        if (IsArrayUniformName(name, size, endsWithIndex) && endsWithIndex)
            name.resize(name.size() - 3);
        const int location = glGetUniformLocation(m_Program, buffer);
        // Built-in uniforms have no location that can be set, so they are neither recorded nor
        // uploaded.
        if (location < 0 || StartsWith(name, "gl_"))
            continue;
        m_Locations[name] = location;
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE)
        {
            Sampler sampler;
            sampler.text = name;
            // The device's own samplers carry -1 in place of a property name.
            sampler.name = StartsWith(name, kDevicePrefix) ? -1 : Fenwright::FastPropertyName::Init(name);
            sampler.location = location;
            sampler.isCube = type == GL_SAMPLER_CUBE;
            if (auto fixed = samplerUnits.find(name); fixed != samplerUnits.end())
            {
                sampler.unit = fixed->second;
            }
            else
            {
                while (takenUnits.contains(nextUnit))
                    ++nextUnit;
                sampler.unit = nextUnit;
                takenUnits.insert(nextUnit);
            }
            glUniform1i(location, sampler.unit);
            m_Samplers.push_back(sampler);
            continue;
        }
        // Device and fog uniforms are already in m_Locations, and skipping them here keeps
        // UploadProperties from writing them out of a property sheet.
        if (StartsWith(name, kDevicePrefix) || StartsWith(name, kFogPrefix))
            continue;
        Uniform uniform;
        uniform.text = name;
        uniform.name = Fenwright::FastPropertyName::Init(name);
        uniform.location = location;
        uniform.type = type;
        uniform.arraySize = size;
        m_PropertyUniforms.push_back(uniform);
    }
    return true;
}

// Returns -1 for an unknown name, a location GL silently ignores in glUniform calls.
int GLES2LinkedProgram::GetLocation(const std::string& name) const
{
    const auto found = m_Locations.find(name);
    return found == m_Locations.end() ? -1 : found->second;
}

// With a record, nothing is sent to GL: the locations and values that would be uploaded go into
// the hash instead. Both modes use the same lookups, so the hash follows what an upload would
// send.
void GLES2LinkedProgram::UploadProperties(const Fenwright::PropertySheet* sheet,
                                          const Fenwright::PropertySheet* rendererBlock,
                                          const BuiltinShaderParams& builtins, ValueHash* record) const
{
    for (const Uniform& uniform : m_PropertyUniforms)
    {
        // The choice is made per property: the renderer block wins where it has the name, and the
        // sheet serves the rest.
        const Fenwright::PropertySheet* properties =
            rendererBlock != nullptr && rendererBlock->HasProperty(uniform.name) ? rendererBlock : sheet;
        // Hashing the location too ties each value to its uniform, so two uniforms swapping values
        // changes the input to the hash.
        if (record != nullptr)
            record->Add(uniform.location);
        switch (uniform.type)
        {
        case GL_FLOAT_MAT4: {
            Matrix4x4f matrix = LookUpMatrixProperty(uniform.name, properties, builtins);
            if (record != nullptr)
                record->Add(matrix);
            else
                glUniformMatrix4fv(uniform.location, 1, GL_FALSE, &matrix[0]);
            break;
        }
        case GL_FLOAT_MAT3: {
            const Matrix4x4f matrix = LookUpMatrixProperty(uniform.name, properties, builtins);
            // Takes the upper-left 3x3 of a column-major 4x4 by skipping elements 3, 7 and 11 and
            // the whole last column, 12 to 15.
            const float upper[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5],
                                    matrix[6], matrix[8], matrix[9], matrix[10]};
            if (record != nullptr)
                record->Add(upper);
            else
                glUniformMatrix3fv(uniform.location, 1, GL_FALSE, upper);
            break;
        }
        case GL_FLOAT: {
            const float value = LookUpFloatProperty(uniform.name, properties, builtins);
            if (record != nullptr)
                record->Add(value);
            else
                glUniform1f(uniform.location, value);
            break;
        }
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC4: {
            // One lookup serves all three sizes; a vec2 reads just the first two components and a
            // vec3 the first three.
            const auto value = LookUpVectorProperty(uniform.name, properties, builtins);
            if (record != nullptr)
                record->Add(value);
            else if (uniform.type == GL_FLOAT_VEC2)
                glUniform2fv(uniform.location, 1, value.data());
            else if (uniform.type == GL_FLOAT_VEC3)
                glUniform3fv(uniform.location, 1, value.data());
            else
                glUniform4fv(uniform.location, 1, value.data());
            break;
        }
        case GL_INT: {
            // Integer uniforms have no lookup of their own: the property is read as a float and
            // then converted.
            const GLint value = SaturateToInteger<GLint>(LookUpFloatProperty(uniform.name, properties, builtins));
            if (record != nullptr)
                record->Add(value);
            else
                glUniform1i(uniform.location, value);
            break;
        }
        // Other types get no value from the sheets, though their location has already been added
        // to a record.
        default:
            break;
        }
    }
}
