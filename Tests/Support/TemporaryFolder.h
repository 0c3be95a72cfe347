// A new, empty folder of a test's own, deleted with everything in it at the end of the scope.
#pragma once

#include <string>
#include <string_view>

class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The absolute path of `name` inside the folder, or of the folder itself.
    std::string Path(std::string_view name = {}) const;

    // Writes a file, with any folders above it, and answers its absolute path.
    std::string Write(std::string_view name, std::string_view contents) const;
    std::string Read(std::string_view name) const;

private:
    std::string m_Path;
};
