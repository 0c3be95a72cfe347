// Owns the open serialized files and says which instance ID belongs to which stored object. Files are opened when they
// are first needed. Objects are read on the main thread, or on the loading thread and then integrated on the main one.
//
// There is one, from start-up to shutdown, and it is the object model's storage while it lives. Every operation takes
// the main mutex unless it says otherwise. A batch on the loading thread holds it throughout.
#pragma once

#include "Assets/Files/LoadProgress.h"
#include "Assets/Files/Remapper.h"
#include "Assets/Files/SerializedFile.h"
#include "Assets/Files/ThreadedObjectQueue.h"
#include "Core/Threads/Mutex.h"
#include "Objects/ObjectStorage.h"

#include <functional>
#include <set>
#include <span>

class LoadedObjectLists;

// The name under which the engine's own assets are known. Start-up gives it a path replacement.
inline constexpr std::string_view kBuiltinResourcesPath = "Library/velto default resources";

class PersistentManager : public ObjectStorage
{
public:
    // Whether the objects of a file stay attached to it, or get fresh instance IDs and belong to the scene.
    enum class ReadAs
    {
        Assets,
        Level
    };

    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;
    ~PersistentManager() override;

    // For several calls in a row: `const ScopedLock lock(GetPersistentManager());`
    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }

    // Instance IDs.
    InstanceID InstanceIDForPathAndPathID(std::string_view path, PathID pathID);
    // ClassID::Undefined when the file cannot be opened or does not have the object.
    ClassID ClassIDForPathAndPathID(std::string_view path, PathID pathID);
    bool CanLoadObject(InstanceID instanceID) override;
    void MakeObjectUnpersistent(InstanceID instanceID, UnpersistMode mode) override;
    // Keeps later IDs outside (-10000, 10000).
    void ReserveInstanceIDs();
    // Forgets the instance IDs of the file's objects. Answers whether the path was known.
    bool UnmapFile(std::string_view path);
    void GetLoadedInstanceIDsAtPath(std::string_view path, std::set<InstanceID>& out);

    // References, relative to the file being read or written. The caller holds the main mutex.
    FileIDAndPathID InstanceIDToLocalReference(InstanceID instanceID) override;
    InstanceID LocalReferenceToInstanceID(FileIDAndPathID reference) override;

    // Reading on the main thread.
    Object* LoadObject(InstanceID instanceID) override;
    bool ReloadFromDisk(Object& object);

    // Reading on the loading thread. Objects that are in memory already are skipped.
    Object* LoadObjectFromOtherThread(InstanceID instanceID) override;
    void ReadObjectsOnThread(std::span<const InstanceID> instanceIDs, LoadProgress& progress);
    // Answers the instance ID of each path ID, or none for one that was skipped. Without a list it reads the whole
    // file, and adds its objects to the total of the progress.
    std::vector<InstanceID> ReadFileOnThread(std::string_view path, std::optional<std::vector<PathID>> pathIDs,
                                             ReadAs readAs, LoadProgress& progress);

    // Integration. These take only the integration mutex.
    void AllowIntegrationAndWait(const std::function<void()>& allowed = {})
    {
        m_ThreadedObjects.AllowIntegrationAndWait(allowed);
    }
    // Integrates at least one object if the loading thread is waiting for that, and never waits for it.
    void AwakeThreadLoadedObjects(double timeBudgetSeconds);
    bool HasThreadLoadedObjects() const { return !m_ThreadedObjects.IsEmpty(); }
    // Whether the loading thread lets the main thread integrate objects that it has read, now.
    bool HasIntegrableObjects() const { return m_ThreadedObjects.IsIntegrable(); }
    bool IsThreadLoaded(InstanceID instanceID) const { return m_ThreadedObjects.Contains(instanceID); }
    void TakeThreadLoadedObjects(LoadedObjectLists& lists);
    void IntegrateAllLoadedObjects();

    // Files. Both kinds of explicit stream stay open until CloseStream.
    bool OpenStreamFromFile(std::string_view name, std::string_view realPath);
    // `size` counts from the start of the first block. The blocks and their table must outlive the stream.
    bool OpenStreamFromMemory(std::string_view name, const std::uint8_t* const* blocks, std::size_t baseOffset,
                              std::size_t size);
    void CloseStream(std::string_view path);
    void CloseUnusedStreams();
    bool IsFileOpen(std::string_view path);
    // Whether the name was opened explicitly. Never waits for a read.
    bool HasLoadedStream(std::string_view path);
    // Opens the file if need be; null if that fails. The caller holds the main mutex for as long as it uses it.
    SerializedFile* FileForPath(std::string_view path);
    // Opens the file if need be: whether it is there but did not open, or an object of it was damaged. The caller
    // holds the main mutex.
    bool IsFileDamaged(std::string_view path);
    // Told, on whichever thread reads files, of a file that is there but cannot be opened (cut short or damaged), with
    // its path and the reason, and of one that an object was read from past its bounds ("damaged"); once for each
    // file. Never of an explicit stream. A file that did not open is not tried again until CloseStream or a
    // registration names it anew. Set before files are opened.
    using DamagedFileListener = std::function<void(const std::string& path, const std::string& reason)>;
    void SetDamagedFileListener(DamagedFileListener listener) { m_DamagedFileListener = std::move(listener); }
    // Asked, on whichever thread reads files, before a file is opened from its path: a reason it must not be (as
    // "damaged"), which goes to the listener as a failed open, or nothing. Set before files are opened.
    using FileCheck = std::function<std::string(const std::string& path)>;
    void SetFileCheck(FileCheck check) { m_FileCheck = std::move(check); }
    // Paths compare without case. An empty replacement removes the entry.
    void SetPathReplacement(std::string_view path, std::string_view replacementPath);

    // Writing, for the content builder. References to the object name this location until its file is unmapped.
    void AssignLocation(InstanceID instanceID, std::string_view path, PathID pathID);
    // Runs `writeObjects` with `path` as the file being written, and answers the externals that its references need.
    std::vector<ExternalReference> WriteFile(std::string_view path, const std::function<void()>& writeObjects);

protected:
    explicit PersistentManager(std::size_t cacheBlockCount);

    // How files are named. A new index is the one that AddFileIndex answers.
    virtual FileIndex IndexForReference(const ExternalReference& reference, bool create) = 0;
    virtual FileIndex PathIndex(std::string_view path, bool create) = 0;
    virtual std::string PathForIndex(FileIndex file) const = 0;
    virtual ExternalReference ReferenceForIndex(FileIndex file) const = 0;

    FileIndex AddFileIndex();

private:
    class ActiveFileScope;

    struct Stream
    {
        // Null while the file is closed.
        std::unique_ptr<SerializedFile> file;
        // The file is there but did not open, or an object of it was damaged; said once.
        bool isDamaged = false;
        // The file's name space: what its references call the other files.
        std::map<FileIndex, std::int32_t> fileIDs;
        std::map<std::int32_t, FileIndex> fileIndices;
    };

    SerializedFile* OpenFileAtIndex(FileIndex index);
    std::string GetRealPath(std::string_view path) const;
    void RegisterFileReferences(FileIndex index, std::unique_ptr<SerializedFile> file);
    void AddToNameSpace(FileIndex owner, std::int32_t fileID, FileIndex target);
    void RegisterExplicitStream(std::string_view name, std::unique_ptr<SerializedFile> file);

    // The location of an ID whose file could be opened.
    std::optional<ObjectLocation> LocateInOpenFile(InstanceID instanceID);
    void ReadAt(ObjectLocation location, InstanceID instanceID, ObjectCreationMode mode, Object*& object);
    Object* ReadIntoQueue(InstanceID instanceID, ObjectLocation location);
    void FilterLoaded(std::span<InstanceID> instanceIDs);
    void ReadBatch(std::span<const InstanceID> instanceIDs, LoadProgress& progress);

    Mutex m_Mutex;
    // By file index.
    std::vector<Stream> m_Streams;
    // The last is the file being read or written.
    std::vector<FileIndex> m_ActiveFiles;
    Remapper m_Remapper;
    // By lower-case path.
    std::map<std::string, std::string> m_PathReplacements;
    DamagedFileListener m_DamagedFileListener;
    FileCheck m_FileCheck;
    std::size_t m_CacheBlockCount;

    ThreadedObjectQueue m_ThreadedObjects;

    Mutex m_PathMutex;
    // In lower case.
    std::set<std::string> m_ExplicitStreams;
};

// Only while the manager exists.
PersistentManager& GetPersistentManager();
