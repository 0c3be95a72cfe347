using System.Collections.Generic;
using VeltoEngine;

// What a character wears: one item for each of the eight slot kinds, shown on the mount points below the outfit's
// object.
public class InvOutfit : MonoBehaviour
{
    const int kSlotCount = 8;
    const string kNoSlotWarning = "An item without a slot cannot be worn: ";
    const string kNoSlotWarningEnd = " stays where it is";
    const string kNoTemplateWarning = "No item template has the id ";

    InvItem[] equipped;
    InvMountPoint[] mountPoints;

    public InvItem[] equippedItems
    {
        get { return equipped; }
    }

    // The item put into the slot of that kind, and the one it replaced; a refused item comes back.
    public InvItem Replace(InvSlotKind kind, InvItem item)
    {
        InvItemTemplate t = item != null ? item.template : null;
        if (kind == InvSlotKind.None)
        {
            if (item != null)
                DebugLog.LogWarning(kNoSlotWarning + item.displayName + kNoSlotWarningEnd);
            return item;
        }
        // Kinds beyond the eight come from stored data only; no slot holds them.
        if ((int)kind < 1 || (int)kind > kSlotCount)
            return item;
        if (t != null && t.slotKind != kind)
            return item;
        if (equipped == null)
            equipped = new InvItem[kSlotCount];
        int index = (int)kind - 1;
        InvItem previous = equipped[index];
        equipped[index] = item;
        if (mountPoints == null)
            mountPoints = GetComponentsInChildren<InvMountPoint>();
        foreach (InvMountPoint point in mountPoints)
        {
            if (point == null || point.slotKind != kind)
                continue;
            GameObject shown = point.Attach(t != null ? t.wornPrefab : null);
            Renderer renderer = shown != null ? shown.GetComponent<Renderer>() : null;
            if (t != null && renderer != null)
                renderer.material.color = t.tint;
        }
        return previous;
    }

    public InvItem Equip(InvItem item)
    {
        if (item == null)
            return null;
        InvItemTemplate t = item.template;
        if (t == null)
        {
            DebugLog.LogWarning(kNoTemplateWarning + item.templateId);
            return item;
        }
        return Replace(t.slotKind, item);
    }

    public InvItem Unequip(InvItem item)
    {
        if (item == null)
            return null;
        InvItemTemplate t = item.template;
        return t != null ? Replace(t.slotKind, null) : item;
    }

    public InvItem UnequipKind(InvSlotKind kind)
    {
        return Replace(kind, null);
    }

    public bool HasEquipped(InvItem item)
    {
        if (equipped == null)
            return false;
        foreach (InvItem worn in equipped)
        {
            if (worn != null && worn == item)
                return true;
        }
        return false;
    }

    public bool HasEquippedKind(InvSlotKind kind)
    {
        if (equipped == null)
            return false;
        foreach (InvItem worn in equipped)
        {
            if (worn != null && worn.template != null && worn.template.slotKind == kind)
                return true;
        }
        return false;
    }

    public InvItem GetItem(InvSlotKind kind)
    {
        int index = (int)kind - 1;
        if (kind == InvSlotKind.None || equipped == null || index < 0 || index >= equipped.Length)
            return null;
        return equipped[index];
    }
}

// Where an outfit shows the worn object of one slot kind.
public class InvMountPoint : MonoBehaviour
{
    public InvSlotKind slotKind = InvSlotKind.None;
    public GameObject shownPrefab;
    public GameObject instance;

    public GameObject Attach(GameObject prefab)
    {
        if (prefab == shownPrefab)
            return instance;
        shownPrefab = prefab;
        if (instance != null)
            UIKitTools.Destroy(instance);
        instance = null;
        if (prefab == null)
            return null;
        Transform t = transform;
        instance = Object.Instantiate(prefab, t.position, t.rotation) as GameObject;
        if (instance == null)
            return null;
        Transform shown = instance.transform;
        shown.parent = t;
        shown.localPosition = Vector3.zero;
        shown.localRotation = Quaternion.identity;
        shown.localScale = Vector3.one;
        return instance;
    }
}

// Puts the items of its ids on the outfit of its object at start, each of a random grade and level, and then goes.
public class InvStartingGear : MonoBehaviour
{
    const string kMissingWarning = "No item template has the id ";
    const int kGradeCount = 12;

    public int[] fullTemplateIds;

    protected virtual void Start()
    {
        if (fullTemplateIds != null && fullTemplateIds.Length > 0)
        {
            InvOutfit outfit = GetComponent<InvOutfit>();
            if (outfit == null)
                outfit = gameObject.AddComponent<InvOutfit>();
            foreach (int id in fullTemplateIds)
            {
                InvItemTemplate t = InvItemCatalog.FindTemplate(id);
                if (t == null)
                {
                    DebugLog.LogWarning(kMissingWarning + id);
                    continue;
                }
                var item = new InvItem(id, t);
                item.quality = (InvItem.Quality)Random.Range(0, kGradeCount);
                item.level = UIKitTools.RandomRange(t.minLevel, t.maxLevel);
                outfit.Equip(item);
            }
        }
        Destroy(this);
    }
}

// A button that puts a random item of the first catalog on an outfit when clicked.
public class InvRandomGear : MonoBehaviour
{
    const int kGradeCount = 12;

    public InvOutfit outfit;

    protected virtual void OnWidgetClick()
    {
        InvItemCatalog[] catalogs = InvItemCatalog.all;
        if (outfit == null || catalogs.Length == 0 || catalogs[0] == null || catalogs[0].templates.Count == 0)
            return;
        List<InvItemTemplate> templates = catalogs[0].templates;
        int i = Random.Range(0, templates.Count);
        InvItemTemplate t = templates[i];
        if (t == null)
            return;
        var item = new InvItem(i, t);
        item.quality = (InvItem.Quality)Random.Range(0, kGradeCount);
        item.level = UIKitTools.RandomRange(t.minLevel, t.maxLevel);
        outfit.Equip(item);
    }
}
