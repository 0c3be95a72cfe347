using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;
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

    // Every grade has its own multiplier and colour, and a grade outside the twelve counts as nothing and white; every
    // stat kind has its own description. Fresh templates and items start as the editor shows them.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator EachGradeAndKindHasItsOwnRow()
    {
        yield return null;
        float[] factors = { 0f, -1f, 0.25f, 0.9f, 1f, 1.1f, 1.25f, 1.5f, 1.75f, 2f, 2.5f, 3f };
        Color[] colors = {
            new Color(0.4f, 0.2f, 0.2f, 1f), new Color(1f, 0f, 0f, 1f), new Color(0.4f, 0.4f, 0.4f, 1f),
            new Color(0.7f, 0.7f, 0.7f, 1f), new Color(1f, 1f, 1f, 1f), new Color32(0xE0, 0xFF, 0xBE, 0xFF),
            new Color32(0x93, 0xD7, 0x49, 0xFF), new Color32(0x4E, 0xFF, 0x00, 0xFF),
            new Color32(0x00, 0xBA, 0xFF, 0xFF), new Color32(0x73, 0x76, 0xFD, 0xFF),
            new Color32(0x96, 0x00, 0xFF, 0xFF), new Color32(0xFF, 0x90, 0x00, 0xFF),
        };
        InvItemTemplate sword = catalog.templates[0];
        for (int grade = -1; grade <= 12; ++grade)
        {
            bool known = grade >= 0 && grade < 12;
            InvItem item = Item(sword, (InvItem.Quality)grade, 50);
            Assert.AreEqual(known ? factors[grade] : 0f, item.statFactor, "grade " + grade);
            Assert.AreEqual(known ? colors[grade] : Color.white, item.qualityColor, "grade " + grade);
        }

        string[] descriptions = {
            "Strength increases the damage of melee attacks", "Constitution increases health",
            "Agility increases the chance to dodge and to hit", "Intelligence increases mana and the power of spells",
            "Damage is added to every attack", "Crit raises the chance of a critical hit",
            "Armor lowers the damage taken",
            "Health is how much damage can be taken", "Mana pays for spells",
        };
        for (int kind = 0; kind < descriptions.Length; ++kind)
            Assert.AreEqual(descriptions[kind], InvStat.KindDescription((InvStat.StatKind)kind), "kind " + kind);
        Assert.IsNull(InvStat.KindDescription((InvStat.StatKind)(-1)));

        var blank = new InvItemTemplate();
        CollectionAssert.AreEqual(new object[] { 1, 50, Color.white, "", InvSlotKind.None, 0 },
                                  new object[] { blank.minLevel, blank.maxLevel, blank.tint, blank.iconSpriteName,
                                                 blank.slotKind, blank.stats.Count });
        var byId = new InvItem(65538);
        Assert.AreEqual(InvItem.Quality.Sturdy, byId.quality);
        Assert.AreEqual(1, byId.level);
        Assert.AreSame(sword, byId.template, "found by its full id");
        var early = new InvItem(1 << 16 | 9);
        Assert.IsNull(early.template);
        Assert.IsNull(early.displayName);
        Assert.IsEmpty(early.ComputeStats());
        InvItemTemplate later = Template(9, "Later", InvSlotKind.Boots);
        catalog.templates.Add(later);
        Assert.AreSame(later, early.template, "a missing template is looked for again");

        // Gains before losses whatever the kind; the damage-first order puts damage before armour.
        var stats = new List<InvStat> {
            new InvStat(InvStat.StatKind.Strength, InvStat.ApplyMode.Flat, -8),
            new InvStat(InvStat.StatKind.Mana, InvStat.ApplyMode.Flat, 5),
            new InvStat(InvStat.StatKind.Armor, InvStat.ApplyMode.Flat, 3),
            new InvStat(InvStat.StatKind.Damage, InvStat.ApplyMode.Flat, 2),
        };
        stats.Sort(InvStat.CompareFourFirst);
        CollectionAssert.AreEqual(new[] { "Damage", "Armor", "Mana", "Strength" },
                                  stats.ConvertAll(s => s.kind.ToString()));
        stats.Sort(InvStat.CompareSixFirst);
        CollectionAssert.AreEqual(new[] { "Armor", "Damage", "Mana", "Strength" },
                                  stats.ConvertAll(s => s.kind.ToString()));
    }

    // A catalog that comes or goes is seen at the next lookup. Lookups take the first match, keep the sign of the
    // catalog id, use all sixteen bits of a template id and compare names exactly.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator CatalogLookupsTakeTheFirstMatch()
    {
        yield return null;
        Assert.AreEqual(1, InvItemCatalog.all.Length);
        InvItemCatalog late = new GameObject("Late").AddComponent<InvItemCatalog>();
        late.catalogId = -1;
        late.templates.Add(Template(5, "First", InvSlotKind.Shield));
        late.templates.Add(Template(5, "Second", InvSlotKind.Shield));
        late.templates.Add(Template(0xFFFF, "Last", InvSlotKind.Shield));
        late.templates.Add(Template(7, "Twin", InvSlotKind.Shield));
        late.templates.Add(Template(8, "Twin", InvSlotKind.Shield));
        Assert.AreEqual("First", InvItemCatalog.FindTemplate(-1 << 16 | 5).itemName, "the first of two template 5s");
        Assert.AreEqual(-1 << 16 | 5, InvItemCatalog.GetFullId(late.templates[0]));
        Assert.AreEqual("Last", InvItemCatalog.FindTemplate(-1 << 16 | 0xFFFF).itemName);
        Assert.AreEqual(7, InvItemCatalog.FindTemplateByName("Twin").templateId);
        Assert.IsNull(InvItemCatalog.FindTemplateByName("sword"));

        InvItemCatalog twin = new GameObject("First").AddComponent<InvItemCatalog>();
        twin.catalogId = 1;
        InvItemCatalog[] all = InvItemCatalog.all;
        Assert.AreSame(System.Array.Find(all, c => c.catalogId == 1), InvItemCatalog.GetCatalog(1));
        late.gameObject.SetActive(false);
        Assert.IsNull(InvItemCatalog.GetCatalog(-1), "a catalog switched off is left out");
        Object.DestroyImmediate(late.gameObject);
        Object.DestroyImmediate(twin.gameObject);
    }

    // An item goes only into its own kind's slot and shows on the mount point of that kind, tinted, placed at the
    // point as it is; the same prefab stays shown, another replaces it and nothing removes it. A slot kind beyond the
    // eight from stored data is refused, and so is the no-slot kind, with a warning; items without a template stay out.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AnOutfitWearsItemsInTheirSlots()
    {
        var heard = new List<string>();
        Application.RegisterLogCallback((message, stack, type) => heard.Add(type + ": " + message));
        try
        {
            yield return null;
            var body = new GameObject("Body");
            InvOutfit outfit = body.AddComponent<InvOutfit>();
            var hand = new GameObject("Hand");
            hand.transform.parent = body.transform;
            hand.transform.localPosition = new Vector3(3f, 0f, 0f);
            hand.transform.localRotation = Quaternion.Euler(0f, 0f, 90f);
            hand.transform.localScale = new Vector3(2f, 2f, 2f);
            InvMountPoint point = hand.AddComponent<InvMountPoint>();
            point.slotKind = InvSlotKind.Weapon;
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
            Assert.IsFalse(outfit.HasEquipped(Item(sword, InvItem.Quality.Sturdy, 10)), "another item of the template");
            Assert.IsTrue(outfit.HasEquippedKind(InvSlotKind.Weapon));
            Assert.IsFalse(outfit.HasEquippedKind(InvSlotKind.Trinket));
            Transform worn = hand.transform.GetChild(0);
            Assert.AreEqual(new Vector3(3f, 0f, 0f), worn.position, "on the mount point");
            Assert.AreEqual(Quaternion.identity, worn.localRotation);
            Assert.AreEqual(Vector3.one, worn.localScale);
            Assert.AreEqual(Color.green, worn.GetComponent<Renderer>().material.color);
            InvItem second = Item(sword, InvItem.Quality.Epic, 10);
            Assert.AreSame(first, outfit.Equip(second));
            Assert.AreSame(worn.gameObject, point.instance, "the same prefab stays shown");
            Assert.AreSame(second, outfit.Unequip(second));
            Assert.IsNull(outfit.GetItem(InvSlotKind.Weapon));
            Assert.IsNull(point.instance, "nothing shown for no item");

            InvItemTemplate axe = Template(4, "Axe", InvSlotKind.Weapon);
            axe.wornPrefab = GameObject.CreatePrimitive(PrimitiveType.Sphere);
            catalog.templates.Add(axe);
            outfit.Equip(first);
            InvItem axeItem = Item(axe, InvItem.Quality.Sturdy, 10);
            Assert.AreSame(first, outfit.Equip(axeItem));
            yield return null;
            Assert.AreEqual(1, hand.transform.childCount, "the sword's object went when the axe came");
            Assert.AreSame(axeItem, outfit.UnequipKind(InvSlotKind.Weapon));

            Assert.AreSame(plate, outfit.Replace((InvSlotKind)9, plate), "no ninth slot");
            Assert.IsNull(outfit.GetItem((InvSlotKind)9));
            Assert.IsNull(outfit.GetItem((InvSlotKind)(-3)));
            Assert.AreSame(plate, outfit.Replace(InvSlotKind.None, plate), "no slot of no kind");
            var lost = new InvItem(12345);
            Assert.AreSame(lost, outfit.Equip(lost));
            Assert.AreSame(lost, outfit.Unequip(lost));
            Assert.AreEqual(2, heard.FindAll(line => line.StartsWith("Warning")).Count,
                            string.Join("\n", heard.ToArray()));
            StringAssert.Contains("Sturdy Plate", heard.Find(line => line.StartsWith("Warning")));
            StringAssert.Contains("12345", heard.FindLast(line => line.StartsWith("Warning")));
        }
        finally
        {
            Application.RegisterLogCallback(null);
        }
    }

    // The starting gear dresses its own object, adding an outfit, with items at levels in their templates' ranges,
    // warns of an unknown id and goes. The random gear button equips an item of the first catalog whose id is its
    // index.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator GearComponentsDressAnOutfit()
    {
        var heard = new List<string>();
        Application.RegisterLogCallback((message, stack, type) => heard.Add(type + ": " + message));
        try
        {
            yield return null;
            catalog.templates[0].minLevel = 50;
            catalog.templates[0].maxLevel = 50;
            var hero = new GameObject("Hero");
            InvStartingGear gear = hero.AddComponent<InvStartingGear>();
            gear.fullTemplateIds = new[] { 65538, 12345 };
            yield return null;
            InvOutfit outfit = hero.GetComponent<InvOutfit>();
            Assert.IsNotNull(outfit, "an outfit added");
            InvItem worn = outfit.GetItem(InvSlotKind.Weapon);
            Assert.AreEqual(65538, worn.templateId);
            Assert.AreEqual(50, worn.level);
            Assert.IsTrue(gear == null, "the starting gear goes once done");
            Assert.IsTrue(heard.Exists(line => line.StartsWith("Warning") && line.Contains("12345")),
                          string.Join("\n", heard.ToArray()));

            var button = new GameObject("Random gear");
            InvRandomGear random = button.AddComponent<InvRandomGear>();
            button.SendMessage("OnWidgetClick");
            random.outfit = outfit;
            for (int click = 0; click < 40; ++click)
                button.SendMessage("OnWidgetClick");
            Assert.AreEqual(0, outfit.GetItem(InvSlotKind.Weapon).templateId, "the sword, first in the list");
            Assert.AreEqual(1, outfit.GetItem(InvSlotKind.Body).templateId, "the plate, second");
            Assert.AreEqual(50, outfit.GetItem(InvSlotKind.Weapon).level);

            // Over many draws every grade comes up, and both ends of a level range.
            catalog.templates[0].minLevel = 49;
            catalog.templates[1].minLevel = 49;
            catalog.templates[1].maxLevel = 50;
            var crowd = new List<GameObject>();
            for (int i = 0; i < 300; ++i)
            {
                var member = new GameObject("Member");
                member.AddComponent<InvStartingGear>().fullTemplateIds = new[] { 65538 };
                crowd.Add(member);
            }
            yield return null;
            var grades = new HashSet<InvItem.Quality>();
            var levels = new HashSet<int>();
            foreach (GameObject member in crowd)
            {
                InvItem item = member.GetComponent<InvOutfit>().GetItem(InvSlotKind.Weapon);
                grades.Add(item.quality);
                levels.Add(item.level);
                Object.DestroyImmediate(member);
            }
            Assert.AreEqual(12, grades.Count, "the starting gear's grades");
            CollectionAssert.AreEquivalent(new[] { 49, 50 }, levels, "the starting gear's levels");
            grades.Clear();
            levels.Clear();
            for (int click = 0; click < 300; ++click)
            {
                InvItem weapon = outfit.GetItem(InvSlotKind.Weapon);
                button.SendMessage("OnWidgetClick");
                InvItem item = outfit.GetItem(InvSlotKind.Weapon) != weapon ? outfit.GetItem(InvSlotKind.Weapon)
                                                                            : outfit.GetItem(InvSlotKind.Body);
                grades.Add(item.quality);
                levels.Add(item.level);
            }
            Assert.AreEqual(12, grades.Count, "the random gear's grades");
            CollectionAssert.AreEquivalent(new[] { 49, 50 }, levels, "the random gear's levels");
            Object.DestroyImmediate(hero);
            Object.DestroyImmediate(button);
        }
        finally
        {
            Application.RegisterLogCallback(null);
        }
    }

    // What each move of an item sounds like: each clip is a constant level, and the mix is read back as the levels
    // heard in turn.
    static AudioClip Level(string name, float level)
    {
        AudioClip clip = AudioClip.Create(name, 441, 2, 44100, false, false);
        var data = new float[441 * 2];
        for (int i = 0; i < data.Length; ++i)
            data[i] = level;
        clip.SetData(data, 0);
        return clip;
    }

    static List<string> Heard(string path, float unit)
    {
        byte[] bytes = File.ReadAllBytes(path);
        var heard = new List<string>();
        for (int at = 12; at + 8 <= bytes.Length;)
        {
            int size = System.BitConverter.ToInt32(bytes, at + 4);
            if (Encoding.ASCII.GetString(bytes, at, 4) == "data")
            {
                float last = 0f;
                for (int i = at + 8; i + 4 <= System.Math.Min(bytes.Length, at + 8 + size); i += 8)
                {
                    float sample = System.BitConverter.ToSingle(bytes, i);
                    if (sample != 0f && last == 0f)
                    {
                        int level = System.Math.Min(3, Mathf.RoundToInt(sample / unit));
                        heard.Add(new[] { "?", "pick", "place", "reject" }[level]);
                    }
                    last = sample;
                }
                break;
            }
            at += 8 + size;
        }
        return heard;
    }

    // A slot with no bag or no outfit refuses what is carried; a full slot swaps; an empty one takes it; each move has
    // its sound. A drag picks the item up and its drop puts it down. The pointer icon shows the carried item's sprite
    // and its own again when nothing is carried; a slot's icon shows its item's sprite at the sprite's size.
    [PlayTest(MaxFrames = 48)]
    public IEnumerator DragsSwapsAndRefusalsEachSoundTheirOwn()
    {
        UIImageAtlas atlas = SpritePage.Make();
        InvItemTemplate sword = catalog.templates[0];
        sword.iconAtlas = atlas;
        sword.iconSpriteName = "Frame";
        InvItemTemplate plate = catalog.templates[1];
        plate.iconAtlas = atlas;
        plate.iconSpriteName = "Tile";
        AudioClip pick = Level("Pick", 0.1f);
        AudioClip place = Level("Place", 0.2f);
        AudioClip reject = Level("Reject", 0.3f);
        UIInvBag bag = new GameObject("Bag").AddComponent<UIInvBag>();
        bag.capacity = 3;
        var slots = new List<UIInvSlot>();
        foreach (object[] cell in new[] { new object[] { "A", -20f, 0f }, new object[] { "B", 0f, 0f },
                                          new object[] { "C", 20f, 0f }, new object[] { "Loose", 0f, 20f },
                                          new object[] { "Bare", 20f, 20f } })
        {
            TestQuad quad = scene.AddButton((string)cell[0], new Vector2((float)cell[1], (float)cell[2]),
                                            new Vector2(10f, 10f), Color.white, 1);
            UIInvSlot slot;
            if ((string)cell[0] == "Bare")
            {
                slot = quad.gameObject.AddComponent<UIInvOutfitSlot>();
                ((UIInvOutfitSlot)slot).slotKind = InvSlotKind.Weapon;
            }
            else
            {
                UIInvBagSlot bagSlot = quad.gameObject.AddComponent<UIInvBagSlot>();
                bagSlot.bag = (string)cell[0] == "Loose" ? null : bag;
                bagSlot.index = slots.Count;
                slot = bagSlot;
            }
            slot.pickSound = pick;
            slot.placeSound = place;
            slot.rejectSound = reject;
            slots.Add(slot);
        }
        UISpriteWidget icon = SpritePage.AddSprite<UISpriteWidget>(scene.stage, atlas, "Solid", new Vector2(-20f, -20f),
                                                                   new Vector2(3f, 3f));
        slots[0].icon = icon;
        UISpriteWidget carried = SpritePage.AddSprite<UISpriteWidget>(scene.stage, atlas, "Solid", Vector2.zero,
                                                                      new Vector2(8f, 8f));
        UIPointerIcon pointer = carried.gameObject.AddComponent<UIPointerIcon>();
        InvItem epic = Item(sword, InvItem.Quality.Epic, 5);
        InvItem worn = Item(plate, InvItem.Quality.Sturdy, 5);
        bag.Replace(0, epic);
        bag.Replace(1, worn);
        string path = Path.Combine(Path.GetTempPath(), "inventory-" + System.Guid.NewGuid().ToString("N") + ".wav");
        yield return null;
        Assert.AreSame(scene.stage.camera, pointer.eventCamera, "the camera that draws the icon's layer");
        Assert.AreEqual(100, carried.depth);
        Assert.IsTrue(icon.enabled);
        Assert.AreEqual("Frame", icon.spriteName, "the item's sprite");
        Assert.AreEqual(new Vector3(12f, 12f, 1f), icon.cachedTransform.localScale, "at the sprite's size");
        Assert.IsTrue(Play.RecordSound(path));

        foreach (object frame in ToggleTests.Tap(-20f, 0f))
            yield return frame;
        Assert.AreSame(epic, UIInvSlot.carriedItem);
        Assert.AreEqual("Frame", carried.spriteName, "the pointer shows the carried item");
        Assert.AreEqual(new Vector2(-20f, 0f), (Vector2)carried.cachedTransform.localPosition, "under the pointer");
        Assert.AreEqual(new Vector3(12f, 12f, 1f), carried.cachedTransform.localScale, "at the sprite's size");
        yield return null;
        Assert.IsFalse(icon.enabled, "an empty slot shows no icon");
        foreach (object frame in ToggleTests.Tap(0f, 20f))
            yield return frame;
        foreach (object frame in ToggleTests.Tap(20f, 20f))
            yield return frame;
        Assert.AreSame(epic, UIInvSlot.carriedItem, "no bag and no outfit take nothing");
        foreach (object frame in ToggleTests.Tap(0f, 0f))
            yield return frame;
        Assert.AreSame(worn, UIInvSlot.carriedItem, "swapped");
        Assert.AreSame(epic, bag.GetItem(1));
        Assert.AreEqual("Tile", carried.spriteName);
        foreach (object frame in ToggleTests.Tap(20f, 0f))
            yield return frame;
        Assert.IsNull(UIInvSlot.carriedItem);
        Assert.AreSame(worn, bag.GetItem(2));
        Assert.AreEqual("Solid", carried.spriteName, "the pointer's own sprite once nothing is carried");
        Assert.AreSame(atlas, carried.atlas);

        // Dragged from B out past the drag distance, back and let go on A.
        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        EventStage.Move(1, 0f, 0f, 60f, 0f);
        yield return null;
        Assert.AreSame(epic, UIInvSlot.carriedItem, "picked up by the drag");
        var edgeOfView = new Vector3(1f, Input.mousePosition.y / Screen.height, 0f);
        Vector3 edge = scene.stage.camera.ViewportToWorldPoint(edgeOfView);
        Assert.AreEqual(edge.x, carried.cachedTransform.position.x, 1e-4f, "held at the screen's edge");
        EventStage.Move(1, 60f, 0f, -20f, 0f);
        yield return null;
        EventStage.Touch(1, TouchPhase.Ended, -20f, 0f);
        yield return null;
        yield return null;
        Assert.IsNull(UIInvSlot.carriedItem, "dropped");
        Assert.AreSame(epic, bag.GetItem(0));
        Assert.IsNull(bag.GetItem(1));
        Assert.IsNull(bag.GetItem(3), "beyond the bag");
        pointer.eventCamera = null;
        yield return null;
        Vector3 mouse = Input.mousePosition;
        Assert.AreEqual(new Vector2(mouse.x - Screen.width * 0.5f, mouse.y - Screen.height * 0.5f),
                        (Vector2)carried.cachedTransform.localPosition, "without a camera, from the screen's centre");
        Play.RecordSound("/dev/null");
        CollectionAssert.AreEqual(new[] { "pick", "reject", "reject", "pick", "place", "pick", "place" },
                                  Heard(path, 0.1f * UIKitTools.effectsVolume));
        File.Delete(path);
        Object.DestroyImmediate(carried.gameObject);
        SpritePage.Destroy(atlas);
    }

    // On a screen wider than high: with a camera the icon goes to the camera's point at the pointer's place across
    // and up the screen; without one, its local position is the pointer's offset from the screen's centre.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator ThePointerIconFollowsThePointerOnAWideScreen()
    {
        scene.Close();
        OffscreenDevice.Open(96, 48);
        UIImageAtlas atlas = SpritePage.Make();
        var holder = new GameObject("Pointer icon");
        holder.transform.localScale = new Vector3(8f, 8f, 1f);
        UISpriteWidget sprite = holder.AddComponent<UISpriteWidget>();
        sprite.atlas = atlas;
        sprite.spriteName = "Solid";
        UIPointerIcon pointer = holder.AddComponent<UIPointerIcon>();
        var eye = new GameObject("Wide eye", typeof(Camera));
        eye.transform.position = new Vector3(0f, 0f, -10f);
        eye.camera.orthographic = true;
        eye.camera.orthographicSize = 1f;
        pointer.eventCamera = eye.camera;
        // A quarter across and three quarters up; touches count down from the top of a device 960 pixels high.
        Device.Touch(1, TouchPhase.Began, 24f, 960f - 36f);
        yield return null;
        yield return null;
        Assert.AreEqual((Vector2)eye.camera.ViewportToWorldPoint(new Vector3(0.25f, 0.75f, 0f)),
                        (Vector2)holder.transform.position);
        holder.transform.position = new Vector3(5f, 5f, 0f);
        UIPointerIcon.Show(atlas, "Tile");
        Assert.AreEqual((Vector2)eye.camera.ViewportToWorldPoint(new Vector3(0.25f, 0.75f, 0f)),
                        (Vector2)holder.transform.position, "placed at once when shown");
        Assert.AreEqual(new Vector3(4f, 4f, 1f), holder.transform.localScale, "at the sprite's size");
        pointer.eventCamera = null;
        yield return null;
        Assert.AreEqual(new Vector2(24f - 48f, 36f - 24f), (Vector2)holder.transform.localPosition);
        Device.Touch(1, TouchPhase.Ended, 24f, 960f - 36f);
        yield return null;
        Object.DestroyImmediate(holder);
        Object.DestroyImmediate(eye);
        SpritePage.Destroy(atlas);
        OffscreenDevice.Close();
        scene = EventStage.Open();
    }

    // A bag of 8 in 4 x 4 cells builds two rows; a tap on a full slot picks its item up, a tap on an empty one puts it
    // down; an outfit slot of the wrong kind refuses it, which keeps it carried.
    [PlayTest(MaxFrames = 16)]
    public IEnumerator TapsCarryItemsBetweenSlots()
    {
        Play.CaptureLog();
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
        var bareObject = new GameObject("Bare bag");
        UIInvBag bare = bareObject.AddComponent<UIInvBag>();
        bare.background = WidgetStage.AddQuad("Bare back", scene.material, Vector2.zero, Vector2.one, Color.black, 0,
                                              bareObject.transform);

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
        catalog.templates[0].description = "Keen";
        catalog.templates[0].stats.Add(new InvStat(InvStat.StatKind.Crit, InvStat.ApplyMode.Flat, 40));
        catalog.templates[0].stats.Add(new InvStat(InvStat.StatKind.Crit, InvStat.ApplyMode.Flat, -40));
        bag.Replace(0, epic);
        UIBitmapFont font = TestFonts.MakeBlockFont();
        fullSlot.caption = TestFonts.AddLabel(font, full.transform, Vector2.zero, "Empty");
        yield return null;
        Assert.AreEqual(epic.displayName, fullSlot.caption.text);
        Assert.AreEqual(9, bagObject.transform.childCount, "the background and 8 slots");
        Assert.AreEqual(new Vector3(532f, 276f, 0f), big.background.transform.localScale);
        Assert.AreEqual(new Vector3(458f, -202f, 0f), bagObject.transform.GetChild(8).localPosition, "the 8th cell");
        UIInvBagSlot eighth = bagObject.transform.GetChild(8).GetComponent<UIInvBagSlot>();
        Assert.AreSame(big, eighth.bag);
        Assert.AreEqual(7, eighth.index);
        Assert.AreEqual(1, bareObject.transform.childCount, "no slot prefab, no slots");
        CollectionAssert.IsEmpty(Play.LoggedMessages(), "and no complaint");
        Assert.AreEqual(Vector3.one, bare.background.transform.localScale);
        Assert.AreEqual(epic.qualityColor, full.color, "the slot shows the item's quality");

        foreach (object frame in ToggleTests.Tap(-20f, 0f))
            yield return frame;
        Assert.AreSame(epic, UIInvSlot.carriedItem);
        Assert.IsNull(bag.GetItem(0));
        yield return null;
        Assert.AreEqual("Empty", fullSlot.caption.text,
                        "an emptied slot shows its empty caption, not the last item's name");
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
        StringAssert.EndsWith("Keen", tip.tooltipLabel.text, "the description last");
        StringAssert.DoesNotContain("Crit", tip.tooltipLabel.text, "a gain and a loss that cancel are left out");
        tip.tooltipLabel.text = "";
        empty.SendMessage("OnWidgetTooltip", false);
        Assert.AreEqual("", tip.tooltipLabel.text, "hiding shows no text");
        Object.DestroyImmediate(tipObject);
        TestFonts.Destroy(font);
    }
}
}
