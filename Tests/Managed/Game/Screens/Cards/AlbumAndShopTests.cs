using System.Collections;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;

namespace Game.Tests.Screens
{
// The card album's sections and the shop panel's tabs, against the test web server.
public class AlbumAndShopTests : ScreenTest
{
    readonly List<Object> made = new List<Object>();
    PanelRegistry registry;
    CardDetailDialog dialog;

    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
        CardServerData.ServeAll();
        registry = Keep(new GameObject("Registry")).AddComponent<PanelRegistry>();
        registry.panelNames = new[] { CardTexts.DetailPanelName };
        dialog = Keep(new GameObject(CardTexts.DetailPanelName)).AddComponent<CardDetailDialog>();
        registry.panels.Add(dialog.gameObject);
        registry.loadBegun = true;
    }

    [TearDown]
    public void TearDown()
    {
        foreach (Object each in made)
        {
            if (each != null)
                Object.DestroyImmediate(each);
        }
        made.Clear();
        foreach (BusyOverlay each in Object.FindObjectsOfType(typeof(BusyOverlay)))
            Object.DestroyImmediate(each.gameObject);
        PanelRegistry.ClearInstance();
        Server.GameData.Close();
    }

    GameObject Keep(GameObject made_)
    {
        made.Add(made_);
        return made_;
    }

    CardAlbumScreen MakeAlbum()
    {
        GameObject icon = Keep(new GameObject("IconPrefab"));
        icon.AddComponent<ValueHolder>();
        CardFixtures.Child<UITextureWidget>(icon, "Picture");
        icon.SetActive(false);
        GameObject row = Keep(new GameObject("RowPrefab"));
        CardFixtures.Child<UITextWidget>(row, "Title");
        CardFixtures.Child<UIGridLayout>(row, "Icons");
        row.AddComponent<CardGridBuilder>().itemPrefab = icon;
        row.SetActive(false);

        GameObject root = Keep(new GameObject("Album"));
        root.SetActive(false);
        var list = CardFixtures.Child<TextListBuilder>(root, "List");
        list.gameObject.AddComponent<UIGridLayout>();
        list.rowPrefab = row;
        list.clickTarget = root;
        CardFixtures.Child<UITextWidget>(list.gameObject, "PlacedAtDesignTime");
        var album = root.AddComponent<CardAlbumScreen>();
        album.downloadQueue = CardFixtures.Child<ImageDownloadQueue>(root, "Downloads");
        root.SetActive(true);
        return album;
    }

    static string[] Titles(CardAlbumScreen album)
    {
        var titles = new List<string>();
        foreach (Transform row in album.GetComponentInChildren<TextListBuilder>().transform)
            titles.Add(row.GetComponentInChildren<UITextWidget>().text);
        return titles.ToArray();
    }

    IEnumerable UntilIdle()
    {
        for (int frame = 0; frame < 20; ++frame)
            yield return null;
        foreach (object frame in Wait.Until(() => !BusyOverlay.IsShown(), "the build ended"))
            yield return frame;
        Assert.IsFalse(BusyOverlay.IsShown(), "the build ended");
    }

    [PlayTest]
    public IEnumerator TheAlbumGroupsEveryDefinitionAndATabPressReplacesARunningBuild()
    {
        Keep(Overlays.OverlayTests.Make<BusyOverlay>("Busy").gameObject);
        CardAlbumScreen album = MakeAlbum();
        yield return null;
        Assert.AreEqual(0, Titles(album).Length, "rows placed at design time vanish");
        foreach (object frame in UntilIdle())
            yield return frame;
        CollectionAssert.AreEqual(new[] { "flame", "wave" }, Titles(album));
        CollectionAssert.AreEqual(new[] { 101, 102, 103, 201, 202 },
                                  album.GetComponentsInChildren<ValueHolder>().Select(icon => icon.Value).ToArray());
        Assert.AreEqual(new Vector3(0f, 0f, -5f), album.GetComponentsInChildren<ValueHolder>()[0].transform.localPosition);

        album.ShowGroupTab();
        yield return null;
        album.ShowSongTab();
        foreach (object frame in UntilIdle())
            yield return frame;
        CollectionAssert.AreEqual(new[] { "First Light", "Harbour", "" }, Titles(album),
                                  "the song tab alone; a song the list lacks has no title");

        album.ShowCategoryTab();
        foreach (object frame in UntilIdle())
            yield return frame;
        CollectionAssert.AreEqual(new[] { "N", "R", "SR", "UR" }, Titles(album));
    }

    // A tab's list starts at its top: the end of each build stops the list's drag camera and puts it back where it
    // stood when the screen opened.
    [PlayTest]
    public IEnumerator EachBuildPutsTheListCameraBackAtRest()
    {
        Keep(Overlays.OverlayTests.Make<BusyOverlay>("Busy").gameObject);
        CardAlbumScreen album = MakeAlbum();
        GameObject eye = Keep(new GameObject("ListEye"));
        eye.SetActive(false);
        eye.AddComponent<Camera>().orthographic = true;
        var camera = eye.AddComponent<DragCamera>();
        camera.rootForBounds = album.GetComponentInChildren<TextListBuilder>().transform;
        eye.transform.localPosition = new Vector3(0f, 40f, 0f);
        eye.SetActive(true);
        album.dragCamera = camera;
        foreach (object frame in UntilIdle())
            yield return frame;
        Assert.AreEqual(new Vector3(0f, 40f, 0f), album.cameraRestPosition);

        foreach (int tab in new[] { CardAlbumScreen.SongTab, CardAlbumScreen.CategoryTab })
        {
            eye.transform.localPosition = new Vector3(0f, -700f, 0f);
            camera.momentum = new Vector2(0f, -30f);
            if (tab == CardAlbumScreen.SongTab)
                album.ShowSongTab();
            else
                album.ShowCategoryTab();
            foreach (object frame in UntilIdle())
                yield return frame;
            Assert.AreEqual(new Vector3(0f, 40f, 0f), eye.transform.localPosition, "tab " + tab);
            Assert.AreEqual(Vector2.zero, camera.momentum, "tab " + tab + ": the flick stops");
        }
    }

    [PlayTest]
    public IEnumerator OnlyAnObtainedCardOpensItsDetail()
    {
        CardAlbumScreen album = MakeAlbum();
        foreach (object frame in Wait.Until(() => album.GetComponentsInChildren<ValueHolder>().Length == 5,
                                            "the icons"))
            yield return frame;
        foreach (object frame in Wait.Until(() => IconsAsked().Length == 3, "the obtained cards' icons"))
            yield return frame;
        for (int frame = 0; frame < 30; ++frame)
            yield return null;
        CollectionAssert.AreEquivalent(new[] { 101, 102, 201 }, IconsAsked(), "only obtained cards show their icons");
        ValueHolder[] icons = album.GetComponentsInChildren<ValueHolder>();
        album.SendMessage("OnIconTapped", icons.First(icon => icon.Value == 202).gameObject);
        Assert.IsNull(dialog.cardInfo, "not obtained");
        album.SendMessage("OnIconTapped", icons.First(icon => icon.Value == 201).gameObject);
        Assert.IsNotNull(dialog.cardInfo);
        Assert.AreEqual(201, dialog.cardInfo.cardId);
        Assert.IsTrue(dialog.showDefinitionOnly);
    }

    // The card ids of the pictures asked for.
    static int[] IconsAsked()
    {
        return WebServer.RequestTargets().Where(target => target.StartsWith("/bundles/"))
            .Select(target => System.Text.RegularExpressions.Regex.Match(target, "[?&]id=([0-9]+)").Groups[1].Value)
            .Select(id => int.Parse(id))
            .ToArray();
    }

    ShopPanel MakeShop(out UIToggleControl[] tabs)
    {
        GameObject root = Keep(new GameObject("ShopPanel"));
        root.SetActive(false);
        var shop = root.AddComponent<ShopPanel>();
        shop.itemCountLabels = new[] { CardFixtures.Child<UITextWidget>(root, "Boosts"),
                                       CardFixtures.Child<UITextWidget>(root, "Charges"),
                                       CardFixtures.Child<UITextWidget>(root, "Drinks") };
        foreach (UITextWidget label in shop.itemCountLabels)
            label.gameObject.AddComponent<UIAlphaTween>().enabled = false;
        shop.cardCountLabel = CardFixtures.Child<UITextWidget>(root, "Cards");
        shop.cardCountLabel.gameObject.AddComponent<UIAlphaTween>().enabled = false;
        shop.capacityLabel = CardFixtures.Child<UITextWidget>(root, "Capacity");
        shop.capacityLabel.gameObject.AddComponent<UIAlphaTween>().enabled = false;
        shop.priceLabel = CardFixtures.Child<UITextWidget>(root, "Price");
        shop.descriptionLabel = CardFixtures.Child<UITextWidget>(root, "Text");
        shop.carousel = CardFixtures.Child<ImageCarousel>(root, "Carousel");
        shop.carousel.slots = new ImageCarouselSlot[7];
        for (int i = 0; i < 7; ++i)
        {
            shop.carousel.slots[i] = CardFixtures.Child<ImageCarouselSlot>(shop.carousel.gameObject, "Slot" + i);
            shop.carousel.slots[i].picture = CardFixtures.Child<UITextureWidget>(shop.carousel.slots[i].gameObject, "P");
        }
        tabs = new UIToggleControl[3];
        for (int i = 0; i < 3; ++i)
            tabs[i] = CardFixtures.Child<UIToggleControl>(root, "Tab" + i);
        shop.tabToggles = tabs;
        root.SetActive(true);
        return shop;
    }

    static bool Blinking(UITextWidget label)
    {
        return label.GetComponent<UIAlphaTween>().enabled;
    }

    [PlayTest]
    public IEnumerator TheShopShowsTheCountsAndATabWithNoItemsAtOnce()
    {
        Keep(Overlays.OverlayTests.Make<BusyOverlay>("Busy").gameObject);
        UIToggleControl[] tabs;
        ShopPanel shop = MakeShop(out tabs);
        shop.SelectTab(ShopPanel.CardBoxKind);
        Assert.AreEqual(ShopPanel.CardBoxKind, shop.currentKind);
        shop.SendMessage(ScreenTexts.SlideBegunMessage, false);
        Assert.IsTrue(BusyOverlay.IsShown());
        foreach (object frame in Wait.Until(() => shop.shopItems != null, "the shop items"))
            yield return frame;
        Assert.IsNotNull(shop.shopItems);
        Assert.IsTrue(WebServer.RequestTargets().Any(target => target.StartsWith("/api/shop?") &&
                                                               target.EndsWith("category=5&category=1&category=2&category=3")));
        CollectionAssert.AreEqual(new[] { "9", "7", "4" }, shop.itemCountLabels.Select(label => label.text).ToArray());
        Assert.AreEqual("5", shop.cardCountLabel.text);
        Assert.AreEqual("8", shop.capacityLabel.text);
        Assert.AreEqual(0, shop.carousel.slots.Count(slot => slot.gameObject.activeSelf), "no card box for sale");
        Assert.IsFalse(BusyOverlay.IsShown(), "an empty tab releases the overlay at once");
        Assert.IsNull(shop.GetSelectedItem());

        shop.SendMessage(ScreenTexts.SlideBegunMessage, true);
        Assert.IsFalse(BusyOverlay.IsShown(), "sliding out loads nothing");
    }

    // A tab's pictures come from the asset server into the carousel, which shows once it holds them all, the busy
    // sign going with it; the tab already shown loads nothing again, nor does showing it once its pictures are in.
    [PlayTest]
    public IEnumerator ATabsPicturesFillTheCarouselOnce()
    {
        WebServer.UseCache("AlbumAndShopTests" + System.Diagnostics.Process.GetCurrentProcess().Id);
        Caching.CleanCache();
        try
        {
            byte[] picture = System.IO.File.ReadAllBytes(System.IO.Path.Combine(System.IO.Path.Combine(
                System.IO.Path.Combine(Application.dataPath, "Bundles"), "Bundles"), "Jacket.bundle"));
            SaveData.MarkSecondStampToday();
            foreach (int id in new[] { 1, 2, 4, 5 })
            {
                string query = "player=P1&id=" + id + "&platform=2&kind=picture";
                WebServer.Serve("/bundles/" + AssetDownloader.ThirdKindPath + "/" +
                                    GameAssetBundleLoader.HashedBundleName(AssetDownloader.ThirdKindPath, query),
                                picture, "application/octet-stream", 1, 0);
            }
            Keep(Overlays.OverlayTests.Make<BusyOverlay>("Busy").gameObject);
            UIToggleControl[] tabs;
            ShopPanel shop = MakeShop(out tabs);
            shop.SelectTab(ShopPanel.ItemKind);
            shop.SendMessage(ScreenTexts.SlideBegunMessage, false);
            foreach (object frame in Wait.Until(() => shop.carousel.HasAllTextures(), "the tab's pictures"))
                yield return frame;
            Assert.AreEqual(2, shop.carousel.slots.Count(slot => slot.gameObject.activeSelf &&
                                                                  slot.picture.texture != null), "both items");
            Assert.IsTrue(shop.carousel.gameObject.activeSelf);
            Assert.IsFalse(BusyOverlay.IsShown(), "the sign goes with the last picture");
            int asked = IconsAsked().Length;
            Assert.AreEqual(2, asked);

            shop.ShowTab3();
            shop.SendMessage("ShowKind", ShopPanel.ItemKind);
            for (int frame = 0; frame < 10; ++frame)
                yield return null;
            Assert.AreEqual(asked, IconsAsked().Length, "nothing loaded again");
            Assert.IsTrue(shop.carousel.HasAllTextures());
            Assert.IsNull(shop.carousel.selected, "only a kind-5 item is shown highlighted");

            // Another tab starts the carousel over; on a day of the second stamp its kind-5 picture is highlighted,
            // the kind-1 one beside it is not.
            shop.carousel.Step(1);
            shop.ShowTab5();
            Assert.AreEqual(-shop.carousel.centreSlot, shop.carousel.position, "the new tab starts over");
            foreach (object frame in Wait.Until(() => shop.carousel.HasAllTextures(), "the first tab's pictures"))
                yield return frame;
            CollectionAssert.AreEqual(new[] { 1, 2 }, shop.shopItems.filtered.Select(item => item.itemId).ToArray());
            Assert.IsNotNull(shop.carousel.selected);
            Assert.AreSame(shop.carousel.textures[0], shop.carousel.selected, "the pack, of kind 5");
        }
        finally
        {
            SaveData.DeleteSecondStamp();
            Caching.CleanCache();
            WebServer.UseCache("Shared");
        }
    }

    // A counter item of id 2 makes the second count label blink and no other; a pack makes the card count blink.
    [Test]
    public void TheChosenItemShowsItsTextPriceAndTheCountItChanges()
    {
        UIToggleControl[] tabs;
        ShopPanel shop = MakeShop(out tabs);
        shop.shopItems = ShopItemList.ParseText(CardServerData.Shop);
        shop.shopItems.Filter(ShopPanel.ItemKind);
        shop.carousel.CentreIndex = 1;
        shop.SendMessage(ImageCarousel.StepMessage, shop.carousel);
        Assert.AreEqual("Charge.", shop.descriptionLabel.text);
        Assert.AreEqual(CardTexts.PricePrefix + "80", shop.priceLabel.text);
        CollectionAssert.AreEqual(new[] { false, true, false }, shop.itemCountLabels.Select(Blinking).ToArray());
        Assert.IsFalse(Blinking(shop.cardCountLabel));

        shop.shopItems.Filter(ShopPanel.FirstTabKind);
        shop.carousel.CentreIndex = 1;
        shop.SendMessage(ImageCarousel.StepMessage, shop.carousel);
        Assert.AreEqual("Three cards,\nat least rare.", shop.descriptionLabel.text);
        Assert.IsTrue(Blinking(shop.cardCountLabel));
        Assert.IsFalse(shop.itemCountLabels.Any(Blinking));
        Assert.AreEqual(1f, shop.itemCountLabels[1].color.a, "a label put out shows whole");

        shop.carousel.CentreIndex = 5;
        Assert.IsNull(shop.GetSelectedItem(), "past the tab's items");
    }

    // Each kind lights the count it changes and puts out the others: a card box the capacity, a counter item the label
    // of its counter (ids 3, 2 and 1 in the labels' order), a pack the card count; a counter the panel does not show
    // leaves the item counts as they were and puts out the two card counts.
    [Test]
    public void EachKindOfItemLightsTheCountItChanges()
    {
        UIToggleControl[] tabs;
        ShopPanel shop = MakeShop(out tabs);
        shop.shopItems = ShopItemList.ParseText("[" +
            "{\"text\":\"Box.\",\"category\":2,\"itemId\":3,\"price\":200}," +
            "{\"text\":\"Boost.\",\"category\":3,\"itemId\":6,\"counterId\":3,\"price\":20}," +
            "{\"text\":\"Drink.\",\"category\":3,\"itemId\":4,\"counterId\":1,\"price\":50}," +
            "{\"text\":\"Other.\",\"category\":3,\"itemId\":7,\"counterId\":9,\"price\":5}," +
            "{\"text\":\"Pack.\",\"category\":5,\"itemId\":1,\"price\":150}]");
        shop.shopItems.filtered = shop.shopItems.items;
        // Item counts, card count, capacity, after each item in turn.
        string[] lit = { "000 0 1", "100 0 0", "001 0 0", "001 0 0", "000 1 0" };
        for (int index = 0; index < lit.Length; ++index)
        {
            if (index == 3)
            {
                // The unknown counter is shown over lit card counts, which it puts out.
                ShopPanel.SetHighlight(shop.cardCountLabel, true);
                ShopPanel.SetHighlight(shop.capacityLabel, true);
            }
            shop.carousel.CentreIndex = index;
            shop.SendMessage(ImageCarousel.StepMessage, shop.carousel);
            string shown = string.Concat(shop.itemCountLabels.Select(label => Blinking(label) ? "1" : "0").ToArray()) +
                           (Blinking(shop.cardCountLabel) ? " 1" : " 0") + (Blinking(shop.capacityLabel) ? " 1" : " 0");
            Assert.AreEqual(lit[index], shown, shop.descriptionLabel.text);
        }
    }

    // Another screen's tab request switches that tab's toggle on; a kind without a tab is only kept. Enabling the panel
    // puts its switch in the first state, and hiding the carousel hides its linked behaviour too.
    [Test]
    public void ATabRequestSwitchesItsToggleAndThePanelsSwitchesFollow()
    {
        UIToggleControl[] tabs;
        ShopPanel shop = MakeShop(out tabs);
        foreach (UIToggleControl tab in tabs)
            tab.RequestState(false);
        shop.SelectTab(ShopPanel.CardBoxKind);
        CollectionAssert.AreEqual(new[] { false, true, false }, tabs.Select(tab => tab.isOn).ToArray());
        shop.ShowThirdTab();
        Assert.AreEqual(ShopPanel.ItemKind, shop.currentKind);
        Assert.IsTrue(tabs[2].isOn, "the third tab");
        foreach (UIToggleControl tab in tabs)
            tab.RequestState(false);
        shop.SelectTab(4);
        Assert.AreEqual(4, shop.currentKind);
        Assert.IsFalse(tabs.Any(tab => tab.isOn), "no tab for kind 4");
        shop.SelectTab(ShopPanel.FirstTabKind);
        Assert.IsTrue(tabs[0].isOn);
        // The tabs' own messages, before anything has loaded, only keep the kind for the load.
        shop.ShowTab2();
        Assert.AreEqual(ShopPanel.CardBoxKind, shop.currentKind);
        shop.ShowTab3();
        Assert.AreEqual(ShopPanel.ItemKind, shop.currentKind);
        shop.ShowTab5();
        Assert.AreEqual(ShopPanel.FirstTabKind, shop.currentKind);

        shop.panelSwitch = Keep(new GameObject("Switch")).AddComponent<TwoStateSwitch>();
        shop.panelSwitch.linkedBehaviour = shop.panelSwitch.gameObject.AddComponent<UIMessageTrigger>();
        shop.panelSwitch.Set(false);
        shop.OnEnablePanel();
        Assert.IsTrue(shop.panelSwitch.IsOn, "the first state");

        shop.carousel.linkedBehaviour = shop.carousel.gameObject.AddComponent<UIMessageTrigger>();
        shop.HideCarousel();
        Assert.IsFalse(shop.carousel.gameObject.activeSelf);
        Assert.IsFalse(shop.carousel.linkedBehaviour.enabled, "with its behaviour");
    }
}
}
