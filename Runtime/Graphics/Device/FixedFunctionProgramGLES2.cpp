/*
 * Writes GLSL ES shaders that reproduce fixed-function lighting, texture stages and alpha test for
 * one key, then builds them into a program. GenerateFixedFunctionGLSL assembles both texts: the
 * vertex shader computes colour and texture coordinates, and the fragment shader runs the
 * combiners stage by stage. The constructor first tries a version patched for fog, falls back to
 * the plain one, and finally looks up the uniform locations. Names declared in one text must match
 * those in the other and in the look-ups, since they are joined by spelling alone.
 */
#include "Graphics/Device/FixedFunctionProgramGLES2.h"

#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/GlslFogPatch.h"
#include "Graphics/Shaders/TextureStage.h"

#include <string_view>

namespace
{
using Fenwright::kCombinerAlphaBit;
using Fenwright::kCombinerOneMinusBit;

constexpr std::uint32_t kInputMask = 3;
// The operation byte keeps its form in the top three bits and an operand in the low five: 0xA1 is
// form 5 with operand 1.
constexpr int kFormShift = 5;
constexpr std::uint32_t kOperandMask = 0x1F;

enum CombinerForm
{
    kFormPlain = 0,
    kFormLerp = 4,
    kFormMultiplyAdd = 5,
    kFormMultiplyAddSigned = 6,
    kFormMultiplySubtract = 7,
};

std::string Indexed(std::string_view name, int index)
{
    return std::string(name) + std::to_string(index);
}

// Must agree with GenerateTexCoord and GenerateLighting: a mode whose code mentions eyePosition
// has to be listed here, or the shader would use an undeclared variable.
bool NeedsEyePosition(const FixedFunctionKey& key)
{
    if (key.lighting)
        return true;
    for (int stage = 0; stage < key.stageCount; ++stage)
    {
        const int texGen = key.stages[static_cast<std::size_t>(stage)].texGen;
        if (texGen == kTexGenSphereMap || texGen == kTexGenEyeLinear || texGen == kTexGenCubeReflect)
            return true;
    }
    return false;
}

// The same rule for eyeNormal. The two sets differ: eye-linear coordinates need just the position,
// and cube-normal ones just the normal.
bool NeedsEyeNormal(const FixedFunctionKey& key)
{
    if (key.lighting)
        return true;
    for (int stage = 0; stage < key.stageCount; ++stage)
    {
        const int texGen = key.stages[static_cast<std::size_t>(stage)].texGen;
        if (texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal)
            return true;
    }
    return false;
}

bool UsesTextureMatrix(const FixedFunctionKey::Stage& stage)
{
    // One test settles whether the matrix uniform is declared, whether the coordinate is
    // multiplied by it, and whether a 2D look-up is projective, so the three cannot disagree.
    return stage.hasMatrix || stage.texGen != kTexGenDisabled;
}

// The expression of one combiner source byte, as a vec4.
std::string Source(std::uint32_t source, int stage)
{
    std::string base;
    // The low two bits pick the input; the two modifier bits are applied below.
    switch (source & kInputMask)
    {
    case Fenwright::kCombinerPrevious:
        base = "previous";
        break;
    case Fenwright::kCombinerTexture:
        base = "texel";
        break;
    case Fenwright::kCombinerConstant:
        base = Indexed("_ff_StageConstant", stage);
        break;
    default:
        base = "v_Color";
        break;
    }
    // Alpha is spread over the vector before the complement, so with both bits set the result is 1
    // - alpha in each component. The brackets added by the complement keep it whole inside a
    // product.
    if (source & kCombinerAlphaBit)
        base = "vec4(" + base + ".a)";
    if (source & kCombinerOneMinusBit)
        base = "(vec4(1.0) - " + base + ")";
    return base;
}

std::string Combine(std::uint32_t combiner, int stage)
{
    // The combiner packs four bytes from the top: scale, source a, operation, source b. For
    // 0x02010300 the scale is 2, a is 1, the operation is 3 and b is 0.
    const std::uint32_t scale = combiner >> 24 & 0xFF;
    const std::string a = Source(combiner >> 16 & 0xFF, stage);
    const std::uint32_t operation = combiner >> 8 & 0xFF;
    const std::string b = Source(combiner & 0xFF, stage);
    const std::uint32_t form = operation >> kFormShift;
    const std::uint32_t operand = operation & kOperandMask;
    std::string expression;
    switch (form)
    {
    case kFormPlain:
        // In the plain form the operand names an operator; in the other forms it is a third
        // source.
        switch (operand)
        {
        case Fenwright::kCombinerMultiply:
            expression = a + " * " + b;
            break;
        case Fenwright::kCombinerAdd:
            expression = a + " + " + b;
            break;
        case Fenwright::kCombinerAddSigned:
            expression = a + " + " + b + " - vec4(0.5)";
            break;
        case Fenwright::kCombinerSubtract:
            expression = a + " - " + b;
            break;
        case Fenwright::kCombinerDot3:
        case Fenwright::kCombinerDot3RGBA:
            // Maps both colours from 0..1 to signed values and takes their dot product; the factor
            // 4 is 2 * 2 from the two expansions. Two inputs of (1.0, 0.5, 0.5) give 4 * 0.25 = 1.
            // The scalar fills all four components.
            expression = "vec4(4.0 * dot(" + a + ".rgb - vec3(0.5), " + b + ".rgb - vec3(0.5)))";
            break;
        default:
            expression = a;
            break;
        }
        break;
    case kFormLerp:
        // mix returns its second argument at weight 1, so the third source's alpha fades from b at
        // 0 to a at 1.
        expression = "mix(" + b + ", " + a + ", " + Source(operand, stage) + ".a)";
        break;
    case kFormMultiplyAdd:
        expression = a + " * " + Source(operand, stage) + " + " + b;
        break;
    case kFormMultiplyAddSigned:
        expression = a + " * " + Source(operand, stage) + " + " + b + " - vec4(0.5)";
        break;
    default:
        expression = a + " * " + Source(operand, stage) + " - " + b;
        break;
    }
    // A scale of 1 adds no code. The inner brackets make the factor apply to the whole sum.
    if (scale == 2 || scale == 4)
        expression = "(" + expression + ") * " + std::to_string(scale) + ".0";
    // The caller appends .rgb or .a, which without these brackets would bind to the last operand
    // alone.
    return "(" + expression + ")";
}

std::string CompareExpression(int compare)
{
    // The text is the condition for keeping a fragment; the caller negates it around discard.
    // Values outside 1 to 7 keep everything.
    switch (compare)
    {
    case 1:
        return "false";
    case 2:
        return "previous.a < _ff_AlphaRef";
    case 3:
        return "previous.a == _ff_AlphaRef";
    case 4:
        return "previous.a <= _ff_AlphaRef";
    case 5:
        return "previous.a > _ff_AlphaRef";
    case 6:
        return "previous.a != _ff_AlphaRef";
    case 7:
        return "previous.a >= _ff_AlphaRef";
    default:
        return "true";
    }
}

void GenerateLighting(const FixedFunctionKey& key, std::string& code)
{
    code += "  lowp vec4 ambientColor = _ff_MatAmbient;\n"
            "  lowp vec4 diffuseColor = _ff_MatDiffuse;\n"
            "  lowp vec4 emissionColor = _ff_MatEmission;\n";
    // Vertex colour replaces material colours: 2 replaces ambient and diffuse, 1 replaces
    // emission. With 2 the output alpha comes from the vertex too, since it is read from
    // diffuseColor.
    if (key.colorMaterial == 2)
        code += "  ambientColor = velto_Color;\n  diffuseColor = velto_Color;\n";
    else if (key.colorMaterial == 1)
        code += "  emissionColor = velto_Color;\n";
    // Emission and ambient are added once, outside the light loop. The camera sits at the origin
    // of eye space, so the negated position points to the eye.
    code += "  vec3 lit = emissionColor.rgb + ambientColor.rgb * glstate_lightmodel_ambient.rgb;\n"
            "  vec3 specular = vec3(0.0);\n"
            "  vec3 toEye = -normalize(eyePosition);\n";
    for (int light = 0; light < key.lightCount; ++light)
    {
        const std::string position = Indexed("velto_LightPosition", light);
        const std::string color = Indexed("velto_LightColor", light);
        const std::string atten = Indexed("velto_LightAtten", light);
        const std::string spot = Indexed("velto_SpotDirection", light);
        // Each light gets its own GLSL scope, so local names can repeat. With position.w 0 the xyz
        // is a direction; with 1 the eye position is subtracted. In the attenuation vector z
        // scales squared distance (0.25 at distance 2 gives 1 / (1 + 0.25 * 4) = 0.5) and w is a
        // squared range, ignored for directional lights. The spot factor is (cosine - x) * y
        // clamped: x 0.5 and y 4 give 0.5 at cosine 0.625. The small floor on the squared distance
        // prevents division by zero.
        code += "  {\n"
                "    vec3 toLight = " +
                position + ".xyz - eyePosition * " + position +
                ".w;\n"
                "    float distanceSquared = max(dot(toLight, toLight), 0.000001);\n"
                "    float attenuation = 1.0 / (1.0 + " +
                atten +
                ".z * distanceSquared);\n"
                "    if (" +
                position + ".w != 0.0 && distanceSquared > " + atten +
                ".w) attenuation = 0.0;\n"
                "    toLight *= inversesqrt(distanceSquared);\n"
                "    attenuation *= clamp((dot(toLight, " +
                spot + ".xyz) - " + atten + ".x) * " + atten +
                ".y, 0.0, 1.0);\n"
                "    float diffuseTerm = max(dot(eyeNormal, toLight), 0.0);\n"
                "    lit += diffuseColor.rgb * " +
                color +
                ".rgb * (diffuseTerm * attenuation);\n"
                "    if (diffuseTerm > 0.0) {\n"
                "      vec3 halfway = normalize(toLight + toEye);\n"
                "      specular += " +
                color +
                ".rgb * (pow(max(dot(eyeNormal, halfway), 0.0), _ff_Shininess * 128.0) * attenuation);\n"
                "    }\n"
                "  }\n";
    }
    // The material's specular colour is common to all lights, so it is applied once to their sum.
    code += "  specular *= _ff_MatSpecular.rgb;\n";
    // Separate specular travels in its own varying so that the texture stages do not tint it;
    // otherwise it is folded into the vertex colour and goes through them.
    if (key.separateSpecular)
        code += "  v_Color = vec4(clamp(lit, 0.0, 1.0), diffuseColor.a);\n"
                "  v_Specular = vec4(clamp(specular, 0.0, 1.0), 0.0);\n";
    else
        code += "  v_Color = vec4(clamp(lit + specular, 0.0, 1.0), diffuseColor.a);\n";
}

void GenerateTexCoord(const FixedFunctionKey::Stage& stage, int unit, std::string& code)
{
    std::string coordinate;
    switch (stage.texGen)
    {
    case kTexGenSphereMap:
        // The standard sphere-map formula: a reflection of (0, 0, 1) gives m = 2 * sqrt(4) = 4 and
        // the centre coordinate (0.5, 0.5). The braces let several stages declare r and m, while
        // texGen is declared outside to outlive them.
        code += "  {\n"
                "    vec3 r = reflect(normalize(eyePosition), eyeNormal);\n"
                "    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));\n"
                "    texGen = vec4(r.x / m + 0.5, r.y / m + 0.5, 0.0, 1.0);\n"
                "  }\n";
        coordinate = "texGen";
        break;
    case kTexGenObject:
        coordinate = "velto_Vertex";
        break;
    case kTexGenEyeLinear:
        coordinate = "vec4(eyePosition, 1.0)";
        break;
    case kTexGenCubeReflect:
        coordinate = "vec4(reflect(normalize(eyePosition), eyeNormal), 1.0)";
        break;
    case kTexGenCubeNormal:
        coordinate = "vec4(eyeNormal, 1.0)";
        break;
    default:
        // Without generation the stage reads the mesh's texture coordinate set of the same number.
        coordinate = Indexed("velto_MultiTexCoord", unit);
        break;
    }
    if (UsesTextureMatrix(stage))
        coordinate = Indexed("_ff_TexMatrix", unit) + " * " + coordinate;
    code += "  " + Indexed("v_TexCoord", unit) + " = " + coordinate + ";\n";
}

void SetUniformLocation(int& location, const GLES2LinkedProgram& program, const std::string& name)
{
    location = program.GetLocation(name);
}
} // namespace

bool IsSupportedCombiner(std::uint32_t combiner)
{
    const std::uint32_t scale = combiner >> 24 & 0xFF;
    const std::uint32_t operation = combiner >> 8 & 0xFF;
    const std::uint32_t form = operation >> kFormShift;
    const std::uint32_t operand = operation & kOperandMask;
    // Combine emits a factor for 2 and 4 alone, so other scales are turned away here.
    if (scale != 1 && scale != 2 && scale != 4)
        return false;
    // A source uses just the low four bits of its byte: two for the input and two for the
    // modifiers.
    if ((combiner >> 16 & 0xF0) != 0 || (combiner & 0xF0) != 0)
        return false;
    if (form == kFormPlain)
        return operand <= Fenwright::kCombinerSubtract || operand == Fenwright::kCombinerDot3 ||
               operand == Fenwright::kCombinerDot3RGBA;
    // Forms 1 to 3 have no meaning in Combine, whose default branch would turn them into
    // multiply-subtract. The third source obeys the same four-bit limit as a and b.
    return form >= kFormLerp && operand <= 0xF;
}

void GenerateFixedFunctionGLSL(const FixedFunctionKey& key, std::string& vertexText, std::string& fragmentText)
{
    const bool needsEyePosition = NeedsEyePosition(key);
    const bool needsEyeNormal = NeedsEyeNormal(key);

    std::string& v = vertexText;
    v = "attribute highp vec4 velto_Vertex;\n"
        "attribute mediump vec3 velto_Normal;\n"
        "attribute lowp vec4 velto_Color;\n"
        "uniform highp mat4 velto_MatrixMVP;\n";
    // Both matrices are declared when either value is needed, which keeps the condition simple;
    // the code below uses just those it needs.
    if (needsEyePosition || needsEyeNormal)
        v += "uniform highp mat4 velto_MatrixMV;\nuniform highp mat4 velto_MatrixITMV;\n";
    if (key.lighting)
    {
        v += "uniform lowp vec4 _ff_MatAmbient;\nuniform lowp vec4 _ff_MatDiffuse;\n"
             "uniform lowp vec4 _ff_MatSpecular;\nuniform lowp vec4 _ff_MatEmission;\n"
             "uniform mediump float _ff_Shininess;\nuniform lowp vec4 glstate_lightmodel_ambient;\n";
        for (int light = 0; light < key.lightCount; ++light)
        {
            v += "uniform highp vec4 " + Indexed("velto_LightPosition", light) + ";\n";
            v += "uniform lowp vec4 " + Indexed("velto_LightColor", light) + ";\n";
            v += "uniform highp vec4 " + Indexed("velto_LightAtten", light) + ";\n";
            v += "uniform highp vec4 " + Indexed("velto_SpotDirection", light) + ";\n";
        }
    }
    for (int unit = 0; unit < key.stageCount; ++unit)
    {
        const auto& stage = key.stages[static_cast<std::size_t>(unit)];
        // A generated coordinate does not read the mesh, so no attribute is declared and no vertex
        // input is taken up.
        if (stage.texGen == kTexGenDisabled)
            v += "attribute highp vec4 " + Indexed("velto_MultiTexCoord", unit) + ";\n";
        if (UsesTextureMatrix(stage))
            v += "uniform highp mat4 " + Indexed("_ff_TexMatrix", unit) + ";\n";
        v += "varying highp vec4 " + Indexed("v_TexCoord", unit) + ";\n";
    }
    v += "varying lowp vec4 v_Color;\n";
    // The same condition guards the declaration here, the one in the fragment text and the final
    // addition; a mismatch would break compiling or linking.
    if (key.lighting && key.separateSpecular)
        v += "varying lowp vec4 v_Specular;\n";
    v += "void main()\n{\n";
    v += "  gl_Position = velto_MatrixMVP * velto_Vertex;\n";
    if (needsEyePosition)
        v += "  vec3 eyePosition = (velto_MatrixMV * velto_Vertex).xyz;\n";
    if (needsEyeNormal)
        v += "  vec3 eyeNormal = normalize((velto_MatrixITMV * vec4(velto_Normal, 0.0)).xyz);\n";
    // Eye position and normal have to be written before this point, as lighting and coordinate
    // generation both read them.
    v += "  vec4 texGen = vec4(0.0);\n";
    if (key.lighting)
        GenerateLighting(key, v);
    else
        v += "  v_Color = velto_Color;\n";
    for (int unit = 0; unit < key.stageCount; ++unit)
        GenerateTexCoord(key.stages[static_cast<std::size_t>(unit)], unit, v);
    v += "}\n";

    std::string& f = fragmentText;
    f = "precision mediump float;\n"
        "varying lowp vec4 v_Color;\n";
    if (key.lighting && key.separateSpecular)
        f += "varying lowp vec4 v_Specular;\n";
    if (key.alphaTest != 0)
        f += "uniform lowp float _ff_AlphaRef;\n";
    for (int unit = 0; unit < key.stageCount; ++unit)
    {
        const auto& stage = key.stages[static_cast<std::size_t>(unit)];
        f += "varying highp vec4 " + Indexed("v_TexCoord", unit) + ";\n";
        f += std::string(stage.dimension == Fenwright::kTexDimCube ? "uniform samplerCube " : "uniform sampler2D ") +
             Indexed("_ff_Texture", unit) + ";\n";
        f += "uniform lowp vec4 " + Indexed("_ff_StageConstant", unit) + ";\n";
    }
    // The first stage sees the vertex colour as its previous value, so with no stages the output
    // is simply that colour.
    f += "void main()\n{\n  lowp vec4 previous = v_Color;\n  lowp vec4 texel;\n  lowp vec4 combined;\n";
    for (int unit = 0; unit < key.stageCount; ++unit)
    {
        const auto& stage = key.stages[static_cast<std::size_t>(unit)];
        const std::string sampler = Indexed("_ff_Texture", unit);
        const std::string coordinate = Indexed("v_TexCoord", unit);
        // Coordinates that passed through a matrix or were generated may carry a w other than 1,
        // so the 2D look-up takes xyw and divides by the last one. Cube maps need a direction and
        // use xyz without a divide.
        if (stage.dimension == Fenwright::kTexDimCube)
            f += "  texel = textureCube(" + sampler + ", " + coordinate + ".xyz);\n";
        else if (UsesTextureMatrix(stage))
            f += "  texel = texture2DProj(" + sampler + ", " + coordinate + ".xyw);\n";
        else
            f += "  texel = texture2D(" + sampler + ", " + coordinate + ".xy);\n";
        // Colour and alpha go into combined first, so that the alpha expression still reads the
        // previous stage's result and not the colour just computed. Clamping after each stage
        // imitates fixed-function hardware.
        f += "  combined.rgb = " + Combine(stage.colorCombiner, unit) + ".rgb;\n";
        f += "  combined.a = " + Combine(stage.alphaCombiner, unit) + ".a;\n";
        f += "  previous = clamp(combined, 0.0, 1.0);\n";
    }
    // Added after the last stage so that textures do not darken highlights.
    if (key.lighting && key.separateSpecular)
        f += "  previous.rgb = clamp(previous.rgb + v_Specular.rgb, 0.0, 1.0);\n";
    // The test follows all stages because it compares the final alpha.
    if (key.alphaTest != 0)
        f += "  if (!(" + CompareExpression(key.alphaTest) + ")) discard;\n";
    f += "  gl_FragColor = previous;\n}\n";
}

FixedFunctionProgramGLES2::FixedFunctionProgramGLES2(const FixedFunctionKey& key, int maxVaryings)
{
    std::string vertex;
    std::string fragment;
    GenerateFixedFunctionGLSL(key, vertex, fragment);
    // Ties each sampler name to the texture unit with the stage's number, for both builds below.
    std::map<std::string, int> units;
    for (int unit = 0; unit < key.stageCount; ++unit)
        units[Indexed("_ff_Texture", unit)] = unit;
    bool built = false;
    if (key.fogMode != 0)
    {
        // Patching works on copies, so the plain texts remain intact for the fallback.
        std::string fogVertex = vertex;
        std::string fogFragment = fragment;
        if (PatchGLSLForFog(fogVertex, fogFragment, key.fogMode, HasRoomForFogVaryings(fogVertex, maxVaryings)))
            built = m_Program.Build(fogVertex, fogFragment, nullptr, units);
    }
    // Reached without a built program when the key has no fog, or when patching or building the
    // fogged version failed; the object is then drawn without fog. If this build fails too, the
    // locations keep their initial values.
    if (!built && !m_Program.Build(vertex, fragment, nullptr, units))
        return;

    SetUniformLocation(m_Locations.matAmbient, m_Program, "_ff_MatAmbient");
    SetUniformLocation(m_Locations.matDiffuse, m_Program, "_ff_MatDiffuse");
    SetUniformLocation(m_Locations.matSpecular, m_Program, "_ff_MatSpecular");
    SetUniformLocation(m_Locations.matEmission, m_Program, "_ff_MatEmission");
    SetUniformLocation(m_Locations.shininess, m_Program, "_ff_Shininess");
    SetUniformLocation(m_Locations.alphaRef, m_Program, "_ff_AlphaRef");
    // The generated texts never declare these two fog names, so they can come only from the
    // patched version.
    SetUniformLocation(m_Locations.fogParams, m_Program, "_velto_FogParams");
    SetUniformLocation(m_Locations.fogColor, m_Program, "_velto_FogColor");
    // Runs over all possible stages and not just the key's, so each array slot is set by a look-up
    // even for stages that the shader lacks.
    for (int unit = 0; unit < FixedFunctionKey::kMaxStages; ++unit)
    {
        m_Locations.stageConstant[static_cast<std::size_t>(unit)] =
            m_Program.GetLocation(Indexed("_ff_StageConstant", unit));
        m_Locations.textureMatrix[static_cast<std::size_t>(unit)] =
            m_Program.GetLocation(Indexed("_ff_TexMatrix", unit));
    }
}
