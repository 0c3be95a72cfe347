/*
 * Takes a shader text to a runtime shader in two stages. ParseShaderText runs the grammar and
 * yields a parse tree; CreateIntShader walks the tree, filling the property sheet, then the
 * subshaders and their passes, then adding the fall-back's, and validates last. ParseShader joins
 * the two and decides which outcomes yield no shader. Two variables outlive a call: the name
 * parsed last and the stack of names under conversion, which matters because a lookup may convert
 * another shader in the middle of a conversion.
 */
#include "Graphics/Shaders/ShaderParser.h"

#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/ShaderGrammar.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Fenwright
{
namespace
{
// Counts the shader name alone, without the slash and the pass name: 255 characters are accepted,
// 256 are refused.
constexpr std::size_t kMaxUsePassShaderName = 255;

std::string g_ParserShaderName;

// The names of the shaders whose conversion is under way, innermost last.
std::vector<std::string> g_ShadersBeingConverted;

// Keeps a name on the stack for the length of one conversion, early exits included. A copy would
// pop the stack twice, hence the deleted copy operations.
class ConversionScope
{
public:
    explicit ConversionScope(const std::string& name) { g_ShadersBeingConverted.push_back(name); }
    ~ConversionScope() { g_ShadersBeingConverted.pop_back(); }
    ConversionScope(const ConversionScope&) = delete;
    ConversionScope& operator=(const ConversionScope&) = delete;
};

// The caller's lookup, less the shaders being converted.
class GuardedLookup final : public ShaderLookup
{
public:
    explicit GuardedLookup(ShaderLookup* inner) : m_Inner(inner) {}
    const IntShader* FindShader(std::string_view name) override
    {
        // When A falls back to B and B to A, the stack holds A and B while B is converted, so B's
        // request for A yields null and the recursion ends. Without an inner lookup nothing is
        // found either, so callers need no null check.
        if (!m_Inner || std::find(g_ShadersBeingConverted.begin(), g_ShadersBeingConverted.end(), name) !=
                            g_ShadersBeingConverted.end())
        {
            return nullptr;
        }
        return m_Inner->FindShader(name);
    }

private:
    ShaderLookup* m_Inner;
};

void UseProperty(std::set<std::int32_t>& used, std::int32_t name)
{
    // -1 marks a literal, which depends on no property; built-in names are left out as well.
    if (name != -1 && !FastPropertyName::IsBuiltin(name))
        used.insert(name);
}

void UseValue(std::set<std::int32_t>& used, const FloatVal& value)
{
    UseProperty(used, value.property);
}

void UseVector(std::set<std::int32_t>& used, const VectorVal& vector)
{
    UseProperty(used, vector.property);
    for (const FloatVal& component : vector.components)
        UseValue(used, component);
}

// A value of the state that may refer to a property has to be listed here, or the pass's set will
// not learn of it from the state.
void UseStateProperties(std::set<std::int32_t>& used, const ParserState& state)
{
    for (const FloatVal* value :
         {&state.alphaTestRef, &state.shininess, &state.stencilRef, &state.fogStart, &state.fogEnd, &state.fogDensity})
    {
        UseValue(used, *value);
    }
    for (const VectorVal* vector :
         {&state.color, &state.diffuse, &state.ambient, &state.specular, &state.emission, &state.fogColor})
    {
        UseVector(used, *vector);
    }
}

void AddDefaultProperty(PropertySheet& sheet, const ParserProperty& property)
{
    const std::int32_t name = FastPropertyName::Init(property.name);
    const Vector4& values = property.values;
    switch (property.type)
    {
    case kPropertyColor:
        // The value is stored by the same call as a plain vector, so the name is registered
        // separately as that of a colour.
        sheet.AddColorPropertyName(name);
        sheet.SetVector(name, values);
        break;
    case kPropertyVector:
        sheet.SetVector(name, values);
        break;
    case kPropertyFloat:
    case kPropertyRange:
        sheet.SetFloat(name, values[0]);
        break;
    case kPropertyTexture: {
        TexEnv texEnv;
        texEnv.defaultTextureName = FastPropertyName::Init(property.defaultTexture);
        if (!property.texGenMatrix.empty())
        {
            texEnv.matrixName = FastPropertyName::Init(property.texGenMatrix);
            texEnv.identityMatrix = false;
        }
        texEnv.currentDimension = property.dimension;
        texEnv.declaredDimension = property.dimension;
        texEnv.texGenMode = property.texGenMode;
        sheet.AddTextureProperty(name, texEnv);
        break;
    }
    default:
        break;
    }
}

std::shared_ptr<Pass> CreatePass(const ParserPass& parsed, const ShaderTarget& target,
                                 std::set<std::int32_t>& subShaderProperties)
{
    auto pass = std::make_shared<Pass>(kPassNormal);
    // This refers to the set inside the pass. State, programs and texture stages all add to it, so
    // the merge into the subshader's set has to wait until the last of them is done.
    std::set<std::int32_t>& used = pass->EditUsedProperties();
    UseStateProperties(used, parsed.state);
    pass->SetState(parsed.state);
    pass->SetTags(parsed.state.tags);
    pass->SetName(parsed.state.name);
    for (int type = 0; type < kProgramTypeCount; ++type)
    {
        if (const auto& program = parsed.programs[static_cast<std::size_t>(type)])
            pass->SetProgram(type, Program::Create(*program, target, used));
    }
    for (const TextureStage& stage : parsed.textureStages)
    {
        UseProperty(used, stage.texture);
        UseProperty(used, stage.matrix);
        UseVector(used, stage.constantColor);
    }
    pass->SetTextureStages(parsed.textureStages);
    subShaderProperties.insert(used.begin(), used.end());
    return pass;
}

std::shared_ptr<Pass> CreateGrabPass(const ParserGrabPass& parsed)
{
    auto pass = std::make_shared<Pass>(kPassGrab);
    pass->SetName(parsed.name);
    pass->SetTags(parsed.tags);
    if (!parsed.textureName.empty())
        pass->SetGrabTextureName(FastPropertyName::Init(parsed.textureName));
    return pass;
}

// Appends the passes that a UsePass text names; the count appended, 0 when it names nothing.
int AppendUsedPasses(SubShader& subShader, const std::string& path, ShaderLookup& lookup, ShaderErrors& errors)
{
    // The last slash splits the path, since a shader name may hold slashes itself:
    // "Legacy/Diffuse/BASE" gives shader "Legacy/Diffuse" and pass "BASE". The slash's index
    // equals the length of the shader name, so it can be held against the limit, and 0 means an
    // empty name.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash > kMaxUsePassShaderName)
    {
        errors.AddError("UsePass: unable to separate shader/passname part in '" + path + "'", -1, false);
        return 0;
    }
    const IntShader* other = lookup.FindShader(std::string_view(path).substr(0, slash));
    // Unlike a malformed path, a shader that is not found adds no message here; the caller just
    // gets 0.
    if (!other || other->GetSubShaders().empty())
        return 0;
    const std::string passName = path.substr(slash + 1);
    int appended = 0;
    // Only the first subshader is searched. Each pass with the name is appended, and the pass
    // object is shared, not copied.
    for (const auto& pass : other->GetSubShaders().front()->GetPasses())
    {
        if (pass->GetName() == passName)
        {
            subShader.AddPass(pass);
            ++appended;
        }
    }
    return appended;
}

std::unique_ptr<SubShader> CreateSubShader(const ParserSubShader& parsed, const ShaderTarget& target,
                                           ShaderLookup& lookup, ShaderErrors& errors)
{
    auto subShader = std::make_unique<SubShader>();
    for (const auto& basePass : parsed.passes)
    {
        switch (basePass->kind)
        {
        case kParserPassNormal:
            subShader->AddPass(
                CreatePass(static_cast<const ParserPass&>(*basePass), target, subShader->EditPropertyNames()));
            break;
        case kParserPassGrab:
            subShader->AddPass(CreateGrabPass(static_cast<const ParserGrabPass&>(*basePass)));
            break;
        case kParserPassUse:
            if (AppendUsedPasses(*subShader, static_cast<const ParserUsePass&>(*basePass).passPath, lookup, errors) ==
                0)
            {
                // One UsePass that yields nothing gives up the whole subshader, along with the
                // passes already added to it.
                return nullptr;
            }
            break;
        }
    }
    subShader->SetTags(parsed.tags);
    subShader->SetLOD(parsed.lod);
    return subShader;
}
} // namespace

const std::string& GetParserShaderName()
{
    return g_ParserShaderName;
}

void SetParserShaderName(std::string name)
{
    g_ParserShaderName = std::move(name);
}

std::unique_ptr<ParserShader> ParseShaderText(std::string_view text, int rendererKind, ShaderErrors& errors)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // If the mark stayed, its bytes would reach the scanner ahead of the first word. The text is a
    // view, so dropping it copies nothing.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    auto root = std::make_unique<ParserShader>();
    ShaderGrammar grammar(text, rendererKind, errors);
    const ParseResult result = grammar.Parse(*root, ParserState::MakeDefault());
    // Set before the result is checked, so that a failed parse does not leave the previous
    // shader's name in place.
    g_ParserShaderName = root->name;
    if (result != kParseSucceeded)
        return nullptr;
    return root;
}

std::unique_ptr<IntShader> CreateIntShader(const ParserShader& tree, const ShaderTarget& target, ShaderLookup* lookup,
                                           ShaderErrors& errors)
{
    // Has to come before any use of the lookup, and lasts until the return, so the fall-back and
    // dependency steps are covered too.
    ConversionScope scope(tree.name);
    GuardedLookup guarded(lookup);
    auto shader = std::make_unique<IntShader>();
    shader->SetName(tree.name);
    if (!tree.fallback.empty() && tree.fallback == tree.name)
        errors.AddError("can't fallback to the same shader name '" + tree.fallback + "'", 0, true);
    else
        shader->SetFallback(tree.fallback);
    shader->SetCustomEditor(tree.customEditor);
    shader->SetDependencies(tree.dependencies);

    for (const ParserProperty& property : tree.properties)
        AddDefaultProperty(shader->EditDefaultProperties(), property);
    for (const auto& parsed : tree.subShaders)
    {
        if (auto subShader = CreateSubShader(*parsed, target, guarded, errors))
            shader->AddSubShader(std::move(subShader));
    }
    // Comes after the shader's own subshaders, which keeps them ahead in the list, and before the
    // validation, which then sees both.
    shader->AppendFallbackSubShaders(&guarded);
    shader->ResolveDependenciesAndValidate(&guarded, target);
    return shader;
}

std::unique_ptr<IntShader> ParseShader(std::string_view text, const ShaderTarget& target, ShaderLookup* lookup,
                                       ShaderErrors& errors, std::unique_ptr<ParserShader>* tree, int globalMaximumLOD)
{
    errors.Clear();
    std::unique_ptr<ParserShader> parsed = ParseShaderText(text, target.rendererKind, errors);
    if (!parsed)
        return nullptr;
    const ParserShader& root = *parsed;
    // Moving the pointer leaves the tree where it is, so `root` stays valid, with the caller as
    // its owner. This precedes the error check because the grammar can succeed and still have
    // logged errors.
    if (tree)
        *tree = std::move(parsed);
    if (errors.HasErrors())
        return nullptr;
    std::unique_ptr<IntShader> shader = CreateIntShader(root, target, lookup, errors);
    // Messages added during the conversion do not reject the shader by themselves: errors are
    // tested before it, and afterwards only an empty subshader list counts.
    if (shader->GetSubShaders().empty())
    {
        // With the fall-back switched off, ending up without a subshader adds no message, though
        // the result is still none.
        if (!root.fallbackOff)
            errors.AddError("No subshaders can run on this graphics card", -1, true);
        return nullptr;
    }
    shader->Resolve(globalMaximumLOD);
    return shader;
}
} // namespace Fenwright
