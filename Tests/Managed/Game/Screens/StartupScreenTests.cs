using System.Collections;
using System.Text;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;
using Game.Tests.Overlays;

namespace Game.Tests.Screens
{
// The start-up screen in a fresh installation against the test web server.
public class StartupScreenTests : ScreenTest
{
    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
    }

    [TearDown]
    public void TearDown()
    {
        foreach (GameSoundManager each in Object.FindObjectsOfType(typeof(GameSoundManager)))
            Object.DestroyImmediate(each.gameObject);
        foreach (BusyOverlay each in Object.FindObjectsOfType(typeof(BusyOverlay)))
            Object.DestroyImmediate(each.gameObject);
        foreach (StartupScreen each in Object.FindObjectsOfType(typeof(StartupScreen)))
            Object.DestroyImmediate(each.gameObject);
        Server.GameData.Close();
    }

    // With every answer in (the picture's a failure, which is ignored), the busy overlay stays until the music plays.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator TheBusyOverlayWaitsForTheAnswersAndTheMusic()
    {
        BusyOverlay busy = OverlayTests.Make<BusyOverlay>("Busy");
        busy.textLabel = OverlayTests.AddLabel(busy);
        var sound = new GameObject("Sound").AddComponent<GameSoundManager>();
        sound.musicSource = sound.gameObject.AddComponent<AudioSource>();
        sound.defaultClip = AudioClip.Create("Title", 44100 * 5, 1, 44100, false, false);
        Server.GameData.Serve("api/version", "{\"storeUrl\":\"https://store.invalid/morik\",\"updateRequired\":0}");
        WebServer.ServeStatus("/api/title", 404, Encoding.UTF8.GetBytes("{}"));

        Play.CaptureLog();
        var screen = new GameObject("Startup").AddComponent<StartupScreen>();
        yield return null;
        Assert.That(Play.LoggedMessages(), Has.Some.Contains(StartupScreen.TrackingAccount), "the start reported");
        Assert.IsTrue(BusyOverlay.IsShown());
        Assert.IsTrue(screen.tokenFailed, "no push service here");
        foreach (object frame in Wait.Until(() => screen.versionChecked && screen.pictureDone, "both answers"))
            yield return frame;
        Assert.IsTrue(screen.versionChecked);
        Assert.IsTrue(screen.pictureDone);
        for (int i = 0; i < 5; ++i)
            yield return null;
        Assert.IsTrue(BusyOverlay.IsShown(), "no music yet");
        Assert.IsFalse(screen.IsReady());

        sound.PlayDefaultMusic();
        yield return null;
        yield return null;
        Assert.IsTrue(screen.musicHeard);
        Assert.IsFalse(BusyOverlay.IsShown());
    }

    // A version the server says must be updated asks for the update, with the store's address; any other does not.
    [PlayTest(MaxFrames = 1200)]
    public IEnumerator OnlyAVersionThatMustBeUpdatedAsksForTheUpdate()
    {
        GameFlowManager dialog = OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = OverlayTests.AddLabel(dialog);
        WebServer.ServeStatus("/api/title", 404, Encoding.UTF8.GetBytes("{}"));
        foreach (int required in new[] { 0, 1 })
        {
            Server.GameData.Serve("api/version",
                                  "{\"storeUrl\":\"https://store.invalid/morik\",\"updateRequired\":" + required + "}");
            var screen = new GameObject("Startup").AddComponent<StartupScreen>();
            foreach (object frame in Wait.Until(() => screen.versionChecked, "the version answered"))
                yield return frame;
            Assert.AreEqual(required == 1, dialog.IsShown() && dialog.kind == DialogKind.OpenUrl,
                            "update required: " + required);
            if (required == 1)
            {
                Play.TakeOpenedAddress();
                dialog.OnAnswer1();
                Assert.AreEqual("https://store.invalid/morik", Play.TakeOpenedAddress(), "the store's address");
            }
            Object.DestroyImmediate(screen.gameObject);
        }
        Object.DestroyImmediate(dialog.gameObject);
    }

    // A failed version answer shows the error and keeps the screen waiting; the picture that came replaces the
    // scene's, a download without one leaves it; and the screen is ready only with the picture done too.
    [PlayTest(MaxFrames = 1200)]
    public IEnumerator AFailedVersionKeepsTheScreenWaitingAndThePictureIsPartOfTheWait()
    {
        GameFlowManager dialog = OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = OverlayTests.AddLabel(dialog);
        WebServer.ServeStatus("/api/version", 500, Encoding.UTF8.GetBytes("{}"));
        WebServer.ServeStatus("/api/title", 404, Encoding.UTF8.GetBytes("{}"));
        var screen = new GameObject("Startup").AddComponent<StartupScreen>();
        screen.titlePicture = screen.gameObject.AddComponent<UITextureWidget>();
        var scene = new Texture2D(2, 2);
        var fetched = new Texture2D(4, 4);
        try
        {
            foreach (object frame in Wait.Until(() => dialog.IsShown(), "the error shown"))
                yield return frame;
            for (int i = 0; i < 5; ++i)
                yield return null;
            Assert.IsFalse(screen.versionChecked, "a failed answer checks nothing");

            screen.titlePicture.texture = scene;
            screen.OnPictureLoaded(new GameAssetBundleLoader.Result());
            Assert.AreSame(scene, screen.titlePicture.texture, "no picture came: the scene's stays");
            screen.OnPictureLoaded(new GameAssetBundleLoader.Result { asset = fetched });
            Assert.AreSame(fetched, screen.titlePicture.texture);

            screen.versionChecked = true;
            screen.musicHeard = true;
            screen.tokenFailed = true;
            screen.pictureDone = false;
            Assert.IsFalse(screen.IsReady(), "the picture still to come");
            screen.pictureDone = true;
            Assert.IsTrue(screen.IsReady());
            screen.versionChecked = false;
            Assert.IsFalse(screen.IsReady(), "the version still to come");
            screen.versionChecked = true;

            // The token's part is done by a failure or by a token that arrived.
            screen.tokenFailed = false;
            var tokens = new GameObject("Notifications").AddComponent<NotificationManager>();
            screen.notifications = tokens;
            Assert.IsFalse(screen.IsReady(), "no token yet");
            tokens.SetHasToken(true);
            Assert.IsTrue(screen.IsReady(), "the token came");
            Object.DestroyImmediate(tokens.gameObject);
        }
        finally
        {
            Object.DestroyImmediate(screen.gameObject);
            Object.DestroyImmediate(dialog.gameObject);
            Object.DestroyImmediate(scene);
            Object.DestroyImmediate(fetched);
        }
    }

    // A title picture that comes replaces the scene's, and ends the picture's part of the wait.
    [PlayTest(MaxFrames = 20000)]
    public IEnumerator ATitlePictureThatComesReplacesTheScenes()
    {
        WebServer.UseCache("StartupScreenTests" + System.Diagnostics.Process.GetCurrentProcess().Id);
        Caching.CleanCache();
        Server.GameData.Serve("api/version", "{\"storeUrl\":\"https://store.invalid/morik\",\"updateRequired\":0}");
        Server.GameData.Serve("api/title", "{\"pictureVersion\":1}");
        string bundles = System.IO.Path.Combine(Application.dataPath, "Bundles");
        WebServer.Serve("/bundles/" + AssetDownloader.FixedPath + "/" +
                            GameAssetBundleLoader.HashedBundleName(AssetDownloader.FixedPath, "platform=2"),
                        System.IO.File.ReadAllBytes(System.IO.Path.Combine(System.IO.Path.Combine(bundles, "Bundles"),
                                                                           "Jacket.bundle")),
                        "application/octet-stream", 1, 0);
        var scene = new Texture2D(2, 2);
        var screen = new GameObject("Startup").AddComponent<StartupScreen>();
        screen.titlePicture = screen.gameObject.AddComponent<UITextureWidget>();
        screen.titlePicture.texture = scene;
        try
        {
            foreach (object frame in Wait.Until(() => screen.pictureDone, "the picture's step"))
                yield return frame;
            Assert.IsNotNull(screen.titlePicture.texture);
            Assert.AreNotSame(scene, screen.titlePicture.texture, "the picture that came");
        }
        finally
        {
            Object.DestroyImmediate(screen.gameObject);
            Object.DestroyImmediate(scene);
            Server.GameData.Forget(AssetDownloader.Instance);
            Caching.CleanCache();
            WebServer.UseCache("Shared");
        }
    }

    [Test]
    public void TheStartButtonFollowsThePlayersState()
    {
        Assert.AreEqual(StartupScreen.PlaySceneName, StartupScreen.NextSceneName(), "a new installation plays first");
        // The button asks for that scene (one the tests' data lacks, which the log names).
        var screen = new GameObject("Startup").AddComponent<StartupScreen>();
        Play.CaptureLog();
        screen.StartGame();
        Assert.That(Play.LoggedMessages(), Has.Some.Contains("Level '" + StartupScreen.PlaySceneName + "'"));
        Object.DestroyImmediate(screen.gameObject);
        SaveData.SetPlayerId("P1");
        Assert.AreEqual(StartupScreen.DailySceneName, StartupScreen.NextSceneName());
        SaveData.MarkDailySceneToday();
        Assert.AreEqual(ServerConfig.MainSceneName, StartupScreen.NextSceneName());
    }

    // The once-a-day screen is skipped for the rest of the day only when its toggle is on as it is left.
    [Test]
    public void TheOnceADayScreenIsSkippedForTodayOnlyWhenAsked()
    {
        SaveData.SetPlayerId("P1");
        var daily = new GameObject("Daily").AddComponent<DailySceneScreen>();
        daily.skipTodayToggle = daily.gameObject.AddComponent<UIToggleControl>();
        try
        {
            daily.skipTodayToggle.currentState = false;
            daily.Continue();
            Assert.AreEqual(StartupScreen.DailySceneName, StartupScreen.NextSceneName(), "not asked");
            daily.skipTodayToggle.currentState = true;
            daily.Continue();
            Assert.AreEqual(ServerConfig.MainSceneName, StartupScreen.NextSceneName(), "skipped for today");
        }
        finally
        {
            Object.DestroyImmediate(daily.gameObject);
        }
    }

    [Test]
    public void OnlyANewDeviceTokenIsSavedForRegistration()
    {
        var screen = new GameObject("Startup").AddComponent<StartupScreen>();
        try
        {
            SaveData.SetDeviceToken("T1");
            SaveData.SetDeviceTokenRegistered(true);
            screen.OnDeviceToken("T1");
            screen.OnDeviceToken("");
            screen.OnDeviceToken(null);
            Assert.AreEqual("T1", SaveData.GetDeviceToken());
            Assert.IsTrue(SaveData.GetDeviceTokenRegistered());
            Play.CaptureLog();
            screen.OnDeviceToken("T2");
            Assert.AreEqual("T2", SaveData.GetDeviceToken());
            Assert.IsFalse(SaveData.GetDeviceTokenRegistered());
            Assert.That(Play.LoggedMessages(), Has.Some.Contains("T2"), "the token logged");
            screen.tokenFailed = false;
            screen.OnDeviceTokenFailed("no answer in time");
            Assert.IsTrue(screen.tokenFailed);
            Assert.That(Play.LoggedMessages(), Has.Some.Contains("no answer in time"), "the failure logged");
        }
        finally
        {
            Object.DestroyImmediate(screen.gameObject);
        }
    }
}
}
