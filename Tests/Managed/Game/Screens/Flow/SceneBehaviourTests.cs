using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Screens
{
// The back key's walk through the saved history, and the small behaviours that scenes put on their objects.
public class SceneBehaviourTests : ScreenTest
{
    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
    }

    [TearDown]
    public void TearDown()
    {
        Server.GameData.Close();
    }

    static string BackFrom(string loaded, params string[] history)
    {
        SaveData.ClearSceneHistory();
        foreach (string scene in history)
            SaveData.PushSceneHistory(scene);
        return BackKeyHandler.PreviousScene(loaded);
    }

    [Test]
    public void TheBackKeyReturnsToTheFirstOtherSceneOfTheHistory()
    {
        Assert.AreEqual("Home", BackFrom("List", "Title", "Home", "List", "List"));
        Assert.AreEqual("Home", BackFrom("List", "Title", "Home", "List", "List", "List"), "every entry of the loaded");
        Assert.AreEqual("Title", BackFrom("Home", "Title", "Home", "Home"));
        Assert.AreEqual(ServerConfig.MainSceneName, BackFrom("List", "List"), "only the loaded scene");
        Assert.AreEqual(ServerConfig.MainSceneName, BackFrom("List"), "no history");
        Assert.AreEqual("Title", BackFrom("Options", "Title", "Options"));
        Assert.AreEqual("Home", BackFrom("List", "Home", "Shop"), "the newest entry goes whatever it names");
        Assert.AreEqual("", SaveData.PopSceneHistory(), "the walk took the history up to the scene it returns to");
    }

    // The screens whose recorder starts the history afresh in their scene data, and the one it does not record.
    static readonly string[] HistoryStarts = { "Title", ServerConfig.MainSceneName, "SongSelect", "Result" };
    const string Unrecorded = "Result";
    // Play again from the result: song select goes back under the song's preparation.
    const string PlayAgain = "PlayAgain";

    // The screens recorded one after another as their recorders do, then where back leads from the last.
    static string BackAfterVisits(params string[] visits)
    {
        SaveData.ClearSceneHistory();
        foreach (string scene in visits)
        {
            if (scene == PlayAgain)
            {
                SaveData.PushSceneHistory("SongSelect");
                SaveData.PushSceneHistory("SongReady");
                continue;
            }
            if (System.Array.IndexOf(HistoryStarts, scene) >= 0)
                SaveData.ClearSceneHistory();
            if (scene != Unrecorded)
                SaveData.PushSceneHistory(scene);
        }
        string last = visits[visits.Length - 1];
        return BackKeyHandler.PreviousScene(last == PlayAgain ? "SongReady" : last);
    }

    [Test]
    public void SongSelectStartsTheHistorySoBackNeverLeadsOnToTheSongLeft()
    {
        string home = ServerConfig.MainSceneName;
        // A song quit from its pause menu, and a result's way to the songs: back goes home, not to the song's
        // preparation the player left.
        Assert.AreEqual(home, BackAfterVisits(home, "SongSelect", "SongReady", "SongSelect"));
        Assert.AreEqual(home, BackAfterVisits(home, "SongSelect", "SongReady", "Options", "SongSelect"));
        // After a result, the song's preparation and song select lie behind the play: a screen opened by the
        // result's menu goes back home, and play again's preparation goes back to the songs.
        Assert.AreEqual(home, BackAfterVisits(home, "SongSelect", "SongReady", "Result", "Album"), "the result's menu");
        Assert.AreEqual(home, BackAfterVisits(home, "SongSelect", "SongReady", "Result", "Enhance", "Enhance"));
        Assert.AreEqual("SongSelect", BackAfterVisits(home, "SongSelect", "SongReady", "Result", PlayAgain),
                        "play again");
        Assert.AreEqual("Support", BackAfterVisits(home, "Support", "Options"), "forward is unchanged");
        Assert.AreEqual("Support", BackAfterVisits(home, "Support", "Account"), "the account screen's key");
        // Home starts the history: the title and the account screen of a guest's first song lie before it.
        Assert.AreEqual(home, BackAfterVisits("Title", "Account", home, "Account"));
        Assert.AreEqual("Title", BackAfterVisits("Title", "Account"), "a guest's account screen");
    }

    // The back key's popup is the open one whose cameras draw last: the deepest of each popup's cameras counts (a
    // plain camera has depth 0, the upper eye 5), and a closed popup is passed over however deep.
    [Test]
    public void TheTopmostPopupIsTheOpenOneWhoseDeepestCameraDrawsLast()
    {
        var made = new List<GameObject>();
        try
        {
            System.Func<string, PopupWindow> popupWithPlainCamera = name => {
                var root = new GameObject(name);
                made.Add(root);
                new GameObject(name + "Eye", typeof(Camera)).transform.parent = root.transform;
                return root.AddComponent<PopupWindow>();
            };
            System.Func<Transform> upperEye = () => {
                var eye = (GameObject)Object.Instantiate(Resources.Load("Widgets/UpperEye"));
                made.Add(eye);
                return eye.transform;
            };
            PopupWindow twoCameras = popupWithPlainCamera("TwoCameras");
            PopupWindow oneCamera = popupWithPlainCamera("OneCamera");
            PopupWindow closed = popupWithPlainCamera("Closed");
            Transform upper = upperEye();
            upper.parent = twoCameras.transform;
            upperEye().parent = closed.transform;
            foreach (Transform child in closed.transform)
                child.gameObject.SetActive(false);
            Assert.AreSame(twoCameras, BackKey.TopmostOpenPopup(), "5 draws after 0");
            upper.parent = oneCamera.transform;
            Assert.AreSame(oneCamera, BackKey.TopmostOpenPopup(), "the upper eye moved");
        }
        finally
        {
            foreach (GameObject each in made)
            {
                if (each != null)
                    Object.DestroyImmediate(each);
            }
        }
    }

    // On a panel the back key opens the popup the panel came from and removes the panel, even though the panel's own
    // popup is the open one on top.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator OnAPanelTheBackKeyReopensItsPopupAndRemovesThePanel()
    {
        var menu = new GameObject("MenuPopup");
        var panel = new GameObject("ShopPanel");
        try
        {
            menu.AddComponent<PopupWindow>();
            var body = new GameObject("Body");
            body.transform.parent = menu.transform;
            body.SetActive(false);
            panel.AddComponent<PopupWindow>();
            var handle = new GameObject("Handle");
            handle.transform.parent = panel.transform;
            // The handler below the panel's root: the whole panel goes.
            BackKeyHandler handler = handle.AddComponent<BackKeyHandler>();
            handler.closesPanel = true;
            handler.returnPopupName = menu.name;
            yield return null;
            // The press is seen in the frame it goes down, so the handler takes that frame's look at once.
            Device.SetKey((int)KeyCode.Escape, true);
            handler.SendMessage("Update", null, SendMessageOptions.RequireReceiver);
            Device.SetKey((int)KeyCode.Escape, false);
            yield return null;
            Assert.IsTrue(body.activeSelf, "the popup the panel came from is open again");
            Assert.IsTrue(panel == null, "the panel is gone");
        }
        finally
        {
            Object.DestroyImmediate(menu);
            if (panel != null)
                Object.DestroyImmediate(panel);
        }
    }

    // On a screen one press closes one open popup, however many screen components see it, and the scene and its
    // history stay; the next press closes the other; under the busy sign a press does nothing. (Which popup lies on
    // top goes by their cameras' depths, which scenes set.)
    [PlayTest(MaxFrames = 10)]
    public IEnumerator OnAScreenTheBackKeyFirstClosesTheOpenPopupsOneAtATime()
    {
        var popups = new[] { new GameObject("LowerPopup").AddComponent<PopupWindow>(),
                             new GameObject("UpperPopup").AddComponent<PopupWindow>() };
        var handler = new GameObject("Screen").AddComponent<BackKeyHandler>();
        var other = new GameObject("OtherScreen").AddComponent<BackKeyHandler>();
        BusyOverlay busy = Overlays.OverlayTests.Make<BusyOverlay>("Busy");
        try
        {
            SaveData.ClearSceneHistory();
            SaveData.PushSceneHistory("NoSuchScene");
            SaveData.PushSceneHistory(Application.loadedLevelName);
            foreach (PopupWindow popup in popups)
            {
                popup.gameObject.AddComponent<SlideTween>();
                new GameObject("Body").transform.parent = popup.transform;
            }
            string loaded = Application.loadedLevelName;
            yield return null;
            BusyOverlay.Show(true);
            Press(handler);
            Assert.AreEqual(2, popups.Count(popup => popup.IsOpen()), "nothing closes under the busy sign");
            BusyOverlay.Hide(true);
            yield return null;

            for (int open = 1; open >= 0; --open)
            {
                Press(handler, other);
                Assert.AreEqual(open, popups.Count(popup => popup.IsOpen()), "one a press");
                yield return null;
            }
            Assert.AreEqual(loaded, Application.loadedLevelName, "the screen stays");
            Assert.AreEqual(loaded, SaveData.PopSceneHistory(), "the history untouched");
        }
        finally
        {
            SaveData.ClearSceneHistory();
            foreach (PopupWindow popup in popups)
                Object.DestroyImmediate(popup.gameObject);
            Object.DestroyImmediate(handler.gameObject);
            Object.DestroyImmediate(other.gameObject);
            Object.DestroyImmediate(busy.gameObject);
        }
    }

    // The press is seen in the frame it goes down, so the handler takes that frame's look at once.
    static void Press(params BackKeyHandler[] handlers)
    {
        Device.SetKey((int)KeyCode.Escape, true);
        foreach (BackKeyHandler handler in handlers)
            handler.SendMessage("Update", null, SendMessageOptions.RequireReceiver);
        Device.SetKey((int)KeyCode.Escape, false);
    }

    // A disabled handler and a panel whose popup is gone do nothing; on a screen the back loads the scene before
    // the loaded one in the history, and a scene link loads its scene.
    [PlayTest(MaxFrames = 6400)]
    public IEnumerator TheBackLoadsThePreviousSceneUnlessItHasNoWay()
    {
        Object.DontDestroyOnLoad(((Component)Object.FindObjectOfType(typeof(TestHost))).gameObject);
        var panel = new GameObject("Panel");
        BackKeyHandler handler = panel.AddComponent<BackKeyHandler>();
        string loaded = Application.loadedLevelName;
        SaveData.ClearSceneHistory();
        foreach (string scene in new[] { "Title", "LoosePanel", loaded, loaded })
            SaveData.PushSceneHistory(scene);

        handler.enabled = false;
        handler.OnBack();
        handler.enabled = true;
        handler.closesPanel = true;
        handler.returnPopupName = "Nowhere";
        handler.OnBack();
        yield return null;
        Assert.IsTrue(panel != null, "no popup to return to: the panel stays");
        Assert.AreEqual(loaded, Application.loadedLevelName);

        handler.closesPanel = false;
        handler.OnBack();
        for (int frame = 0; frame < 5 && Application.loadedLevelName == loaded; ++frame)
            yield return null;
        Assert.AreEqual("LoosePanel", Application.loadedLevelName, "the history untouched until then");
        Assert.AreEqual("Title", SaveData.PopSceneHistory());

        var link = new GameObject("Link").AddComponent<SceneLinkScreen>();
        Assert.AreEqual(ServerConfig.MainSceneName, link.sceneName, "home unless the scene names another");
        link.sceneName = "Rehearsal";
        link.GoToScene();
        // A load in the background takes its time, not a count of frames: up to a minute of them.
        for (int frame = 0; frame < 6000 && Application.loadedLevelName != "Rehearsal"; ++frame)
        {
            System.Threading.Thread.Sleep(10);
            yield return null;
        }
        Assert.AreEqual("Rehearsal", Application.loadedLevelName);
    }

    // The frame-rate setter asks for its rate as it starts; the key quitter, on a platform other than the one with a
    // back key, never quits however long the key is held.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheFrameRateIsSetAtStartAndTheKeyQuitterListensOnlyOnItsPlatform()
    {
        int before = Application.targetFrameRate;
        var holder = new GameObject("Scene");
        try
        {
            holder.AddComponent<FrameRateSetter>().targetFrameRate = 24;
            holder.AddComponent<QuitOnKey>();
            var plain = new GameObject("Plain");
            plain.transform.parent = holder.transform;
            plain.SetActive(false);
            plain.AddComponent<FrameRateSetter>();
            Assert.AreNotEqual(BackKey.AndroidPlatform, (int)Application.platform);
            Device.SetKey((int)KeyCode.Escape, true);
            Device.SetKey((int)KeyCode.Home, true);
            for (int frame = 0; frame < 3; ++frame)
                yield return null;
            Assert.AreEqual(24, Application.targetFrameRate);
            Assert.IsFalse(Play.quitRequested, "not this platform's key");
            holder.transform.Find("Plain").gameObject.SetActive(true);
            yield return null;
            Assert.AreEqual(60, Application.targetFrameRate, "a setter's own rate");
        }
        finally
        {
            Device.SetKey((int)KeyCode.Escape, false);
            Device.SetKey((int)KeyCode.Home, false);
            Application.targetFrameRate = before;
            Application.CancelQuit();
            Object.DestroyImmediate(holder);
        }
    }

    [Test]
    public void OnlyAPhoneWithABackKeyAndThisPlatformHearIt()
    {
        Assert.IsTrue(BackKey.IsAvailable(RuntimePlatform.HandheldPlayer));
        Assert.IsTrue(BackKey.IsAvailable((RuntimePlatform)BackKey.AndroidPlatform));
        Assert.IsFalse(BackKey.IsAvailable((RuntimePlatform)2));
    }

    // Holding the back key down for several frames counts as one press; pressing it again counts again.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AHeldBackKeyCountsOnce()
    {
        Device.SetKey((int)KeyCode.Escape, true);
        yield return null;
        Assert.IsTrue(BackKey.WasPressed());
        int pressed = 0;
        for (int frame = 0; frame < 3; ++frame)
        {
            yield return null;
            Assert.IsTrue(Input.GetKey(KeyCode.Escape));
            pressed += BackKey.WasPressed() ? 1 : 0;
        }
        Assert.AreEqual(0, pressed, "held, not pressed again");
        Device.SetKey((int)KeyCode.Escape, false);
        yield return null;
        yield return null;
        Assert.IsFalse(Input.GetKey(KeyCode.Escape));
        Device.SetKey((int)KeyCode.Escape, true);
        Assert.IsTrue(BackKey.WasPressed(), "pressed again, seen in the frame it goes down");
        Device.SetKey((int)KeyCode.Escape, false);
    }

    // The object pitches toward its target whatever the target's sideways offset; facing the other way (a heading
    // past 179 degrees) it keeps the look-at rotation, else the pitch is mirrored and the heading cleared.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator ATiltPitchesTowardItsTarget()
    {
        var target = new GameObject("Target");
        target.transform.position = new Vector3(5f, 3f, 4f);
        var mirrored = new { forward = new Vector3(0f, -0.6f, 0.8f), up = new Vector3(0f, 0.8f, 0.6f) };
        var cases = new[] { new { heading = 0f, forward = mirrored.forward, up = mirrored.up },
                            new { heading = 179f, forward = mirrored.forward, up = mirrored.up },
                            new { heading = 200f, forward = new Vector3(0f, 0.6f, 0.8f), up = new Vector3(0f, 0.8f, -0.6f) } };
        try
        {
            foreach (var each in cases)
            {
                var tilt = new GameObject("Tilt").AddComponent<TargetTilt>();
                tilt.transform.rotation = Quaternion.Euler(0f, each.heading, 0f);
                tilt.target = target.transform;
                yield return null;
                Vector3 forward = tilt.transform.forward;
                Vector3 up = tilt.transform.up;
                Object.DestroyImmediate(tilt.gameObject);
                Assert.AreEqual(each.up.x, up.x, 1e-4f, "up, heading " + each.heading);
                Assert.AreEqual(each.up.y, up.y, 1e-4f, "up, heading " + each.heading);
                Assert.AreEqual(each.up.z, up.z, 1e-4f, "up, heading " + each.heading);
                Assert.AreEqual(each.forward.x, forward.x, 1e-4f, "heading " + each.heading);
                Assert.AreEqual(each.forward.y, forward.y, 1e-4f, "heading " + each.heading);
                Assert.AreEqual(each.forward.z, forward.z, 1e-4f, "heading " + each.heading);
            }
        }
        finally
        {
            Object.DestroyImmediate(target);
        }
    }

    // The counter makes its own label, hidden from the scene, once its first second has passed, shows each
    // interval's frame time and rate, and takes the label away when it is disabled.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator TheFrameCounterOwnsItsLabel()
    {
        // Half a second in, so that the counter's second is counted from its own start.
        for (int frame = 0; frame < 20; ++frame)
            yield return null;
        var counter = new GameObject("Counter").AddComponent<FpsCounter>();
        try
        {
            int frames = 0;
            for (; frames < 100 && counter.label == null; ++frames)
                yield return null;
            Assert.That(frames, Is.InRange(40, 42), "a second of the test clock's 40 frames a second");
            GameObject label = counter.label.gameObject;
            Assert.AreEqual("FPS counter", label.name);
            Assert.AreEqual((HideFlags)13, RendererProbe.GetHideFlags(label));
            Assert.AreEqual(Vector3.zero, label.transform.position);
            Assert.AreEqual(new[] { 120f, 55f }, new[] { RendererProbe.GetGuiPixelOffset(counter.label, 0),
                                                RendererProbe.GetGuiPixelOffset(counter.label, 1) });
            counter.updateInterval = 0f;
            for (int frame = 0; frame < 3; ++frame)
            {
                yield return null;
                Assert.AreEqual("25.0 ms 40.00 FPS", RendererProbe.GetGuiText(counter.label), "frame " + frame);
            }
            counter.enabled = false;
            Assert.IsTrue(label == null, "destroyed with the counter's disabling");
        }
        finally
        {
            Object.DestroyImmediate(counter.gameObject);
        }
    }

    [Test]
    public void TheWidgetRootGrowsWithTheScreensHeight()
    {
        var cases = new[] { new[] { 640, 960, 480 }, new[] { 640, 1136, 568 }, new[] { 768, 1024, 426 }, new[] { 960, 640, 240 } };
        foreach (int[] each in cases)
            Assert.AreEqual(each[2], ScreenHeightAdapter.HeightFor(each[0], each[1], 320, 240), each[0] + " x " + each[1]);

        var holder = new GameObject("Root");
        var root = holder.AddComponent<UIScreenRoot>();
        root.legacyFollow = true;
        var adapter = holder.AddComponent<ScreenHeightAdapter>();
        Assert.AreEqual(new[] { 320, 240 }, new[] { adapter.designWidth, adapter.designHeight }, "the design size");
        // Without a design size the root is left as it is.
        root.legacyFollow = true;
        foreach (int[] size in new[] { new[] { 0, 240 }, new[] { 320, 0 } })
        {
            adapter.designWidth = size[0];
            adapter.designHeight = size[1];
            adapter.Apply();
            Assert.IsTrue(root.legacyFollow, size[0] + " x " + size[1]);
        }
        adapter.designWidth = 320;
        adapter.designHeight = 240;
        root.scaleMode = UIScreenRoot.ScaleMode.ScaleByScreen;
        adapter.Apply();
        Assert.IsFalse(root.legacyFollow);
        Assert.AreEqual(UIScreenRoot.ScaleMode.ScaleFixed, root.scaleMode);
        Assert.AreEqual(ScreenHeightAdapter.HeightFor(Screen.width, Screen.height, 320, 240), root.fixedHeight);
        Assert.AreEqual(1, root.minHeight);
        Assert.AreEqual(int.MaxValue, root.maxHeight);
        Object.DestroyImmediate(holder);
    }

    [PlayTest(MaxFrames = 20)]
    public IEnumerator AHintShowsUntilThePlayerStopsItForItsScene()
    {
        var first = new GameObject("Hint").AddComponent<SceneHint>();
        first.sceneNameSetting = "Enhance";
        yield return null;
        Assert.IsTrue(first.gameObject.activeSelf, "a scene never seen shows its hint");
        first.StopHint();
        yield return null;
        Assert.IsTrue(first == null, "closed");
        Assert.IsFalse(SaveData.GetSceneHintFlag("Enhance"));

        var again = new GameObject("Hint").AddComponent<SceneHint>();
        again.sceneNameSetting = "Enhance";
        yield return null;
        yield return null;
        Assert.IsTrue(again == null, "switched off for that scene");

        var later = new GameObject("Hint").AddComponent<SceneHint>();
        later.sceneNameSetting = "Album";
        later.showAtStart = false;
        yield return null;
        Assert.IsFalse(later.gameObject.activeSelf, "waits to be shown");
        later.Show();
        Assert.IsTrue(later.gameObject.activeSelf);
        Object.DestroyImmediate(later.gameObject);

        var unnamed = new GameObject("Hint").AddComponent<SceneHint>();
        yield return null;
        Assert.AreEqual(Application.loadedLevelName, unnamed.sceneName, "without a setting, the scene loaded");
        Object.DestroyImmediate(unnamed.gameObject);
    }

    // Asked to go, the hint hides what it shows and asks whether to show it again: the first answer keeps it for the
    // scene's next start, the second stops it; either way it goes.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator TheHintAsksWhetherToShowItAgain()
    {
        var dialog = Overlays.OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = Overlays.OverlayTests.AddLabel(dialog);
        try
        {
            foreach (bool kept in new[] { true, false })
            {
                string scene = kept ? "Shop" : "Cards";
                var hint = new GameObject("Hint").AddComponent<SceneHint>();
                hint.sceneNameSetting = scene;
                var page = new GameObject("Page");
                page.transform.parent = hint.transform;
                yield return null;
                // Whatever was saved since the hint showed, the answer decides.
                SaveData.SetSceneHintFlag(scene, !kept);
                hint.AskDismiss();
                Assert.IsFalse(page.activeSelf, "its page hidden behind the question");
                Assert.AreEqual(DialogKind.Question, dialog.kind);
                StringAssert.Contains(LanguageTable.Localize(SceneHint.DismissKey).Split(' ')[0],
                                      dialog.messageLabel.text);
                if (kept)
                    dialog.OnAnswer1();
                else
                    dialog.OnAnswer2();
                yield return null;
                Assert.IsTrue(hint == null, "gone after the answer");
                Assert.AreEqual(kept, SaveData.GetSceneHintFlag(scene));
                SaveData.SetSceneHintFlag(scene, false);
                Assert.AreEqual(false, SaveData.GetSceneHintFlag(scene));
            }
        }
        finally
        {
            Object.DestroyImmediate(dialog.gameObject);
        }
    }

    [PlayTest(MaxFrames = 20)]
    public IEnumerator TheEffectTesterStaysWithinItsPrefabsAndTellsWhichOneItShows()
    {
        var tester = new GameObject("Tester").AddComponent<TouchEffectTester>();
        var label = new GameObject("Label").AddComponent<UITextWidget>();
        tester.label = label;
        yield return null;
        tester.Toggle();
        Assert.IsFalse(tester.active, "nothing to try");
        tester.extraA = new GameObject("Previous");
        tester.extraB = new GameObject("Next");
        label.gameObject.SetActive(false);
        tester.extraA.SetActive(false);
        tester.extraB.SetActive(false);
        tester.prefabs = new[] { new GameObject("Spark"), new GameObject("Ring") };
        tester.Toggle();
        Assert.IsTrue(tester.active);
        Assert.IsTrue(label.gameObject.activeSelf && tester.extraA.activeSelf && tester.extraB.activeSelf);
        Assert.AreEqual("Spark 1/2 ", label.text);
        tester.Previous();
        Assert.AreEqual(0, tester.index);
        tester.Next();
        tester.Next();
        Assert.AreEqual(1, tester.index);
        Assert.AreEqual("Ring 2/2 ", label.text);
        tester.Toggle();
        Assert.IsFalse(tester.active);
        Assert.IsFalse(label.gameObject.activeSelf || tester.extraA.activeSelf || tester.extraB.activeSelf);
        Object.DestroyImmediate(tester.extraA);
        Object.DestroyImmediate(tester.extraB);
        foreach (GameObject each in tester.prefabs)
            Object.DestroyImmediate(each);
        Object.DestroyImmediate(tester.gameObject);
        Object.DestroyImmediate(label.gameObject);
    }

    // While active, a new finger spawns the chosen effect twice, where it touches and at the fixed place; a finger
    // held spawns no more, and one lifted and put down again spawns again.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator TheEffectTesterSpawnsOncePerTouch()
    {
        var cameraObject = new GameObject("EffectCamera");
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.orthographic = true;
        var spawner = cameraObject.AddComponent<EffectSpawner>();
        spawner.effectCamera = camera;
        var tester = new GameObject("Tester").AddComponent<TouchEffectTester>();
        try
        {
            tester.prefabs = new[] { (GameObject)Resources.Load("Effects/Burst") };
            yield return null;
            tester.Toggle();
            System.Func<int> made = () => spawner.pools.ContainsKey("Burst") ? spawner.pools["Burst"].Count : 0;
            Device.Touch(0, TouchPhase.Began, 100, 300);
            yield return null;
            Assert.AreEqual(2, made(), "the first finger");
            Assert.IsTrue(spawner.pools["Burst"].Exists(
                effect => effect.transform.Find("Ring").GetComponent<Glimmer.ParticleLayer>().emitterOffset ==
                          new Vector3(0.5f, 2f, 0f)), "one at the fixed place");
            Device.Touch(0, TouchPhase.Stationary, 100, 300);
            yield return null;
            Assert.AreEqual(2, made(), "held");
            Device.Touch(0, TouchPhase.Ended, 100, 300);
            yield return null;
            yield return null;
            Device.Touch(0, TouchPhase.Began, 100, 300);
            yield return null;
            Assert.AreEqual(4, made(), "put down again");
            Device.Touch(0, TouchPhase.Ended, 100, 300);
            yield return null;
        }
        finally
        {
            Object.DestroyImmediate(tester.gameObject);
            Object.DestroyImmediate(cameraObject);
        }
    }

    // Each interval (here 0.06 s, three frames of the test clock's 40 a second) the label shows the mean rate of
    // its frames, and the next interval starts afresh: the second shows 40 again. Without its label it stops.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator AFrameRateLabelShowsEachIntervalsMeanRateAndWithoutItsLabelStops()
    {
        var fps = new GameObject("Fps").AddComponent<FpsLabel>();
        var shown = new GameObject("Label").AddComponent<UITextWidget>();
        var unlabelled = new GameObject("Unlabelled").AddComponent<FpsLabel>();
        var standard = new GameObject("Standard");
        standard.SetActive(false);
        var standardShown = new GameObject("StandardLabel").AddComponent<UITextWidget>();
        standard.AddComponent<FpsLabel>().label = standardShown;
        standardShown.text = "";
        try
        {
            fps.label = shown;
            fps.updateInterval = 0.06f;
            var text = fps.gameObject.AddComponent<GUIText>();
            text.material.color = Color.red;
            shown.text = "";
            // At half speed the scaled interval lasts five frames, and the rate shown is still the frames'.
            for (int interval = 0; interval < 3; ++interval)
            {
                Time.timeScale = interval == 2 ? 0.5f : 1f;
                int frames = 0;
                while (shown.text == "" && frames < 8)
                {
                    yield return null;
                    ++frames;
                }
                Assert.AreEqual(interval == 2 ? 5 : 3, frames, "frames of interval " + interval);
                // The first interval's first frame is the one the test started in, which took its own time.
                if (interval != 0)
                    Assert.AreEqual((1f / Play.frameSeconds).ToString("F1", CultureInfo.InvariantCulture) + " FPS",
                                    shown.text, "interval " + interval);
                shown.text = "";
            }
            Assert.AreEqual(Color.white, text.material.color, "shown in white");
            Assert.IsFalse(unlabelled.enabled);

            // An interval that ends exactly on a frame shows in that frame: 0.05 s is two frames.
            Time.timeScale = 1f;
            fps.updateInterval = 0.05f;
            while (shown.text == "")
                yield return null;
            shown.text = "";
            int exact = 0;
            for (; shown.text == "" && exact < 8; ++exact)
                yield return null;
            Assert.AreEqual(2, exact);

            // A label's own interval is half a second, twenty frames.
            standard.SetActive(true);
            int standardFrames = 0;
            for (; standardShown.text == "" && standardFrames < 40; ++standardFrames)
                yield return null;
            Assert.That(standardFrames, Is.InRange(20, 21));
        }
        finally
        {
            Time.timeScale = 1f;
            Object.DestroyImmediate(fps.gameObject);
            Object.DestroyImmediate(shown.gameObject);
            Object.DestroyImmediate(unlabelled.gameObject);
            Object.DestroyImmediate(standard);
            Object.DestroyImmediate(standardShown.gameObject);
        }
    }

    [PlayTest(MaxFrames = 10)]
    public IEnumerator APlayContextButtonChoosesItsSceneAsItStarts()
    {
        var playing = new GameObject("Playing");
        var resting = new GameObject("Resting");
        var button = new GameObject("Done").AddComponent<PlayContextButton>();
        button.whenPlaying = playing;
        button.whenNotPlaying = resting;
        yield return null;
        Assert.AreEqual(ServerConfig.MainSceneName, button.targetScene);
        Assert.IsTrue(resting.activeSelf);
        Assert.IsFalse(playing.activeSelf);
        var carrier = new GameObject(PlaySettings.ObjectName).AddComponent<PlaySettings>();
        yield return null;
        Assert.AreEqual(ServerConfig.MainSceneName, button.targetScene, "a carrier made later changes nothing");

        var later = new GameObject("Done").AddComponent<PlayContextButton>();
        later.whenPlaying = playing;
        later.whenNotPlaying = resting;
        yield return null;
        Assert.AreEqual(PlayContextButton.PlayingScene, later.targetScene);
        Assert.IsTrue(playing.activeSelf);
        Assert.IsFalse(resting.activeSelf);
        foreach (GameObject each in new[] { playing, resting, button.gameObject, later.gameObject, carrier.gameObject })
            Object.DestroyImmediate(each);
    }

    // Home carries its quitter on the screen object it hides: the quit must still come, or the player is left on a
    // hidden home that hears no key. A quitter elsewhere hides the asker and quits a moment later.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator AQuitterQuitsAlsoWhenItHidesItsOwnObject()
    {
        var heard = new List<string>();
        Application.RegisterLogCallback((message, stack, type) => heard.Add(message));
        try
        {
            var screen = new GameObject("HomeScreen");
            var own = screen.AddComponent<AppQuitter>();
            own.Quit(screen);
            Assert.IsFalse(screen.activeSelf);
            Assert.Contains(MenuTexts.QuitLine, heard, "the quitter on the hidden object quit");
            Assert.IsFalse(heard.Exists(line => line.Contains("Coroutine")), string.Join("\n", heard.ToArray()));

            heard.Clear();
            Application.CancelQuit();
            var asker = new GameObject("Asker");
            var apart = new GameObject("Quitter").AddComponent<AppQuitter>();
            apart.Quit(asker);
            Assert.IsFalse(asker.activeSelf);
            Assert.Contains(MenuTexts.QuitLine, heard, "the quitter apart starts its delayed quit");
            yield return null;
            foreach (GameObject each in new[] { screen, asker, apart.gameObject })
                Object.DestroyImmediate(each);
        }
        finally
        {
            Application.RegisterLogCallback(null);
            Application.CancelQuit();
        }
    }
}
}
