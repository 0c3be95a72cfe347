using System;
using System.Collections;
using System.IO;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Bundles made from bytes in memory, with the collector run to the end and its finalizers waited for in every frame,
// so that operations are finalized while loads go on.
public class AssetBundleTests
{
    static byte[] ReadBundle(string name)
    {
        // The builder keeps the content folder's own folder of bundles below the data's.
        return File.ReadAllBytes(Path.Combine(Path.Combine(Path.Combine(Application.dataPath, "Bundles"), "Bundles"), name));
    }

    [SetUp]
    public void CollectEveryFrame()
    {
        Play.AddScript("Collector", typeof(Collector));
    }

    [PlayTest(MaxFrames = 100)]
    public IEnumerator ABundleFromMemoryLoadsItsAssetsByNameAndType()
    {
        AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(ReadBundle("Notes.bundle"));
        Assert.IsNull(request.assetBundle);
        yield return request;

        Assert.IsTrue(request.isDone);
        AssetBundle bundle = request.assetBundle;
        Assert.IsNotNull(bundle);
        Assert.AreEqual("Note", bundle.mainAsset.name);
        Assert.AreEqual(bundle.Load("note"), bundle.Load("NOTE"));
        Assert.AreEqual("Blue", bundle.Load("Blue").name);
        Assert.IsNull(bundle.Load("Blue", typeof(Component)));
        Assert.IsNotNull(bundle.Load("Note", typeof(Component)));
        Assert.AreEqual(bundle.LoadAll(typeof(Object)), bundle.LoadAll());
        Assert.AreEqual(2, bundle.LoadAll().Length);
        Assert.AreEqual(new[] {"Blue", "Note"}, Array.ConvertAll(bundle.LoadAll(), asset => asset.name), "container order");
        Assert.AreEqual("(null)", Assert.Throws<NullReferenceException>(() => bundle.Load("Note", null)).Message);
        Assert.AreEqual("(null)", Assert.Throws<NullReferenceException>(() => bundle.LoadAll(null)).Message);

        Object blue = bundle.Load("Blue");
        bundle.Unload(true);
        Assert.IsFalse(bundle);
        Assert.IsFalse(blue);
    }

    [PlayTest(MaxFrames = 100)]
    public IEnumerator UnloadingWithFalseKeepsWhatWasLoaded()
    {
        AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(ReadBundle("Notes.bundle"));
        yield return request;
        Object blue = request.assetBundle.Load("Blue");

        request.assetBundle.Unload(false);

        Assert.IsTrue(blue);
        Assert.IsFalse(request.assetBundle, "the bundle itself is unloaded");
        AssetBundleCreateRequest again = AssetBundle.CreateFromMemory(ReadBundle("Notes.bundle"));
        yield return again;
        Assert.IsTrue(again.assetBundle, "its files are free for another bundle");
        again.assetBundle.Unload(true);
        Object.DestroyImmediate(blue);
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator BytesThatAreNoBundleGiveARequestDoneAtOnceWithoutABundle()
    {
        Play.CaptureLog();
        AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(new byte[] {1, 2, 3, 4, 5, 6, 7, 8});

        Assert.IsTrue(request.isDone);
        Assert.IsNull(request.assetBundle);
        yield return request;
        Assert.IsNull(request.assetBundle);
    }

    [Test]
    public void NullBytesGiveNoRequest()
    {
        Assert.IsNull(AssetBundle.CreateFromMemory(null));
    }

    // Requests dropped at once are finalized on the collector's thread while another loads.
    [PlayTest(MaxFrames = 100)]
    public IEnumerator DroppedRequestsAreReleasedWhileALoadGoesOn()
    {
        byte[] bytes = ReadBundle("Notes.bundle");
        AssetBundleCreateRequest kept = AssetBundle.CreateFromMemory(bytes);
        for (int i = 0; i < 20; ++i)
            AssetBundle.CreateFromMemory(new byte[] {0});
        while (!kept.isDone)
        {
            AssetBundle.CreateFromMemory(new byte[] {0});
            yield return null;
        }
        yield return null;

        Assert.IsNotNull(kept.assetBundle);
        kept.assetBundle.Unload(true);
    }

    [PlayTest(MaxFrames = 100)]
    public IEnumerator AnAdditiveLevelLoadsWhileTheCollectorRuns()
    {
        AsyncOperation load = Application.LoadLevelAdditiveAsync("Overlay");
        Assert.IsFalse(load.isDone);
        Assert.IsTrue(Application.isLoadingLevel);
        yield return load;

        Assert.IsTrue(load.isDone);
        Assert.IsFalse(Application.isLoadingLevel);
    }

    [Test]
    public void AnOperationWithoutItsNativeSideRaises()
    {
        var orphan = new AsyncOperation();
        var request = (AssetBundleCreateRequest)Activator.CreateInstance(typeof(AssetBundleCreateRequest), true);

        Assert.Throws<NullReferenceException>(() => Assert.IsFalse(orphan.isDone));
        Assert.Throws<NullReferenceException>(() => Assert.IsNull(request.assetBundle));
        Assert.Throws<NullReferenceException>(() => request.DisableCompatibilityChecks());
    }
}

// Runs the collector to the end, finalizers included, in every frame.
public class Collector : MonoBehaviour
{
    void Update()
    {
        GC.Collect();
        GC.WaitForPendingFinalizers();
    }
}

public class CachingTests
{
    [Test]
    public void AnAddressNeverDownloadedIsNotCached()
    {
        Assert.IsFalse(Caching.IsVersionCached("http://localhost/never.bundle", 1));
    }

    // The tests run with a user folder; with none named by VELTO_HOME, XDG_CACHE_HOME or HOME there is no cache.
    // Being ready is the start-up measurement's being done, which a cache that went away does not undo.
    [Test]
    public void TheCacheIsEnabledWhereTheUserHasAFolderForIt()
    {
        string[] names = {"VELTO_HOME", "XDG_CACHE_HOME", "HOME"};
        string[] kept = Array.ConvertAll(names, Environment.GetEnvironmentVariable);
        Assert.IsTrue(Caching.enabled);
        var waited = System.Diagnostics.Stopwatch.StartNew();
        while (!Caching.ready && waited.Elapsed.TotalSeconds < 120)
            System.Threading.Thread.Sleep(10);
        Assert.IsTrue(Caching.ready, "the measurement of the cache ends");
        try
        {
            foreach (string name in names)
                Environment.SetEnvironmentVariable(name, null);
            Assert.IsFalse(Caching.enabled);
            Assert.IsTrue(Caching.ready);
            Assert.IsFalse(Caching.IsVersionCached("http://localhost/never.bundle", 1));
        }
        finally
        {
            for (int i = 0; i < names.Length; ++i)
                Environment.SetEnvironmentVariable(names[i], kept[i]);
        }
        Assert.IsTrue(Caching.enabled);
    }
}
}
