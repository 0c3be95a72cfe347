using System.Collections.Generic;

// The live overlays of one kind in the order they registered; the last one is on top.
public class OverlayRegistry<T> where T : VeltoEngine.Object
{
    readonly List<T> overlays = new List<T>();

    public T Top
    {
        get { return overlays.Count == 0 ? null : overlays[overlays.Count - 1]; }
    }

    public void Add(T overlay)
    {
        if (!overlays.Contains(overlay))
            overlays.Add(overlay);
    }

    public void Remove(T overlay)
    {
        overlays.Remove(overlay);
    }

    // Hands the overlay registered last to the action; nothing happens while none is registered.
    public void OnTop(System.Action<T> action)
    {
        T top = Top;
        if (top != null)
            action(top);
    }
}
