using System.Collections.Generic;
using VeltoEngine;

// The row of material places: as many materials as it has slots, each card once.
public class MaterialSlots : MonoBehaviour
{
    public CardSlot[] slots;
    [System.NonSerialized] public List<UserInfo.MyCard> materials = new List<UserInfo.MyCard>();

    int SlotCount
    {
        get { return slots != null ? slots.Length : 0; }
    }

    public void Add(UserInfo.MyCard card, Texture texture)
    {
        if (card == null || materials.Count >= SlotCount || Contains(card.uid))
            return;
        materials.Add(card);
        if (slots[materials.Count - 1] != null)
            slots[materials.Count - 1].Set(card, texture);
    }

    public void ClearAll()
    {
        for (int i = 0; i < SlotCount; ++i)
        {
            if (slots[i] != null)
                slots[i].Clear();
        }
        materials.Clear();
    }

    public bool Contains(int uid)
    {
        for (int i = 0; i < SlotCount; ++i)
        {
            if (slots[i] != null && slots[i].Holds(uid))
                return true;
        }
        return false;
    }

    public bool IsFull()
    {
        return GetComponentsInChildren<CardSlot>(true).Length == materials.Count;
    }

    public bool HasAny()
    {
        return materials.Count > 0;
    }

    public int[] GetMaterialIds()
    {
        var ids = new int[materials.Count];
        for (int i = 0; i < ids.Length; ++i)
            ids[i] = materials[i].uid;
        return ids;
    }

    public Texture2D[] GetTextures()
    {
        var textures = new List<Texture2D>();
        for (int i = 0; i < SlotCount && i < materials.Count; ++i)
            textures.Add(slots[i] != null ? slots[i].GetTexture() : null);
        return textures.ToArray();
    }
}
