// The parser of the shader-description language: a hand-written recursive-descent parser over the tokens of
// ShaderLexer, with one token of look-ahead, that accepts the whole language and builds its parse tree.
// Render state is not written into passes directly: the parser keeps a stack of states, every block
// (Category, SubShader, Pass, Material, Fog, Stencil) works on a copy of the enclosing state, and a pass
// takes a snapshot of the state in force when it closes. The parse stops at the first syntax error; there
// is no recovery. Blocks may nest only so deep, so that no text can exhaust the stack.
//
// One grammar object serves one parse and is not shared between threads.
#pragma once

#include "Graphics/Shaders/ParseTree.h"
#include "Graphics/Shaders/ShaderLexer.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class ShaderErrors;

namespace Fenwright
{
enum ParseResult
{
    kParseSucceeded = 0,
    kParseSyntaxError = 1,
    kParseMemoryExhausted = 2,
};

// Whether a named subprogram is meant for another renderer than `rendererKind`.
bool ShouldSkipSubProgram(int rendererKind, std::string_view platform);

class ShaderGrammar
{
public:
    // Blocks nested deeper than this end the parse as a stack that ran out.
    static constexpr int kMaxNesting = 2000;

    ShaderGrammar(std::string_view text, int rendererKind, ShaderErrors& errors);

    // Parses the whole text into `root`, starting from `seed` as the outermost state.
    ParseResult Parse(ParserShader& root, const ParserState& seed);
    int GetLine() const { return m_Lexer.GetLine(); }

private:
    struct SyntaxError
    {
        ParseResult result;
    };

    // Tokens.
    const Token& Peek() const { return m_Next; }
    bool At(int kind) const { return m_Next.kind == kind; }
    Token Take();
    Token Expect(int kind);
    bool Accept(int kind);
    // Report a syntax error at the look-ahead token (or at `line`) and stop the parse.
    [[noreturn]] void Fail();
    [[noreturn]] void FailAt(int line);

    ParserState& Top() { return m_States.back(); }
    void PushState();
    void PopState();

    // Shader structure.
    void ParseShaderBlock(ParserShader& root);
    void ParseProperties(ParserShader& root);
    ParserProperty ParseProperty();
    void ParseContent(ParserShader& root, int nesting);
    void ParseCategory(ParserShader& root, int nesting);
    std::unique_ptr<ParserSubShader> ParseSubShader();
    bool AtPass() const;
    std::unique_ptr<ParserBasePass> ParsePass();
    std::unique_ptr<ParserPass> ParseNormalPass();
    std::unique_ptr<ParserGrabPass> ParseGrabPass();
    ShaderTagMap ParseTagList();
    static void MergeTags(ShaderTagMap& into, const ShaderTagMap& from);

    // State statements.
    bool ParseStateStatement();
    void ParseBindChannels();
    void ParseBlend();
    void ParseMaterialBlock();
    void ParseFogBlock();
    void ParseStencilBlock();
    FloatVal ParseValue();
    VectorVal ParseVector();
    std::array<float, 4> ParseNumberTuple();

    // Texture stages.
    TextureStage ParseTextureStage();
    std::uint32_t ParseCombinerSource();
    std::uint32_t ParseCombinerExpression();

    // Program blocks.
    void ParseProgram();
    void ParseSubProgram(ParserProgram& program);
    void ParseSubProgramStatement(ParserSubProgram* subProgram);
    int TakeInteger();

    ShaderLexer m_Lexer;
    Token m_Next;
    int m_RendererKind;
    ShaderErrors& m_Errors;
    std::vector<ParserState> m_States;
    std::array<std::unique_ptr<ParserProgram>, kProgramTypeCount> m_ProgramSlots;
};
} // namespace Fenwright
