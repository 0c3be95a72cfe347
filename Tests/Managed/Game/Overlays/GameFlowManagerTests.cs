using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;

namespace Game.Tests.Overlays
{
// Hears the dialog's answers as a screen would.
public class AnswerReceiver : MonoBehaviour
{
    public List<string> heard = new List<string>();

    void OnDialogAccepted() { heard.Add("1"); }
    void OnDialogDeclined() { heard.Add("2"); }
    void OnDialogThirdChoice() { heard.Add("3"); }
    void OnDialogFourthChoice() { heard.Add("4"); }
}

// The dialog over failed replies, downloads and questions: the buttons of each kind and what its answers do.
public class GameFlowManagerTests
{
    GameFlowManager dialog;

    [SetUp]
    public void SetUp()
    {
        dialog = OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = OverlayTests.AddLabel(dialog);
        // Titles no message or code contains.
        dialog.defaultTitle = "Trouble";
        dialog.fallbackTitle = "Heads-up";
        dialog.buttonsA = new GameObject("A");
        dialog.buttonsB = new GameObject("B");
        dialog.buttonsC1 = new GameObject("C1");
        dialog.buttonsC2 = new GameObject("C2");
        dialog.buttonsD1 = new GameObject("D1");
        dialog.buttonsD2 = new GameObject("D2");
    }

    [TearDown]
    public void TearDown()
    {
        foreach (GameObject group in Groups())
            Object.DestroyImmediate(group);
        Object.DestroyImmediate(dialog.gameObject);
    }

    GameObject[] Groups()
    {
        return new[] { dialog.buttonsA, dialog.buttonsB, dialog.buttonsC1, dialog.buttonsC2, dialog.buttonsD1,
                       dialog.buttonsD2 };
    }

    string ShownGroups()
    {
        var shown = new List<string>();
        foreach (GameObject group in Groups())
        {
            if (group != null && group.activeSelf)
                shown.Add(group.name);
        }
        return string.Join(" ", shown.ToArray());
    }

    static MorikAPIResponse Failed(MorikErrorHandleType handling, ApiErrorCode code, PendingRequest pending = null)
    {
        var reply = new MusicList();
        reply.SetResult(false, "It failed", code, handling, pending);
        return reply;
    }

    [Test]
    public void EachHandlingShowsItsKindAndButtons()
    {
        var cases = new[] {
            new { handling = MorikErrorHandleType.None, kind = DialogKind.Message, groups = "A" },
            new { handling = MorikErrorHandleType.ShowMessage, kind = DialogKind.Message, groups = "A" },
            new { handling = MorikErrorHandleType.Retry, kind = DialogKind.Retry, groups = "C1 C2" },
            new { handling = MorikErrorHandleType.ReturnToTitle, kind = DialogKind.ReturnToTitle, groups = "A" },
            new { handling = MorikErrorHandleType.ReloadScene, kind = DialogKind.ReloadScene, groups = "C1 C2" },
            new { handling = MorikErrorHandleType.QuitApplication, kind = DialogKind.Quit, groups = "A" },
            new { handling = (MorikErrorHandleType)7, kind = DialogKind.Message, groups = "A" },
        };
        foreach (var each in cases)
        {
            GameFlowManager.ShowApiError(Failed(each.handling, ApiErrorCode.ServerError));
            Assert.AreEqual(each.kind, dialog.kind, each.handling.ToString());
            Assert.AreEqual(each.groups, ShownGroups(), each.handling.ToString());
            Assert.IsTrue(dialog.titleOnSecond);
            StringAssert.EndsWith("It\u00A0failed\nCode:\u00A0ServerError", dialog.messageLabel.text);
            StringAssert.Contains(dialog.defaultTitle, dialog.messageLabel.text);
        }
        var stalled = new PendingRequest("http://unused.invalid/", null, null, false, new MusicList(), null);
        GameFlowManager.ShowApiError(Failed(MorikErrorHandleType.Retry, ApiErrorCode.ServerError, stalled));
        Assert.AreSame(stalled, dialog.pendingRequest);

        var download = new GameAssetBundleLoader.Result { message = "No bundle", errorCode = 25000,
                                                          handleType = (int)MorikErrorHandleType.ReturnToTitle };
        GameFlowManager.ShowDownloadError(download);
        Assert.AreEqual(DialogKind.ReturnToTitle, dialog.kind);
        Assert.AreSame(download, dialog.pendingDownload);
        Assert.IsNull(dialog.pendingRequest, "each show replaces the whole answer state");
        Assert.IsTrue(dialog.titleOnSecond, "a failed download is an error dialog too");
        StringAssert.EndsWith("Code:\u00A025000", dialog.messageLabel.text);
        StringAssert.Contains(dialog.defaultTitle, dialog.messageLabel.text);

        GameFlowManager.ShowWithHandling("Try again", MorikErrorHandleType.Retry);
        Assert.AreEqual("C1 C2", ShownGroups());
        Assert.IsTrue(dialog.titleOnSecond, "a text with a handling is an error dialog too");
        Assert.IsNull(dialog.pendingDownload);
        StringAssert.Contains(dialog.defaultTitle, dialog.messageLabel.text);

        GameFlowManager.ShowRegistered();
        Assert.AreEqual("B", ShownGroups());
        Assert.IsFalse(dialog.titleOnSecond, "a notice is no error dialog");
        StringAssert.EndsWith(Shown(LanguageTable.Localize(GameFlowManager.RegisteredKey)), dialog.messageLabel.text);
        StringAssert.Contains(dialog.fallbackTitle, dialog.messageLabel.text, "a notice has no title of its own");
        GameFlowManager.ShowTakenOver();
        StringAssert.EndsWith(Shown(LanguageTable.Localize(GameFlowManager.TakenOverKey)), dialog.messageLabel.text);
        GameFlowManager.Confirm("Start?", null);
        Assert.AreEqual("D1 D2", ShownGroups());
        GameFlowManager.Ask("Sure?", DialogKind.Message, null);
        Assert.AreEqual(DialogKind.Message, dialog.kind, "a question of the kind asked");
        Assert.AreEqual("A", ShownGroups());
        StringAssert.Contains(dialog.fallbackTitle, dialog.messageLabel.text);
        GameFlowManager.ShowDialog("Again?", DialogKind.Retry, "Later");
        Assert.AreEqual(DialogKind.Retry, dialog.kind);
        Assert.AreEqual("C1 C2", ShownGroups());
        StringAssert.Contains("Later", dialog.messageLabel.text);
        GameObject d2 = dialog.buttonsD2;
        dialog.buttonsD2 = null;
        GameFlowManager.Confirm("Start?", null);
        Assert.AreEqual("D1", ShownGroups(), "a missing group is skipped");
        dialog.buttonsD2 = d2;
        GameFlowManager.ShowText("", "Empty");
        Assert.AreEqual(DialogKind.Message, dialog.kind, "an empty text still sets the kind and buttons");
        Assert.AreEqual("A", ShownGroups());
    }

    // The text as the label holds it, its spaces kept together.
    static string Shown(string text)
    {
        return text.Replace(' ', '\u00A0');
    }

    [Test]
    public void AnswersGoToTheTargetAndCloseTheDialog()
    {
        var target = new GameObject("Screen");
        AnswerReceiver receiver = target.AddComponent<AnswerReceiver>();
        var silent = new GameObject("Silent");
        try
        {
            GameFlowManager.Ask("Sell the card?", DialogKind.Question, target);
            Assert.IsTrue(dialog.IsShown());
            Assert.AreEqual("C1 C2", ShownGroups());
            dialog.OnAnswer1();
            Assert.IsFalse(dialog.IsShown());
            foreach (System.Action answer in new System.Action[] { dialog.OnAnswer2, dialog.OnAnswer3,
                                                                   dialog.OnAnswer4 })
            {
                GameFlowManager.Ask("Again?", DialogKind.Question, target);
                answer();
            }
            Assert.AreEqual(new[] { "1", "2", "3", "4" }, receiver.heard.ToArray());
            GameFlowManager.Confirm("Start?", target);
            dialog.OnAnswer1();
            Assert.AreEqual(new[] { "1", "2", "3", "4", "1" }, receiver.heard.ToArray(), "a confirmation's target");

            GameFlowManager.Ask("No handler", DialogKind.Question, silent);
            dialog.OnAnswer4();
            Assert.IsFalse(dialog.IsShown());
        }
        finally
        {
            Object.DestroyImmediate(target);
            Object.DestroyImmediate(silent);
        }
    }

    // A player the device could not keep is told what to do; the code, which tells a player nothing, is left out.
    [Test]
    public void APlayerNotSavedShowsItsMessageWithoutACode()
    {
        GameFlowManager.ShowApiError(Failed(MorikErrorHandleType.Retry, ApiErrorCode.NotSaved));
        Assert.AreEqual(DialogKind.Retry, dialog.kind);
        StringAssert.EndsWith("It\u00A0failed", dialog.messageLabel.text);
        StringAssert.DoesNotContain("Code", dialog.messageLabel.text);
    }

    // A retry of the steps that failed on the device answers a frame after the dialog closed, so the notice that its
    // reply shows stays up.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AStepRetryShowsItsNoticeAfterTheDialogCloses()
    {
        var kept = new Request16Reply();
        var pending = new PendingRequest("http://unused.invalid/", reply => GameFlowManager.ShowTakenOver(), null,
                                         false, kept, kept);
        GameFlowManager.ShowApiError(Failed(MorikErrorHandleType.Retry, ApiErrorCode.NotSaved, pending));
        dialog.OnAnswer1();
        Assert.IsFalse(dialog.IsShown(), "the answer closes the dialog");
        yield return null;
        Assert.IsTrue(dialog.IsShown(), "the notice of the retried reply");
        Assert.AreEqual(DialogKind.Notice, dialog.kind);
    }

    // A show replaces what the dialog before it left: its reply target, its address, and its staying open and
    // quitting. A dialog shown without a show operation keeps that cleared state.
    [Test]
    public void EachShowClearsTheAnswersOfTheDialogBefore()
    {
        var target = new GameObject("Screen");
        AnswerReceiver receiver = target.AddComponent<AnswerReceiver>();
        VeltoEngine.Testing.Play.CaptureLog();
        try
        {
            GameFlowManager.Ask("Sell the card?", DialogKind.Question, target);
            GameFlowManager.ShowApiError(Failed(MorikErrorHandleType.ShowMessage, ApiErrorCode.ServerError));
            dialog.OnAnswer4();
            Assert.IsEmpty(receiver.heard, "the question's target hears nothing of the error");

            GameFlowManager.ShowOpenUrl("A new version is out", "https://example.invalid/morik");
            GameFlowManager.ShowRegistered();
            dialog.OnAnswer2();
            Assert.IsFalse(Play.quitRequested, "a notice's second answer does not quit");
            Assert.IsFalse(dialog.IsShown(), "and closes the notice");
            GameFlowManager.ShowDialog("Open it?", DialogKind.OpenUrl, null);
            dialog.OnAnswer1();
            StringAssert.DoesNotContain("The dialog opens", Logged(), "no address left to open");
        }
        finally
        {
            Application.CancelQuit();
            Object.DestroyImmediate(target);
        }
    }

    // With no message overlay in the scene, every static operation does nothing.
    [Test]
    public void WithoutAnOverlayTheStaticOperationsDoNothing()
    {
        dialog.RemoveSelf();
        try
        {
            Assert.IsNull(GameFlowManager.Instance);
            GameFlowManager.ShowApiError(Failed(MorikErrorHandleType.Retry, ApiErrorCode.ServerError));
            GameFlowManager.ShowDownloadError(new GameAssetBundleLoader.Result { message = "No bundle" });
            GameFlowManager.ShowWithHandling("Try again", MorikErrorHandleType.Retry);
            GameFlowManager.ShowText("Hello", "Title");
            GameFlowManager.ShowDialog("Hello", DialogKind.Notice, "Title");
            GameFlowManager.Ask("Sure?", DialogKind.Question, null);
            GameFlowManager.Confirm("Start?", null);
            GameFlowManager.ShowOpenUrl("Update", "https://example.invalid/");
            GameFlowManager.ShowRegistered();
            GameFlowManager.ShowTakenOver();
            GameFlowManager.Close();
            Assert.IsFalse(dialog.IsShown());
        }
        finally
        {
            dialog.AddSelf();
        }
        GameFlowManager.ShowText("Hello", "Title");
        Assert.IsTrue(dialog.IsShown());
        GameFlowManager.Close();
        Assert.IsFalse(dialog.IsShown(), "closed by the static operation");
    }

    static string Logged()
    {
        return string.Join("\n", VeltoEngine.Testing.Play.LoggedMessages());
    }

    [Test]
    public void TheUpdateDialogStaysOpenAndOpensOnlyWebAddresses()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        GameFlowManager.ShowOpenUrl("A new version is out", "https://example.invalid/morik");
        Assert.AreEqual(DialogKind.OpenUrl, dialog.kind);
        Assert.IsTrue(dialog.quitOnSecond);
        dialog.OnAnswer1();
        Assert.IsTrue(dialog.IsShown(), "the update dialog stays");
        StringAssert.Contains("The dialog opens https://example.invalid/morik", Logged());

        GameFlowManager.ShowOpenUrl("Open this", "file:///etc/passwd");
        dialog.OnAnswer3();
        StringAssert.Contains("not http or https: file:///etc/passwd", Logged());
        StringAssert.DoesNotContain("The dialog opens file:", Logged());
        Assert.IsFalse(GameFlowManager.IsWebAddress("javascript:alert(1)"));
        Assert.IsTrue(GameFlowManager.IsWebAddress("HTTP://Example.invalid"));
    }

    [PlayTest(MaxFrames = 200000)]
    public IEnumerator TheRetryAnswerSendsTheStalledRequestAgain()
    {
        Server.GameData.Open();
        try
        {
            var replies = new List<MorikAPIResponse>();
            Server.GameData.Serve("api/songs", "[{\"name\":\"Fresh\",\"songId\":1}]");
            string url = ServerConfig.BaseURL + "api/songs";
            var pending = new PendingRequest(url, reply => replies.Add(reply), null, false, new MusicList(), null);
            GameFlowManager.ShowApiError(Failed(MorikErrorHandleType.Retry, ApiErrorCode.Timeout, pending));
            Assert.AreSame(pending, dialog.pendingRequest);
            StringAssert.EndsWith("Code:\u00A0Timeout", dialog.messageLabel.text);
            dialog.OnAnswer1();
            Assert.IsFalse(dialog.IsShown());
            while (replies.Count == 0)
                yield return null;
            Assert.IsTrue(replies[0].Success, replies[0].Message);
            Assert.AreEqual("Fresh", ((MusicList)replies[0]).GetMusicName(1));
        }
        finally
        {
            Server.GameData.Close();
        }
    }

    // The answers that leave: an error dialog's second returns to the title (here a test scene), a reload's first
    // loads the scene again, a return's third goes to the title, a quit's third quits, and the update dialog's second
    // quits and stays up. Each closes the dialog in the same call, unless it stays up.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator TheAnswersLoadTheirScenesOrQuit()
    {
        Object.DontDestroyOnLoad(((Component)Object.FindObjectOfType(typeof(TestHost))).gameObject);
        Object.DontDestroyOnLoad(dialog.gameObject);
        foreach (GameObject kept in Groups())
            Object.DontDestroyOnLoad(kept);
        dialog.titleScene = "LoosePanel";
        var cases = new[] {
            new { handling = MorikErrorHandleType.ShowMessage, answer = 2, scene = "LoosePanel" },
            new { handling = MorikErrorHandleType.ReloadScene, answer = 1, scene = "LoosePanel" },
            new { handling = MorikErrorHandleType.Retry, answer = 3, scene = "" },
            new { handling = MorikErrorHandleType.ReturnToTitle, answer = 3, scene = "Rehearsal" },
            new { handling = MorikErrorHandleType.ReturnToTitle, answer = 1, scene = "" },
        };
        try
        {
            foreach (var each in cases)
            {
                string what = each.handling + ", answer " + each.answer;
                var marker = new GameObject("Marker");
                if (each.scene == "Rehearsal")
                    dialog.titleScene = "Rehearsal";
                GameFlowManager.ShowApiError(Failed(each.handling, ApiErrorCode.ServerError));
                new System.Action[] { dialog.OnAnswer1, dialog.OnAnswer2, dialog.OnAnswer3 }[each.answer - 1]();
                Assert.IsFalse(dialog.IsShown(), what);
                for (int frame = 0; frame < 3; ++frame)
                    yield return null;
                Assert.AreEqual(each.scene != "", marker == null, what + ": the scene loaded");
                if (each.scene != "")
                    Assert.AreEqual(each.scene, Application.loadedLevelName, what);
                Object.DestroyImmediate(marker);
                Assert.IsFalse(Play.quitRequested, what);
            }

            GameFlowManager.ShowApiError(Failed(MorikErrorHandleType.QuitApplication, ApiErrorCode.ServerError));
            dialog.OnAnswer1();
            Assert.IsFalse(Play.quitRequested, "the first answer of a quit dialog");
            GameFlowManager.ShowApiError(Failed(MorikErrorHandleType.QuitApplication, ApiErrorCode.ServerError));
            dialog.OnAnswer3();
            Assert.IsTrue(Play.quitRequested, "the third answer of a quit dialog");
            Assert.IsFalse(dialog.IsShown());
            Application.CancelQuit();

            GameFlowManager.ShowOpenUrl("A new version is out", "https://example.invalid/morik");
            dialog.OnAnswer2();
            Assert.IsTrue(Play.quitRequested, "the update dialog's second answer");
            Assert.IsTrue(dialog.IsShown(), "the update dialog stays");
        }
        finally
        {
            Application.CancelQuit();
        }
    }

    // A failed download shown as a retry is fetched again by the first answer, and its caller hears the new result.
    [PlayTest(MaxFrames = 200000)]
    public IEnumerator TheRetryAnswerFetchesTheFailedDownloadAgain()
    {
        Server.GameData.Open();
        SaveData.SetPlayerId("P1");
        WebServer.UseCache("GameFlowManagerTests" + System.Diagnostics.Process.GetCurrentProcess().Id);
        Caching.CleanCache();
        try
        {
            string query = "player=P1&id=4&platform=2";
            string route = "/bundles/" + AssetDownloader.ItemPath + "/" +
                           GameAssetBundleLoader.HashedBundleName(AssetDownloader.ItemPath, query);
            WebServer.ServeStatus(route, 404, new byte[0]);
            var results = new List<GameAssetBundleLoader.Result>();
            AssetDownloader.Instance.LoadItemBundle(4, 1, result => results.Add(result));
            foreach (object frame in Wait.Until(() => results.Count == 1, "the failed download"))
                yield return frame;
            Assert.AreNotEqual(0, results[0].errorCode);
            results[0].handleType = (int)MorikErrorHandleType.Retry;
            GameFlowManager.ShowDownloadError(results[0]);
            Assert.AreEqual(DialogKind.Retry, dialog.kind);
            WebServer.Serve(route, System.IO.File.ReadAllBytes(System.IO.Path.Combine(System.IO.Path.Combine(
                                System.IO.Path.Combine(Application.dataPath, "Bundles"), "Bundles"), "Notes.bundle")),
                            "application/octet-stream", 1, 0);
            dialog.OnAnswer1();
            Assert.IsFalse(dialog.IsShown());
            foreach (object frame in Wait.Until(() => results.Count == 2, "the download fetched again"))
                yield return frame;
            Assert.AreEqual(0, results[1].errorCode, results[1].message);
        }
        finally
        {
            Server.GameData.Forget(AssetDownloader.Instance);
            Caching.CleanCache();
            WebServer.UseCache("Shared");
            Server.GameData.Close();
        }
    }

    [Test]
    public void ATopOverlayOfAnotherClassIsTheCallersError()
    {
        ScreenBase plain = OverlayTests.Make<ScreenBase>("Plain");
        try
        {
            Assert.Throws<System.InvalidCastException>(() => GameFlowManager.ShowText("Hello", "Title"));
        }
        finally
        {
            Object.DestroyImmediate(plain.gameObject);
        }
        Assert.AreSame(dialog, GameFlowManager.Instance);
    }
}
}
