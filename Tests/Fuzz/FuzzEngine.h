// What every fuzz target runs on: the allocators, the object model with the engine's classes, a persistent manager and
// a home folder of its own, which holds the download cache. It is made on first use and lives until the process ends.
// Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class FuzzEngine
{
public:
    static FuzzEngine& Get();

    // The absolute path of `name` in the home folder.
    std::string Path(std::string_view name) const;

    // Unmaps the file and destroys every object loaded from it.
    static void ForgetFile(std::string_view path);

    // Aborts, so that the fuzzer keeps the input, when anything but the cache was written to the home folder.
    void ExpectNothingOutsideTheCache() const;

private:
    FuzzEngine();
    ~FuzzEngine();

    std::string m_Home;
};

// The bytes in slices whose sizes follow from the data, so that the same input always arrives in the same way.
std::vector<std::span<const std::uint8_t>> CutIntoSlices(std::span<const std::uint8_t> data);

// Aborts with the message. libFuzzer keeps the input that led here.
[[noreturn]] void FailFuzzCheck(const std::string& message);
