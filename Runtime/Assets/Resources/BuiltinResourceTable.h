// The engine's own assets by name and class, and where the built-in resource file keeps each. Main thread only.
#pragma once

#include "Assets/Files/SerializedFileMetadata.h"
#include "Objects/InstanceID.h"

struct BuiltinResourceEntry
{
    std::string_view name;
    ClassID classID;
    PathID pathID;
    // None until InitializeBuiltinResources.
    InstanceID instanceID = kNoInstanceID;
};

class BuiltinResourceTable
{
public:
    BuiltinResourceTable();

    // Has the persistent manager give every entry its instance ID. The file is not read.
    void AssignInstanceIDs();

    const BuiltinResourceEntry* FindBuiltinResourceEntry(std::string_view name, ClassID classID) const;

private:
    // By name, then class.
    std::vector<BuiltinResourceEntry> m_Entries;
};

// Exists between the runtime initialisers and their clean-up.
const BuiltinResourceTable& GetBuiltinResourceTable();

// Once at start-up, before any built-in resource is asked for.
void InitializeBuiltinResources();
