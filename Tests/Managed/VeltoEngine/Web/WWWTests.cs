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

    readonly System.Collections.Generic.List<string> heardErrors = new System.Collections.Generic.List<string>();

    void Hear(string message, string stackTrace, LogType type)
    {
        if (type == LogType.Error)
            heardErrors.Add(type + ": " + message);
    }

    string[] TakeErrors(int count)
    {
        string[] taken = heardErrors.GetRange(0, Math.Min(count, heardErrors.Count)).ToArray();
        heardErrors.RemoveRange(0, taken.Length);
        return taken;
    }

    [SetUp]
    public void StartServer()
    {
        root = WebServer.Start();
        Application.RegisterLogCallback(Hear);
    }

    [TearDown]
    public void StopServer()
    {
        Application.RegisterLogCallback(null);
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
    public IEnumerator ACharsetParameterNamesTheEncodingWhateverItsCaseAndQuotes()
    {
        WebServer.Serve("/latin", new byte[] {0x63, 0x61, 0x66, 0xE9}, "text/plain; charset=\"iso-8859-1\"; format=flowed",
                        1, 0);
        WebServer.Serve("/unknown", new byte[] {0xC3, 0xA9}, "text/plain; charset=klingon", 1, 0);
        WebServer.Serve("/shouted", new byte[] {0x63, 0x61, 0x66, 0xE9}, "text/plain; CHARSET='iso-8859-1'", 1, 0);
        var latin = new WWW(root + "/latin");
        var unknown = new WWW(root + "/unknown");
        var shouted = new WWW(root + "/shouted");
        yield return latin;
        yield return unknown;
        yield return shouted;

        Assert.AreEqual("caf\u00e9", latin.text);
        Assert.AreEqual("caf\u00e9", shouted.text, "an upper-case parameter name and a single-quoted value");
        Play.CaptureLog();
        Assert.AreEqual("\u00e9", unknown.text);
        CollectionAssert.Contains(Play.LoggedMessages(), "Unsupported encoding: 'klingon'");
        latin.Dispose();
        unknown.Dispose();
        shouted.Dispose();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AReplyThatNamesNoContentTypeIsReadAsUtf8()
    {
        WebServer.ServeStatus("/untyped", 200, Encoding.UTF8.GetBytes("caf\u00e9"));
        var request = new WWW(root + "/untyped");
        yield return request;

        Assert.IsFalse(request.responseHeaders.ContainsKey("CONTENT-TYPE"));
        Assert.AreEqual("caf\u00e9", request.text);
        request.Dispose();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ProgressGrowsWhileTheReplyArrivesAndNothingIsReadableBefore()
    {
        WebServer.Serve("/song", new byte[4000], "application/octet-stream", 4, 40);
        var request = new WWW(root + "/song");
        Assert.AreEqual(0, request.bytes.Length);
        var early = Assert.Throws<VeltoException>(() => { string ignored = request.text; });
        var earlyHeaders = Assert.Throws<VeltoException>(() => { var ignored = request.responseHeaders; });
        Assert.AreNotEqual(earlyHeaders.Message, early.Message, "each says which read came too early");
        int frames = 0;
        float last = 0.0f;
        int changes = 0;
        while (!request.isDone)
        {
            ++frames;
            Assert.GreaterOrEqual(request.progress, last);
            // The length is known as soon as any part of it has come.
            if (request.progress > 0.0f)
            {
                Assert.AreEqual(4000, request.announcedSize);
                Assert.AreEqual(0, request.bytes.Length, "part of the reply read before its end");
            }
            if (request.progress > last)
                ++changes;
            last = request.progress;
            yield return null;
        }

        Assert.Greater(frames, 10, "frames went on while the reply arrived");
        Assert.GreaterOrEqual(changes, 2);
        Assert.AreEqual(1.0f, request.progress);
        Assert.AreEqual(4000, request.bytes.Length);
        Assert.AreEqual(4000, request.announcedSize);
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

    // The header list is read as pairs, from the first: a later pair of the same name wins, and a last name without a
    // value is left out.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator HeadersArePairsInTurnAndAnUnpairedLastNameIsLeftOut()
    {
        var request = (WWW)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(typeof(WWW));
        string[] headers = {"Content-Type", "text/plain", "Content-Type", "text/lane", "X-Tap", "Content-Type", "Content-Type"};
        typeof(WWW)
            .GetMethod("InitWWW", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic)
            .Invoke(request, new object[] {root + "/echo", Encoding.UTF8.GetBytes("tap=1"), headers});
        yield return request;

        Assert.IsNull(request.error);
        Assert.AreEqual("POST\ntext/lane\ntap=1", request.text);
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

    static IEnumerator Await(WWW request, Action done)
    {
        yield return request;
        done();
    }

    // Deactivating a behaviour stops its coroutines but not their requests: the coroutine that waited for one does not
    // go on when it ends, quietly, while one of another behaviour does.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AStoppedCoroutineDoesNotGoOnWhenItsRequestEnds()
    {
        WebServer.ServeHeld("/held", Encoding.UTF8.GetBytes("late"));
        var stoppedRequest = new WWW(root + "/held");
        var keptRequest = new WWW(root + "/held");
        bool stoppedResumed = false;
        bool keptResumed = false;
        var stopped = (Waiter)Play.AddScript("Stopped", typeof(Waiter));
        var kept = (Waiter)Play.AddScript("Kept", typeof(Waiter));
        stopped.StartCoroutine(Await(stoppedRequest, () => stoppedResumed = true));
        kept.StartCoroutine(Await(keptRequest, () => keptResumed = true));
        yield return null;
        stopped.gameObject.SetActive(false);
        WebServer.ReleaseHeld();
        foreach (object frame in Wait.Until(() => keptResumed && stoppedRequest.isDone, "both requests end"))
            yield return frame;
        yield return null;

        Assert.IsFalse(stoppedResumed);
        Assert.IsEmpty(heardErrors);
        Assert.AreEqual("late", stoppedRequest.text);
        stoppedRequest.Dispose();
        keptRequest.Dispose();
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

    // A PNG written byte by byte: 8-bit RGBA rows, each led by filter 0, in one stored (uncompressed) deflate block.
    static byte[] MakePNG(int width, int height, byte[] rgba)
    {
        var raw = new MemoryStream();
        for (int y = 0; y < height; ++y)
        {
            raw.WriteByte(0);
            raw.Write(rgba, y * width * 4, width * 4);
        }
        byte[] rows = raw.ToArray();
        var zlib = new MemoryStream();
        zlib.WriteByte(0x78);
        zlib.WriteByte(0x01);
        zlib.WriteByte(1);
        zlib.WriteByte((byte)(rows.Length & 0xFF));
        zlib.WriteByte((byte)(rows.Length >> 8));
        zlib.WriteByte((byte)(~rows.Length & 0xFF));
        zlib.WriteByte((byte)((~rows.Length >> 8) & 0xFF));
        zlib.Write(rows, 0, rows.Length);
        uint a = 1, b = 0;
        foreach (byte value in rows)
        {
            a = (a + value) % 65521;
            b = (b + a) % 65521;
        }
        WriteBigEndian(zlib, (b << 16) | a);

        var png = new MemoryStream();
        png.Write(new byte[] {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}, 0, 8);
        var header = new MemoryStream();
        WriteBigEndian(header, (uint)width);
        WriteBigEndian(header, (uint)height);
        header.Write(new byte[] {8, 6, 0, 0, 0}, 0, 5);
        WriteChunk(png, "IHDR", header.ToArray());
        WriteChunk(png, "IDAT", zlib.ToArray());
        WriteChunk(png, "IEND", new byte[0]);
        return png.ToArray();
    }

    static void WriteBigEndian(Stream stream, uint value)
    {
        stream.Write(new byte[] {(byte)(value >> 24), (byte)(value >> 16), (byte)(value >> 8), (byte)value}, 0, 4);
    }

    static void WriteChunk(Stream stream, string type, byte[] data)
    {
        byte[] typed = new byte[4 + data.Length];
        Encoding.ASCII.GetBytes(type).CopyTo(typed, 0);
        data.CopyTo(typed, 4);
        uint crc = 0xFFFFFFFF;
        foreach (byte value in typed)
        {
            crc ^= value;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
        }
        WriteBigEndian(stream, (uint)data.Length);
        stream.Write(typed, 0, typed.Length);
        WriteBigEndian(stream, ~crc);
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator APNGReplyBecomesATextureOfItsSizeAndPixels()
    {
        // Three columns, two rows; the top row is red, green, blue and the bottom row black, white, yellow.
        byte[] rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 255};
        WebServer.Serve("/cover.png", MakePNG(3, 2, rgba), "image/png", 2, 10);
        var request = new WWW(root + "/cover.png");
        yield return request;

        Assert.IsNull(request.error);
        Texture2D texture = request.texture;
        Assert.AreEqual(3, texture.width);
        Assert.AreEqual(2, texture.height);
        // Rows are stored bottom first: y 0 is the image's last row.
        var expected = new Texture2D(3, 2);
        Color[] top = {Color.red, Color.green, Color.blue};
        Color[] bottom = {Color.black, Color.white, new Color(1, 1, 0, 1)};
        for (int x = 0; x < 3; ++x)
        {
            expected.SetPixel(x, 1, top[x]);
            expected.SetPixel(x, 0, bottom[x]);
        }
        expected.Apply();
        CollectionAssert.AreEqual(expected.EncodeToPNG(), texture.EncodeToPNG());

        Texture2D sealedTexture = request.GetTexture(true);
        Assert.AreEqual(3, sealedTexture.width);
        Assert.Throws<VeltoException>(() => sealedTexture.EncodeToPNG());
        Object.Destroy(texture);
        Object.Destroy(sealedTexture);
        Object.Destroy(expected);
        request.Dispose();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AReplyThatIsNoImageOrNotYetHereGivesThePlaceholderTexture()
    {
        WebServer.Serve("/cover.png", Encoding.UTF8.GetBytes("<html>not found</html>"), "text/html", 1, 0);
        WebServer.Serve("/slow.png", new byte[4000], "image/png", 10, 100);
        var slow = new WWW(root + "/slow.png");
        Texture2D early = slow.texture;
        Assert.IsFalse(slow.isDone);
        Assert.AreEqual(8, early.width);
        Assert.AreEqual(8, early.height);
        slow.Dispose();

        var request = new WWW(root + "/cover.png");
        yield return request;
        Assert.IsNull(request.error);
        Texture2D texture = request.texture;
        Assert.IsNotNull(texture);
        Assert.AreEqual(8, texture.width);
        Assert.AreEqual(8, texture.height);
        // The placeholder is the one that undecodable bytes give everywhere.
        var placeholder = new Texture2D(2, 2);
        Assert.IsFalse(placeholder.LoadImage(request.bytes));
        CollectionAssert.AreEqual(placeholder.EncodeToPNG(), texture.EncodeToPNG());
        Object.Destroy(early);
        Object.Destroy(texture);
        Object.Destroy(placeholder);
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

    // A mono 16-bit WAV at 44100 Hz whose samples are all `level`.
    static byte[] MakeWav(int frames, short level)
    {
        var stream = new MemoryStream();
        var writer = new BinaryWriter(stream);
        writer.Write(Encoding.ASCII.GetBytes("RIFF"));
        writer.Write(36 + frames * 2);
        writer.Write(Encoding.ASCII.GetBytes("WAVEfmt "));
        writer.Write(16);
        writer.Write((short)1);
        writer.Write((short)1);
        writer.Write(44100);
        writer.Write(44100 * 2);
        writer.Write((short)2);
        writer.Write((short)16);
        writer.Write(Encoding.ASCII.GetBytes("data"));
        writer.Write(frames * 2);
        for (int frame = 0; frame < frames; frame++)
            writer.Write(level);
        return stream.ToArray();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AClipStreamsFromADownloadWhileItArrivesAndAnotherPlaysOnceItHasArrived()
    {
        byte[] song = MakeWav(44100 * 2, 8192);
        WebServer.Serve("/song.wav", song, "audio/wav", 20, 20);
        WebServer.Serve("/whole", song, "application/octet-stream", 1, 0);
        var streamed = new WWW(root + "/song.wav");
        var whole = new WWW(root + "/whole");
        AudioClip streamedClip = streamed.GetAudioClip(false, true, AudioType.Unknown);
        AudioClip wholeClip = whole.GetAudioClip(false, false, AudioType.Wav);
        Assert.IsNotNull(streamedClip);
        Assert.IsFalse(wholeClip.isReadyToPlay);
        var source = (AudioSource)new GameObject("Radio").AddComponent(typeof(AudioSource));
        source.clip = streamedClip;
        while (!streamedClip.isReadyToPlay)
            yield return null;
        Assert.AreEqual(44100 * 2, streamedClip.samples);
        Assert.AreEqual(44100, streamedClip.frequency);
        source.Play();
        bool heardWhileArriving = false;
        float[] output = new float[64];
        while (!streamed.isDone)
        {
            yield return null;
            source.GetOutputData(output, 0);
            heardWhileArriving |= output[63] == 0.25f;
        }
        Assert.IsNull(streamed.error);
        Assert.IsTrue(heardWhileArriving);

        yield return whole;
        Assert.IsTrue(wholeClip.isReadyToPlay);
        Assert.AreEqual(44100 * 2, wholeClip.samples);
        float[] data = new float[4];
        wholeClip.GetData(data, 1000);
        Assert.AreEqual(new[] {0.25f, 0.25f, 0.25f, 0.25f}, data);
        source.Stop();
        streamed.Dispose();
        whole.Dispose();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AClipOfATypeThatCannotBeToldOrStreamedIsRefusedAndAnUndecodableOneIsSilent()
    {
        WebServer.Serve("/noise", new byte[] {1, 2, 3, 4, 5, 6, 7, 8}, "application/octet-stream", 1, 0);
        var untyped = new WWW(root + "/noise");
        var tracker = new WWW(root + "/tune.xm");
        var cached = new WWW(root + "/cached.wav", 1, 0);
        int clipsBefore = Object.FindObjectsOfType(typeof(AudioClip)).Length;
        Assert.IsNull(untyped.GetAudioClip(false, true, AudioType.Unknown));
        Assert.IsNull(tracker.GetAudioClip(false, true, AudioType.Unknown));
        Assert.AreEqual(clipsBefore, Object.FindObjectsOfType(typeof(AudioClip)).Length, "a refused clip stays");
        Assert.IsNull(cached.GetAudioClip(false, false, AudioType.Wav));
        AudioClip noise = untyped.GetAudioClip(false, false, AudioType.Wav);
        yield return untyped;
        Assert.IsFalse(noise.isReadyToPlay);
        Assert.AreEqual(0, noise.samples);
        Assert.AreEqual(new[] {
            "Error: Unable to determine the audio type from the URL (" + root + "/noise) . Please specify the type.",
            "Error: Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play.",
            "Error: WWWCached data can only be accessed using the assetBundle property!",
        }, TakeErrors(3));
        Assert.AreEqual(1, heardErrors.Count);
        StringAssert.StartsWith("Error: The sound '" + root + "/noise' cannot be read", heardErrors[0]);
        untyped.Dispose();
        tracker.Dispose();
        cached.Dispose();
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

        // Cut off after the whole bundle: its stream holds all that it declares, yet the request failed.
        var padded = new byte[bundle.Length + 16];
        bundle.CopyTo(padded, 0);
        WebServer.ServeCut("/Whole.bundle", padded, bundle.Length);
        var whole = new WWW(root + "/Whole.bundle");
        while (whole.error == null)
            yield return null;
        StringAssert.Contains("transfer closed with 16 bytes remaining", whole.error);
        Assert.IsNull(whole.assetBundle);
        whole.Dispose();
    }

    // A byte of a cached bundle that changed on disk after its download: the entry is dropped at its next load and the
    // bundle comes from the server again, whole.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ACachedBundleDamagedOnDiskIsDownloadedAgain()
    {
        // A cache of this test program alone: the other tests, and the other build of them, may run at the same time.
        string cacheName = "DamagedCacheTests" + System.Diagnostics.Process.GetCurrentProcess().Id;
        WebServer.UseCache(cacheName);
        Caching.CleanCache();
        try
        {
            string url = root + "/Notes.bundle";
            WebServer.Serve("/Notes.bundle", ReadBundle("Notes.bundle"), "application/octet-stream", 1, 0);
            var download = WWW.DownloadWithCache(url, 4);
            yield return download;
            Assert.IsNull(download.error);
            string mainName = download.assetBundle.mainAsset.name;
            download.assetBundle.Unload(true);
            download.Dispose();

            string cache = Path.Combine(Path.Combine(Application.temporaryCachePath, "VeltoCache"), cacheName);
            string[] entries = Directory.GetDirectories(cache);
            Assert.AreEqual(1, entries.Length);
            string largest = null;
            foreach (string file in Directory.GetFiles(entries[0]))
            {
                if (Path.GetFileName(file) != "__info" && (largest == null || new FileInfo(file).Length > new FileInfo(largest).Length))
                    largest = file;
            }
            byte[] stored = File.ReadAllBytes(largest);
            stored[stored.Length - 1] ^= 0x5a;
            File.WriteAllBytes(largest, stored);

            var again = WWW.DownloadWithCache(url, 4);
            yield return again;
            Assert.IsNull(again.error);
            Assert.IsNotNull(again.assetBundle);
            Assert.AreEqual(mainName, again.assetBundle.mainAsset.name);
            again.assetBundle.Unload(true);
            again.Dispose();
            Assert.AreEqual(2, WebServer.RequestTargets().Length, "downloaded again");
            CollectionAssert.AreNotEqual(stored, File.ReadAllBytes(largest));
        }
        finally
        {
            Caching.CleanCache();
            WebServer.UseCache("Shared");
        }
    }

    // A cached download whose stream fails is tried once more without the cache, and then ends with the stream's error,
    // which reading its bundle reports.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ACachedDownloadWhoseStreamFailsIsTriedOnceMoreWithoutTheCache()
    {
        string cacheName = "RetriedCacheTests" + System.Diagnostics.Process.GetCurrentProcess().Id;
        WebServer.UseCache(cacheName);
        Caching.CleanCache();
        try
        {
            string url = root + "/Notes.bundle";
            WebServer.Serve("/Notes.bundle", ReadBundle("Notes.bundle"), "application/octet-stream", 1, 0);
            var request = new WWW(url, 3, 0x1234);
            yield return request;

            StringAssert.StartsWith("CRC Mismatch. Expected 1234", request.error);
            Assert.AreEqual(2, WebServer.RequestTargets().Length, "tried once more");
            Assert.IsFalse(Caching.IsVersionCached(url, 3));
            heardErrors.Clear();
            Assert.IsNull(request.assetBundle);
            CollectionAssert.Contains(heardErrors, "Error: You are trying to load data from a www stream which had the " +
                                                   "following error when downloading.\n" + request.error);
            request.Dispose();
        }
        finally
        {
            Caching.CleanCache();
            WebServer.UseCache("Shared");
        }
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ACachedBundleLoadsFromTheCacheOnceTheServerIsGone()
    {
        // A cache of this test program alone: the other build of these tests may run at the same time.
        WebServer.UseCache("WebTests" + System.Diagnostics.Process.GetCurrentProcess().Id);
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
            // Each read of the data is refused, once.
            string[] refusal = {"Error: WWWCached data can only be accessed using the assetBundle property!"};
            heardErrors.Clear();
            Assert.IsNull(download.bytes);
            Assert.AreEqual(refusal, TakeErrors(2));
            Assert.IsNull(download.texture);
            Assert.AreEqual(refusal, TakeErrors(2));
            Assert.AreEqual("", download.responseHeadersString);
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
            // A cached download sends nothing up.
            Assert.AreEqual(0.0f, cached.uploadProgress);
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

            Assert.IsTrue(Caching.CleanCache(), "the cache's folder goes");
            Assert.IsFalse(Caching.IsVersionCached(url, 4));
            Assert.IsFalse(Caching.CleanCache(), "then there is nothing to delete");
        }
        finally
        {
            Caching.CleanCache();
            WebServer.UseCache("Shared");
        }
    }
}
}
