using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Threading;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// The test build holds the levels Title, Stage, Overlay, Rehearsal, Showcase, the game's Examples and two panel scenes.
public class ApplicationTests
{
    const int LevelCount = 8;

    [Test]
    public void TheBuildsLevelsAreKnownByIndexAndName()
    {
        Assert.AreEqual(LevelCount, Application.levelCount);
        Assert.AreEqual(0, Application.loadedLevel);
        Assert.AreEqual("Title", Application.loadedLevelName);
        Assert.IsTrue(Application.CanStreamedLevelBeLoaded("Stage"));
        Assert.IsTrue(Application.CanStreamedLevelBeLoaded("stage"), "a level's name in any case");
        Assert.IsFalse(Application.CanStreamedLevelBeLoaded("Nowhere"));
        Assert.IsTrue(Application.CanStreamedLevelBeLoaded(LevelCount - 1));
        Assert.IsFalse(Application.CanStreamedLevelBeLoaded(LevelCount));
    }

    [TestCase(0, ExpectedResult = 1f)]
    [TestCase(LevelCount - 1, ExpectedResult = 1f)]
    [TestCase(LevelCount, ExpectedResult = 0f)]
    [TestCase(-1, ExpectedResult = 0f)]
    public float StreamProgressIsCompleteForEveryLevelOfTheBuild(int index)
    {
        return Application.GetStreamProgressForLevel(index);
    }

    // Nothing streams: a level asked for by name is complete whether the build holds it or not.
    [TestCase("Stage")]
    [TestCase("Nowhere")]
    public void StreamProgressByNameIsAlwaysComplete(string name)
    {
        Assert.AreEqual(1f, Application.GetStreamProgressForLevel(name));
    }

    [Test]
    public void ALevelTheBuildDoesNotHoldGivesNoOperation()
    {
        Play.CaptureLog();

        Assert.IsNull(Application.LoadLevelAsync("Nowhere"));
        Assert.IsNull(Application.LoadLevelAsync(LevelCount));
        Assert.IsTrue(Array.Exists(Play.LoggedMessages(), m => m.Contains("Level 'Nowhere' (-1) couldn't be loaded")));
    }

    [Test]
    public void ThePlayerReportsItselfAsAHandheldPlayer()
    {
        Assert.AreEqual(8, (int)Application.platform);
        Assert.IsFalse(Application.isEditor);
        Assert.IsTrue(Application.isPlayer);
        Assert.IsFalse(Application.isWebPlayer);
        Assert.IsTrue(Application.isPlaying);
        Assert.AreEqual("4.2.0f4", Application.veltoVersion);
        Assert.IsFalse(Application.webSecurityEnabled);
        Assert.AreEqual("", Application.webSecurityHostUrl);
        Assert.AreEqual(0, Application.streamedBytes);
    }

    // The engine's version as one number, and the build's, which is the version it was built with.
    [Test]
    public void VersionsReadAsNumbers()
    {
        Func<string, object[], object> call = (name, arguments) =>
            typeof(Application).GetMethod(name, BindingFlags.Static | BindingFlags.NonPublic).Invoke(null, arguments);
        Assert.AreEqual(0x04208004, call("GetNumericVeltoVersion", new object[] {"4.2.0f4"}));
        Assert.AreEqual(0x04208004, call("GetBuildVeltoVersion", null));
    }

    [Test]
    public void SettingsReadBackAsSet()
    {
        int rate = Application.targetFrameRate;
        bool background = Application.runInBackground;
        ThreadPriority priority = Application.backgroundLoadingPriority;
        try
        {
            Application.targetFrameRate = 30;
            Application.runInBackground = !background;
            Application.backgroundLoadingPriority = ThreadPriority.Low;

            Assert.AreEqual(30, Application.targetFrameRate);
            Assert.AreEqual(!background, Application.runInBackground);
            Assert.AreEqual(ThreadPriority.Low, Application.backgroundLoadingPriority);
        }
        finally
        {
            Application.targetFrameRate = rate;
            Application.runInBackground = background;
            Application.backgroundLoadingPriority = priority;
        }
    }

    [Test]
    public void TheFoldersAreAbsolutePaths()
    {
        foreach (string folder in new[] {Application.dataPath, Application.persistentDataPath,
                                         Application.temporaryCachePath})
            StringAssert.StartsWith("/", folder);
        Assert.AreEqual(System.IO.Path.Combine(Application.dataPath, "Raw"), Application.streamingAssetsPath);
    }

    // No host page sets them here.
    [Test]
    public void TheHostsTextsAreEmpty()
    {
        Assert.AreEqual("", Application.srcValue);
        Assert.AreEqual("", Application.absoluteURL);
    }

    [TestCase("a()", ExpectedResult = "External Call: a();")]
    [TestCase("a();", ExpectedResult = "External Call: a();")]
    public string ExternalEvalEndsTheScriptWithOneSemicolon(string script)
    {
        Play.CaptureLog();
        Application.ExternalEval(script);
        return Array.Find(Play.LoggedMessages(), m => m.StartsWith("External Call"));
    }

    [Test]
    public void ExternalCallWritesTheCallAsText()
    {
        Play.CaptureLog();

        Application.ExternalCall("show", "note", 3, true);

        Assert.Contains("External Call: show(\"note\",3,true);", Play.LoggedMessages());
    }

    [Test]
    public void AScreenshotNameThatLeavesTheDocumentsFolderIsRefused()
    {
        Play.CaptureLog();

        Application.CaptureScreenshot("../outside.png");

        Assert.IsTrue(Array.Exists(Play.LoggedMessages(), m => m.Contains("../outside.png")));
    }

    [Test]
    public void AnAuthorizationIsGrantedAsItIsAsked()
    {
        AsyncOperation request = Application.RequestUserAuthorization(UserAuthorization.Microphone);

        Assert.IsTrue(request.isDone);
        Assert.IsTrue(Application.HasUserAuthorization(UserAuthorization.Microphone));
    }
}

public class LogCallbackTests
{
    readonly List<string> heard = new List<string>();

    void Hear(string message, string stackTrace, LogType type)
    {
        heard.Add(type + ": " + message);
    }

    [TearDown]
    public void StopListening()
    {
        Application.RegisterLogCallback(null);
    }

    [Test]
    public void TheCallbackHearsEachLevelOfScriptMessage()
    {
        Application.RegisterLogCallback(Hear);

        Debug.Log("tap");
        Debug.LogWarning("late");
        Debug.LogError("miss");
        Debug.Log(null);
        Debug.LogError(null);

        Assert.AreEqual(new[] {"Log: tap", "Warning: late", "Error: miss", "Log: Null", "Error: Null"}, heard.ToArray());
    }

    // With a context the overloads log at the same levels; a message that is not a string is logged as its
    // ToString.
    [Test]
    public void TheOverloadsWithAContextHearTheSameLevels()
    {
        var context = new GameObject("Context");
        Application.RegisterLogCallback(Hear);

        Debug.Log("tap", context);
        Debug.LogWarning("late", context);
        Debug.LogError("miss", context);
        Debug.Log(null, context);
        Debug.Log(new Beat(3));
        Debug.LogException(new InvalidOperationException("broken"), context);
        Object.DestroyImmediate(context);

        Assert.AreEqual(6, heard.Count);
        Assert.AreEqual(new[] {"Log: tap", "Warning: late", "Error: miss", "Log: Null", "Log: beat 3"},
                        heard.GetRange(0, 5).ToArray());
        StringAssert.StartsWith("Exception: InvalidOperationException: broken", heard[5]);
    }

    class Beat
    {
        readonly int number;

        public Beat(int number)
        {
            this.number = number;
        }

        public override string ToString()
        {
            return "beat " + number;
        }
    }

    [Test]
    public void RegisteringNullStopsTheCallback()
    {
        Application.RegisterLogCallback(Hear);
        Debug.Log("first");

        Application.RegisterLogCallback(null);
        Debug.Log("second");

        Assert.AreEqual(new[] {"Log: first"}, heard.ToArray());
    }

    [Test]
    public void OnlyAThreadedCallbackHearsAnotherThread()
    {
        Application.RegisterLogCallback(Hear);
        InternalCallProbe.LogFromNativeThread("far");

        Application.RegisterLogCallbackThreaded(Hear);
        InternalCallProbe.LogFromNativeThread("near");
        InternalCallProbe.LogFromNativeThread("nearer");

        Assert.AreEqual(new[] {"Log: near", "Log: nearer"}, heard.ToArray());
    }

    [Test]
    public void AnExceptionIsLoggedAsOne()
    {
        Application.RegisterLogCallback(Hear);

        Debug.LogException(new InvalidOperationException("broken"));

        Assert.AreEqual(1, heard.Count);
        StringAssert.StartsWith("Exception: InvalidOperationException: broken", heard[0]);
    }
}

// Counts how often a threaded log callback hears one text, on whichever thread; the native tests of thread attachment
// listen with it.
public static class ThreadedLogListener
{
    static string s_Text;
    static int s_Heard;

    public static void Listen(string text)
    {
        s_Text = text;
        Interlocked.Exchange(ref s_Heard, 0);
        Application.RegisterLogCallbackThreaded(Hear);
    }

    public static void Stop()
    {
        Application.RegisterLogCallback(null);
    }

    public static int Heard()
    {
        return Interlocked.CompareExchange(ref s_Heard, 0, 0);
    }

    static void Hear(string message, string stackTrace, LogType type)
    {
        if (message == s_Text)
            Interlocked.Increment(ref s_Heard);
    }
}

public class DebugTests
{
    [Test]
    public void AWarningOrAnErrorWithContextOfNullRaises()
    {
        Play.CaptureLog();

        Assert.Throws<NullReferenceException>(() => Debug.LogWarning(null));
        Assert.Throws<NullReferenceException>(() => Debug.LogWarning(null, null));
        Assert.Throws<NullReferenceException>(() => Debug.LogError(null, null));
        Assert.IsEmpty(Play.LoggedMessages());
    }

    [Test]
    public void LinesAndBreaksDoNothing()
    {
        Play.CaptureLog();

        Debug.DrawLine(Vector3.zero, Vector3.one);
        Debug.DrawLine(Vector3.zero, Vector3.one, Color.red);
        Debug.Break();

        Assert.IsEmpty(Play.LoggedMessages());
    }

    // The test data stores no flag, so it is a debug build; a build that stores false is not one.
    [Test]
    public void TheDebugBuildFlagIsTheBuildSettingsOne()
    {
        Assert.IsTrue(Debug.isDebugBuild);
        try
        {
            InternalCallProbe.SetDebugBuild(false);
            Assert.IsFalse(Debug.isDebugBuild);
        }
        finally
        {
            InternalCallProbe.SetDebugBuild(true);
        }
        Assert.IsTrue(Debug.isDebugBuild);
    }

}

// Asking the user for what scripts may use.
public class UserAuthorizationTests
{
    static IEnumerator Tap(float x, float y)
    {
        Device.Touch(0, TouchPhase.Began, x, y);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, x, y);
        yield return null;
        yield return null;
    }

    static MonoBehaviour FindDialog()
    {
        foreach (MonoBehaviour behaviour in Object.FindObjectsOfType(typeof(MonoBehaviour)))
        {
            if (behaviour.GetType().Name == "UserAuthorizationDialog")
                return behaviour;
        }
        return null;
    }

    // The dialog's buttons, in the middle of a 420 x 180 window in the middle of the screen.
    static Vector2 DialogButton(bool allow)
    {
        float left = (Screen.width - 420f) / 2, top = (Screen.height - 180f) / 2;
        return new Vector2(left + (allow ? 16 : 32 + 186) + 93, top + 180 - 60 + 22);
    }

    [PlayTest(MaxFrames = 60)]
    public IEnumerator ARequestForWhatIsNotAllowedAsksTheUserWhoAllowsOrDenies()
    {
        Play.CaptureLog();
        Assert.IsTrue(Application.HasUserAuthorization(UserAuthorization.WebCam | UserAuthorization.Microphone));
        Assert.IsFalse(Application.HasUserAuthorization(UserAuthorization.WebCam | (UserAuthorization)4), "every bit");
        Assert.IsTrue(Application.RequestUserAuthorization(UserAuthorization.WebCam).isDone, "allowed from the start");
        yield return null;
        Assert.IsNull(FindDialog());

        UserAuthorization other = (UserAuthorization)4;
        AsyncOperation asked = Application.RequestUserAuthorization(other);
        Assert.IsFalse(asked.isDone);
        Assert.AreEqual(other, RequestedModes(), "what the dialog names");
        Assert.IsTrue(Application.RequestUserAuthorization((UserAuthorization)8).isDone, "refused while one is open");
        Assert.AreEqual(other, RequestedModes());
        Assert.IsTrue(Array.Exists(Play.LoggedMessages(), m => m == "A RequestUserAuthorization is already pending."));
        bool resumed = false;
        string heard = "";
        MonoBehaviour waiter = GuiScript.Add(() => heard += Event.current.type + " ");
        waiter.StartCoroutine(WaitFor(asked, () => resumed = true));
        yield return null;
        yield return null;
        MonoBehaviour dialog = FindDialog();
        Assert.IsNotNull(dialog, "the dialog shows while the request is open");
        Assert.AreEqual("", dialog.gameObject.name);

        heard = "";
        yield return waiter.StartCoroutine(Tap(10, 10));
        Assert.AreEqual("", heard, "while the dialog is open no other script hears an event, not even a repaint");
        Vector2 allow = DialogButton(true);
        yield return waiter.StartCoroutine(Tap(allow.x, allow.y));
        Assert.IsTrue(asked.isDone);
        Assert.IsTrue(resumed, "the coroutine that waited went on");
        Assert.IsTrue(Application.HasUserAuthorization(other));
        Assert.AreEqual((UserAuthorization)0, RequestedModes());
        yield return null;
        Assert.IsNull(FindDialog(), "gone once answered");
        StringAssert.Contains("Repaint", heard, "and then hears them again");

        UserAuthorization third = (UserAuthorization)8;
        AsyncOperation denied = Application.RequestUserAuthorization(third);
        yield return null;
        yield return null;
        Vector2 deny = DialogButton(false);
        yield return waiter.StartCoroutine(Tap(deny.x, deny.y));
        Assert.IsTrue(denied.isDone);
        Assert.IsFalse(Application.HasUserAuthorization(third));
        Assert.IsTrue(Application.HasUserAuthorization(other | UserAuthorization.WebCam), "what was allowed stays");
    }

    // An open request is an operation that only one coroutine may wait for: a second is told so and goes on in the
    // next frame, while the first waits for the answer.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator ASecondCoroutineYieldingAnOpenRequestGoesOnInTheNextFrame()
    {
        Play.CaptureLog();
        AsyncOperation asked = Application.RequestUserAuthorization((UserAuthorization)16);
        Assert.IsFalse(asked.isDone);
        bool first = false;
        int second = -1;
        MonoBehaviour waiter = GuiScript.Add(() => { });
        waiter.StartCoroutine(WaitFor(asked, () => first = true));
        int started = Play.frame;
        waiter.StartCoroutine(WaitFor(asked, () => second = Play.frame));
        Assert.That(Play.LoggedMessages(),
                    Has.Some.EqualTo("This asynchronous operation is already being yielded from another coroutine. " +
                                     "An asynchronous operation can only be yielded once."));
        yield return null;
        yield return null;
        Assert.AreEqual(started + 1, second);
        Assert.IsFalse(first);

        Vector2 allow = DialogButton(true);
        yield return waiter.StartCoroutine(Tap(allow.x, allow.y));
        Assert.IsTrue(asked.isDone);
        Assert.IsTrue(first, "the first went on with the answer");
    }

    // A coroutine stopped while it waits for an open request gives the request up: another may wait for it then.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator AStoppedCoroutineGivesUpTheRequestItWaitedFor()
    {
        Play.CaptureLog();
        AsyncOperation asked = Application.RequestUserAuthorization((UserAuthorization)32);
        bool stoppedResumed = false;
        bool keptResumed = false;
        var stopped = (Waiter)Play.AddScript("Stopped", typeof(Waiter));
        stopped.StartCoroutine(WaitFor(asked, () => stoppedResumed = true));
        yield return null;
        Play.SetActive(stopped, false);
        MonoBehaviour waiter = GuiScript.Add(() => { });
        waiter.StartCoroutine(WaitFor(asked, () => keptResumed = true));
        yield return null;
        yield return null;
        Assert.That(Play.LoggedMessages(), Has.None.StartsWith("This asynchronous operation is already being yielded"));
        Assert.IsFalse(keptResumed, "it waits for the answer");

        Vector2 allow = DialogButton(true);
        yield return waiter.StartCoroutine(Tap(allow.x, allow.y));
        Assert.IsTrue(asked.isDone);
        Assert.IsTrue(keptResumed, "the second went on with the answer");
        Assert.IsFalse(stoppedResumed);
    }

    // The modes of the open request, as the dialog reads them.
    static UserAuthorization RequestedModes()
    {
        PropertyInfo mode = typeof(Application).GetProperty("userAuthorizationRequestMode",
                                                            BindingFlags.NonPublic | BindingFlags.Static);
        return (UserAuthorization)mode.GetValue(null, null);
    }

    static IEnumerator WaitFor(AsyncOperation operation, Action done)
    {
        yield return operation;
        done();
    }
}
}
