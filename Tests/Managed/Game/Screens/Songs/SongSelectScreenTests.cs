using System.Collections;
using System.Diagnostics;
using System.IO;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;
using Game.Tests.Overlays;

namespace Game.Tests.Screens
{
// Song select with jackets from the test web server: the song in the centre shows its title and either the player's
// best (a song of the player's) or its price, the start follows, and only a song of the player's is begun.
public class SongSelectScreenTests : ScreenTest
{
    const int NetworkFrames = 20000;
    // By number, the newest first: Charlie (free), Bravo (for sale), Alpha (the player's).
    const string Songs = "[{\"songId\":7,\"name\":\"Alpha\",\"sortName\":\"alpha\",\"sortNumber\":1}," +
                         "{\"songId\":4,\"name\":\"Bravo\",\"sortName\":\"bravo\",\"sortNumber\":2}," +
                         "{\"songId\":9,\"name\":\"Charlie\",\"sortName\":\"charlie\",\"sortNumber\":3}]";
    const string Profile = "{\"name\":\"Ann\",\"songs\":[{\"songId\":7,\"value0\":640}]}";
    const string Shop = "[{\"songId\":4,\"price\":300,\"category\":4},{\"songId\":9,\"price\":0,\"category\":4}]";

    BusyOverlay busy;
    GameObject holder;
    SongSelectScreen screen;

    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
        SaveData.SetPlayerId("P1");
        WebServer.UseCache("SongSelectTests" + Process.GetCurrentProcess().Id);
        Caching.CleanCache();
        busy = OverlayTests.Make<BusyOverlay>("Busy");
    }

    [TearDown]
    public void TearDown()
    {
        SaveData.SetSelectedMusicId(0);
        if (holder != null)
            Object.DestroyImmediate(holder);
        Object.DestroyImmediate(busy.gameObject);
        foreach (TwoStateSwitch each in Object.FindObjectsOfType(typeof(TwoStateSwitch)))
            Object.DestroyImmediate(each.gameObject);
        Server.GameData.Forget(AssetDownloader.Instance);
        Caching.CleanCache();
        WebServer.UseCache("Shared");
        Server.GameData.Close();
    }

    static void ServeJacket(int songId, int pauseMilliseconds = 0)
    {
        string query = "player=P1&id=" + songId + "&platform=2&kind=jacket";
        WebServer.Serve("/bundles/" + AssetDownloader.SecondKindPath + "/" +
                            GameAssetBundleLoader.HashedBundleName(AssetDownloader.SecondKindPath, query),
                        File.ReadAllBytes(Path.Combine(Path.Combine(Path.Combine(Application.dataPath, "Bundles"),
                                                                    "Bundles"), "Jacket.bundle")),
                        "application/octet-stream", pauseMilliseconds > 0 ? 2 : 1, pauseMilliseconds);
    }

    UITextWidget Label(string name)
    {
        var label = new GameObject(name).AddComponent<UITextWidget>();
        label.transform.parent = holder.transform;
        return label;
    }

    GameObject Child(string name)
    {
        var child = new GameObject(name);
        child.transform.parent = holder.transform;
        return child;
    }

    ImageCarousel Carousel()
    {
        var carousel = Child("Carousel").AddComponent<ImageCarousel>();
        carousel.slots = new ImageCarouselSlot[7];
        for (int i = 0; i < carousel.slots.Length; ++i)
        {
            var slot = new GameObject("Slot" + i).AddComponent<ImageCarouselSlot>();
            slot.transform.parent = carousel.transform;
            slot.picture = new GameObject("Picture").AddComponent<UITextureWidget>();
            slot.picture.transform.parent = slot.transform;
            carousel.slots[i] = slot;
        }
        return carousel;
    }

    // What the screen shows of the song in the centre: title, record or price, the panel shown and the start.
    string Shown()
    {
        return screen.titleLabel.text + " | " +
               (screen.recordLabel.gameObject.activeSelf ? "best " + screen.recordLabel.text : "") +
               (screen.priceLabel.gameObject.activeSelf ? screen.priceLabel.text : "") + " | " +
               (screen.recordPanel.activeSelf ? "record panel" : "") + (screen.pricePanel.activeSelf ? "price panel" : "") +
               " | " + (screen.startButton.IsOn ? "start on" : "start off");
    }

    void MakeScreen(string profile)
    {
        Server.GameData.Serve("api/profile", profile);
        DatabaseAccessor.SaveUserInfo(profile);
        Server.GameData.Serve("api/songs", Songs);
        Server.GameData.Serve("api/shop", Shop);
        holder = new GameObject("SongSelect");
        holder.SetActive(false);
        screen = holder.AddComponent<SongSelectScreen>();
        screen.songScroll = Carousel();
        screen.songScroll.target = holder;
        screen.titleLabel = Label("Title");
        screen.recordLabel = Label("Record");
        screen.priceLabel = Label("Price");
        screen.sortLabel = Label("Sort");
        screen.recordPanel = Child("RecordPanel");
        screen.pricePanel = Child("PricePanel");
        screen.startButton = new GameObject("Start").AddComponent<TwoStateSwitch>();
        screen.startButton.linkedBehaviour = screen.startButton.gameObject.AddComponent<UIMessageTrigger>();
        holder.SetActive(true);
    }

    [PlayTest(MaxFrames = 2 * NetworkFrames + 200)]
    public IEnumerator TheCentreSongShowsItsBestOrItsPriceAndOnlyAnOwnedSongStarts()
    {
        foreach (int song in new[] { 4, 7, 9 })
            ServeJacket(song);
        MakeScreen(Profile);
        for (int frame = 0; frame < NetworkFrames && !(screen.songScroll.HasAllTextures() && !BusyOverlay.IsShown());
             ++frame)
            yield return null;
        Assert.IsTrue(screen.songScroll.HasAllTextures(), "every jacket");
        Assert.IsFalse(BusyOverlay.IsShown());
        Assert.AreEqual(SongTexts.SortTexts[0], screen.sortLabel.text, "by number, the first order");
        Assert.IsTrue(WebServer.RequestTargets().Any(target => target.StartsWith("/api/shop?") &&
                                                               target.EndsWith(ServerPaths.ShopCategory + "4")),
                      "the shop's items of the songs' kind");

        // It opens on the player's song; by number, the newest first: Charlie, Bravo, Alpha.
        Assert.AreEqual("Alpha | best 640 | record panel | start on", Shown());
        // The side jackets step the row, and each step shows the song it brings to the centre.
        screen.StepBack();
        Assert.AreEqual("Bravo | " + SongTexts.PricePrefix + "300 | price panel | start off", Shown());
        screen.StartSong();
        Assert.AreEqual(0, SaveData.GetSelectedMusicId(), "a song to buy is not begun");
        screen.StepBack();
        Assert.AreEqual("Charlie | " + SongTexts.PricePrefix + "0 | price panel | start on", Shown());
        screen.StepForward();
        Assert.AreEqual("Bravo | " + SongTexts.PricePrefix + "300 | price panel | start off", Shown(), "and back");
        screen.StepBack();

        // Another order rebuilds the row; the same order with every jacket there does not.
        screen.songScroll.Step(1);
        Assert.AreNotEqual(-screen.songScroll.centreSlot, screen.songScroll.position);
        screen.NextSortMode();
        Assert.AreEqual(-screen.songScroll.centreSlot, screen.songScroll.position, "the sort starts the row over");
        Assert.AreEqual(SongSorting.ByRecord, screen.sortMode);
        Assert.AreEqual(SongTexts.SortTexts[2], screen.sortLabel.text, "by best score");
        Assert.IsFalse(screen.songScroll.HasAllTextures(), "the row is built again");
        for (int frame = 0; frame < NetworkFrames && !screen.songScroll.HasAllTextures(); ++frame)
            yield return null;
        int asked = WebServer.RequestTargets().Length;
        screen.SetSortMode(SongSorting.ByRecord, false);
        Assert.IsTrue(screen.songScroll.HasAllTextures(), "the same order keeps the row");
        yield return null;
        Assert.AreEqual(asked, WebServer.RequestTargets().Length);

        screen.songScroll.Step(1);
        screen.ScrollToFirst();
        Assert.AreEqual(-screen.songScroll.centreSlot, screen.songScroll.position, "back to the first");

        screen.SetSortMode(SongSorting.ByName, true);
        for (int frame = 0; frame < NetworkFrames && !screen.songScroll.HasAllTextures(); ++frame)
            yield return null;
        Assert.AreEqual(SongTexts.SortTexts[1], screen.sortLabel.text);
        while (screen.GetSelectedSong().songId != 7)
            screen.songScroll.Step(1);
        screen.ShowSelectedSong();
        screen.StartSong();
        Assert.AreEqual(7, SaveData.GetSelectedMusicId(), "the player's song is begun");

        // The song's preview comes from the item server and is heard as the menu music.
        WebServer.Serve("/bundles/" + AssetDownloader.ItemPath + "/" +
                            GameAssetBundleLoader.HashedBundleName(AssetDownloader.ItemPath,
                                                                   "player=P1&id=7&platform=2"),
                        File.ReadAllBytes(Path.Combine(Path.Combine(Path.Combine(Application.dataPath, "Bundles"),
                                                                    "Scripted"), "Preview.bundle")),
                        "application/octet-stream", 1, 0);
        var sound = new GameObject(GameSoundManager.ObjectName).AddComponent<GameSoundManager>();
        sound.musicSource = sound.gameObject.AddComponent<AudioSource>();
        screen.PlayPreview();
        for (int frame = 0; frame < NetworkFrames && !sound.musicSource.isPlaying; ++frame)
            yield return null;
        Assert.IsTrue(sound.musicSource.isPlaying, "the preview is heard");
        Assert.IsNotNull(sound.musicSource.clip);
        Assert.IsFalse(BusyOverlay.IsShown(), "the busy sign goes as it starts");
    }

    // The busy sign stays up while the jackets come (one of them slowly) and the row appears with the last of them,
    // the sign going with it, centred on the song last begun; a saved song the player cannot start gives way to the
    // first by number that the player can.
    [PlayTest(MaxFrames = 4 * NetworkFrames + 200)]
    public IEnumerator TheRowAppearsWithItsLastJacketOnTheSongLastBegun()
    {
        SaveData.SetSelectedMusicId(9);
        ServeJacket(4, 150);
        ServeJacket(7);
        ServeJacket(9);
        MakeScreen("{\"name\":\"Ann\",\"songs\":[{\"songId\":7,\"value0\":640},{\"songId\":9,\"value0\":120}]}");
        for (int frame = 0; frame < 3 * NetworkFrames && !screen.songScroll.HasAllTextures(); ++frame)
        {
            Assert.IsFalse(screen.songScroll.gameObject.activeSelf && screen.loaded, "no row before its jackets");
            if (screen.loaded)
                Assert.IsTrue(BusyOverlay.IsShown(), "the busy sign while the jackets come");
            yield return null;
        }
        Assert.IsTrue(screen.songScroll.HasAllTextures(), "every jacket");
        yield return null;
        Assert.IsTrue(screen.songScroll.gameObject.activeSelf, "the row is shown");
        for (int frame = 0; frame < 3 && BusyOverlay.IsShown(); ++frame)
            yield return null;
        Assert.IsFalse(BusyOverlay.IsShown(), "the busy sign goes with the row");
        Assert.AreEqual(9, screen.GetSelectedSong().songId, "the song last begun");
        StringAssert.StartsWith("Charlie | best 120", Shown());

        // A clockwise turn of the dial (a positive angle) turns the row forward, as the right jacket does.
        holder.SendMessage("OnDialStep", 15f);
        Assert.AreEqual(4, screen.GetSelectedSong().songId, "clockwise: the next song");
        holder.SendMessage("OnDialStep", -15f);
        Assert.AreEqual(9, screen.GetSelectedSong().songId, "anticlockwise: back");

        // Bravo is for sale: by number the first the player can start is Alpha, though Charlie comes first in the row.
        SaveData.SetSelectedMusicId(4);
        screen.RebuildList();
        for (int frame = 0; frame < NetworkFrames && !screen.songScroll.HasAllTextures(); ++frame)
            yield return null;
        Assert.AreEqual(7, screen.GetSelectedSong().songId, "the first by number the player can start");
    }

    // A jacket or a preview that does not come shows the download's error.
    [PlayTest(MaxFrames = 3 * NetworkFrames + 200)]
    public IEnumerator AJacketOrAPreviewThatDoesNotComeShowsTheDownloadError()
    {
        var dialog = OverlayTests.Make<GameFlowManager>("Dialog");
        dialog.messageLabel = OverlayTests.AddLabel(dialog);
        try
        {
            ServeJacket(4);
            ServeJacket(9);
            MakeScreen(Profile);
            for (int frame = 0; frame < NetworkFrames && dialog.pendingDownload == null; ++frame)
                yield return null;
            Assert.IsNotNull(dialog.pendingDownload, "the missing jacket of song 7");
            Assert.IsFalse(screen.songScroll.HasAllTextures());

            dialog.pendingDownload = null;
            while (screen.GetSelectedSong().songId != 7)
                screen.songScroll.Step(1);
            screen.PlayPreview();
            for (int frame = 0; frame < NetworkFrames && dialog.pendingDownload == null; ++frame)
                yield return null;
            Assert.IsNotNull(dialog.pendingDownload, "the missing preview");
            Assert.IsFalse(BusyOverlay.IsShown());
        }
        finally
        {
            Object.DestroyImmediate(dialog.gameObject);
        }
    }
}
}
