using System.Collections.Generic;
using System.Text;
using VeltoEngine;

// A slot that shows an item and lets the pointer pick it up, put one down or swap them; the item carried between
// slots is shared by all of them. Subclasses say where the slot's item lives.
public abstract class UIInvSlot : MonoBehaviour
{
    const string kStatGain = "[00FF00]+";
    const string kStatLoss = "[FF0000]";
    const string kPercent = "%";
    const string kSeparator = ", ";
    const string kLineEnd = "[-]\n";
    const string kLevelText = "Level ";
    const string kColorEnd = "[-]\n";
    const string kDescriptionLead = "\n[FFFFFF]";

    // The item the pointer carries; it is in no slot meanwhile.
    public static InvItem carriedItem;

    public UISpriteWidget icon;
    public UIWidget background;
    public UITextWidget caption;
    public AudioClip pickSound;
    public AudioClip placeSound;
    public AudioClip rejectSound;
    public string emptyCaption = "";

    InvItem shownItem;
    // The empty caption is taken from the label once: later its text is an item's name.
    [System.NonSerialized] bool emptyCaptionTaken;

    // Puts the item in and hands back what was there (the item itself when refused).
    protected abstract InvItem Swap(InvItem item);

    protected abstract InvItem slotItem { get; }

    protected virtual void OnWidgetClick()
    {
        if (carriedItem == null)
        {
            if (slotItem == null)
                return;
            carriedItem = Swap(null);
            if (carriedItem != null)
                UIKitTools.PlaySoundDefault(pickSound);
            RefreshPointerIcon();
            return;
        }
        OnWidgetDrop(null);
    }

    protected virtual void OnWidgetDrag(Vector2 delta)
    {
        if (carriedItem != null || slotItem == null)
            return;
        if (UICamera.activePointer != null)
            UICamera.activePointer.clickMode = UIClickMode.UnlessMoved;
        carriedItem = Swap(null);
        UIKitTools.PlaySoundDefault(pickSound);
        RefreshPointerIcon();
    }

    protected virtual void OnWidgetDrop(GameObject dropped)
    {
        InvItem returned = Swap(carriedItem);
        if (returned == carriedItem)
            UIKitTools.PlaySoundDefault(rejectSound);
        else if (returned == null)
            UIKitTools.PlaySoundDefault(placeSound);
        else
            UIKitTools.PlaySoundDefault(pickSound);
        carriedItem = returned;
        RefreshPointerIcon();
    }

    void RefreshPointerIcon()
    {
        InvItemTemplate t = carriedItem != null ? carriedItem.template : null;
        if (t != null)
            UIPointerIcon.Show(t.iconAtlas, t.iconSpriteName);
        else
            UIPointerIcon.Clear();
    }

    protected virtual void Update()
    {
        InvItem item = slotItem;
        if (item == shownItem)
            return;
        shownItem = item;
        InvItemTemplate t = item != null ? item.template : null;
        if (caption != null)
        {
            if (!emptyCaptionTaken && string.IsNullOrEmpty(emptyCaption))
                emptyCaption = caption.text;
            emptyCaptionTaken = true;
            caption.text = item != null && item.displayName != null ? item.displayName : emptyCaption;
        }
        if (icon != null)
        {
            if (t == null || t.iconAtlas == null)
            {
                icon.enabled = false;
            }
            else
            {
                icon.atlas = t.iconAtlas;
                icon.spriteName = t.iconSpriteName;
                icon.enabled = true;
                icon.SnapToPixels();
            }
        }
        if (background != null)
            background.color = item != null ? item.qualityColor : Color.white;
    }

    // The colour-tagged text of the item's tooltip: name, level and slot, stats, description.
    public static string TooltipText(InvItem item)
    {
        InvItemTemplate t = item != null ? item.template : null;
        if (t == null)
            return null;
        var text = new StringBuilder();
        text.Append('[').Append(UIKitTools.EncodeHexColor(item.qualityColor)).Append(']').Append(item.displayName);
        text.Append(kColorEnd);
        text.Append("[AFAFAF]").Append(kLevelText).Append(item.level).Append(kSeparator).Append(t.slotKind);
        text.Append(kLineEnd);
        List<InvStat> stats = item.ComputeStats();
        foreach (InvStat stat in stats)
        {
            if (stat.amount == 0)
                continue;
            text.Append(stat.amount < 0 ? kStatLoss : kStatGain).Append(stat.amount);
            if (stat.mode == InvStat.ApplyMode.Percent)
                text.Append(kPercent);
            text.Append(kSeparator).Append(InvStat.KindName(stat.kind)).Append(kLineEnd);
        }
        if (!string.IsNullOrEmpty(t.description))
            text.Append(kDescriptionLead).Append(t.description);
        return text.ToString();
    }

    protected virtual void OnWidgetTooltip(bool show)
    {
        UITooltipWindow.ShowText(TooltipText(show ? shownItem : null));
    }
}

// A slot of an outfit, for one slot kind.
public class UIInvOutfitSlot : UIInvSlot
{
    public InvOutfit outfit;
    public InvSlotKind slotKind = InvSlotKind.None;

    protected override InvItem Swap(InvItem item)
    {
        return outfit != null ? outfit.Replace(slotKind, item) : item;
    }

    protected override InvItem slotItem
    {
        get { return outfit != null ? outfit.GetItem(slotKind) : null; }
    }
}

// A slot of a bag, at one index.
public class UIInvBagSlot : UIInvSlot
{
    public UIInvBag bag;
    public int index;

    protected override InvItem Swap(InvItem item)
    {
        return bag != null ? bag.Replace(index, item) : item;
    }

    protected override InvItem slotItem
    {
        get { return bag != null ? bag.GetItem(index) : null; }
    }
}

// A bag of a fixed number of item slots, built from a slot prefab at start as a grid of rows and columns.
public class UIInvBag : MonoBehaviour
{
    public GameObject slotPrefab;
    public UIWidget background;
    // Not stored: loading and cloning would turn its empty entries into items.
    [System.NonSerialized] List<InvItem> bagContents = new List<InvItem>();
    public int capacity = 8;
    public int rows = 4;
    public int columns = 4;
    public int cellSize = 128;
    public int margin = 10;

    // Always `capacity` entries, empty ones null.
    public List<InvItem> items
    {
        get
        {
            while (bagContents.Count < capacity)
                bagContents.Add(null);
            return bagContents;
        }
    }

    public InvItem GetItem(int i)
    {
        List<InvItem> list = items;
        return i >= 0 && i < list.Count ? list[i] : null;
    }

    // An index outside the bag takes nothing.
    public InvItem Replace(int i, InvItem item)
    {
        if (i < 0 || i >= capacity)
            return item;
        List<InvItem> list = items;
        InvItem previous = list[i];
        list[i] = item;
        return previous;
    }

    protected virtual void Start()
    {
        if (slotPrefab == null)
            return;
        var bounds = new Bounds(Vector3.zero, Vector3.zero);
        int count = 0;
        for (int y = 0; y < rows && count < capacity; ++y)
        {
            for (int x = 0; x < columns && count < capacity; ++x)
            {
                GameObject slot = UIKitTools.AddChild(gameObject, slotPrefab);
                slot.transform.localPosition =
                    new Vector3(margin + (x + 0.5f) * cellSize, -margin - (y + 0.5f) * cellSize, 0f);
                UIInvBagSlot bagSlot = slot.GetComponent<UIInvBagSlot>();
                if (bagSlot != null)
                {
                    bagSlot.bag = this;
                    bagSlot.index = count;
                }
                bounds.Encapsulate(new Vector3(2f * margin + cellSize * (x + 1), -2f * margin - cellSize * (y + 1), 0f));
                ++count;
            }
        }
        if (background != null)
            background.cachedTransform.localScale = bounds.size;
    }
}

// The icon that follows the pointer while an item is carried; without one it shows its own sprite.
public class UIPointerIcon : MonoBehaviour
{
    const int kIconDepth = 100;

    static UIPointerIcon instance;

    public Camera eventCamera;

    Transform cachedTransform;
    UISpriteWidget iconSprite;
    UIImageAtlas savedAtlas;
    string savedSpriteName;

    protected virtual void Awake()
    {
        instance = this;
    }

    protected virtual void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    protected virtual void Start()
    {
        cachedTransform = transform;
        iconSprite = GetComponent<UISpriteWidget>();
        if (iconSprite != null)
        {
            savedAtlas = iconSprite.atlas;
            savedSpriteName = iconSprite.spriteName;
            iconSprite.depth = kIconDepth;
        }
        if (eventCamera == null)
            eventCamera = UIKitTools.FindCameraForLayer(gameObject.layer);
    }

    protected virtual void Update()
    {
        if (iconSprite == null || iconSprite.atlas == null)
            return;
        Vector3 pointer = Input.mousePosition;
        if (eventCamera == null)
        {
            pointer.x -= Screen.width * 0.5f;
            pointer.y -= Screen.height * 0.5f;
            cachedTransform.localPosition = UIKitMath.HalfPixelShift(pointer, cachedTransform.localScale);
            return;
        }
        pointer.x = Mathf.Clamp01(pointer.x / Screen.width);
        pointer.y = Mathf.Clamp01(pointer.y / Screen.height);
        cachedTransform.position = eventCamera.ViewportToWorldPoint(pointer);
        if (eventCamera.orthographic)
            cachedTransform.localPosition =
                UIKitMath.HalfPixelShift(cachedTransform.localPosition, cachedTransform.localScale);
    }

    public static void Show(UIImageAtlas atlas, string spriteName)
    {
        if (instance == null || instance.iconSprite == null)
            return;
        instance.iconSprite.atlas = atlas;
        instance.iconSprite.spriteName = spriteName;
        instance.iconSprite.SnapToPixels();
        instance.Update();
    }

    public static void Clear()
    {
        if (instance != null)
            Show(instance.savedAtlas, instance.savedSpriteName);
    }
}
