using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// The inventory example: item values, catalog lookups, outfits and bags, and items carried between slots by taps.
public class InventoryTests
{
    EventStage scene;
    InvItemCatalog catalog;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
        UIInvSlot.carriedItem = null;
        catalog = new GameObject("Catalog").AddComponent<InvItemCatalog>();
        catalog.catalogId = 1;
        catalog.templates.Add(Template(2, "Sword", InvSlotKind.Weapon,
                                       new InvStat(InvStat.StatKind.Damage, InvStat.ApplyMode.Flat, 10),
                                       new InvStat(InvStat.StatKind.Armor, InvStat.ApplyMode.Percent, 4),
                                       new InvStat(InvStat.StatKind.Damage, InvStat.ApplyMode.Flat, 6),
                                       new InvStat(InvStat.StatKind.Strength, InvStat.ApplyMode.Flat, -8),
                                       new InvStat(InvStat.StatKind.Armor, InvStat.ApplyMode.Flat, 2)));
        catalog.templates.Add(Template(3, "Plate", InvSlotKind.Body));
    }

    [TearDown]
    public void Close()
    {
        UIInvSlot.carriedItem = null;
        Object.DestroyImmediate(catalog.gameObject);
        scene.Close();
    }

    static InvItemTemplate Template(int id, string name, InvSlotKind kind, params InvStat[] stats)
    {
        var t = new InvItemTemplate();
        t.templateId = id;
        t.itemName = name;
        t.slotKind = kind;
        t.stats.AddRange(stats);
        return t;
    }

    static InvItem Item(InvItemTemplate t, InvItem.Quality quality, int level)
    {
        var item = new InvItem(InvItemCatalog.GetFullId(t), t);
        item.quality = quality;
        item.level = level;
        return item;
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator ItemsScaleTheirTemplatesStats()
    {
        yield return null;
        Assert.AreSame(catalog.templates[0], InvItemCatalog.FindTemplate(65538), "catalog 1, template 2");
        Assert.IsNull(InvItemCatalog.FindTemplate(2 << 16 | 2), "no catalog 2");
        Assert.AreEqual(65539, InvItemCatalog.GetFullId(InvItemCatalog.FindTemplateByName("Plate")));
        Assert.AreEqual(-1, InvItemCatalog.GetFullId(new InvItemTemplate()));

        InvItemTemplate sword = catalog.templates[0];
        var factors = new[] {
            new object[] { InvItem.Quality.Sturdy, 50, 1f }, new object[] { InvItem.Quality.Sturdy, 25, 0.375f },
            new object[] { InvItem.Quality.Legendary, 25, 1.125f }, new object[] { InvItem.Quality.Broken, 50, 0f },
            new object[] { InvItem.Quality.Cursed, 50, -1f }, new object[] { (InvItem.Quality)12, 50, 0f },
        };
        foreach (object[] f in factors)
            Assert.AreEqual((float)f[2], Item(sword, (InvItem.Quality)f[0], (int)f[1]).statFactor, 1e-6f,
                            f[0] + " at " + f[1]);

        InvItem sturdy = Item(sword, InvItem.Quality.Sturdy, 50);
        Assert.AreEqual("Sturdy Sword", sturdy.displayName);
        var shown = new List<string>();
        foreach (InvStat stat in sturdy.ComputeStats())
            shown.Add(stat.kind + " " + stat.mode + " " + stat.amount);
        CollectionAssert.AreEqual(new[] { "Armor Flat 2", "Armor Percent 4", "Damage Flat 16", "Strength Flat -8" },
                                  shown, "merged, armour first, then damage, losses last");
        Assert.AreEqual(new Color32(0xFF, 0x90, 0x00, 0xFF), (Color32)Item(sword, InvItem.Quality.Legendary, 1).qualityColor);
        Assert.AreEqual(Color.white, Item(sword, (InvItem.Quality)40, 1).qualityColor);
        Assert.IsNull(InvStat.KindDescription((InvStat.StatKind)9));

        string tooltip = UIInvSlot.TooltipText(sturdy);
        StringAssert.StartsWith("[FFFFFF]Sturdy Sword[-]", tooltip);
        StringAssert.Contains("Level 50, Weapon", tooltip);
        StringAssert.Contains("[00FF00]+4%, Armor[-]", tooltip);
        StringAssert.Contains("[FF0000]-8, Strength[-]", tooltip);
        Assert.IsNull(UIInvSlot.TooltipText(new InvItem(12345)));

        // A loss of damage still comes before the other kinds' gains; stats scaled to nothing are left out; template
        // ids use all sixteen low bits.
        InvItemTemplate ring = Template(300, "Ring", InvSlotKind.Weapon,
                                        new InvStat(InvStat.StatKind.Mana, InvStat.ApplyMode.Flat, 5),
                                        new InvStat(InvStat.StatKind.Damage, InvStat.ApplyMode.Flat, -3),
                                        new InvStat(InvStat.StatKind.Crit, InvStat.ApplyMode.Flat, 1));
        catalog.templates.Add(ring);
        Assert.AreSame(ring, InvItemCatalog.FindTemplate(1 << 16 | 300));
        shown.Clear();
        foreach (InvStat stat in Item(ring, InvItem.Quality.Sturdy, 25).ComputeStats())
            shown.Add(stat.kind + " " + stat.amount);
        CollectionAssert.AreEqual(new[] { "Damage -1", "Mana 2" }, shown, "0.375 of 1 rounds to nothing");
        Assert.IsEmpty(Item(sword, InvItem.Quality.Broken, 50).ComputeStats());
    }

    // An item goes only into its own kind's slot and shows on the mount point of that kind, tinted; a slot kind
    // beyond the eight from stored data is refused.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AnOutfitWearsItemsInTheirSlots()
    {
        yield return null;
        var body = new GameObject("Body");
        InvOutfit outfit = body.AddComponent<InvOutfit>();
        var hand = new GameObject("Hand");
        hand.transform.parent = body.transform;
        hand.transform.localPosition = new Vector3(3f, 0f, 0f);
        hand.AddComponent<InvMountPoint>().slotKind = InvSlotKind.Weapon;
        GameObject blade = GameObject.CreatePrimitive(PrimitiveType.Cube);
        blade.transform.position = new Vector3(100f, 0f, 0f);
        InvItemTemplate sword = catalog.templates[0];
        sword.wornPrefab = blade;
        sword.tint = Color.green;

        InvItem first = Item(sword, InvItem.Quality.Sturdy, 10);
        InvItem plate = Item(catalog.templates[1], InvItem.Quality.Sturdy, 10);
        Assert.AreSame(plate, outfit.Replace(InvSlotKind.Shield, plate), "a body item refused by the shield slot");
        Assert.IsNull(outfit.GetItem(InvSlotKind.Shield));
        Assert.IsNull(outfit.Equip(first));
        Assert.IsTrue(outfit.HasEquipped(first));
        Assert.IsTrue(outfit.HasEquippedKind(InvSlotKind.Weapon));
        Transform worn = hand.transform.GetChild(0);
        Assert.AreEqual(new Vector3(3f, 0f, 0f), worn.position, "on the mount point");
        Assert.AreEqual(Color.green, worn.GetComponent<Renderer>().material.color);
        InvItem second = Item(sword, InvItem.Quality.Epic, 10);
        Assert.AreSame(first, outfit.Equip(second));
        Assert.AreSame(second, outfit.Unequip(second));
        Assert.IsNull(outfit.GetItem(InvSlotKind.Weapon));
        Assert.AreSame(plate, outfit.Replace((InvSlotKind)9, plate), "no ninth slot");
        Assert.IsNull(outfit.GetItem((InvSlotKind)9));
        Assert.IsNull(outfit.GetItem((InvSlotKind)(-3)));
    }

    // A bag of 8 in 4 x 4 cells builds two rows; a tap on a full slot picks its item up, a tap on an empty one puts it
    // down; an outfit slot of the wrong kind refuses it, which keeps it carried.
    [PlayTest(MaxFrames = 16)]
    public IEnumerator TapsCarryItemsBetweenSlots()
    {
        var prefab = new GameObject("Slot prefab");
        prefab.AddComponent<UIInvBagSlot>();
        var bagObject = new GameObject("Bag");
        UIInvBag big = bagObject.AddComponent<UIInvBag>();
        big.slotPrefab = prefab;
        big.background = WidgetStage.AddQuad("Back", scene.material, Vector2.zero, Vector2.one, Color.black, 0,
                                             bagObject.transform);
        Assert.AreEqual(8, big.items.Count);
        Assert.AreSame(null, big.Replace(-1, null));
        InvItem sword = Item(catalog.templates[0], InvItem.Quality.Sturdy, 5);
        Assert.AreSame(sword, big.Replace(-1, sword), "an index outside the bag takes nothing");
        Assert.AreSame(sword, big.Replace(8, sword));
        Assert.IsNull(big.GetItem(-1));

        TestQuad full = scene.AddButton("Full", new Vector2(-20f, 0f), new Vector2(10f, 10f), Color.white, 1);
        TestQuad empty = scene.AddButton("Empty", new Vector2(0f, 0f), new Vector2(10f, 10f), Color.white, 1);
        TestQuad shield = scene.AddButton("Shield", new Vector2(20f, 0f), new Vector2(10f, 10f), Color.white, 1);
        UIInvBag bag = new GameObject("Small bag").AddComponent<UIInvBag>();
        bag.capacity = 2;
        UIInvBagSlot fullSlot = full.gameObject.AddComponent<UIInvBagSlot>();
        fullSlot.bag = bag;
        fullSlot.background = full;
        fullSlot.index = 0;
        UIInvBagSlot emptySlot = empty.gameObject.AddComponent<UIInvBagSlot>();
        emptySlot.bag = bag;
        emptySlot.index = 1;
        UIInvOutfitSlot shieldSlot = shield.gameObject.AddComponent<UIInvOutfitSlot>();
        shieldSlot.outfit = new GameObject("Outfit").AddComponent<InvOutfit>();
        shieldSlot.slotKind = InvSlotKind.Shield;
        InvItem epic = Item(catalog.templates[0], InvItem.Quality.Epic, 5);
        bag.Replace(0, epic);
        UIBitmapFont font = TestFonts.MakeBlockFont();
        fullSlot.caption = TestFonts.AddLabel(font, full.transform, Vector2.zero, "");
        yield return null;
        Assert.AreEqual(epic.displayName, fullSlot.caption.text);
        Assert.AreEqual(9, bagObject.transform.childCount, "the background and 8 slots");
        Assert.AreEqual(new Vector3(532f, 276f, 0f), big.background.transform.localScale);
        Assert.AreEqual(new Vector3(458f, -202f, 0f), bagObject.transform.GetChild(8).localPosition, "the 8th cell");
        Assert.AreEqual(epic.qualityColor, full.color, "the slot shows the item's quality");

        foreach (object frame in ToggleTests.Tap(-20f, 0f))
            yield return frame;
        Assert.AreSame(epic, UIInvSlot.carriedItem);
        Assert.IsNull(bag.GetItem(0));
        yield return null;
        Assert.AreEqual("", fullSlot.caption.text, "an emptied slot shows its empty caption, not the last item's name");
        foreach (object frame in ToggleTests.Tap(20f, 0f))
            yield return frame;
        Assert.AreSame(epic, UIInvSlot.carriedItem, "a sword is no shield");
        foreach (object frame in ToggleTests.Tap(0f, 0f))
            yield return frame;
        Assert.IsNull(UIInvSlot.carriedItem);
        Assert.AreSame(epic, bag.GetItem(1));
        yield return null;
        Assert.AreEqual(Color.white, full.color, "an empty slot is white");

        var tipObject = new GameObject("Tooltip");
        UITooltipWindow tip = tipObject.AddComponent<UITooltipWindow>();
        tip.tooltipLabel = TestFonts.AddLabel(font, tipObject.transform, Vector2.zero, "");
        yield return null;
        empty.SendMessage("OnWidgetTooltip", true);
        StringAssert.Contains("Epic Sword", tip.tooltipLabel.text, "the tooltip of the item shown");
        Object.DestroyImmediate(tipObject);
        TestFonts.Destroy(font);
    }
}
}
