using System.Collections.Generic;

// The owned cards that the player has not looked at yet, by uid, for this run.
public static class NewCardRegistry
{
    static readonly HashSet<int> uids = new HashSet<int>();

    public static void Add(int uid)
    {
        uids.Add(uid);
    }

    public static bool Contains(int uid)
    {
        return uids.Contains(uid);
    }

    public static void Remove(int uid)
    {
        uids.Remove(uid);
    }

    public static void Clear()
    {
        uids.Clear();
    }
}
