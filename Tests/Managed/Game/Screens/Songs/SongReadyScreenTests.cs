using System.Collections;
using System.IO;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;
using Game.Tests.Overlays;

namespace Game.Tests.Screens
{
// The song-ready screen against the test web server: what it shows of the player and the song, what the player's
// choices become in the play carrier, and a full card box that keeps the song from starting.
public class SongReadyScreenTests : ScreenTest
{
    const int NetworkFrames = 20000;
    // Item kinds: 1 the stamina drink, 2 the full charge, 3 the score boost.
    const string Profile =
        "{\"name\":\"Ann\",\"cards\":CARDS,\"cardCapacity\":2,\"songs\":[{\"songId\":4,\"value0\":640}]," +
        "\"items\":[{\"id\":1,\"count\":1},{\"id\":3,\"count\":2}],\"stamina\":3,\"currency\":500,\"level\":4," +
        "\"experience\":150,\"levelExperience\":100,\"nextLevelExperience\":200,\"nextStaminaTime\":4000000000}";
    const string OneCard = "[{\"uid\":7,\"cardId\":10,\"level\":1}]";
    const string TwoCards = "[{\"uid\":7,\"cardId\":10,\"level\":1},{\"uid\":8,\"cardId\":11,\"level\":1}]";

    GameFlowManager dialog;
    GameObject holder;
    GameObject tabsHolder;
    SongReadyScreen screen;

    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
        // A cache of this test program alone, since the two builds of the tests may run at once.
        WebServer.UseCache("SongReadyTests" + System.Diagnostics.Process.GetCurrentProcess().Id);
        Caching.CleanCache();
        SaveData.SetPlayerId("P1");
        SaveData.SetSelectedMusicId(4);
        dialog = OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = OverlayTests.AddLabel(dialog);
        Server.GameData.Serve("api/songs", "[{\"songId\":7,\"name\":\"Alpha\"},{\"songId\":4,\"name\":\"Bravo\"}]");
        Server.GameData.Serve("api/tips", "[{\"text\":\"Tap in time.\"}]");
    }

    [TearDown]
    public void TearDown()
    {
        if (holder != null)
            Object.DestroyImmediate(holder);
        if (tabsHolder != null)
            Object.DestroyImmediate(tabsHolder);
        GameObject carrier = GameObject.Find(PlaySettings.ObjectName);
        if (carrier != null)
            Object.DestroyImmediate(carrier);
        Object.DestroyImmediate(dialog.gameObject);
        foreach (BusyOverlay each in Object.FindObjectsOfType(typeof(BusyOverlay)))
            Object.DestroyImmediate(each.gameObject);
        Server.GameData.Forget(AssetDownloader.Instance);
        Server.GameData.Forget(TextTableLoader.Instance);
        // The bundles a start downloaded, so that no later test finds them.
        Caching.CleanCache();
        WebServer.UseCache("Shared");
        Server.GameData.Close();
    }

    UITextWidget Label(string name)
    {
        var label = new GameObject(name).AddComponent<UITextWidget>();
        label.transform.parent = holder.transform;
        return label;
    }

    UIToggleControl Toggle(string name)
    {
        var toggle = new GameObject(name).AddComponent<UIToggleControl>();
        toggle.transform.parent = holder.transform;
        toggle.startsOn = true;
        return toggle;
    }

    // Tabs as the scene has them: a stepped slider that names its step and tells the screen, left at its last step.
    // They start before the screen when made before it, after it when made after.
    SteppedSliderLabel Tabs(string name, string message, params string[] texts)
    {
        var tabs = new GameObject(name).AddComponent<SteppedSliderLabel>();
        tabs.transform.parent = tabsHolder.transform;
        var slider = tabs.gameObject.AddComponent<UIValueSlider>();
        slider.stepCount = texts.Length;
        slider.messageTarget = tabs.gameObject;
        tabs.label = Label(name + "Text");
        tabs.texts = texts;
        tabs.target = holder;
        tabs.indexMessage = message;
        return tabs;
    }

    IEnumerable MakeScreen(string cards, bool tabsFirst = false, int stamina = 3, PanelRegistry panels = null)
    {
        Server.GameData.Serve("api/profile", Profile.Replace("CARDS", cards)
                                                 .Replace("\"stamina\":3", "\"stamina\":" + stamina));
        holder = new GameObject("SongReady");
        holder.SetActive(false);
        tabsHolder = tabsFirst ? new GameObject("SongReadyTabs") : holder;
        var difficultyTabs = Tabs("Difficulty", "SetDifficulty", "easy", "normal", "hard");
        var speedTabs = Tabs("Speed", "SetSpeedTab", "8", "12", "16", "20");
        if (!tabsFirst)
            tabsHolder = new GameObject("SongReadyTabs");
        screen = holder.AddComponent<SongReadyScreen>();
        screen.songNameLabel = Label("Song");
        screen.currencyLabel = Label("Coins");
        screen.item1CountLabel = Label("Drinks");
        screen.item2CountLabel = Label("Charges");
        screen.item3CountLabel = Label("Boosts");
        screen.item2Toggle = Toggle("Charge");
        screen.item3Toggle = Toggle("Boost");
        screen.expSlider = new GameObject("Experience").AddComponent<UIValueSlider>();
        screen.expSlider.transform.parent = holder.transform;
        screen.difficultyTabs = difficultyTabs;
        screen.speedTabs = speedTabs;
        screen.panelRegistry = panels;
        holder.SetActive(true);
        for (int frame = 0; frame < NetworkFrames && !screen.shown; ++frame)
            yield return null;
        Assert.IsTrue(screen.shown, "the load chain");
    }

    // The saved song by name, the item counts by kind; an item the player lacks cannot be picked. With nothing saved
    // the difficulty is the normal one and the speed the default; the tabs chosen are saved and go into the carrier
    // with the items, and the timing offset is the saved one, else the default.
    [PlayTest(MaxFrames = NetworkFrames + 100)]
    public IEnumerator TheChoicesAndTheSavedOffsetGoIntoThePlayCarrier()
    {
        foreach (object frame in MakeScreen(OneCard))
            yield return frame;
        yield return null;
        Assert.AreEqual("Bravo", screen.songNameLabel.text);
        Assert.AreEqual("500", screen.currencyLabel.text);
        Assert.AreEqual(0.5f, screen.expSlider.value, 1e-6f, "150 of a level from 100 to 200");
        Assert.AreEqual(new[] { "1", "0", "2" },
                        new[] { screen.item1CountLabel, screen.item2CountLabel, screen.item3CountLabel }
                            .Select(label => label.text).ToArray(), "item kinds 1, 2 and 3");
        Assert.IsFalse(screen.item2Toggle.isOn || screen.item2Toggle.enabled, "no full charge held");
        Assert.IsTrue(screen.item3Toggle.isOn && screen.item3Toggle.enabled, "two score boosts held");
        Assert.AreEqual(1, screen.difficulty);
        Assert.AreEqual("normal", screen.difficultyTabs.label.text);
        Assert.AreEqual(ServerConfig.DefaultCount, screen.speed, "the first tab shown does not choose its speed");
        Assert.AreEqual("8", screen.speedTabs.label.text);

        screen.SetDifficulty(2);
        var speeds = new[] { 8, 12, 16, 20, 8 };
        for (int tab = 0; tab < speeds.Length; ++tab)
        {
            screen.SetSpeedTab(tab);
            Assert.AreEqual(speeds[tab], screen.speed, "tab " + tab);
        }
        screen.SetSpeedTab(2);
        Assert.AreEqual(2, SaveData.GetPlayDifficulty());
        Assert.AreEqual(16, SaveData.GetNoteSpeed());

        Assert.IsFalse(PlayerPrefs.HasKey(PlaySettings.OffsetKey));
        screen.StartPlay();
        PlaySettings settings = PlaySettings.Find();
        Assert.AreEqual("Bravo", settings.songId);
        Assert.AreEqual(2, settings.difficulty);
        Assert.AreEqual(16f, settings.speed);
        Assert.IsTrue(settings.useItemB, "the score boost");
        Assert.IsFalse(settings.useItemA, "no full charge");
        Assert.AreEqual(PlaySettings.DefaultOffset, settings.timingOffset);

        // What the downloads brought goes along: pictures, jacket, music, chart and the song's palette.
        var picture = new Texture2D(2, 2);
        var jacket = new Texture2D(2, 2);
        screen.songTextures = new Texture[] { picture };
        screen.jacketTexture = jacket;
        screen.songClip = AudioClip.Create("Song", 4410, 1, 44100, false, false);
        screen.chart = VeltoEngine.Testing.Play.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes("HEADER\nEND\n"));
        screen.colorPalette = new ColorPalette();
        screen.StartPlay();
        settings = PlaySettings.Find();
        CollectionAssert.AreEqual(new Texture[] { picture }, settings.backgroundImages);
        Assert.AreSame(jacket, settings.jacketTexture);
        Assert.AreSame(screen.songClip, settings.musicClipOverride);
        Assert.AreSame(screen.chart, settings.chartOverride);
        Assert.AreSame(screen.colorPalette, settings.palette);
        Object.DestroyImmediate(picture);
        Object.DestroyImmediate(jacket);
        Object.DestroyImmediate(screen.songClip);

        PlayerPrefs.SetFloat(PlaySettings.OffsetKey, 0.05f);
        screen.item3Toggle.currentState = false;
        screen.item2Toggle.currentState = true;
        screen.StartPlay();
        yield return null;
        settings = PlaySettings.Find();
        Assert.AreEqual(0.05f, settings.timingOffset, "the saved offset");
        Assert.IsFalse(settings.useItemB, "the score boost let go");
        Assert.IsTrue(settings.useItemA, "the full charge taken");
        PlayerPrefs.DeleteKey(PlaySettings.OffsetKey);
    }

    // The saved choices are the tabs shown, and showing them chooses nothing new, whether the tabs start before the
    // screen has read the saved choices or after.
    [PlayTest(MaxFrames = NetworkFrames + 100)]
    public IEnumerator TheSavedDifficultyAndSpeedAreTheTabsShown()
    {
        SaveData.SetPlayDifficulty(0);
        SaveData.SetNoteSpeed(16);
        foreach (object frame in MakeScreen(OneCard, true))
            yield return frame;
        Assert.AreEqual("easy", screen.difficultyTabs.label.text);
        Assert.AreEqual("16", screen.speedTabs.label.text);
        Assert.AreEqual(0, screen.difficulty);
        Assert.AreEqual(16, screen.speed);
        Assert.AreEqual(16, SaveData.GetNoteSpeed());
    }

    // START is on while plays are left, and RECOVER off though a drink is held.
    [PlayTest(MaxFrames = NetworkFrames + 100)]
    public IEnumerator WithPlaysLeftStartIsOnAndRecoverOff()
    {
        foreach (object frame in MakeScreen(OneCard))
            yield return frame;
        screen.playButton = Switch("Start");
        screen.recoverButton = Switch("Recover");
        yield return null;
        Assert.AreEqual(3, screen.RemainingPlays());
        Assert.IsTrue(screen.playButton.IsOn, "plays left");
        Assert.IsFalse(screen.recoverButton.IsOn, "a drink is held, but plays are left");
    }

    // With no play left START is off, and RECOVER on while a drink is held.
    [PlayTest(MaxFrames = 2 * NetworkFrames + 100)]
    public IEnumerator WithNoPlaysLeftStartIsOffAndRecoverOn()
    {
        foreach (object frame in MakeScreen(OneCard, false, 0))
            yield return frame;
        screen.playButton = Switch("Start");
        screen.recoverButton = Switch("Recover");
        screen.playButton.Set(true);
        yield return null;
        Assert.AreEqual(0, screen.RemainingPlays());
        Assert.IsFalse(screen.playButton.IsOn, "no play left");
        Assert.IsTrue(screen.recoverButton.IsOn, "a drink is held and no play is left");
        IdCount[] held = screen.profile.items;
        screen.profile.items = new IdCount[0];
        yield return null;
        Assert.IsFalse(screen.recoverButton.IsOn, "no drink is held");
        screen.profile.items = held;
        yield return null;

        // RECOVER drinks one and shows the profile that comes after it.
        Server.GameData.Serve("api/items/use", "{}");
        Server.GameData.Serve("api/profile", Profile.Replace("CARDS", OneCard));
        int before = WebServer.RequestTargets().Length;
        screen.UseRecoveryItem();
        for (int frame = 0; frame < NetworkFrames && !screen.playButton.IsOn; ++frame)
            yield return null;
        Assert.IsTrue(screen.playButton.IsOn, "plays again");
        Assert.AreEqual(3, screen.RemainingPlays());
        StringAssert.Contains("item=1", WebServer.RequestTargets()[before]);
        StringAssert.Contains("/api/profile", WebServer.RequestTargets()[before + 1]);
    }

    // A download that brings nothing shows its error and stops the start there: nothing after it is asked for and no
    // play begins.
    [PlayTest(MaxFrames = 2 * NetworkFrames)]
    public IEnumerator ADownloadThatBringsNothingStopsTheStartWithItsError()
    {
        foreach (object frame in MakeScreen(OneCard))
            yield return frame;
        TextTableLoader.Instance.IsLoaded = true;
        int asked = WebServer.RequestTargets().Length;
        screen.StartPressed();
        Assert.IsTrue(screen.downloading);
        for (int frame = 0; frame < NetworkFrames && screen.downloading; ++frame)
            yield return null;
        Assert.IsFalse(screen.downloading);
        string[] bundles = WebServer.RequestTargets().Skip(asked).Where(target => target.StartsWith("/bundles/")).ToArray();
        Assert.AreEqual(new[] { AssetDownloader.SecondKindPath },
                        bundles.Select(target => target.Split('/')[2]).Distinct().ToArray(), string.Join(" ", bundles));
        Assert.IsNotNull(dialog.pendingDownload, "the download's error is shown");
        Assert.IsNull(GameObject.Find(PlaySettings.ObjectName));
    }

    // A bundle that the tests' data holds, by its path under the data's bundles.
    static byte[] Bundle(string path)
    {
        return File.ReadAllBytes(Path.Combine(Path.Combine(Application.dataPath, "Bundles"), path));
    }

    // The paths asked for since the first `asked` requests.
    static string[] Paths(int asked)
    {
        return WebServer.RequestTargets().Skip(asked).Select(target => target.Split('?')[0]).ToArray();
    }

    static string ServeBundle(string path, string query, byte[] bundle)
    {
        string name = GameAssetBundleLoader.HashedBundleName(path, query);
        WebServer.Serve("/bundles/" + path + "/" + name, bundle, "application/octet-stream", 1, 0);
        return AssetDownloader.BuildUrl(path, name, query);
    }

    // START loads the text tables, then downloads the song's pictures, its music, the chart of the chosen difficulty
    // with the song's colours and its jacket, one after another, each kept under its own version; play begins 5 s
    // after START, however soon the downloads end, with all that they brought.
    [PlayTest(MaxFrames = 2 * NetworkFrames)]
    public IEnumerator AStartDownloadsTheSongAndPlaysAfterTheLeastLoadingTime()
    {
        BusyOverlay busy = OverlayTests.Make<BusyOverlay>("Busy");
        busy.textLabel = OverlayTests.AddLabel(busy);
        Server.GameData.Serve("api/songs", "[{\"songId\":4,\"name\":\"Bravo\",\"bundleVersion\":2,\"soundVersion\":3," +
                                           "\"chartVersion\":4,\"jacketVersion\":5}]");
        ServeBundle(AssetDownloader.PlayerPath, "player=P1&platform=2", Bundle("player.bundle"));
        const string Song = "player=P1&id=4&platform=2";
        byte[] picture = Bundle("Bundles/Jacket.bundle");
        var cached = new[] {
            new { url = ServeBundle(AssetDownloader.SecondKindPath, Song + "&kind=background", picture), version = 2 },
            new { url = ServeBundle(AssetDownloader.SoundPath, Song, Bundle("Scripted/Song.bundle")), version = 3 },
            new { url = ServeBundle(AssetDownloader.PairPath, "player=P1&id=4&difficulty=2&platform=2",
                                    Bundle("Scripted/SongChart.bundle")), version = 4 },
            new { url = ServeBundle(AssetDownloader.SecondKindPath, Song + "&kind=jacket", picture), version = 5 },
        };
        foreach (object frame in MakeScreen(OneCard))
            yield return frame;
        yield return null;
        screen.SetDifficulty(2);
        Assert.IsFalse(TextTableLoader.Instance.IsLoaded);
        Assert.IsFalse(BusyOverlay.IsShown(), "the song shown");

        float pressed = Time.time;
        screen.StartPressed();
        Assert.AreEqual(pressed, screen.loadStartTime);
        Assert.IsTrue(BusyOverlay.IsShown());
        Assert.AreEqual("Tap in time.".Replace(' ', '\u00A0'), busy.textLabel.text, "a loading tip");
        PlaySettings settings = null;
        for (int frame = 0; frame < NetworkFrames && settings == null; ++frame)
        {
            yield return null;
            settings = PlaySettings.Find();
        }
        Assert.IsNotNull(settings, "play began");
        Assert.GreaterOrEqual(Time.time - pressed, 5f);
        Assert.IsTrue(TextTableLoader.Instance.IsLoaded);
        foreach (var each in cached)
            Assert.IsTrue(Caching.IsVersionCached(each.url, each.version), each.url + " version " + each.version);

        Assert.AreEqual("Bravo", settings.songId);
        Assert.AreEqual(2, settings.difficulty);
        Assert.AreEqual(1, settings.backgroundImages.Length);
        Assert.AreEqual("Jacket", settings.backgroundImages[0].name);
        Assert.AreEqual("Jacket", settings.jacketTexture.name);
        Assert.AreEqual("beat", settings.musicClipOverride.name);
        Assert.AreEqual("allkinds_hard", settings.chartOverride.name);
        Color32 tap;
        Assert.IsTrue(settings.palette.TryGet(false, ColorPalette.TapHeadKey, out tap));
        Assert.AreEqual(new Color32(255, 0, 0, 255), tap, "the song's own colours");
        Assert.IsNotNull(settings.arrowPrefab, "the note parts");

        // The jacket, the last download, ends the wait: downloads that took 1 s still start play 5 s after START,
        // ones that took 7 s start it at once. (The test's frames outrun the network, so the downloads above took
        // longer than that.)
        System.Reflection.MethodInfo onJacket = typeof(SongReadyScreen).GetMethod(
            "OnJacket", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic);
        foreach (float took in new[] { 1f, 7f })
        {
            Object.DestroyImmediate(settings.gameObject);
            screen.loadStartTime = Time.time - took;
            pressed = Time.time;
            onJacket.Invoke(screen, new object[] { new GameAssetBundleLoader.Result { asset = screen.jacketTexture } });
            settings = PlaySettings.Find();
            for (int frame = 0; frame < 1000 && settings == null; ++frame)
            {
                yield return null;
                settings = PlaySettings.Find();
            }
            Assert.IsNotNull(settings, "play began after " + took);
            Assert.That(Time.time - pressed,
                        Is.InRange(Mathf.Max(0f, 5f - took) - 1e-4f,
                                   Mathf.Max(0f, 5f - took) + VeltoEngine.Testing.Play.frameSeconds + 1e-4f),
                        "downloads of " + took + " s");
        }
    }

    // After the pictures, a download that brings no music, no chart or no jacket also shows its error and stops the
    // start there, and no play begins.
    [PlayTest(MaxFrames = 4 * NetworkFrames)]
    public IEnumerator EachLaterDownloadThatBringsNothingStopsTheStart()
    {
        ServeBundle(AssetDownloader.PlayerPath, "player=P1&platform=2", Bundle("player.bundle"));
        const string Song = "player=P1&id=4&platform=2";
        ServeBundle(AssetDownloader.SecondKindPath, Song + "&kind=background", Bundle("Bundles/Jacket.bundle"));
        foreach (object frame in MakeScreen(OneCard))
            yield return frame;
        // Each step's bundle in turn holds nothing of what the step wants; the steps before it bring theirs.
        var steps = new[] {
            new { path = AssetDownloader.SoundPath, query = Song, good = "Scripted/Song.bundle" },
            new { path = AssetDownloader.PairPath, query = "player=P1&id=4&difficulty=1&platform=2",
                  good = "Scripted/SongChart1.bundle" },
            new { path = AssetDownloader.SecondKindPath, query = Song + "&kind=jacket",
                  good = "Bundles/Jacket.bundle" },
        };
        for (int failing = 0; failing < steps.Length; ++failing)
        {
            for (int step = 0; step < steps.Length; ++step)
                ServeBundle(steps[step].path, steps[step].query,
                            Bundle(step == failing ? "Bundles/Notes.bundle" : steps[step].good));
            // As on a fresh install: what failed before is neither remembered nor cached.
            Server.GameData.Forget(AssetDownloader.Instance);
            Caching.CleanCache();
            dialog.pendingDownload = null;
            int asked = WebServer.RequestTargets().Length;
            screen.StartPressed();
            for (int frame = 0; frame < NetworkFrames && screen.downloading; ++frame)
                yield return null;
            string name = "nothing from " + steps[failing].path;
            string route = "/bundles/" + steps[failing].path + "/" +
                           GameAssetBundleLoader.HashedBundleName(steps[failing].path, steps[failing].query);
            CollectionAssert.Contains(Paths(asked), route, name + ": asked for");
            Assert.IsFalse(screen.downloading, name);
            Assert.IsNotNull(dialog.pendingDownload, name);
            Assert.IsNull(GameObject.Find(PlaySettings.ObjectName), name);
            for (int later = failing + 1; later < steps.Length; ++later)
            {
                route = "/bundles/" + steps[later].path + "/" +
                        GameAssetBundleLoader.HashedBundleName(steps[later].path, steps[later].query);
                CollectionAssert.DoesNotContain(Paths(asked), route, name);
            }
        }
    }

    // The profile may come from the cache, the song list never does; the panels begin to load once the song is
    // shown, the ranking opens for the song shown, by its name.
    [PlayTest(MaxFrames = NetworkFrames + 100)]
    public IEnumerator TheRankingOpensForTheSongShownAndACachedProfileIsNotAskedFor()
    {
        DatabaseAccessor.SaveUserInfo(Profile.Replace("CARDS", OneCard)
                                             .Replace("\"currency\":500", "\"currency\":777"));
        DatabaseAccessor.SaveMusicList("[{\"songId\":4,\"name\":\"Cached\"}]");
        var panels = new GameObject("Panels").AddComponent<PanelRegistry>();
        panels.usePopupWindows = false;
        panels.panelNames = new[] { SongTexts.ShopPanelName, SongTexts.RankingPanelName };
        var shop = new GameObject(SongTexts.ShopPanelName);
        var ranking = new GameObject(SongTexts.RankingPanelName);
        ranking.SetActive(false);
        RankingScreen rankingScreen = ranking.AddComponent<RankingScreen>();
        panels.panels.Add(shop);
        panels.panels.Add(ranking);
        int asked = WebServer.RequestTargets().Length;
        foreach (object frame in MakeScreen(OneCard, false, 3, panels))
            yield return frame;
        string[] paths = Paths(asked);
        CollectionAssert.DoesNotContain(paths, "/api/profile");
        CollectionAssert.Contains(paths, "/api/songs");
        Assert.AreEqual("777", screen.currencyLabel.text);
        Assert.AreEqual("Bravo", screen.songNameLabel.text);
        Assert.IsTrue(panels.loadBegun);

        screen.OpenRanking();
        Assert.AreEqual(4, rankingScreen.songId);
        Assert.AreEqual("Bravo", rankingScreen.songTitle);
    }

    TwoStateSwitch Switch(string name)
    {
        var button = new GameObject(name).AddComponent<TwoStateSwitch>();
        button.transform.parent = holder.transform;
        button.linkedBehaviour = button.gameObject.AddComponent<UIMessageTrigger>();
        return button;
    }

    // A full card box asks first; nothing is downloaded and no play begins.
    [PlayTest(MaxFrames = NetworkFrames + 100)]
    public IEnumerator AFullCardBoxKeepsTheSongFromStarting()
    {
        foreach (object frame in MakeScreen(TwoCards))
            yield return frame;
        int asked = WebServer.RequestTargets().Length;
        screen.StartPressed();
        for (int frame = 0; frame < 30; ++frame)
            yield return null;
        Assert.IsFalse(screen.downloading);
        Assert.AreEqual(asked, WebServer.RequestTargets().Length, "nothing downloaded");
        Assert.IsNull(GameObject.Find(PlaySettings.ObjectName));
        StringAssert.Contains(LanguageTable.Localize(SongTexts.CardBoxFullKey).Replace(' ', '\u00A0'),
                              dialog.messageLabel.text);
    }
}
}
