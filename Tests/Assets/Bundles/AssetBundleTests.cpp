#include "Assets/Bundles/AssetBundleCreateRequest.h"
#include "Assets/Bundles/AssetBundleLoading.h"
#include "Assets/Loading/PreloadManager.h"
#include "Assets/Resources/UnloadUnusedAssets.h"
#include "Core/Text/Format.h"
#include "Objects/Settings/BuildSettings.h"
#include "Tests/Assets/Bundles/HandMadeBundle.h"
#include "Tests/Assets/Files/HandMadeFile.h"
#include "Tests/Support/BuiltContentTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

using namespace testing;

namespace
{
// Selects as a script's type does: the asset itself, or else that component of a game object.
template <class T>
AssetBundle::Selector Select()
{
    return [](Object& asset) -> std::vector<Object*> {
        if (ObjectCast<T>(&asset) != nullptr)
            return {&asset};
        const auto* gameObject = ObjectCast<GameObject>(&asset);
        if (Object* component = gameObject != nullptr ? gameObject->QueryComponent(T::kClassID) : nullptr)
            return {component};
        return {};
    };
}

// Requests a bundle from the bytes and integrates it.
OperationRef<AssetBundleCreateRequest> CreateFromMemory(std::string_view bytes,
                                                        CompatibilityChecks checks = CompatibilityChecks::Enabled)
{
    OperationRef<AssetBundleCreateRequest> request = AssetBundleCreateRequest::Create(AsBytes(bytes));
    if (checks == CompatibilityChecks::Disabled)
        request->DisableCompatibilityChecks();
    GetPreloadManager().WaitForAllOperations();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetProgress(), 1.0f);
    return request;
}

class HandMadeBundleTest : public HandMadeFileTest
{
protected:
    std::string Compressed(const std::string& payload) const
    {
        const std::string command = "xz -f --format=lzma '" + m_Folder.Write("payload", payload) + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return Container("VeltoWeb", m_Folder.Read("payload.lzma"), payload.size());
    }

    const std::string m_File =
        HandMadeFile{{{1, StoredAssetBundle("link"), int(ClassID::AssetBundle)}, {2, StoredLink("first")}}}.Assemble();
};
} // namespace

using AssetBundleTest = BuiltContentTest;

TEST_F(AssetBundleTest, TheBuildersBundleLoadsItsAssetsByNameAndType)
{
    const std::string bytes = m_Folder.Read("Bundles/Notes.bundle");
    const auto request = CreateFromMemory(bytes);
    const AssetBundle* bundle = request->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);

    auto* holder = ObjectCast<Holder>(bundle->LoadNamed("NOTE", Select<Holder>()));
    ASSERT_NE(holder, nullptr);
    EXPECT_STREQ(holder->m_Swatch->GetName(), "Blue");
    EXPECT_STREQ(holder->m_Swatch->m_Next->GetName(), "Cyan");
    EXPECT_EQ(holder->m_Target->GetParent(), holder->GetGameObject()->GetTransform());
    EXPECT_EQ(bundle->LoadNamed("note", Select<GameObject>()), holder->GetGameObject());
    EXPECT_EQ(bundle->GetMainAsset(), holder->GetGameObject());
    EXPECT_THAT(bundle->LoadAllOfType(Select<Holder>()), ElementsAre(holder));
    EXPECT_THAT(bundle->LoadAllOfType(Select<Swatch>()), ElementsAre(holder->m_Swatch.Get()));
    EXPECT_EQ(bundle->LoadNamed("Blue", Select<Holder>()), nullptr);

    const LogCapture log;
    EXPECT_EQ(CreateFromMemory(bytes)->GetAssetBundle(), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("another asset bundle with the same files are already loaded")));
    EXPECT_STREQ(holder->m_Swatch->GetName(), "Blue");

    const PPtr<Holder> unloaded(holder);
    UnloadAssetBundleFiles(*request->GetAssetBundle(), true);
    EXPECT_EQ(unloaded.Get(), nullptr);
    EXPECT_NE(CreateFromMemory(bytes)->GetAssetBundle(), nullptr);
}

// Unloading unused assets keeps an open bundle, but not the assets it merely lists.
TEST_F(AssetBundleTest, UnloadingUnusedAssetsKeepsTheBundleAndFreesWhatOnlyItLists)
{
    const auto request = CreateFromMemory(m_Folder.Read("Bundles/Notes.bundle"));
    ASSERT_NE(request->GetAssetBundle(), nullptr);
    const InstanceID bundle = request->GetAssetBundle()->GetInstanceID();
    Object* holder = request->GetAssetBundle()->LoadNamed("NOTE", Select<Holder>());
    ASSERT_NE(holder, nullptr);
    const InstanceID note = holder->GetInstanceID();

    testing::internal::CaptureStdout();
    UnloadUnusedAssets();
    testing::internal::GetCapturedStdout();

    EXPECT_NE(FindObjectInMemory(bundle), nullptr);
    EXPECT_EQ(FindObjectInMemory(note), nullptr);
}

// A bundle is refused when a class it was built with stores its fields otherwise in this build; a class this build
// does not hold is not asked about.
TEST_F(AssetBundleTest, ABundleOfAClassStoredOtherwiseIsRefused)
{
    StartPlayer();
    const std::uint32_t transformHash = GetBuildSettings()->GetClassHash(ClassID::Transform);
    const auto transform = static_cast<int>(ClassID::Transform);
    struct Case
    {
        std::vector<std::pair<int, std::uint32_t>> classHashes;
        bool isCompatible;
    };
    const Case cases[] = {
        {{{transform, transformHash}, {9999, 0x1234abcd}}, true},
        {{{transform, transformHash + 1}}, false},
    };
    for (const auto& [classHashes, isCompatible] : cases)
    {
        const std::string file = HandMadeFile{
            {{1, StoredAssetBundle("link", classHashes), int(ClassID::AssetBundle)},
             {2,
              StoredLink("first")}}}.Assemble();
        const LogCapture log;
        const auto request = CreateFromMemory(RawContainer({{"CAB-classes", file}}));
        EXPECT_EQ(request->GetAssetBundle() != nullptr, isCompatible);
        if (isCompatible)
        {
            EXPECT_TRUE(log.IsEmpty());
            UnloadAssetBundleFiles(*request->GetAssetBundle(), true);
            continue;
        }
        EXPECT_THAT(log.Warnings(), ElementsAre(Format("AssetBundle loading failed because the Transform class "
                                                       "serialization hash does not match. Supported: %08x, loading: "
                                                       "%08x\n",
                                                       transformHash, transformHash + 1)));
        EXPECT_THAT(log.Errors(), ElementsAre("The asset bundle '<unknown>' could not be loaded because it contains "
                                              "run-time classes of incompatible version. Rebuild the AssetBundle to "
                                              "fix this error."));
        EXPECT_FALSE(GetPersistentManager().IsFileOpen("CAB-classes"));
    }
}

TEST_F(AssetBundleTest, TheLevelOfASceneBundleLoadsByNameWhileItIsOpen)
{
    StartPlayer();
    const auto request = CreateFromMemory(m_Folder.Read("Bundles/Encore.bundle"));
    ASSERT_NE(request->GetAssetBundle(), nullptr);

    LoadLevel("Encore");
    const Holder* holder = FindHolder("Note");
    ASSERT_NE(holder, nullptr);
    EXPECT_STREQ(holder->m_Swatch->GetName(), "Blue");
    EXPECT_EQ(holder->GetGameObject()->GetTransform()->GetLocalPosition(), Vector3f(1, 0, 0));
}

TEST_F(HandMadeBundleTest, ABundleAssembledByHandLoadsRawAndCompressed)
{
    const std::string payload = Payload({{"CAB-hand", m_File}});
    for (const std::string& bytes : {Container("VeltoRaw", payload, payload.size()), Compressed(payload)})
    {
        const LogCapture log;
        const auto request = CreateFromMemory(bytes);
        ASSERT_NE(request->GetAssetBundle(), nullptr);
        const Object* link = request->GetAssetBundle()->LoadNamed("LINK", Select<Link>());
        ASSERT_NE(link, nullptr);
        EXPECT_STREQ(link->GetName(), "first");
        EXPECT_EQ(request->GetAssetBundle()->GetMainAsset(), link);
        UnloadAssetBundleFiles(*request->GetAssetBundle(), true);
        EXPECT_THAT(log.Messages(), IsEmpty());
    }
}

TEST_F(HandMadeBundleTest, ARefusedBundleSaysWhyOnceAndGivesNone)
{
    const std::string plainFile = HandMadeFile{{{1, StoredLink("first")}}}.Assemble();
    const auto raw = RawContainer;
    const std::string good = raw({{"CAB-hand", m_File}});
    const std::pair<std::string, const char*> cases[] = {
        {good.substr(0, 10), "Asset bundle is incomplete"},
        {"X" + good, "Error parsing asset bundle"},
        {good.substr(0, good.size() - 1), "Bad file length."},
        {raw({{"hand", m_File}}), "The velto3d file is not a valid asset bundle."},
        {raw({{"CAB-hand", m_File.substr(0, 40)}}), "was not built with the right version or build target."},
        {raw({{"CAB-plain", plainFile}}), "is not compatible with this newer version of the Velto runtime."},
    };
    for (const auto& [bytes, error] : cases)
    {
        const LogCapture log;
        EXPECT_EQ(CreateFromMemory(bytes)->GetAssetBundle(), nullptr) << error;
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(error)));
        EXPECT_FALSE(GetPersistentManager().IsFileOpen("CAB-hand"));
        EXPECT_FALSE(GetPersistentManager().IsFileOpen("CAB-plain"));
    }

    const auto unchecked = CreateFromMemory(raw({{"CAB-plain", plainFile}}), CompatibilityChecks::Disabled);
    ASSERT_NE(unchecked->GetAssetBundle(), nullptr);
    EXPECT_EQ(unchecked->GetAssetBundle()->GetMainAsset(), nullptr);
    EXPECT_STREQ(Load("CAB-plain", 1)->GetName(), "first");
}

// One file in common with a loaded bundle is enough to refuse a bundle; the loaded one keeps its files.
TEST_F(HandMadeBundleTest, ABundleSharingAnyFileWithALoadedOneOpensNone)
{
    const auto loaded = CreateFromMemory(RawContainer({{"CAB-hand", m_File}}));
    ASSERT_NE(loaded->GetAssetBundle(), nullptr);

    const LogCapture log;
    EXPECT_EQ(CreateFromMemory(RawContainer({{"CAB-other", m_File}, {"CAB-hand", m_File}}))->GetAssetBundle(), nullptr);

    EXPECT_THAT(log.Errors(), ElementsAre("The asset bundle '<unknown>' can't be loaded because another asset bundle "
                                          "with the same files are already loaded"));
    EXPECT_FALSE(GetPersistentManager().IsFileOpen("CAB-other"));
    const Object* link = loaded->GetAssetBundle()->LoadNamed("link", Select<Link>());
    ASSERT_NE(link, nullptr);
    EXPECT_STREQ(link->GetName(), "first");
}

// Unloading a bundle without its objects leaves the objects in memory, outside every file: a copy of the bundle
// opened afterwards loads objects of its own, and unloading that copy with its objects leaves the first ones alone.
TEST_F(HandMadeBundleTest, UnloadingWithoutItsObjectsKeepsThemApartFromEveryFileOfTheBundle)
{
    const std::string bytes =
        RawContainer({{"CAB-hand", m_File}, {"CAB-more", HandMadeFile{{{1, StoredLink("more")}}}.Assemble()}});
    const auto request = CreateFromMemory(bytes);
    ASSERT_NE(request->GetAssetBundle(), nullptr);
    const InstanceID bundle = request->GetAssetBundle()->GetInstanceID();
    Link* first = Load("CAB-hand", 2);
    Link* more = Load("CAB-more", 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(more, nullptr);

    UnloadAssetBundleFiles(*request->GetAssetBundle(), false);

    EXPECT_EQ(FindObjectInMemory(bundle), nullptr);
    EXPECT_FALSE(GetPersistentManager().IsFileOpen("CAB-hand"));
    EXPECT_FALSE(GetPersistentManager().IsFileOpen("CAB-more"));
    const auto again = CreateFromMemory(bytes);
    ASSERT_NE(again->GetAssetBundle(), nullptr);
    std::vector<PPtr<Link>> copies;
    for (const auto& [kept, path, pathID] : {std::tuple{first, "CAB-hand", 2}, std::tuple{more, "CAB-more", 1}})
    {
        Link* copy = Load(path, pathID);
        ASSERT_NE(copy, nullptr) << path;
        EXPECT_NE(copy, kept) << path;
        copies.emplace_back(copy);
    }
    UnloadAssetBundleFiles(*again->GetAssetBundle(), true);
    EXPECT_STREQ(first->GetName(), "first");
    EXPECT_STREQ(more->GetName(), "more");

    // What was destroyed with its files stays gone when the bundle opens once more.
    const auto third = CreateFromMemory(bytes);
    ASSERT_NE(third->GetAssetBundle(), nullptr);
    for (const PPtr<Link>& copy : copies)
        EXPECT_EQ(copy.Get(), nullptr);
    UnloadAssetBundleFiles(*third->GetAssetBundle(), true);
    DestroySingleObject(first);
    DestroySingleObject(more);
}

// A bundle that no longer has any files says so, and stays.
TEST_F(HandMadeBundleTest, ABundleWithoutFilesIsReportedAndStays)
{
    auto* bundle = CreateObject<AssetBundle>();
    const InstanceID instanceID = bundle->GetInstanceID();
    const LogCapture log;

    UnloadAssetBundleFiles(*bundle, true);

    EXPECT_THAT(log.Errors(), ElementsAre("Resource file has already been unloaded."));
    EXPECT_EQ(FindObjectInMemory(instanceID), bundle);
    DestroySingleObject(bundle);
}

// A bundle is told by the names of its files: the first one's prefix, or a level's as the second of several.
TEST_F(HandMadeBundleTest, ABundleIsToldByTheNamesOfItsFiles)
{
    const std::string level = HandMadeFile{{{1, StoredLink("level")}}}.Assemble();
    const struct
    {
        std::vector<PackedFile> files;
        bool accepted;
    } cases[] = {
        {{{"CAB-hand", m_File}}, true},
        {{{"CustomAssetBundle-hand", m_File}}, true},
        {{{"BuildPlayer-hand", m_File}}, true},
        {{{"hand", m_File}, {"BuildPlayer-level", level}}, true},
        {{{"hand", m_File}, {"level", level}}, false},
        {{{"hand", m_File}, {"level", level}, {"BuildPlayer-level", level}}, false},
        {{{"BuildPlayer-level", level}}, true},
    };
    for (const auto& each : cases)
    {
        const std::string first = each.files.front().name;
        const LogCapture log;
        const auto request = CreateFromMemory(RawContainer(each.files), CompatibilityChecks::Disabled);
        AssetBundle* bundle = request->GetAssetBundle();
        EXPECT_EQ(bundle != nullptr, each.accepted) << first << " of " << each.files.size();
        if (bundle != nullptr)
            UnloadAssetBundleFiles(*bundle, true);
        else
            EXPECT_THAT(log.Errors(), ElementsAre("The velto3d file is not a valid asset bundle.")) << first;
    }
}
