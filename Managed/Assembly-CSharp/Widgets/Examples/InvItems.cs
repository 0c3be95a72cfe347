using System;
using System.Collections.Generic;
using VeltoEngine;

// The equipment slots an item can be worn in; None is no slot.
public enum InvSlotKind
{
    None = 0,
    Weapon = 1,
    Shield = 2,
    Body = 3,
    Shoulders = 4,
    Bracers = 5,
    Boots = 6,
    Trinket = 7,
    Helmet = 8,
}

// One stat of an item: a kind, flat or a percentage, and an amount.
[Serializable]
public class InvStat
{
    public enum StatKind
    {
        Strength = 0,
        Constitution = 1,
        Agility = 2,
        Intelligence = 3,
        Damage = 4,
        Crit = 5,
        Armor = 6,
        Health = 7,
        Mana = 8,
    }

    public enum ApplyMode
    {
        Flat = 0,
        Percent = 1,
    }

    static readonly string[] kDescriptions = {
        "Strength increases the damage of melee attacks",
        "Constitution increases health",
        "Agility increases the chance to dodge and to hit",
        "Intelligence increases mana and the power of spells",
        "Damage is added to every attack",
        "Crit raises the chance of a critical hit",
        "Armor lowers the damage taken",
        "Health is how much damage can be taken",
        "Mana pays for spells",
    };

    public StatKind kind;
    public ApplyMode mode;
    public int amount;

    public InvStat()
    {
    }

    public InvStat(StatKind kind, ApplyMode mode, int amount)
    {
        this.kind = kind;
        this.mode = mode;
        this.amount = amount;
    }

    public static string KindName(StatKind kind)
    {
        return kind.ToString();
    }

    public static string KindDescription(StatKind kind)
    {
        int index = (int)kind;
        return index >= 0 && index < kDescriptions.Length ? kDescriptions[index] : null;
    }

    static int Score(InvStat stat, StatKind first, StatKind second)
    {
        int score = (int)stat.kind;
        if (stat.kind == first)
            score -= 10000;
        else if (stat.kind == second)
            score -= 5000;
        if (stat.amount < 0)
            score += 1000;
        if (stat.mode == ApplyMode.Percent)
            score += 100;
        return score;
    }

    // Armor first, then damage, then by kind; losses after gains, percentages after flat amounts.
    public static int CompareSixFirst(InvStat a, InvStat b)
    {
        return Score(a, StatKind.Armor, StatKind.Damage).CompareTo(Score(b, StatKind.Armor, StatKind.Damage));
    }

    // Damage first, then armor.
    public static int CompareFourFirst(InvStat a, InvStat b)
    {
        return Score(a, StatKind.Damage, StatKind.Armor).CompareTo(Score(b, StatKind.Damage, StatKind.Armor));
    }
}

// What every item made from it shares: name, stats at grade 4 and level 50, slot, look.
[Serializable]
public class InvItemTemplate
{
    public string itemName;
    public string description;
    public List<InvStat> stats = new List<InvStat>();
    public GameObject wornPrefab;
    public UIImageAtlas iconAtlas;
    public string iconSpriteName = "";
    public int templateId;
    public InvSlotKind slotKind = InvSlotKind.None;
    public int minLevel = 1;
    public int maxLevel = 50;
    public Color tint = Color.white;
}

// An owned item: a template (catalog id and template id in one number), a quality grade and a level that scale the
// template's stats.
[Serializable]
public class InvItem
{
    public enum Quality
    {
        Broken = 0,
        Cursed = 1,
        Damaged = 2,
        Worn = 3,
        Sturdy = 4,
        Polished = 5,
        Improved = 6,
        Crafted = 7,
        Superior = 8,
        Enchanted = 9,
        Epic = 10,
        Legendary = 11,
    }

    const string kNameSeparator = " ";
    static readonly float[] kQualityFactors = { 0f, -1f, 0.25f, 0.9f, 1f, 1.1f, 1.25f, 1.5f, 1.75f, 2f, 2.5f, 3f };
    static readonly Color[] kQualityColors = {
        new Color(0.4f, 0.2f, 0.2f, 1f), Color.red, new Color(0.4f, 0.4f, 0.4f, 1f), new Color(0.7f, 0.7f, 0.7f, 1f),
        Color.white, new Color32(0xE0, 0xFF, 0xBE, 0xFF), new Color32(0x93, 0xD7, 0x49, 0xFF),
        new Color32(0x4E, 0xFF, 0x00, 0xFF), new Color32(0x00, 0xBA, 0xFF, 0xFF), new Color32(0x73, 0x76, 0xFD, 0xFF),
        new Color32(0x96, 0x00, 0xFF, 0xFF), new Color32(0xFF, 0x90, 0x00, 0xFF),
    };

    [SerializeField] int itemTemplateId;
    public Quality quality = Quality.Sturdy;
    public int level = 1;
    [NonSerialized] InvItemTemplate cachedTemplate;

    public InvItem(int fullId)
    {
        itemTemplateId = fullId;
    }

    public InvItem(int fullId, InvItemTemplate template)
    {
        itemTemplateId = fullId;
        cachedTemplate = template;
    }

    public int templateId
    {
        get { return itemTemplateId; }
    }

    // Looked up again while missing.
    public InvItemTemplate template
    {
        get
        {
            if (cachedTemplate == null)
                cachedTemplate = InvItemCatalog.FindTemplate(itemTemplateId);
            return cachedTemplate;
        }
    }

    public string displayName
    {
        get
        {
            InvItemTemplate t = template;
            return t == null ? null : quality + kNameSeparator + t.itemName;
        }
    }

    public float statFactor
    {
        get
        {
            int grade = (int)quality;
            float q = grade >= 0 && grade < kQualityFactors.Length ? kQualityFactors[grade] : 0f;
            float l = level / 50f;
            return q * Mathf.Lerp(l, l * l, 0.5f);
        }
    }

    public Color qualityColor
    {
        get
        {
            int grade = (int)quality;
            return grade >= 0 && grade < kQualityColors.Length ? kQualityColors[grade] : Color.white;
        }
    }

    // Scaled, merged by kind and mode, in the order CompareSixFirst gives.
    public List<InvStat> ComputeStats()
    {
        var stats = new List<InvStat>();
        InvItemTemplate t = template;
        if (t == null)
            return stats;
        float factor = statFactor;
        foreach (InvStat stat in t.stats)
        {
            if (stat == null)
                continue;
            int amount = Mathf.RoundToInt(factor * stat.amount);
            if (amount == 0)
                continue;
            InvStat same = stats.Find(s => s.kind == stat.kind && s.mode == stat.mode);
            if (same != null)
                same.amount += amount;
            else
                stats.Add(new InvStat(stat.kind, stat.mode, amount));
        }
        stats.Sort(InvStat.CompareSixFirst);
        return stats;
    }
}

// A numbered group of item templates. Every catalog loaded is found through `all`.
public class InvItemCatalog : MonoBehaviour
{
    static InvItemCatalog[] cachedCatalogs = new InvItemCatalog[0];
    static bool catalogsDirty = true;

    public int catalogId;
    public List<InvItemTemplate> templates = new List<InvItemTemplate>();
    // Where an editor picks the templates' icons; nothing reads it at run time.
    public UIImageAtlas editorAtlas;

    public static InvItemCatalog[] all
    {
        get
        {
            if (catalogsDirty)
            {
                catalogsDirty = false;
                cachedCatalogs = UIKitTools.FindAllOfType<InvItemCatalog>();
            }
            return cachedCatalogs;
        }
    }

    protected virtual void OnEnable()
    {
        catalogsDirty = true;
    }

    protected virtual void OnDisable()
    {
        catalogsDirty = true;
    }

    public InvItemTemplate GetTemplate(int id)
    {
        foreach (InvItemTemplate t in templates)
        {
            if (t != null && t.templateId == id)
                return t;
        }
        return null;
    }

    public static InvItemCatalog GetCatalog(int id)
    {
        foreach (InvItemCatalog catalog in all)
        {
            if (catalog != null && catalog.catalogId == id)
                return catalog;
        }
        return null;
    }

    public static InvItemTemplate FindTemplate(int fullId)
    {
        InvItemCatalog catalog = GetCatalog(fullId >> 16);
        return catalog != null ? catalog.GetTemplate(fullId & 0xFFFF) : null;
    }

    public static InvItemTemplate FindTemplateByName(string name)
    {
        foreach (InvItemCatalog catalog in all)
        {
            if (catalog == null)
                continue;
            foreach (InvItemTemplate t in catalog.templates)
            {
                if (t != null && string.Equals(t.itemName, name, StringComparison.Ordinal))
                    return t;
            }
        }
        return null;
    }

    public static int GetFullId(InvItemTemplate template)
    {
        foreach (InvItemCatalog catalog in all)
        {
            if (catalog != null && catalog.templates.Contains(template))
                return (catalog.catalogId << 16) | template.templateId;
        }
        return -1;
    }
}
