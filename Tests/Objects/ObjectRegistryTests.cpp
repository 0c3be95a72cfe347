/*
 * Checks how objects are numbered, found, loaded, destroyed and listed through the registry's
 * functions. CreateFileObject makes a persistent object under one fixed positive ID, while
 * CreateRuntimeObject lets the registry pick a negative one. Where a call reaches past memory,
 * MockObjectStorage takes the place of the files, and its expectations have to be set before the
 * call that triggers them. The last two tests look objects up from a second thread.
 */
#include "Objects/EditorExtension.h"
#include "Objects/ObjectRegistry.h"
#include "Tests/Support/MockObjectStorage.h"
#include "Tests/Support/ObjectTest.h"

#include <thread>

using testing::ElementsAre;
using testing::Return;

namespace
{
constexpr InstanceID kFileObjectID = 40;

Object* CreateFileObject(ObjectCreationMode mode = ObjectCreationMode::Default)
{
    Object* object = CreateObjectFromClassID(ClassID::EditorExtension, kFileObjectID, MemoryLabel::BaseObject, mode);
    object->SetPersistent(true);
    return object;
}

InstanceID CreateRuntimeObject()
{
    return CreateObject<EditorExtension>()->GetInstanceID();
}

using ObjectRegistryTest = ObjectTest;
using ObjectRegistryThreadTest = ObjectTest;
} // namespace

TEST_F(ObjectRegistryTest, RuntimeIDsCountDownAndAreNeverReused)
{
    EXPECT_EQ(CreateRuntimeObject(), -12);
    DestroySingleObject(FindObjectInMemory(-12));
    // IDs go down in steps of two, and -12 is not handed out again although its object is gone.
    EXPECT_EQ(CreateRuntimeObject(), -14);

    ReserveLowInstanceIDs();
    EXPECT_EQ(CreateRuntimeObject(), -10002);
    // The counter is already below the reserved range, so this call leaves it alone: the next ID
    // is -10004, one step after -10002.
    ReserveLowInstanceIDs();
    EXPECT_EQ(CreateRuntimeObject(), -10004);
}

TEST_F(ObjectRegistryTest, OnlyAPositiveIDThatIsNotInMemoryIsLoaded)
{
    MockObjectStorage storage;
    for (const InstanceID absent : {0, -1, -2, -500})
        EXPECT_EQ(InstanceIDToObject(absent), nullptr);
    EXPECT_EQ(FindObjectInMemory(kFileObjectID), nullptr);

    // Expected once although two lookups follow: the first loads and registers the object, the
    // second finds it in memory.
    EXPECT_CALL(storage, LoadObject(kFileObjectID)).WillOnce([] { return CreateFileObject(); });
    const Object* loaded = InstanceIDToObject(kFileObjectID);

    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(InstanceIDToObjectAnyThread(kFileObjectID), loaded);
}

TEST_F(ObjectRegistryTest, DestroyingRemovesAnObjectFromItsFileButUnloadingKeepsItThere)
{
    MockObjectStorage storage;
    DestroySingleObject(nullptr);
    DestroySingleObject(CreateObject<EditorExtension>());

    EXPECT_CALL(storage, MakeObjectUnpersistent(kFileObjectID, UnpersistMode::RemoveFromFile));
    DestroySingleObject(CreateFileObject());
    EXPECT_EQ(FindObjectInMemory(kFileObjectID), nullptr);

    // The second call comes from the last line, where no object is in memory: unloading still
    // tells the storage about the ID.
    EXPECT_CALL(storage, MakeObjectUnpersistent(kFileObjectID, UnpersistMode::KeepInFile)).Times(2);
    CreateFileObject();
    UnloadFileObject(kFileObjectID);
    EXPECT_EQ(FindObjectInMemory(kFileObjectID), nullptr);
    UnloadFileObject(kFileObjectID);
}

TEST_F(ObjectRegistryTest, ASecondObjectWithTheSameIDNeverDisplacesTheFirst)
{
    const Object* first = CreateFileObject();
    // The duplicate shares the ID of the first, so destroying it must not take the first one's
    // entry along.
    DestroyObjectLocked(CreateFileObject());

    EXPECT_EQ(FindObjectInMemory(kFileObjectID), first);
}

TEST_F(ObjectRegistryTest, SearchesByClassAppendAndSortTheWholeResult)
{
    Object* fileObject = CreateFileObject();
    const InstanceID older = CreateRuntimeObject();
    const InstanceID newer = CreateRuntimeObject();

    // The 2 belongs to no object. It is left out of the returned count of 3 but is sorted in with
    // the IDs that are appended.
    std::vector<InstanceID> ids{2};
    EXPECT_EQ(FindObjectIDsOfClass(ClassID::Object, &ids, true), 3);
    EXPECT_THAT(ids, ElementsAre(newer, older, 2, kFileObjectID));

    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID::EditorExtension, &objects, true);
    EXPECT_THAT(objects, ElementsAre(FindObjectInMemory(newer), FindObjectInMemory(older), fileObject));
    EXPECT_EQ(FindObjectsOfClass(ClassID::EditorExtension, nullptr, true), 3);
    EXPECT_EQ(FindObjectIDsOfClass(ClassID::Object, nullptr), 3);
    EXPECT_EQ(FindObjectsOfClass(ClassID::NamedObject, &objects), 0);

    FilterLoadedInstanceIDs(ids);
    // IDs of loaded objects become 0 in place, so the list keeps its length; only 2, which is not
    // loaded, survives.
    EXPECT_THAT(ids, ElementsAre(0, 0, 2, 0));
}

TEST_F(ObjectRegistryThreadTest, AnObjectOfTheLoadingThreadStaysUnregisteredUntilItIsInserted)
{
    MockObjectStorage storage;
    Object* loaded = CreateFileObject(ObjectCreationMode::FromLoadingThread);
    EXPECT_CALL(storage, LoadObjectFromOtherThread(kFileObjectID)).WillOnce(Return(loaded));

    // Joining at once ends the other thread's lookup before the checks below run.
    std::jthread([&] { EXPECT_EQ(InstanceIDToObjectAnyThread(kFileObjectID), loaded); }).join();
    EXPECT_EQ(loaded->GetClassID(), ClassID::EditorExtension);
    EXPECT_EQ(FindObjectInMemory(kFileObjectID), nullptr);

    Object::InsertIntoRegistryLocked(loaded);
    EXPECT_EQ(FindObjectInMemory(kFileObjectID), loaded);
}

TEST_F(ObjectRegistryThreadTest, AnotherThreadKeepsFindingAnObjectWhileOthersComeAndGo)
{
    constexpr int kRounds = 5000;
    const Object* wanted = CreateFileObject();
    // Declared after what it uses, the thread is joined first when the test ends, so it reads the
    // registry only while the fixture is alive.
    const std::jthread reader([wanted] {
        for (int round = 0; round < kRounds; ++round)
            ASSERT_EQ(InstanceIDToObjectAnyThread(kFileObjectID), wanted);
    });

    for (int round = 0; round < kRounds; ++round)
        DestroySingleObject(CreateObject<EditorExtension>());
}
