using System.Collections.Generic;
using VeltoEngine;

// A wrapping list of pictures shown in a fixed row of slots, one of them the centre. It steps by one either way,
// shows one chosen picture highlighted and tells a target each time it moved.
public class ImageCarousel : MonoBehaviour
{
    public const string StepMessage = "OnCarouselStep";

    public ImageCarouselSlot[] slots;
    public List<Texture> textures = new List<Texture>();
    public GameObject target;
    public string stepMessage = StepMessage;
    public Behaviour linkedBehaviour;
    [System.NonSerialized] public Texture selected;
    public int centreSlot = 3;
    [System.NonSerialized] public int position = 3;
    [System.NonSerialized] public int centreIndex;

    public int CentreIndex
    {
        get { return centreIndex; }
        set { centreIndex = value; }
    }

    int SlotCount
    {
        get { return slots != null ? slots.Length : 0; }
    }

    // The centre first, then outwards alternately to the right and the left.
    public int[] SlotOrder()
    {
        var order = new List<int>();
        if (SlotCount > 0)
            order.Add(centreSlot);
        for (int step = 1; order.Count < SlotCount; ++step)
        {
            if (centreSlot + step < SlotCount)
                order.Add(centreSlot + step);
            if (order.Count < SlotCount && centreSlot - step >= 0)
                order.Add(centreSlot - step);
            if (centreSlot + step >= SlotCount && centreSlot - step < 0)
                break;
        }
        return order.ToArray();
    }

    public void Setup(int count)
    {
        Clear();
        for (int i = 0; i < count; ++i)
            textures.Add(null);
        int[] order = SlotOrder();
        for (int i = 0; i < order.Length; ++i)
        {
            if (slots[order[i]] != null)
                slots[order[i]].gameObject.SetActive(i < count);
        }
    }

    public void AddTexture(Texture texture)
    {
        textures.Add(texture);
    }

    public void SetTexture(int index, Texture texture, bool select)
    {
        if (index >= 0 && index < textures.Count)
            textures[index] = texture;
        if (select)
            selected = texture;
    }

    public void Select(int index)
    {
        if (index < 0 || index >= textures.Count)
            return;
        selected = textures[index];
        Refresh();
    }

    public void ResetPosition()
    {
        position = -centreSlot;
        Refresh();
    }

    public void ResetAndRefresh()
    {
        ResetPosition();
        Refresh();
    }

    public void Step(int direction)
    {
        position += direction < 0 ? -1 : 1;
        Refresh();
        if (target != null)
            target.SendMessage(stepMessage, this, SendMessageOptions.DontRequireReceiver);
    }

    // Buttons step the carousel by message.
    public void StepForward()
    {
        Step(1);
    }

    public void StepBack()
    {
        Step(-1);
    }

    public bool HasAllTextures()
    {
        if (textures == null || textures.Count == 0)
            return false;
        foreach (Texture texture in textures)
        {
            if (texture == null)
                return false;
        }
        return true;
    }

    public void SetVisible(bool visible, bool includeBehaviour)
    {
        gameObject.SetActive(visible);
        if (includeBehaviour && linkedBehaviour != null)
            linkedBehaviour.enabled = visible;
    }

    public void Clear()
    {
        textures.Clear();
        for (int i = 0; i < SlotCount; ++i)
        {
            if (slots[i] != null)
                slots[i].Clear();
        }
    }

    int Wrap(int i)
    {
        if (textures == null || textures.Count == 0)
            return 0;
        int count = textures.Count;
        return ((i % count) + count) % count;
    }

    public void Refresh()
    {
        for (int i = 0; i < SlotCount; ++i)
        {
            int index = Wrap(position + i);
            if (index < textures.Count && slots[i] != null)
                slots[i].Show(textures[index], textures[index] != null && textures[index] == selected);
        }
        centreIndex = Wrap(centreSlot + position);
    }
}
