#include "Assets/Bundles/AssetBundle.h"
#include "Assets/Bundles/AssetBundleCreateRequest.h"
#include "Assets/Bundles/AssetBundleLoading.h"
#include "Assets/Loading/PreloadManager.h"
#include "Tests/Assets/Files/HandMadeFile.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <climits>

using namespace testing;

namespace
{
using Files = std::vector<std::pair<std::string, std::string>>;

std::string Int(std::int64_t value)
{
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

std::string Word(std::size_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string Padded(std::string bytes)
{
    return bytes + std::string(-bytes.size() % 4, '\0');
}

// A bundle of one level that travels as it is, with each file at an offset that is a multiple of 4.
std::string RawBundle(const Files& files)
{
    std::size_t directorySize = 4;
    for (const auto& [name, bytes] : files)
        directorySize += name.size() + 1 + 8;
    std::string directory = Word(files.size());
    std::string contents;
    for (const auto& [name, bytes] : files)
    {
        const std::size_t start = directorySize + -directorySize % 4 + contents.size();
        directory += name + '\0' + Word(start) + Word(bytes.size());
        contents += Padded(bytes);
    }
    const std::string payload = Padded(directory) + contents;

    constexpr std::size_t kHeaderSize = 48;
    const std::size_t completeSize = kHeaderSize + payload.size();
    std::string header = std::string("VeltoRaw") + '\0' + Word(2) + "1" + '\0' + "2" + '\0' + Word(completeSize) +
                         Word(kHeaderSize) + Word(1) + Word(1) + Word(payload.size()) + Word(payload.size()) +
                         Word(completeSize);
    header.resize(kHeaderSize);
    return header + payload;
}

// A table of contents whose one entry, the main asset too, is path ID 2 under "link", with a preload table of the
// given path IDs.
std::string StoredAssetBundle(std::int32_t preloadIndex, std::int32_t preloadSize,
                              const std::vector<std::int32_t>& preloadTable)
{
    std::string table = Int(std::ssize(preloadTable));
    for (const std::int32_t pathID : preloadTable)
        table += Int(0) + Int(pathID);
    const std::string entry = Int(preloadIndex) + Int(preloadSize) + Int(0) + Int(2);
    return Int(0) + table + Int(1) + Int(4) + "link" + entry + entry + Int(0) + Int(0) + Int(1);
}

std::string BundleFile(std::int32_t preloadIndex = 0, std::int32_t preloadSize = 1,
                       const std::vector<std::int32_t>& preloadTable = {3})
{
    return HandMadeFile{{{1, StoredAssetBundle(preloadIndex, preloadSize, preloadTable), int(ClassID::AssetBundle)},
                         {2, StoredLink("first")},
                         {3, StoredLink("needed")},
                         {4, StoredLink("other")}}}
        .Assemble();
}

bool IsLoaded(PathID pathID)
{
    return PPtr<Link>(GetPersistentManager().InstanceIDForPathAndPathID("CAB-preload", pathID)).GetIfLoaded() !=
           nullptr;
}

class BundleFileTest : public HandMadeFileTest
{
protected:
    static AssetBundle* Open(const Files& files)
    {
        const std::string bytes = RawBundle(files);
        const auto request =
            AssetBundleCreateRequest::Create({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        GetPreloadManager().WaitForAllOperations();
        EXPECT_TRUE(request->IsDone());
        return request->GetAssetBundle();
    }
};
} // namespace

TEST_F(BundleFileTest, AnEntryOutsideThePreloadTableLoadsWithoutWhatItNeeds)
{
    const std::pair<std::int32_t, std::int32_t> outside[] = {{1, 1}, {-1, 1}, {0, 2}, {INT_MAX, INT_MAX}};
    for (const auto& [index, size] : outside)
    {
        const LogCapture log;
        AssetBundle* bundle = Open({{"CAB-preload", BundleFile(index, size)}});
        ASSERT_NE(bundle, nullptr);
        const Object* asset = bundle->LoadNamed("LINK", [](Object& found) { return std::vector{&found}; });
        ASSERT_NE(asset, nullptr);
        EXPECT_STREQ(asset->GetName(), "first");
        EXPECT_EQ(bundle->GetMainAsset(), asset);
        EXPECT_EQ(PPtr<Link>(GetPersistentManager().InstanceIDForPathAndPathID("CAB-preload", 3)).GetIfLoaded(),
                  nullptr);
        EXPECT_THAT(log.Errors(), ElementsAre("An entry of the asset bundle lies outside its preload table."))
            << index << ", " << size;
        UnloadAssetBundleFiles(*bundle, true);
    }

    AssetBundle* bundle = Open({{"CAB-preload", BundleFile()}});
    ASSERT_NE(bundle, nullptr);
    bundle->PreloadAssetBundleEntryDependencies("link");
    EXPECT_NE(PPtr<Link>(GetPersistentManager().InstanceIDForPathAndPathID("CAB-preload", 3)).GetIfLoaded(), nullptr);
}

// The main asset comes with what it needs, which is its own range of the table and nothing before it.
TEST_F(BundleFileTest, TheMainAssetLoadsItsRangeOfThePreloadTableFirst)
{
    AssetBundle* bundle = Open({{"CAB-preload", BundleFile(1, 1, {4, 3})}});
    ASSERT_NE(bundle, nullptr);
    EXPECT_FALSE(IsLoaded(3));
    EXPECT_STREQ(bundle->GetMainAsset()->GetName(), "first");
    EXPECT_TRUE(IsLoaded(3));
    EXPECT_FALSE(IsLoaded(4));
}

TEST_F(BundleFileTest, ABundleWithABadFileClosesTheOthersSoThatItsRepairedCopyOpens)
{
    const LogCapture log;
    const std::string damaged = HandMadeFile{{{1, StoredLink("second")}}}.Assemble().substr(0, 40);
    EXPECT_EQ(Open({{"CAB-first", BundleFile()}, {"CAB-second", damaged}}), nullptr);
    EXPECT_THAT(log.Errors(), Contains(HasSubstr("was not built with the right version or build target.")));
    EXPECT_FALSE(GetPersistentManager().IsFileOpen("CAB-first"));
    EXPECT_FALSE(GetPersistentManager().IsFileOpen("CAB-second"));

    const std::string repaired = HandMadeFile{{{1, StoredLink("second")}}}.Assemble();
    AssetBundle* bundle = Open({{"CAB-first", BundleFile()}, {"CAB-second", repaired}});
    ASSERT_NE(bundle, nullptr);
    EXPECT_STREQ(bundle->GetMainAsset()->GetName(), "first");
    EXPECT_STREQ(Load("CAB-second", 1)->GetName(), "second");
}
