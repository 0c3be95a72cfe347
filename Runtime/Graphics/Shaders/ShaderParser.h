// Turns the text of a shader asset into its runtime shader. The text is scanned and parsed into a parse
// tree, which is then converted: property declarations become the default property sheet, each parsed
// pass a runtime pass with its state, stages and programs, UsePass references are resolved against other
// shaders, the fall-back shader's subshaders are appended, and what the device cannot run is dropped.
// Every message goes into the caller's error list, with the line where it arose.
//
// Main thread only. A parse may start the parse of another shader through the lookup; a shader whose
// conversion is under way is never found, so that cyclic fall-backs and UsePass references end.
#pragma once

#include "Graphics/Shaders/IntShader.h"
#include "Graphics/Shaders/ParseTree.h"
#include "Graphics/Shaders/ShaderErrors.h"
#include "Graphics/Shaders/ShaderTarget.h"

#include <memory>
#include <string>
#include <string_view>

namespace Fenwright
{
// The name of the shader whose text was parsed last, as far as the grammar read it ("" when it failed before
// the name). A parse started inside another parse replaces it; whoever needs the outer name keeps a copy.
const std::string& GetParserShaderName();
void SetParserShaderName(std::string name);

// The parse tree of `text`, or none when the grammar failed.
std::unique_ptr<ParserShader> ParseShaderText(std::string_view text, int rendererKind, ShaderErrors& errors);

// The runtime shader of `text`, resolved for the maximum level of detail, or none. The parse tree is
// handed out through `tree` whenever the grammar accepted the text, even when no shader results.
std::unique_ptr<IntShader> ParseShader(std::string_view text, const ShaderTarget& target, ShaderLookup* lookup,
                                       ShaderErrors& errors, std::unique_ptr<ParserShader>* tree = nullptr,
                                       int globalMaximumLOD = 0x7FFFFFFF);

// The conversion of a parse tree, for ParseShader; not resolved.
std::unique_ptr<IntShader> CreateIntShader(const ParserShader& tree, const ShaderTarget& target, ShaderLookup* lookup,
                                           ShaderErrors& errors);
} // namespace Fenwright
