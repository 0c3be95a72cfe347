using System;
using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine.Testing;
using VeltoEngineTests;

namespace VeltoEngine.Tests
{
// The level Scripted/Rehearsal loaded on the loading thread, with the collector run to the end, finalizers included,
// in every frame while the load goes on: its fields, the order of its script's messages and waits, and what unloading
// keeps hold as they do for a load within the call.
//
// How many frames a load takes depends on the machine, since the collections stop the loading thread too.
// Writes down the index of each level that was loaded.
public class LevelListener : MonoBehaviour
{
    public readonly List<int> heard = new List<int>();

    void OnLevelWasLoaded(int level)
    {
        heard.Add(level);
    }
}

public class AsynchronousLevelTests
{
    struct Slot
    {
        public int weight;
        public Object asset;
    }

    static Object s_Kept;
    static List<Slot> s_Slots;
    readonly List<Component> survivors = new List<Component>();

    [SetUp]
    public void CollectEveryFrame()
    {
        Stagehand.cues.Clear();
        survivors.Add(Play.AddScript("Collector", typeof(Collector)));
    }

    [TearDown]
    public void LetGo()
    {
        s_Kept = null;
        s_Slots = null;
        foreach (Component survivor in survivors)
        {
            if (survivor)
                Play.DestroyGameObject(survivor);
        }
    }

    // A level added by its index in the build, as by its name, leaves what is already there.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator ALevelAddedByItsIndexKeepsTheObjectsThatAreThere()
    {
        var kept = new GameObject("Kept");
        const int overlay = 2;

        yield return Application.LoadLevelAdditiveAsync(overlay);

        Assert.IsTrue(kept);
        Object.DestroyImmediate(kept);
    }

    [PlayTest(MaxFrames = 5000)]
    public IEnumerator AnAddedLevelKeepsItsFieldsAndSendsItsMessagesInOrder()
    {
        Play.CaptureLog();
        AsyncOperation load = Application.LoadLevelAdditiveAsync("Rehearsal");
        Assert.IsFalse(load.isDone);
        yield return load;
        Stagehand.Cue("Loaded");
        yield return load;
        Stagehand.Cue("Loaded again");
        while (!Stagehand.cues.Exists(cue => cue.StartsWith("Throws ")))
            yield return null;
        yield return null;
        Play.DestroyGameObject((Component)Object.FindObjectOfType(typeof(Stagehand)));

        CheckFields();
        var cues = new Cues();
        Assert.AreEqual(new[] {"Awake", "OnEnable", "Start", "After null", "After seconds", "After fixed step",
                               "After end of frame", "Inner", "After nested", "Throws", "OnDisable", "OnDestroy"},
                        cues.Without("FixedUpdate", "Update", "LateUpdate", "Loaded", "Loaded again", "Inner done"));
        // Start comes at the first delayed-call pass after the load, before the frame's updates; then each frame runs
        // its fixed steps, Update and LateUpdate.
        Assert.AreEqual(cues.FrameOf("Awake"), cues.FrameOf("Start"));
        Assert.That(cues.IndexOf("Start"), Is.LessThan(cues.names.FindIndex(name => name.EndsWith("Update"))));
        for (int frame = cues.FrameOf("Start"); frame <= cues.FrameOf("Throws"); ++frame)
            StringAssert.IsMatch("^(FixedUpdate )*Update LateUpdate$", cues.PassesOf(frame));
        // A finished load goes on in the frame's loading step, before any update pass; a load yielded again once it
        // is done goes on after the next frame's Update.
        int loaded = cues.IndexOf("Loaded");
        for (int i = cues.IndexOf("Awake"); i < loaded; ++i)
        {
            if (cues.frames[i] == cues.frames[loaded])
                Assert.That(cues.names[i], Is.EqualTo("Awake").Or.EqualTo("OnEnable").Or.EqualTo("Start"));
        }
        cues.AssertAfterTheUpdateOfTheNextFrame("Loaded again", "Loaded");
        cues.AssertAfterTheUpdateOfTheNextFrame("After null", "Start");
        // 0.1 s is four frames of 0.025 s.
        Assert.AreEqual("Update", cues.Before("After seconds"));
        Assert.That(cues.FrameOf("After seconds") - cues.FrameOf("After null"), Is.InRange(4, 5));
        Assert.AreEqual("FixedUpdate", cues.Before("After fixed step"));
        Assert.AreEqual("LateUpdate", cues.Before("After end of frame"));
        Assert.AreEqual(cues.FrameOf("After fixed step"), cues.FrameOf("After end of frame"));
        // A nested coroutine runs its first step at once, and its caller goes on in the step in which it ends.
        Assert.AreEqual("After end of frame", cues.Before("Inner"));
        cues.AssertAfterTheUpdateOfTheNextFrame("Inner done", "Inner");
        Assert.AreEqual("Inner done", cues.Before("After nested"));
        // The exception ends the coroutine, and the frame goes on.
        cues.AssertAfterTheUpdateOfTheNextFrame("Throws", "After nested");
        Assert.AreEqual("LateUpdate", cues.After("Throws"));
        Assert.AreEqual(cues.FrameOf("Throws"), cues.FrameAfter("Throws"));
        Assert.That(Play.LoggedMessages(), Has.Some.EqualTo("InvalidOperationException: the curtain stuck"));
        StringAssert.IsMatch(@"VeltoEngineTests\.Stagehand\+<Start>[^ ]*\.MoveNext \(\) \(at [^)]*Stagehand\.cs:" +
                                 Stagehand.ThrowLine + @"\)",
                             Play.LoggedStackTraceOf("the curtain stuck"));
    }

    // The load that replaces the level unloads what nothing refers to. The test's host and collector stay.
    [PlayTest(MaxFrames = 5000)]
    public IEnumerator AReplacingLevelUnloadsOnlyWhatNothingReaches()
    {
        survivors.Add((Component)Object.FindObjectOfType(typeof(TestHost)));
        var listener = (LevelListener)Play.AddScript("Listener", typeof(LevelListener));
        survivors.Add(listener);
        foreach (Component survivor in survivors)
            Object.DontDestroyOnLoad(survivor.gameObject);
        s_Kept = Resources.Load("Menu/Frame");
        s_Slots = new List<Slot> {new Slot {weight = 1}, new Slot {weight = 2, asset = Resources.Load("Texts/Chart")}};
        int kept = s_Kept.GetInstanceID();
        int inList = s_Slots[1].asset.GetInstanceID();
        int forgotten = LoadAndForget("Menu/Button");

        AsyncOperation load = Application.LoadLevelAsync("Rehearsal");
        int frames = 0;
        while (!load.isDone)
        {
            ++frames;
            yield return null;
        }

        Assert.That(frames, Is.GreaterThan(0), "The load finished within the call");
        Assert.IsTrue(Play.IsLoaded(kept));
        Assert.IsTrue(Play.IsLoaded(inList));
        Assert.IsFalse(Play.IsLoaded(forgotten));
        CheckFields();
        // What survived hears of the new level by its index.
        Assert.That(Application.loadedLevel, Is.GreaterThan(0));
        CollectionAssert.AreEqual(new[] {Application.loadedLevel}, listener.heard);
    }

    // The stage hand's script, out of memory once its level is gone, is read again with the level that uses it while
    // the loading thread reads the level's behaviours, which find it there; the script then runs.
    [PlayTest(MaxFrames = 5000)]
    public IEnumerator AScriptOutOfMemoryComesBackWithTheLevelThatUsesIt()
    {
        survivors.Add((Component)Object.FindObjectOfType(typeof(TestHost)));
        foreach (Component survivor in survivors)
            Object.DontDestroyOnLoad(survivor.gameObject);
        yield return Application.LoadLevelAsync("Rehearsal");
        int script = Play.ScriptOf((MonoBehaviour)Object.FindObjectOfType(typeof(Stagehand)));
        Assert.AreNotEqual(0, script);
        yield return Application.LoadLevelAsync("LoosePanel");
        Assert.IsNull(Object.FindObjectOfType(typeof(Stagehand)));
        Play.UnloadFromMemory(script);
        Assert.IsFalse(Play.IsLoaded(script));

        Stagehand.cues.Clear();
        yield return Application.LoadLevelAsync("Rehearsal");
        while (!Stagehand.cues.Exists(cue => cue.StartsWith("After null ")))
            yield return null;
        Assert.AreEqual(new[] {"Awake", "OnEnable", "Start", "After null"},
                        new Cues().Without("FixedUpdate", "Update", "LateUpdate"));
        CheckFields();
    }

    // The text entry of the level that goes is closed: typing after the load reaches no keyboard. The new level's
    // clock starts at the load.
    [PlayTest(MaxFrames = 5000)]
    public IEnumerator ALevelLoadClosesTheOpenKeyboardAndStartsTheLevelsClock()
    {
        for (int frame = 0; frame < 20; ++frame)
            yield return null;
        survivors.Add((Component)Object.FindObjectOfType(typeof(TestHost)));
        foreach (Component survivor in survivors)
            Object.DontDestroyOnLoad(survivor.gameObject);
        TouchScreenKeyboard keyboard = TouchScreenKeyboard.Open("Mo", TouchScreenKeyboardType.Default, false);
        try
        {
            Device.Type("r");
            Assert.AreEqual("Mor", keyboard.text, "open before the load");
            AsyncOperation load = Application.LoadLevelAsync("LoosePanel");
            var times = new List<float> { Time.time };
            for (int frame = 0; frame < 3000 && !load.isDone; ++frame)
            {
                yield return null;
                times.Add(Time.time);
            }
            for (int frame = 0; frame < 3; ++frame)
            {
                yield return null;
                times.Add(Time.time);
            }
            int still = 0;
            for (int i = 1; i < times.Count; ++i)
                still += times[i] == times[i - 1] ? 1 : 0;
            Assert.AreEqual(1, still, "one frame, the first of the new level, starts its clock without a step");
            Device.Type("ik");
            Assert.AreEqual("Mor", keyboard.text, "typing after the load reaches no keyboard");
        }
        finally
        {
            keyboard.Destroy();
        }
    }

    // Made in a method of its own, so that no local of the test refers to the asset.
    static int LoadAndForget(string path)
    {
        return Resources.Load(path).GetInstanceID();
    }

    static void CheckFields()
    {
        var fields = new ScriptFieldTests();
        fields.FindPerformers();
        fields.NumbersTextsAndEnumsArriveAsWritten();
        fields.FieldsLeftOutKeepTheirDefaults();
        fields.OnlyStoredFieldsAreStored();
        fields.EngineValuesArriveAsWritten();
        fields.NestedClassesNestWithTheirArrays();
        fields.ArraysAndListsHoldExactlyTheirElements();
        fields.ReferencesReachObjectsOfThisFileAndOthers();
        fields.CurvesAndGradientsKeepTheirKeys();
    }

    // The stage hand's cues, split into names and frames.
    sealed class Cues
    {
        public readonly List<string> names = new List<string>();
        public readonly List<int> frames = new List<int>();

        public Cues()
        {
            foreach (string cue in Stagehand.cues)
            {
                int split = cue.LastIndexOf(' ');
                names.Add(cue.Substring(0, split));
                frames.Add(int.Parse(cue.Substring(split + 1)));
            }
        }

        public string[] Without(params string[] leftOut)
        {
            return names.FindAll(name => Array.IndexOf(leftOut, name) < 0).ToArray();
        }

        public int IndexOf(string name)
        {
            int index = names.IndexOf(name);
            Assert.That(index, Is.GreaterThanOrEqualTo(0), name + " is missing");
            return index;
        }

        public int FrameOf(string name) { return frames[IndexOf(name)]; }

        // The stage hand's own cue before this one. The test's own come in the same delayed-call pass in either order.
        public string Before(string name)
        {
            int index = IndexOf(name) - 1;
            while (names[index].StartsWith("Loaded"))
                --index;
            return names[index];
        }

        public string After(string name) { return names[IndexOf(name) + 1]; }
        public int FrameAfter(string name) { return frames[IndexOf(name) + 1]; }

        // The update passes that the stage hand was called in during one frame, in order: "FixedUpdate Update ...".
        public string PassesOf(int frame)
        {
            var passes = new List<string>();
            for (int i = 0; i < names.Count; ++i)
            {
                if (frames[i] == frame && names[i].EndsWith("Update"))
                    passes.Add(names[i]);
            }
            return string.Join(" ", passes.ToArray());
        }

        // Waiting for a frame resumes right after that frame's Update pass.
        public void AssertAfterTheUpdateOfTheNextFrame(string resumed, string waited)
        {
            Assert.AreEqual("Update", Before(resumed), resumed);
            Assert.AreEqual(FrameOf(waited) + 1, FrameOf(resumed), resumed);
        }
    }
}
}
