using System.Collections;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;
using Game.Tests.Overlays;

namespace Game.Tests.Screens
{
// The song select screen, the record list and the notice list against the test web server, read as the player sees
// them: what each lists and what a tap or a sort button does.
public class SongListScreensTests : ScreenTest
{
    const int NetworkFrames = 20000;
    const string Songs = "[{\"songId\":4,\"name\":\"Bravo\",\"sortName\":\"bravo\",\"sortNumber\":2}," +
                         "{\"songId\":7,\"name\":\"Alpha\",\"sortName\":\"alpha\",\"sortNumber\":1}]";
    const string Profile = "{\"name\":\"Ann\",\"songs\":[{\"songId\":7,\"value0\":640}]}";

    BusyOverlay busy;
    GameObject holder;

    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
        SaveData.SetPlayerId("P1");
        busy = OverlayTests.Make<BusyOverlay>("Busy");
    }

    [TearDown]
    public void TearDown()
    {
        if (holder != null)
            Object.DestroyImmediate(holder);
        Object.DestroyImmediate(busy.gameObject);
        foreach (TwoStateSwitch each in Object.FindObjectsOfType(typeof(TwoStateSwitch)))
            Object.DestroyImmediate(each.gameObject);
        Server.GameData.Forget(AssetDownloader.Instance);
        Server.GameData.Close();
    }

    static UITextWidget Label(GameObject owner, string name)
    {
        var label = new GameObject(name).AddComponent<UITextWidget>();
        label.transform.parent = owner.transform;
        return label;
    }

    static UIGridLayout Grid(GameObject owner)
    {
        var grid = new GameObject("Grid").AddComponent<UIGridLayout>();
        grid.transform.parent = owner.transform;
        return grid;
    }

    static IEnumerable Until(System.Func<bool> done, string what)
    {
        for (int frame = 0; frame < NetworkFrames && !done(); ++frame)
            yield return null;
        Assert.IsTrue(done(), what);
    }

    static string[] Titles(UIGridLayout grid)
    {
        return grid.GetComponentsInChildren<SongRecordItem>().Select(item => item.titleLabel.text).ToArray();
    }

    // An empty catalogue: nothing to wait for, so the screen is not left busy; no song is selected, so the start
    // button stays off and neither the preview nor the start touches a song. The sort button still cycles.
    [PlayTest(MaxFrames = NetworkFrames + 200)]
    public IEnumerator AnEmptyCatalogueLeavesTheSongSelectScreenUsable()
    {
        Server.GameData.Serve("api/profile", Profile);
        Server.GameData.Serve("api/songs", "[]");
        Server.GameData.Serve("api/shop", "[]");
        holder = new GameObject("SongSelect");
        holder.SetActive(false);
        var screen = holder.AddComponent<SongSelectScreen>();
        screen.songScroll = holder.AddComponent<ImageCarousel>();
        screen.titleLabel = Label(holder, "Title");
        screen.startButton = new GameObject("Start").AddComponent<TwoStateSwitch>();
        screen.startButton.linkedBehaviour = screen.startButton.gameObject.AddComponent<UIMessageTrigger>();
        holder.SetActive(true);
        foreach (object frame in Until(() => screen.shopItems != null, "the request chain"))
            yield return frame;
        yield return null;
        Assert.IsFalse(BusyOverlay.IsShown(), "nothing left to wait for");
        Assert.IsNull(screen.GetSelectedSong());
        Assert.IsFalse(screen.startButton.IsOn);
        int asked = WebServer.RequestTargets().Length;
        screen.PlayPreview();
        screen.StartSong();
        Assert.AreEqual(asked, WebServer.RequestTargets().Length, "no song, no download");
        Assert.AreEqual(SongSorting.ByNumber, screen.sortMode, "the first order");
        var cycle = new int[3];
        for (int i = 0; i < 3; ++i)
        {
            screen.NextSortMode();
            cycle[i] = screen.sortMode;
        }
        Assert.AreEqual(new[] { SongSorting.ByRecord, SongSorting.ByName, SongSorting.ByNumber }, cycle);
        Assert.IsFalse(BusyOverlay.IsShown());
    }

    // The record list first in song-number order (the newest first), a song without a record at 0; another order
    // replaces the items; a tap remembers the song and its title for the ranking panel; opened again after a change of
    // what the player holds, it shows the server's bests, not the cached ones.
    [PlayTest(MaxFrames = 3 * NetworkFrames + 200)]
    public IEnumerator TheRecordListSortsReplacesItsItemsAndRemembersATappedSong()
    {
        Server.GameData.Serve("api/songs", Songs);
        Server.GameData.Serve("api/profile", Profile);
        DatabaseAccessor.SaveUserInfo(Profile);
        holder = new GameObject("RecordPanel");
        var screen = holder.AddComponent<SongRecordScreen>();
        screen.grid = Grid(holder);
        // The panel's slide messages: sliding out it asks for nothing, slid in it fetches under the busy sign.
        screen.SendMessage("OnSlideFinished", true);
        for (int frame = 0; frame < 20; ++frame)
            yield return null;
        Assert.AreEqual(0, WebServer.RequestTargets().Length, "a hidden panel asks for nothing");
        screen.SendMessage("OnSlideFinished", false);
        Assert.IsTrue(BusyOverlay.IsShown(), "busy while it fetches");
        foreach (object frame in Until(() => screen.songList != null, "the song list"))
            yield return frame;
        Assert.IsFalse(BusyOverlay.IsShown(), "built");
        Assert.AreEqual(new[] { "Bravo", "Alpha" }, Titles(screen.grid));
        SongRecordItem[] items = screen.grid.GetComponentsInChildren<SongRecordItem>();
        Assert.AreEqual(new[] { "0", "640" }, items.Select(item => item.valueLabel.text).ToArray());
        Assert.AreNotEqual(items[0].transform.localPosition, items[1].transform.localPosition, "laid out");
        screen.SortMode0();
        Assert.AreEqual(new[] { "Alpha", "Bravo" }, Titles(screen.grid), "the best first");
        Assert.AreEqual(SongSorting.ByRecord, screen.sortMode);

        screen.SortMode1();
        Assert.AreEqual(new[] { "Alpha", "Bravo" }, Titles(screen.grid), "the old items gone at once");
        Assert.AreEqual(SongSorting.ByName, screen.sortMode);
        screen.SortMode2();
        Assert.AreEqual(new[] { "Bravo", "Alpha" }, Titles(screen.grid), "by number again");
        Assert.AreEqual(SongSorting.ByNumber, screen.sortMode);
        screen.SortMode1();

        SongRecordItem bravo = screen.grid.GetComponentsInChildren<SongRecordItem>()[1];
        Assert.AreSame(holder, bravo.GetComponent<UIMessageTrigger>().messageTarget);
        screen.OnItemClicked(bravo.gameObject);
        Assert.AreEqual(4, screen.selectedSongId);
        Assert.AreEqual("Bravo", screen.selectedTitle);
        yield return null;
        Assert.AreEqual(2, Object.FindObjectsOfType(typeof(SongRecordItem)).Length, "the replaced items destroyed");
        int songsAsked = WebServer.RequestTargets().Count(target => target.StartsWith("/api/songs"));

        // A play's score was sent since: the server holds a new best.
        Server.GameData.Serve("api/profile", "{\"name\":\"Ann\",\"songs\":[{\"songId\":7,\"value0\":900}]}");
        DatabaseAccessor.MarkPlayerStale();
        screen.songList = null;
        screen.OnPanelShown(false);
        foreach (object frame in Until(() => screen.songList != null, "the song list again"))
            yield return frame;
        Assert.Less(songsAsked, WebServer.RequestTargets().Count(target => target.StartsWith("/api/songs")),
                    "the songs asked for again, not taken from the cache");
        items = screen.grid.GetComponentsInChildren<SongRecordItem>();
        Assert.AreEqual(new[] { "Alpha", "Bravo" }, Titles(screen.grid));
        Assert.AreEqual(new[] { "900", "0" }, items.Select(item => item.valueLabel.text).ToArray(), "the server's bests");

        // A profile sent before a change and answered after it is not cached: the list still shows what it brought.
        WebServer.ServeHeld("/api/profile",
                            System.Text.Encoding.UTF8.GetBytes("{\"name\":\"Ann\",\"songs\":[{\"songId\":4,\"value0\":950}]}"));
        DatabaseAccessor.MarkPlayerStale();
        int asked = WebServer.RequestTargets().Count(target => target.StartsWith("/api/profile?"));
        screen.songList = null;
        screen.OnPanelShown(false);
        foreach (object frame in Until(() => WebServer.RequestTargets().Count(
                                                 target => target.StartsWith("/api/profile?")) > asked,
                                       "the profile asked for"))
            yield return frame;
        DatabaseAccessor.MarkPlayerStale();
        WebServer.ReleaseHeld();
        foreach (object frame in Until(() => screen.songList != null, "the song list a third time"))
            yield return frame;
        Assert.AreEqual(900, DatabaseAccessor.LoadUserInfo().GetSongValue(7, 0), "the late profile is not cached");
        items = screen.grid.GetComponentsInChildren<SongRecordItem>();
        Assert.AreEqual(new[] { "Alpha", "Bravo" }, Titles(screen.grid));
        Assert.AreEqual(new[] { "0", "950" }, items.Select(item => item.valueLabel.text).ToArray(), "the reply's bests");
        screen.SortMode0();
        Assert.AreEqual(new[] { "Bravo", "Alpha" }, Titles(screen.grid), "the order of the reply's bests");
    }

    // A notice list with a hole in it builds the notices it has; an unread one shows its unread look, a read one
    // its normal look.
    [PlayTest(MaxFrames = NetworkFrames + 200)]
    public IEnumerator TheNoticeListSkipsAMissingEntryAndShowsWhatIsUnread()
    {
        System.DateTime today = System.DateTime.Now;
        // Another day of this month.
        int otherDay = today.Day == 1 ? 2 : 1;
        Server.GameData.Serve("api/notices", "[{\"noticeId\":8,\"title\":\"Old\",\"body\":\"b\",\"read\":1," +
                                             "\"year\":" + today.Year + ",\"month\":" + today.Month + ",\"day\":" +
                                             otherDay + "},null," +
                                             "{\"noticeId\":9,\"title\":\"New\",\"body\":\"c\",\"read\":0," +
                                             "\"year\":" + today.Year + ",\"month\":" + today.Month + ",\"day\":" +
                                             today.Day + "}]");
        holder = new GameObject("Notices");
        holder.SetActive(false);
        var screen = holder.AddComponent<NoticeListScreen>();
        screen.grid = Grid(holder);
        var eye = new GameObject("ListEye");
        eye.SetActive(false);
        eye.transform.parent = holder.transform;
        eye.AddComponent<Camera>().orthographic = true;
        screen.dragPanel = eye.AddComponent<DragCamera>();
        holder.SetActive(true);
        foreach (object frame in Until(() => screen.grid.transform.childCount > 0, "the notices"))
            yield return frame;
        NoticeListItem[] items = screen.grid.GetComponentsInChildren<NoticeListItem>(true);
        foreach (NoticeListItem item in items)
        {
            Assert.AreSame(screen.dragPanel, item.GetComponent<UIGameScrollRelay>().targetScroller, "scrolls the list");
            Assert.AreSame(holder, item.GetComponent<UIMessageTrigger>().messageTarget, "a tap reaches the screen");
        }
        Assert.AreEqual(new[] { 8, 9 }, items.Select(item => item.Notice.noticeId).ToArray());
        Assert.AreEqual(new[] { false, true }, items.Select(item => item.Unread).ToArray());
        Assert.IsTrue(items[0].readLook.activeSelf && !items[0].unreadLook.activeSelf);
        Assert.IsTrue(items[1].unreadLook.activeSelf && !items[1].readLook.activeSelf);
        Assert.AreEqual("c", GameUtil.FindInChildren<UITextWidget>(items[1].gameObject, NoticeTexts.BodyLabelName).text);
        Assert.AreEqual("New", GameUtil.FindInChildren<UITextWidget>(items[1].gameObject, NoticeTexts.TitleLabelName).text);
        Assert.AreEqual(string.Format("{0:D4}/{1:D2}/{2:D2}", today.Year, today.Month, otherDay),
                        GameUtil.FindInChildren<UITextWidget>(items[0].gameObject, NoticeTexts.DateLabelName).text);
        Assert.AreEqual(ServerTexts.Get(NoticeTexts.TodayKey),
                        GameUtil.FindInChildren<UITextWidget>(items[1].gameObject, NoticeTexts.DateLabelName).text);
        Assert.AreNotEqual("", ServerTexts.Get(NoticeTexts.TodayKey));
        Assert.AreEqual("", NoticeTexts.DateText(2026, 2, 30, today), "a date that does not exist");
        screen.OnItemClicked(items[1].gameObject);
        Assert.AreEqual(9, SaveData.GetSelectedEntryId(), "the notice tapped, for its detail screen");
    }

    // A notice detail screen, in place of the one before: its text and its two picture widgets hidden until it
    // shows them.
    NoticeDetailScreen OpenDetail()
    {
        if (holder != null)
            Object.DestroyImmediate(holder);
        holder = new GameObject("NoticeDetail");
        holder.SetActive(false);
        var screen = holder.AddComponent<NoticeDetailScreen>();
        screen.bodyLabel = Label(holder, "Body");
        screen.cardTexture = new GameObject("Card").AddComponent<UITextureWidget>();
        screen.itemTexture = new GameObject("Item").AddComponent<UITextureWidget>();
        foreach (Component part in new Component[] { screen.bodyLabel, screen.cardTexture, screen.itemTexture })
        {
            part.transform.parent = holder.transform;
            part.gameObject.SetActive(false);
        }
        holder.SetActive(true);
        return screen;
    }

    // A record row shows its song's jacket once it arrives; a row whose jacket does not come stays without one.
    [PlayTest(MaxFrames = 3 * NetworkFrames + 200)]
    public IEnumerator ARecordRowShowsItsSongsJacket()
    {
        WebServer.UseCache("SongListScreensTests" + System.Diagnostics.Process.GetCurrentProcess().Id);
        Caching.CleanCache();
        string query = "player=P1&id=4&platform=2&kind=jacket";
        WebServer.Serve("/bundles/" + AssetDownloader.SecondKindPath + "/" +
                            GameAssetBundleLoader.HashedBundleName(AssetDownloader.SecondKindPath, query),
                        System.IO.File.ReadAllBytes(System.IO.Path.Combine(System.IO.Path.Combine(System.IO.Path.Combine(
                            Application.dataPath, "Bundles"), "Bundles"), "Jacket.bundle")),
                        "application/octet-stream", 1, 0);
        Server.GameData.Serve("api/songs", Songs);
        Server.GameData.Serve("api/profile", Profile);
        try
        {
            holder = new GameObject("RecordPanel");
            var screen = holder.AddComponent<SongRecordScreen>();
            screen.grid = Grid(holder);
            screen.OnPanelShown(false);
            foreach (object frame in Until(() => screen.songList != null, "the song list"))
                yield return frame;
            SongRecordItem[] items = screen.grid.GetComponentsInChildren<SongRecordItem>();
            Assert.AreEqual("Bravo", items[0].titleLabel.text);
            foreach (object frame in Until(() => items[0].picture.texture != null, "Bravo's jacket"))
                yield return frame;
            for (int frame = 0; frame < 20; ++frame)
                yield return null;
            Assert.IsNull(items[1].picture.texture, "no jacket came for Alpha");
        }
        finally
        {
            Caching.CleanCache();
            WebServer.UseCache("Shared");
        }
    }

    // A notice's present is asked for and its shop item's picture shown; a shop item named by the notice itself is
    // shown the same way, and a card's picture in its own widget.
    [PlayTest(MaxFrames = 6 * NetworkFrames + 200)]
    public IEnumerator ANoticesPresentOrItemOrCardShowsItsPicture()
    {
        WebServer.UseCache("SongListScreensTests" + System.Diagnostics.Process.GetCurrentProcess().Id);
        Caching.CleanCache();
        byte[] jacket = System.IO.File.ReadAllBytes(System.IO.Path.Combine(System.IO.Path.Combine(
            System.IO.Path.Combine(Application.dataPath, "Bundles"), "Bundles"), "Jacket.bundle"));
        foreach (string[] route in new[] { new[] { AssetDownloader.ThirdKindPath, "player=P1&id=4&platform=2&kind=picture" },
                                          new[] { AssetDownloader.KindPath, "player=P1&id=5&platform=2&kind=picture" } })
            WebServer.Serve("/bundles/" + route[0] + "/" + GameAssetBundleLoader.HashedBundleName(route[0], route[1]),
                            jacket, "application/octet-stream", 1, 0);
        Server.GameData.Serve("api/shop", "[{\"name\":\"Drink\",\"itemId\":4,\"pictureVersion\":1}]");
        Server.GameData.Serve("api/cards", "[{\"cardId\":5,\"pictureVersion\":1}]");
        Server.GameData.Serve("api/present", "{\"shopItemId\":4}");
        SaveData.SetSelectedEntryId(9);
        try
        {
            foreach (string detail in new[] { "{\"noticeId\":9,\"text\":\"Gift\",\"presentId\":12}",
                                              "{\"noticeId\":9,\"text\":\"Shop\",\"shopItemId\":4}",
                                              "{\"noticeId\":9,\"text\":\"Card\",\"cards\":[{\"uid\":3,\"cardId\":5}]}" })
            {
                Server.GameData.Serve("api/notice", detail);
                int before = WebServer.RequestTargets().Length;
                NoticeDetailScreen screen = OpenDetail();
                UITextureWidget[] pictures = { screen.cardTexture, screen.itemTexture };
                yield return null;
                Assert.IsTrue(BusyOverlay.IsShown(), detail + ": busy while it loads");
                foreach (object frame in Until(() => screen.bodyLabel.gameObject.activeSelf, detail))
                    yield return frame;
                UITextureWidget shown = detail.Contains("Card") ? pictures[0] : pictures[1];
                UITextureWidget other = detail.Contains("Card") ? pictures[1] : pictures[0];
                Assert.IsTrue(shown.gameObject.activeSelf, detail);
                Assert.IsNotNull(shown.texture, detail);
                Assert.IsFalse(other.gameObject.activeSelf, detail);
                string[] asked = WebServer.RequestTargets().Skip(before).ToArray();
                Assert.AreEqual(detail.Contains("present") ? 1 : 0,
                                asked.Count(target => target.StartsWith("/api/present?player=P1&notice=12")), detail);
                yield return null;
                Assert.IsFalse(BusyOverlay.IsShown(), detail);
            }
        }
        finally
        {
            Caching.CleanCache();
            WebServer.UseCache("Shared");
        }
    }

    // A notice's detail: without an attachment its text shows at once; with a card whose definition the card list
    // lacks, the text still shows and the busy overlay goes, with no picture asked for.
    [PlayTest(MaxFrames = 3 * NetworkFrames + 200)]
    public IEnumerator ANoticeShowsItsTextWhateverBecomesOfItsAttachment()
    {
        SaveData.SetSelectedEntryId(9);
        Server.GameData.Serve("api/cards", "[{\"cardId\":5,\"pictureVersion\":1}]");
        foreach (string detail in new[] { "{\"noticeId\":9,\"text\":\"Plain\"}",
                                          "{\"noticeId\":9,\"text\":\"Gift\",\"cards\":[{\"uid\":3,\"cardId\":77}]}" })
        {
            Server.GameData.Serve("api/notice", detail);
            int before = WebServer.RequestTargets().Length;
            NoticeDetailScreen screen = OpenDetail();
            foreach (object frame in Until(() => screen.bodyLabel.gameObject.activeSelf, detail))
                yield return frame;
            yield return null;
            Assert.IsFalse(BusyOverlay.IsShown(), detail);
            Assert.IsFalse(screen.cardTexture.gameObject.activeSelf, detail);
            string[] asked = WebServer.RequestTargets().Skip(before).Select(target => target.Split('?')[0]).ToArray();
            Assert.IsFalse(asked.Any(path => path.StartsWith("/bundles")), detail);
            StringAssert.StartsWith(detail.Contains("Gift") ? "Gift" : "Plain", screen.bodyLabel.text);
        }

        // A card the card list defines: its picture is asked for.
        Server.GameData.Serve("api/notice", "{\"noticeId\":9,\"text\":\"Gift\",\"cards\":[{\"uid\":3,\"cardId\":5}]}");
        int sent = WebServer.RequestTargets().Length;
        NoticeDetailScreen gift = OpenDetail();
        foreach (object frame in Until(() => gift.bodyLabel.gameObject.activeSelf, "the gift's text"))
            yield return frame;
        Assert.IsTrue(WebServer.RequestTargets().Skip(sent).Any(
                          target => target.StartsWith("/bundles/") && target.Contains("id=5&")), "the card's picture");
    }
}
}
