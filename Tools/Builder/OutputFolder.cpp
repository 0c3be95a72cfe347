/*
 * Reads and writes whole files below one folder, where a write compares, fills a neighbouring file
 * and then renames it over the target.
 */
#include "Tools/Builder/OutputFolder.h"

#include "Tools/Builder/SourceNode.h"

#include <fstream>

namespace fs = std::filesystem;

Bytes OutputFolder::Read(const fs::path& name) const
{
    std::ifstream file(m_Path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void OutputFolder::Write(const fs::path& name, const Bytes& bytes) const
{
    if (Read(name) == bytes)
        return;
    const fs::path target = m_Path / name;
    const fs::path unfinished = target.native() + ".unfinished";
    fs::create_directories(target.parent_path());

    std::ofstream file(unfinished, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    // Closing flushes the last bytes, so a failure there still shows in fail() and stops the
    // rename.
    file.close();
    if (file.fail())
        throw BuildError(target.native() + ": could not be written");
    fs::rename(unfinished, target);
}
