// Serialized files assembled byte by byte, independently of the builder, and a small asset class to store in them.
#pragma once

#include "Objects/NamedObject.h"
#include "Objects/PPtr.h"
#include "Tests/Support/AssetTest.h"

#include <optional>
#include <thread>

// Stored as its name and one reference.
class Link final : public NamedObject
{
    DECLARE_OBJECT_CLASS_WITH_ID(Link, NamedObject, ClassID{215}, false)

public:
    explicit Link(MemoryLabel label) : NamedObject(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override { m_Calls += "check "; }
    void OnLoaded(LoadMode mode) override { m_Calls += "loaded" + std::to_string(static_cast<int>(mode)); }
    void OnLoadedThreaded() override { m_ReadingThread = std::this_thread::get_id(); }

    PPtr<Link> m_Next;
    std::string m_Calls;
    // The flags of the transfer that last read it.
    TransferFlags m_ReadFlags = kNoTransferFlags;
    std::thread::id m_ReadingThread;
};

struct HandMadeFile
{
    struct StoredObject
    {
        std::int32_t pathID;
        std::string bytes;
        std::int32_t classID = static_cast<std::int32_t>(Link::kClassID);
        // The size its table entry gives, when not that of its bytes.
        std::optional<std::size_t> storedSize = std::nullopt;
        // The start its table entry gives, when not where its bytes lie.
        std::optional<std::uint32_t> storedStart = std::nullopt;
        bool isDestroyed = false;
    };

    std::vector<StoredObject> objects = {};
    std::vector<std::string> externals = {};
    int version = 9;
    bool isBigEndian = false;
    bool hasBigIDs = false;
    std::string engineVersion = "4.2.0f4";
    int buildTarget = 9;
    int typeTreeCount = 0;
    // Bytes left off the end of the metadata, as a writer that stopped short leaves it.
    std::size_t metadataCut = 0;

    std::string Assemble() const;
};

std::string StoredLink(const std::string& name, std::int32_t fileID = 0, std::int32_t pathID = 0);

class HandMadeFileTest : public AssetTest
{
protected:
    void RegisterTestClasses() override;

    // Null when it does not load.
    static Link* Load(std::string_view path, PathID pathID);
};
