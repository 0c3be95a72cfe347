// Feeds a serialized file to the persistent manager, from disk and from memory blocks, and reads every object it
// lists. A file that does not load must be refused without a crash or a hang.
#include "Assets/Files/PersistentManager.h"
#include "Assets/Files/SerializedFile.h"
#include "Core/Files/FileSystem.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/PPtr.h"
#include "Tests/Fuzz/FuzzEngine.h"

#include <algorithm>
#include <memory>

namespace
{
// Each input is read twice under one name, first from a file on disk and then from a table of
// memory blocks. Both routes end in the same step, which lists the file's live objects, resolves
// each through a PPtr and then forgets the file. That forgetting lets the second route reuse the
// name, and the objects are destroyed once both are done.
constexpr std::string_view kFileName = "fuzzed";
constexpr std::size_t kBlockSize = SerializedFile::kMemoryBlockSize;

std::vector<PathID> ListObjects(std::string_view path)
{
    // The lock covers only the listing; the IDs are returned by value, so loading runs after it is
    // released. A path with no file gives an empty list.
    PersistentManager& manager = GetPersistentManager();
    const ScopedLock lock(manager);
    std::vector<PathID> pathIDs;
    if (const SerializedFile* file = manager.FileForPath(path))
        file->CollectLivePathIDs(pathIDs);
    return pathIDs;
}

void LoadEveryObject(std::string_view path)
{
    for (const PathID pathID : ListObjects(path))
        PPtr<Object>(GetPersistentManager().InstanceIDForPathAndPathID(path, pathID)).Get();
    FuzzEngine::ForgetFile(path);
}

void ReadFromDisk(std::span<const std::uint8_t> data)
{
    if (!WriteBytesToFile(data.data(), data.size(), FuzzEngine::Get().Path("Data/fuzzed")))
        FailFuzzCheck("Could not write the file");
    LoadEveryObject(kFileName);
}

void ReadFromMemory(std::span<const std::uint8_t> data)
{
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
    std::vector<const std::uint8_t*> table;
    // With <=, empty input still gets one block, and exactly kBlockSize bytes get two, the second
    // left unfilled.
    for (std::size_t offset = 0; offset <= data.size(); offset += kBlockSize)
    {
        auto& block = blocks.emplace_back(new std::uint8_t[kBlockSize]);
        const auto part = data.subspan(offset, std::min(kBlockSize, data.size() - offset));
        std::ranges::copy(part, block.get());
        table.push_back(block.get());
    }
    if (GetPersistentManager().OpenStreamFromMemory(kFileName, table.data(), 0, data.size()))
        LoadEveryObject(kFileName);
    // Also covers a stream that did not open. It must run before the blocks are freed on return.
    FuzzEngine::ForgetFile(kFileName);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine::Get();
    ReadFromDisk({data, size});
    ReadFromMemory({data, size});
    DestroyAllObjects();
    return 0;
}
