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
    m_Folder.Write("mixed", HandMadeFile{{{1, StoredLink("link")}, {2, StoredLink("abstract"), kAbstract}}}.Assemble());
    PersistentManager& manager = GetPersistentManager();
    for (const auto& [pathID, loadable] : {std::pair{1, true}, {2, false}, {3, false}})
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
    EXPECT_FALSE(manager.HasThreadLoadedObjects());
}
