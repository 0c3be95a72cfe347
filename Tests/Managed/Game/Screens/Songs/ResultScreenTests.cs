using System.Collections;
using System.Diagnostics;
using System.IO;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;

namespace Game.Tests.Screens
{
// The result screen of a play of song 2 against the test web server.
public class ResultScreenTests : ScreenTest
{
    const int NetworkFrames = 20000;
    const string CachedProfile = "{\"name\":\"Ann\",\"level\":4,\"experience\":50,\"levelExperience\":40," +
                                 "\"nextLevelExperience\":60,\"cardCapacity\":30,\"songs\":[{\"songId\":2,\"value0\":900}]}";

    GameObject carrier;
    PlayResult result;
    ResultScreen screen;

    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
        SaveData.SetPlayerId("P1");
        SaveData.SetSelectedMusicId(2);
        carrier = new GameObject(PlayResult.ObjectName);
        result = carrier.AddComponent<PlayResult>();
    }

    [TearDown]
    public void TearDown()
    {
        Server.GameData.Forget(AssetDownloader.Instance);
        Caching.CleanCache();
        WebServer.UseCache("Shared");
        if (screen != null)
            Object.DestroyImmediate(screen.gameObject);
        if (carrier != null)
            Object.DestroyImmediate(carrier);
        DestroyButtons();
        foreach (BusyOverlay each in Object.FindObjectsOfType(typeof(BusyOverlay)))
            Object.DestroyImmediate(each.gameObject);
        Server.GameData.Close();
    }

    // The flow manager's dialog, with the label its messages go to.
    static GameFlowManager MakeDialog()
    {
        GameFlowManager dialog = Overlays.OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = Overlays.OverlayTests.AddLabel(dialog);
        return dialog;
    }

    static void DestroyButtons()
    {
        foreach (TwoStateSwitch each in Object.FindObjectsOfType(typeof(TwoStateSwitch)))
            Object.DestroyImmediate(each.gameObject);
    }

    // What one case of a test made: its dialog, its screen and the screen's buttons.
    static void DestroyCase(GameFlowManager dialog, GameObject holder)
    {
        Object.DestroyImmediate(dialog.gameObject);
        Object.DestroyImmediate(holder);
        DestroyButtons();
    }

    static TwoStateSwitch Button(string name)
    {
        var button = new GameObject(name).AddComponent<TwoStateSwitch>();
        var on = new GameObject(name + "On");
        var off = new GameObject(name + "Off");
        on.transform.parent = button.transform;
        off.transform.parent = button.transform;
        button.onObject = on.transform;
        button.offObject = off.transform;
        return button;
    }

    static UITextWidget Label(GameObject owner, string name)
    {
        var label = new GameObject(name).AddComponent<UITextWidget>();
        label.transform.parent = owner.transform;
        return label;
    }

    GameObject MakeScreen()
    {
        var holder = new GameObject("Result");
        holder.SetActive(false);
        holder.AddComponent<ExpGauge>().levelLabel = Label(holder, "Level");
        screen = holder.AddComponent<ResultScreen>();
        screen.rewardButton = Button("Reward");
        screen.playAgainButton = Button("PlayAgain");
        screen.homeButton = Button("Home");
        screen.menuButton = Button("Menu");
        screen.totalLabel = Label(holder, "Total");
        screen.rankLabel = Label(holder, "Rank");
        screen.scoreLabel = Label(holder, "Score");
        screen.songNameLabel = Label(holder, "Song");
        screen.currencyLabel = Label(holder, "Coins");
        screen.item1CountLabel = Label(holder, "Drinks");
        screen.bonusLabelA = Label(holder, "A");
        screen.bonusLabelB = Label(holder, "B");
        screen.bonusLabelC = Label(holder, "C");
        screen.bonusLabelD = Label(holder, "D");
        return holder;
    }

    void ServeAPlay(string cards)
    {
        DatabaseAccessor.SaveUserInfo(CachedProfile);
        Server.GameData.Serve("api/score", "{\"songId\":2,\"score\":500,\"bestScore\":900,\"experience\":50," +
                                           "\"level\":4,\"bonus1\":1,\"bonus2\":2,\"bonus3\":3,\"bonus4\":4}");
        Server.GameData.Serve("api/profile", CachedProfile);
        Server.GameData.Serve("api/songs", "[{\"songId\":2,\"name\":\"Paper Lantern Parade\"}]");
        Server.GameData.Serve("api/cards", cards);
        result.score = 500;
        result.grade0Count = 40;
        result.comboUnits = 50;
    }

    // The table of rank letters: a failed play takes the last letter whatever its ratio, a ratio below every pair
    // the one before it.
    [Test]
    public void TheRankLetterFollowsTheShareOfBestJudgements()
    {
        var cases = new[] {
            new { best = 100, units = 100, failed = false, letter = "S" },
            new { best = 95, units = 100, failed = false, letter = "S" },
            new { best = 90, units = 100, failed = false, letter = "A" },
            new { best = 85, units = 100, failed = false, letter = "A" },
            new { best = 70, units = 100, failed = false, letter = "B" },
            new { best = 50, units = 100, failed = false, letter = "C" },
            new { best = 30, units = 100, failed = false, letter = "D" },
            new { best = 29, units = 100, failed = false, letter = "E" },
            new { best = 60, units = 100, failed = false, letter = "C" },
            new { best = 10, units = 100, failed = false, letter = "E" },
            new { best = 0, units = 0, failed = false, letter = "E" },
            new { best = 100, units = 100, failed = true, letter = "F" },
        };
        screen = new GameObject("Result").AddComponent<ResultScreen>();
        screen.playResult = result;
        foreach (var each in cases)
        {
            result.grade0Count = each.best;
            result.comboUnits = each.units;
            result.failed = each.failed;
            Assert.AreEqual(each.letter, screen.RankLetter(), each.best + "/" + each.units + " " + each.failed);
        }
    }

    // The gauge has called back: one of the reward and play-again buttons takes touches.
    bool WaysOn()
    {
        return screen.rewardButton.IsOn || screen.playAgainButton.IsOn;
    }

    // A play that gains no experience (same level, no more of the bar) still ends the gauge: the reward comes on,
    // while HOME and MENU wait for it. The score and the server's bonuses reach their labels in the screen's order.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator APlayWithoutExperienceStillOffersTheReward()
    {
        ServeAPlay("[]");
        SaveData.SetPlayDifficulty(2);
        SaveData.SetNoteSpeed(20);
        var settings = new GameObject(PlaySettings.ObjectName).AddComponent<PlaySettings>();
        settings.useItemB = true;
        result.grade1Count = 6;
        result.grade2Count = 4;
        result.maxCombo = 31;
        GameObject holder = MakeScreen();
        screen.countLabels = new[] { Label(holder, "Best"), Label(holder, "Good"), Label(holder, "Miss"),
                                     Label(holder, "Combo") };
        screen.fader = holder.AddComponent<ScreenFader>();
        screen.newRecordMark = Label(holder, "NewBest").gameObject;
        holder.GetComponent<ExpGauge>().levelUpClip = AudioClip.Create("LevelUp", 441, 1, 44100, false, false);
        screen.panelRegistry = holder.AddComponent<PanelRegistry>();
        Overlays.OverlayTests.Make<BusyOverlay>("Busy");
        Assert.IsNotNull(GameObject.Find(PlayResult.ObjectName), "found before");
        holder.SetActive(true);
        yield return null;
        Assert.IsTrue(BusyOverlay.IsShown() && BusyOverlay.GetTop().locked, "held over the chain of requests");
        Assert.IsNotNull(GameObject.Find(PlayResult.ObjectName), "found after a frame");
        Assert.AreSame(result, screen.playResult, "found at start");
        for (int frame = 0; frame < NetworkFrames - 100 && !WaysOn(); ++frame)
            yield return null;
        Assert.IsNotNull(screen.playResult, "the carrier");
        Assert.IsFalse(screen.rewardTaken);
        Assert.IsTrue(WaysOn(), "the gauge called back");
        Assert.IsFalse(screen.menuButton.IsOn || screen.homeButton.IsOn, "the reward first");
        Assert.IsTrue(screen.rewardButton.IsOn);
        Assert.IsTrue(screen.rewardButton.gameObject.activeSelf);
        Assert.IsFalse(screen.playAgainButton.gameObject.activeSelf);
        Assert.IsFalse(screen.newRecord, "900 was the best already");
        Assert.IsFalse(screen.newRecordMark.activeSelf);
        Assert.AreEqual(0, holder.GetComponent<ExpGauge>().soundsPlayed, "the gauge runs from the bar before the play");
        Assert.IsTrue(screen.panelRegistry.loadBegun, "the panels load once the screen has its data");
        Assert.IsFalse(BusyOverlay.IsShown());
        Assert.AreEqual("500", screen.scoreLabel.text);
        Assert.AreEqual("510", screen.totalLabel.text);
        Assert.AreEqual(new[] { "4", "3", "1", "2" },
                        new[] { screen.bonusLabelA.text, screen.bonusLabelB.text, screen.bonusLabelC.text,
                                screen.bonusLabelD.text });
        Assert.AreEqual("B", screen.rankLabel.text);
        Assert.AreEqual("Paper Lantern Parade", screen.songNameLabel.text);
        Assert.AreEqual("4", holder.GetComponent<ExpGauge>().levelLabel.text);
        string sent = System.Array.Find(WebServer.RequestTargets(), target => target.StartsWith("/api/score?"));
        StringAssert.EndsWith("&song=2&rank=B&difficulty=hard&speed=8&score=500&boost=1", sent,
                              "the song, rank, difficulty, speed factor, score and the score boost chosen");
        Assert.AreEqual(new[] { "40", "6", "4", "31" }, System.Array.ConvertAll(screen.countLabels, l => l.text),
                        "the three grades' counts and the longest combo");

        // MENU fades to the main scene and lets the play's result and settings go.
        screen.LeaveToMenuFade();
        Assert.AreEqual(ServerConfig.MainSceneName, screen.fader.nextScene);
        Assert.IsTrue(screen.fader.fading);
        Assert.IsNull(screen.playResult);
        yield return null;
        Assert.IsTrue(result == null, "the result is gone");
        Assert.IsTrue(settings == null, "and so are the play's settings");
    }

    // A failed play takes the last letter and offers no reward: play again stands in its place, and the ways out
    // open once the gauge has run.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AFailedPlayOffersNoReward()
    {
        ServeAPlay("[]");
        result.failed = true;
        GameObject holder = MakeScreen();
        screen.clearMark = Label(holder, "Cleared").gameObject;
        screen.failMark = Label(holder, "Failed").gameObject;
        holder.SetActive(true);
        yield return null;
        for (int frame = 0; frame < NetworkFrames - 100 && !WaysOn(); ++frame)
            yield return null;
        Assert.AreEqual("F", screen.rankLabel.text);
        Assert.IsFalse(screen.rewardButton.gameObject.activeSelf, "no reward for a failed play");
        Assert.IsTrue(screen.playAgainButton.gameObject.activeSelf);
        Assert.IsTrue(screen.homeButton.IsOn && screen.menuButton.IsOn);
        Assert.IsTrue(screen.failMark.activeSelf && !screen.clearMark.activeSelf, "marked as failed");

        // MENU opens the menu panel; both reward buttons can be switched off together; the title button fades to
        // the title.
        var registry = holder.AddComponent<PanelRegistry>();
        var menu = new GameObject(SongTexts.MenuPanelName).AddComponent<PopupWindow>();
        var menuBody = new GameObject("Body");
        menuBody.transform.parent = menu.transform;
        menuBody.SetActive(false);
        registry.panelNames = new[] { "Other", SongTexts.MenuPanelName };
        registry.panels.Add(null);
        registry.panels.Add(menu.gameObject);
        screen.panelRegistry = registry;
        screen.OpenMenu();
        Assert.IsTrue(menuBody.activeSelf, "the menu panel");
        screen.SetRewardButtons(true);
        Assert.IsFalse(WaysOn(), "both switched off");
        screen.fader = holder.AddComponent<ScreenFader>();
        screen.LeaveToTitleFade();
        Assert.AreEqual(ResultScreen.TitleSceneName, screen.fader.nextScene);
        Object.DestroyImmediate(menu.gameObject);
    }

    // A cleared play whose player has no room left in the card box draws no card: the ways out open instead.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AFullCardBoxOffersNoReward()
    {
        ServeAPlay("[]");
        Server.GameData.Serve("api/profile", CachedProfile.Replace("\"cardCapacity\":30", "\"cardCapacity\":0"));
        GameObject holder = MakeScreen();
        holder.SetActive(true);
        yield return null;
        for (int frame = 0; frame < NetworkFrames - 100 && !screen.homeButton.IsOn; ++frame)
            yield return null;
        Assert.IsTrue(screen.profile.IsCardBoxFull(), "the box is full");
        Assert.IsFalse(screen.rewardButton.IsOn, "no draw into a full box");
        Assert.IsTrue(screen.homeButton.IsOn && screen.menuButton.IsOn);
    }

    // A new best is announced first; the gauge, and with it the ways on, waits for the player's answer to it.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ANewBestIsAnnouncedBeforeTheGaugeRuns()
    {
        ServeAPlay("[]");
        Server.GameData.Serve("api/score", "{\"songId\":2,\"score\":950,\"bestScore\":950,\"level\":4}");
        GameFlowManager dialog = MakeDialog();
        GameObject holder = MakeScreen();
        screen.newRecordMark = Label(holder, "NewBest").gameObject;
        screen.newRecordMark.SetActive(false);
        holder.SetActive(true);
        for (int frame = 0; frame < NetworkFrames - 200 && screen.cardList == null; ++frame)
            yield return null;
        for (int frame = 0; frame < 30; ++frame)
            yield return null;
        Assert.IsTrue(screen.newRecord && screen.newRecordShown);
        Assert.IsTrue(screen.newRecordMark.activeSelf);
        StringAssert.Contains(LanguageTable.Localize(SongTexts.NewRecordKey).Split(' ')[0], dialog.messageLabel.text);
        Assert.IsFalse(WaysOn(), "the gauge waits for the answer");
        Assert.IsFalse(screen.homeButton.IsOn, "and so does HOME");
        dialog.OnAnswer1();
        for (int frame = 0; frame < 200 && !WaysOn(); ++frame)
            yield return null;
        Assert.IsTrue(WaysOn(), "the answer started the gauge, which called back");
        screen.Show();
        Assert.IsFalse(dialog.IsShown(), "the new best is announced once");
        Object.DestroyImmediate(dialog.gameObject);
    }

    // A level gained is announced once the gauge has run, as a notice: the message takes the overlay's fallback
    // title, not the one of errors.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ALevelGainedIsAnnouncedAsANotice()
    {
        ServeAPlay("[]");
        Server.GameData.Serve("api/score", "{\"songId\":2,\"score\":500,\"bestScore\":900,\"experience\":50," +
                                           "\"level\":5,\"bonus1\":1,\"bonus2\":2,\"bonus3\":3,\"bonus4\":4}");
        Server.GameData.Serve("api/profile", CachedProfile.Replace("\"level\":4", "\"level\":5"));
        GameFlowManager dialog = MakeDialog();
        GameObject holder = MakeScreen();
        screen.resultClip = AudioClip.Create("Result", 4410, 1, 44100, false, false);
        holder.SetActive(true);
        for (int frame = 0; frame < NetworkFrames - 300 && screen.cardList == null; ++frame)
            yield return null;
        for (int frame = 0; frame < 300 && dialog.messageLabel.text == ""; ++frame)
            yield return null;
        Assert.IsTrue(WaysOn(), "the gauge called back");
        StringAssert.Contains(dialog.fallbackTitle, dialog.messageLabel.text);
        StringAssert.DoesNotContain(dialog.defaultTitle, dialog.messageLabel.text);
        AudioSource sound = holder.GetComponent<AudioSource>();
        Assert.IsTrue(sound.clip == screen.resultClip && sound.isPlaying, "the message comes with its sound");
        for (int frame = 0; frame < 20; ++frame)
            yield return null;
        Assert.IsFalse(sound.isPlaying, "played once");
        // Shown again (a popup closed over it), the screen does not run the gauge again.
        screen.Show();
        Assert.IsTrue(holder.GetComponent<ExpGauge>().finished);
        Object.DestroyImmediate(dialog.gameObject);
    }

    // With no play-result object (a scene opened on its own) nothing is submitted, nothing is dereferenced, and the
    // player can still leave; the reward stays barred.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator AResultWithoutItsCarrierSendsNothingAndLetsThePlayerLeave()
    {
        Object.DestroyImmediate(carrier);
        GameObject holder = MakeScreen();
        // Nothing judged, no mark is shown.
        screen.clearMark = Label(holder, "Cleared").gameObject;
        screen.failMark = Label(holder, "Failed").gameObject;
        GameFlowManager dialog = MakeDialog();
        // As in the scene, the buttons start beside the screen and take their own first looks then.
        foreach (TwoStateSwitch button in new[] { screen.rewardButton, screen.playAgainButton, screen.homeButton,
                                                  screen.menuButton })
            button.transform.parent = holder.transform;
        screen.rewardButton.gameObject.SetActive(false);
        screen.playAgainButton.gameObject.SetActive(false);
        holder.SetActive(true);
        for (int frame = 0; frame < 30; ++frame)
            yield return null;
        Assert.IsNull(screen.playResult);
        Assert.AreEqual(0, WebServer.RequestTargets().Length, "no score without a play");
        Assert.IsTrue(screen.homeButton.IsOn);
        Assert.IsTrue(screen.menuButton.IsOn);
        Assert.IsFalse(screen.rewardButton.gameObject.activeSelf);
        Assert.IsTrue(screen.playAgainButton.gameObject.activeSelf);
        Assert.IsTrue(screen.playAgainButton.IsOn, "it answers that no play is left");
        Assert.IsFalse(screen.clearMark.activeSelf || screen.failMark.activeSelf);
        // Neither touches the missing carrier: labels keep what they have, play again is refused.
        screen.FillLabels();
        screen.PlayAgain();
        Assert.AreEqual("", screen.rankLabel.text);
        StringAssert.Contains(LanguageTable.Localize(SongTexts.NoPlaysLeftKey).Split(' ')[0], dialog.messageLabel.text);
        Object.DestroyImmediate(dialog.gameObject);
    }

    // The score meets a server that cannot answer: the dialog offers to send it again, nothing is left but through
    // it, and OK sends the same play, which lands. CANCEL instead shows the play as judged here, without the
    // player's figures (the stored profile is stale after a play) and no reward, and opens the ways out.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AScoreThatFailsIsSentAgainOrGivenUp()
    {
        foreach (bool retried in new[] { true, false })
        {
            ServeAPlay("[]");
            WebServer.ServeStatus("/api/score", 503, new byte[0]);
            GameFlowManager dialog = MakeDialog();
            GameObject holder = MakeScreen();
            holder.SetActive(true);
            for (int frame = 0; frame < NetworkFrames / 4 && screen.failedStep == ResultStep.None; ++frame)
                yield return null;
            Assert.AreEqual(ResultStep.Score, screen.failedStep);
            Assert.AreEqual(DialogKind.Retry, dialog.kind);
            StringAssert.Contains(LanguageTable.Localize(ResultScreen.PlayNotSentKey), dialog.messageLabel.text);
            StringAssert.DoesNotContain("Code", dialog.messageLabel.text);
            Assert.IsFalse(screen.homeButton.IsOn || screen.menuButton.IsOn, "no way out but the dialog");
            int sent = System.Array.FindAll(WebServer.RequestTargets(), t => t.StartsWith("/api/score")).Length;
            if (retried)
            {
                ServeAPlay("[]");
                dialog.OnAnswer1();
                for (int frame = 0; frame < NetworkFrames / 4 && !WaysOn(); ++frame)
                    yield return null;
                Assert.IsTrue(screen.scoreAccepted);
                Assert.AreEqual("510", screen.totalLabel.text, "the score and the server's bonuses");
                Assert.IsTrue(screen.rewardButton.IsOn, "the reward of the play that landed");
                Assert.IsFalse(screen.homeButton.IsOn, "which comes first");
                string[] scores = System.Array.FindAll(WebServer.RequestTargets(), t => t.StartsWith("/api/score"));
                Assert.AreEqual(sent + 1, scores.Length, "sent once more");
                Assert.AreEqual(scores[0], scores[scores.Length - 1], "the same play");
            }
            else
            {
                dialog.OnAnswer2();
                yield return null;
                Assert.IsTrue(screen.wentOnAlone);
                Assert.AreEqual("500", screen.totalLabel.text, "no bonus without the server");
                Assert.AreEqual("B", screen.rankLabel.text);
                Assert.AreEqual(new[] { "-", "-", "-" },
                                new[] { holder.GetComponent<ExpGauge>().levelLabel.text, screen.currencyLabel.text,
                                        screen.item1CountLabel.text },
                                "no figures without the server, never the stored profile's");
                Assert.IsTrue(screen.homeButton.IsOn && screen.menuButton.IsOn, "the ways out");
                Assert.IsFalse(screen.rewardButton.gameObject.activeSelf, "no reward for a play the server lacks");
                Assert.AreEqual(sent, System.Array.FindAll(WebServer.RequestTargets(),
                                                           t => t.StartsWith("/api/score")).Length);
            }
            DestroyCase(dialog, holder);
        }
    }

    // A score the server refuses (one it already holds, from a send whose reply was lost) is not sent again: the
    // refusal shows, the player's figures come, and the reward is offered.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ARefusedScoreGoesOnToTheFiguresAndTheReward()
    {
        ServeAPlay("[]");
        Server.GameData.Serve("api/score", "{\"errors\":[\"No play was started for this score.\"],\"resultCode\":400}");
        GameFlowManager dialog = MakeDialog();
        GameObject holder = MakeScreen();
        holder.SetActive(true);
        yield return null;
        for (int frame = 0; frame < NetworkFrames / 4 && !WaysOn(); ++frame)
            yield return null;
        StringAssert.Contains("No\u00A0play\u00A0was\u00A0started", dialog.messageLabel.text);
        Assert.AreEqual(ResultStep.None, screen.failedStep, "no retry offered");
        Assert.AreEqual(1, System.Array.FindAll(WebServer.RequestTargets(), t => t.StartsWith("/api/score")).Length);
        Assert.IsNotNull(screen.profile);
        Assert.AreEqual("500", screen.totalLabel.text);
        Assert.IsTrue(screen.rewardButton.IsOn, "the reward the server may hold");
        Object.DestroyImmediate(dialog.gameObject);
    }

    // A refusal that sending again cannot change, a player the server no longer knows (in the reply or as its
    // status) or a request it answered with another refusing status, is shown once and the screen goes on as when
    // the player declines a retry: the score is not offered again.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AScoreRefusedForGoodIsShownAndNotOfferedAgain()
    {
        string refusedPlayer = LanguageTable.Localize(ServerTexts.PlayerRefusedKey).Replace(' ', '\u00A0');
        var cases = new[] {
            new { status = 200, shown = refusedPlayer },
            new { status = 401, shown = refusedPlayer },
            new { status = 404, shown = ServerTexts.Get(ServerTexts.NotFoundKey).Replace(' ', '\u00A0') },
        };
        foreach (var each in cases)
        {
            ServeAPlay("[]");
            if (each.status == 200)
                Server.GameData.Serve("api/score", "{\"errors\":[\"This player is not known to the server.\"]," +
                                                   "\"resultCode\":401}");
            else
                WebServer.ServeStatus("/api/score", each.status, new byte[0]);
            int before = System.Array.FindAll(WebServer.RequestTargets(), t => t.StartsWith("/api/score")).Length;
            GameFlowManager dialog = MakeDialog();
            GameObject holder = MakeScreen();
            holder.SetActive(true);
            for (int frame = 0; frame < NetworkFrames / 4 && !screen.wentOnAlone; ++frame)
                yield return null;
            Assert.IsTrue(screen.wentOnAlone, each.status.ToString());
            Assert.AreEqual(ResultStep.None, screen.failedStep, "no retry offered");
            Assert.AreEqual(DialogKind.Message, dialog.kind, each.status.ToString());
            StringAssert.Contains(each.shown, dialog.messageLabel.text);
            Assert.AreEqual(before + 1, System.Array.FindAll(WebServer.RequestTargets(),
                                                             t => t.StartsWith("/api/score")).Length, "sent once");
            Assert.AreEqual("500", screen.totalLabel.text, "the play as judged here");
            Assert.AreEqual("-", holder.GetComponent<ExpGauge>().levelLabel.text, "no level without the server");
            Assert.IsTrue(screen.homeButton.IsOn && screen.menuButton.IsOn, "the ways out");
            DestroyCase(dialog, holder);
        }
    }

    // With no play left and drinks held, RECOVER spends a drink (item 1) and the profile asked again brings PLAY AGAIN
    // on and RECOVER off; pressed again with plays left it only says why, and asks the server nothing though a drink
    // is still held.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator RecoverSpendsADrinkOnlyWhenNoPlayIsLeft()
    {
        ServeAPlay("[]");
        result.failed = true;
        string profile = CachedProfile.Replace("\"level\":4", "\"level\":4,\"nextStaminaTime\":4000000000," +
                                                            "\"items\":[{\"id\":1,\"count\":ITEMS}],\"stamina\":PLAYS");
        Server.GameData.Serve("api/profile", profile.Replace("ITEMS", "2").Replace("PLAYS", "0"));
        GameFlowManager dialog = MakeDialog();
        try
        {
            MakeScreen();
            screen.recoverButton = Button("Recover");
            screen.gameObject.SetActive(true);
            yield return null;
            for (int frame = 0; frame < NetworkFrames / 4 && !WaysOn(); ++frame)
                yield return null;
            yield return null;
            Assert.AreEqual("2", screen.item1CountLabel.text);
            Assert.IsTrue(screen.recoverButton.IsOn, "drinks and no play left");
            Assert.IsFalse(screen.playAgainButton.IsOn);

            Server.GameData.Serve("api/items/use", "{}");
            Server.GameData.Serve("api/profile", profile.Replace("ITEMS", "1").Replace("PLAYS", "5"));
            int before = WebServer.RequestTargets().Length;
            screen.UseRecoveryItem();
            for (int frame = 0; frame < NetworkFrames / 4 && !screen.playAgainButton.IsOn; ++frame)
                yield return null;
            string[] asked = WebServer.RequestTargets();
            StringAssert.StartsWith("/api/items/use?", asked[before]);
            StringAssert.Contains("item=1", asked[before], "the drink");
            Assert.Less(before, System.Array.FindLastIndex(asked, t => t.StartsWith("/api/profile")), "the profile asked again");
            Assert.IsTrue(screen.playAgainButton.IsOn, "the drink's plays");
            Assert.IsFalse(screen.recoverButton.IsOn);
            Assert.AreEqual("1", screen.item1CountLabel.text);

            before = WebServer.RequestTargets().Length;
            screen.UseRecoveryItem();
            for (int frame = 0; frame < 30; ++frame)
                yield return null;
            Assert.AreEqual(before, WebServer.RequestTargets().Length, "nothing asked with plays left");
            StringAssert.Contains(HomeScreen.RecoveryRefusal(5, 1).Replace(' ', '\u00A0'), dialog.messageLabel.text,
                                  "why: plays are left");

            // With plays left, PLAY AGAIN lets the kept screen go and asks for the song's preparation (a scene the
            // tests' data lacks, which the log names).
            var keeper = new GameObject("Keeper").AddComponent<KeepAliveBehaviour>();
            Play.CaptureLog();
            screen.PlayAgain();
            yield return null;
            Assert.IsTrue(keeper == null, "the kept screen goes");
            Assert.That(Play.LoggedMessages(), Has.Some.Contains("Level '" + SongTexts.SongReadySceneName + "'"));
        }
        finally
        {
            Object.DestroyImmediate(dialog.gameObject);
        }
    }

    // A reward draw that fails is offered again, and HOME stays off until it is drawn or let go.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AFailedRewardDrawIsOfferedAgain()
    {
        ServeAPlay("[]");
        WebServer.ServeStatus("/api/reward", 503, new byte[0]);
        GameFlowManager dialog = MakeDialog();
        GameObject holder = MakeScreen();
        holder.SetActive(true);
        yield return null;
        for (int frame = 0; frame < NetworkFrames / 4 && !screen.rewardButton.IsOn; ++frame)
            yield return null;
        screen.DrawReward();
        for (int frame = 0; frame < NetworkFrames / 4 && screen.failedStep == ResultStep.None; ++frame)
            yield return null;
        Assert.AreEqual(ResultStep.Reward, screen.failedStep);
        Assert.IsFalse(screen.rewardTaken);
        Assert.IsTrue(screen.rewardButton.IsOn, "offered again");
        Assert.IsFalse(screen.homeButton.IsOn || screen.menuButton.IsOn);
        dialog.OnAnswer2();
        Assert.IsTrue(screen.rewardButton.IsOn, "still offered");
        Assert.IsTrue(screen.homeButton.IsOn && screen.menuButton.IsOn, "let go: the ways out open");
        Object.DestroyImmediate(dialog.gameObject);
    }

    // A reward whose picture does not come is told as a failed download, and the ways out open.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ARewardWithoutItsPictureIsToldAsAFailedDownload()
    {
        ServeAPlay("[{\"rarity\":\"SR\",\"cardId\":321,\"pictureVersion\":1}]");
        Server.GameData.Serve("api/reward", "{\"cardId\":321,\"uid\":77}");
        GameFlowManager dialog = MakeDialog();
        GameObject holder = MakeScreen();
        holder.SetActive(true);
        yield return null;
        for (int frame = 0; frame < NetworkFrames / 4 && !screen.rewardButton.IsOn; ++frame)
            yield return null;
        screen.DrawReward();
        for (int frame = 0; frame < NetworkFrames / 2 && !dialog.IsShown(); ++frame)
            yield return null;
        Assert.IsTrue(dialog.IsShown(), "the download's error");
        Assert.IsTrue(screen.homeButton.IsOn && screen.menuButton.IsOn);
        DestroyCase(dialog, holder);
    }

    // The reward: the draw is asked for once, the card's picture comes as a bundle, and the reveal opens in the popup
    // with that picture and the card's rarity; the popup may be closed once the reveal's animation has stopped.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator TheRewardDrawRevealsTheCardInThePopup()
    {
        WebServer.UseCache("ResultTests" + Process.GetCurrentProcess().Id);
        Caching.CleanCache();
        ServeAPlay("[{\"rarity\":\"SR\",\"cardId\":321,\"pictureVersion\":1}]");
        Server.GameData.Serve("api/reward", "{\"cardId\":321,\"uid\":77}");
        string query = "player=P1&id=321&platform=2&kind=picture";
        WebServer.Serve("/bundles/" + AssetDownloader.KindPath + "/" +
                            GameAssetBundleLoader.HashedBundleName(AssetDownloader.KindPath, query),
                        File.ReadAllBytes(Path.Combine(Path.Combine(Path.Combine(Application.dataPath, "Bundles"),
                                                                    "Bundles"), "Jacket.bundle")),
                        "application/octet-stream", 1, 0);
        GameObject holder = MakeScreen();
        var reveal = new GameObject("Reveal");
        reveal.AddComponent<CardRevealEffect>();
        reveal.AddComponent<Animation>();
        reveal.SetActive(false);
        screen.rewardEffectPrefab = reveal;
        screen.resultPopup = new GameObject("Popup").AddComponent<PopupPanel>();
        holder.SetActive(true);
        // The buttons take their off looks when they start.
        yield return null;
        for (int frame = 0; frame < NetworkFrames / 2 && !screen.rewardButton.IsOn; ++frame)
            yield return null;
        Overlays.OverlayTests.Make<BusyOverlay>("Busy");
        screen.DrawReward();
        screen.DrawReward();
        Assert.IsTrue(BusyOverlay.IsShown() && BusyOverlay.GetTop().locked, "held until the reveal");
        Assert.IsTrue(screen.rewardTaken);
        Assert.IsFalse(screen.rewardButton.IsOn, "one draw");
        CardRevealEffect shown = null;
        for (int frame = 0; frame < NetworkFrames / 2 && shown == null; ++frame)
        {
            yield return null;
            shown = screen.resultPopup.GetComponentInChildren<CardRevealEffect>();
        }
        Assert.IsNotNull(shown, "the reveal in the popup");
        Assert.IsTrue(shown.gameObject.activeSelf);
        Assert.IsTrue(screen.resultPopup.gameObject.activeSelf);
        for (int frame = 0; frame < 10 && !screen.resultPopup.Closable; ++frame)
            yield return null;
        Assert.IsTrue(screen.resultPopup.Closable, "closable once the reveal's motion has stopped");
        string[] draws = System.Array.FindAll(WebServer.RequestTargets(), t => t.StartsWith("/api/reward"));
        Assert.AreEqual(1, draws.Length);
        StringAssert.Contains("song=2", draws[0], "the song played");
        screen.ClosePopup();
        Assert.IsFalse(screen.resultPopup.gameObject.activeSelf);
        Assert.IsFalse(screen.rewardButton.gameObject.activeSelf, "play again in place of the reward");
        Assert.IsTrue(screen.playAgainButton.gameObject.activeSelf);
        Assert.IsTrue(screen.homeButton.IsOn && screen.menuButton.IsOn, "drawn: the ways out open");
        Object.DestroyImmediate(reveal);
        Object.DestroyImmediate(screen.resultPopup.gameObject);
    }
}
}
