/*
 * Takes small objects with plain fields and references through each kind of transfer: storing and
 * loading, remapping IDs, collecting owned objects, building a type tree, copying state and
 * reading from a buffer. All of them go through the one Transfer method of Bead, so its field
 * order and flags decide the expected bytes, visits and tree nodes. Tests that need references to
 * reach into a file first install HalvingStorage, whose ID rule can be worked out by hand. Store,
 * Load, Pack and Outline turn the results into bytes or text to compare.
 */
#include "Objects/ObjectStorage.h"
#include "Objects/PPtr.h"
#include "Objects/Transfer/IDCollectorFunctor.h"
#include "Objects/Transfer/SerializedState.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectTest.h"

#include <gmock/gmock.h>

#include <map>

using testing::ElementsAre;
using testing::Pair;

namespace
{
// A test object with a number, a list of references marked strong and one reference that is not,
// so a test can tell whether the strong flag was obeyed.
class Bead : public Object
{
    DECLARE_OBJECT_CLASS_WITH_ID(Bead, Object, ClassID{210}, false)

public:
    explicit Bead(MemoryLabel label) : Super(label) {}

    // With a tree per instance, two beads of one class can still count as different layouts, which
    // the m_SizeName case relies on.
    bool HasInstanceTypeTree() const override { return true; }
    // Records the calls, so a test can check both how often and with which mode the object was
    // told it was loaded.
    void OnLoaded(LoadMode mode) override { m_LoadModes.push_back(mode); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The name comes from a member, so changing m_SizeName changes the layout of one bead and
        // leaves its class alone.
        transfer.Transfer(m_Size, m_SizeName);
        // The flag applies to the references inside the list; collecting follows these and passes
        // over m_Neighbour.
        transfer.Transfer(m_Owned, "m_Owned", kMetaStrongReference);
        transfer.Transfer(m_Neighbour, "m_Neighbour");
    }

    const char* m_SizeName = "m_Size";
    int m_Size = 0;
    std::vector<PPtr<Bead>> m_Owned;
    PPtr<Bead> m_Neighbour;
    std::vector<LoadMode> m_LoadModes;
};

class GlassBead : public Bead
{
    DECLARE_OBJECT_CLASS_WITH_ID(GlassBead, Bead, ClassID{211}, false)

public:
    using Bead::Bead;
};

// Fields fixed by its class, as an engine class has them: only the class tells it from a bead.
class Pebble final : public Bead
{
    DECLARE_OBJECT_CLASS_WITH_ID(Pebble, Bead, ClassID{212}, false)

public:
    using Bead::Bead;

    bool HasInstanceTypeTree() const override { return false; }
};

// Turns each ID into its negative and keeps what it was shown. A changed ID is easy to recognise,
// and negating also reverses the order of keys, which matters for maps.
class Negator final : public GenerateIDFunctor
{
public:
    InstanceID RemapID(InstanceID instanceID, TransferMetaFlags metaFlags) override
    {
        m_Seen.emplace_back(instanceID, metaFlags);
        return -instanceID;
    }

    std::vector<std::pair<InstanceID, TransferMetaFlags>> m_Seen;
};

// Knows one other file, in which an object's path ID is half its instance ID.
class HalvingStorage final : public ObjectStorage
{
public:
    // An ID that has to be loaded becomes a fresh bead, which owns nothing, so a walk along strong
    // references ends there.
    Object* LoadObject(InstanceID id) override { return CreateObjectFromClassID(Bead::kClassID, id); }
    Object* LoadObjectFromOtherThread(InstanceID) override { return nullptr; }
    bool CanLoadObject(InstanceID) override { return true; }
    void MakeObjectUnpersistent(InstanceID, UnpersistMode) override {}
    // ID 10 becomes file 1, path 5, and the null ID 0 becomes file 0, path 0. Use even IDs in
    // tests: 11 would also give path 5 and come back as 10.
    FileIDAndPathID InstanceIDToLocalReference(InstanceID id) override { return {id != 0, id / 2}; }
    InstanceID LocalReferenceToInstanceID(FileIDAndPathID location) override { return location.pathID * 2; }
};

class ObjectTransferTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterObjectClass<Bead>();
        RegisterObjectClass<GlassBead>();
        RegisterObjectClass<Pebble>();
    }

    // A member, so that the storage outlives the test body that hands its address to
    // SetObjectStorage.
    HalvingStorage m_Storage;
};
} // namespace

TEST_F(ObjectTransferTest, ReferencesAreConvertedOnlyForFiles)
{
    SetObjectStorage(&m_Storage);
    const PPtr<Bead> bead(10);

    // Without the flag a reference is its instance ID followed by a zero; on reading, the second
    // number is ignored, so 77 does no harm.
    EXPECT_EQ(Store(bead), Pack(10, 0));
    EXPECT_EQ(Load<PPtr<Bead>>(Pack(10, 77)), bead);
    // With the flag the storage translates both ways: 10 is written as file 1, path 5, and read
    // back as 5 * 2 = 10.
    EXPECT_EQ(Store(bead, kTransferConvertReferences), Pack(1, 5));
    EXPECT_EQ(Load(Pack(1, 5), PPtr<Bead>(), kTransferConvertReferences), bead);
}

TEST_F(ObjectTransferTest, RemappingSeesTheFlagsAroundAReferenceAndWritesBackOnRequest)
{
    Bead& bead = *CreateObject<Bead>();
    bead.m_Owned = {PPtr<Bead>(2)};
    bead.m_Neighbour = PPtr<Bead>(4);
    Negator negator;

    // Without write-back the functor is still shown each reference, but its answer is dropped, so
    // m_Neighbour stays 4.
    IDRemapTransfer look(negator, kNoTransferFlags, /*writeBack=*/false);
    // A pushed flag is joined with the flags of each field below it: the owned reference is seen
    // as hidden and strong, the neighbour as hidden alone.
    look.PushMetaFlag(kMetaHidden);
    bead.TransferRemap(look);
    EXPECT_THAT(negator.m_Seen, ElementsAre(Pair(2, kMetaHidden | kMetaStrongReference), Pair(4, kMetaHidden)));
    EXPECT_EQ(bead.m_Neighbour.GetInstanceID(), 4);

    IDRemapTransfer change(negator, kNoTransferFlags, /*writeBack=*/true);
    bead.TransferRemap(change);
    EXPECT_EQ(bead.m_Owned[0].GetInstanceID(), -2);
}

TEST_F(ObjectTransferTest, RemappedMapsStayInKeyOrder)
{
    // Negating the keys turns 2 < 4 into -4 < -2. The entries must therefore be put in order
    // again, each with its own value: first -4 with 2, then -2 with 1.
    std::map<PPtr<Bead>, int> byReference = {{PPtr<Bead>(2), 1}, {PPtr<Bead>(4), 2}};
    std::map<int, PPtr<Bead>> byNumber = {{1, PPtr<Bead>(2)}};
    Negator negator;
    IDRemapTransfer transfer(negator, kNoTransferFlags, /*writeBack=*/true);

    transfer.Transfer(byReference, "byReference");
    transfer.Transfer(byNumber, "byNumber");

    EXPECT_EQ(Store(byReference), Pack(2, -4, 0, 2, -2, 0, 1));
    EXPECT_EQ(Store(byNumber), Pack(1, 1, -2, 0));
}

TEST_F(ObjectTransferTest, CollectingFollowsStrongReferencesThroughCyclesAndFiles)
{
    SetObjectStorage(&m_Storage);
    Bead* first = CreateObject<Bead>();
    Bead* second = CreateObject<Bead>();
    // The null reference must be passed over and must not add ID 0 to the result.
    first->m_Owned = {second, PPtr<Bead>()};
    // Reachable only through a reference that is not strong, so this bead must be missing from the
    // result.
    first->m_Neighbour = CreateObject<Bead>();
    // The way back to first would loop forever if visited objects were not remembered; 8 is an
    // object that HalvingStorage supplies.
    second->m_Owned = {first, PPtr<Bead>(8)};

    std::set<InstanceID> collected;
    CollectStrongReferences(*first, collected);

    EXPECT_EQ(collected, (std::set{first->GetInstanceID(), second->GetInstanceID(), 8}));
}

TEST_F(ObjectTransferTest, AnObjectsTreeReplacesTheOldOneAndLocatesItsFields)
{
    Bead& bead = *CreateObject<Bead>();
    TypeTree tree;
    BuildTypeTree(bead, tree, kNoTransferFlags);
    // Building twice into one tree must still give three children, not six.
    BuildTypeTree(bead, tree, kNoTransferFlags);

    EXPECT_EQ(tree.m_Children.size(), 3u);
    EXPECT_EQ(Outline(tree.m_Children.back()), "PPtr<Bead> m_Neighbour 8 {SInt32 m_FileID 4 #1, SInt32 m_PathID 4 #1}");
    // Offsets count from the start of the object. The file ID node takes the place of the
    // reference itself, while the path ID exists in the stored form alone and has no offset.
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Neighbour.m_FileID")->m_ByteOffset,
              reinterpret_cast<char*>(&bead.m_Neighbour) - reinterpret_cast<char*>(&bead));
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Neighbour.m_PathID")->m_ByteOffset, TypeTree::kUnknownOffset);
}

TEST_F(ObjectTransferTest, StateIsCopiedOnlyBetweenObjectsOfOneLayout)
{
    Bead* source = CreateObject<Bead>();
    source->m_Size = 5;
    // A reference to the source itself shows that IDs are copied as they are: the twin ends up
    // owning source, not twin.
    source->m_Owned = {source};
    Bead* twin = CreateObject<Bead>();
    Bead* otherClass = CreateObject<GlassBead>();
    Bead* otherFields = CreateObject<Bead>();
    // Same class as the source, but one field name differs, which is enough to refuse the copy.
    otherFields->m_SizeName = "m_Weight";
    LogCapture log;

    for (Bead* destination : {twin, otherClass, otherFields})
        CopySerializedState(*source, *destination);

    EXPECT_EQ(twin->m_Size, 5);
    EXPECT_EQ(twin->m_Owned, source->m_Owned);
    // Exactly one call in the twin's life, with the mode for objects made in code and not read
    // from a file.
    EXPECT_THAT(twin->m_LoadModes, ElementsAre(LoadMode::CreatedFromCode));
    EXPECT_EQ(otherClass->m_Size + otherFields->m_Size, 0);
    // One error for the other class and one for the other field name; the twin adds none.
    EXPECT_EQ(log.Errors(), std::vector<std::string>(2, "Source and Destination Types do not match"));

    // Without trees of their own, objects of two classes are told apart by the class alone.
    Pebble* pebble = CreateObject<Pebble>();
    // Pebble and GlassBead transfer the same fields, so nothing but the class can cause this
    // refusal.
    pebble->m_Size = 7;
    CopySerializedState(*pebble, *otherClass);
    EXPECT_EQ(otherClass->m_Size, 0);
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(ObjectTransferTest, AShortBufferIsAnErrorAndALongOneIsNot)
{
    Bead& bead = *CreateObject<Bead>();
    LogCapture log;

    // Size 5, no owned references, neighbour 2: that takes 16 of the 20 bytes, and the 99 left
    // over is no error.
    EXPECT_TRUE(ReadObjectFromBuffer(bead, Pack(5, 0, 2, 0, 99), kNoTransferFlags));
    EXPECT_TRUE(log.IsEmpty());

    // The data ends after the empty list's count, so the eight bytes of m_Neighbour are lacking.
    EXPECT_FALSE(ReadObjectFromBuffer(bead, Pack(5, 0), kNoTransferFlags));
    EXPECT_THAT(log.Errors(), testing::Contains("Error while reading serialized data."));
    // The earlier read had set the neighbour to 2; a failed read must leave null here and not the
    // old reference.
    EXPECT_EQ(bead.m_Neighbour.GetInstanceID(), kNoInstanceID);
}
