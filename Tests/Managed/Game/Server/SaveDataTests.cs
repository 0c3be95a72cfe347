using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Server
{
public class SaveDataTests
{
    [SetUp]
    public void Open()
    {
        GameData.Open();
    }

    [TearDown]
    public void Close()
    {
        GameData.Close();
    }

    [Test]
    public void AFreshInstallationHasTheDefaults()
    {
        Assert.IsFalse(SaveData.HasPlayerId());
        Assert.AreEqual(-1.0f, SaveData.GetMusicVolume());
        Assert.AreEqual(5, SaveData.GetNoteSpeed());
        Assert.AreEqual(1, SaveData.GetPlayDifficulty());
        Assert.IsTrue(SaveData.GetSceneHintFlag("Home"));
        Assert.IsFalse(SaveData.IsDailySceneToday());
        Assert.AreEqual(0u, SaveData.GetProfileTimeStamp());
        Assert.IsNull(DatabaseAccessor.LoadUserInfo());
        Assert.IsNull(DatabaseAccessor.LoadCardList());
        Assert.AreEqual("", SaveData.PopSceneHistory());
        Assert.AreEqual("", SaveData.GetSelectedMusicName());
        Assert.IsFalse(SaveData.GetDeviceTokenRegistered());
        Assert.IsFalse(SaveData.HasDeviceToken());
        Assert.AreEqual(0, SaveData.GetLastNoticeId());
        Assert.AreEqual(0, SaveData.GetSelectedEntryId());
        Assert.AreEqual(0, SaveData.GetSelectedMusicId());
        Assert.AreEqual(0, SaveData.GetMenuMusicId());
    }

    // Each value comes back under its own key, a removed volume is unset again, and clearing forgets them all.
    [Test]
    public void EachValueComesBackUnderItsOwnKeyUntilEverythingIsCleared()
    {
        SaveData.SetMusicVolume(0.0f);
        Assert.AreEqual(0.0f, SaveData.GetMusicVolume(), "a muted volume is a volume");
        SaveData.DeleteMusicVolume();
        Assert.AreEqual(-1.0f, SaveData.GetMusicVolume(), "removed, it is unset again");
        SaveData.SetDeviceToken("token");
        SaveData.SetDeviceTokenRegistered(true);
        SaveData.SetLastNoticeId(4);
        SaveData.SetSelectedEntryId(6);
        SaveData.SetMenuMusicId(8);
        SaveData.SetMusicVolume(0.5f);
        Assert.IsTrue(SaveData.HasDeviceToken());
        Assert.AreEqual("token", SaveData.GetDeviceToken());
        Assert.IsTrue(SaveData.GetDeviceTokenRegistered());
        Assert.IsTrue(SaveData.IsLastNoticeId(4));
        Assert.AreEqual(6, SaveData.GetSelectedEntryId());
        Assert.AreEqual(8, SaveData.GetMenuMusicId());
        DatabaseAccessor.SaveRawText("raw words");
        Assert.AreEqual("raw words", DatabaseAccessor.LoadRawText());
        DatabaseAccessor.SaveShopItemList("[{\"category\":4,\"itemId\":1}]", "4");
        DatabaseAccessor.SaveShopItemList("[{\"category\":2,\"itemId\":2}]", "2");
        Assert.AreEqual(1, DatabaseAccessor.LoadShopItemList("4").items[0].itemId, "each qualifier its own entry");
        Assert.AreEqual(2, DatabaseAccessor.LoadShopItemList("2").items[0].itemId);
        DatabaseAccessor.SaveUserInfo("{\"name\":\"Ann\"}");
        DatabaseAccessor.DeleteUserInfo();
        Assert.IsNull(DatabaseAccessor.LoadUserInfo());

        SaveData.DeleteAll();
        Assert.IsFalse(SaveData.HasDeviceToken());
        Assert.AreEqual(-1.0f, SaveData.GetMusicVolume());
        Assert.AreEqual(0, SaveData.GetMenuMusicId());
        Assert.IsNull(DatabaseAccessor.LoadShopItemList("4"));
    }

    [Test]
    public void ValuesAreKeptAndTheSceneHistoryIsAStack()
    {
        SaveData.MarkDailySceneToday();
        Assert.IsTrue(SaveData.IsDailySceneToday());
        Assert.AreEqual(GameUtil.DayStamp(), SaveData.GetDailySceneStamp());
        SaveDatabaseStore.Instance.SetString("dailySceneStamp", "2000-1-1");
        Assert.IsFalse(SaveData.IsDailySceneToday(), "a stamp of another day");
        SaveData.MarkSecondStampToday();
        Assert.IsTrue(SaveData.IsSecondStampToday());
        SaveData.DeleteSecondStamp();
        Assert.IsFalse(SaveData.IsSecondStampToday());
        SaveData.SetSceneHintFlag("Home", false);
        Assert.IsFalse(SaveData.GetSceneHintFlag("Home"));
        Assert.IsTrue(SaveData.GetSceneHintFlag("Shop"));
        SaveData.SetProfileTimeStamp(4000000000u);
        Assert.AreEqual(4000000000u, SaveData.GetProfileTimeStamp());
        DatabaseAccessor.SaveMusicList("[{\"name\":\"Morning\",\"songId\":3}]");
        SaveData.SetSelectedMusicId(3);
        Assert.AreEqual("Morning", SaveData.GetSelectedMusicName());

        SaveData.PushSceneHistory("A");
        SaveData.PushSceneHistory("B");
        SaveData.PushSceneHistory("C");
        Assert.AreEqual("C", SaveData.PopSceneHistory());
        Assert.AreEqual("B", SaveData.PopSceneHistory());
        Assert.AreEqual("A", SaveDatabaseStore.Instance.GetString("sceneHistory"));
        Assert.AreEqual("A", SaveData.PopSceneHistory());
        Assert.IsFalse(VeltoEngine.PlayerPrefs.HasKey("sceneHistory"));
    }

    // Every value set at once reads back its own: no two share a key. The history is kept as its names joined by
    // commas, oldest first; flags set go off again.
    [Test]
    public void EveryValueComesBackUnderAKeyOfItsOwn()
    {
        SaveData.SetPlayerId("player");
        SaveData.MarkDailySceneToday();
        SaveData.SetMusicVolume(0.25f);
        SaveData.SetDeviceTokenRegistered(true);
        SaveData.SetDeviceToken("token");
        SaveData.PushSceneHistory("Home");
        SaveData.PushSceneHistory("Songs");
        SaveData.SetLastNoticeId(4);
        SaveData.SetSelectedMusicId(3);
        SaveData.SetPlayDifficulty(2);
        SaveData.SetNoteSpeed(16);
        SaveData.SetProfileTimeStamp(7u);
        SaveData.SetSelectedEntryId(6);
        SaveData.SetMenuMusicId(8);
        SaveData.SetSceneHintFlag("Home", false);

        Assert.AreEqual("player", SaveData.PlayerId);
        Assert.IsTrue(SaveData.IsDailySceneToday());
        Assert.IsFalse(SaveData.IsSecondStampToday(), "the second stamp is apart");
        Assert.AreEqual(0.25f, SaveData.GetMusicVolume());
        Assert.IsTrue(SaveData.GetDeviceTokenRegistered());
        Assert.AreEqual("token", SaveData.GetDeviceToken());
        Assert.AreEqual("Home,Songs", SaveDatabaseStore.Instance.GetString("sceneHistory"));
        Assert.AreEqual(4, SaveData.GetLastNoticeId());
        Assert.AreEqual(3, SaveData.GetSelectedMusicId());
        Assert.AreEqual(2, SaveData.GetPlayDifficulty());
        Assert.AreEqual(16, SaveData.GetNoteSpeed());
        Assert.AreEqual(7u, SaveData.GetProfileTimeStamp());
        Assert.AreEqual(6, SaveData.GetSelectedEntryId());
        Assert.AreEqual(8, SaveData.GetMenuMusicId());
        Assert.IsFalse(SaveData.GetSceneHintFlag("Home"));

        Assert.IsFalse(SaveData.IsLastNoticeId(3), "only the stored id");
        Assert.IsFalse(SaveData.IsLastNoticeId(5));
        SaveData.SetDeviceTokenRegistered(false);
        Assert.IsFalse(SaveData.GetDeviceTokenRegistered(), "cleared for a new token");
        SaveData.SetSceneHintFlag("Home", true);
        Assert.IsTrue(SaveData.GetSceneHintFlag("Home"));
    }

    struct CacheCase
    {
        public string name;
        public System.Action save;
        public System.Func<object> load;
        public System.Func<object, object> read;
        public object expected;

        public CacheCase(string name, System.Action save, System.Func<object> load, System.Func<object, object> read,
                         object expected)
        {
            this.name = name;
            this.save = save;
            this.load = load;
            this.read = read;
            this.expected = expected;
        }
    }

    // Each cached reply comes back from its own entry, parsed by its own class; one never saved loads as null. The
    // three details share one id, so that only their keys tell them apart.
    [Test]
    public void EachCachedReplyComesBackFromAnEntryOfItsOwn()
    {
        var cases = new[] {
            new CacheCase("profile", () => DatabaseAccessor.SaveUserInfo("{\"name\":\"Ann\"}"),
                          () => DatabaseAccessor.LoadUserInfo(), reply => ((UserInfo)reply).name, "Ann"),
            new CacheCase("songs", () => DatabaseAccessor.SaveMusicList("[{\"name\":\"Morning\",\"songId\":3}]"),
                          () => DatabaseAccessor.LoadMusicList(), reply => ((MusicList)reply).GetMusicName(3),
                          "Morning"),
            new CacheCase("cards", () => DatabaseAccessor.SaveCardList("[{\"rarity\":\"UR\",\"cardId\":10}]"),
                          () => DatabaseAccessor.LoadCardList(), reply => ((CardList)reply).FindCard(10).rarity, "UR"),
            new CacheCase("shop", () => DatabaseAccessor.SaveShopItemList("[{\"category\":4,\"itemId\":1}]", "4"),
                          () => DatabaseAccessor.LoadShopItemList("4"),
                          reply => ((ShopItemList)reply).items[0].itemId, 1),
            new CacheCase("notices", () => DatabaseAccessor.SaveNoticeList("[{\"noticeId\":2}]"),
                          () => DatabaseAccessor.LoadNoticeList(),
                          reply => ((Request17Reply)reply).items[0].noticeId, 2),
            new CacheCase("levels", () => DatabaseAccessor.SaveEventList("[{\"level\":5}]"),
                          () => DatabaseAccessor.LoadEventList(), reply => ((Request22Reply)reply).items[0].level, 5),
            new CacheCase("extra", () => DatabaseAccessor.SaveExtraList("[{\"level\":6}]"),
                          () => DatabaseAccessor.LoadExtraList(), reply => ((ExtraListReply)reply).items[0].level, 6),
            new CacheCase("tips", () => DatabaseAccessor.SaveTipList("[{\"text\":\"hi\"}]"),
                          () => DatabaseAccessor.LoadTipList(), reply => ((Request31Reply)reply).items[0].text, "hi"),
            new CacheCase("song", () => DatabaseAccessor.SaveSongDetail("{\"name\":\"Dawn\"}", "3"),
                          () => DatabaseAccessor.LoadSongDetail("3"), reply => ((Request20Reply)reply).name, "Dawn"),
            new CacheCase("card", () => DatabaseAccessor.SaveCardDetail("{\"name\":\"Ace\"}", "3"),
                          () => DatabaseAccessor.LoadCardDetail("3"), reply => ((Request24Reply)reply).name, "Ace"),
            new CacheCase("item", () => DatabaseAccessor.SaveItemDetail("{\"name\":\"Tea\"}", "3"),
                          () => DatabaseAccessor.LoadItemDetail("3"), reply => ((Request26Reply)reply).name, "Tea"),
            new CacheCase("raw", () => DatabaseAccessor.SaveRawText("raw words"),
                          () => DatabaseAccessor.LoadRawText(), reply => reply, "raw words"),
        };
        foreach (CacheCase each in cases)
            Assert.IsNull(each.load(), each.name + ": never saved");
        foreach (CacheCase each in cases)
            each.save();
        foreach (CacheCase each in cases)
            Assert.AreEqual(each.expected, each.read(each.load()), each.name);
        Assert.IsNull(DatabaseAccessor.LoadSongDetail("4"), "another id");
    }

    // A shop catalogue saved with no qualifier is an error of its caller's; it is still kept, under the bare key.
    [Test]
    public void AShopCatalogueWithoutQualifierIsLoggedAsAnErrorAndStillKept()
    {
        var errors = new System.Collections.Generic.List<string>();
        Application.RegisterLogCallback((message, stack, type) => {
            if (type == LogType.Error)
                errors.Add(message);
        });
        try
        {
            DatabaseAccessor.SaveShopItemList("[{\"category\":4,\"itemId\":9}]", "4");
            Assert.IsEmpty(errors, "a qualified catalogue");
            DatabaseAccessor.SaveShopItemList("[{\"category\":2,\"itemId\":7}]", "");
            Assert.That(errors, Has.Some.Contains("qualifier"));
        }
        finally
        {
            Application.RegisterLogCallback(null);
        }
        Assert.AreEqual(7, DatabaseAccessor.LoadShopItemList("").items[0].itemId);
        Assert.AreEqual(9, DatabaseAccessor.LoadShopItemList("4").items[0].itemId);
    }

    // A stamp is the local year and the day of the year, 1 to 366.
    [TestCase(2027, 1, 3, ExpectedResult = "2027-3")]
    [TestCase(2027, 2, 14, ExpectedResult = "2027-45")]
    [TestCase(2028, 12, 31, ExpectedResult = "2028-366")]
    public string ADayStampIsTheYearAndTheDayOfTheYear(int year, int month, int day)
    {
        return GameUtil.DayStamp(new System.DateTime(year, month, day, 23, 59, 0));
    }

    // Damaged values read as missing, so the title offers a new player and the song-ready screen its default speed.
    [Test]
    public void DamagedValuesReadAsMissing()
    {
        SaveData.SetPlayerId("player");
        SaveData.SetNoteSpeed(12);
        VeltoEngine.PlayerPrefs.SetString("playerId", "garbled");
        SaveDatabaseStore.Instance.SetString("noteSpeed", "fast");
        Assert.IsFalse(SaveData.HasPlayerId());
        Assert.AreEqual("", SaveData.PlayerId);
        Assert.AreEqual(5, SaveData.GetNoteSpeed());
        Assert.AreEqual(StartupScreen.PlaySceneName, StartupScreen.NextSceneName());

        // A difficulty that reads but names no chart would index past the difficulties' names.
        SaveData.SetPlayDifficulty(2);
        Assert.AreEqual(2, SaveData.GetPlayDifficulty());
        SaveDatabaseStore.Instance.SetInt("playDifficulty", 7);
        Assert.AreEqual(SaveData.DefaultDifficulty, SaveData.GetPlayDifficulty());
        SaveDatabaseStore.Instance.SetInt("playDifficulty", 3);
        Assert.AreEqual(SaveData.DefaultDifficulty, SaveData.GetPlayDifficulty(), "one past the hardest");
        SaveDatabaseStore.Instance.SetInt("playDifficulty", -1);
        Assert.AreEqual(SaveData.DefaultDifficulty, SaveData.GetPlayDifficulty());
        Assert.AreEqual("normal", GameUtil.DifficultyName(SaveData.GetPlayDifficulty()));
    }

    // On a full disk the game goes on with what it cannot save, except the player identifier, whose loss the caller
    // must hear of.
    [Test]
    public void OnlyTheLossOfThePlayerIdentifierReachesTheCaller()
    {
        string blocking = System.IO.Path.Combine(GameData.Folder, "blocking");
        System.IO.File.WriteAllText(blocking, "");
        Device.ClosePreferences();
        Device.OpenPreferences(System.IO.Path.Combine(blocking, "preferences.txt"));
        VeltoEngine.Testing.Play.CaptureLog();
        SaveData.SetNoteSpeed(16);
        SaveData.PushSceneHistory("Home");
        SaveData.SetProfileTimeStamp(7);
        DatabaseAccessor.SaveMusicList("[]");
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(),
                    Has.Some.Contains("The value noteSpeed is not saved: The preferences could not be written"));
        Assert.AreEqual(16, SaveData.GetNoteSpeed(), "kept for this run");
        // An identifier that is not on the disk is not used in this run either: the one of before stays.
        Assert.Throws<VeltoEngine.PlayerPrefsException>(() => SaveData.SetPlayerId("player"));
        Assert.AreEqual("", SaveData.PlayerId);
        Assert.Throws<VeltoEngine.PlayerPrefsException>(() => SaveDatabaseStore.Instance.SetString("playerId", "before"));
        Assert.Throws<VeltoEngine.PlayerPrefsException>(() => SaveData.SetPlayerId("player"));
        Assert.AreEqual("before", SaveData.PlayerId);
    }

    [Test]
    public void SmallUtilitiesFollowTheirTables()
    {
        Assert.AreEqual("3,1,2", GameUtil.JoinIds(new[] {3, 1, 2}));
        Assert.AreEqual("", GameUtil.JoinIds(new int[0]));
        Assert.AreEqual("", GameUtil.JoinIds(null));
        Assert.AreEqual(8, GameUtil.TabToSpeed(7));
        Assert.AreEqual(16, GameUtil.TabToSpeed(2));
        Assert.AreEqual(0, GameUtil.SpeedToTab(14));
        Assert.AreEqual(3, GameUtil.SpeedToTab(20));
        Assert.AreEqual(1, GameUtil.SpeedFactor(12));
        Assert.AreEqual(4, GameUtil.SpeedFactor(15));
        int[] speeds = {8, 12, 16, 20};
        int[] factors = {1, 2, 4, 8};
        for (int tab = 0; tab < speeds.Length; ++tab)
        {
            Assert.AreEqual(speeds[tab], GameUtil.TabToSpeed(tab));
            Assert.AreEqual(tab, GameUtil.SpeedToTab(speeds[tab]));
            Assert.AreEqual(factors[tab], GameUtil.SpeedFactor(5 * (tab + 1)));
        }
        Assert.AreEqual(8, GameUtil.TabToSpeed(-1));
        Assert.AreEqual(1234567890L, GameDateTimeUtil.ToUnixTime(GameDateTimeUtil.FromUnixTime(1234567890L)));
        uint now = (uint)GameDateTimeUtil.ToUnixTime(System.DateTime.UtcNow);
        // The clock goes on between reading it and the call, and the whole second above was rounded down.
        Assert.That(new StaminaInfo(1, now + 126).GetRemainingText(), Is.EqualTo("02:05").Or.EqualTo("02:04"));
        Assert.That(new StaminaInfo(1, now + 171).GetRemainingText(), Is.EqualTo("02:50").Or.EqualTo("02:49"),
                    "whole minutes, cut");
        Assert.AreEqual("00:00", new StaminaInfo(1, 0).GetRemainingText());
        Assert.AreEqual("00:00", new StaminaInfo(1, now - 5).GetRemainingText());
    }

    // Joins keep their elements' order (a stack's from the bottom up), a name is looked up among objects, and a date
    // of this year is written without its year.
    [Test]
    public void JoinsNamesAndDatesReadInTheirOrder()
    {
        var history = new System.Collections.Generic.Stack<string>(new[] { "Home", "Songs", "Ready" });
        Assert.AreEqual("Home/Songs/Ready", GameUtil.JoinStack(history, '/'));
        Assert.AreEqual("", GameUtil.JoinStack(null, '/'));
        Assert.AreEqual("3 - 1.5 - x", GameUtil.JoinArray(" - ", new object[] { 3, 1.5, "x" }));
        Assert.AreEqual("", GameUtil.JoinArray(",", null));
        var a = new GameObject("A");
        var b = new GameObject("B");
        try
        {
            Assert.AreSame(b, GameUtil.FindByName("B", new[] { a, b }));
            Assert.IsNull(GameUtil.FindByName("C", new[] { a, b }));
            Assert.IsNull(GameUtil.FindByName<GameObject>("A", null));
        }
        finally
        {
            Object.DestroyImmediate(a);
            Object.DestroyImmediate(b);
        }
        int year = System.DateTime.Now.Year;
        Assert.AreEqual("03/04 05:06", GameUtil.FormatDate(new System.DateTime(year, 3, 4, 5, 6, 0)));
        Assert.AreEqual("2001/03/04 05:06", GameUtil.FormatDate(new System.DateTime(2001, 3, 4, 5, 6, 0)));
        Assert.AreEqual("hard", GameUtil.DifficultyName(2));
    }

    // A scene's recorder adds the scene to the saved history as it starts, after clearing it when asked, and adds
    // nothing when told to skip.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheRecorderAddsItsSceneToTheHistory()
    {
        string scene = Application.loadedLevelName;
        var cases = new[] { new { clear = false, skip = false, history = new[] { scene, "Before", "" } },
                            new { clear = true, skip = false, history = new[] { scene, "" } },
                            new { clear = false, skip = true, history = new[] { "Before", "" } } };
        foreach (var each in cases)
        {
            SaveData.ClearSceneHistory();
            SaveData.PushSceneHistory("Before");
            var recorder = new GameObject("Recorder");
            try
            {
                SceneHistoryRecorder record = recorder.AddComponent<SceneHistoryRecorder>();
                record.clearHistory = each.clear;
                record.skipRecord = each.skip;
                yield return null;
                foreach (string expected in each.history)
                    Assert.AreEqual(expected, SaveData.PopSceneHistory(), "clear " + each.clear + ", skip " + each.skip);
            }
            finally
            {
                Object.DestroyImmediate(recorder);
            }
        }
    }

    struct SetterCase
    {
        public System.Action<Transform> change;
        public Vector3 position;
        public Vector3 scale;

        public SetterCase(System.Action<Transform> change, Vector3 position, Vector3 scale)
        {
            this.change = change;
            this.position = position;
            this.scale = scale;
        }
    }

    // Each transform setter changes only its own components and leaves the others as they were.
    [Test]
    public void TransformSettersChangeOnlyTheirComponents()
    {
        var start = new Vector3(1f, 2f, 3f);
        var size = new Vector3(4f, 5f, 6f);
        var target = new GameObject("Target").transform;
        try
        {
            var cases = new[] {
                new SetterCase(t => GameUtil.SetLocalX(t, 9f), new Vector3(9f, 2f, 3f), size),
                new SetterCase(t => GameUtil.SetLocalY(t, 9f), new Vector3(1f, 9f, 3f), size),
                new SetterCase(t => GameUtil.SetLocalXY(t, 8f, 9f), new Vector3(8f, 9f, 3f), size),
                new SetterCase(t => GameUtil.SetPositionXY(t, 8f, 9f), new Vector3(8f, 9f, 3f), size),
                new SetterCase(t => GameUtil.AddLocalX(t, 0.5f), new Vector3(1.5f, 2f, 3f), size),
                new SetterCase(t => GameUtil.AddLocalY(t, 0.5f), new Vector3(1f, 2.5f, 3f), size),
                new SetterCase(t => GameUtil.SetScaleX(t, 9f), start, new Vector3(9f, 5f, 6f)),
                new SetterCase(t => GameUtil.SetScaleY(t, 9f), start, new Vector3(4f, 9f, 6f)),
                new SetterCase(t => GameUtil.AddScaleX(t, 0.5f), start, new Vector3(4.5f, 5f, 6f)),
                new SetterCase(t => GameUtil.AddScaleY(t, 0.5f), start, new Vector3(4f, 5.5f, 6f)),
            };
            for (int i = 0; i < cases.Length; i++)
            {
                target.localPosition = start;
                target.localScale = size;
                cases[i].change(target);
                Assert.AreEqual(cases[i].position, target.localPosition, "position, setter " + i);
                Assert.AreEqual(cases[i].scale, target.localScale, "scale, setter " + i);
            }
        }
        finally
        {
            Object.DestroyImmediate(target.gameObject);
        }
    }

    [PlayTest(MaxFrames = 5)]
    public IEnumerator HierarchyHelpersFindAndClearWhatIsBelow()
    {
        var root = new GameObject("Root");
        var child = new GameObject("Child");
        var grandchild = new GameObject("Grandchild", typeof(AudioSource));
        child.transform.parent = root.transform;
        grandchild.transform.parent = child.transform;
        Assert.AreSame(grandchild.GetComponent<AudioSource>(), GameUtil.FindInChildren<AudioSource>(root, "Grandchild"));
        Assert.IsNull(GameUtil.FindInChildren<AudioSource>(root, "Child"));
        GameUtil.SetChildrenActive(root, false);
        Assert.IsFalse(child.activeSelf);

        Assert.IsNull(GameUtil.GetLastListenerComponent());
        var listener = new GameObject("Ears", typeof(AudioListener), typeof(AudioSource), typeof(AudioSource));
        Assert.AreSame(listener.GetComponents<AudioSource>()[1], GameUtil.GetLastListenerComponent());
        // The only one of its class stays; a second one goes.
        Assert.IsFalse(GameUtil.DestroyIfDuplicate(listener.GetComponent<AudioListener>(), typeof(AudioListener)));
        var second = new GameObject("SecondEars", typeof(AudioListener));
        Assert.IsTrue(GameUtil.DestroyIfDuplicate(second.GetComponent<AudioListener>(), typeof(AudioListener)));

        GameUtil.DestroyDescendants(root);
        yield return null;
        Assert.IsTrue(root != null);
        Assert.IsTrue(child == null && grandchild == null);
        Assert.IsTrue(listener.GetComponent<AudioListener>() != null);
        Assert.IsTrue(second != null && second.GetComponent<AudioListener>() == null);
        Object.Destroy(root);
        Object.Destroy(listener);
        Object.Destroy(second);
    }

    // Five children, one of them inactive, of a grid with rows 100 high; its parent halves it.
    [Test]
    public void GridHeightsCountEveryChildAndWholeRows()
    {
        var parent = new GameObject("Half");
        var gridObject = new GameObject("Grid");
        gridObject.transform.parent = parent.transform;
        parent.transform.localScale = new Vector3(1, 0.5f, 1);
        UIGridLayout grid = gridObject.AddComponent<UIGridLayout>();
        grid.cellStepY = 100;
        Assert.AreEqual(0f, GameUtil.GridContentHeight(grid), "no children");
        for (int i = 0; i < 5; i++)
        {
            var cell = new GameObject("Cell" + i);
            cell.transform.parent = gridObject.transform;
            cell.SetActive(i != 3);
        }

        grid.perLine = 2;
        Assert.AreEqual(300f, GameUtil.GridContentHeight(grid), "the last row is partly filled");
        Assert.AreEqual(150f, GameUtil.GridWorldHeight(grid), 1e-4f);
        grid.perLine = 0;
        Assert.AreEqual(500f, GameUtil.GridContentHeight(grid), "one child a row");
        Object.DestroyImmediate(parent);
    }

    // The block font at a size of 8: letters advance 5, a space 3, and a last letter takes its width of 4, so "AB CD"
    // is 22 wide.
    [Test]
    public void LabelHelpersCutToOneLineAndShrinkUntilTheTextFits()
    {
        UIBitmapFont font = Game.Tests.Widgets.TestFonts.MakeBlockFont();
        var parent = new GameObject("Labels");
        UITextWidget label = Game.Tests.Widgets.TestFonts.AddLabel(font, parent.transform, Vector2.zero, "AB CD");
        label.maxLineWidth = 20;
        Assert.AreEqual("A~", GameUtil.FitOneLine(label, "AB CD", '~'), "the first line loses a letter to the mark");
        Assert.AreEqual("AB", GameUtil.FitOneLine(label, "A\\nB", '~'), "written line breaks are dropped");

        // At a scale of 16 the text needs two lines of 40; at 14 it fits on one.
        label.maxLineWidth = 40;
        label.transform.localScale = new Vector3(16, 16, 1);
        GameUtil.ShrinkToFit(label);
        Assert.AreEqual(new Vector3(14, 14, 1), label.transform.localScale);
        Assert.AreEqual("AB CD", label.processedText);
        // Down to 10 and no further, fitting or not.
        label.maxLineWidth = 20;
        GameUtil.ShrinkToFit(label);
        Assert.AreEqual(new Vector3(10, 10, 1), label.transform.localScale);
        GameUtil.ShrinkToFit(label);
        Assert.AreEqual(new Vector3(10, 10, 1), label.transform.localScale);

        // A character no font holds shows as its mark: a name that fits with it keeps its size.
        UIBitmapFont fallback = Game.Tests.Widgets.TestFonts.MakeBlockFont();
        font.fallback = fallback;
        label.maxLineWidth = 40;
        label.transform.localScale = new Vector3(14, 14, 1);
        label.text = "AB\ue000";
        GameUtil.ShrinkToFit(label);
        Assert.AreEqual(new Vector3(14, 14, 1), label.transform.localScale);
        Object.DestroyImmediate(parent);
        Object.DestroyImmediate(fallback.gameObject);
        Object.DestroyImmediate(font.gameObject);
    }
}
}
