using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Text;
using Game.Tests.Server;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Tests;
using VeltoEngine.Testing;

namespace Game.Tests.Downloads
{
// Told when the player's table has loaded.
public class TableReceiver : MonoBehaviour
{
    public int told;

    public void OnTextTableLoaded()
    {
        ++told;
    }
}

// Bundles from a real server on the loopback address, through the engine's web requests and its bundle cache.
public class AssetDownloaderTests
{
    const int NetworkFrames = 200000;
    const string Player = "player";
    readonly List<GameAssetBundleLoader.Result> results = new List<GameAssetBundleLoader.Result>();
    readonly List<string> order = new List<string>();

    [SetUp]
    public void Open()
    {
        GameData.Open();
        SaveData.SetPlayerId(Player);
        // A cache of this test program alone, since the two builds of the tests may run at once.
        WebServer.UseCache("GameDataTests" + Process.GetCurrentProcess().Id);
        Caching.CleanCache();
        results.Clear();
        order.Clear();
    }

    [TearDown]
    public void Close()
    {
        GameData.Forget(AssetDownloader.Instance);
        GameData.Forget(TextTableLoader.Instance);
        Caching.CleanCache();
        WebServer.UseCache("Shared");
        GameData.Close();
    }

    static byte[] ReadBundle(string name)
    {
        return File.ReadAllBytes(Path.Combine(Path.Combine(Path.Combine(Application.dataPath, "Bundles"), "Bundles"), name));
    }

    // The route of a bundle: the path of its address.
    static string RouteOf(string path, string query)
    {
        return "/bundles/" + path + "/" + GameAssetBundleLoader.HashedBundleName(path, query);
    }

    static string CardQuery(int id)
    {
        return "player=" + Player + "&id=" + id + "&platform=2&kind=picture";
    }

    static string ItemQuery(int id)
    {
        return "player=" + Player + "&id=" + id + "&platform=2";
    }

    GameAssetBundleLoader.ResultCallback Collect(string name)
    {
        return result => {
            order.Add(name);
            results.Add(result);
        };
    }

    IEnumerator Until(int count)
    {
        while (results.Count < count)
            yield return null;
        for (int frame = 0; frame < 30; ++frame)
            yield return null;
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator OneDownloadServesEveryListenerOfAKeyAndAMissingAssetFailsOnlyItsListener()
    {
        WebServer.Serve(RouteOf(AssetDownloader.KindPath, CardQuery(1)), ReadBundle("Notes.bundle"),
                        "application/octet-stream", 3, 10);
        AssetDownloader downloader = AssetDownloader.Instance;
        downloader.LoadWithDefaultsA(Collect("first"), 1, 3, null);
        downloader.LoadWithDefaultsA(Collect("second"), 1, 3, null);
        string url = AssetDownloader.BuildUrl(AssetDownloader.KindPath,
                                              GameAssetBundleLoader.HashedBundleName(AssetDownloader.KindPath, CardQuery(1)),
                                              CardQuery(1));
        downloader.LoadBundle(Collect("missing"), url, 3, true,
                              GameAssetBundleLoader.HashedBundleName(AssetDownloader.KindPath, CardQuery(1)) + "@3",
                              "NoSuchAsset", null, false);
        IEnumerator wait = Until(3);
        while (wait.MoveNext())
            yield return wait.Current;

        CollectionAssert.AreEqual(new[] {"first", "second", "missing"}, order);
        Assert.AreEqual(1, WebServer.RequestTargets().Length, "one download");
        Assert.AreEqual(0, results[0].errorCode);
        Assert.AreEqual("Note", results[0].asset.name);
        Assert.AreSame(results[0].asset, results[1].asset);
        Assert.AreEqual(GameAssetBundleLoader.BrokenCode, results[2].errorCode);
        Assert.AreEqual((int)MorikErrorHandleType.ShowMessage, results[2].handleType);
        Assert.AreEqual(0, downloader.PendingCount);
        Assert.IsTrue(Caching.IsVersionCached(url, 3));

        // After a restart with no server the bundle comes from the cache.
        WebServer.Stop();
        GameData.Forget(downloader);
        AssetDownloader.Instance.LoadWithDefaultsA(Collect("after restart"), 1, 3, null);
        wait = Until(4);
        while (wait.MoveNext())
            yield return wait.Current;
        Assert.AreEqual(0, results[3].errorCode, results[3].message);
        Assert.AreEqual("Note", results[3].asset.name);
        WebServer.Start();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator FailedDownloadsEndInTheirCodesAndTheWorkerGoesOn()
    {
        AssetDownloader downloader = AssetDownloader.Instance;
        WebServer.ServeStatus(RouteOf(AssetDownloader.ItemPath, ItemQuery(2)), 200, Encoding.UTF8.GetBytes("no bundle"));
        WebServer.Serve(RouteOf(AssetDownloader.SoundPath, ItemQuery(3)), ReadBundle("Packed.bundle"),
                        "application/octet-stream", 1, 0);
        WebServer.Serve(RouteOf(AssetDownloader.ItemPath, ItemQuery(4)), ReadBundle("Notes.bundle"),
                        "application/octet-stream", 1, 0);
        TextTableLoader.Instance.firstBytes.AddRange(new byte[16]);
        TextTableLoader.Instance.secondBytes.AddRange(new byte[32]);

        downloader.LoadItemBundle(1, 1, Collect("not found"));
        downloader.LoadItemBundle(2, 1, result => { throw new InvalidOperationException("a callback that raises"); });
        downloader.LoadItemBundle(2, 1, Collect("no bundle"));
        downloader.LoadItemBundleCached(3, 1, Collect("payload that does not decipher"));
        downloader.LoadItemBundle(4, 1, Collect("good"));
        // A body that never ends fails once it passes what a bundle may hold (lowered here, to spare the test the
        // bytes).
        ServerConfig.BundleSizeLimit = 1 << 20;
        WebServer.ServeRepeated(RouteOf(AssetDownloader.ItemPath, ItemQuery(6)), new string('x', 1 << 16), 1 << 16,
                                false);
        downloader.LoadItemBundle(6, 1, Collect("endless"));
        VeltoEngine.Testing.Play.CaptureLog();
        IEnumerator wait = Until(5);
        while (wait.MoveNext())
            yield return wait.Current;

        CollectionAssert.AreEqual(new[] {"not found", "no bundle", "payload that does not decipher", "good", "endless"},
                                  order);
        Assert.AreEqual(GameAssetBundleLoader.FailedCode, results[0].errorCode);
        Assert.AreEqual((int)MorikErrorHandleType.ReturnToTitle, results[0].handleType);
        Assert.AreEqual(GameAssetBundleLoader.NoBundleCode, results[1].errorCode);
        Assert.AreEqual(GameAssetBundleLoader.BrokenCode, results[2].errorCode);
        Assert.AreEqual((int)MorikErrorHandleType.ReturnToTitle, results[2].handleType);
        Assert.AreEqual(0, results[3].errorCode);
        Assert.AreEqual(GameAssetBundleLoader.FailedCode, results[4].errorCode);
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(),
                    Has.Some.Contains("larger than the 1048576 bytes that this request takes"));
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.Contains("a callback that raises"));
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.Contains("player=***"), "the failures are logged");
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.None.Contains("player=" + Player),
                    "the player's key is never logged");
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AStalledDownloadIsRetriedForAllItsListeners()
    {
        ServerConfig.ReplyTimeLimit = GameData.GameTimeLimit;
        string route = RouteOf(AssetDownloader.ItemPath, ItemQuery(5));
        WebServer.ServeStalled(route);
        AssetDownloader downloader = AssetDownloader.Instance;
        var owner = new GameObject("Owner");
        downloader.LoadItemBundle(5, 1, Collect("first"));
        downloader.LoadItemBundle(5, 1, Collect("second"));
        var gone = new GameObject("Gone");
        downloader.LoadBundleWithDefaults(Collect("owner gone"), AssetDownloader.BuildUrl(AssetDownloader.ItemPath,
                                              GameAssetBundleLoader.HashedBundleName(AssetDownloader.ItemPath, ItemQuery(5)),
                                              ItemQuery(5)),
                                          1, false, GameAssetBundleLoader.HashedBundleName(AssetDownloader.ItemPath, ItemQuery(5)),
                                          "", gone, false);
        DestroyNow(gone);
        float start = Time.time;
        while (results.Count < 2)
            yield return null;
        Assert.AreEqual(10.0f, Time.time - start, 0.1f);
        Assert.AreEqual(2, results.Count, "a listener whose owner is gone gets nothing");
        Assert.AreEqual(GameAssetBundleLoader.StalledCode, results[0].errorCode);
        Assert.AreEqual((int)MorikErrorHandleType.Retry, results[0].handleType);

        ServerConfig.ReplyTimeLimit = GameData.LongTimeLimit;
        WebServer.Serve(route, ReadBundle("Notes.bundle"), "application/octet-stream", 1, 0);
        downloader.RetryRequest(results[0].request);
        IEnumerator wait = Until(4);
        while (wait.MoveNext())
            yield return wait.Current;
        CollectionAssert.AreEqual(new[] {"first", "second", "first", "second"}, order);
        Assert.AreEqual(0, results[2].errorCode);
        Assert.AreEqual(0, results[3].errorCode);
        DestroyNow(owner);
    }

    // A bundle that keeps coming, a piece every 50 ms for 2 s in all, is no stalled one however long it takes: each
    // piece starts the stall watch again (here half a second of frames, each held 10 ms or more).
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ADownloadThatKeepsProgressingIsNotGivenUp()
    {
        ServerConfig.ReplyTimeLimit = 0.5f;
        WebServer.Serve(RouteOf(AssetDownloader.ItemPath, ItemQuery(7)), ReadBundle("Notes.bundle"),
                        "application/octet-stream", 40, 50);
        AssetDownloader.Instance.LoadItemBundle(7, 1, Collect("trickle"));
        float start = Time.time;
        for (int frame = 0; frame < NetworkFrames && results.Count == 0; ++frame)
        {
            System.Threading.Thread.Sleep(10);
            yield return null;
        }
        Assert.AreEqual(1, results.Count);
        Assert.AreEqual(0, results[0].errorCode, "not given up as stalled");
        Assert.AreEqual("Note", results[0].asset.name);
        Assert.Greater(Time.time - start, 2 * ServerConfig.ReplyTimeLimit, "the download outlasted the stall watch");
    }

    static void DestroyNow(GameObject target)
    {
        VeltoEngine.Object.DestroyImmediate(target);
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AbortingCancelsEveryCallbackAndAskingAgainStartsAnew()
    {
        string route = RouteOf(AssetDownloader.ItemPath, ItemQuery(6));
        WebServer.ServeStalled(route);
        AssetDownloader downloader = AssetDownloader.Instance;
        downloader.LoadItemBundle(6, 1, Collect("running"));
        downloader.LoadItemBundle(7, 1, Collect("queued"));
        for (int frame = 0; frame < 20; ++frame)
            yield return null;
        downloader.AbortAll();
        Assert.AreEqual(0, downloader.PendingCount);
        for (int frame = 0; frame < 20; ++frame)
            yield return null;
        Assert.AreEqual(0, results.Count);

        WebServer.Serve(route, ReadBundle("Notes.bundle"), "application/octet-stream", 1, 0);
        downloader.LoadItemBundle(6, 1, Collect("again"));
        IEnumerator wait = Until(1);
        while (wait.MoveNext())
            yield return wait.Current;
        CollectionAssert.AreEqual(new[] {"again"}, order);
        Assert.AreEqual(0, results[0].errorCode);
    }

    // A picture asked for again comes from the texture cache in the same call.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator APictureAskedForTwiceIsDownloadedOnce()
    {
        string query = "player=" + Player + "&id=9&platform=2&kind=jacket";
        WebServer.Serve(RouteOf(AssetDownloader.SecondKindPath, query), ReadBundle("Jacket.bundle"),
                        "application/octet-stream", 1, 0);
        var queue = (ImageDownloadQueue)VeltoEngine.Testing.Play.AddScript("Pictures", typeof(ImageDownloadQueue));
        queue.LoadSecondKind(Collect("first"), 9, 1, queue.gameObject);
        IEnumerator wait = Until(1);
        while (wait.MoveNext())
            yield return wait.Current;
        Assert.AreEqual(0, results[0].errorCode, results[0].message);
        Assert.IsInstanceOf<Texture2D>(results[0].asset);

        queue.LoadSecondKind(Collect("again"), 9, 1, queue.gameObject);
        Assert.AreEqual(2, results.Count, "answered in the same call");
        Assert.AreEqual(0, results[1].errorCode);
        Assert.AreSame(results[0].asset, results[1].asset);
        Assert.AreEqual(1, WebServer.RequestTargets().Length);

        // A card's picture of the same number is another picture: it is downloaded, as a card's, not taken from the
        // jackets kept.
        WebServer.Serve(RouteOf(AssetDownloader.KindPath, CardQuery(9)), ReadBundle("Jacket.bundle"),
                        "application/octet-stream", 1, 0);
        queue.LoadFirstKind(Collect("card"), 9, 1, queue.gameObject);
        wait = Until(3);
        while (wait.MoveNext())
            yield return wait.Current;
        Assert.AreEqual(0, results[2].errorCode, results[2].message);
        Assert.AreEqual(2, WebServer.RequestTargets().Length, "the card's picture downloaded");
        StringAssert.StartsWith(RouteOf(AssetDownloader.KindPath, CardQuery(9)), WebServer.RequestTargets()[1]);
        queue.Clear();
    }

    static byte[] Openssl(string arguments, byte[] input)
    {
        var start = new ProcessStartInfo("openssl", arguments) { UseShellExecute = false, RedirectStandardInput = true,
                                                                 RedirectStandardOutput = true, RedirectStandardError = true };
        using (Process process = Process.Start(start))
        {
            process.StandardInput.BaseStream.Write(input, 0, input.Length);
            process.StandardInput.Close();
            var output = new MemoryStream();
            process.StandardOutput.BaseStream.CopyTo(output);
            string error = process.StandardError.ReadToEnd();
            process.WaitForExit();
            Assert.AreEqual(0, process.ExitCode, error);
            return output.ToArray();
        }
    }

    // The payload key and IV come from the player's table; a bundle that openssl enciphered under them is opened.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator APayloadEncipheredByOpensslBecomesABundleAgain()
    {
        byte[] iv = Enumerable.Range(1, 16).Select(value => (byte)value).ToArray();
        byte[] key = Enumerable.Range(100, 32).Select(value => (byte)value).ToArray();
        TextTableLoader loader = TextTableLoader.Instance;
        loader.firstBytes.AddRange(iv);
        loader.secondBytes.AddRange(key);

        byte[] inner = ReadBundle("Notes.bundle");
        byte[] enciphered = Openssl("enc -aes-256-cbc -K " + Hex(key) + " -iv " + Hex(iv), inner);
        byte[] decoded = AssetDownloader.Instance.DecodeBundleBytes(enciphered);
        CollectionAssert.AreEqual(inner, decoded);
        AssetBundleCreateRequest unpacking = AssetBundle.CreateFromMemory(decoded);
        while (!unpacking.isDone)
            yield return null;
        Assert.AreEqual("Note", unpacking.assetBundle.mainAsset.name);
        unpacking.assetBundle.Unload(true);

        VeltoEngine.Testing.Play.CaptureLog();
        Assert.IsNull(AssetDownloader.Instance.DecodeBundleBytes(new byte[0]));
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ThePlayersTableGivesThePayloadKeyAndABadValueIsADownloadError()
    {
        string route = RouteOf(AssetDownloader.PlayerPath, "player=" + Player + "&platform=2");
        WebServer.Serve(route, ReadBundle("PlayerTable.bundle"), "application/octet-stream", 1, 0);
        var receiver = (TableReceiver)VeltoEngine.Testing.Play.AddScript("Receiver", typeof(TableReceiver));
        TextTableLoader loader = TextTableLoader.Instance;
        loader.LoadAndNotify(receiver.gameObject, "OnTextTableLoaded");
        while (receiver.told == 0)
            yield return null;
        Assert.IsTrue(loader.IsLoaded);
        CollectionAssert.AreEqual(new byte[] {1, 2, 3}, loader.FirstBytes);
        CollectionAssert.AreEqual(new byte[] {4, 5}, loader.SecondBytes);

        // A bad value, and a table that does not arrive, are download errors in the dialog.
        GameFlowManager dialog = Game.Tests.Overlays.OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = Game.Tests.Overlays.OverlayTests.AddLabel(dialog);
        WebServer.Serve(route, ReadBundle("BadTable.bundle"), "application/octet-stream", 1, 0);
        VeltoEngine.Testing.Play.CaptureLog();
        loader.Load();
        Assert.IsFalse(loader.IsLoaded);
        while (AssetDownloader.Instance.PendingCount > 0)
            yield return null;
        Assert.IsFalse(loader.IsLoaded);
        CollectionAssert.IsEmpty(loader.FirstBytes);
        Assert.AreEqual(1, receiver.told);
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.Contains("no byte"));
        Assert.IsTrue(dialog.IsShown());
        StringAssert.Contains(GameAssetBundleLoader.BrokenCode.ToString(), dialog.messageLabel.text);
        dialog.Hide();

        // So is a table of one line: the screens that wait for it must not wait on in silence.
        WebServer.Serve(route, ReadBundle("OneLineTable.bundle"), "application/octet-stream", 1, 0);
        loader.Load();
        while (AssetDownloader.Instance.PendingCount > 0)
            yield return null;
        Assert.IsFalse(loader.IsLoaded);
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.Contains("fewer than two lines"));
        Assert.IsTrue(dialog.IsShown());
        StringAssert.Contains(GameAssetBundleLoader.BrokenCode.ToString(), dialog.messageLabel.text);
        dialog.Hide();

        WebServer.ServeStatus(route, 404, new byte[0]);
        loader.Load();
        while (AssetDownloader.Instance.PendingCount > 0)
            yield return null;
        Assert.IsFalse(loader.IsLoaded);
        Assert.IsTrue(dialog.IsShown());
        StringAssert.Contains(GameAssetBundleLoader.FailedCode.ToString(), dialog.messageLabel.text);
        dialog.Hide();

        // A player the server refuses hears what happened and what to do, with no code.
        WebServer.ServeStatus(route, 401, Encoding.UTF8.GetBytes(
                                              "{\"errors\":[\"This player is not known to the server.\"],\"resultCode\":401}"));
        loader.Load();
        while (AssetDownloader.Instance.PendingCount > 0)
            yield return null;
        Assert.IsTrue(dialog.IsShown());
        StringAssert.Contains(ServerTexts.Get(ServerTexts.PlayerRefusedKey), dialog.messageLabel.text);
        StringAssert.DoesNotContain(GameAssetBundleLoader.FailedCode.ToString(), dialog.messageLabel.text);
        StringAssert.DoesNotContain(ServerTexts.Get(ServerTexts.DownloadFailedKey), dialog.messageLabel.text);
        VeltoEngine.Object.DestroyImmediate(dialog.gameObject);

        // With no player there is nothing to load.
        SaveDatabaseStore.Instance.DeleteKey("playerId");
        loader.Load();
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.Contains("no player"));
    }

    // The builder enciphers a bundle under the installation's key and hands the key over in the player bundle: the
    // game opens it through its downloads, and openssl deciphers its payload with the key file's bytes.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ABundleTheBuilderEncipheredOpensUnderThePlayerBundlesKey()
    {
        string bundles = Path.Combine(Application.dataPath, "Bundles");
        WebServer.Serve(RouteOf(AssetDownloader.PlayerPath, "player=" + Player + "&platform=2"),
                        File.ReadAllBytes(Path.Combine(bundles, "player.bundle")), "application/octet-stream", 1, 0);
        byte[] served = ReadBundle("Enciphered.bundle");
        WebServer.Serve(RouteOf(AssetDownloader.SoundPath, ItemQuery(3)), served, "application/octet-stream", 1, 0);
        var receiver = (TableReceiver)VeltoEngine.Testing.Play.AddScript("Receiver", typeof(TableReceiver));
        TextTableLoader.Instance.LoadAndNotify(receiver.gameObject, "OnTextTableLoaded");
        while (receiver.told == 0)
            yield return null;
        Assert.IsTrue(TextTableLoader.Instance.IsLoaded);
        Assert.AreEqual(16, TextTableLoader.Instance.FirstBytes.Count);
        Assert.AreEqual(32, TextTableLoader.Instance.SecondBytes.Count);

        AssetDownloader.Instance.LoadItemBundleCached(3, 1, Collect("music"));
        IEnumerator wait = Until(1);
        while (wait.MoveNext())
            yield return wait.Current;
        Assert.AreEqual(0, results[0].errorCode, results[0].message);
        Assert.AreEqual("Note", results[0].asset.name);

        string[] keyLines = File.ReadAllLines(Path.Combine(bundles, "bundle-key.txt"));
        Func<string, byte[]> bytesOf = line => line.Split(',').Select(value => byte.Parse(value)).ToArray();
        AssetBundleCreateRequest outer = AssetBundle.CreateFromMemory(served);
        while (!outer.isDone)
            yield return null;
        byte[] payload = ((TextAsset)outer.assetBundle.Load("payload")).bytes;
        outer.assetBundle.Unload(true);
        byte[] inner = Openssl("enc -d -aes-256-cbc -K " + Hex(bytesOf(keyLines[1])) + " -iv " + Hex(bytesOf(keyLines[0])),
                               payload);
        AssetBundleCreateRequest opened = AssetBundle.CreateFromMemory(inner);
        while (!opened.isDone)
            yield return null;
        Assert.AreEqual("Note", opened.assetBundle.mainAsset.name);
        opened.assetBundle.Unload(true);
    }

    static string Hex(byte[] bytes)
    {
        return string.Concat(bytes.Select(value => value.ToString("x2")).ToArray());
    }
}
}
