// The scanner of the shader-description language, written by hand. It turns a shader text into tokens,
// taking at each step the longest prefix that a rule of the current lexical mode accepts (the rule listed
// first wins a tie, so a word beats an identifier of the same length). Nine modes let one word mean
// different things in different statements: "Zero" is a blend factor after "Blend" and a stencil operation
// inside "Stencil". It skips blanks, comments (block comments nest) and line breaks, keeps the line counter
// that every message carries, and handles the "#line", "#warning" and "#error" directives. Words match
// without regard to case; identifiers, strings and property references keep theirs.
//
// The scanner works on its own copy of the text and lives for one parse. Messages go to the parse's list.
#pragma once

#include "Graphics/Shaders/ShaderToken.h"

#include <string>
#include <string_view>

class ShaderErrors;

namespace Fenwright
{
enum class LexMode
{
    Main,
    Compare,
    Mask,
    Texture,
    Fog,
    ColorMaterial,
    Stencil,
    TexGen,
    Channel,
};

class ShaderLexer
{
public:
    ShaderLexer(std::string_view text, ShaderErrors& errors);

    // The next token; kind kTokenEnd at the end of the input, and from then on.
    Token Lex();
    int GetLine() const { return m_Line; }
    LexMode GetMode() const { return m_Mode; }

private:
    char Peek(std::size_t ahead = 0) const;
    bool AtEnd() const { return m_Ended || m_Position >= m_Text.size(); }
    void EndInput() { m_Ended = true; }
    void ReportError(std::string_view message);

    // Skipped text; false when the input ended inside it.
    bool SkipBlanksAndComments();
    bool SkipBlockComment();
    bool SkipDirective();
    bool ReadLineDirective();
    bool ReadMessageDirective(bool warning);

    Token LexColorMaterial();
    std::size_t IdentifierLength() const;
    std::size_t NumberLength() const;
    std::size_t ColorMaskLength() const;
    std::size_t StringLength() const;
    std::size_t PropRefLength() const;
    float NumberValue(std::size_t length) const;
    int CountLineFeeds(std::size_t length) const;

    std::string m_Text;
    std::size_t m_Position = 0;
    int m_Line = 1;
    LexMode m_Mode = LexMode::Main;
    bool m_Ended = false;
    ShaderErrors& m_Errors;
};
} // namespace Fenwright
