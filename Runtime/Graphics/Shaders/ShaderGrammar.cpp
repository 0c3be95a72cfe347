/*
 * Parses the text of a shader by recursive descent, with one token of look-ahead in m_Next, and
 * fills a ParserShader. Render state lives on a stack: Category, SubShader and Pass blocks work on
 * a copy of the enclosing state, so their changes end with the block, and a pass carries off its
 * finished copy. Programs travel apart from that stack, through m_ProgramSlots, until the pass
 * being read collects them. A syntax error is recorded and then thrown up to Parse, which ends the
 * run at the first one.
 */
#include "Graphics/Shaders/ShaderGrammar.h"

#include "Core/Math/Scalar.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/ShaderErrors.h"

#include <string>

namespace Fenwright
{
namespace
{
// Changes only a to z, whatever the locale; other bytes, such as those of UTF-8 letters, pass
// through as they are.
std::string ToUpperASCII(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

bool EqualsWithoutCase(std::string_view left, std::string_view right)
{
    return ToUpperASCII(left) == ToUpperASCII(right);
}

// The index is shifted by one, so vp gives 1, fp 2 and dp 5. The result also picks the program's
// place in m_ProgramSlots.
int ProgramTypeFromName(std::string_view type)
{
    constexpr std::string_view kTypes[] = {"vp", "fp", "gp", "hp", "dp"};
    for (int index = 0; index < 5; ++index)
    {
        if (type == kTypes[index])
            return index + 1;
    }
    return kProgramNone;
}
} // namespace

// Tells whether a subprogram written for `platform` is to be left out for this renderer. The
// wanted word is searched as a substring, so kind 2 keeps both "d3d11" and "d3d11_9x". Kind 5
// skips whatever names a platform, while kinds without a case skip nothing.
bool ShouldSkipSubProgram(int rendererKind, std::string_view platform)
{
    std::string_view wanted;
    switch (rendererKind)
    {
    case 0:
        wanted = "opengl";
        break;
    case 1:
        wanted = "d3d9";
        break;
    case 2:
        wanted = "d3d11";
        break;
    case 3:
        wanted = "ps3";
        break;
    case 5:
        return true;
    case 6:
        wanted = "xbox360";
        break;
    case 8:
        // The blank ends the word; without it, kind 8 would also keep "glesdesktop ".
        wanted = "gles ";
        break;
    case 9:
        wanted = "flash";
        break;
    case 10:
        wanted = "glesdesktop ";
        break;
    default:
        return false;
    }
    return platform.find(wanted) == std::string_view::npos;
}

ShaderGrammar::ShaderGrammar(std::string_view text, int rendererKind, ShaderErrors& errors)
    : m_Lexer(text, errors), m_RendererKind(rendererKind), m_Errors(errors)
{
}

// Fills `root` as it goes, so after a failure it still holds what was read before the error.
// Success says only that the syntax held: some messages, such as the one for an unknown program
// type, are recorded without stopping the parse.
ParseResult ShaderGrammar::Parse(ParserShader& root, const ParserState& seed)
{
    // Replaces whatever an earlier run left, since an exception skips the PopState calls.
    m_States.assign(1, seed);
    try
    {
        // Expect and its like judge m_Next, so it must hold the first token before a block is
        // parsed.
        m_Next = m_Lexer.Lex();
        ParseShaderBlock(root);
        // Further tokens after the closing brace are a syntax error.
        Expect(kTokenEnd);
        return kParseSucceeded;
    }
    catch (const SyntaxError& error)
    {
        return error.result;
    }
}

// Taking a token reads the one after it at once. From then on m_Next.line belongs to the following
// token, which is why callers that reject a token they took pass its own line to FailAt.
Token ShaderGrammar::Take()
{
    Token taken = std::move(m_Next);
    m_Next = m_Lexer.Lex();
    return taken;
}

Token ShaderGrammar::Expect(int kind)
{
    if (!At(kind))
        Fail();
    // The end token is copied, not taken, so the lexer is not asked to read past the end.
    if (kind == kTokenEnd)
        return m_Next;
    return Take();
}

bool ShaderGrammar::Accept(int kind)
{
    if (!At(kind))
        return false;
    Take();
    return true;
}

void ShaderGrammar::Fail()
{
    FailAt(m_Next.line);
}

// Does not return: the throw unwinds to Parse, so callers need no recovery path after it.
void ShaderGrammar::FailAt(int line)
{
    m_Errors.AddError("Parse error: syntax error", line, false);
    throw SyntaxError{kParseSyntaxError};
}

// The copy is made before the container grows, so nothing refers into it meanwhile. A reference
// got from Top() earlier may dangle after this call.
void ShaderGrammar::PushState()
{
    ParserState copy = Top();
    m_States.push_back(std::move(copy));
}

void ShaderGrammar::PopState()
{
    m_States.pop_back();
}

void ShaderGrammar::ParseShaderBlock(ParserShader& root)
{
    Expect(kTokenShader);
    root.name = Expect(kTokenString).text;
    Expect('{');
    // Properties may come once, and only ahead of the other content; ParseContent stops at a
    // second block, and the closing brace is then missed.
    if (At(kTokenProperties))
        ParseProperties(root);
    ParseContent(root, 0);
    Expect('}');
}

void ShaderGrammar::ParseProperties(ParserShader& root)
{
    Expect(kTokenProperties);
    Expect('{');
    // Gathered apart, so `root` gets the list only when the whole block was read.
    std::vector<ParserProperty> properties;
    while (!At('}'))
        properties.push_back(ParseProperty());
    Expect('}');
    root.properties = std::move(properties);
}

// Reads three or four numbers. A missing fourth is 1, so (0.2, 0.4, 0.6) gives 0.2, 0.4, 0.6, 1.
std::array<float, 4> ShaderGrammar::ParseNumberTuple()
{
    std::array<float, 4> values{0.0f, 0.0f, 0.0f, 1.0f};
    Expect('(');
    for (int component = 0; component < 3; ++component)
    {
        if (component > 0)
            Expect(',');
        values[static_cast<std::size_t>(component)] = Expect(kTokenNumber).number;
    }
    if (Accept(','))
        values[3] = Expect(kTokenNumber).number;
    Expect(')');
    return values;
}

ParserProperty ShaderGrammar::ParseProperty()
{
    ParserProperty property;
    // Attributes stand before the name. Only HideInInspector, in whatever case, has an effect;
    // others are read and dropped.
    while (At(kTokenPropRef))
    {
        if (EqualsWithoutCase(Take().text, "HideInInspector"))
            property.flags |= kPropertyHideInInspector;
    }
    property.name = Expect(kTokenID).text;
    Expect('(');
    property.description = Expect(kTokenString).text;
    Expect(',');
    const Token kind = Take();
    // Checked at once, so a wrong type word is what gets reported, not whatever would fail after
    // it.
    if (kind.kind != kTokenColor && kind.kind != kTokenVector && kind.kind != kTokenFloat && kind.kind != kTokenRange &&
        kind.kind != kTokenTexDim)
    {
        FailAt(kind.line);
    }
    // The limits go into values 1 and 2 and leave 0 for the default: Range(0, 2) = 0.5 is stored
    // as 0.5, 0, 2.
    if (kind.kind == kTokenRange)
    {
        Expect('(');
        property.values[1] = Expect(kTokenNumber).number;
        Expect(',');
        property.values[2] = Expect(kTokenNumber).number;
        Expect(')');
    }
    Expect(')');
    Expect('=');
    switch (kind.kind)
    {
    case kTokenColor:
    case kTokenVector:
        property.type = kind.kind == kTokenColor ? kPropertyColor : kPropertyVector;
        property.values = ParseNumberTuple();
        break;
    case kTokenFloat:
        // A Float whose default is a tuple turns into a vector property.
        if (At('('))
        {
            property.type = kPropertyVector;
            property.values = ParseNumberTuple();
        }
        else
        {
            property.type = kPropertyFloat;
            property.values[0] = Expect(kTokenNumber).number;
        }
        break;
    case kTokenRange:
        property.type = kPropertyRange;
        property.values[0] = Expect(kTokenNumber).number;
        break;
    case kTokenTexDim:
        property.type = kPropertyTexture;
        property.dimension = kind.value;
        property.defaultTexture = Expect(kTokenString).text;
        // The block may be absent. Dimension and lightmap words in it are accepted without effect;
        // a repeated TexGen or Matrix replaces the one before.
        if (Accept('{'))
        {
            while (!Accept('}'))
            {
                if (Accept(kTokenTexDim) || Accept(kTokenLightmapMode))
                    continue;
                if (Accept(kTokenTexGen))
                {
                    property.texGenMode = Expect(kTokenTexGenMode).value;
                }
                else
                {
                    Expect(kTokenMatrix);
                    property.texGenMatrix = Expect(kTokenPropRef).text;
                }
            }
        }
        break;
    default:
        FailAt(kind.line);
    }
    return property;
}

// Reads items in any order up to a token that opens none of them, and leaves that token to the
// caller, which then demands the closing brace. Subshaders inside categories land in the same list
// of `root`, in text order; a category shows only through the state they copied from it.
void ShaderGrammar::ParseContent(ParserShader& root, int nesting)
{
    for (;;)
    {
        switch (Peek().kind)
        {
        case kTokenCategory:
            ParseCategory(root, nesting + 1);
            break;
        case kTokenSubShader:
            root.subShaders.push_back(ParseSubShader());
            break;
        case kTokenFallback:
            Take();
            if (Accept(kTokenOff))
            {
                root.fallbackOff = true;
            }
            else
            {
                root.fallback = Expect(kTokenString).text;
                // A number after the name is read and dropped.
                if (Accept(','))
                    Expect(kTokenNumber);
            }
            break;
        case kTokenDependency: {
            Take();
            std::string name = Expect(kTokenString).text;
            Expect('=');
            root.dependencies.emplace_back(std::move(name), Expect(kTokenString).text);
            break;
        }
        case kTokenCustomEditor:
            Take();
            root.customEditor = Expect(kTokenString).text;
            break;
        default:
            return;
        }
    }
}

void ShaderGrammar::ParseCategory(ParserShader& root, int nesting)
{
    // Checked before the recursion goes deeper, which bounds the call stack. The outermost
    // category has nesting 1, so kMaxNesting of them may stand inside one another; one more ends
    // the parse with a result code of its own.
    if (nesting > kMaxNesting)
    {
        m_Errors.AddError("Parse error: memory exhausted", m_Next.line, false);
        throw SyntaxError{kParseMemoryExhausted};
    }
    Expect(kTokenCategory);
    Expect('{');
    PushState();
    // State comes before content: ParseContent does not read state statements, so one after the
    // first subshader fails at the closing brace.
    while (ParseStateStatement())
    {
    }
    ParseContent(root, nesting);
    Expect('}');
    PopState();
}

bool ShaderGrammar::AtPass() const
{
    return At(kTokenPass) || At(kTokenGrabPass) || At(kTokenUsePass);
}

std::unique_ptr<ParserSubShader> ShaderGrammar::ParseSubShader()
{
    Expect(kTokenSubShader);
    Expect('{');
    PushState();
    auto subShader = std::make_unique<ParserSubShader>();
    // At least one pass is needed. State statements may stand between passes and reach only those
    // after them: in Pass A, Cull Off, Pass B, only B gets kCullOff from it. One after the last
    // pass is a syntax error, since another pass must follow it.
    do
    {
        while (ParseStateStatement())
        {
        }
        if (!AtPass())
            Fail();
        subShader->passes.push_back(ParsePass());
    } while (!At('}'));
    Expect('}');
    // Read before PopState drops the copy and after the last pass, so a LOD written between two
    // passes still counts for the whole subshader.
    subShader->tags = Top().tags;
    subShader->lod = Top().lod;
    PopState();
    return subShader;
}

std::unique_ptr<ParserBasePass> ShaderGrammar::ParsePass()
{
    if (At(kTokenPass))
        return ParseNormalPass();
    if (At(kTokenGrabPass))
        return ParseGrabPass();
    Expect(kTokenUsePass);
    auto usePass = std::make_unique<ParserUsePass>();
    usePass->passPath = Expect(kTokenString).text;
    return usePass;
}

std::unique_ptr<ParserPass> ShaderGrammar::ParseNormalPass()
{
    Expect(kTokenPass);
    Expect('{');
    PushState();
    // ParseProgram fills these slots wherever a program statement stands, outside passes too.
    // Clearing them keeps such a program out of this pass.
    for (auto& slot : m_ProgramSlots)
        slot.reset();
    auto pass = std::make_unique<ParserPass>();
    while (ParseStateStatement())
    {
    }
    // Texture stages close the pass; a state statement after the first of them fails at the brace.
    while (At(kTokenSetTexture))
        pass->textureStages.push_back(ParseTextureStage());
    Expect('}');
    // The pass keeps the full state, inherited values included, and takes over ownership of the
    // programs.
    pass->state = Top();
    pass->programs = std::move(m_ProgramSlots);
    for (auto& slot : m_ProgramSlots)
        slot.reset();
    PopState();
    return pass;
}

// Pushes no state, so a grab pass inherits neither tags nor name from the blocks around it. Its
// parts may come in any order, and a bare string is the texture name.
std::unique_ptr<ParserGrabPass> ShaderGrammar::ParseGrabPass()
{
    Expect(kTokenGrabPass);
    Expect('{');
    auto grab = std::make_unique<ParserGrabPass>();
    while (!Accept('}'))
    {
        if (Accept(kTokenName))
        {
            grab->name = ToUpperASCII(Expect(kTokenString).text);
        }
        else if (At(kTokenString))
        {
            grab->textureName = Take().text;
        }
        else
        {
            Expect(kTokenTags);
            MergeTags(grab->tags, ParseTagList());
        }
    }
    return grab;
}

// Key and value must be of the same token kind, both words or both strings. A key repeated within
// one list takes its last value, unlike in MergeTags.
ShaderTagMap ShaderGrammar::ParseTagList()
{
    Expect('{');
    ShaderTagMap tags;
    while (!Accept('}'))
    {
        const int kind = Peek().kind;
        if (kind != kTokenID && kind != kTokenString)
            Fail();
        const std::string key = Take().text;
        Expect('=');
        const std::string value = Expect(kind).text;
        tags[GetShaderTagID(key)] = GetShaderTagID(value);
    }
    return tags;
}

// Keeps the value that a key already has. As an inner state starts as a copy of the outer one, a
// tag of the subshader prevails over the same key in its pass.
void ShaderGrammar::MergeTags(ShaderTagMap& into, const ShaderTagMap& from)
{
    for (const auto& [key, value] : from)
        into.emplace(key, value);
}

// A property reference stores its name beside the number 0; anything else must be a literal
// number.
FloatVal ShaderGrammar::ParseValue()
{
    if (At(kTokenPropRef))
        return FloatVal{0.0f, FastPropertyName::Init(Take().text)};
    return FloatVal::Literal(Expect(kTokenNumber).number);
}

// One reference can stand for the whole vector; otherwise each component is a number or a
// reference of its own. The fourth defaults to 1, so (1, 0, 0) becomes 1, 0, 0, 1.
VectorVal ShaderGrammar::ParseVector()
{
    VectorVal vector = VectorVal::Literal(0, 0, 0, 0);
    if (At(kTokenPropRef))
    {
        vector.property = FastPropertyName::Init(Take().text);
        return vector;
    }
    Expect('(');
    for (std::size_t component = 0; component < 3; ++component)
    {
        if (component > 0)
            Expect(',');
        vector.components[component] = ParseValue();
    }
    vector.components[3] = Accept(',') ? ParseValue() : FloatVal::Literal(1.0f);
    Expect(')');
    return vector;
}

// Reads one statement into the innermost state, or returns false with the token unread, which ends
// the callers' loops. A later statement replaces earlier or inherited values, but tags and channel
// bindings are merged, and programs go to m_ProgramSlots instead of the state.
bool ShaderGrammar::ParseStateStatement()
{
    // Stays valid throughout, because no statement here pushes or pops a state.
    ParserState& state = Top();
    auto onOff = [this]() {
        const Token value = Take();
        if (value.kind != kTokenOn && value.kind != kTokenOff)
            FailAt(value.line);
        return value.kind == kTokenOn;
    };
    switch (Peek().kind)
    {
    case kTokenName:
        Take();
        // Upper case makes names equal that differ only in ASCII case.
        state.name = ToUpperASCII(Expect(kTokenString).text);
        return true;
    case kTokenLOD:
        Take();
        state.lod = SaturateToInteger<int>(Expect(kTokenNumber).number);
        return true;
    case kTokenTags:
        Take();
        MergeTags(state.tags, ParseTagList());
        return true;
    case kTokenBindChannels:
        ParseBindChannels();
        return true;
    case kTokenColor:
        Take();
        state.color = ParseVector();
        return true;
    case kTokenLighting:
        Take();
        state.lighting = onOff();
        return true;
    case kTokenSeparateSpecular:
        Take();
        state.separateSpecular = onOff();
        return true;
    case kTokenZWrite:
        Take();
        state.zWrite = onOff();
        return true;
    case kTokenAlphaToMask:
        Take();
        state.alphaToMask = onOff();
        return true;
    case kTokenZTest:
        Take();
        state.zTest = Accept(kTokenOff) ? kCompareDisabled : Expect(kTokenCmpFunc).value;
        return true;
    case kTokenAlphaTest:
        Take();
        if (Accept(kTokenOff))
        {
            // The reference value stays as it was.
            state.alphaTest = kCompareDisabled;
        }
        else
        {
            state.alphaTest = Expect(kTokenCmpFunc).value;
            state.alphaTestRef = ParseValue();
        }
        return true;
    case kTokenCull:
        Take();
        state.cull = Accept(kTokenOff) ? kCullOff : Expect(kTokenCullMode).value;
        return true;
    case kTokenColorMask:
        Take();
        state.colorMask = Expect(kTokenColorMaskVal).value;
        return true;
    case kTokenColorMaterial:
        Take();
        state.colorMaterial = Expect(kTokenColorMatMode).value;
        return true;
    case kTokenBlend:
        ParseBlend();
        return true;
    case kTokenBlendOp:
        Take();
        // One operation serves colour and alpha; a second, after a comma, changes alpha alone.
        state.blendOp = state.blendOpAlpha = Expect(kTokenBlendOpVal).value;
        if (Accept(','))
            state.blendOpAlpha = Expect(kTokenBlendOpVal).value;
        return true;
    case kTokenOffset:
        Take();
        state.offsetFactor = Expect(kTokenNumber).number;
        Expect(',');
        state.offsetUnits = Expect(kTokenNumber).number;
        return true;
    case kTokenMaterial:
        ParseMaterialBlock();
        return true;
    case kTokenFog:
        ParseFogBlock();
        return true;
    case kTokenStencil:
        ParseStencilBlock();
        return true;
    case kTokenProgram:
        ParseProgram();
        return true;
    default:
        return false;
    }
}

void ShaderGrammar::ParseBindChannels()
{
    Expect(kTokenBindChannels);
    Expect('{');
    // Collected apart and merged when the block is complete. At least one Bind is needed, so an
    // empty block is a syntax error.
    ParserChannelBindings bindings;
    do
    {
        Expect(kTokenBind);
        const int source = GetShaderChannelFromName(Expect(kTokenString).text);
        Expect(',');
        bindings.Bind(source, Expect(kTokenChannel).value, true, &m_Errors);
    } while (!At('}'));
    Expect('}');
    ParserChannelBindings::Merge(Top().channelBindings, bindings);
}

void ShaderGrammar::ParseBlend()
{
    Expect(kTokenBlend);
    ParserState& state = Top();
    if (Accept(kTokenOff))
    {
        // Off is stored as the factors One and Zero, which in an additive blend leave the source
        // unchanged: 0.3 over 0.8 gives 0.3 * 1 + 0.8 * 0 = 0.3.
        state.blendSrc = state.blendSrcAlpha = kBlendOne;
        state.blendDst = state.blendDstAlpha = kBlendZero;
        return;
    }
    // Both pairs are set first, so a statement without a comma also resets alpha factors that an
    // outer block had set apart.
    state.blendSrc = state.blendSrcAlpha = Expect(kTokenBlendFactor).value;
    state.blendDst = state.blendDstAlpha = Expect(kTokenBlendFactor).value;
    if (Accept(','))
    {
        state.blendSrcAlpha = Expect(kTokenBlendFactor).value;
        state.blendDstAlpha = Expect(kTokenBlendFactor).value;
    }
}

// Material, Fog and Stencil blocks set fields of the enclosing state; a block of their own would only copy
// its fields back, so the statements change the enclosing state directly.
void ShaderGrammar::ParseMaterialBlock()
{
    Expect(kTokenMaterial);
    Expect('{');
    ParserState& state = Top();
    // Components that the block does not mention keep their inherited values.
    while (!Accept('}'))
    {
        const Token statement = Take();
        switch (statement.kind)
        {
        case kTokenAmbient:
            state.ambient = ParseVector();
            break;
        case kTokenDiffuse:
            state.diffuse = ParseVector();
            break;
        case kTokenSpecular:
            state.specular = ParseVector();
            break;
        case kTokenEmission:
            state.emission = ParseVector();
            break;
        case kTokenShininess:
            state.shininess = ParseValue();
            break;
        default:
            FailAt(statement.line);
        }
    }
}

void ShaderGrammar::ParseFogBlock()
{
    Expect(kTokenFog);
    Expect('{');
    ParserState& state = Top();
    while (!Accept('}'))
    {
        // Color and Range are the same tokens as elsewhere in the language; in this block they set
        // the fog colour and the fog distances. Range 10, 50 gives start 10 and end 50 and leaves
        // the mode alone.
        switch (Peek().kind)
        {
        case kTokenColor:
            Take();
            state.fogColor = ParseVector();
            break;
        case kTokenMode:
            Take();
            state.fogMode = Expect(kTokenFogMode).value;
            break;
        case kTokenDensity:
            Take();
            state.fogDensity = ParseValue();
            break;
        case kTokenRange:
            Take();
            state.fogStart = ParseValue();
            Expect(',');
            state.fogEnd = ParseValue();
            break;
        default:
            Fail();
        }
    }
}

void ShaderGrammar::ParseStencilBlock()
{
    Expect(kTokenStencil);
    Expect('{');
    ParserState& state = Top();
    // Keeps the low 8 bits: 255 stays 255, while 300 becomes 44.
    auto mask = [this]() { return static_cast<std::uint8_t>(TakeInteger() & 0xFF); };
    auto op = [this]() { return Expect(kTokenStencilOp).value; };
    while (!Accept('}'))
    {
        const Token statement = Take();
        switch (statement.kind)
        {
        case kTokenRef:
            // The reference value may come from a property; the two masks must be literal numbers.
            state.stencilRef = ParseValue();
            break;
        case kTokenReadMask:
            state.stencilReadMask = mask();
            break;
        case kTokenWriteMask:
            state.stencilWriteMask = mask();
            break;
        // The plain words write only `stencil`. The Front and Back forms write records of their
        // own, and nothing here copies from one to another.
        case kTokenComp:
            state.stencil.comp = Expect(kTokenStencilCmp).value;
            break;
        case kTokenCompFront:
            state.stencilFront.comp = Expect(kTokenStencilCmp).value;
            break;
        case kTokenCompBack:
            state.stencilBack.comp = Expect(kTokenStencilCmp).value;
            break;
        case kTokenStencilPass:
            state.stencil.pass = op();
            break;
        case kTokenStencilFail:
            state.stencil.fail = op();
            break;
        case kTokenStencilZFail:
            state.stencil.zFail = op();
            break;
        case kTokenPassFront:
            state.stencilFront.pass = op();
            break;
        case kTokenFailFront:
            state.stencilFront.fail = op();
            break;
        case kTokenZFailFront:
            state.stencilFront.zFail = op();
            break;
        case kTokenPassBack:
            state.stencilBack.pass = op();
            break;
        case kTokenFailBack:
            state.stencilBack.fail = op();
            break;
        case kTokenZFailBack:
            state.stencilBack.zFail = op();
            break;
        default:
            FailAt(statement.line);
        }
    }
}

TextureStage ShaderGrammar::ParseTextureStage()
{
    Expect(kTokenSetTexture);
    TextureStage stage;
    stage.texture = FastPropertyName::Init(Expect(kTokenPropRef).text);
    // Without a block, the stage has its texture and otherwise the defaults of TextureStage.
    if (!Accept('{'))
        return stage;
    while (!Accept('}'))
    {
        const Token statement = Take();
        switch (statement.kind)
        {
        case kTokenConstantColor:
            stage.constantColor = ParseVector();
            stage.hasConstantColor = true;
            break;
        case kTokenCombine:
            // Colour and alpha share the first expression, bit for bit. An expression after the
            // comma replaces it for alpha, with kCombinerAlphaBit set in both the upper and the
            // lower 16 bits.
            stage.colorCombiner = stage.alphaCombiner = ParseCombinerExpression();
            if (Accept(','))
                stage.alphaCombiner = ParseCombinerExpression() | (kCombinerAlphaBit << 16) | kCombinerAlphaBit;
            break;
        case kTokenMatrix:
            stage.matrix = FastPropertyName::Init(Expect(kTokenPropRef).text);
            break;
        default:
            FailAt(statement.line);
        }
    }
    return stage;
}

// Reads a source or its complement: One - source yields the source's value with
// kCombinerOneMinusBit set.
std::uint32_t ShaderGrammar::ParseCombinerSource()
{
    if (Accept(kTokenOne))
    {
        Expect('-');
        return static_cast<std::uint32_t>(Expect(kTokenCombSrc).value) | kCombinerOneMinusBit;
    }
    return static_cast<std::uint32_t>(Expect(kTokenCombSrc).value);
}

// Reduces an expression to scale, first source, operation and second source. A third source has no
// place of its own, so it is added to the operation: a * b + c gives first a, operation
// kCombinerMultiplyAddForm + b and second c. A source alone becomes kCombinerReplace with 0 as
// second.
std::uint32_t ShaderGrammar::ParseCombinerExpression()
{
    const std::uint32_t first = ParseCombinerSource();
    std::uint32_t operation = kCombinerReplace;
    std::uint32_t second = 0;
    if (Accept('*'))
    {
        // Held back until the next token tells whether it belongs to a form of three sources or is
        // the second source of a plain multiply.
        const std::uint32_t factor = ParseCombinerSource();
        if (Accept('+'))
        {
            // A minus right after the plus selects the signed form, as it does below where there
            // is no factor.
            operation = (Accept('-') ? kCombinerMultiplyAddSignedForm : kCombinerMultiplyAddForm) + factor;
            second = ParseCombinerSource();
        }
        else if (Accept('-'))
        {
            operation = kCombinerMultiplySubtractForm + factor;
            second = ParseCombinerSource();
        }
        else
        {
            operation = kCombinerMultiply;
            second = factor;
        }
    }
    else if (At('+') || At('-') || At(kTokenDot3) || At(kTokenDot3RGBA) || At(kTokenLerp))
    {
        const int kind = Take().kind;
        if (kind == '+')
        {
            operation = Accept('-') ? kCombinerAddSigned : kCombinerAdd;
        }
        else if (kind == '-')
        {
            operation = kCombinerSubtract;
        }
        else if (kind == kTokenDot3 || kind == kTokenDot3RGBA)
        {
            operation = kind == kTokenDot3 ? kCombinerDot3 : kCombinerDot3RGBA;
        }
        else
        {
            // The weight must be a plain source; the One - form is not accepted between these
            // parentheses.
            Expect('(');
            operation = kCombinerLerpForm + static_cast<std::uint32_t>(Expect(kTokenCombSrc).value);
            Expect(')');
        }
        second = ParseCombinerSource();
    }
    // The scale stays 1 unless Double or Quad closes the expression.
    std::uint32_t scale = 1;
    if (Accept(kTokenDouble))
        scale = 2;
    else if (Accept(kTokenQuad))
        scale = 4;
    return MakeCombiner(scale, first, operation, second);
}

// Whole and fractional numbers share one token kind, so indices, sizes and masks become int here.
int ShaderGrammar::TakeInteger()
{
    return SaturateToInteger<int>(Expect(kTokenNumber).number);
}

void ShaderGrammar::ParseProgram()
{
    Expect(kTokenProgram);
    const std::string type = Expect(kTokenString).text;
    Expect('{');
    auto program = std::make_unique<ParserProgram>();
    // The body is read before the type is judged, so that after an unknown type the parse can go
    // on behind the closing brace.
    while (!Accept('}'))
        ParseSubProgram(*program);

    const int slot = ProgramTypeFromName(type);
    if (slot == kProgramNone)
    {
        m_Errors.AddError("Shader program had errors", m_Lexer.GetLine(), false);
        return;
    }
    // The message does not stop the parse, and the later program replaces the earlier one.
    if (m_ProgramSlots[static_cast<std::size_t>(slot)])
        m_Errors.AddError("Shader program of type '" + type + "' already exists", m_Lexer.GetLine(), false);
    m_ProgramSlots[static_cast<std::size_t>(slot)] = std::move(program);
}

void ShaderGrammar::ParseSubProgram(ParserProgram& program)
{
    Expect(kTokenSubProgram);
    // A subprogram without a platform string is kept for every renderer kind.
    bool skip = false;
    if (At(kTokenString))
        skip = ShouldSkipSubProgram(m_RendererKind, Take().text);
    Expect('{');
    std::unique_ptr<ParserSubProgram> subProgram = skip ? nullptr : std::make_unique<ParserSubProgram>();
    // A skipped body is parsed all the same: its tokens must be consumed, and its syntax errors
    // still end the parse. The null pointer makes its values go nowhere.
    while (!Accept('}'))
        ParseSubProgramStatement(subProgram.get());
    if (subProgram)
        program.subPrograms.push_back(std::move(subProgram));
}

// Parses one statement of a subprogram and, unless the subprogram is skipped, applies it.
void ShaderGrammar::ParseSubProgramStatement(ParserSubProgram* subProgram)
{
    // Receives the values of a skipped subprogram, so the cases below can write to `target`
    // without asking.
    ParserSubProgram ignored;
    ParserSubProgram& target = subProgram ? *subProgram : ignored;
    // Once a constant buffer was declared, parameters belong to the latest one, so statement order
    // matters: a Vector before the first ConstBuffer goes to the subprogram itself, one after it
    // to that buffer.
    auto vectorParams = [&target]() -> std::vector<ParserVectorParam>& {
        return target.constantBuffers.empty() ? target.vectorParams : target.constantBuffers.back().vectorParams;
    };
    auto matrixParams = [&target]() -> std::vector<ParserMatrixParam>& {
        return target.constantBuffers.empty() ? target.matrixParams : target.constantBuffers.back().matrixParams;
    };

    const Token statement = Take();
    switch (statement.kind)
    {
    case kTokenString:
        target.text = statement.text;
        break;
    case kTokenBind: {
        const int source = GetShaderChannelFromName(Expect(kTokenString).text);
        target.channelBindings.Bind(source, Expect(kTokenChannel).value, false, nullptr);
        break;
    }
    case kTokenKeywords: {
        Expect('{');
        std::vector<std::string> names;
        while (!Accept('}'))
            names.push_back(Expect(kTokenString).text);
        target.SetKeywords(names);
        break;
    }
    case kTokenFloat: {
        // The text gives the index before the name while the record holds the name first, so the
        // index is read ahead into a local. A Float is stored as a vector of dimension 1.
        const int index = TakeInteger();
        vectorParams().push_back(ParserVectorParam{Expect(kTokenPropRef).text, index, 1});
        break;
    }
    case kTokenVector: {
        const int index = TakeInteger();
        std::string name = Expect(kTokenPropRef).text;
        // The trailing number is optional and defaults to 4, as do the rows of a matrix.
        const int dimension = At(kTokenNumber) ? TakeInteger() : 4;
        vectorParams().push_back(ParserVectorParam{std::move(name), index, dimension});
        break;
    }
    case kTokenMatrix: {
        const int index = TakeInteger();
        std::string name = Expect(kTokenPropRef).text;
        const int rows = At(kTokenNumber) ? TakeInteger() : 4;
        matrixParams().push_back(ParserMatrixParam{std::move(name), index, rows});
        break;
    }
    case kTokenSetTexture: {
        // Without an index, the texture takes the next place in the list, for its sampler too:
        // after two textures it gets 2 and 2.
        if (At(kTokenPropRef))
        {
            std::string name = Take().text;
            const int index = static_cast<int>(target.textureParams.size());
            target.textureParams.push_back(
                ParserTextureParam{std::move(name), index, index, Expect(kTokenTexDim).value});
            break;
        }
        const int index = TakeInteger();
        std::string name = Expect(kTokenPropRef).text;
        const int dimension = Expect(kTokenTexDim).value;
        // The sampler follows the index unless a number closes the statement: index 3 alone gives
        // sampler 3, with a trailing 1 it gives sampler 1.
        const int sampler = At(kTokenNumber) ? TakeInteger() : index;
        target.textureParams.push_back(ParserTextureParam{std::move(name), index, sampler, dimension});
        break;
    }
    case kTokenConstBuffer: {
        ParserConstantBuffer buffer;
        buffer.name = Expect(kTokenString).text;
        buffer.size = TakeInteger();
        // From here on, float, vector and matrix parameters go into this buffer until the next one
        // is declared; no statement closes it.
        target.constantBuffers.push_back(std::move(buffer));
        break;
    }
    case kTokenBindCB: {
        std::string name = Expect(kTokenString).text;
        target.constantBufferBindings.push_back(ParserBufferParam{std::move(name), TakeInteger()});
        break;
    }
    case kTokenSetBuffer: {
        const int index = TakeInteger();
        target.buffers.push_back(ParserBufferParam{Expect(kTokenPropRef).text, index});
        break;
    }
    default:
        FailAt(statement.line);
    }
}
} // namespace Fenwright
