// Where built files go. A file whose bytes would not change is left alone, and one that does is replaced in one step.
#pragma once

#include "Tools/Builder/Bytes.h"

#include <filesystem>

class OutputFolder
{
public:
    explicit OutputFolder(std::filesystem::path path) : m_Path(std::move(path)) {}

    // Empty for a file that is not there.
    Bytes Read(const std::filesystem::path& name) const;
    void Write(const std::filesystem::path& name, const Bytes& bytes) const;
    const std::filesystem::path& GetPath() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};
