// Linking: the packages of a list of procedural materials go into one linker, each texture gets a composite output
// with the channel layout it needs, the outputs to keep are selected and the link yields one block of linked data,
// shared and counted by every material it serves, with a renderer handle made from it. Materials that fail are marked
// broken. Runs on the caller's thread and holds the procedural input mutex throughout, so packings never overlap.
#pragma once

#include <cstdint>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
struct SubstanceHandle;
struct SubstanceInput;
struct SubstanceLinkerHandle;

struct LinkedSubstanceData
{
    // 32-byte aligned under the procedural label, or a block of the package's cache.
    std::uint8_t* data = nullptr;
    SubstanceHandle* handle = nullptr;
    // Whether the block is private, and so freed with the record; a block of the package's cache is not.
    bool ownsData = true;
    int firstWord = 0;
    int secondWord = 4;
    // Materials attached; changed under the procedural input mutex.
    int referenceCount = 0;
};

void PackSubstances(const std::vector<ProceduralMaterial*>& materials);
bool ShuffleOutputs(SubstanceLinkerHandle* linker, const std::vector<ProceduralTexture*>& textures,
                    std::vector<SubstanceInput>& inputs);
void OnLinkerIdentifierCollision(int kind, unsigned oldIdentifier, unsigned newIdentifier);
unsigned GetSubstancePlatformCode();
