using System.Collections;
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
        manager.SetSourcesEnabled(false);
        Assert.IsFalse(manager.musicSource.enabled);
        Assert.IsFalse(manager.GetComponent<AudioListener>().enabled);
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

        manager.PlayJingle(jingle);
        yield return null;
        manager.PlayMusic(other);
        for (int i = 0; i < 60; ++i)
            yield return null;
        Assert.AreSame(other, manager.musicSource.clip);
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
    }
}
}
