using System.Collections.Generic;

// The live overlays of one kind in the order they registered; the last one is on top.
public class OverlayRegistry<T> where T : class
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
}
