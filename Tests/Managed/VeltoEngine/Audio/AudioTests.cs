using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Threading;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace VeltoEngineTests
{
// Halves what the sources of its game object play, or throws. Called on the sound's thread.
public class HalvingFilter : MonoBehaviour
{
    public volatile int calls;
    public volatile int channelsSeen;
    public volatile bool throws;
    // Each array the filter was given, by its length.
    public readonly Dictionary<int, List<float[]>> arrays = new Dictionary<int, List<float[]>>();

    void OnAudioFilterRead(float[] data, int channels)
    {
        calls++;
        channelsSeen = channels;
        lock (arrays)
        {
            if (!arrays.ContainsKey(data.Length))
                arrays[data.Length] = new List<float[]>();
            if (!arrays[data.Length].Exists(seen => ReferenceEquals(seen, data)))
                arrays[data.Length].Add(data);
        }
        if (throws)
            throw new InvalidOperationException("broken filter");
        for (int index = 0; index < data.Length; index++)
            data[index] *= 0.5f;
    }
}

[TestFixture]
public class AudioTests
{
    readonly List<string> heard = new List<string>();

    void Hear(string message, string stackTrace, LogType type)
    {
        heard.Add(type + ": " + message);
    }

    [SetUp]
    public void Listen()
    {
        Application.RegisterLogCallback(Hear);
    }

    [TearDown]
    public void StopListening()
    {
        Application.RegisterLogCallback(null);
    }

    static AudioSource MakeSource()
    {
        return (AudioSource)new GameObject("Speaker").AddComponent(typeof(AudioSource));
    }

    [Test]
    public void AClipMadeByScriptKeepsItsFormatAndItsData()
    {
        AudioClip clip = AudioClip.Create("Beep", 100, 2, 22050, false, false);

        Assert.AreEqual(100, clip.samples);
        Assert.AreEqual(2, clip.channels);
        Assert.AreEqual(22050, clip.frequency);
        Assert.AreEqual(100f / 22050f, clip.length, 1e-6f);
        Assert.IsTrue(clip.isReadyToPlay);
        clip.SetData(new[] {0.25f, -0.5f, 1f, 0.75f}, 98);
        // Ten samples on two channels are five frames: two were written, three lie past the end.
        float[] read = new float[10];
        clip.GetData(read, 97);
        Assert.AreEqual(new[] {0f, 0f, 0.25f, -0.5f, 1f, 0.75f, 0f, 0f, 0f, 0f}, read);

        clip.SetData(new float[8], 98);
        Assert.AreEqual(new[] {"Warning: Data too long to fit the audioclip: Beep. 2 sample(s) discarded"},
                        heard.ToArray());
    }

    [Test]
    public void AStreamedClipRefusesSetDataAndANullNameIsRefused()
    {
        AudioClip clip = AudioClip.Create("Radio", 10, 1, 44100, false, true);
        Assert.AreEqual(new[] {10, 1, 44100}, new[] {clip.samples, clip.channels, clip.frequency});
        clip.SetData(new float[4], 0);
        Assert.AreEqual(new[] {"Error: Cannot set data on streamed sample"}, heard.ToArray());
        Assert.Throws<NullReferenceException>(() => AudioClip.Create(null, 10, 1, 44100, false, false));
    }

    [Test]
    public void AReaderCallbackFillsTheClipAndOneThatThrowsLeavesSilence()
    {
        int calls = 0;
        AudioClip clip = AudioClip.Create("Ramp", 5000, 1, 44100, false, false, data => {
            calls++;
            for (int index = 0; index < data.Length; index++)
                data[index] = 0.5f;
            if (calls == 2)
                throw new InvalidOperationException("broken generator");
        });

        float[] read = new float[5000];
        clip.GetData(read, 0);
        Assert.AreEqual(2, calls);
        Assert.AreEqual(0.5f, read[0]);
        Assert.AreEqual(0.5f, read[4095]);
        Assert.AreEqual(0f, read[4096]);
        Assert.AreEqual(0f, read[4999]);
        Assert.AreEqual(1, heard.FindAll(line => line.Contains("broken generator")).Count);
    }

    // The stream's reader runs on a thread of its own: these are written there and read here.
    volatile bool readerThrows;
    volatile int lastPosition = -1;

    [PlayTest]
    public IEnumerator AStreamedClipIsReadAsItPlaysAndAReaderThatThrowsGivesSilence()
    {
        Play.CaptureLog();
        AudioClip clip = AudioClip.Create("Generator", 44100 * 4, 1, 44100, false, true, data => {
            for (int index = 0; index < data.Length; index++)
                data[index] = 0.25f;
            if (readerThrows)
                throw new InvalidOperationException("broken generator");
        }, position => lastPosition = position);
        Assert.AreEqual(44100 * 4, clip.samples);
        Assert.IsTrue(clip.isReadyToPlay);
        AudioSource source = MakeSource();
        source.clip = clip;
        source.Play();
        for (int frame = 0; frame < 10; frame++)
            yield return null;
        float[] output = new float[512];
        source.GetOutputData(output, 0);
        Assert.AreEqual(0.25f, output[0]);
        Assert.AreEqual(0.25f, output[511]);

        // After a seek the stream reads again from there, and a reader that throws leaves no old samples behind.
        readerThrows = true;
        source.time = 2f;
        for (int frame = 0; frame < 10; frame++)
            yield return null;
        Thread.MemoryBarrier();
        Assert.AreEqual(88200, lastPosition);
        source.GetOutputData(output, 0);
        Assert.AreEqual(new float[512], output);
        Assert.IsTrue(source.isPlaying);
        source.Stop();
        Assert.That(Play.LoggedMessages(), Has.Some.Contains("broken generator"));
    }

    // Without a position callback a seek of a streamed clip reaches no script, and nothing goes wrong.
    [PlayTest]
    public IEnumerator AStreamedClipWithoutAPositionCallbackSeeksQuietly()
    {
        Play.CaptureLog();
        AudioClip clip = AudioClip.Create("Hum", 44100 * 4, 1, 44100, false, true, data => {
            for (int index = 0; index < data.Length; index++)
                data[index] = 0.25f;
        });
        AudioSource source = MakeSource();
        source.clip = clip;
        source.Play();
        for (int frame = 0; frame < 4; frame++)
            yield return null;
        source.time = 2f;
        for (int frame = 0; frame < 6; frame++)
            yield return null;
        float[] output = new float[512];
        source.GetOutputData(output, 0);
        Assert.AreEqual(0.25f, output[511]);
        source.Stop();
        Assert.IsEmpty(Play.LoggedMessages());
    }

    [PlayTest]
    public IEnumerator AFilterScriptChangesWhatItsSourcesPlayWhileItIsEnabled()
    {
        float[] level = new float[44100];
        for (int index = 0; index < level.Length; index++)
            level[index] = 0.5f;
        AudioClip clip = AudioClip.Create("Level", level.Length, 1, 44100, false, false);
        clip.SetData(level, 0);
        AudioSource source = MakeSource();
        var filter = (HalvingFilter)source.gameObject.AddComponent(typeof(HalvingFilter));
        source.clip = clip;
        source.loop = true;
        source.Play();
        float[] output = new float[256];
        for (int frame = 0; frame < 5; frame++)
            yield return null;
        source.GetOutputData(output, 1);
        Assert.AreEqual(0.25f, output[0]);
        Assert.AreEqual(0.25f, output[255]);
        Assert.Greater(filter.calls, 0);
        Assert.AreEqual(2, filter.channelsSeen);
        // The frames mixed each frame are no power of two, yet the filter sees only blocks of a power of two frames,
        // at most 512, each length in one array made before the sound's thread needed it.
        lock (filter.arrays)
        {
            Assert.Greater(filter.arrays.Count, 1);
            foreach (KeyValuePair<int, List<float[]>> seen in filter.arrays)
            {
                int frames = seen.Key / 2;
                Assert.IsTrue(frames >= 1 && frames <= 512 && (frames & (frames - 1)) == 0, "length " + seen.Key);
                Assert.AreEqual(1, seen.Value.Count, "arrays of length " + seen.Key);
            }
        }

        // Disabled, it is no longer called; a filter that throws gives silence.
        filter.enabled = false;
        for (int frame = 0; frame < 5; frame++)
            yield return null;
        int calls = filter.calls;
        source.GetOutputData(output, 0);
        Assert.AreEqual(0.5f, output[255]);
        filter.throws = true;
        filter.enabled = true;
        for (int frame = 0; frame < 5; frame++)
            yield return null;
        Assert.Greater(filter.calls, calls);
        source.GetOutputData(output, 0);
        Assert.AreEqual(new float[256], output);
        Assert.IsTrue(heard.Exists(line => line.Contains("broken filter")));
        source.Stop();
    }

    [Test]
    public void ASourcePlaysAClipAndRefusesPitchesThatAreNotNumbers()
    {
        AudioSource source = MakeSource();
        AudioClip clip = AudioClip.Create("Tone", 44100, 1, 44100, false, false);
        source.clip = clip;
        Assert.AreEqual(clip, source.clip);
        source.volume = 0.5f;
        Assert.AreEqual(0.5f, source.volume);
        source.loop = true;
        source.playOnAwake = false;

        source.Play();
        Assert.AreEqual(44100, AudioSettings.outputSampleRate);
        source.pitch = float.PositiveInfinity;
        source.pitch = float.NaN;
        source.Play(4410);
        source.PlayOneShot(null, 1f);
        source.Pause();
        source.Stop();
        source.clip = null;
        Assert.IsNull(source.clip);

        Assert.AreEqual(new[] {
            "Warning: Attempt to set pitch to infinite value from script ignored!",
            "Warning: Attempt to set pitch to NaN value from script ignored!",
            "Warning: Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
        }, heard.ToArray());
    }

    // A clip of `frames` frames on two channels at 44100 Hz, each channel at its own level.
    static AudioClip Levels(string name, int frames, float left, float right)
    {
        AudioClip clip = AudioClip.Create(name, frames, 2, 44100, false, false);
        float[] data = new float[frames * 2];
        for (int frame = 0; frame < frames; frame++)
        {
            data[frame * 2] = left;
            data[frame * 2 + 1] = right;
        }
        clip.SetData(data, 0);
        return clip;
    }

    // Each channel is heard at the source's volume; the position moves at the pitch's pace from the end of the delay,
    // pausing keeps it and stopping forgets it.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator ASourcesOutputAndPositionFollowItsVolumePitchAndDelay()
    {
        AudioClip clip = Levels("Stereo", 44100 * 4, 0.5f, -0.25f);
        AudioSource plain = MakeSource();
        AudioSource fast = MakeSource();
        AudioSource late = MakeSource();
        foreach (AudioSource each in new[] {plain, fast, late})
            each.clip = clip;
        plain.volume = 0.5f;
        fast.pitch = 2f;
        fast.pitch = float.NaN;
        fast.pitch = float.PositiveInfinity;
        plain.Play();
        fast.Play();
        late.Play(4410);
        Assert.IsTrue(plain.isPlaying);
        for (int frame = 0; frame < 8; frame++)
            yield return null;

        float[] output = new float[256];
        plain.GetOutputData(output, 0);
        Assert.AreEqual(0.25f, output[255]);
        plain.GetOutputData(output, 1);
        Assert.AreEqual(-0.125f, output[255]);
        int played = plain.timeSamples;
        Assert.Greater(played, 4410);
        Assert.AreEqual(played / 44100f, plain.time, 1e-6f);
        Assert.AreEqual(2 * played, fast.timeSamples, 2);
        Assert.AreEqual(played - 4410, late.timeSamples, 2);

        float before = plain.time;
        plain.Pause();
        Assert.IsFalse(plain.isPlaying);
        yield return null;
        yield return null;
        Assert.AreEqual(before, plain.time);
        plain.Play();
        yield return null;
        yield return null;
        Assert.IsTrue(plain.isPlaying);
        Assert.Greater(plain.time, before);
        plain.Stop();
        Assert.IsFalse(plain.isPlaying);
        Assert.AreEqual(0f, plain.time);
        plain.time = 0.5f;
        Assert.AreEqual(0.5f, plain.time);
        Assert.AreEqual(22050, plain.timeSamples);
        fast.Stop();
        late.Stop();
    }

    // A short clip ends unless it loops; a source that plays on awake starts when its game object first comes on.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AShortClipEndsUnlessItLoopsAndPlayOnAwakeStartsASource()
    {
        AudioClip blip = Levels("Blip", 441, 0.5f, 0.5f);
        AudioSource once = MakeSource();
        AudioSource looped = MakeSource();
        once.clip = blip;
        looped.clip = blip;
        looped.loop = true;
        once.Play();
        looped.Play();

        var eager = new GameObject("Eager");
        var quiet = new GameObject("Quiet");
        eager.SetActive(false);
        quiet.SetActive(false);
        var awakes = (AudioSource)eager.AddComponent(typeof(AudioSource));
        var waits = (AudioSource)quiet.AddComponent(typeof(AudioSource));
        awakes.clip = blip;
        waits.clip = blip;
        awakes.loop = true;
        waits.loop = true;
        awakes.playOnAwake = true;
        waits.playOnAwake = false;
        eager.SetActive(true);
        quiet.SetActive(true);
        for (int frame = 0; frame < 5; frame++)
            yield return null;

        Assert.IsFalse(once.isPlaying);
        Assert.IsTrue(looped.isPlaying);
        Assert.IsTrue(awakes.isPlaying);
        Assert.IsFalse(waits.isPlaying);
        looped.Stop();
        awakes.Stop();
    }

    // The samples of a recording of the mix: two channels of 32-bit floats in the WAV file's data chunk.
    static float[] ReadRecording(string path)
    {
        byte[] bytes = File.ReadAllBytes(path);
        for (int at = 12; at + 8 <= bytes.Length;)
        {
            string chunk = Encoding.ASCII.GetString(bytes, at, 4);
            int size = BitConverter.ToInt32(bytes, at + 4);
            if (chunk == "data")
            {
                var samples = new float[Math.Min(size, bytes.Length - at - 8) / 4];
                Buffer.BlockCopy(bytes, at + 8, samples, 0, samples.Length * 4);
                return samples;
            }
            at += 8 + size + (size & 1);
        }
        return new float[0];
    }

    // A one-shot is mixed beside the source's own voice, at the source's volume times its scale; without a clip
    // nothing is heard.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AOneShotIsHeardAtTheSourcesVolumeTimesItsScale()
    {
        AudioClip shot = Levels("Shot", 44100, 0.5f, -0.5f);
        AudioSource source = MakeSource();
        source.volume = 0.5f;
        string path = Path.Combine(Path.GetTempPath(), "one-shot-" + Guid.NewGuid().ToString("N") + ".wav");
        Assert.IsTrue(Play.RecordSound(path));
        source.PlayOneShot(null, 1f);
        yield return null;
        yield return null;
        source.PlayOneShot(shot, 0.5f);
        for (int frame = 0; frame < 4; frame++)
            yield return null;
        Play.RecordSound("/dev/null");

        float[] mixed = ReadRecording(path);
        File.Delete(path);
        Assert.Greater(mixed.Length, 4410 * 2);
        Assert.AreEqual(0f, mixed[0], "nothing before the one-shot");
        float left = 0f;
        float right = 0f;
        for (int index = 0; index + 1 < mixed.Length; index += 2)
        {
            left = Math.Max(left, mixed[index]);
            right = Math.Min(right, mixed[index + 1]);
        }
        Assert.AreEqual(0.125f, left);
        Assert.AreEqual(-0.125f, right);
        Assert.IsFalse(source.isPlaying, "a one-shot leaves the source's own voice alone");
    }

    // The spectrum is of the channel asked for, through the window asked for.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheSpectrumIsOfTheChannelAndWindowAskedFor()
    {
        const int kFrames = 44100;
        AudioClip clip = AudioClip.Create("Tone", kFrames, 2, 44100, false, false);
        float[] data = new float[kFrames * 2];
        for (int frame = 0; frame < kFrames; frame++)
            data[frame * 2] = 0.5f * (float)Math.Sin(2.0 * Math.PI * 1000.3 * frame / 44100.0);
        clip.SetData(data, 0);
        AudioSource source = MakeSource();
        source.clip = clip;
        source.Play();
        for (int frame = 0; frame < 5; frame++)
            yield return null;

        float[] rectangular = new float[256];
        float[] blackman = new float[256];
        float[] right = new float[256];
        source.GetSpectrumData(rectangular, 0, FFTWindow.Rectangular);
        source.GetSpectrumData(blackman, 0, FFTWindow.BlackmanHarris);
        source.GetSpectrumData(right, 1, FFTWindow.Rectangular);
        Assert.Greater(Mathf.Max(rectangular), 0.01f);
        Assert.AreNotEqual(rectangular, blackman);
        Assert.AreEqual(new float[256], right);
        source.Stop();
    }

    [Test]
    public void ASpectrumOfAnOddLengthIsRefusedAndASilentSourceIsZeros()
    {
        AudioSource source = MakeSource();
        float[] output = new float[256];
        output[3] = 1f;
        source.GetOutputData(output, 0);
        Assert.AreEqual(new float[256], output);
        source.GetSpectrumData(new float[100], 0, FFTWindow.Hanning);
        Assert.AreEqual(1, heard.Count);
    }
}
}
