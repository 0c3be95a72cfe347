// Lays the content out as the player's data folder. The main data holds the global managers and the first level. An
// asset lies with the first level that needs it, or else with the resources; one that nothing needs is left out.
#pragma once

#include "Tools/Builder/ContentLibrary.h"
#include "Tools/Builder/OutputFile.h"
#include "Tools/Builder/OutputFolder.h"

#include <list>
#include <set>

class DataBuilder
{
public:
    explicit DataBuilder(ContentLibrary& content);

    void WriteTo(const OutputFolder& folder) const;

private:
    Object& RequireManager(ClassID classID);
    void PlaceLevel(int index, Document& scene);
    void PlaceGlobalManagers(OutputFile& mainData);
    void PlaceResources();
    void PlaceNewAssets(OutputFile& file, const std::vector<Document*>& assets);

    ContentLibrary& m_Content;
    Document m_Generated{"Data"};
    std::list<OutputFile> m_Files;
    std::set<const Document*> m_Placed;
};

// Places the documents of the built-in folder where the engine's table of built-in resources looks for them, and
// makes the primitives' meshes that the content does not give. Answers what it made, which the caller destroys once
// the file is written.
std::vector<Object*> PlaceBuiltinResources(ContentLibrary& content, OutputFile& file);
