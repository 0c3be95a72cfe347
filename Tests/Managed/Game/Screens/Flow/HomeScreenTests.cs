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
        "\"level\":3,\"experience\":5,\"levelExperience\":0,\"nextLevelExperience\":20}],\"songs\":[]," +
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
        MakeHome(3, 0);
        while (!Shown())
            yield return null;
        yield return null;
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
        Assert.IsTrue(home.noticeButton.IsOn, "an unread notice");
        Assert.IsTrue(SaveData.GetDeviceTokenRegistered());
        Assert.IsTrue(home.playButton.IsOn);
        Assert.IsFalse(home.recoverButton.IsOn, "plays are left");

        DestroyHome();
        dialog.messageLabel.text = "";
        int before = WebServer.RequestTargets().Length;
        Server.GameData.Serve("api/notices", "[{\"noticeId\":9,\"read\":1}]");
        MakeHome(3, 7);
        while (!Shown())
            yield return null;
        yield return null;
        Assert.AreEqual(new[] { "/api/profile", "/api/cards", "/api/card", "/api/headline", "/api/notices" },
                        Paths().Skip(before).Where(path => !path.StartsWith("/bundles")).ToArray(),
                        "the token was registered and the headline seen");
        StringAssert.DoesNotContain("Hello\u00A0again", dialog.messageLabel.text);
        Assert.IsFalse(home.noticeButton.IsOn, "every notice read");
        Assert.IsTrue(home.leaderCardPanel.activeSelf);
        Assert.AreEqual("3", home.leaderLevelLabel.text);
        Assert.AreEqual(0.25f, home.leaderExpSlider.value, 1e-5f);
        Assert.AreEqual("25%", home.leaderPercentLabel.text);
        for (int frame = 0; frame < NetworkFrames / 4 && !Paths().Skip(before).Any(path => path.StartsWith("/bundles/"));
             ++frame)
            yield return null;
        Assert.IsTrue(WebServer.RequestTargets().Skip(before).Any(
                          target => target.StartsWith("/bundles/" + AssetDownloader.KindPath + "/") &&
                                    target.Contains("id=10&") && target.Contains("kind=picture")),
                      "the leader's picture asked for");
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
        SaveData.SetDeviceTokenRegistered(true);
        WebServer.ServeStatus("/api/notices", 500, System.Text.Encoding.UTF8.GetBytes("down"));
        MakeHome(3, 0);
        for (int frame = 0; frame < NetworkFrames / 2 && !Shown(); ++frame)
            yield return null;
        Assert.IsTrue(ScreenBase.IsTopShown(), "the dialog tells of the failure");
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
        yield return null;
        MakeHome(3, 0);
        float start = Time.time;
        while (string.IsNullOrEmpty(busy.textLabel.text))
            yield return null;
        StringAssert.Contains("Tap", busy.textLabel.text);
        Assert.IsTrue(BusyOverlay.IsTextShown());
        while (BusyOverlay.IsShown())
            yield return null;
        Assert.GreaterOrEqual(Time.time - start, ServerConfig.WaitTimeLimit - 0.05f, "the tip stayed up");
        Assert.IsTrue(keepAlive == null, "the song's kept object is gone");
        Assert.AreEqual("Ann", home.nameLabel.text);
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
