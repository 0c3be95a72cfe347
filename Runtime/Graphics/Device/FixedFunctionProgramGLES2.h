// The GLSL that the OpenGL ES 2.0 device generates for a fixed-function pass, and the key it is cached by: the
// texture stages (combiners, texture dimension, tex-gen, whether a texture matrix applies), the alpha test, the
// vertex lighting (light count, separate specular, colour material) and the fog mode. Fog goes in through the same
// rewrite as for written programs. Main thread only.
#pragma once

#include "Graphics/Device/GLES2LinkedProgram.h"

#include <array>
#include <compare>
#include <cstdint>
#include <string>

struct FixedFunctionKey
{
    static constexpr int kMaxStages = 8;

    struct Stage
    {
        std::uint32_t colorCombiner = 0;
        std::uint32_t alphaCombiner = 0;
        std::uint8_t dimension = 2;
        std::uint8_t texGen = 0;
        bool hasMatrix = false;
        auto operator<=>(const Stage&) const = default;
    };

    int stageCount = 0;
    std::array<Stage, kMaxStages> stages{};
    int alphaTest = 0; // comparison; 0 none
    bool lighting = false;
    int lightCount = 0;
    bool separateSpecular = false;
    int colorMaterial = 0;
    int fogMode = 0;

    auto operator<=>(const FixedFunctionKey&) const = default;
};

// Whether the device's generator can express a combiner word.
bool IsSupportedCombiner(std::uint32_t combiner);

// The two stages' texts for a key, without fog.
void GenerateFixedFunctionGLSL(const FixedFunctionKey& key, std::string& vertexText, std::string& fragmentText);

class FixedFunctionProgramGLES2
{
public:
    // Generates, patches for fog when the key asks for it, and links. A failed fog rewrite links without fog.
    explicit FixedFunctionProgramGLES2(const FixedFunctionKey& key, int maxVaryings);

    bool IsValid() const { return m_Program.GetName() != 0; }
    const GLES2LinkedProgram& GetProgram() const { return m_Program; }

    // Locations of the device's own values; -1 where the program does not read them.
    struct Locations
    {
        int matAmbient = -1;
        int matDiffuse = -1;
        int matSpecular = -1;
        int matEmission = -1;
        int shininess = -1;
        int alphaRef = -1;
        int fogParams = -1;
        int fogColor = -1;
        std::array<int, FixedFunctionKey::kMaxStages> stageConstant{};
        std::array<int, FixedFunctionKey::kMaxStages> textureMatrix{};
    };
    const Locations& GetLocations() const { return m_Locations; }

private:
    GLES2LinkedProgram m_Program;
    Locations m_Locations;
};
