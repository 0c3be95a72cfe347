// A serialized file in the making. Objects are placed first, so that every file knows where the others' objects are,
// and written afterwards. References to an object name this file for as long as it lives.
#pragma once

#include "Assets/Files/SerializedFileMetadata.h"
#include "Tools/Builder/Bytes.h"

#include <map>

class Object;

class OutputFile
{
public:
    // `name` is what references from other files call it.
    explicit OutputFile(std::string name) : m_Name(std::move(name)) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    const std::string& GetName() const { return m_Name; }

    // An object lies in one file at a time.
    void Place(Object& object, PathID pathID);
    // Gives them the next path IDs, from `lowestPathID` on.
    void Append(std::span<Object* const> objects, PathID lowestPathID = 1);

    Bytes Write() const;

private:
    std::string m_Name;
    std::map<PathID, Object*> m_Objects;
};
