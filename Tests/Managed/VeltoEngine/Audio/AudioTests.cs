using System;
using System.Collections;
using System.Collections.Generic;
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
            if (calls == 2)
                throw new InvalidOperationException("broken generator");
            for (int index = 0; index < data.Length; index++)
                data[index] = 0.5f;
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
        AudioClip clip = AudioClip.Create("Generator", 44100 * 4, 1, 44100, false, true, data => {
            if (readerThrows)
                throw new InvalidOperationException("broken generator");
            for (int index = 0; index < data.Length; index++)
                data[index] = 0.25f;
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
