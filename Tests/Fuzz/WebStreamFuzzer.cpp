// Feeds a web-stream bundle in slices, once to be kept in memory and opened as an asset bundle, once for the download
// cache, which must never take what is not a whole, sound bundle, nor write outside its folder.
#include "Assets/Bundles/AssetBundleLoading.h"
#include "Assets/Bundles/ExtractAssetBundle.h"
#include "Assets/Bundles/VeltoWebStream.h"
#include "Assets/Cache/CachingManager.h"
#include "Assets/Files/PersistentManager.h"
#include "Core/Files/FileSystem.h"
#include "Objects/Lifetime/Destruction.h"
#include "Tests/Fuzz/FuzzEngine.h"

#include <memory>

namespace
{
// Each input is downloaded twice in slices, and the URL decides the route: an empty one leads to
// opening the bundle from memory, this one to the cache check. Both downloads run to completion
// before their result is looked at. The cache folder is emptied after each input, so that one
// input's bundle cannot count as cached for the next.
constexpr std::string_view kURL = "http://fuzz.test/fuzzed.bundle";

using Stream = std::unique_ptr<VeltoWebStream, decltype([](VeltoWebStream* stream) { stream->Release(); })>;

Stream Download(std::span<const std::uint8_t> data, std::string_view url)
{
    Stream stream(new VeltoWebStream(url, 1));
    // Pairs with the Release in Stream's deleter.
    stream->Retain();
    for (const std::span<const std::uint8_t> slice : CutIntoSlices(data))
    {
        stream->FeedData(slice, false);
        UpdateAllVeltoWebStreams();
    }
    // The empty last slice carries the end flag, so even input without slices is finished before
    // the wait.
    stream->FeedData({}, true);
    stream->WaitForCompletion();
    if (!stream->IsReady())
        FailFuzzCheck("A finished stream is not ready");
    return stream;
}

void OpenInMemory(std::span<const std::uint8_t> data)
{
    const Stream stream = Download(data, "");
    AssetBundle* bundle = ExtractAssetBundle(stream.get(), "fuzzed", CompatibilityChecks::Disabled);
    if (bundle == nullptr)
        return;
    // The callback returns each object itself, so no type is filtered out.
    for (Object* asset : bundle->LoadAllOfType([](Object& object) { return std::vector{&object}; }))
        static_cast<void>(asset);
    bundle->GetMainAsset();
    // The bundle is unloaded while the stream it came from is still held.
    UnloadAssetBundleFiles(*bundle, true);
}

void KeepInCache(std::span<const std::uint8_t> data)
{
    const Stream stream = Download(data, kURL);
    const bool isCached = GetCachingManager().IsVersionCached(kURL, 1);
    // Checked one way only: a bundle that was not cached passes, whatever the stream's state.
    if (isCached && (stream->HasFailed() || !stream->HasCacheURL()))
        FailFuzzCheck("A bundle that failed was cached");
    DeleteFileOrDirectory(GetCachingManager().GetBundleFolder(kURL, 1));
    FuzzEngine::Get().ExpectNothingOutsideTheCache();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine::Get();
    OpenInMemory({data, size});
    KeepInCache({data, size});
    DestroyAllObjects();
    return 0;
}
