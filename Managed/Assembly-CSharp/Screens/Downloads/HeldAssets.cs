using System.Collections.Generic;
using VeltoEngine;

// The objects of delivered bundles that one holder alone was given, destroyed when it lets go of them: when the
// picture they show is replaced, or the list that shows them is built anew. A bundle's objects stay loaded after its
// delivery until the next level load, so a screen that asks again and again for pictures would otherwise hold one
// copy for every asking. A download is the holder's alone when every listener it served is a method of the holder
// (rows of one list that show the same picture); objects that a merged download handed to anyone else too are never
// taken, and the level load lets go of them. Main thread only.
public class HeldAssets
{
    readonly List<Object> held = new List<Object>();

    // Whether the result's objects went to callbacks of `holder` alone.
    public static bool IsOwnCopy(GameAssetBundleLoader.Result result, object holder)
    {
        if (result == null || result.request == null || result.request.listeners.Count == 0)
            return false;
        foreach (GameAssetBundleLoader.Listener listener in result.request.listeners)
        {
            if (listener.callback == null || !ReferenceEquals(listener.callback.Target, holder))
                return false;
        }
        return true;
    }

    // Takes the result's objects, its asset and those the bundle names (which need not hold its main asset), when
    // they went to callbacks of `holder` alone.
    public void Hold(GameAssetBundleLoader.Result result, object holder)
    {
        if (!IsOwnCopy(result, holder))
            return;
        Take(result.asset);
        if (result.allAssets != null)
        {
            foreach (Object asset in result.allAssets)
                Take(asset);
        }
    }

    void Take(Object asset)
    {
        if (asset != null && !held.Contains(asset))
            held.Add(asset);
    }

    // Destroys what was taken; the caller shows none of it any more.
    public void Release()
    {
        foreach (Object asset in held)
        {
            if (asset != null)
                Object.Destroy(asset);
        }
        held.Clear();
    }
}
