#include "Assets/Resources/UnloadUnusedAssets.h"
#include "Objects/LoadedObjectLists.h"
#include "Tests/Assets/Files/HandMadeFile.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

using namespace testing;

namespace
{
class PersistentManagerTest : public HandMadeFileTest
{
protected:
    void SetUp() override
    {
        HandMadeFileTest::SetUp();
        m_Folder.Write(
            "level",
            HandMadeFile{{{1, StoredLink("one", 0, 5)}, {5, StoredLink("five", 1, 2)}}, {"Shared"}}.Assemble());
        m_Folder.Write("Shared", HandMadeFile{{{2, StoredLink("two", 3, 1)}, {3, StoredLink("three")}}}.Assemble());
    }

    std::atomic<float> m_Progress = 0;
    LoadProgress m_LoadProgress{m_Progress, 0.9f, 0};
};

using PersistentManagerThreadTest = PersistentManagerTest;
} // namespace

TEST(LoadProgressTest, ItemsDoneRiseToTheMaximumAndNoFurther)
{
    std::atomic<float> value = 0.5f;
    LoadProgress nothing(value, 0.9f, 0);
    nothing.Advance(0);
    EXPECT_EQ(value, 1.0f) << "nothing to load is all loaded";

    LoadProgress progress(value, 0.9f, 4);
    progress.Advance(1);
    EXPECT_EQ(value, 0.9f * 1.0f / 4.0f);
    progress.Advance(5);
    EXPECT_EQ(value, 0.9f) << "no more done than the total";
    progress.AddToTotal(2);
    progress.Advance(1);
    EXPECT_EQ(value, 0.9f * 5.0f / 6.0f);
}

TEST_F(PersistentManagerTest, ReferencesLoadOnDemandAcrossFiles)
{
    const Link* one = Load("level", 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_Calls, "check loaded1");
    EXPECT_TRUE(one->IsPersistent());
    EXPECT_FALSE(GetPersistentManager().IsFileOpen("Shared"));

    const Link* two = one->m_Next->m_Next.Get();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two, Load("SHARED", 2));
    EXPECT_EQ(two->m_Next.GetInstanceID(), kNoInstanceID) << "its file has no third external";
    EXPECT_EQ(Load("Shared", 3)->m_Next.GetInstanceID(), kNoInstanceID) << "path ID 0 is no object";
}

// Unloading unused assets frees what nothing refers to, and then closes the file that no longer holds any of it.
TEST_F(PersistentManagerTest, UnloadingUnusedAssetsClosesTheFileItEmpties)
{
    const InstanceID three = Load("Shared", 3)->GetInstanceID();
    EXPECT_TRUE(GetPersistentManager().IsFileOpen("Shared"));

    testing::internal::CaptureStdout();
    UnloadUnusedAssets();
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(FindObjectInMemory(three), nullptr);
    EXPECT_FALSE(GetPersistentManager().IsFileOpen("Shared"));
}

TEST_F(PersistentManagerTest, ADestroyedAssetStaysGoneAndAnUnloadedOneComesBack)
{
    DestroySingleObject(Load("Shared", 2));
    UnloadFileObject(Load("Shared", 3)->GetInstanceID());
    EXPECT_EQ(Load("Shared", 2), nullptr);
    EXPECT_EQ(GetPersistentManager().ClassIDForPathAndPathID("Shared", 2), ClassID::Undefined);

    Link* three = Load("Shared", 3);
    ASSERT_NE(three, nullptr);
    three->SetName("changed");
    GetPersistentManager().CloseUnusedStreams();
    EXPECT_TRUE(GetPersistentManager().ReloadFromDisk(*three));
    EXPECT_STREQ(three->GetName(), "three");

    const LogCapture log;
    EXPECT_FALSE(GetPersistentManager().ReloadFromDisk(*CreateObject<Link>()));
    EXPECT_THAT(log.Errors(), ElementsAre("Trying to reload asset from disk that is not stored on disk"));
}

// Whether the object of an ID could be loaded: its file must hold it, as an object of a class that can be made.
TEST_F(PersistentManagerTest, OnlyAStoredObjectOfAClassThatCanBeMadeCanBeLoaded)
{
    const auto kAbstract = static_cast<std::int32_t>(ClassID::NamedObject);
    constexpr std::int32_t kUnregistered = 9999;
    m_Folder.Write("mixed", HandMadeFile{{{1, StoredLink("link")},
                                          {2, StoredLink("abstract"), kAbstract},
                                          {4, StoredLink("unknown"), kUnregistered}}}
                                .Assemble());
    PersistentManager& manager = GetPersistentManager();
    for (const auto& [pathID, loadable] : {std::pair{1, true}, {2, false}, {3, false}, {4, false}})
        EXPECT_EQ(manager.CanLoadObject(manager.InstanceIDForPathAndPathID("mixed", pathID)), loadable) << pathID;
}

TEST_F(PersistentManagerTest, ExplicitStreamsOutliveUnusedFilesAndBuiltinObjectsAreHidden)
{
    PersistentManager& manager = GetPersistentManager();
    const std::string bytes = "skip" + HandMadeFile{{{1, StoredLink("memory")}}}.Assemble();
    const std::uint8_t* const blocks[] = {reinterpret_cast<const std::uint8_t*>(bytes.data())};
    ASSERT_TRUE(manager.OpenStreamFromMemory("inMemory", blocks, 4, bytes.size()));
    ASSERT_TRUE(manager.OpenStreamFromFile("kept", m_Folder.Path("Shared")));
    manager.SetPathReplacement("library/velto default resources", m_Folder.Path("Shared"));
    EXPECT_EQ(Load(kBuiltinResourcesPath, 3)->GetHideFlags(), HideFlags::All);

    manager.CloseUnusedStreams();
    EXPECT_FALSE(manager.IsFileOpen(kBuiltinResourcesPath));
    EXPECT_STREQ(Load("inMemory", 1)->GetName(), "memory");
    EXPECT_STREQ(Load("kept", 3)->GetName(), "three");
    manager.CloseStream("inMemory");
    EXPECT_FALSE(manager.HasLoadedStream("inMemory"));
    EXPECT_TRUE(manager.HasLoadedStream("kept"));
}

TEST_F(PersistentManagerTest, ALevelGetsFreshIDsAndIsNotAttachedToItsFile)
{
    PersistentManager& manager = GetPersistentManager();
    manager.ReserveInstanceIDs();
    // Objects made from now on lie outside the reserved range on both sides.
    EXPECT_LE(CreateObject<Link>()->GetInstanceID(), -10000);
    const auto ids = manager.ReadFileOnThread("level", std::nullopt, PersistentManager::ReadAs::Level, m_LoadProgress);
    EXPECT_THAT(ids, ElementsAre(10004, 10012));
    EXPECT_FLOAT_EQ(m_Progress, 0.9f);
    EXPECT_GT(manager.InstanceIDForPathAndPathID("level", 1), 10012) << "the level's range ends with its load";
    manager.AwakeThreadLoadedObjects(1.0);
    EXPECT_EQ(FindObjectInMemory(10004), nullptr) << "nobody is waiting for integration";

    manager.IntegrateAllLoadedObjects();
    const Link* one = PPtr<Link>(10004).GetIfLoaded();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_Calls, "check loaded3");
    EXPECT_FALSE(one->IsPersistent());
    EXPECT_EQ(one->m_Next.GetInstanceID(), 10012);
}

TEST_F(PersistentManagerTest, ALevelWithWildPathIDsIsRefused)
{
    for (const PathID wild : {-7, 0x7FFF'FFFF})
    {
        const LogCapture log;
        m_Folder.Write("wild", HandMadeFile{{{wild, StoredLink("a")}}}.Assemble());
        GetPersistentManager().ReadFileOnThread("wild", std::nullopt, PersistentManager::ReadAs::Level, m_LoadProgress);
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("out of range")));
        EXPECT_FALSE(GetPersistentManager().HasThreadLoadedObjects());
        GetPersistentManager().CloseStream("wild");
    }
}

TEST_F(PersistentManagerThreadTest, TheMainThreadIntegratesWhatTheLoadingThreadReadWithinItsBudget)
{
    PersistentManager& manager = GetPersistentManager();
    const InstanceID two = manager.InstanceIDForPathAndPathID("Shared", 2);
    const InstanceID three = manager.InstanceIDForPathAndPathID("Shared", 3);
    std::jthread loader([&] {
        manager.ReadObjectsOnThread(std::array{two, two, three}, m_LoadProgress);
        manager.AllowIntegrationAndWait();
    });

    constexpr double kSpentBudget = -1.0;
    while (FindObjectInMemory(two) == nullptr)
        manager.AwakeThreadLoadedObjects(kSpentBudget);
    EXPECT_EQ(FindObjectInMemory(three), nullptr);

    // Asking for the other one takes it out of turn, and that ends the wait.
    const Link* link = PPtr<Link>(three).Get();
    EXPECT_EQ(link->m_Calls, "check loaded3");
    EXPECT_EQ(link->m_ReadingThread, loader.get_id());
    EXPECT_NE(link->m_ReadFlags & kTransferOnLoadingThread, 0u);
    EXPECT_FALSE(manager.HasThreadLoadedObjects());
}

// A path is known once named; unmapping it forgets its IDs, and only the IDs of objects in memory count as loaded.
// The class of a stored object is read from its file.
TEST_F(PersistentManagerTest, APathsIDsAreForgottenWhenItIsUnmapped)
{
    PersistentManager& manager = GetPersistentManager();
    EXPECT_FALSE(manager.UnmapFile("nowhere"));
    EXPECT_FALSE(manager.UnmapFile("nowhere")) << "asking does not name it";
    EXPECT_EQ(manager.ClassIDForPathAndPathID("Shared", 2), Link::kClassID);
    EXPECT_EQ(manager.ClassIDForPathAndPathID("Shared", 9), ClassID::Undefined);

    const InstanceID two = Load("Shared", 2)->GetInstanceID();
    const InstanceID three = manager.InstanceIDForPathAndPathID("Shared", 3);
    std::set<InstanceID> loaded;
    manager.GetLoadedInstanceIDsAtPath("Shared", loaded);
    EXPECT_THAT(loaded, ElementsAre(two)) << "three is not in memory";

    EXPECT_TRUE(manager.UnmapFile("Shared"));
    EXPECT_GT(manager.InstanceIDForPathAndPathID("Shared", 3), three);
}

// A replacement path is found whatever the letter case, and an empty one removes it. The old web resources are
// built-in resources too.
TEST_F(PersistentManagerTest, PathReplacementsNameTheRealFile)
{
    PersistentManager& manager = GetPersistentManager();
    manager.SetPathReplacement("ALIAS", m_Folder.Path("Shared"));
    ASSERT_NE(Load("Alias", 3), nullptr);
    EXPECT_EQ(Load("Alias", 3)->GetHideFlags(), HideFlags::None);
    manager.CloseStream("alias");
    manager.SetPathReplacement("alias", "");
    EXPECT_EQ(Load("Alias", 2), nullptr);

    manager.SetPathReplacement("library/velto_web_old", m_Folder.Path("Shared"));
    EXPECT_EQ(Load("Library/velto_web_old", 3)->GetHideFlags(), HideFlags::All);
}

// A stream opened twice by name says so; one whose file is missing fails; a closed one is closed. Unloading unused
// files counts those it closed and those it kept.
TEST_F(PersistentManagerTest, StreamsByNameOpenOnceAndCloseOnRequest)
{
    PersistentManager& manager = GetPersistentManager();
    EXPECT_FALSE(manager.OpenStreamFromFile("missing", m_Folder.Path("missing")));
    EXPECT_FALSE(manager.HasLoadedStream("missing"));
    ASSERT_TRUE(manager.OpenStreamFromFile("kept", m_Folder.Path("Shared")));
    EXPECT_TRUE(manager.HasLoadedStream("KEPT"));
    {
        const LogCapture log;
        EXPECT_TRUE(manager.OpenStreamFromFile("kept", m_Folder.Path("Shared")));
        EXPECT_THAT(log.Errors(), ElementsAre("Tryng to load a stream which is already loaded."));
    }
    ASSERT_NE(Load("level", 1), nullptr);
    ASSERT_NE(Load("Shared", 3), nullptr);
    testing::internal::CaptureStdout();
    manager.CloseUnusedStreams();
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                HasSubstr("Unloading 2 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized "
                          "files: 0)\n"));
    EXPECT_FALSE(manager.IsFileOpen("level"));
    EXPECT_TRUE(manager.IsFileOpen("kept"));
    manager.CloseStream("kept");
    EXPECT_FALSE(manager.IsFileOpen("kept"));

    // The engine's own resources are not held to the engine version.
    const std::string bytes = HandMadeFile{.objects = {{1, StoredLink("built in")}}, .engineVersion = "0.1"}.Assemble();
    const std::uint8_t* const blocks[] = {reinterpret_cast<const std::uint8_t*>(bytes.data())};
    ASSERT_TRUE(manager.OpenStreamFromMemory(kBuiltinResourcesPath, blocks, 0, bytes.size()));
    EXPECT_EQ(Load(kBuiltinResourcesPath, 1)->GetHideFlags(), HideFlags::All) << "built-in by name, from memory too";
}

// Reading again restores the stored state and wakes the object as a load does; an object its file no longer holds
// cannot be read again.
TEST_F(PersistentManagerTest, AReloadNeedsTheObjectInItsFile)
{
    m_Folder.Write("changing", HandMadeFile{{{1, StoredLink("first")}}}.Assemble());
    Link* first = Load("changing", 1);
    ASSERT_NE(first, nullptr);
    first->SetName("edited");
    EXPECT_TRUE(GetPersistentManager().ReloadFromDisk(*first));
    EXPECT_STREQ(first->GetName(), "first");
    EXPECT_EQ(first->m_Calls, "check loaded1check loaded1");

    GetPersistentManager().CloseUnusedStreams();
    m_Folder.Write("changing", HandMadeFile{{{2, StoredLink("second")}}}.Assemble());
    const LogCapture log;
    EXPECT_FALSE(GetPersistentManager().ReloadFromDisk(*first));
    EXPECT_THAT(log.Errors(), ElementsAre("Trying to reload asset but can't find object on disk"));
}

// Making an asset unpersistent forgets its location, and keeps it in its file unless asked to remove it. An object
// that is not persistent is left as it is.
TEST_F(PersistentManagerTest, AnUnpersistentObjectLeavesItsLocation)
{
    PersistentManager& manager = GetPersistentManager();
    Link* three = Load("Shared", 3);
    const InstanceID id = three->GetInstanceID();
    manager.MakeObjectUnpersistent(id, UnpersistMode::KeepInFile);
    EXPECT_FALSE(three->IsPersistent());
    EXPECT_NE(manager.InstanceIDForPathAndPathID("Shared", 3), id);
    EXPECT_STREQ(Load("Shared", 3)->GetName(), "three") << "still in its file";

    Link* made = CreateObject<Link>();
    manager.AssignLocation(made->GetInstanceID(), "Shared", 2);
    manager.MakeObjectUnpersistent(made->GetInstanceID(), UnpersistMode::RemoveFromFile);
    EXPECT_EQ(manager.InstanceIDForPathAndPathID("Shared", 2), made->GetInstanceID());
    EXPECT_TRUE(manager.FileForPath("Shared")->HasLiveObject(2));
}

// Every ID of a batch advances the progress, read, skipped or unknown; an object in memory is not read again; the
// loading thread gets the object it already read; an object read and not yet integrated counts as loadable even when
// its file no longer holds it. A file read as assets skips what is in memory and stays attached to its file.
TEST_F(PersistentManagerThreadTest, ABatchReadsOnlyWhatIsNotInMemoryAndCountsEveryID)
{
    PersistentManager& manager = GetPersistentManager();
    m_Folder.Write("changing", HandMadeFile{{{1, StoredLink("first")}}}.Assemble());
    const InstanceID two = Load("Shared", 2)->GetInstanceID();
    const InstanceID three = manager.InstanceIDForPathAndPathID("Shared", 3);
    const InstanceID first = manager.InstanceIDForPathAndPathID("changing", 1);
    constexpr InstanceID kUnknown = 999998;
    std::atomic<float> value = 0;
    LoadProgress progress(value, 0.9f, 5);
    manager.ReadObjectsOnThread(std::array{two, three, kUnknown, three, first}, progress);
    EXPECT_FLOAT_EQ(value, 0.9f);
    EXPECT_FALSE(manager.IsThreadLoaded(two)) << "in memory already";
    ASSERT_TRUE(manager.IsThreadLoaded(three));
    Object* read = manager.LoadObjectFromOtherThread(three);
    EXPECT_NE(read, nullptr);
    EXPECT_EQ(manager.LoadObjectFromOtherThread(three), read);

    manager.CloseStream("changing");
    m_Folder.Write("changing", HandMadeFile{{{2, StoredLink("second")}}}.Assemble());
    EXPECT_TRUE(manager.CanLoadObject(first));

    Load("level", 1);
    std::atomic<float> fileValue = 0;
    LoadProgress fileProgress(fileValue, 1.0f, 0);
    const auto ids = manager.ReadFileOnThread("level", std::nullopt, PersistentManager::ReadAs::Assets, fileProgress);
    const InstanceID five = manager.InstanceIDForPathAndPathID("level", 5);
    EXPECT_THAT(ids, ElementsAre(kNoInstanceID, five));
    EXPECT_THAT(manager.ReadFileOnThread("missing", std::nullopt, PersistentManager::ReadAs::Assets, fileProgress),
                IsEmpty());

    manager.IntegrateAllLoadedObjects();
    EXPECT_EQ(FindObjectInMemory(three), read);
    EXPECT_TRUE(PPtr<Link>(five).GetIfLoaded()->IsPersistent());
}
