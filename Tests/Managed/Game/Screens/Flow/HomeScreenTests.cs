using System.Collections;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Tests;
using VeltoEngine.Testing;
using Game.Tests.Overlays;

namespace Game.Tests.Screens
{
// A shop panel's tab row, which hears which tab it is asked to select.
public class ShopTabs : MonoBehaviour
{
    public int selected = -1;

    void SelectTab(int kind)
    {
        selected = kind;
    }
}

// The home screen's load chain against the test web server, and its play and recovery buttons.
public class HomeScreenTests : ScreenTest
{
    const int NetworkFrames = 20000;
    const string Profile =
        "{\"name\":\"Ann\",\"accountId\":\"0123456789\",\"password\":\"ABCD2345\",\"cards\":[{\"uid\":7,\"cardId\":10," +
        "\"level\":3,\"experience\":5,\"levelExperience\":0,\"nextLevelExperience\":18}],\"songs\":[]," +
        "\"items\":[{\"id\":1,\"count\":2},{\"id\":3,\"count\":4}],\"experience\":150," +
        "\"level\":4,\"stamina\":STAMINA,\"cardCapacity\":20,\"leaderUid\":LEADER,\"currency\":500,\"rate\":1200," +
        "\"levelExperience\":100,\"nextLevelExperience\":200,\"nextStaminaTime\":4000000000}";
    GameFlowManager dialog;
    HomeScreen home;

    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
        SaveData.SetPlayerId("0123456789abcdef0123456789abcdef");
        TextTableLoader.Instance.IsLoaded = true;
        dialog = OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = OverlayTests.AddLabel(dialog);
        Server.GameData.Serve("api/headline", "{\"messageId\":5,\"title\":\"News\",\"message\":\"Hello again\"}");
        Server.GameData.Serve("api/notices", "[{\"noticeId\":9,\"read\":0}]");
        Server.GameData.Serve("api/device", "{}");
        Server.GameData.Serve("api/cards", "[{\"rarity\":\"R\",\"cardId\":10,\"pictureVersion\":1}]");
        Server.GameData.Serve("api/card", "{\"name\":\"Lark\",\"rarity\":\"R\",\"cardId\":10}");
    }

    [TearDown]
    public void TearDown()
    {
        if (home != null)
            DestroyHome();
        Object.DestroyImmediate(dialog.gameObject);
        Server.GameData.Forget(TextTableLoader.Instance);
        Server.GameData.Close();
    }

    static UITextWidget Label(string name, Transform parent)
    {
        var label = new GameObject(name).AddComponent<UITextWidget>();
        label.transform.parent = parent;
        return label;
    }

    static TwoStateSwitch Button(string name, Transform parent)
    {
        var button = new GameObject(name).AddComponent<TwoStateSwitch>();
        button.transform.parent = parent;
        button.linkedBehaviour = button.gameObject.AddComponent<UIMessageTrigger>();
        return button;
    }

    void MakeHome(int stamina, int leader)
    {
        Server.GameData.Serve("api/profile", Profile.Replace("STAMINA", stamina.ToString())
                                                    .Replace("LEADER", leader.ToString()));
        home = new GameObject("Home").AddComponent<HomeScreen>();
        Transform parent = home.transform;
        home.nameLabel = Label("Name", parent);
        home.levelLabel = Label("Level", parent);
        home.currencyLabel = Label("Coins", parent);
        home.pointsLabel = Label("Points", parent);
        home.expSlider = new GameObject("Experience").AddComponent<UIValueSlider>();
        home.expSlider.transform.parent = parent;
        home.leaderExpSlider = new GameObject("LeaderExperience").AddComponent<UIValueSlider>();
        home.leaderExpSlider.transform.parent = parent;
        home.leaderPercentLabel = Label("LeaderPercent", parent);
        home.itemLabels = new[] { Label("Boost", parent), Label("Charge", parent), Label("Drinks", parent) };
        home.leaderLevelLabel = Label("LeaderLevel", parent);
        home.leaderCardPanel = new GameObject("Leader");
        home.leaderCardPanel.transform.parent = parent;
        home.playButton = Button("Play", parent);
        home.recoverButton = Button("Recover", parent);
        home.noticeButton = Button("Notices", parent);
    }

    void DestroyHome()
    {
        Object.DestroyImmediate(home.gameObject);
    }

    bool Shown()
    {
        return home.profile != null && !string.IsNullOrEmpty(home.itemLabels[2].text);
    }

    string[] Paths()
    {
        return WebServer.RequestTargets().Select(target => target.Split('?')[0]).ToArray();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AProfileWithoutALeaderSkipsTheCardsAndTheHeadlineAndTokenGoOnce()
    {
        SaveData.SetDeviceToken("0AFF");
        SaveData.SetDeviceTokenRegistered(false);
        var registry = new GameObject("Registry").AddComponent<PanelRegistry>();
        registry.usePopupWindows = false;
        MakeHome(3, 0);
        while (!Shown())
            yield return null;
        yield return null;
        Assert.IsTrue(registry.loadBegun, "the panels load once the profile shows");
        PanelRegistry.ClearInstance();
        Object.DestroyImmediate(registry.gameObject);
        Assert.AreEqual(new[] { "/api/profile", "/api/device", "/api/headline", "/api/notices" }, Paths());
        Assert.IsFalse(home.leaderCardPanel.activeSelf);
        Assert.AreEqual("Ann", home.nameLabel.text);
        Assert.AreEqual("4", home.levelLabel.text);
        Assert.AreEqual("500", home.currencyLabel.text);
        Assert.AreEqual("1200", home.pointsLabel.text);
        Assert.AreEqual(0.5f, home.expSlider.value, 1e-5f, "150 of the level's 100 to 200");
        Assert.AreEqual(new[] { "4", "0", "2" }, home.itemLabels.Select(label => label.text).ToArray(),
                        "item kinds 3, 2 and 1");
        StringAssert.Contains("Hello\u00A0again", dialog.messageLabel.text, "the headline, its spaces kept together");
        StringAssert.Contains("News", dialog.messageLabel.text, "under its own title");
        Assert.IsTrue(home.noticeButton.IsOn, "an unread notice");
        Assert.IsTrue(SaveData.GetDeviceTokenRegistered());
        Assert.IsTrue(home.playButton.IsOn);
        Assert.IsFalse(home.recoverButton.IsOn, "plays are left");

        DestroyHome();
        dialog.messageLabel.text = "";
        int before = WebServer.RequestTargets().Length;
        Server.GameData.Serve("api/notices", "[{\"noticeId\":9,\"read\":1}]");
        VeltoEngine.Testing.Play.CaptureLog();
        MakeHome(3, 7);
        while (!Shown())
            yield return null;
        yield return null;
        Assert.IsTrue(WebServer.RequestTargets().Skip(before).Any(target => target.StartsWith("/api/card?id=10&")),
                      "the leader's card asked for by its card id");
        Assert.AreEqual(new[] { "/api/profile", "/api/cards", "/api/card", "/api/headline", "/api/notices" },
                        Paths().Skip(before).Where(path => !path.StartsWith("/bundles")).ToArray(),
                        "the token was registered and the headline seen");
        StringAssert.DoesNotContain("Hello\u00A0again", dialog.messageLabel.text);
        Assert.IsFalse(home.noticeButton.IsOn, "every notice read");
        Assert.IsTrue(home.leaderCardPanel.activeSelf);
        Assert.AreEqual("3", home.leaderLevelLabel.text);
        Assert.AreEqual(5f / 18f, home.leaderExpSlider.value, 1e-6f);
        Assert.AreEqual("28%", home.leaderPercentLabel.text, "27.8 percent, rounded");
        for (int frame = 0; frame < NetworkFrames / 4 && !Paths().Skip(before).Any(path => path.StartsWith("/bundles/"));
             ++frame)
            yield return null;
        Assert.IsTrue(WebServer.RequestTargets().Skip(before).Any(
                          target => target.StartsWith("/bundles/" + AssetDownloader.KindPath + "/") &&
                                    target.Contains("id=10&") && target.Contains("kind=picture")),
                      "the leader's picture asked for");
        StringAssert.DoesNotContain("version 0", string.Join("\n", VeltoEngine.Testing.Play.LoggedMessages()),
                                    "with the card list's picture version");
    }

    // A registration the server refused is told and the load goes on; the token is sent again at the next visit,
    // and an empty one is never sent. A headline without a text leaves its id unseen.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ARefusedTokenIsToldAndSentAgainAndAnEmptyOneNever()
    {
        SaveData.SetLastNoticeId(5);
        SaveData.SetDeviceToken("0AFF");
        SaveData.SetDeviceTokenRegistered(false);
        WebServer.ServeStatus("/api/device", 500, System.Text.Encoding.UTF8.GetBytes("down"));
        Server.GameData.Serve("api/headline", "{\"messageId\":6,\"title\":\"News\",\"message\":\"\"}");
        MakeHome(3, 0);
        while (!Shown())
            yield return null;
        Assert.AreEqual(new[] { "/api/profile", "/api/device", "/api/headline", "/api/notices" }, Paths());
        StringAssert.Contains("Code", dialog.messageLabel.text, "the refusal is told");
        Assert.IsFalse(SaveData.GetDeviceTokenRegistered());
        Assert.IsFalse(SaveData.IsLastNoticeId(6), "an empty headline is not seen");

        DestroyHome();
        int before = WebServer.RequestTargets().Length;
        // A device that never had a token: nothing saved but the player.
        SaveData.DeleteAll();
        SaveData.SetPlayerId("0123456789abcdef0123456789abcdef");
        SaveData.SetLastNoticeId(5);
        MakeHome(3, 0);
        while (!Shown())
            yield return null;
        Assert.AreEqual(new[] { "/api/profile", "/api/headline", "/api/notices" }, Paths().Skip(before).ToArray());
    }

    // Without the text tables the screen has the loader fetch them and waits: the profile is asked for only once they
    // are in, and asked for without them the screen says that they are missing.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator WithoutTheTextTablesTheProfileWaitsForThem()
    {
        TextTableLoader.Instance.IsLoaded = false;
        MakeHome(3, 0);
        for (int frame = 0; frame < 3; ++frame)
            yield return null;
        Assert.IsFalse(Paths().Contains("/api/profile"));
        string missing = LanguageTable.Localize(HomeScreen.TextTablesMissingKey).Replace(' ', '\u00A0');
        StringAssert.DoesNotContain(missing, dialog.messageLabel.text);
        home.RequestProfile();
        StringAssert.Contains(missing, dialog.messageLabel.text);
        Assert.IsFalse(Paths().Contains("/api/profile"));
    }

    // The play and recovery buttons follow the plays left only once the profile's counts show; the back key asks
    // whether to quit, with home as the one that hears the answer.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator TheButtonsWaitForTheCountsAndTheBackKeyAsksToQuit()
    {
        SaveData.SetLastNoticeId(5);
        MakeHome(3, 0);
        DatabaseAccessor.SaveUserInfo(Profile.Replace("STAMINA", "3").Replace("LEADER", "0"));
        home.profile = DatabaseAccessor.LoadUserInfo();
        home.playButton.Set(false);
        home.SendMessage("Update", null, SendMessageOptions.RequireReceiver);
        Assert.IsFalse(home.playButton.IsOn, "no count shown yet");
        home.itemLabels[2].text = "2";
        home.SendMessage("Update", null, SendMessageOptions.RequireReceiver);
        Assert.IsTrue(home.playButton.IsOn, "plays are left");

        while (home.nameLabel.text != "Ann")
            yield return null;
        yield return null;
        Assert.IsFalse(dialog.IsShown());
        try
        {
            Device.SetKey((int)KeyCode.Escape, true);
            home.SendMessage("Update", null, SendMessageOptions.RequireReceiver);
        }
        finally
        {
            Device.SetKey((int)KeyCode.Escape, false);
        }
        Assert.IsTrue(dialog.IsShown());
        Assert.AreEqual(DialogKind.Question, dialog.kind);
        Assert.AreSame(home.gameObject, dialog.replyTarget);
        StringAssert.Contains(LanguageTable.Localize(HomeScreen.QuitQuestionKey).Replace(' ', '\u00A0'),
                              dialog.messageLabel.text);
    }

    // Each link loads its own scene; the build here holds none of them, so the engine names the one asked for.
    [Test]
    public void EachLinkLoadsItsScene()
    {
        home = new GameObject("Home").AddComponent<HomeScreen>();
        var links = new[] {
            new { open = (System.Action)home.OpenSongSelect, scene = HomeScreen.SongSelectScene },
            new { open = (System.Action)home.OpenEnhance, scene = HomeScreen.EnhanceScene },
            new { open = (System.Action)home.OpenNotices, scene = HomeScreen.NoticesScene },
            new { open = (System.Action)home.OpenAccount, scene = HomeScreen.AccountScene },
        };
        foreach (var link in links)
        {
            VeltoEngine.Testing.Play.CaptureLog();
            link.open();
            string logged = string.Join("\n", VeltoEngine.Testing.Play.LoggedMessages());
            StringAssert.Contains("Level '" + link.scene + "'", logged);
            foreach (var other in links.Where(other => other.scene != link.scene))
                StringAssert.DoesNotContain("Level '" + other.scene + "'", logged);
        }
    }

    // The leader's picture shows when it arrives, and a download without one changes nothing; the answer to the
    // quit question hides home and quits through the scene's quitter.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheLeaderPictureShowsWhenItArrivesAndTheQuitAnswerQuits()
    {
        MakeHome(3, 0);
        var quitter = new GameObject("Quitter").AddComponent<AppQuitter>();
        try
        {
            home.leaderTexture = new GameObject("LeaderPicture").AddComponent<UITextureWidget>();
            home.leaderTexture.transform.parent = home.transform;
            home.leaderCardPanel.SetActive(false);
            home.OnLeaderPicture(new GameAssetBundleLoader.Result());
            Assert.IsNull(home.leaderTexture.texture);
            Assert.IsFalse(home.leaderCardPanel.activeSelf);
            var picture = new Texture2D(2, 2);
            home.OnLeaderPicture(new GameAssetBundleLoader.Result { asset = picture });
            Assert.AreSame(picture, home.leaderTexture.texture);
            Assert.IsTrue(home.leaderCardPanel.activeSelf);
            home.OnDialogAccepted();
            Assert.IsFalse(home.gameObject.activeSelf, "home is hidden as the game quits");
            yield return null;
        }
        finally
        {
            Object.DestroyImmediate(quitter.gameObject);
            Application.CancelQuit();
            DestroyHome();
        }
    }

    // A later reply of the loading chain fails: the dialog says so, and the profile that came before it is shown,
    // not the dashes of a screen that knows nothing.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AFailureAfterTheProfileStillShowsTheProfile()
    {
        SaveData.SetLastNoticeId(5);
        SaveData.SetDeviceTokenRegistered(true);
        WebServer.ServeStatus("/api/notices", 500, System.Text.Encoding.UTF8.GetBytes("down"));
        BusyOverlay busy = OverlayTests.Make<BusyOverlay>("Busy");
        MakeHome(3, 0);
        while (!Paths().Contains("/api/profile"))
            yield return null;
        Assert.IsTrue(busy.locked && BusyOverlay.IsShown(), "the busy sign holds over the chain of requests");
        for (int frame = 0; frame < NetworkFrames / 2 && !Shown(); ++frame)
            yield return null;
        Assert.IsTrue(ScreenBase.IsTopShown(), "the dialog tells of the failure");
        StringAssert.Contains("Code", dialog.messageLabel.text);
        Assert.AreEqual("Ann", home.nameLabel.text);
        Assert.AreEqual("4", home.levelLabel.text);
    }

    // Why RECOVER does nothing: the plays left out of the most the server allows (the full count until a stamina
    // reply has said), and a drink only to a player who holds one.
    [Test]
    public void ARefusedRecoveryCountsThePlaysAndOffersOnlyADrinkThePlayerHolds()
    {
        StaminaInfo kept = ServerTime.Instance.Stamina;
        try
        {
            ServerTime.Instance.Stamina = new StaminaInfo(3, 0);
            Assert.AreEqual(StaminaInfo.Full, ServerTime.MostPlays());
            ServerTime.Instance.Stamina = new StaminaInfo { stamina = 3, staminaMax = 7 };
            Assert.AreEqual(7, ServerTime.MostPlays());
            var cases = new[] {
                new { plays = 3, drinks = 2, key = HomeScreen.PlaysLeftKey },
                new { plays = 3, drinks = 0, key = HomeScreen.PlaysLeftNoDrinkKey },
                new { plays = 0, drinks = 0, key = HomeScreen.NoDrinkKey },
            };
            foreach (var each in cases)
                Assert.AreEqual(LanguageTable.Localize(each.key), HomeScreen.RecoveryRefusal(each.plays, each.drinks),
                                each.plays + " plays, " + each.drinks + " drinks");
        }
        finally
        {
            ServerTime.Instance.Stamina = kept;
        }
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator WithNoPlaysLeftADrinkRecoversAndPlayIsOff()
    {
        SaveData.SetLastNoticeId(5);
        MakeHome(0, 0);
        while (!Shown())
            yield return null;
        yield return null;
        Assert.IsFalse(home.playButton.IsOn);
        Assert.IsTrue(home.recoverButton.IsOn);
        Assert.IsTrue(home.CanRecover());
        // The grey PLAY says that no play is left.
        dialog.messageLabel.text = "";
        home.OpenSongSelect();
        StringAssert.Contains(LanguageTable.Localize(SongTexts.NoPlaysLeftKey).Replace(' ', '\u00A0'),
                              dialog.messageLabel.text);
        ScreenBase.HideTop();
        home.itemLabels[2].text = "0";
        Assert.IsFalse(home.CanRecover(), "no drink left");
        home.itemLabels[2].text = "2";

        // A RECOVER that is off in this frame says so and sends nothing.
        int asked = WebServer.RequestTargets().Length;
        home.recoverButton.Set(false);
        home.UseRecoveryItem();
        Assert.AreEqual(asked, WebServer.RequestTargets().Length);
        StringAssert.Contains(LanguageTable.Localize(HomeScreen.NoRecoveryKey).Split('\n')[0].Replace(' ', '\u00A0'),
                              dialog.messageLabel.text);
        ScreenBase.HideTop();
        yield return null;
        Assert.IsTrue(home.recoverButton.IsOn);

        // A drink the server refused is told, and the profile is not asked for again.
        WebServer.ServeStatus("/api/items/use", 500, System.Text.Encoding.UTF8.GetBytes("down"));
        home.UseRecoveryItem();
        for (int frame = 0; frame < NetworkFrames / 4 && !ScreenBase.IsTopShown(); ++frame)
            yield return null;
        for (int frame = 0; frame < 10; ++frame)
            yield return null;
        Assert.IsFalse(Paths().Skip(asked).Contains("/api/profile"), "the refusal ends there");
        ScreenBase.HideTop();

        Server.GameData.Serve("api/items/use", "{}");
        Server.GameData.Serve("api/profile", Profile.Replace("STAMINA", "5").Replace("LEADER", "0"));
        int before = WebServer.RequestTargets().Length;
        home.UseRecoveryItem();
        while (!home.playButton.IsOn)
            yield return null;
        Assert.IsFalse(home.recoverButton.IsOn);
        StringAssert.Contains("item=1", WebServer.RequestTargets()[before]);
    }

    // The end of the load: with a loading tip up (back from a song) the screen stays busy until the minimum loading
    // time has passed since the load began, however fast the replies came; without a tip it shows at once.
    [Test]
    public void TheLoadEndsAfterTheMinimumTimeWithATipAndAtOnceWithout()
    {
        BusyOverlay busy = OverlayTests.Make<BusyOverlay>("Busy");
        busy.textLabel = OverlayTests.AddLabel(busy);
        var holder = new GameObject("Home");
        holder.SetActive(false);
        home = holder.AddComponent<HomeScreen>();
        home.nameLabel = Label("Name", holder.transform);
        DatabaseAccessor.SaveUserInfo(Profile.Replace("STAMINA", "3").Replace("LEADER", "0"));
        home.profile = DatabaseAccessor.LoadUserInfo();
        var cases = new[] {
            new { tip = true, since = 1f, waits = true },
            new { tip = true, since = ServerConfig.WaitTimeLimit + 2f, waits = false },
            new { tip = false, since = 0f, waits = false },
        };
        foreach (var each in cases)
        {
            string name = (each.tip ? "a tip, " : "no tip, ") + each.since + " s after the start";
            home.nameLabel.text = "";
            if (each.tip)
                BusyOverlay.ShowText("Tap in time.", true);
            else
                BusyOverlay.Show(true);
            home.screenStartTime = Time.time - each.since;
            IEnumerator finish = home.Finish();
            Assert.AreEqual(each.waits, finish.MoveNext(), name);
            if (each.waits)
            {
                Assert.IsInstanceOf<WaitForSeconds>(finish.Current, name);
                Assert.IsTrue(BusyOverlay.IsShown(), name);
                Assert.AreEqual("", home.nameLabel.text, name);
                Assert.IsFalse(finish.MoveNext(), name);
            }
            Assert.IsFalse(BusyOverlay.IsShown(), name);
            Assert.AreEqual("Ann", home.nameLabel.text, name);
        }
        Object.DestroyImmediate(busy.gameObject);
    }

    // Back from a song a loading tip shows; fast replies still keep it up for the minimum loading time.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator BackFromASongTheTipStaysForTheMinimumTime()
    {
        SaveData.SetLastNoticeId(5);
        Server.GameData.Serve("api/tips", "[{\"text\":\"Tap in time.\"}]");
        BusyOverlay busy = OverlayTests.Make<BusyOverlay>("Busy");
        busy.textLabel = OverlayTests.AddLabel(busy);
        var keepAlive = new GameObject("Kept").AddComponent<KeepAliveBehaviour>();
        // Late enough that a load timed from the clock's start would not wait.
        while (Time.time < 6f)
            yield return null;
        MakeHome(3, 0);
        float start = Time.time;
        while (string.IsNullOrEmpty(busy.textLabel.text))
            yield return null;
        StringAssert.Contains("Tap", busy.textLabel.text);
        Assert.IsTrue(BusyOverlay.IsTextShown());
        while (BusyOverlay.IsShown())
            yield return null;
        Assert.GreaterOrEqual(home.screenStartTime, start, "timed from the load's begin");
        Assert.GreaterOrEqual(Time.time - home.screenStartTime, 5.0f - 0.05f,
                              "the tip stayed up for the minimum of 5 s");
        Assert.IsTrue(keepAlive == null, "the song's kept object is gone");
        Assert.AreEqual("Ann", home.nameLabel.text);
        Object.DestroyImmediate(busy.gameObject);
    }

    // Back from a song without a tip, the plain busy sign holds over the load, which shows as soon as it is done.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator BackFromASongWithoutATipThePlainBusySignHoldsOverTheLoad()
    {
        SaveData.SetLastNoticeId(5);
        WebServer.ServeStatus("/api/tips", 500, System.Text.Encoding.UTF8.GetBytes("down"));
        BusyOverlay busy = OverlayTests.Make<BusyOverlay>("Busy");
        busy.textLabel = OverlayTests.AddLabel(busy);
        new GameObject("Kept").AddComponent<KeepAliveBehaviour>();
        yield return null;
        MakeHome(3, 0);
        while (!Paths().Contains("/api/profile"))
            yield return null;
        Assert.IsTrue(busy.locked && BusyOverlay.IsShown(), "held over the chain of requests");
        Assert.IsFalse(BusyOverlay.IsTextShown());
        while (!Shown())
            yield return null;
        Assert.IsFalse(BusyOverlay.IsShown());
        Object.DestroyImmediate(busy.gameObject);
    }

    // SHOP opens the shop panel on its tab of recovery drinks, kind 5.
    [Test]
    public void TheShopButtonOpensTheShopOnItsDrinksTab()
    {
        var registry = new GameObject("Registry").AddComponent<PanelRegistry>();
        var shop = new GameObject(HomeScreen.ShopPanelName);
        try
        {
            ShopTabs tabs = new GameObject("Tabs").AddComponent<ShopTabs>();
            tabs.transform.parent = shop.transform;
            registry.usePopupWindows = false;
            registry.panelNames = new[] { HomeScreen.MenuPanelName, HomeScreen.ShopPanelName };
            registry.panels.Add(null);
            registry.panels.Add(shop);
            home = new GameObject("Home").AddComponent<HomeScreen>();
            home.OpenShop();
            Assert.AreEqual(5, tabs.selected);
            // MENU slides the menu panel in.
            SlideTween menuSlide = new GameObject(HomeScreen.MenuPanelName).AddComponent<SlideTween>();
            menuSlide.slidingOut = true;
            registry.panels[0] = menuSlide.gameObject;
            home.OpenMenu();
            Assert.IsFalse(menuSlide.slidingOut);
        }
        finally
        {
            PanelRegistry.ClearInstance();
            Object.DestroyImmediate(registry.gameObject);
            Object.DestroyImmediate(shop);
        }
    }
}
}
