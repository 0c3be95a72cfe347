using System.Collections;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;

namespace Game.Tests.Screens
{
// Counts the presses a scrolling camera hears.
public class PressCounter : MonoBehaviour
{
    public int presses;

    void OnWidgetPress(bool pressed)
    {
        if (pressed)
            presses++;
    }
}

// The enhancement screen, made in code as its scene makes it, against the test web server: the grid of owned cards,
// choosing a base and materials, the enhance request and its result popup.
public class EnhanceScreenTests : ScreenTest
{
    const string kEnhanceReply = "{\"uid\":1,\"cardId\":101,\"levelBefore\":3,\"level\":4,\"experience\":150," +
                                 "\"levelExperience\":100,\"nextLevelExperience\":300,\"rate\":1.129,\"progress\":0.25}";

    const float kShowSeconds = 0.25f;

    GameObject prefab;
    GameObject effectPrefab;
    Material faceMaterial;
    CardEnhanceScreen screen;

    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
        CardServerData.ServeAll();
        Server.GameData.Serve("api/enhance", kEnhanceReply);
        prefab = CardFixtures.ItemPrefab();
        effectPrefab = new GameObject("ResultEffect");
        EnhanceResultEffect result = effectPrefab.AddComponent<EnhanceResultEffect>();
        result.effectRoot = new GameObject("Stage");
        result.effectRoot.transform.parent = effectPrefab.transform;
        result.bonusLabel = CardFixtures.Child<UITextWidget>(effectPrefab, "Bonus");
        result.groupLabel = CardFixtures.Child<UITextWidget>(effectPrefab, "Group");
        result.progressSlider = CardFixtures.Child<UIValueSlider>(effectPrefab, "Progress");
        result.materialSlots = new[] { CardFixtures.Child<UITextureWidget>(effectPrefab, "M0"),
                                       CardFixtures.Child<UITextureWidget>(effectPrefab, "M1") };
        GameObject face = GameObject.CreatePrimitive(PrimitiveType.Quad);
        face.transform.parent = effectPrefab.transform;
        result.baseRenderer = face.renderer;
        faceMaterial = new Material(Shader.Find("Widgets/Unlit Colored"));
        result.baseRenderer.sharedMaterial = faceMaterial;
        // The result's show plays by itself when the effect comes on; the popup is not closable by a tap until it
        // stops. Named as it is added, so the clip added is the default clip itself.
        var show = new AnimationClip();
        show.name = "show";
        show.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.Linear(0f, 0f, kShowSeconds, 2f));
        var showing = (Animation)result.effectRoot.AddComponent(typeof(Animation));
        showing.AddClip(show, show.name);
        showing.clip = show;
        effectPrefab.SetActive(false);

        var root = new GameObject("Enhance");
        root.AddComponent<SlideTween>();
        root.SetActive(false);
        screen = root.AddComponent<CardEnhanceScreen>();
        screen.cardGrid = CardFixtures.Child<CardGrid>(root, "Grid");
        screen.cardGrid.gameObject.AddComponent<UIGridLayout>().perLine = 4;
        screen.cardGrid.itemPrefab = prefab;
        screen.cardGrid.clickTarget = root;
        screen.materialSlots = CardFixtures.Child<MaterialSlots>(root, "Materials");
        // Each slot finds its picture as it wakes.
        screen.materialSlots.slots = new[] {
            CardFixtures.Child<UITextureWidget>(screen.materialSlots.gameObject, "Slot0").gameObject.AddComponent<CardSlot>(),
            CardFixtures.Child<UITextureWidget>(screen.materialSlots.gameObject, "Slot1").gameObject.AddComponent<CardSlot>(),
        };
        screen.baseSlot = CardFixtures.Child<BaseCardSlot>(root, "Base");
        // The slot's own frame, shown while it holds a card.
        screen.baseSlot.gameObject.AddComponent<UITextureWidget>().enabled = false;
        screen.baseSlot.progressSlider = CardFixtures.Child<UIValueSlider>(root, "BaseProgress");
        screen.baseSlot.levelLabel = CardFixtures.Child<UITextWidget>(root, "BaseLevel");
        screen.baseSlot.picture = CardFixtures.Child<UITextureWidget>(root, "BasePicture");
        screen.ownedCountLabel = CardFixtures.Child<UITextWidget>(root, "Owned");
        screen.capacityLabel = CardFixtures.Child<UITextWidget>(root, "Capacity");
        screen.firstHintLabel = CardFixtures.Child<UITextWidget>(root, "Hint1");
        screen.secondHintLabel = CardFixtures.Child<UITextWidget>(root, "Hint2");
        screen.enhanceButton = CardFixtures.Child<TwoStateSwitch>(root, "EnhanceButton");
        screen.enhanceButton.onObject = CardFixtures.Child<UITextWidget>(screen.enhanceButton.gameObject, "On");
        screen.enhanceButton.offObject = CardFixtures.Child<UITextWidget>(screen.enhanceButton.gameObject, "Off");
        screen.resultEffectPrefab = effectPrefab;
        screen.resultPopup = CardFixtures.Child<PopupPanel>(root, "ResultPopup");
        screen.resultPopup.closeOnTap = true;
        screen.resultPopup.gameObject.SetActive(false);
        screen.downloadQueue = CardFixtures.Child<ImageDownloadQueue>(root, "Downloads");
        root.SetActive(true);
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(screen.gameObject);
        Object.DestroyImmediate(prefab);
        Object.DestroyImmediate(effectPrefab);
        Object.DestroyImmediate(faceMaterial);
        Server.GameData.Close();
    }

    IEnumerable UntilBuilt(int cells)
    {
        foreach (object frame in Wait.Until(() => screen.cardGrid.transform.childCount == cells && screen.built,
                                            "the grid built"))
            yield return frame;
        for (int i = 0; i < 10; ++i)
            yield return null;
        Assert.AreEqual(cells, screen.cardGrid.transform.childCount);
    }

    GameObject ItemOf(int uid)
    {
        foreach (CardItem item in screen.cardGrid.GetComponentsInChildren<CardItem>(true))
        {
            if (item.card != null && item.card.uid == uid)
                return item.gameObject;
        }
        return null;
    }

    void Choose(int uid)
    {
        screen.OnCardChosen(ItemOf(uid).GetComponent<CardItem>().card, null);
    }

    // Five owned cards in a box of eight: eight cells, three of them empty and untappable. Group filter: no empty cells.
    [PlayTest]
    public IEnumerator TheGridShowsTheOwnedCardsAndTheEmptyPlacesOfTheBox()
    {
        BusyOverlay busy = Overlays.OverlayTests.Make<BusyOverlay>("Busy");
        var registry = new GameObject("Registry").AddComponent<PanelRegistry>();
        registry.usePopupWindows = false;
        // A group chosen before the screen is built is not taken.
        var early = new GameObject("EarlyTab").AddComponent<CategoryTab>();
        early.value = "wave";
        screen.SendMessage(CategoryTab.SelectedMessage, early.gameObject);
        screen.dragController = CardFixtures.Child<DragIconController>(screen.gameObject, "Drag");
        screen.cardGrid.clickTarget = new GameObject("Clicks");
        // Card 101's icon is in the cache already; the others are downloaded with their icon versions.
        var icon = new Texture2D(2, 2);
        screen.downloadQueue.GetComponent<TextureCache>().Add(ImageDownloadQueue.FirstKindPrefix + 101, icon);
        VeltoEngine.Testing.Play.CaptureLog();
        yield return null;
        Assert.IsTrue(BusyOverlay.IsShown() && busy.locked, "the busy sign is held over the whole load");
        try
        {
            foreach (object frame in UntilBuilt(8))
                yield return frame;
            Assert.IsTrue(registry.loadBegun, "the panels load with the build");
            Assert.AreSame(icon, ItemOf(1).GetComponentInChildren<UITextureWidget>().texture, "the icon on its item");
            Assert.AreSame(screen.dragController, ItemOf(2).GetComponent<HoldToDragTrigger>().dragController);
            StringAssert.DoesNotContain("version 0", string.Join("\n", VeltoEngine.Testing.Play.LoggedMessages()));
        }
        finally
        {
            PanelRegistry.ClearInstance();
        }
        Assert.IsFalse(BusyOverlay.IsShown(), "the busy sign goes with the grid built");
        Assert.AreEqual("5", screen.ownedCountLabel.text);
        Assert.AreEqual("8", screen.capacityLabel.text);
        Assert.AreEqual(3, screen.cardGrid.GetComponentsInChildren<Collider>(true).Count(box => !box.enabled));
        Assert.AreSame(screen.cardGrid.clickTarget, ItemOf(1).GetComponent<UIMessageTrigger>().messageTarget);
        UIMessageTrigger emptyCell = screen.cardGrid.transform.GetChild(7).GetComponent<UIMessageTrigger>();
        Assert.AreSame(screen.cardGrid.clickTarget, emptyCell.messageTarget, "an empty cell too");

        // A group chosen while the one before it still fills replaces it: the grid holds the later group alone.
        var flame = new GameObject("FlameTab").AddComponent<CategoryTab>();
        flame.value = "flame";
        var tab = new GameObject("WaveTab").AddComponent<CategoryTab>();
        tab.value = "wave";
        screen.SendMessage(CategoryTab.SelectedMessage, flame.gameObject);
        screen.SendMessage(CategoryTab.SelectedMessage, tab.gameObject);
        foreach (object frame in UntilBuilt(1))
            yield return frame;
        Assert.AreEqual("wave", screen.sortKey);
        Assert.IsNotNull(ItemOf(4));

        NewCardRegistry.Instance.Add(3);
        screen.ClearNewCards();
        Assert.IsFalse(NewCardRegistry.Instance.Contains(3), "the new badges go");
    }

    // The load asks the server for the card list and the songs, and takes the stored profile while it is fresh.
    [PlayTest]
    public IEnumerator TheLoadTakesTheStoredProfileButAsksForTheCardsAndSongs()
    {
        DatabaseAccessor.SaveFreshUserInfo(CardServerData.Profile);
        DatabaseAccessor.SaveFreshCardList(CardServerData.Cards);
        DatabaseAccessor.SaveMusicList(CardServerData.Songs);
        foreach (object frame in UntilBuilt(8))
            yield return frame;
        Assert.AreEqual(new[] { 1, 0, 1 }, new[] { CardServerData.Requests("api/cards"),
                                                   CardServerData.Requests("api/profile"),
                                                   CardServerData.Requests("api/songs") });
    }

    // The row of materials: each card once, in the next slot, as many as it has slots.
    [Test]
    public void TheMaterialRowTakesEachCardOnceInItsNextSlot()
    {
        MaterialSlots row = screen.materialSlots;
        var pictures = new[] { new Texture2D(2, 2), new Texture2D(2, 2) };
        try
        {
            row.Add(CardFixtures.Card(11, 101, 1), pictures[0]);
            row.Add(CardFixtures.Card(11, 101, 1), pictures[1]);
            Assert.AreEqual(new[] { 11 }, row.GetMaterialIds(), "a card once");
            Assert.IsFalse(row.IsFull());
            row.Add(CardFixtures.Card(12, 101, 1), pictures[1]);
            row.Add(CardFixtures.Card(13, 101, 1), pictures[1]);
            Assert.AreEqual(new[] { 11, 12 }, row.GetMaterialIds(), "as many as the slots");
            Assert.IsTrue(row.IsFull());
            Assert.IsTrue(row.Contains(12), "the second slot's card");
            Assert.AreEqual(pictures, row.GetTextures(), "each picture in its own slot");
            row.ClearAll();
            Assert.IsFalse(row.Contains(11) || row.Contains(12));
            Assert.IsFalse(row.HasAny());
            Assert.IsFalse(row.slots[1].gameObject.activeSelf);
        }
        finally
        {
            foreach (Texture2D picture in pictures)
                Object.DestroyImmediate(picture);
        }
    }

    // The sort strip, made as the screen builds: a tab for all cards, then one for each group of the card list, each
    // a clone of the tab prefab in the strip's grid that tells the screen when chosen and drags the strip's scroller.
    [PlayTest]
    public IEnumerator TheSortStripHasATabForAllCardsThenOneForEachGroup()
    {
        var tabPrefab = new GameObject("SortTab");
        try
        {
            tabPrefab.AddComponent<CategoryTab>().label = CardFixtures.Child<UITextWidget>(tabPrefab, "Label");
            tabPrefab.AddComponent<UIScrollRelay>();
            screen.sortList = CardFixtures.Child<CategoryTabList>(screen.gameObject, "Sorts");
            screen.sortList.gameObject.AddComponent<UIGridLayout>().perLine = 0;
            screen.sortList.tabPrefab = tabPrefab;
            screen.sortList.scrollTarget = CardFixtures.Child<UIMomentumScroller>(screen.gameObject, "Strip");
            foreach (object frame in UntilBuilt(8))
                yield return frame;

            CategoryTab[] tabs = screen.sortList.GetComponentsInChildren<CategoryTab>(true);
            Assert.AreEqual(new[] { UserInfo.AllAttributes, "flame", "wave" }, tabs.Select(tab => tab.value).ToArray());
            Assert.AreEqual(new[] { LanguageTable.Localize(CardTexts.AllCardsLabelKey), "flame", "wave" },
                            tabs.Select(tab => tab.label.text).ToArray());
            foreach (CategoryTab tab in tabs)
            {
                Assert.AreSame(screen.gameObject, tab.target, tab.value);
                Assert.AreSame(screen.sortList.transform, tab.transform.parent, tab.value);
                Assert.AreEqual(Vector3.one, tab.transform.localScale, tab.value);
                Assert.AreSame(screen.sortList.scrollTarget, tab.GetComponent<UIScrollRelay>().targetScroller, tab.value);
            }
            Assert.AreNotEqual(tabs[0].transform.localPosition, tabs[2].transform.localPosition, "laid out in the grid");

            tabs[2].Select();
            foreach (object frame in UntilBuilt(1))
                yield return frame;
            Assert.AreEqual("wave", screen.sortKey, "a tab sorts the grid");

            // A rebuild keeps the strip's entries and the group shown.
            GameObject oldCell = screen.cardGrid.transform.GetChild(0).gameObject;
            screen.RefreshProfile();
            foreach (object frame in Wait.Until(() => oldCell == null, "the grid rebuilt"))
                yield return frame;
            foreach (object frame in UntilBuilt(1))
                yield return frame;
            Assert.IsTrue(tabs.All(tab => tab != null), "the entries are made once");
            Assert.AreEqual(3, screen.sortList.GetComponentsInChildren<CategoryTab>(true).Length);
        }
        finally
        {
            Object.DestroyImmediate(tabPrefab);
        }
    }

    // A card item dropped on the material area is chosen as a tap on the choose button would: the first as the
    // base, the next as a material with its item's picture. What is not a draggable card item is ignored.
    [PlayTest]
    public IEnumerator ADroppedCardItemIsChosenWithItsPicture()
    {
        foreach (object frame in UntilBuilt(8))
            yield return frame;
        var picture = new Texture2D(2, 2);
        try
        {
            screen.SendMessage("OnCardDropped", new GameObject("Loose"));
            screen.SendMessage("OnCardDropped", screen.baseSlot.gameObject);
            Assert.IsFalse(screen.HasBaseCard(), "nothing to choose");

            screen.SendMessage("OnCardDropped", ItemOf(2));
            Assert.IsTrue(screen.baseSlot.Holds(2));
            ItemOf(3).GetComponent<HoldToDragTrigger>().iconWidget.texture = picture;
            screen.SendMessage("OnCardDropped", ItemOf(3));
            Assert.IsTrue(screen.materialSlots.Contains(3));
            Assert.AreSame(picture, screen.materialSlots.GetTextures()[0], "the dragged item's picture");
        }
        finally
        {
            Object.DestroyImmediate(GameObject.Find("Loose"));
            Object.DestroyImmediate(picture);
        }
    }

    // EVOLVE on the detail: a card that never evolves is refused with the reason and nothing is sent; one at its top
    // level is sent, and once the server's profile is in the detail shows what it became, or dashes when the profile
    // does not hold that card.
    [PlayTest]
    public IEnumerator AnEvolvedCardShowsAsWhatItBecameOrAsGone()
    {
        foreach (object frame in UntilBuilt(8))
            yield return frame;
        GameFlowManager flow = Overlays.OverlayTests.Make<GameFlowManager>("Dialog");
        flow.messageLabel = Overlays.OverlayTests.AddLabel(flow);
        var dialog = CardFixtures.Child<CardDetailDialog>(screen.gameObject, "Detail");
        dialog.levelLabel = CardFixtures.Child<UITextWidget>(dialog.gameObject, "Level");
        dialog.percentLabel = CardFixtures.Child<UITextWidget>(dialog.gameObject, "Percent");
        try
        {
            UserInfo.MyCard card = ItemOf(2).GetComponent<CardItem>().card;
            CardList.CardInfo info = screen.cardList.FindCard(102);
            dialog.Show(screen, card, null, info, null);
            dialog.SendCardAction();
            StringAssert.EndsWith(string.Format(LanguageTable.Localize(CardTexts.EvolveNeverKey), info.name),
                                  flow.messageLabel.text);

            info.evolves = 1;
            dialog.SendCardAction();
            StringAssert.EndsWith(string.Format(LanguageTable.Localize(CardTexts.EvolveAtTopKey), info.name,
                                                card.maxLevel, card.level),
                                  flow.messageLabel.text, "below its top level");
            Assert.IsFalse(WebServer.RequestTargets().Any(target => target.StartsWith("/api/evolve")), "nothing sent");
            card.level = card.maxLevel;
            Server.GameData.Serve("api/evolve", "{\"cards\":[{\"uid\":6,\"cardId\":103}]}");
            Server.GameData.Serve("api/profile", CardServerData.Profile.Replace("\"uid\":2,\"cardId\":102,\"level\":1",
                                                                            "\"uid\":6,\"cardId\":103,\"level\":7"));
            dialog.SendCardAction();
            foreach (object frame in Wait.Until(() => dialog.card != null && dialog.card.uid == 6, "the evolved card"))
                yield return frame;
            Assert.AreEqual("7", dialog.levelLabel.text);
            CollectionAssert.Contains(WebServer.RequestTargets(), "/api/evolve?player=P1&card=2");
            StringAssert.EndsWith(LanguageTable.Localize(CardTexts.CardActionDoneKey), flow.messageLabel.text);

            // The profile the server sends next has no card 9.
            Server.GameData.Serve("api/evolve", "{\"cards\":[{\"uid\":9,\"cardId\":103}]}");
            screen.cardList.FindCard(103).evolves = 1;
            dialog.card.level = dialog.card.maxLevel;
            dialog.SendCardAction();
            foreach (object frame in Wait.Until(() => dialog.card == null, "the card gone"))
                yield return frame;
            Assert.AreEqual(new[] { GameUtil.UnknownValue, GameUtil.UnknownValue },
                            new[] { dialog.levelLabel.text, dialog.percentLabel.text });
        }
        finally
        {
            Object.DestroyImmediate(flow.gameObject);
        }
    }

    // A profile that does not come after a change leaves nothing to show or choose: the counts read as unknown, the
    // grid and the choice are empty, and the screen asks the server again at the next use.
    [PlayTest]
    public IEnumerator AProfileThatDoesNotComeAfterAChangeLeavesTheScreenUnknown()
    {
        foreach (object frame in UntilBuilt(8))
            yield return frame;
        Choose(1);
        WebServer.ServeStatus("/api/profile", 500, System.Text.Encoding.UTF8.GetBytes("{}"));
        screen.RefreshProfile();
        foreach (object frame in Wait.Until(() => screen.ownedCountLabel.text == GameUtil.UnknownValue, "unknown"))
            yield return frame;
        Assert.AreEqual(GameUtil.UnknownValue, screen.capacityLabel.text);
        Assert.AreEqual(0, screen.cardGrid.transform.childCount, "no card to choose");
        Assert.IsFalse(screen.HasBaseCard());
        Assert.IsTrue(screen.AskedAgain(), "the next use loads again");
    }

    [PlayTest]
    public IEnumerator ABaseTakesMaterialsOfItsGroupOnlyAndOnlyAsManyAsTheRowHolds()
    {
        foreach (object frame in UntilBuilt(8))
            yield return frame;
        Assert.AreEqual(LanguageTable.Localize(CardTexts.ChooseBaseHintKey), screen.firstHintLabel.text);
        Assert.AreEqual(LanguageTable.Localize(CardTexts.ChooseBaseHint2Key), screen.secondHintLabel.text);
        int before = WebServer.RequestTargets().Length;
        VeltoEngine.Testing.Play.CaptureLog();
        Choose(1);
        Assert.IsTrue(screen.baseSlot.Holds(1), "the leader may be the base");
        Assert.IsTrue(CardFixtures.Marked(ItemOf(1)));
        Assert.AreEqual("3", screen.baseSlot.levelLabel.text);
        Assert.AreEqual(0.5f, screen.baseSlot.progressSlider.value, 1e-6f, "50 of the level's 100");
        Assert.IsTrue(screen.baseSlot.GetComponent<UITextureWidget>().enabled, "the frame shows");
        Assert.IsFalse(screen.baseSlot.picture.enabled, "the picture waits for its download");
        string pictures = "/bundles/" + AssetDownloader.KindPath + "/";
        foreach (object frame in Wait.Until(() => WebServer.RequestTargets().Skip(before).Any(
                                                target => target.StartsWith(pictures) && target.Contains("id=101&") &&
                                                          target.Contains("kind=picture")),
                                            "the base's picture asked for"))
            yield return frame;
        StringAssert.DoesNotContain("version 0", string.Join("\n", VeltoEngine.Testing.Play.LoggedMessages()),
                                    "with its definition's picture version");
        var basePicture = new Texture2D(2, 2);
        screen.baseSlot.OnPictureLoaded(new GameAssetBundleLoader.Result { asset = basePicture });
        Assert.AreSame(basePicture, screen.baseSlot.picture.texture);
        Assert.IsTrue(screen.baseSlot.picture.enabled, "shown once it came");
        Assert.AreEqual(LanguageTable.Localize(CardTexts.ChooseMaterialsHint2Key), screen.secondHintLabel.text);
        Assert.AreEqual(LanguageTable.Localize(CardTexts.ChooseMaterialsHintKey), screen.firstHintLabel.text);
        Assert.IsFalse(screen.CanEnhance());

        ScreenBase overlay = Overlays.OverlayTests.Make<ScreenBase>("Message");
        overlay.messageLabel = Overlays.OverlayTests.AddLabel(overlay);
        Choose(4);
        Assert.IsFalse(screen.materialSlots.HasAny(), "another group");
        StringAssert.Contains(LanguageTable.Localize(CardTexts.OtherGroupRefusedKey).Replace(' ', '\u00A0'),
                              overlay.messageLabel.text, "and says so");
        Object.DestroyImmediate(overlay.gameObject);
        Choose(1);
        Assert.IsFalse(screen.materialSlots.HasAny(), "the base itself");
        Choose(2);
        Choose(2);
        Assert.AreEqual(1, screen.materialSlots.materials.Count, "once only");
        Assert.IsTrue(screen.materialSlots.slots[0].gameObject.activeSelf);
        Assert.IsTrue(screen.enhanceButton.onObject.gameObject.activeSelf);
        Choose(3);
        Choose(5);
        CollectionAssert.AreEqual(new[] { 2, 3 }, screen.materialSlots.GetMaterialIds(), "the row holds two");
        Assert.IsFalse(CardFixtures.Marked(ItemOf(5)));

        screen.ClearMaterials();
        Assert.IsFalse(screen.materialSlots.HasAny());
        Assert.IsFalse(screen.materialSlots.slots[0].gameObject.activeSelf);
        Assert.IsTrue(screen.enhanceButton.offObject.gameObject.activeSelf);
        Assert.IsTrue(screen.baseSlot.Holds(1));

        // With nothing to enhance the screen says so and asks the server nothing.
        overlay = Overlays.OverlayTests.Make<ScreenBase>("Message");
        overlay.messageLabel = Overlays.OverlayTests.AddLabel(overlay);
        int asked = WebServer.RequestTargets().Length;
        screen.Enhance();
        StringAssert.Contains(LanguageTable.Localize(CardTexts.NothingToEnhanceKey).Replace(' ', '\u00A0'),
                              overlay.messageLabel.text);
        Assert.AreEqual(asked, WebServer.RequestTargets().Length, "nothing sent");
        Object.DestroyImmediate(overlay.gameObject);

        // The leader may not be a material, and the screen says so.
        screen.ResetSelection();
        Assert.IsFalse(screen.baseSlot.GetComponent<UITextureWidget>().enabled, "the empty slot hides its frame");
        Assert.IsFalse(screen.baseSlot.picture.enabled);
        Assert.AreEqual("", screen.baseSlot.levelLabel.text);
        Assert.AreEqual(0f, screen.baseSlot.progressSlider.value);
        Object.DestroyImmediate(basePicture);
        Choose(2);
        Choose(2);
        Assert.IsFalse(screen.materialSlots.HasAny(), "the base is no material of itself");
        overlay = Overlays.OverlayTests.Make<ScreenBase>("Message");
        overlay.messageLabel = Overlays.OverlayTests.AddLabel(overlay);
        Choose(1);
        Assert.IsFalse(screen.materialSlots.HasAny(), "the leader");
        StringAssert.Contains(LanguageTable.Localize(CardTexts.LeaderRefusedKey).Replace(' ', '\u00A0'),
                              overlay.messageLabel.text, "and says so");
        Object.DestroyImmediate(overlay.gameObject);
    }

    // A base chosen from ALL turns the sort strip to the base's group, and the grid then holds that group alone.
    [PlayTest]
    public IEnumerator ABaseTurnsTheSortStripToItsGroup()
    {
        var strip = new GameObject("Strip");
        string[] values = { UserInfo.AllAttributes, "flame", "wave" };
        string[] labels = { "ALL", "flame", "wave" };
        var entries = new CategoryTab[values.Length];
        for (int i = 0; i < values.Length; ++i)
        {
            var entry = entries[i] = CardFixtures.Child<CategoryTab>(strip, "Entry" + i);
            entry.transform.position = new Vector3(i * 100f, 0f, 5f);
            entry.gameObject.AddComponent<BoxCollider>().size = new Vector3(50f, 50f, 1f);
            entry.label = CardFixtures.Child<UITextWidget>(entry.gameObject, "Label");
            entry.highlight = CardFixtures.Child<UITextWidget>(entry.gameObject, "Highlight");
            entry.Setup(values[i], labels[i], screen.gameObject);
        }
        var slider = new GameObject("StripCamera").AddComponent<StepSlider>();
        slider.itemsRoot = strip.transform;
        slider.stepWidth = 100f;
        slider.pageIndicator = new GameObject("Pages").AddComponent<LampSelector>();
        slider.pageIndicator.lamps = new IndicatorLamp[0];
        screen.sortSlider = slider;
        foreach (object frame in UntilBuilt(8))
            yield return frame;
        Assert.AreEqual(new[] { true, false, false },
                        entries.Select(entry => entry.highlight.gameObject.activeSelf).ToArray(),
                        "the entry in the centre is told so once the strip is built");
        Choose(4);
        Assert.IsTrue(screen.baseSlot.Holds(4));
        foreach (object frame in Wait.Until(() => screen.sortKey == "wave", "the strip turned to the base's group"))
            yield return frame;
        foreach (object frame in UntilBuilt(1))
            yield return frame;
        Assert.IsNotNull(ItemOf(4));
        Assert.IsTrue(screen.baseSlot.Holds(4), "the base stays");

        // The arrows step the strip one entry at a time.
        screen.StepSortLeft();
        foreach (object frame in Wait.Until(() => screen.sortKey == "flame", "one entry left"))
            yield return frame;
        screen.StepSortRight();
        foreach (object frame in Wait.Until(() => screen.sortKey == "wave", "one entry right"))
            yield return frame;
        Object.DestroyImmediate(slider.pageIndicator.gameObject);
        Object.DestroyImmediate(slider.gameObject);
        Object.DestroyImmediate(strip);
    }

    [PlayTest]
    public IEnumerator EnhancingShowsTheResultInAPopupAndRebuildsOnClose()
    {
        foreach (object frame in UntilBuilt(8))
            yield return frame;
        screen.Enhance();
        yield return null;
        Assert.AreEqual(0, CardServerData.Requests("api/enhance"), "nothing to enhance: nothing sent");

        BusyOverlay busy = Overlays.OverlayTests.Make<BusyOverlay>("Busy");
        var pictures = new[] { new Texture2D(2, 2), new Texture2D(2, 2), new Texture2D(2, 2) };
        Choose(1);
        screen.baseSlot.OnPictureLoaded(new GameAssetBundleLoader.Result { asset = pictures[0] });
        screen.OnCardChosen(ItemOf(3).GetComponent<CardItem>().card, pictures[1]);
        Assert.IsTrue(CardFixtures.Marked(ItemOf(3)), "a material is marked");
        screen.OnCardChosen(ItemOf(5).GetComponent<CardItem>().card, pictures[2]);
        screen.Enhance();
        Assert.IsTrue(BusyOverlay.IsShown(), "the busy sign while the server enhances");
        foreach (object frame in Wait.Until(() => screen.resultPopup.gameObject.activeSelf, "the result popup"))
            yield return frame;
        Assert.IsTrue(WebServer.RequestTargets().Any(target => target.StartsWith("/api/enhance?") &&
                                                               target.Contains("base=1&material=3&material=5")));
        EnhanceResultEffect result = screen.resultPopup.GetComponentInChildren<EnhanceResultEffect>();
        Assert.IsNotNull(result, "the effect sits in the popup");
        Assert.AreEqual(-10f, result.transform.localPosition.x);
        Assert.AreEqual(4, result.targetLevel);
        Assert.AreEqual(3, result.level);
        Assert.AreEqual(0.25f, result.targetProgress, 1e-5f);
        Assert.AreEqual("13", result.bonusLabel.text, "a rate of 1.129 is a bonus of 13 percent, rounded");
        Assert.AreEqual("flame", result.groupLabel.text, "the base's group");
        Assert.AreEqual(0.5f, result.progressSlider.value, 1e-6f, "from the base's progress before");
        Assert.AreSame(pictures[0], result.baseRenderer.material.mainTexture, "the base's picture");
        Assert.AreEqual(new[] { pictures[1], pictures[2] }, result.materialSlots.Select(slot => slot.texture).ToArray(),
                        "the materials' pictures");
        Assert.IsTrue(screen.baseSlot.IsEmpty(), "the selection starts again");
        Assert.IsFalse(screen.materialSlots.HasAny());
        Assert.IsTrue(screen.enhanceButton.offObject.gameObject.activeSelf, "nothing to enhance now");
        Assert.IsFalse(CardFixtures.Marked(ItemOf(1)));
        foreach (object frame in ClosableOnlyOnceShown())
            yield return frame;

        int profiles = CardServerData.Requests("api/profile");
        GameObject oldCell = screen.cardGrid.transform.GetChild(0).gameObject;
        Assert.IsFalse(BusyOverlay.IsShown());
        screen.CloseResult();
        Assert.IsFalse(BusyOverlay.IsShown(), "the profile is read again behind the screen");
        Object.DestroyImmediate(busy.gameObject);
        foreach (Texture2D picture in pictures)
            Object.DestroyImmediate(picture);
        Assert.IsFalse(screen.resultPopup.gameObject.activeSelf);
        yield return null;
        Assert.AreEqual(0, screen.resultPopup.GetComponentsInChildren<EnhanceResultEffect>(true).Length, "the effect went with it");
        foreach (object frame in Wait.Until(() => CardServerData.Requests("api/profile") > profiles,
                                            "the profile read"))
            yield return frame;
        Assert.AreEqual(profiles + 1, CardServerData.Requests("api/profile"), "the profile is read again");
        // The old grid stands until the reply comes; the rebuild replaces its cells.
        foreach (object frame in Wait.Until(() => oldCell == null, "the grid rebuilt"))
            yield return frame;
        foreach (object frame in UntilBuilt(8))
            yield return frame;

        // A second result is shut against taps again, though the first one's popup was left closable.
        Choose(1);
        Choose(3);
        screen.Enhance();
        foreach (object frame in Wait.Until(() => screen.resultPopup.gameObject.activeSelf, "the second result"))
            yield return frame;
        foreach (object frame in ClosableOnlyOnceShown())
            yield return frame;
        screen.CloseResult();
    }

    // A refused enhancement is told in the dialog, and no result shows.
    [PlayTest]
    public IEnumerator ARefusedEnhancementIsToldAndShowsNoResult()
    {
        WebServer.ServeStatus("/api/enhance", 500, System.Text.Encoding.UTF8.GetBytes("{}"));
        GameFlowManager flow = Overlays.OverlayTests.Make<GameFlowManager>("Dialog");
        flow.messageLabel = Overlays.OverlayTests.AddLabel(flow);
        try
        {
            foreach (object frame in UntilBuilt(8))
                yield return frame;
            Choose(1);
            Choose(3);
            screen.Enhance();
            foreach (object frame in Wait.Until(() => flow.IsShown(), "the refusal told"))
                yield return frame;
            Assert.IsFalse(screen.resultPopup.gameObject.activeSelf);
            Assert.IsTrue(screen.baseSlot.Holds(1), "the choice stays for another try");
        }
        finally
        {
            Object.DestroyImmediate(flow.gameObject);
        }
    }

    // While the result's show plays, a tap leaves the popup open; when it stops, the popup may be closed.
    IEnumerable ClosableOnlyOnceShown()
    {
        Assert.IsTrue(screen.resultAnimation.isPlaying, "the show plays by itself as the effect comes on");
        float showEnd = Time.time + kShowSeconds;
        for (int frame = 0; frame < 3; ++frame)
        {
            screen.resultPopup.SendMessage("OnWidgetClick", null);
            Assert.IsTrue(screen.resultPopup.gameObject.activeSelf, "a tap during the show leaves it open");
            yield return null;
        }
        foreach (object frame in Wait.Until(() => !screen.resultAnimation.isPlaying, "the show's end"))
            yield return frame;
        Assert.GreaterOrEqual(Time.time, showEnd - 3 * VeltoEngine.Testing.Play.frameSeconds, "it played its length");
        yield return null;
        Assert.IsTrue(screen.resultPopup.closable, "closable once the show has stopped");
    }

    // The material area takes dropped cards only while its panel is out, and the grid's view rests half the panel's
    // travel further down while it is: each slide moves the view's place of rest by that much, and back.
    [PlayTest]
    public IEnumerator TheMaterialPanelTakesDropsOnlyWhileOutAndTheGridsViewMovesWithIt()
    {
        var drops = CardFixtures.Child<DropTarget>(screen.gameObject, "MaterialArea");
        Transform view = new GameObject("GridView").transform;
        view.localPosition = new Vector3(0f, 50f, 0f);
        screen.dragCamera = view;
        PressCounter presses = view.gameObject.AddComponent<PressCounter>();
        // The grid's area grows by 100 while the panel is in.
        screen.layoutStretcher = CardFixtures.Child<VerticalStretcher>(screen.gameObject, "GridArea");
        screen.layoutStretcher.extra = new Vector3(0f, 100f, 0f);
        SlideTween panel = screen.materialPanel;
        panel.target = screen.gameObject;
        panel.mode = SlideMode.Interpolated;
        panel.duration = 0.1f;
        panel.hiddenPosition = new Vector2(0f, -400f);
        panel.hiddenAt = panel.hiddenPosition;
        // The hint waits hidden; the fade marks the closed panel.
        var hint = new GameObject("Hint");
        hint.SetActive(false);
        screen.sceneHint = hint.AddComponent<SceneHint>();
        var glow = new GameObject("Fade");
        glow.AddComponent<UITextWidget>();
        screen.panelFade = glow.AddComponent<UIAlphaTween>();
        // Fully lit while it runs.
        screen.panelFade.tweenFrom = 1f;
        screen.panelFade.tweenTo = 1f;
        // Long enough that no stall of the machine sees it end by itself.
        screen.panelFade.durationSeconds = 600f;
        foreach (object frame in UntilBuilt(8))
            yield return frame;
        panel.SnapTo(false);
        Assert.IsFalse(drops.enabled, "no drops while the panel is in");
        // A new fill puts the grid's view back at its place of rest.
        view.localPosition = new Vector3(0f, -20f, 0f);
        var tab = new GameObject("WaveTab").AddComponent<CategoryTab>();
        tab.value = "wave";
        screen.SendMessage(CategoryTab.SelectedMessage, tab.gameObject);
        foreach (object frame in UntilBuilt(1))
            yield return frame;
        Assert.AreEqual(new Vector3(0f, 50f, 0f), view.localPosition);
        Assert.AreEqual(101f, screen.layoutStretcher.transform.localScale.y, "the tall grid of the closed panel");

        int pressed = presses.presses;
        screen.ToggleMaterialPanel();
        foreach (object frame in Wait.Until(() => !panel.IsHidden(), "the panel out"))
            yield return frame;
        Assert.IsTrue(drops.enabled, "drops while the panel is out");
        Assert.AreEqual(new Vector3(0f, -150f, 0f), view.localPosition, "half the travel down");
        Assert.IsTrue(hint.activeSelf, "the hint comes back with the panel");
        Assert.IsFalse(screen.panelFade.enabled);
        Assert.AreEqual(0f, screen.panelFade.currentValue, "the fade starts again from nothing");
        Assert.AreEqual(1f, screen.layoutStretcher.transform.localScale.y, "the grid shrinks for the panel");
        Assert.Greater(presses.presses, pressed, "the view's glide is stopped");

        screen.ToggleMaterialPanel();
        foreach (object frame in Wait.Until(() => panel.IsHidden(), "the panel back"))
            yield return frame;
        Assert.IsFalse(drops.enabled, "no drops once the panel is back");
        Assert.AreEqual(new Vector3(0f, 50f, 0f), view.localPosition, "back to its place");
        Assert.IsTrue(screen.panelFade.enabled, "the fade runs again with the panel closed");
        Assert.AreEqual(101f, screen.layoutStretcher.transform.localScale.y);

        // BACK leaves for home; the build here has no such scene, so the engine names the one asked for.
        VeltoEngine.Testing.Play.CaptureLog();
        screen.GoBack();
        StringAssert.Contains("Level '" + CardTexts.HomeScene + "'",
                              string.Join("\n", VeltoEngine.Testing.Play.LoggedMessages()));
    }

    // The card detail popup, opened on a card of the grid, shows its numbers and chooses it for the screen; a tap on
    // a card opens it.
    [PlayTest]
    public IEnumerator TheDetailPopupShowsACardAndChoosesItForTheScreen()
    {
        foreach (object frame in UntilBuilt(8))
            yield return frame;
        var dialog = CardFixtures.Child<CardDetailDialog>(screen.gameObject, "Detail");
        dialog.bonusLabel = CardFixtures.Child<UITextWidget>(dialog.gameObject, "Bonus");
        dialog.levelLabel = CardFixtures.Child<UITextWidget>(dialog.gameObject, "Level");
        dialog.percentLabel = CardFixtures.Child<UITextWidget>(dialog.gameObject, "Percent");
        dialog.songLabel = CardFixtures.Child<UITextWidget>(dialog.gameObject, "Song");
        dialog.cardTexture = CardFixtures.Child<UITextureWidget>(dialog.gameObject, "Picture");
        dialog.modeSwitch = CardFixtures.Child<TwoStateSwitch>(dialog.gameObject, "Mode");
        dialog.modeSwitch.onObject = CardFixtures.Child<UITextWidget>(dialog.modeSwitch.gameObject, "Choosing");
        dialog.modeSwitch.offObject = CardFixtures.Child<UITextWidget>(dialog.modeSwitch.gameObject, "Viewing");
        CardItem item = ItemOf(2).GetComponent<CardItem>();

        dialog.Show(screen, item.card, null, screen.cardList.FindCard(102), screen.musicList.FindMusic(1));
        Assert.AreEqual("5", dialog.bonusLabel.text);
        Assert.AreEqual("1", dialog.levelLabel.text);
        Assert.AreEqual("50", dialog.percentLabel.text);
        Assert.AreEqual("First Light", dialog.songLabel.text);
        Assert.IsFalse(dialog.cardTexture.enabled, "until the picture arrives");
        Assert.IsTrue(dialog.modeSwitch.offObject.gameObject.activeSelf, "the material panel is closed");

        dialog.Choose();
        Assert.IsTrue(screen.baseSlot.Holds(2));

        dialog.ShowCardDefinition(screen.cardList.FindCard(201));
        Assert.IsTrue(dialog.showDefinitionOnly);
        Assert.AreEqual("1", dialog.levelLabel.text, "a definition leaves the numbers as they were");

        // A tap on a card of the grid opens the registry's detail panel on that card, its definition and its song.
        var registry = new GameObject("Registry").AddComponent<PanelRegistry>();
        try
        {
            registry.panelNames = new[] { CardTexts.DetailPanelName, CardTexts.ShopPanelName };
            registry.panels.Add(dialog.gameObject);
            var shopObject = new GameObject(CardTexts.ShopPanelName);
            shopObject.SetActive(false);
            ShopPanel shop = shopObject.AddComponent<ShopPanel>();
            registry.panels.Add(shopObject);
            registry.loadBegun = true;
            SlideTween slide = dialog.gameObject.AddComponent<SlideTween>();
            slide.slidingOut = true;
            dialog.songLabel.text = "";
            screen.SendMessage("OnCardTapped", ItemOf(4));
            Assert.AreEqual(4, dialog.card.uid);
            Assert.IsFalse(dialog.showDefinitionOnly);
            Assert.AreEqual("2", dialog.levelLabel.text);
            Assert.AreEqual(screen.musicList.FindMusic(2).name, dialog.songLabel.text, "the song of its group");
            Assert.IsFalse(slide.slidingOut, "the panel slides in");

            // The shop buttons open the shop on the card boxes and on the cards.
            screen.OpenShopTab2();
            Assert.AreEqual(2, shop.currentKind);
            screen.OpenShopTab5();
            Assert.AreEqual(5, shop.currentKind);
        }
        finally
        {
            PanelRegistry.ClearInstance();
            Object.DestroyImmediate(registry.gameObject);
        }
    }
}
}
