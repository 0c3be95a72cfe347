using System;
using System.Collections;
using System.IO;
using System.Text;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Scripts' web requests against a real server on the loopback address. Frames do not wait for the network, so a test
// that waits may see many frames. Each test disposes its requests, since finalizers need not run before the end.
public class WWWTests
{
    const int NetworkFrames = 200000;
    string root;

    [SetUp]
    public void StartServer()
    {
        root = WebServer.Start();
    }

    [TearDown]
    public void StopServer()
    {
        WebServer.Stop();
    }

    static byte[] ReadBundle(string name)
    {
        return File.ReadAllBytes(Path.Combine(Path.Combine(Path.Combine(Application.dataPath, "Bundles"), "Bundles"), name));
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AScriptGetsTextWithTheStatusLineAmongTheHeaders()
    {
        WebServer.Serve("/greeting", Encoding.UTF8.GetBytes("hello, player"), "text/plain; charset=utf-8", 1, 0);
        var request = new WWW(root + "/greeting");
        yield return request;

        Assert.IsTrue(request.isDone);
        Assert.IsNull(request.error);
        Assert.AreEqual("hello, player", request.text);
        Assert.AreEqual("HTTP/1.1 200 OK", request.responseHeaders["STATUS"]);
        Assert.AreEqual("text/plain; charset=utf-8", request.responseHeaders["CONTENT-TYPE"]);
        Assert.AreEqual("13", request.responseHeaders["CONTENT-LENGTH"]);
        Assert.AreEqual(1.0f, request.progress);
        Assert.AreEqual(1.0f, request.uploadProgress);
        request.Dispose();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AQuotedCharsetFollowedByAnotherParameterNamesTheEncoding()
    {
        WebServer.Serve("/latin", new byte[] {0x63, 0x61, 0x66, 0xE9}, "text/plain; charset=\"iso-8859-1\"; format=flowed",
                        1, 0);
        WebServer.Serve("/unknown", new byte[] {0xC3, 0xA9}, "text/plain; charset=klingon", 1, 0);
        var latin = new WWW(root + "/latin");
        var unknown = new WWW(root + "/unknown");
        yield return latin;
        yield return unknown;

        Assert.AreEqual("caf\u00e9", latin.text);
        Play.CaptureLog();
        Assert.AreEqual("\u00e9", unknown.text);
        CollectionAssert.Contains(Play.LoggedMessages(), "Unsupported encoding: 'klingon'");
        latin.Dispose();
        unknown.Dispose();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ProgressGrowsWhileTheReplyArrivesAndNothingIsReadableBefore()
    {
        WebServer.Serve("/song", new byte[4000], "application/octet-stream", 4, 40);
        var request = new WWW(root + "/song");
        Assert.AreEqual(0, request.bytes.Length);
        Assert.Throws<VeltoException>(() => { string ignored = request.text; });
        Assert.Throws<VeltoException>(() => { var ignored = request.responseHeaders; });
        int frames = 0;
        float last = 0.0f;
        int changes = 0;
        while (!request.isDone)
        {
            ++frames;
            Assert.GreaterOrEqual(request.progress, last);
            if (request.progress > last)
                ++changes;
            last = request.progress;
            yield return null;
        }

        Assert.Greater(frames, 10, "frames went on while the reply arrived");
        Assert.GreaterOrEqual(changes, 2);
        Assert.AreEqual(1.0f, request.progress);
        Assert.AreEqual(4000, request.bytes.Length);
        request.Dispose();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AScriptPostsAnEncodedForm()
    {
        var form = new WWWForm();
        form.AddField("name", "ann lee");
        form.AddField("song", "caf\u00e9&co");
        form.AddField("level", 3);
        var request = new WWW(root + "/echo", form);
        yield return request;

        Assert.IsNull(request.error);
        Assert.AreEqual("POST\napplication/x-www-form-urlencoded\nname=ann+lee&song=caf%c3%a9%26co&level=3", request.text);
        request.Dispose();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AScriptPostsAMultipartFormWithAFile()
    {
        var form = new WWWForm();
        form.AddField("na\"me", "ann");
        form.AddBinaryData("r\u00e9play", new byte[] {0, 1, 2, 255}, "take \"1\".bin", "application/x-replay");
        string contentType = (string)form.headers["Content-Type"];
        var request = new WWW(root + "/echo", form);
        yield return request;

        Assert.IsNull(request.error);
        byte[] echoed = request.bytes;
        string head = "POST\n" + contentType + "\n";
        Assert.AreEqual(head, Encoding.ASCII.GetString(echoed, 0, head.Length));
        StringAssert.StartsWith("multipart/form-data; boundary=\"", contentType);
        string boundary = contentType.Substring(31, contentType.Length - 32);
        string body = Encoding.GetEncoding("iso-8859-1").GetString(echoed, head.Length, echoed.Length - head.Length);
        string expected = "\r\n--" + boundary + "\r\n" +
                          "Content-Type: text/plain; charset=\"utf-8\"\r\n" +
                          "Content-Disposition: form-data; name=\"na%22me\"\r\n\r\nann" +
                          "\r\n--" + boundary + "\r\n" +
                          "Content-Type: application/x-replay\r\n" +
                          "Content-Disposition: form-data; name=\"=?utf-8?Q?r=C3=A9play?=\"; filename=\"take %221%22.bin\"" +
                          "\r\n\r\n\u0000\u0001\u0002\u00ff" +
                          "\r\n--" + boundary + "--\r\n";
        Assert.AreEqual(expected, body);
        request.Dispose();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AMissingPageEndsDoneWithItsStatusAsTheError()
    {
        var request = new WWW(root + "/missing");
        yield return request;

        Assert.IsTrue(request.isDone);
        Assert.AreEqual("404 Not Found", request.error);
        Assert.AreEqual("HTTP/1.1 404 Not Found", request.responseHeaders["STATUS"]);
        Assert.IsNull(request.assetBundle);
        request.Dispose();
    }

    [Test]
    public void ADisposedRequestRefusesEveryRead()
    {
        WebServer.Serve("/slow", new byte[1000], "application/octet-stream", 10, 100);
        var request = new WWW(root + "/slow");
        request.Dispose();
        request.Dispose();

        var thrown = Assert.Throws<NullReferenceException>(() => { bool ignored = request.isDone; });
        Assert.AreEqual("WWW class has already been disposed.", thrown.Message);
        Assert.Throws<NullReferenceException>(() => { byte[] ignored = request.bytes; });
        Assert.Throws<NullReferenceException>(() => { string ignored = request.error; });
        Assert.Throws<NullReferenceException>(() => { var ignored = request.assetBundle; });
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ABundleArrivesThroughItsWebStream()
    {
        WebServer.Serve("/Notes.bundle", ReadBundle("Notes.bundle"), "application/octet-stream", 3, 10);
        var request = new WWW(root + "/Notes.bundle");
        yield return request;

        Assert.IsNull(request.error);
        AssetBundle bundle = request.assetBundle;
        Assert.IsNotNull(bundle);
        Assert.AreEqual("Note", bundle.mainAsset.name);
        Assert.AreSame(bundle, request.assetBundle);
        bundle.Unload(true);
        request.Dispose();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ABundleCutOffInTransferEndsDoneWithTheTransfersError()
    {
        byte[] bundle = ReadBundle("Notes.bundle");
        WebServer.ServeCut("/Notes.bundle", bundle, bundle.Length / 2);
        Play.CaptureLog();
        var request = new WWW(root + "/Notes.bundle");
        yield return request;

        Assert.IsTrue(request.isDone);
        StringAssert.Contains("transfer closed with " + (bundle.Length - bundle.Length / 2) + " bytes remaining",
                              request.error);
        Assert.IsNull(request.assetBundle);
        request.Dispose();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ACachedBundleLoadsFromTheCacheOnceTheServerIsGone()
    {
        WebServer.UseCache("WebTests");
        Caching.CleanCache();
        try
        {
            string url = root + "/Notes.bundle";
            WebServer.Serve("/Notes.bundle", ReadBundle("Notes.bundle"), "application/octet-stream", 2, 10);
            Assert.IsFalse(Caching.IsVersionCached(url, 4));
            var download = new WWW(url, 4, 0);
            yield return download;

            Assert.IsNull(download.error);
            AssetBundle downloaded = download.assetBundle;
            Assert.IsNotNull(downloaded);
            Play.CaptureLog();
            Assert.IsNull(download.bytes);
            CollectionAssert.Contains(Play.LoggedMessages(),
                                      "WWWCached data can only be accessed using the assetBundle property!");
            string mainName = downloaded.mainAsset.name;
            downloaded.Unload(true);
            download.Dispose();
            Assert.IsTrue(Caching.IsVersionCached(url, 4));

            WebServer.Stop();
            // Cancelling waits for the cache to open the bundle, and unloads it.
            var cancelled = WWW.DownloadWithCache(url, 4);
            cancelled.Dispose();
            var cached = WWW.DownloadWithCache(url, 4);
            yield return cached;

            Assert.IsNull(cached.error);
            Assert.AreEqual(1.0f, cached.progress);
            AssetBundle fromCache = cached.assetBundle;
            Assert.IsNotNull(fromCache);
            Assert.AreEqual(mainName, fromCache.mainAsset.name);
            fromCache.Unload(true);
            cached.Dispose();

            var missing = new WWW(url, 5, 0);
            yield return missing;
            StringAssert.Contains("Couldn't connect", missing.error);
            Assert.IsNull(missing.assetBundle);
            missing.Dispose();
        }
        finally
        {
            Caching.CleanCache();
            WebServer.UseCache("Shared");
        }
    }
}
}
