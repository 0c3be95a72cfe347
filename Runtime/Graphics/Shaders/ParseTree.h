// The tree that the grammar builds from one shader text: the shader's name, property declarations,
// subshaders with their passes (full state snapshots, texture stages and GPU programs), fall-back and
// dependency statements. Every node is owned by its parent; the root is owned by whoever asked for the
// parse. The tree holds only what the text said; the runtime shader is made from it afterwards.
#pragma once

#include "Graphics/Shaders/ParserChannelBindings.h"
#include "Graphics/Shaders/ParserState.h"
#include "Graphics/Shaders/ShaderTags.h"
#include "Graphics/Shaders/TextureDimension.h"
#include "Graphics/Shaders/TextureStage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Fenwright
{
enum ParserPropertyType
{
    kPropertyColor = 0,
    kPropertyVector = 1,
    kPropertyFloat = 2,
    kPropertyRange = 3,
    kPropertyTexture = 4,
};

constexpr std::uint32_t kPropertyHideInInspector = 1;

struct ParserProperty
{
    std::string name;
    std::string description;
    int type = kPropertyFloat;
    std::uint32_t flags = 0;
    std::array<float, 4> values{};
    std::string texGenMatrix;
    std::string defaultTexture;
    int dimension = kTexDimAny;
    int texGenMode = 0;
};

enum ProgramType
{
    kProgramNone = 0,
    kProgramVertex = 1,
    kProgramFragment = 2,
    kProgramGeometry = 3,
    kProgramHull = 4,
    kProgramDomain = 5,
    kProgramTypeCount = 6,
};

struct ParserVectorParam
{
    std::string name;
    int index = 0;
    int dimension = 4;
};

struct ParserMatrixParam
{
    std::string name;
    int index = 0;
    int rows = 4;
};

struct ParserTextureParam
{
    std::string name;
    int index = 0;
    int sampler = 0;
    int dimension = kTexDim2D;
};

struct ParserBufferParam
{
    std::string name;
    int index = 0;
};

struct ParserConstantBuffer
{
    std::string name;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserVectorParam> vectorParams;
    int size = 0;
};

// One compiled form of a program for one renderer, with what it expects of the engine.
struct ParserSubProgram
{
    ParserSubProgram()
    {
        vectorParams.reserve(8);
        matrixParams.reserve(4);
        textureParams.reserve(4);
    }

    // Replaces the keyword mask with the set of `names`; a keyword past the table's room sets no bit.
    template <typename Names>
    void SetKeywords(const Names& names);

    std::string text;
    ParserChannelBindings channelBindings;
    std::uint64_t keywordMask = 0;
    std::vector<ParserVectorParam> vectorParams;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserTextureParam> textureParams;
    std::vector<ParserBufferParam> buffers;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserBufferParam> constantBufferBindings;
};

struct ParserProgram
{
    std::vector<std::unique_ptr<ParserSubProgram>> subPrograms;
};

enum ParserPassKind
{
    kParserPassNormal = 0,
    kParserPassUse = 1,
    kParserPassGrab = 2,
};

struct ParserBasePass
{
    explicit ParserBasePass(ParserPassKind passKind) : kind(passKind) {}
    virtual ~ParserBasePass() = default;
    ParserPassKind kind;
};

struct ParserPass final : ParserBasePass
{
    ParserPass() : ParserBasePass(kParserPassNormal) {}
    ParserState state;
    std::vector<TextureStage> textureStages;
    std::array<std::unique_ptr<ParserProgram>, kProgramTypeCount> programs;
};

struct ParserUsePass final : ParserBasePass
{
    ParserUsePass() : ParserBasePass(kParserPassUse) {}
    std::string passPath;
};

struct ParserGrabPass final : ParserBasePass
{
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}
    std::string name;
    std::string textureName;
    ShaderTagMap tags;
};

struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    ShaderTagMap tags;
    int lod = 0;
};

struct ParserShader
{
    std::vector<ParserProperty> properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditor;
    std::string fallback;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};
} // namespace Fenwright

#include "Graphics/Shaders/ShaderKeywords.h"

template <typename Names>
void Fenwright::ParserSubProgram::SetKeywords(const Names& names)
{
    ShaderKeywordSet set;
    for (const auto& keyword : names)
        set.Enable(GetShaderKeywordIndex(keyword));
    keywordMask = set.GetMask();
}
