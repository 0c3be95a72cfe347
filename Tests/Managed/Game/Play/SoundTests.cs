using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// The song clock and the pools of hit sounds, played through the real mixer (which advances without a sound card).
public class SoundTests
{
    static AudioClip Silence(string name, int seconds)
    {
        return AudioClip.Create(name, 44100 * seconds, 1, 44100, false, false);
    }

    static MusicPlayer MakePlayer()
    {
        var player = new GameObject("Music").AddComponent<MusicPlayer>();
        player.source = player.gameObject.AddComponent<AudioSource>();
        return player;
    }

    [Test]
    public void TheClockIsTheSamplePositionAndStartsWhereItWasSet()
    {
        MusicPlayer player = MakePlayer();
        Assert.AreEqual(0f, player.GetSongTime(), "no clip yet");
        player.SetStartTime(12.5f);
        VeltoEngine.Testing.Play.CaptureLog();
        Assert.AreEqual(20f, player.PlayClip(Silence("Song", 20), false), 1e-4);
        CollectionAssert.Contains(VeltoEngine.Testing.Play.LoggedMessages(), MusicPlayer.PlayLogText + 20f);
        Assert.AreEqual(12.5f, player.GetStartTime());
        Assert.AreEqual(12.5f, player.GetSongTime(), 1e-4);
        Assert.AreEqual(551250, player.source.timeSamples, "12.5 s of 44.1 kHz");
        Assert.IsTrue(player.IsPlaying());
        Assert.AreEqual(string.Empty, player.clipPath);
        // A new start while it plays moves the song there; a stop takes it back to its beginning.
        player.SetStartTime(5f);
        Assert.AreEqual(5f, player.GetSongTime(), 1e-4);
        player.Stop();
        Assert.IsFalse(player.IsPlaying());
        Assert.AreEqual(0f, player.GetSongTime());
        // The clock goes by the clip's own rate.
        player.SetStartTime(0.5f);
        player.PlayClip(AudioClip.Create("Slow", 22050 * 4, 1, 22050, false, false), false);
        Assert.AreEqual(11025, player.source.timeSamples);
        Assert.AreEqual(0.5f, player.GetSongTime(), 1e-4);
        Object.DestroyImmediate(player.gameObject);
    }

    [Test]
    public void AMissingClipPlaysNothingAndLastsNoTime()
    {
        MusicPlayer player = MakePlayer();
        VeltoEngine.Testing.Play.CaptureLog();
        Assert.AreEqual(0f, player.PlayPath("Songs/none-such", true));
        CollectionAssert.Contains(VeltoEngine.Testing.Play.LoggedMessages(),
                                  MusicPlayer.MissingClipText + "Songs/none-such");
        Assert.AreEqual("Songs/none-such", player.clipPath);
        Assert.IsTrue(player.destroyWhenDone);
        Assert.IsFalse(player.IsPlaying());
        Assert.AreEqual(0f, player.PlayClip(null, false));
        Assert.AreEqual(string.Empty, player.clipPath);
        Object.DestroyImmediate(player.gameObject);
    }

    [PlayTest(MaxFrames = 40)]
    public IEnumerator PausingHoldsTheClockAndResumingGoesOnFromThere()
    {
        MusicPlayer player = MakePlayer();
        player.PlayClip(Silence("Song", 10), false);
        for (int i = 0; i < 6; ++i)
            yield return null;
        float before = player.GetSongTime();
        Assert.Greater(before, 0.05f, "the mixer advanced the song");
        player.SetPaused(true);
        float paused = player.GetSongTime();
        Assert.AreEqual(before, paused, 0.05f, "held where it was");
        for (int i = 0; i < 6; ++i)
            yield return null;
        Assert.AreEqual(paused, player.GetSongTime(), 0.002f, "paused");
        Assert.IsFalse(player.IsPlaying());
        player.SetPaused(false);
        for (int i = 0; i < 6; ++i)
            yield return null;
        Assert.Greater(player.GetSongTime(), paused, "resumed");
        Assert.Less(player.GetSongTime(), paused + 1f, "resumed, not restarted past the pause");
        Object.Destroy(player.gameObject);
    }

    // A player asked to go when its clip is done is destroyed once the clip has had time to play; one not asked
    // stays. Its volume is its source's.
    [PlayTest(MaxFrames = 120)]
    public IEnumerator APlayerAskedToGoIsDestroyedWhenItsClipIsDone()
    {
        MusicPlayer going = MakePlayer();
        MusicPlayer staying = MakePlayer();
        try
        {
            staying.SetVolume(0.25f);
            Assert.AreEqual(0.25f, staying.source.volume);
            Assert.AreEqual(0.25f, staying.GetVolume());
            var clip = AudioClip.Create("Short", 4410, 1, 44100, false, false);
            going.PlayClip(clip, true);
            staying.PlayClip(clip, false);
            yield return null;
            Assert.IsTrue(going != null, "not before the clip is done");
            // Four frames of 0.025 s make the clip's length; one more for the end of the frame.
            for (int i = 0; i < 5 && going != null; ++i)
                yield return null;
            Assert.IsTrue(going == null, "gone after its 0.1 s");
            Assert.IsTrue(staying != null);
        }
        finally
        {
            Object.DestroyImmediate(staying.gameObject);
            if (going != null)
                Object.DestroyImmediate(going.gameObject);
        }
    }

    // The sound player is one across scenes: a second copy takes its object away with it.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator ASecondSoundPlayerRemovesItsObject()
    {
        SoundEffectPlayer sounds = SoundEffectPlayer.Instance;
        var second = new GameObject("SecondSounds");
        try
        {
            second.AddComponent<SoundEffectPlayer>();
            yield return null;
            Assert.IsTrue(second == null, "the copy's object is gone");
            Assert.AreSame(sounds, SoundEffectPlayer.Instance);
        }
        finally
        {
            if (second != null)
                Object.DestroyImmediate(second);
        }
    }

    // With none left, the first sound player to wake is the one; a second that wakes after it removes its object.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheFirstSoundPlayerToWakeIsTheOne()
    {
        Object.DestroyImmediate(SoundEffectPlayer.Instance.gameObject);
        var first = new GameObject("FirstSounds");
        var second = new GameObject("SecondSounds");
        try
        {
            first.AddComponent<SoundEffectPlayer>();
            second.AddComponent<SoundEffectPlayer>();
            yield return null;
            Assert.IsTrue(first != null && second == null);
            Assert.AreSame(first.GetComponent<SoundEffectPlayer>(), SoundEffectPlayer.Instance);
        }
        finally
        {
            if (second != null)
                Object.DestroyImmediate(second);
        }
    }

    // A pool entry without its list gives no source and says so; releasing passes it by. A source that is let go is
    // destroyed.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AnEntryWithoutAListGivesNoSourceAndReleasedSourcesAreDestroyed()
    {
        SoundEffectPlayer sounds = SoundEffectPlayer.Instance;
        AudioClip broken = Silence("Broken", 1);
        sounds.pools[broken] = null;
        VeltoEngine.Testing.Play.CaptureLog();
        Assert.IsNull(sounds.GetSource(broken));
        CollectionAssert.Contains(VeltoEngine.Testing.Play.LoggedMessages(),
                                  broken + SoundEffectPlayer.MissingPoolText);
        AudioSource idle = sounds.GetSource(Silence("Idle", 1));
        sounds.ReleaseIdleSources();
        sounds.pools.Remove(broken);
        yield return null;
        Assert.IsTrue(idle == null, "the released source is destroyed");
    }

    [Test]
    public void AClipGetsANewSourceOnlyWhileAllOfItsSourcesPlay()
    {
        SoundEffectPlayer sounds = SoundEffectPlayer.Instance;
        Assert.AreSame(sounds, SoundEffectPlayer.Instance);
        AudioClip clip = Silence("Tap", 1);
        AudioSource first = sounds.GetSource(clip);
        Assert.AreSame(clip, first.clip);
        first.Play();
        AudioSource second = sounds.GetSource(clip);
        Assert.AreNotSame(first, second, "the first one plays");
        first.Stop();
        Assert.AreSame(first, sounds.GetSource(clip), "the first is idle again");
        Assert.IsNull(sounds.GetSource(null));

        AudioSource third = sounds.GetSource(clip);
        third.Play();
        second.Play();
        AudioSource idle = sounds.GetSource(clip);
        Assert.AreEqual(3, sounds.pools[clip].Count);
        sounds.ReleaseIdleSources();
        Assert.AreEqual(2, sounds.pools[clip].Count, "the idle one is released");
        Assert.IsFalse(sounds.pools[clip].Contains(idle));
        second.Stop();
        third.Stop();
        sounds.ReleaseIdleSources();
        Assert.AreEqual(0, sounds.pools[clip].Count);
        Assert.IsTrue(sounds.pools.ContainsKey(clip), "the entry stays");
    }

    [PlayTest(MaxFrames = 120)]
    public IEnumerator AFadeStepsTheVolumeDownThenStopsAndRestoresIt()
    {
        SoundEffectPlayer sounds = SoundEffectPlayer.Instance;
        AudioSource source = sounds.GetSource(Silence("Hold", 5));
        source.volume = 0.8f;
        source.Play();
        sounds.FadeOut(source, 0.1f);
        sounds.FadeOut(source, 5f);
        Assert.AreEqual(1, sounds.fadingSources.Count, "a second fade of the same source is ignored");
        Assert.AreEqual(0.8f, source.volume, 1e-6, "the first step keeps the full volume");
        var volumes = new System.Collections.Generic.List<float>();
        while (sounds.fadingSources.Contains(source))
        {
            if (volumes.Count == 0 || volumes[volumes.Count - 1] != source.volume)
                volumes.Add(source.volume);
            yield return null;
        }
        Assert.IsFalse(source.isPlaying);
        Assert.AreEqual(0.8f, source.volume, 1e-6, "ready for reuse");
        string steps = string.Join(" ", volumes.ConvertAll(v => v.ToString()).ToArray());
        Assert.GreaterOrEqual(volumes.Count, 4, "stepped down: " + steps);
        Assert.AreEqual(0.64f, volumes[1], 1e-4, "a step every fiftieth of a second: " + steps);
        for (int i = 1; i < volumes.Count; ++i)
            Assert.Less(volumes[i], volumes[i - 1]);
        sounds.FadeOut(source, 0.1f);
        Assert.AreEqual(0, sounds.fadingSources.Count, "a source that does not play does not fade");
        sounds.FadeOut(null, 0.1f);
        Assert.AreEqual(0, sounds.fadingSources.Count, "nor does a missing one");

        // A fade of two steps stops where its time reaches its length, after the full and the half volume.
        source.Play();
        sounds.FadeOut(source, 0.04f);
        volumes.Clear();
        while (sounds.fadingSources.Contains(source))
        {
            if (volumes.Count == 0 || volumes[volumes.Count - 1] != source.volume)
                volumes.Add(source.volume);
            yield return null;
        }
        CollectionAssert.AreEqual(new[] { 0.8f, 0.4f }, volumes);
    }
}
}
