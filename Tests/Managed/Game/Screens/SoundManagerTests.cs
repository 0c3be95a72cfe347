using System.Collections;
using System.IO;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;

namespace Game.Tests.Screens
{
// The menu music through the real mixer (which advances without a sound card) and, for songs, the server client
// against the test web server in a fresh installation.
public class SoundManagerTests : ScreenTest
{
    GameSoundManager manager;
    AudioClip menu;
    AudioClip other;

    static AudioClip Silence(string name, float seconds)
    {
        return AudioClip.Create(name, (int)(44100 * seconds), 1, 44100, false, false);
    }

    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
        menu = Silence("Menu", 20f);
        other = Silence("Other", 20f);
        var holder = new GameObject("Sound");
        holder.SetActive(false);
        manager = holder.AddComponent<GameSoundManager>();
        manager.musicSource = holder.AddComponent<AudioSource>();
        manager.effectSource = holder.AddComponent<AudioSource>();
        manager.defaultClip = menu;
        manager.musicSource.volume = 0.7f;
    }

    [TearDown]
    public void TearDown()
    {
        foreach (GameSoundManager each in Object.FindObjectsOfType(typeof(GameSoundManager)))
            Object.DestroyImmediate(each.gameObject);
        TextTableLoader.Forget();
        Server.GameData.Close();
    }

    IEnumerable Wake()
    {
        manager.gameObject.SetActive(true);
        yield return null;
    }

    // Playing the clip that plays goes on; a second manager goes at once; a saved volume of -1 keeps the scene's.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator TheSameMusicGoesOnAndOneManagerStays()
    {
        foreach (object frame in Wake())
            yield return frame;
        Assert.AreSame(manager, GameSoundManager.Instance);
        Assert.IsNotNull(manager.GetComponent<AudioListener>());
        Assert.AreEqual(0.7f, manager.GetMusicVolume(), 1e-6, "never set");
        manager.PlayDefaultMusic();
        Assert.IsTrue(manager.IsMusicPlaying());
        for (int i = 0; i < 5; ++i)
            yield return null;
        int played = manager.musicSource.timeSamples;
        Assert.Greater(played, 0);
        manager.PlayMusic(menu);
        Assert.GreaterOrEqual(manager.musicSource.timeSamples, played, "not restarted");

        var copy = new GameObject("Copy").AddComponent<GameSoundManager>();
        Assert.AreSame(manager, GameSoundManager.Instance, "the copy never stands in");
        yield return null;
        Assert.IsTrue(copy == null);
        Assert.AreSame(manager, GameSoundManager.Instance);
    }

    [PlayTest(MaxFrames = 10)]
    public IEnumerator ASavedVolumeOfNoneMutes()
    {
        SaveData.SetMusicVolume(0f);
        foreach (object frame in Wake())
            yield return frame;
        Assert.AreEqual(0f, manager.GetMusicVolume());
        manager.SetMusicVolume(0.25f);
        Assert.AreEqual(0.25f, manager.GetMusicVolume());
        manager.SetSourcesEnabled(false);
        Assert.IsFalse(manager.musicSource.enabled);
        Assert.IsFalse(manager.GetComponent<AudioListener>().enabled);
    }

    // A scene with a listener of its own keeps it as the only one.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AManagerAddsNoListenerWhereTheSceneHasOne()
    {
        var ears = new GameObject("Ears").AddComponent<AudioListener>();
        try
        {
            foreach (object frame in Wake())
                yield return frame;
            Assert.IsNull(manager.GetComponent<AudioListener>());
        }
        finally
        {
            Object.DestroyImmediate(ears.gameObject);
        }
    }

    // A jingle plays once and the music starts again from its start; music that takes over meanwhile stays, looping.
    [PlayTest(MaxFrames = 300)]
    public IEnumerator AJingleGivesBackTheMusicUnlessOtherMusicTookOver()
    {
        foreach (object frame in Wake())
            yield return frame;
        manager.PlayDefaultMusic();
        yield return null;
        AudioClip jingle = Silence("Jingle", 0.2f);
        manager.PlayJingle(jingle);
        Assert.AreSame(jingle, manager.musicSource.clip);
        for (int frame = 0; frame < 120 && manager.musicSource.clip == jingle; ++frame)
            yield return null;
        Assert.AreSame(menu, manager.musicSource.clip);
        Assert.IsTrue(manager.IsMusicPlaying());
        Assert.Less(manager.musicSource.time, 0.2f, "from its beginning");

        // The music given back loops.
        for (int i = 0; i < 20; ++i)
            yield return null;
        manager.PlayJingle(jingle);
        yield return null;
        AudioClip shortMusic = Silence("Short", 0.2f);
        manager.PlayMusic(shortMusic);
        for (int i = 0; i < 60; ++i)
            yield return null;
        Assert.AreSame(shortMusic, manager.musicSource.clip);
        Assert.IsTrue(manager.IsMusicPlaying(), "the music that took over loops");
    }

    // A short music given back after a jingle loops past its end.
    [PlayTest(MaxFrames = 300)]
    public IEnumerator TheMusicGivenBackLoops()
    {
        foreach (object frame in Wake())
            yield return frame;
        manager.PlayMusic(Silence("Short", 0.2f));
        manager.PlayJingle(Silence("Jingle", 0.1f));
        for (int frame = 0; frame < 120 && manager.musicSource.clip.name == "Jingle"; ++frame)
            yield return null;
        Assert.AreEqual("Short", manager.musicSource.clip.name);
        for (int frame = 0; frame < 40; ++frame)
            yield return null;
        Assert.IsTrue(manager.IsMusicPlaying(), "past its end");

        // Over looping music a jingle still plays once.
        manager.PlayJingle(Silence("Jingle", 0.1f));
        for (int frame = 0; frame < 120 && manager.musicSource.clip.name == "Jingle"; ++frame)
            yield return null;
        Assert.AreEqual("Short", manager.musicSource.clip.name);
    }

    // Each scene mode switches the sources and picks the music; a scene without a manager only warns.
    [PlayTest(MaxFrames = 20000)]
    public IEnumerator ASceneSaysWhichMusicItWants()
    {
        foreach (object frame in Wake())
            yield return frame;
        var scene = new GameObject("Scene");
        scene.SetActive(false);
        var setting = scene.AddComponent<SceneMusicSetting>();
        object[,] modes = { { SceneMusicMode.Silent, false, false }, { SceneMusicMode.Default, true, true },
                            { SceneMusicMode.Silent, false, true }, { SceneMusicMode.ServerSong, true, true } };
        for (int row = 0; row < modes.GetLength(0); ++row)
        {
            if (row == 2)
                manager.PlayMusic(other);
            setting.mode = (SceneMusicMode)modes[row, 0];
            var started = (GameObject)Object.Instantiate(scene);
            started.SetActive(true);
            yield return null;
            string mode = setting.mode.ToString();
            bool enabled = (bool)modes[row, 1];
            Assert.AreEqual(enabled, manager.musicSource.enabled, mode);
            Assert.AreEqual(enabled, manager.effectSource.enabled, mode);
            Assert.AreEqual(enabled, manager.GetComponent<AudioListener>().enabled, mode);
            if ((bool)modes[row, 2])
                Assert.AreSame(enabled ? menu : other, manager.musicSource.clip, mode + ": no player, so the default");
            else
                Assert.IsNull(manager.musicSource.clip, mode);
            Object.DestroyImmediate(started);
        }

        // The profile's song: the sources come back, and with no player to ask about the default music plays.
        manager.SetSourcesEnabled(false);
        manager.StopMusic();
        setting.mode = SceneMusicMode.ProfileSong;
        var profiled = (GameObject)Object.Instantiate(scene);
        profiled.SetActive(true);
        yield return null;
        Assert.IsTrue(manager.musicSource.enabled && manager.effectSource.enabled, "ProfileSong");
        foreach (object frame in Wait.Until(() => manager.IsMusicPlaying(), "the music of the profile's song"))
            yield return frame;
        Assert.AreSame(menu, manager.musicSource.clip);
        Object.DestroyImmediate(profiled);

        Object.DestroyImmediate(manager.gameObject);
        setting.mode = SceneMusicMode.Default;
        Play.CaptureLog();
        scene.SetActive(true);
        yield return null;
        Assert.That(Play.LoggedMessages(), Has.Some.Contains(GameSoundManager.NoManagerLine));
        Assert.IsEmpty(Object.FindObjectsOfType(typeof(GameSoundManager)), "the scene makes none");
        Object.DestroyImmediate(scene);
    }

    // The manager outlives a change of scene.
    [PlayTest(MaxFrames = 6400)]
    public IEnumerator TheManagerOutlivesASceneChange()
    {
        Object.DontDestroyOnLoad(((Component)Object.FindObjectOfType(typeof(TestHost))).gameObject);
        foreach (object frame in Wake())
            yield return frame;
        var marker = new GameObject("Marker");
        Application.LoadLevel("LoosePanel");
        for (int frame = 0; frame < 6000 && marker != null; ++frame)
        {
            System.Threading.Thread.Sleep(10);
            yield return null;
        }
        Assert.IsTrue(marker == null, "the scene changed");
        Assert.IsTrue(manager != null, "the manager stays");
    }

    // The effect restarts its source; without sources every call is harmless; with no manager anywhere one is made.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator EffectsAndAManagerWithoutSources()
    {
        foreach (object frame in Wake())
            yield return frame;
        manager.PlayEffect(menu);
        yield return null;
        yield return null;
        Assert.Greater(manager.effectSource.timeSamples, 0);
        manager.PlayEffect(menu);
        Assert.AreSame(menu, manager.effectSource.clip);
        Assert.IsTrue(manager.effectSource.isPlaying);
        Assert.AreEqual(0, manager.effectSource.timeSamples, "from its start");
        Assert.IsFalse(manager.IsMusicPlaying(), "the music source is left alone");

        Object.DestroyImmediate(manager.gameObject);
        GameSoundManager made = GameSoundManager.Instance;
        Assert.AreEqual(GameSoundManager.ObjectName, made.gameObject.name);
        Assert.AreSame(made, GameSoundManager.Instance);
        made.PlayDefaultMusic();
        made.PlayEffect(menu);
        made.SetMusicVolume(0.5f);
        made.PlayJingle(menu);
        Assert.AreEqual(0f, made.GetMusicVolume());
        Assert.IsFalse(made.IsMusicPlaying());
    }

    // The profile's leader card names a song: an owned one is played (after the song list), one not owned gives the
    // saved menu song, and a failed reply the default music.
    [PlayTest]
    public IEnumerator TheProfileSongComesFromTheLeaderCard()
    {
        foreach (object frame in Wake())
            yield return frame;
        SaveData.SetPlayerId("P1");
        // Each profile fetched, not answered from the reply cache.
        ServerConfig.CacheDisabled = true;
        TextTableLoader.Instance.IsLoaded = true;
        Server.GameData.Serve("api/card", "{\"cardId\":101,\"songId\":2}");
        Server.GameData.Serve("api/songs", "[{\"name\":\"Other\",\"songId\":9}]");
        string[] profiles = { "{\"cards\":[{\"uid\":1,\"cardId\":101}],\"leaderUid\":1,\"songs\":[{\"songId\":2}]}",
                              "{\"cards\":[{\"uid\":1,\"cardId\":101}],\"leaderUid\":1,\"songs\":[{\"songId\":3}]}",
                              "{\"cards\":[{\"uid\":1,\"cardId\":101}],\"leaderUid\":4,\"songs\":[{\"songId\":2}]}" };
        int[] played = { 2, 5, 5 };
        SaveData.SetMenuMusicId(5);
        for (int row = 0; row < profiles.Length; ++row)
        {
            Server.GameData.Serve("api/profile", profiles[row]);
            manager.songId = 0;
            manager.cachedOnly = true;
            int asked = WebServer.RequestTargets().Length;
            manager.PlayProfileSong();
            // The song list lacks the song, so the default music ends each chain.
            foreach (object frame in Wait.Until(() => manager.IsMusicPlaying(), "the music of profile " + row))
                yield return frame;
            Assert.AreEqual(played[row], manager.songId, "profile " + row);
            Assert.IsFalse(manager.cachedOnly, "profile " + row);
            string[] targets = WebServer.RequestTargets();
            StringAssert.StartsWith("/api/profile?player=P1", targets[asked], "profile " + row);
            Assert.AreEqual(row == 2 ? 0 : 1, targets.Skip(asked).Count(t => t.StartsWith("/api/card?id=101&")),
                            "profile " + row);
            Assert.AreEqual("/api/songs?platform=2", targets[targets.Length - 1], "profile " + row);
            manager.StopMusic();
        }

        WebServer.ServeStatus("/api/profile", 500, new byte[0]);
        manager.PlayMusic(other);
        manager.StopMusic();
        int before = WebServer.RequestTargets().Length;
        manager.PlayProfileSong();
        foreach (object frame in Wait.Until(() => manager.IsMusicPlaying(), "the music after a failed profile"))
            yield return frame;
        Assert.AreSame(menu, manager.musicSource.clip);
        CollectionAssert.AreEqual(new[] { "/api/profile?player=P1&view=m" },
                                  WebServer.RequestTargets().Skip(before).ToArray(), "straight to the default");

        // A failed card reply too ends in the default music.
        WebServer.ServeStatus("/api/profile", 200, System.Text.Encoding.UTF8.GetBytes(profiles[0]));
        WebServer.ServeStatus("/api/card", 500, new byte[0]);
        manager.PlayMusic(other);
        manager.StopMusic();
        manager.PlayProfileSong();
        foreach (object frame in Wait.Until(() => manager.IsMusicPlaying(), "the music after a failed card"))
            yield return frame;
        Assert.AreSame(menu, manager.musicSource.clip);
    }

    // A song asked for before the player's tables have loaded waits for them, then is fetched from the asset server
    // and heard.
    [PlayTest]
    public IEnumerator ASongIsHeardOnceThePlayersTablesHaveLoaded()
    {
        foreach (object frame in Wake())
            yield return frame;
        SaveData.SetPlayerId("P1");
        WebServer.UseCache("SoundManagerTests" + System.Diagnostics.Process.GetCurrentProcess().Id);
        Caching.CleanCache();
        try
        {
            string bundles = Path.Combine(Application.dataPath, "Bundles");
            WebServer.Serve(BundleRoute(AssetDownloader.PlayerPath, "player=P1&platform=2"),
                            File.ReadAllBytes(Path.Combine(bundles, "player.bundle")), "application/octet-stream", 1, 0);
            WebServer.Serve(BundleRoute(AssetDownloader.SoundPath, "player=P1&id=3&platform=2"),
                            File.ReadAllBytes(Path.Combine(Path.Combine(bundles, "Scripted"), "Song.bundle")),
                            "application/octet-stream", 1, 0);
            Server.GameData.Serve("api/songs", "[{\"name\":\"Note\",\"songId\":3,\"soundVersion\":1}]");
            manager.PlaySong(3, false);
            Assert.IsFalse(TextTableLoader.Instance.IsLoaded);
            foreach (object frame in Wait.Until(() => manager.IsMusicPlaying(), "the song's sound"))
                yield return frame;
            Assert.AreEqual("beat", manager.musicSource.clip.name);
            string[] targets = WebServer.RequestTargets();
            Assert.Less(System.Array.FindIndex(targets, t => t.StartsWith("/bundles/" + AssetDownloader.PlayerPath)),
                        System.Array.IndexOf(targets, "/api/songs?platform=2"), "the tables first");
        }
        finally
        {
            Server.GameData.Forget(AssetDownloader.Instance);
            Caching.CleanCache();
            WebServer.UseCache("Shared");
        }
    }

    static string BundleRoute(string path, string query)
    {
        return "/bundles/" + path + "/" + GameAssetBundleLoader.HashedBundleName(path, query);
    }

    // Without a player the server's choice is the default music at once; a song that must be downloaded already
    // falls back to it after the song list, and nothing is downloaded.
    [PlayTest]
    public IEnumerator ServerSongsFallBackToTheDefaultMusic()
    {
        foreach (object frame in Wake())
            yield return frame;
        manager.PlayServerSong();
        Assert.AreSame(menu, manager.musicSource.clip);
        Assert.IsTrue(manager.IsMusicPlaying());
        manager.StopMusic();
        // No menu song saved: the default music at once.
        manager.PlayMenuSong();
        Assert.IsTrue(manager.IsMusicPlaying());
        manager.StopMusic();

        SaveData.SetPlayerId("P1");
        TextTableLoader.Instance.IsLoaded = true;
        Server.GameData.Serve("api/music", "{\"songId\":7}");
        Server.GameData.Serve("api/songs", "[{\"name\":\"Fresh\",\"songId\":7,\"soundVersion\":3}]");
        manager.PlayServerSong();
        // Two replies come first.
        foreach (object frame in Wait.Until(() => manager.IsMusicPlaying(), "the music after the song list"))
            yield return frame;
        Assert.AreEqual(7, manager.songId);
        Assert.IsTrue(manager.cachedOnly);
        Assert.AreSame(menu, manager.musicSource.clip);
        CollectionAssert.AreEqual(new[] { "/api/music?platform=2&player=P1", "/api/songs?platform=2" },
                                  WebServer.RequestTargets());

        // A failed choice is the default music.
        WebServer.ServeStatus("/api/music", 500, new byte[0]);
        manager.PlayMusic(other);
        manager.StopMusic();
        manager.PlayServerSong();
        foreach (object frame in Wait.Until(() => manager.IsMusicPlaying(), "the music after a failed choice"))
            yield return frame;
        Assert.AreSame(menu, manager.musicSource.clip);

        // A song whose download fails ends in the default music too.
        manager.PlayMusic(other);
        manager.StopMusic();
        manager.PlaySong(7, false);
        foreach (object frame in Wait.Until(() => manager.IsMusicPlaying(), "the music after a failed download"))
            yield return frame;
        Assert.AreSame(menu, manager.musicSource.clip);
        Server.GameData.Forget(AssetDownloader.Instance);
    }
}
}
