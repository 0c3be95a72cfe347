using System.Collections;
using System.IO;
using System.Text;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;

namespace Game.Tests.Screens
{
// Music streamed from the test web server into the player's audio source.
public class StreamingMusicTests : ScreenTest
{
    const int NetworkFrames = 200000;
    const int kRate = 22050;
    GameObject holder;
    StreamingMusicPlayer player;
    string root;

    [SetUp]
    public void SetUp()
    {
        root = WebServer.Start();
    }

    [TearDown]
    public void TearDown()
    {
        if (holder != null)
            Object.DestroyImmediate(holder);
        WebServer.Stop();
    }

    // One level for each channel, held for every frame.
    static byte[] MakeWav(int frames, params short[] levels)
    {
        int channels = levels.Length;
        var stream = new MemoryStream();
        var writer = new BinaryWriter(stream);
        writer.Write(Encoding.ASCII.GetBytes("RIFF"));
        writer.Write(36 + frames * 2 * channels);
        writer.Write(Encoding.ASCII.GetBytes("WAVEfmt "));
        writer.Write(16);
        writer.Write((short)1);
        writer.Write((short)channels);
        writer.Write(kRate);
        writer.Write(kRate * 2 * channels);
        writer.Write((short)(2 * channels));
        writer.Write((short)16);
        writer.Write(Encoding.ASCII.GetBytes("data"));
        writer.Write(frames * 2 * channels);
        for (int frame = 0; frame < frames; frame++)
        {
            foreach (short level in levels)
                writer.Write(level);
        }
        return stream.ToArray();
    }

    void StartPlayer(string path, bool loop)
    {
        holder = new GameObject("Stream");
        holder.SetActive(false);
        holder.AddComponent<AudioSource>();
        player = holder.AddComponent<StreamingMusicPlayer>();
        player.url = root + path;
        player.audioType = (int)AudioType.Unknown;
        player.loop = loop;
        holder.SetActive(true);
    }

    IEnumerable UntilDownloaded()
    {
        foreach (object frame in Wait.Until(() => player.downloaded, "the song downloaded"))
            yield return frame;
        // The stream learns its format from its first bytes, read by the mixer.
        foreach (object frame in Wait.Until(() => player.source.clip.isReadyToPlay, "the stream's format read"))
            yield return frame;
    }

    // Playback waits for some seconds of frames while the file arrives slowly, and always begins by the end. Frames
    // are held to about 10 ms each, so that the file, 5 s on its way, is ready to play long before those seconds have
    // passed and would begin at once without the wait.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ASlowDownloadStartsPlayingLateOrAtItsEnd()
    {
        WebServer.Serve("/slow.wav", MakeWav(kRate * 4, 4096), "audio/wav", 50, 100);
        StartPlayer("/slow.wav", false);
        float start = Time.time;
        float startedAt = -1f;
        bool startedWhileArriving = false;
        for (int frame = 0; frame < NetworkFrames && !player.downloaded; ++frame)
        {
            System.Threading.Thread.Sleep(10);
            yield return null;
            if (startedAt < 0f && player.source.isPlaying)
            {
                startedAt = Time.time;
                startedWhileArriving = !player.downloaded;
            }
        }
        Assert.IsTrue(player.downloaded);
        Assert.IsTrue(player.source.isPlaying);
        if (startedWhileArriving)
            Assert.Greater(startedAt - start, 4.0f);
    }

    // A stream that trickles in (here 400 pieces a quarter second apart, 100 s in all) is let go at its deadline, a
    // shortened grace time plus its length at the least rate, and plays what it has; its connection closes then, not
    // when the trickle would have ended.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AStreamThatTricklesInIsLetGoAtItsDeadline()
    {
        float deadline = ServerConfig.ReplyDeadline;
        ServerConfig.ReplyDeadline = 1.0f;
        try
        {
            VeltoEngine.Testing.Play.CaptureLog();
            WebServer.Serve("/trickle.wav", MakeWav(kRate, 4096), "audio/wav", 400, 250);
            StartPlayer("/trickle.wav", false);
            foreach (object frame in Wait.Until(() => player.downloaded, "the stream let go"))
                yield return frame;
            string[] logged = VeltoEngine.Testing.Play.LoggedMessages();
            Assert.IsTrue(System.Array.Exists(
                              logged, line => line.StartsWith("The download did not come in full within 1.7 s")),
                          string.Join("\n", logged));
            foreach (object frame in Wait.Until(() => WebServer.OpenConnections() == 0,
                                                "the stream's connection closed"))
                yield return frame;
        }
        finally
        {
            ServerConfig.ReplyDeadline = deadline;
        }
    }

    // A player destroyed while its stream still trickles in closes the stream's connection then, not at the deadline
    // nor when the trickle would have ended.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator APlayerDestroyedMidDownloadClosesItsConnection()
    {
        // A deadline past the waits' own limit, so that only the destruction can close the connection.
        float deadline = ServerConfig.ReplyDeadline;
        ServerConfig.ReplyDeadline = 600.0f;
        try
        {
            WebServer.Serve("/trickle.wav", MakeWav(kRate, 4096), "audio/wav", 400, 250);
            StartPlayer("/trickle.wav", false);
            foreach (object frame in Wait.Until(() => WebServer.OpenConnections() == 1, "the stream's connection open"))
                yield return frame;
            Object.Destroy(holder);
            yield return null;
            foreach (object frame in Wait.Until(() => WebServer.OpenConnections() == 0,
                                                "the destroyed stream's connection closed"))
                yield return frame;
        }
        finally
        {
            ServerConfig.ReplyDeadline = deadline;
        }
    }

    // After the download a looping player starts again when the source stops; one that does not loop stays stopped.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator OnlyALoopingPlayerRestartsAStoppedSource()
    {
        WebServer.Serve("/tune.wav", MakeWav(kRate * 4, 4096), "audio/wav", 1, 0);
        foreach (bool loop in new[] { true, false })
        {
            StartPlayer("/tune.wav", loop);
            foreach (object frame in UntilDownloaded())
                yield return frame;
            player.source.Stop();
            yield return null;
            yield return null;
            Assert.AreEqual(loop, player.source.isPlaying, "loop " + loop);
            Object.DestroyImmediate(holder);
        }
    }

    // Exact silence on both channels for more than 3 s of frames counts as stopped: the music starts again, and the
    // silent time starts again from 0.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator SilenceForMoreThanThreeSecondsRestarts()
    {
        WebServer.Serve("/quiet.wav", MakeWav(kRate * 20, 0), "audio/wav", 1, 0);
        StartPlayer("/quiet.wav", true);
        foreach (object frame in UntilDownloaded())
            yield return frame;
        // The first restart may come at any time of the wait above; the next one comes 3 s of silence after it.
        float last = player.source.time;
        var restarts = new System.Collections.Generic.List<float>();
        for (int frame = 0; frame < 3000 && restarts.Count < 2; ++frame)
        {
            yield return null;
            if (player.source.time < last)
                restarts.Add(Time.time);
            last = player.source.time;
        }
        Assert.AreEqual(2, restarts.Count);
        Assert.Greater(restarts[1] - restarts[0], 2.9f);
        Assert.Less(restarts[1] - restarts[0], 3.5f);
    }

    // Music on one channel only is music: for more than the silence limit neither kind restarts it.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator MusicOnOneChannelIsNotSilence()
    {
        var files = new[] { MakeWav(kRate * 12, 0, 4096), MakeWav(kRate * 12, 4096, 0) };
        for (int kind = 0; kind < files.Length; ++kind)
        {
            WebServer.Serve("/half" + kind + ".wav", files[kind], "audio/wav", 1, 0);
            StartPlayer("/half" + kind + ".wav", true);
            foreach (object frame in UntilDownloaded())
                yield return frame;
            float begun = Time.time;
            float last = player.source.time;
            int restarts = 0;
            for (int frame = 0; frame < 5000 && Time.time - begun < 4.5f; ++frame)
            {
                yield return null;
                if (player.source.time < last)
                    ++restarts;
                last = player.source.time;
            }
            Assert.GreaterOrEqual(Time.time - begun, 4.5f, "the wait ran its course");
            Assert.AreEqual(0, restarts, "silent channel " + (kind == 0 ? "left" : "right"));
            Object.DestroyImmediate(holder);
        }
    }
}
}
