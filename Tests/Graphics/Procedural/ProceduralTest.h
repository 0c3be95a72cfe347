// The fixture of the procedural tests: the real device on Mesa, the procedural classes registered, a generation
// queue with its thread, and helpers that make packages, textures and materials as the loader leaves them, pump the
// queue as frames do and draw a texture over the back buffer to read its pixels.
#pragma once

#include "Graphics/Procedural/PackSubstances.h"
#include "Graphics/Procedural/ProceduralClasses.h"
#include "Graphics/Procedural/ProceduralMaterial.h"
#include "Graphics/Procedural/ProceduralTexture.h"
#include "Graphics/Procedural/SubstanceArchive.h"
#include "Graphics/Procedural/SubstanceKit.h"
#include "Graphics/Procedural/SubstanceProcessing.h"
#include "Tests/Support/GraphicsTest.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// 8 x 8 pixels: a checker of two tiles a side in red and blue, a gradient from red to blue, and a solid colour.
inline constexpr const char* kCheckerPackage = "substance-package 1\n"
                                               "input 11 $outputsize 8 3 3 0 0\n"
                                               "input 12 first 3 1 0 0 1\n"
                                               "input 13 second 3 0 0 1 1\n"
                                               "input 14 tiles 4 2 0 0 0\n"
                                               "input 15 $randomseed 4 0 0 0 0\n"
                                               "input 16 $time 0 0 0 0 0\n"
                                               "output 21 checker 12 13 14\n"
                                               "output 22 gradient 12 13\n"
                                               "output 23 solid 12\n";

struct InputFields
{
    std::string name;
    std::uint32_t identifier;
    int internalType;
    std::uint32_t index;
    std::array<float, 4> value;
};

// The inputs of kCheckerPackage, at their indices in a renderer of that package alone.
std::vector<SubstanceInput> CheckerInputs();
SubstanceInput MakeInput(const InputFields& fields);

class ProceduralTest : public GraphicsTest
{
protected:
    void RegisterTestClasses() override;
    void SetUp() override;
    void TearDown() override;

    SubstanceProcessing& Queue() { return *GetSubstanceProcessing(); }

    SubstanceArchive& MakeArchive(const std::string& package = kCheckerPackage);
    // A texture of one package output, in RGBA32 unless told otherwise, showing its placeholder.
    ProceduralTexture& MakeTexture(std::uint32_t packageOutput, int format = 1, int usageMode = 0);
    // A material as the loader reads it, with its fields set before it is told it was loaded.
    ProceduralMaterial& MakeMaterial(SubstanceArchive* archive, const std::vector<ProceduralTexture*>& textures,
                                     std::vector<SubstanceInput> inputs = CheckerInputs(), std::uint32_t flags = 0,
                                     int loadingBehavior = ProceduralMaterial::kLoadingGenerate, bool load = true);

    // Runs the queue's frame step until `done` holds, for at most five seconds.
    bool PumpUntil(const std::function<bool()>& done);
    // Until the queue has nothing left to do and the texture shows generated pixels.
    bool PumpUntilGenerated(const ProceduralTexture& texture);

    // Draws a device texture over the whole back buffer, without filtering.
    void DrawTextureID(TextureID texture);

private:
    std::vector<TextureCombinersHandle*> m_Combiners;
};
