// Opens arbitrary bytes as the preferences file. A file that reads must write out and read back to the same values; a
// file that does not read must be kept, byte for byte, beside its path. A crash, a hang, a lost file or a difference
// fails.
#include "Core/Files/FileSystem.h"
#include "Platform/PreferencesStore.h"
#include "Tests/Fuzz/FuzzEngine.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// Makes the store write itself out, as it does only after a change.
void ForceSave(PreferencesStore& store)
{
    store.SetInt("fuzz.change", 0);
    store.DeleteKey("fuzz.change");
    if (!store.Save())
        FailFuzzCheck("The preferences could not be written");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine& engine = FuzzEngine::Get();
    const std::string path = engine.Path("prefs/preferences");
    DeleteFileOrDirectory(engine.Path("prefs"));
    CreateDirectoryRecursive(engine.Path("prefs"));
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!WriteBytesToFile(data, size, path))
        FailFuzzCheck("Could not write the file");

    PreferencesStore store(path);
    if (!Exists(path))
    {
        if (ReadWhole(path + ".damaged") != bytes)
            FailFuzzCheck("A damaged preferences file was not kept as it was");
        if (store.HasKey("") || store.GetString("a", "none") != "none")
            FailFuzzCheck("A damaged preferences file left values behind");
    }
    else
    {
        if (ReadWhole(path) != bytes)
            FailFuzzCheck("Reading the preferences changed the file");
        ForceSave(store);
        const std::string written = ReadWhole(path);
        PreferencesStore again(path);
        if (!Exists(path))
            FailFuzzCheck("The preferences as written do not read back:\n" + written);
        // The file lists every value in the order of the keys, so the same values write the same bytes.
        ForceSave(again);
        if (ReadWhole(path) != written)
            FailFuzzCheck("The preferences read back differently:\n" + written);
    }
    DeleteFileOrDirectory(engine.Path("prefs"));
    return 0;
}
