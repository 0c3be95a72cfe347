using System.Collections;
using Game.Tests.Overlays;
using Game.Tests.Server;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Tests;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// The play screen around its notes: pause, countdown and the offset slider, leaving for the menus, the bonus mode,
// and what the server's replies do to the start of a song.
public class PlayFlowTests
{
    PlayStage stage;

    [TearDown]
    public void TearDown()
    {
        stage.Close();
    }

    IEnumerator FramesUntilSongTime(float time)
    {
        int frames = 0;
        do
        {
            yield return null;
        }
        while (++frames < 200 && stage.controller.songTime < time);
    }

    [PlayTest(MaxFrames = 900)]
    public IEnumerator PauseStopsTheSongAndTheCountdownResumesIt()
    {
        stage = PlayStage.Open();
        SimpleMainUpdate controller = stage.controller;
        controller.pauseMenu = new GameObject("PauseMenu");
        controller.pauseMenu.SetActive(false);
        controller.countdownObject = new GameObject("Countdown");
        UITextWidget countdownLabel = controller.countdownObject.AddComponent<UITextWidget>();
        controller.countdownObject.SetActive(false);
        controller.offsetSlider = new GameObject("Offset").AddComponent<UIValueSlider>();
        stage.made.Add(controller.pauseMenu);
        stage.made.Add(controller.countdownObject);
        stage.made.Add(controller.offsetSlider.gameObject);

        controller.Pause();
        Assert.AreEqual((int)PlayState.Init, controller.state, "no pause before the song plays");
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in PlayStage.Frames(FramesUntilSongTime(0.3f)))
            yield return frame;

        controller.SetTimingOffset(0.5f);
        Assert.AreEqual(-0.2f, controller.timingOffset, 1e-6f);
        controller.OnPauseRequest();
        Assert.AreEqual((int)PlayState.Paused, controller.state);
        Assert.IsTrue(controller.paused);
        Assert.IsTrue(controller.pauseMenu.activeSelf);
        Assert.AreEqual(0.5f, controller.offsetSlider.value, 1e-6f, "the slider shows the offset");
        float heldAt = controller.musicPlayer.GetSongTime();
        for (int i = 0; i < 10; i++)
            yield return null;
        Assert.AreEqual(heldAt, controller.musicPlayer.GetSongTime(), 2.0f / 44100.0f, "the song waits");
        Assert.AreEqual((int)PlayState.Paused, controller.state);

        controller.SetTimingOffset(1.0f);
        Assert.AreEqual(-0.08f, controller.timingOffset, 1e-6f);
        controller.SetTimingOffset(0.0f);
        Assert.AreEqual(-0.32f, controller.timingOffset, 1e-6f);
        controller.SetTimingOffset(0.5f);

        // The scene's slider reports its moves to the controller; opening the menu does not move the offset,
        // even one beyond the slider's ends.
        controller.offsetSlider.messageTarget = controller.gameObject;
        controller.offsetSlider.messageName = "SetTimingOffset";
        controller.Resume();
        while (controller.state == (int)PlayState.Paused)
            yield return null;
        controller.timingOffset = 0.2f;
        controller.Pause();
        Assert.AreEqual(1.0f, controller.offsetSlider.value, 1e-6f);
        Assert.AreEqual(0.2f, controller.timingOffset, 1e-6f, "the offset is only shown");
        controller.offsetSlider.value = 0.5f;
        Assert.AreEqual(-0.2f, controller.timingOffset, 1e-6f, "a move of the slider sets it");
        heldAt = controller.musicPlayer.GetSongTime();

        controller.Resume();
        Assert.IsFalse(controller.pauseMenu.activeSelf);
        var shown = new System.Collections.Generic.List<string>();
        int frames = 0;
        int zeroFrames = 0;
        while (controller.state == (int)PlayState.Paused && frames < 200)
        {
            yield return null;
            frames++;
            // Whole seconds rounded up: a zero shows only in a frame that ends exactly on the count's end.
            string text = countdownLabel.text;
            if (text == "0")
                zeroFrames++;
            else if (text != string.Empty && (shown.Count == 0 || shown[shown.Count - 1] != text))
                shown.Add(text);
            if (controller.state == (int)PlayState.Paused)
                Assert.AreEqual(heldAt, controller.musicPlayer.GetSongTime(), 2.0f / 44100.0f);
        }
        Assert.AreEqual((int)PlayState.Playing, controller.state);
        Assert.That(frames, Is.InRange(120, 122), "three seconds of 0.025 s frames");
        Assert.AreEqual(new[] {"3", "2", "1"}, shown.ToArray());
        Assert.LessOrEqual(zeroFrames, 1);
        Assert.AreEqual("", countdownLabel.text);
        Assert.AreEqual(0.0f, controller.countdown);
        Assert.IsFalse(controller.countdownObject.activeSelf);
        yield return null;
        yield return null;
        Assert.Greater(controller.musicPlayer.GetSongTime(), heldAt + 0.02f, "the song goes on");

        controller.Pause();
        stage.carrier.timingOffset = 0.0f;
        controller.QuitToSelect();
        Assert.IsFalse(controller.pauseMenu.activeSelf);
        Assert.AreEqual(SimpleMainUpdate.SongSelectSceneName, stage.fader.nextScene);
        Assert.AreEqual(-0.2f, stage.carrier.timingOffset, 1e-6f, "the menus get the offset back");
        Assert.AreEqual(-0.2f, PlayerPrefs.GetFloat(PlaySettings.OffsetKey, 1.0f), 1e-6f);
        yield return null;
        Assert.IsNull(GameObject.Find(PlaySettings.ObjectName), "the carrier is gone");
    }

    // The first frame shows what the menus chose: the selected song's name, its jacket and its background images;
    // the life gauge learns the full life and the threshold of its low look, and the mode's effects are drawn at 0.9
    // of their size on this tall screen (540 x 960 is taller than the fitter's limit).
    [PlayTest(MaxFrames = 400)]
    public IEnumerator TheFirstFrameShowsTheChosenSongAndSetsTheGaugesForTheScreen()
    {
        stage = PlayStage.Open();
        DatabaseAccessor.SaveMusicList("[{\"name\":\"Morning\",\"songId\":3}]");
        SaveData.SetSelectedMusicId(3);
        var jacket = new Texture2D(2, 2);
        var backdrops = new Texture[] { new Texture2D(2, 2), new Texture2D(2, 2) };
        stage.carrier.jacketTexture = jacket;
        stage.carrier.backgroundImages = backdrops;
        SimpleMainUpdate controller = stage.controller;
        controller.songTitleLabel = new GameObject("Title").AddComponent<UITextWidget>();
        controller.jacketWidget = new GameObject("Jacket").AddComponent<UITextureWidget>();
        controller.background = new GameObject("Backdrop").AddComponent<RotatingImageSet>();
        controller.background.targets = new UITextureWidget[0];
        controller.lifeGauge = new GameObject("Life").AddComponent<ThresholdSegmentGauge>();
        controller.lifeGauge.normalSegments = new Component[0];
        controller.lifeGauge.lowSegments = new Component[0];
        controller.levelMeter = new GameObject("Meter").AddComponent<SpectrumMeter>();
        var fitter = new GameObject("Fitter");
        fitter.AddComponent<ScreenFitter>();
        stage.made.AddRange(new[] { controller.songTitleLabel.gameObject, controller.jacketWidget.gameObject,
                                    controller.background.gameObject, controller.lifeGauge.gameObject, fitter,
                                    controller.levelMeter.gameObject });
        GameObject[] chosen = ChooseNoteParts(stage.carrier);
        GameObject missedArrow = controller.missedArrowPrefab;
        stage.carrier.speed = 7.5f;
        stage.carrier.timingOffset = -0.15f;
        stage.carrier.palette = new ColorPalette();
        yield return null;
        Assert.AreEqual(0.9f, controller.effectScale, "a tall screen");
        foreach (TouchCalcInfo record in controller.touchRecords)
        {
            Assert.AreEqual(FingerState.Free, record.State);
            Assert.AreEqual(new[] { -1, -1, -1, -1 },
                            new[] { record.touchId, record.queueIndex, record.startLane, record.heldNote });
        }
        yield return null;
        Assert.AreEqual("Morning", controller.songTitleLabel.text);
        Assert.AreSame(jacket, controller.jacketWidget.texture);
        Assert.AreSame(backdrops, controller.background.images);
        Assert.AreEqual(100, controller.lifeGauge.maxValue);
        Assert.AreEqual(50, controller.lifeGauge.threshold);
        Assert.AreSame(controller.musicPlayer.source, controller.levelMeter.source, "the meter hears the song");

        // What the menus chose: the song's options and the note parts that replace the scene's own.
        Assert.AreEqual(2, controller.difficulty);
        Assert.AreEqual(7.5f, controller.speed);
        Assert.AreEqual(-0.15f, controller.timingOffset);
        Assert.AreSame(stage.carrier.palette, controller.palette);
        CollectionAssert.AreEqual(chosen, new[] { controller.tapHeadPrefab, controller.chainHeadPrefab,
                                                  controller.holdBodyPrefab, controller.chainNodePrefab,
                                                  controller.tapTailPrefab, controller.rubHeadPrefab,
                                                  controller.rubBodyPrefab, controller.rubTailPrefab,
                                                  controller.flickHeadPrefab, controller.arrowPrefab,
                                                  controller.laneDividerPrefab });
        Assert.AreSame(missedArrow, controller.missedArrowPrefab, "a missed look is the scene's own");
    }

    // Distinct parts in the carrier's eleven fields that the play takes.
    GameObject[] ChooseNoteParts(PlaySettings carrier)
    {
        var chosen = new GameObject[11];
        for (int i = 0; i < chosen.Length; i++)
        {
            chosen[i] = new GameObject("Chosen" + i);
            chosen[i].SetActive(false);
            stage.made.Add(chosen[i]);
        }
        carrier.tapHeadPrefab = chosen[0];
        carrier.chainHeadPrefab = chosen[1];
        carrier.holdBodyPrefab = chosen[2];
        carrier.chainNodePrefab = chosen[3];
        carrier.tapTailPrefab = chosen[4];
        carrier.rubHeadPrefab = chosen[5];
        carrier.rubBodyPrefab = chosen[6];
        carrier.rubTailPrefab = chosen[7];
        carrier.flickHeadPrefab = chosen[8];
        carrier.arrowPrefab = chosen[9];
        carrier.laneDividerPrefab = chosen[10];
        return chosen;
    }

    // The play screen runs at 60 frames a second, as hold points count frames, and gives the rate back when it goes.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator NoStaminaLeavesForTheMainScene()
    {
        int original = Application.targetFrameRate;
        Application.targetFrameRate = 24;
        stage = PlayStage.Open();
        stage.MakeLeftovers();
        ServerTime.Instance.Stamina = new StaminaInfo(0, 0);
        yield return null;
        Assert.AreEqual(60, Application.targetFrameRate);
        Assert.AreEqual((int)PlayState.Abort, stage.controller.state);
        Assert.IsNull(stage.controller.notes, "no chart was read");
        yield return null;
        Assert.AreEqual((int)PlayState.Leaving, stage.controller.state);
        Assert.AreEqual(ServerConfig.MainSceneName, stage.fader.nextScene);
        stage.AssertLeftoversReleased();
        yield return null;
        Assert.IsNull(GameObject.Find(PlaySettings.ObjectName));
        Object.DestroyImmediate(stage.controller.gameObject);
        Assert.AreEqual(24, Application.targetFrameRate, "the rate from before play");
        Application.targetFrameRate = original;
    }

    [PlayTest(MaxFrames = 900)]
    public IEnumerator AbortFromThePauseMenuHidesItAndLeavesForTheMainScene()
    {
        stage = PlayStage.Open();
        SimpleMainUpdate controller = stage.controller;
        controller.pauseMenu = new GameObject("PauseMenu");
        stage.made.Add(controller.pauseMenu);
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;

        controller.Pause();
        Assert.IsTrue(controller.pauseMenu.activeSelf);
        controller.timingOffset = -0.1f;
        controller.Abort();
        Assert.IsFalse(controller.pauseMenu.activeSelf);
        yield return null;
        Assert.AreEqual((int)PlayState.Leaving, controller.state);
        Assert.AreEqual(ServerConfig.MainSceneName, stage.fader.nextScene);
        Assert.AreEqual(-0.1f, PlayerPrefs.GetFloat(PlaySettings.OffsetKey, 1.0f), "the offset is saved");
    }

    // A stalled stamina request shows the dialog and waits; its retry answer sends it again and the song starts.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator AFailedStartShowsTheDialogAndItsRetryStartsTheSong()
    {
        stage = PlayStage.Open(false);
        GameFlowManager dialog = OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = OverlayTests.AddLabel(dialog);
        dialog.buttonsA = new GameObject("A");
        dialog.buttonsC1 = new GameObject("C1");
        dialog.buttonsC2 = new GameObject("C2");
        stage.made.AddRange(new[] { dialog.gameObject, dialog.buttonsA, dialog.buttonsC1, dialog.buttonsC2 });
        WebServer.ServeStalled("/api/stamina");
        ServerConfig.ReplyTimeLimit = 0.3f;

        foreach (object frame in Wait.Until(() => stage.controller.state >= (int)PlayState.StartMusic,
                                            "the start fails"))
            yield return frame;
        Assert.AreEqual((int)PlayState.ServerError, stage.controller.state);
        Assert.IsTrue(dialog.IsShown(), "the dialog tells the player");
        Assert.AreEqual(DialogKind.Retry, dialog.kind);
        for (int i = 0; i < 5; i++)
            yield return null;
        Assert.AreEqual((int)PlayState.ServerError, stage.controller.state, "and play waits");

        ServerConfig.ReplyTimeLimit = GameData.LongTimeLimit;
        GameData.Serve("api/stamina", PlayStage.StaminaReply);
        dialog.OnAnswer1();
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
    }

    // A failure whose dialog answer only closes it (a server error sends the player back) leaves play once the
    // dialog is closed; with no dialog in the scene play leaves at once. Either way the screen does not stay.
    [PlayTest(MaxFrames = 2000)]
    public IEnumerator AFailedStartWithNoRetryLeavesOnceTheDialogIsClosed()
    {
        stage = PlayStage.Open(false);
        stage.controller.mainScene = "Launcher";
        GameFlowManager dialog = OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = OverlayTests.AddLabel(dialog);
        dialog.buttonsA = new GameObject("A");
        dialog.buttonsC1 = new GameObject("C1");
        dialog.buttonsC2 = new GameObject("C2");
        stage.made.AddRange(new[] { dialog.gameObject, dialog.buttonsA, dialog.buttonsC1, dialog.buttonsC2 });
        WebServer.ServeStatus("/api/stamina", 500, System.Text.Encoding.UTF8.GetBytes("{}"));

        foreach (object frame in Wait.Until(() => stage.controller.state >= (int)PlayState.StartMusic,
                                            "the start fails"))
            yield return frame;
        Assert.AreEqual((int)PlayState.ServerError, stage.controller.state);
        Assert.IsTrue(dialog.IsShown());
        Assert.AreEqual(DialogKind.ReturnToTitle, dialog.kind);
        Assert.IsTrue(dialog.buttonsA.activeSelf, "its one button closes it");
        for (int i = 0; i < 5; i++)
            yield return null;
        Assert.AreEqual((int)PlayState.ServerError, stage.controller.state, "play waits while it is shown");

        dialog.OnAnswer1();
        yield return null;
        Assert.AreEqual((int)PlayState.Abort, stage.controller.state);
        yield return null;
        Assert.AreEqual((int)PlayState.Leaving, stage.controller.state);
        Assert.AreEqual("Launcher", stage.fader.nextScene);

        // The same failure with no dialog to show it.
        Object.Destroy(dialog.gameObject);
        yield return null;
        stage.controller.state = (int)PlayState.WaitPlayStart;
        var reply = new RegisterReply();
        reply.SetResult(false, "down", ApiErrorCode.ServerError, MorikErrorHandleType.ReturnToTitle, null);
        stage.controller.OnPlayStartReply(reply);
        Assert.AreEqual((int)PlayState.Abort, stage.controller.state);
        stage.controller.state = (int)PlayState.WaitPlayStart;
        stage.controller.OnPlayStartReply(null);
        Assert.AreEqual((int)PlayState.Abort, stage.controller.state);
    }

    // A song with neither chart nor music says so and leaves once the message is closed, rather than ending in an
    // empty result or waiting.
    [PlayTest(MaxFrames = 2000)]
    public IEnumerator ASongWithNoChartOrMusicSaysSoAndLeaves()
    {
        stage = PlayStage.Open();
        stage.carrier.songId = "nothing";
        stage.controller.mainScene = "Launcher";
        GameFlowManager dialog = OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = OverlayTests.AddLabel(dialog);
        dialog.buttonsA = new GameObject("A");
        stage.made.AddRange(new[] { dialog.gameObject, dialog.buttonsA });

        foreach (object frame in Wait.Until(() => stage.controller.state == (int)PlayState.ServerError, "the message"))
            yield return frame;
        Assert.AreEqual((int)PlayState.ServerError, stage.controller.state);
        Assert.IsTrue(dialog.IsShown());
        StringAssert.Contains(OverlayTexts.ForLabel(SimpleMainUpdate.MusicMissingText)
                                  .Replace(OverlayTexts.Space, OverlayTexts.NoBreakSpace),
                              dialog.messageLabel.text);
        Assert.IsNull(GameObject.Find(PlayResult.ObjectName), "no result of a song that never played");
        yield return null;
        Assert.AreEqual((int)PlayState.ServerError, stage.controller.state);

        dialog.OnAnswer1();
        yield return null;
        yield return null;
        Assert.AreEqual((int)PlayState.Leaving, stage.controller.state);
        Assert.AreEqual("Launcher", stage.fader.nextScene);
    }

    // Item A fills the charge before the song; the mode then doubles the points of a tap and recolours the notes on
    // screen, and its end brings the normal colours back.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator TheItemFillsTheChargeAndTheModeDoublesPoints()
    {
        stage = PlayStage.Open();
        GameData.Serve("api/items/use", "{}");
        GameData.Serve("api/profile", "{\"name\":\"Ann\",\"items\":[{\"id\":2,\"count\":4}]}");
        DatabaseAccessor.SaveUserInfo("{\"name\":\"Ann\",\"items\":[{\"id\":2,\"count\":5}]}");
        stage.carrier.useItemA = true;
        stage.controller.modeDuration = 1.0f;
        stage.controller.ActivateMode(null);
        Assert.IsFalse(stage.controller.modeActive, "not before play");
        // The item reply sends the play start at once: nothing is asked in between.
        foreach (object frame in Wait.Until(() => stage.controller.state > (int)PlayState.WaitItemUse, "the items"))
            yield return frame;
        Assert.AreEqual((int)PlayState.WaitPlayStart, stage.controller.state);
        Assert.AreEqual(10.0f, stage.controller.charge);
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        Assert.AreEqual(10.0f, stage.controller.charge);
        Assert.IsTrue(stage.controller.IsModeReady());
        Assert.AreEqual(1.0f, stage.controller.GetChargeRatio());
        Assert.IsFalse(stage.carrier.useItemA, "the item is used up");
        Assert.That(WebServer.RequestTargets(), Has.Some.StartsWith("/api/items/use?player=&item=2"));
        string[] asked = System.Array.ConvertAll(WebServer.RequestTargets(), target => target.Split('?')[0]);
        int used = System.Array.IndexOf(asked, "/api/items/use");
        Assert.IsTrue(used >= 0 && used < System.Array.IndexOf(asked, "/api/stamina"), string.Join(" ", asked));
        Assert.AreEqual(-1, System.Array.IndexOf(asked, "/api/profile"), "play waits for no profile");
        // The spend reaches the song screens: their next profile read that may use the cache asks the server.
        MorikAPIResponse profile = null;
        APIClient.Instance.Request05(reply => profile = reply, true, false);
        foreach (object frame in Wait.Until(() => profile != null, "the profile"))
            yield return frame;
        Assert.That(WebServer.RequestTargets(), Has.Some.StartsWith("/api/profile?"), "not the cached count");
        Assert.AreEqual(4, ((UserInfo)profile).FindById(2));
        Assert.AreEqual(4, DatabaseAccessor.LoadUserInfo().FindById(2));
        Assert.IsFalse(DatabaseAccessor.UserInfoStale, "a fresh profile is cached again");
        foreach (object frame in PlayStage.Frames(FramesUntilSongTime(0.0f)))
            yield return frame;

        stage.controller.ActivateMode(null);
        Assert.IsTrue(stage.controller.modeActive);
        Assert.AreEqual(0.0f, stage.controller.charge);
        GameObject head = stage.controller.notes[0].parts[NoteObjectType.Head];
        Assert.IsNotNull(head, "the first note is on screen");
        Color32 mode;
        Assert.IsTrue(stage.controller.palette.TryGet(true, ColorPalette.TapHeadKey, out mode));
        Assert.AreEqual((Color)mode, head.GetComponent<ScreenMeshBuilder>().colors[0], "the mode theme");

        var script = new TouchScript();
        script.Tap(PlayStage.Due(2), 0, 1, 0);
        for (int i = 0; i < 200 && stage.controller.grade0Count == 0; i++)
        {
            foreach (object frame in PlayStage.Frames(script.RunFrames(stage.controller, 1)))
                yield return frame;
        }
        Assert.AreEqual(400, stage.controller.score, "100 x 2 for grade 0, x 2 in the mode");
        Assert.AreEqual(0.0f, stage.controller.charge, "no charge while the mode runs");
        Assert.Less(stage.controller.GetChargeRatio(), 1.0f);

        GameObject second = stage.controller.notes[1].parts[NoteObjectType.Head];
        for (int i = 0; i < 40 && stage.controller.modeActive; i++)
            yield return null;
        Assert.IsFalse(stage.controller.modeActive, "the mode ends after its time");
        Color32 normal;
        Assert.IsTrue(stage.controller.palette.TryGet(false, ColorPalette.TapHeadKey, out normal));
        Assert.AreEqual((Color)normal, second.GetComponent<ScreenMeshBuilder>().colors[0], "normal colours again");
    }

    // A clip the menus chose plays in place of the song's own and sets the song's length.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator TheMenusClipPlaysInPlaceOfTheSong()
    {
        stage = PlayStage.Open();
        AudioClip clip = AudioClip.Create("Chosen", 44100 * 3, 1, 44100, false, false);
        stage.carrier.musicClipOverride = clip;
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        MusicPlayer player = stage.controller.musicPlayer;
        Assert.AreSame(clip, player.source.clip);
        Assert.AreEqual(3.0f, stage.controller.songLength);
        Assert.AreEqual(string.Empty, player.clipPath);
        Assert.IsFalse(player.destroyWhenDone);

        // The song time is the music's plus the offset, given to the other components too; music that stops ends
        // the song.
        stage.controller.timingOffset = -0.5f;
        player.SetPaused(true);
        stage.controller.PlayFrame();
        Assert.AreEqual(player.GetSongTime() - 0.5f, stage.controller.songTime);
        Assert.AreEqual(stage.controller.songTime, stage.controller.publishedSongTime);
        Assert.AreEqual((int)PlayState.Finished, stage.controller.state);
    }

    // Both items go in one request before the play start, which spends one stamina; the busy sign shows while either
    // waits for its reply.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator BothItemsAreAskedForInOneRequestAndTheStartSpendsOneStamina()
    {
        stage = PlayStage.Open();
        BusyOverlay busy = OverlayTests.Make<BusyOverlay>("Busy");
        busy.textLabel = OverlayTests.AddLabel(busy);
        stage.made.Add(busy.gameObject);
        GameData.Serve("api/items/use", "{}");
        stage.carrier.useItemA = true;
        stage.carrier.useItemB = true;
        foreach (object frame in Wait.Until(() => stage.controller.state != (int)PlayState.Init, "the first frame"))
            yield return frame;
        Assert.AreEqual((int)PlayState.WaitItemUse, stage.controller.state);
        Assert.IsTrue(BusyOverlay.IsShown(), "the item request");
        foreach (object frame in Wait.Until(() => stage.controller.state != (int)PlayState.WaitItemUse, "the items"))
            yield return frame;
        Assert.AreEqual((int)PlayState.WaitPlayStart, stage.controller.state);
        Assert.IsTrue(BusyOverlay.IsShown(), "the play start");
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        Assert.IsFalse(BusyOverlay.IsShown());
        string[] asked = WebServer.RequestTargets();
        Assert.That(asked, Has.Some.EqualTo("/api/items/use?player=&item=2&item=3"), string.Join(" ", asked));
        Assert.That(asked, Has.Some.EqualTo("/api/stamina?player=&use=1"), string.Join(" ", asked));
    }

    // A failed item request starts no play: with no dialog to show it, play leaves, the items unspent.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator AFailedItemRequestStartsNoPlay()
    {
        stage = PlayStage.Open();
        WebServer.ServeStatus("/api/items/use", 500, System.Text.Encoding.UTF8.GetBytes("{}"));
        stage.carrier.useItemA = true;
        foreach (object frame in Wait.Until(() => stage.controller.state > (int)PlayState.WaitItemUse, "the items"))
            yield return frame;
        Assert.GreaterOrEqual(stage.controller.state, (int)PlayState.Abort, "play leaves");
        Assert.AreEqual(0.0f, stage.controller.charge);
        Assert.IsTrue(stage.carrier.useItemA);
        Assert.That(WebServer.RequestTargets(), Has.None.StartsWith("/api/stamina"));
    }

    // The indicators follow the controller they find by name, every frame: the charge fill its ratio, the life fill
    // the share of life left, and the tint its fixed ready and idle colours, whatever the scene gave. Both charge
    // gauges start at the charge the song begins with and follow it.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator TheIndicatorsShowTheChargeTheLifeAndTheReadyMode()
    {
        stage = PlayStage.Open();
        var charge = new GameObject("ChargeFill").AddComponent<UISpriteWidget>();
        var life = new GameObject("LifeFill").AddComponent<UISpriteWidget>();
        var tint = new GameObject("ReadyTint").AddComponent<UISpriteWidget>();
        stage.made.AddRange(new[] { charge.gameObject, life.gameObject, tint.gameObject });
        charge.gameObject.AddComponent<ChargeFillView>();
        life.gameObject.AddComponent<LifeFillView>();
        ChargeReadyTint ready = tint.gameObject.AddComponent<ChargeReadyTint>();
        ready.readyColor = Color.green;
        SimpleMainUpdate controller = stage.controller;
        SegmentGauge[] gauges = { MakeGauge("ChargeA"), MakeGauge("ChargeB") };
        controller.chargeGaugeA = gauges[0];
        controller.chargeGaugeB = gauges[1];
        controller.charge = 5.0f;
        controller.jacketWidget = new GameObject("Jacket").AddComponent<UITextureWidget>();
        stage.made.Add(controller.jacketWidget.gameObject);
        var sceneJacket = new Texture2D(2, 2);
        controller.jacketWidget.texture = sceneJacket;
        foreach (object frame in Wait.Until(() => controller.state != (int)PlayState.Init, "the first frame"))
            yield return frame;
        Assert.AreSame(sceneJacket, controller.jacketWidget.texture, "the menus chose no jacket");
        Assert.AreEqual(1.0f, controller.effectScale, "effects at full size where no fitter says the screen is tall");
        foreach (SegmentGauge gauge in gauges)
        {
            Assert.AreEqual(1.0f, gauge.maxValue, "a gauge runs from 0 to 1");
            Assert.AreEqual(0.5f, gauge.lastValue, "and starts at the charge");
        }
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        Assert.AreEqual(SimpleMainUpdate.MusicPrefix + "allkinds", controller.musicPlayer.clipPath);
        Assert.IsFalse(controller.musicPlayer.destroyWhenDone, "the song's player stays for the result");
        controller.charge = 2.5f;
        controller.lifeMax = 200;
        controller.life = 50;
        yield return null;
        Assert.AreEqual(0.25f, charge.amount, 1e-6f);
        foreach (SegmentGauge gauge in gauges)
            Assert.AreEqual(0.25f, gauge.lastValue, "each gauge follows the charge");
        Assert.AreEqual(0.25f, life.amount, 1e-6f, "a quarter of the life");
        Assert.AreEqual(new Color(0.5f, 0.5f, 0.5f, 0.5f), tint.color, "idle");
        controller.charge = 10.0f;
        yield return null;
        Assert.AreEqual(1.0f, charge.amount);
        Assert.AreEqual(new Color(1.0f, 0.0f, 0.8196078f, 1.0f), tint.color, "ready");
    }

    // The mode runs its whole time down by the frame's time, ready all the while though its charge is gone; at its
    // end the time and the ratio are 0 and the charge fills again from nothing.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator TheModeRunsItsTimeDownThenTheChargeFillsAgain()
    {
        stage = PlayStage.Open();
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        SimpleMainUpdate controller = stage.controller;
        controller.modeDuration = 0.2f;
        controller.modeReadyEffects = new GameObject[0];
        controller.charge = 10.0f;
        yield return null;
        Assert.IsTrue(controller.modeReadyShown);
        controller.ActivateMode(null);
        Assert.AreEqual(0.2f, controller.modeTimeLeft);
        Assert.AreEqual(1.0f, controller.GetChargeRatio(), "the gauge shows the time left");
        Assert.IsTrue(controller.IsModeReady(), "ready while it runs");
        controller.AddCharge();
        Assert.AreEqual(0.0f, controller.charge, "no charge while it runs");
        yield return null;
        Assert.AreEqual(0.2f - Time.deltaTime, controller.modeTimeLeft, 1e-6f);
        Assert.AreEqual(controller.modeTimeLeft / 0.2f, controller.GetChargeRatio(), 1e-6f);
        while (controller.modeActive)
            yield return null;
        Assert.AreEqual(0.0f, controller.modeTimeLeft);
        Assert.AreEqual(0.0f, controller.GetChargeRatio());
        Assert.IsFalse(controller.IsModeReady());
        Assert.IsFalse(controller.modeReadyShown, "the ready look shows again with the next full charge");
        controller.AddCharge();
        Assert.AreEqual(0.2f, controller.charge);
        Assert.AreEqual(0.02f, controller.GetChargeRatio(), 1e-6f);
    }

    SegmentGauge MakeGauge(string name)
    {
        var gauge = new GameObject(name).AddComponent<SegmentGauge>();
        stage.made.Add(gauge.gameObject);
        gauge.segments = new Component[4];
        for (int i = 0; i < gauge.segments.Length; i++)
        {
            var segment = new GameObject(name + i);
            segment.transform.parent = gauge.transform;
            gauge.segments[i] = segment.transform;
        }
        return gauge;
    }

    // Fifty steps of 0.2 fill the gauge exactly; a charge that rounds to 10 starts the mode, one that rounds lower
    // does not, and a paused screen starts nothing.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator ChargeSteps()
    {
        stage = PlayStage.Open();
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        SimpleMainUpdate controller = stage.controller;
        controller.charge = 0.0f;
        for (int i = 0; i < 50; i++)
            controller.AddCharge();
        Assert.AreEqual(10.0f, controller.charge);
        Assert.IsTrue(controller.IsModeReady());
        controller.AddCharge();
        Assert.AreEqual(10.0f, controller.charge, "a full gauge takes no more");

        controller.charge = 9.4f;
        controller.ActivateMode(null);
        Assert.IsFalse(controller.modeActive);
        controller.Pause();
        controller.charge = 9.6f;
        Assert.IsFalse(controller.IsModeReady());
        controller.ActivateMode(null);
        Assert.IsFalse(controller.modeActive, "paused");
        controller.Resume();
        controller.countdown = 0.0f;
        yield return null;
        Assert.AreEqual((int)PlayState.Playing, controller.state);
        controller.ActivateMode(null);
        Assert.IsTrue(controller.modeActive, "9.6 rounds to a full gauge");
    }
}
}
