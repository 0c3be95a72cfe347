using System.Collections;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;

namespace Game.Tests.Screens
{
// The ranking panel of song 3 against the test web server, with the player's cached profile as the screen reads it.
public class RankingScreenTests : ScreenTest
{
    const int NetworkFrames = 20000;
    const string Cards = "api/cards";
    const string Profile = "api/profile";
    // The test server answers by path, so both lists get this one.
    const string Ranking = "[{\"name\":\"Kit\",\"rank\":1,\"score\":9000},{\"name\":\"Ann\",\"rank\":2,\"score\":750}," +
                           "{\"name\":\"Bo\",\"rank\":3,\"score\":700}]";

    RankingScreen screen;
    UIGridLayout top;
    UIGridLayout around;
    GameObject hint;

    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
        SaveData.SetPlayerId("P1");
        Server.GameData.Serve(Cards, "[]");
        top = new GameObject("Top").AddComponent<UIGridLayout>();
        around = new GameObject("Around").AddComponent<UIGridLayout>();
        hint = new GameObject("AroundHint");
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(screen.gameObject);
        Object.DestroyImmediate(top.gameObject);
        Object.DestroyImmediate(around.gameObject);
        Object.DestroyImmediate(hint);
        foreach (BusyOverlay each in Object.FindObjectsOfType(typeof(BusyOverlay)))
            Object.DestroyImmediate(each.gameObject);
        Server.GameData.Close();
    }

    static string ProfileWith(string songs)
    {
        return "{\"name\":\"Ann\",\"level\":3,\"songs\":" + songs + "}";
    }

    void Open(string profile)
    {
        Server.GameData.Serve(Profile, profile);
        screen = new GameObject("RankingPanel").AddComponent<RankingScreen>();
        screen.topGrid = top;
        screen.aroundGrid = around;
        screen.aroundHint = hint;
        screen.songMark = new GameObject("SongMark");
        screen.titleLabel = new GameObject("Title").AddComponent<UITextWidget>();
        screen.SetSong(3, "Copper Sparrow");
    }

    IEnumerable UntilBuilt()
    {
        for (int frame = 0; frame < NetworkFrames && Lines(top).Count == 0; ++frame)
            yield return null;
        for (int frame = 0; frame < 10; ++frame)
            yield return null;
    }

    static List<RankingEntry> Lines(UIGridLayout grid)
    {
        return grid.GetComponentsInChildren<RankingEntry>().ToList();
    }

    static string[] Requests(string prefix)
    {
        return WebServer.RequestTargets().Where(target => target.StartsWith("/" + prefix)).ToArray();
    }

    // With a value for the song on this kind, the entries around it come too, and both of the player's lines in them
    // are highlighted; pressing the kind shown changes nothing. Another kind starts afresh: the rows of the kind
    // before go, and the panels, hidden while the new rows are made, come back to their places.
    [PlayTest(MaxFrames = 2 * NetworkFrames + 100)]
    public IEnumerator APlayerWithAValueGetsTheEntriesAroundItHighlighted()
    {
        Server.GameData.Serve("api/ranking", Ranking);
        Open(ProfileWith("[{\"songId\":3,\"value0\":900,\"value1\":800}]"));
        DatabaseAccessor.SaveUserInfo(ProfileWith("[{\"songId\":3,\"value0\":900,\"value1\":800}]"));
        var topHome = new Vector3(0, 40, 0);
        var aroundHome = new Vector3(0, -40, 0);
        screen.topPanel = new GameObject("TopPanel").AddComponent<DragCamera>();
        screen.topPanel.transform.localPosition = topHome;
        screen.aroundPanel = new GameObject("AroundPanel").AddComponent<DragCamera>();
        screen.aroundPanel.transform.localPosition = aroundHome;
        foreach (object frame in UntilBuilt())
            yield return frame;
        Assert.AreEqual("Copper Sparrow", screen.titleLabel.text, "the song's title shown");
        Assert.IsFalse(screen.songMark.activeSelf, "the mark of no song hidden");
        Assert.AreEqual(new[] { "Kit", "Ann", "Bo" }, Lines(top).Select(line => line.nameLabel.text).ToArray());
        Assert.AreEqual("9000", Lines(top)[0].valueLabel.text);
        Assert.AreEqual(1, Requests("api/ranking?song=3&kind=easy&start=0&count=10").Length, "the top ten");
        Assert.AreEqual(1, Requests("api/ranking?song=3&kind=easy&start=-5&count=11&score=800").Length);
        List<RankingEntry> near = Lines(around);
        Assert.AreEqual(new[] { "Kit", "Ann", "Bo" }, near.Select(line => line.nameLabel.text).ToArray());
        Assert.AreEqual("800", near[1].valueLabel.text, "the player's own best in its place");
        Assert.IsFalse(hint.activeSelf, "no hint over entries");
        Assert.AreEqual(new Color(1f, 0.8f, 0.3f, 1f), near[1].nameLabel.color, "the player's line");
        Assert.AreEqual(Color.white, near[0].nameLabel.color);
        Assert.AreEqual(Color.white, Lines(top)[1].nameLabel.color, "the top list is not highlighted");
        Assert.AreSame(screen.topPanel, Lines(top)[0].GetComponent<UIGameScrollRelay>().targetScroller);
        Assert.AreSame(screen.aroundPanel, near[0].GetComponent<UIGameScrollRelay>().targetScroller);

        screen.ShowKind1();
        screen.topPanel.transform.localPosition = new Vector3(0, 300, 0);
        screen.aroundPanel.transform.localPosition = new Vector3(0, -300, 0);
        screen.ShowKind2();
        Assert.IsNull(screen.topList);
        Assert.IsNull(screen.aroundList);
        Assert.AreEqual(0, Lines(top).Count + Lines(around).Count, "the rows of the kind before go");
        bool hidden = false;
        for (int frame = 0; frame < NetworkFrames && Lines(top).Count == 0; ++frame)
        {
            hidden |= !screen.topPanel.gameObject.activeSelf && !screen.aroundPanel.gameObject.activeSelf;
            yield return null;
        }
        Assert.IsTrue(hidden, "hidden while the rows are made");
        Assert.IsTrue(screen.topPanel.gameObject.activeSelf && screen.aroundPanel.gameObject.activeSelf);
        Assert.AreEqual(topHome, screen.topPanel.transform.localPosition);
        Assert.AreEqual(aroundHome, screen.aroundPanel.transform.localPosition);
        Assert.AreEqual(3, Lines(top).Count);
        Assert.AreEqual(0, Lines(around).Count, "no value on this kind");
        Assert.AreEqual(1, Requests("api/ranking?song=3&kind=normal&start=0&count=10").Length);
        Assert.AreEqual(2, Requests("api/ranking?song=3&kind=easy").Length, "the kind shown is not asked again");
        Object.DestroyImmediate(screen.topPanel.gameObject);
        Object.DestroyImmediate(screen.aroundPanel.gameObject);
    }

    // A highlighted line takes the highlight on all its labels and widgets; reset, they are white again.
    [Test]
    public void AHighlightColoursTheWholeLine()
    {
        var line = new GameObject("Line").AddComponent<RankingEntry>();
        var widgets = new List<UIWidget>();
        for (int i = 0; i < 6; ++i)
        {
            UIWidget widget = i < 5 ? (UIWidget)new GameObject("Label").AddComponent<UITextWidget>()
                                    : new GameObject("Frame").AddComponent<UITextureWidget>();
            widget.transform.parent = line.transform;
            widgets.Add(widget);
        }
        line.nameLabel = (UITextWidget)widgets[0];
        line.valueLabel = (UITextWidget)widgets[1];
        line.extraLabelA = (UITextWidget)widgets[2];
        line.rankLabel = (UITextWidget)widgets[3];
        line.extraLabelB = (UITextWidget)widgets[4];
        line.extraWidgets.Add(widgets[5]);
        line.Highlight();
        Assert.AreEqual(Enumerable.Repeat(new Color(1f, 0.8f, 0.3f, 1f), 6).ToArray(),
                        widgets.Select(widget => widget.color).ToArray());
        line.ResetColour();
        Assert.AreEqual(Enumerable.Repeat(Color.white, 6).ToArray(), widgets.Select(widget => widget.color).ToArray());
        Object.DestroyImmediate(line.gameObject);
        screen = new GameObject("RankingPanel").AddComponent<RankingScreen>();
    }

    // Each line shows its rank, its value and its two figures after their prefixes, and the picture of its entrant's
    // leader card when the card list defines it.
    [PlayTest(MaxFrames = NetworkFrames + 100)]
    public IEnumerator ALineShowsItsFiguresAndItsLeadersPicture()
    {
        WebServer.UseCache("RankingScreenTests" + System.Diagnostics.Process.GetCurrentProcess().Id);
        Caching.CleanCache();
        try
        {
            string query = "player=P1&id=5&platform=2&kind=picture";
            WebServer.Serve("/bundles/" + AssetDownloader.KindPath + "/" +
                                GameAssetBundleLoader.HashedBundleName(AssetDownloader.KindPath, query),
                            System.IO.File.ReadAllBytes(System.IO.Path.Combine(System.IO.Path.Combine(
                                System.IO.Path.Combine(Application.dataPath, "Bundles"), "Bundles"), "Jacket.bundle")),
                            "application/octet-stream", 1, 0);
            Server.GameData.Serve(Cards, "[{\"cardId\":5,\"pictureVersion\":1}]");
            Server.GameData.Serve("api/ranking", "[{\"name\":\"Kit\",\"rank\":4,\"score\":9000,\"leaderLevel\":12," +
                                                 "\"rate\":250,\"leaderCardId\":5},{\"name\":\"Bo\",\"rank\":5," +
                                                 "\"score\":700,\"leaderCardId\":9}]");
            DatabaseAccessor.SaveUserInfo(ProfileWith("[]"));
            Open(ProfileWith("[]"));
            foreach (object frame in UntilBuilt())
                yield return frame;
            List<RankingEntry> lines = Lines(top);
            Assert.AreEqual(new[] { "4", "5" }, lines.Select(line => line.rankLabel.text).ToArray());
            Assert.AreEqual(RankingScreen.ExtraPrefix + "12", lines[0].extraLabelA.text);
            Assert.AreEqual(RankingScreen.RatePrefix + "250", lines[0].extraLabelB.text);
            for (int frame = 0; frame < NetworkFrames && lines[0].picture.texture == null; ++frame)
                yield return null;
            Assert.IsNotNull(lines[0].picture.texture, "the leader's picture");
            Assert.IsNull(lines[1].picture.texture, "a card the list lacks has none");
        }
        finally
        {
            Caching.CleanCache();
            WebServer.UseCache("Shared");
        }
    }

    // A panel that goes while its ranking is asked for hears nothing of the answer: its callbacks hold the panel
    // through the refresh they belong to.
    [PlayTest(MaxFrames = NetworkFrames + 100)]
    public IEnumerator APanelThatWentWhileItsRankingWasAskedForHearsNothing()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        Server.GameData.Serve("api/ranking", Ranking);
        DatabaseAccessor.SaveUserInfo(ProfileWith("[]"));
        Open(ProfileWith("[]"));
        for (int frame = 0; frame < NetworkFrames && Requests("api/ranking").Length == 0; ++frame)
            yield return null;
        Object.DestroyImmediate(screen.gameObject);
        screen = new GameObject("RankingPanel").AddComponent<RankingScreen>();
        for (int frame = 0; frame < 60; ++frame)
            yield return null;
        Assert.IsEmpty(VeltoEngine.Testing.Play.LoggedMessages().Where(line => line.Contains("Exception")).ToArray());
        Assert.AreEqual(0, Lines(top).Count);
    }

    // Two kinds pressed before the first answer arrives, as when the panel slides in while its data comes: only the
    // last refresh builds, so every entrant shows once.
    [PlayTest(MaxFrames = 2 * NetworkFrames + 100)]
    public IEnumerator RefreshesInARowBuildTheListOnce()
    {
        Server.GameData.Serve("api/ranking", Ranking);
        DatabaseAccessor.SaveUserInfo(ProfileWith("[]"));
        Open(ProfileWith("[]"));
        foreach (object frame in UntilBuilt())
            yield return frame;
        int asked = Requests("api/ranking").Length;
        screen.ShowKind2();
        screen.ShowKind3();
        for (int frame = 0; frame < NetworkFrames && Requests("api/ranking").Length < asked + 2; ++frame)
            yield return null;
        for (int frame = 0; frame < NetworkFrames && Lines(top).Count == 0; ++frame)
            yield return null;
        for (int frame = 0; frame < 60; ++frame)
            yield return null;
        Assert.AreEqual(new[] { "Kit", "Ann", "Bo" }, Lines(top).Select(line => line.nameLabel.text).ToArray());
        Assert.AreEqual(3, screen.rankingKind);
    }

    // Opened over the record list, the ranking is of the song tapped there, under its title.
    [PlayTest(MaxFrames = NetworkFrames + 100)]
    public IEnumerator ARankingOpenedOverTheRecordsIsOfTheSongTappedThere()
    {
        Server.GameData.Serve("api/ranking", Ranking);
        Server.GameData.Serve(Profile, ProfileWith("[]"));
        DatabaseAccessor.SaveUserInfo(ProfileWith("[]"));
        var records = new GameObject(RankingScreen.RecordPanelName).AddComponent<SongRecordScreen>();
        records.selectedSongId = 4;
        records.selectedTitle = "Midnight Orchard";
        records.gameObject.AddComponent<PopupWindow>();
        var recordBody = new GameObject("Body");
        recordBody.transform.parent = records.transform;
        screen = new GameObject("RankingPanel").AddComponent<RankingScreen>();
        screen.topGrid = top;
        screen.aroundGrid = around;
        screen.gameObject.AddComponent<PopupWindow>();
        Camera camera = new GameObject(ScreenTexts.UiCameraName).AddComponent<Camera>();
        camera.transform.parent = screen.transform;
        camera.clearFlags = CameraClearFlags.Depth;
        foreach (object frame in UntilBuilt())
            yield return frame;
        Assert.AreEqual(CameraClearFlags.SolidColor, camera.clearFlags, "the ranking covers the screen");
        Assert.IsFalse(recordBody.activeSelf, "the records closed under it");
        Assert.AreEqual(4, screen.songId);
        Assert.AreEqual("Midnight Orchard", screen.songTitle);
        Assert.AreEqual(1, Requests("api/ranking?song=4&").Length);
        // Closing, the ranking opens the records again.
        screen.SendMessage(ScreenTexts.SlideBegunMessage, true);
        Assert.IsTrue(recordBody.activeSelf, "the records open again as the ranking slides out");
        Object.DestroyImmediate(records.gameObject);
    }

    // Without a record of the song, or with a value of 0 on the kind, only the top list is asked for.
    [PlayTest(MaxFrames = 2 * NetworkFrames + 100)]
    public IEnumerator APlayerWithoutAValueGetsOnlyTheTopList()
    {
        Server.GameData.Serve("api/ranking", Ranking);
        foreach (string songs in new[] { "[]", "[{\"songId\":3,\"value2\":0,\"value1\":700}]" })
        {
            DatabaseAccessor.SaveUserInfo(ProfileWith(songs));
            if (screen != null)
                Object.DestroyImmediate(screen.gameObject);
            Open(ProfileWith(songs));
            screen.rankingKind = 2;
            foreach (object frame in UntilBuilt())
                yield return frame;
            Assert.AreEqual(3, Lines(top).Count, songs);
            Assert.AreEqual(0, Lines(around).Count, songs);
            Assert.IsTrue(hint.activeSelf, "the hint in place of the entries around the player");
            Assert.AreEqual(0, Requests("api/ranking?song=3&kind=normal&start=-5").Length, songs);
            while (top.transform.childCount > 0)
                Object.DestroyImmediate(top.transform.GetChild(0).gameObject);
        }
    }
}
}
