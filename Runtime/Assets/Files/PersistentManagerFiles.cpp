// How the persistent manager opens and closes its files.
#include "Assets/Files/PersistentManager.h"

#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Text/Strings.h"

namespace
{
constexpr std::size_t kFileCacheBlockSize = 7168;
constexpr std::string_view kOldWebResourcesPath = "library/velto_web_old";

// The name alone decides, without regard to case. SerializedFile takes the flag as leave to skip
// the engine version check and to hide the objects it reads.
TransferFlags GetOptionsForPath(std::string_view path)
{
    const bool isBuiltin = StrICmp(path, kBuiltinResourcesPath) == 0 || StrICmp(path, kOldWebResourcesPath) == 0;
    return isBuiltin ? kTransferBuiltinResourceFile : kNoTransferFlags;
}

SerializedFile::ResourceImages LoadResourceImages(const std::string& realPath)
{
    SerializedFile::ResourceImages images;
    for (std::size_t kind = 0; kind < images.size(); ++kind)
    {
        const std::string path = realPath + '.' + std::string(kResourceImageExtensions[kind]);
        const bool isStreamed = static_cast<ResourceImageKind>(kind) == ResourceImageKind::Streamed;
        if (IsFileCreated(path))
            images[kind] = std::make_unique<ResourceImage>(path, isStreamed);
    }
    return images;
}
} // namespace

// Growing the vector can move every Stream, so hold no reference to a Stream across a call that
// may create an index. The SerializedFile objects are on the heap and stay where they are.
FileIndex PersistentManager::AddFileIndex()
{
    m_Streams.emplace_back();
    return static_cast<FileIndex>(m_Streams.size() - 1);
}

void PersistentManager::SetPathReplacement(std::string_view path, std::string_view replacementPath)
{
    const ScopedLock lock(m_Mutex);
    if (replacementPath.empty())
        m_PathReplacements.erase(ToLower(path));
    else
        m_PathReplacements[ToLower(path)] = replacementPath;
}

// A replacement wins over the other rules and is returned as it was given, neither made absolute
// nor looked up again. The map is read without a lock here, so the caller holds the main mutex.
std::string PersistentManager::GetRealPath(std::string_view path) const
{
    const auto replacement = m_PathReplacements.find(ToLower(path));
    if (replacement != m_PathReplacements.end())
        return replacement->second;
    // The built-in resource file lies in the data folder itself, as the builder writes it.
    if (StrICmp(path, kBuiltinResourcesPath) == 0)
        return MakeAbsolutePath(GetLastPathNameComponent(path));
    return MakeAbsolutePath(path);
}

SerializedFile* PersistentManager::FileForPath(std::string_view path)
{
    return OpenFileAtIndex(PathIndex(path, true));
}

bool PersistentManager::IsFileDamaged(std::string_view path)
{
    const FileIndex index = PathIndex(path, true);
    OpenFileAtIndex(index);
    return m_Streams[index].isDamaged;
}

// A missing file gives null and leaves no mark, so the next call looks for it again. A failed
// check or open sets isDamaged, and later calls go straight to the last line and answer null. A
// file that is open and marked damaged is still returned.
SerializedFile* PersistentManager::OpenFileAtIndex(FileIndex index)
{
    if (m_Streams[index].file == nullptr && !m_Streams[index].isDamaged)
    {
        const std::string path = PathForIndex(index);
        const std::string realPath = GetRealPath(path);
        if (path.empty() || !IsFileCreated(realPath))
            return nullptr;
        if (const std::string fault = m_FileCheck ? m_FileCheck(realPath) : std::string(); !fault.empty())
        {
            m_Streams[index].isDamaged = true;
            if (m_DamagedFileListener)
                m_DamagedFileListener(realPath, fault);
            return nullptr;
        }

        auto file = std::make_unique<SerializedFile>();
        const TransferFlags options = GetOptionsForPath(path);
        if (file->OpenForRead(realPath, LoadResourceImages(realPath), kFileCacheBlockSize, m_CacheBlockCount, options))
            RegisterFileReferences(index, std::move(file));
        else
        {
            // Each object asked of it would try again and fail the same way.
            m_Streams[index].isDamaged = true;
            if (m_DamagedFileListener)
                m_DamagedFileListener(realPath, file->GetOpenFault());
        }
    }
    return m_Streams[index].file.get();
}

// Numbers the file's name space: externals get 1, 2, 3 in the order of the table, and the file
// itself gets 0. For a file of index 4 whose externals have the indices 7 and 9, fileIndices maps
// 0 to 4, 1 to 7 and 2 to 9, and fileIDs is the reverse.
void PersistentManager::RegisterFileReferences(FileIndex index, std::unique_ptr<SerializedFile> file)
{
    // The reference stays valid after the move below, since moving the unique_ptr leaves the
    // SerializedFile at its address.
    const std::vector<ExternalReference>& externals = file->GetExternals();
    m_Streams[index] = {};
    m_Streams[index].file = std::move(file);

    std::int32_t fileID = 0;
    for (const ExternalReference& external : externals)
        AddToNameSpace(index, ++fileID, IndexForReference(external, true));
    // Comes last so that a file listed among its own externals still writes references to itself
    // with file ID 0.
    AddToNameSpace(index, 0, index);
}

void PersistentManager::AddToNameSpace(FileIndex owner, std::int32_t fileID, FileIndex target)
{
    m_Streams[owner].fileIDs[target] = fileID;
    m_Streams[owner].fileIndices[fileID] = target;
}

// Expects the main mutex to be held. The path mutex covers just the set, so HasLoadedStream can
// answer while a long read holds the main one.
void PersistentManager::RegisterExplicitStream(std::string_view name, std::unique_ptr<SerializedFile> file)
{
    RegisterFileReferences(PathIndex(name, true), std::move(file));
    const ScopedLock lock(m_PathMutex);
    m_ExplicitStreams.insert(ToLower(name));
}

bool PersistentManager::OpenStreamFromFile(std::string_view name, std::string_view realPath)
{
    const ScopedLock lock(m_Mutex);
    if (IsFileOpen(name))
        LogError("Tryng to load a stream which is already loaded.");

    // The file is opened before its name is registered, so a failure leaves the slot as it was.
    // Neither the file check nor the damage listener is asked on this path.
    auto file = std::make_unique<SerializedFile>();
    if (!IsFileCreated(realPath) ||
        !file->OpenForRead(realPath, {}, kFileCacheBlockSize, m_CacheBlockCount, kNoTransferFlags))
        return false;
    file->MarkKept();
    RegisterExplicitStream(name, std::move(file));
    return true;
}

bool PersistentManager::OpenStreamFromMemory(std::string_view name, const std::uint8_t* const* blocks,
                                             std::size_t baseOffset, std::size_t size)
{
    const ScopedLock lock(m_Mutex);
    auto file = std::make_unique<SerializedFile>();
    // OpenFromMemory takes the size before the base offset, the other way round from this method.
    // Both have the same type, so the compiler would not notice a swap.
    if (!file->OpenFromMemory(name, blocks, size, baseOffset, GetOptionsForPath(name)))
        return false;
    RegisterExplicitStream(name, std::move(file));
    return true;
}

// IsFileOpen locks the main mutex again, so Mutex has to let its owner re-enter. Closing drops the
// file and its name space, while the index and the instance IDs in the Remapper stay.
void PersistentManager::CloseStream(std::string_view path)
{
    const ScopedLock lock(m_Mutex);
    if (!IsFileOpen(path))
    {
        // A file that did not open is tried again once closed: it may have been written anew.
        if (const FileIndex index = PathIndex(path, false); index != kNoFileIndex)
            m_Streams[index].isDamaged = false;
        return;
    }
    m_Streams[PathIndex(path, false)] = {};
    const ScopedLock pathLock(m_PathMutex);
    m_ExplicitStreams.erase(ToLower(path));
}

void PersistentManager::CloseUnusedStreams()
{
    const ScopedLock lock(m_Mutex);
    int closed = 0;
    int kept = 0;
    for (Stream& stream : m_Streams)
    {
        // A slot without a file is passed over, so one that failed to open keeps its mark and is
        // not tried again.
        if (stream.file == nullptr)
            continue;
        if (stream.file->IsMemoryStream() || stream.file->IsKept())
        {
            ++kept;
        }
        else
        {
            stream = {};
            ++closed;
        }
    }
    PrintConsole(
        "Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n", closed,
        kept, 0);
}

bool PersistentManager::IsFileOpen(std::string_view path)
{
    const ScopedLock lock(m_Mutex);
    const FileIndex index = PathIndex(path, false);
    return index != kNoFileIndex && m_Streams[index].file != nullptr;
}

bool PersistentManager::HasLoadedStream(std::string_view path)
{
    const ScopedLock lock(m_PathMutex);
    return m_ExplicitStreams.contains(ToLower(path));
}
