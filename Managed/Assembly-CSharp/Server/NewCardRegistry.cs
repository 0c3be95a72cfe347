using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// The cards obtained during this run that the player has not looked at yet, by uid. One object, kept across scene
// loads, holds them; nothing is saved, so a new run of the game starts with none.
public class NewCardRegistry : MonoBehaviour
{
    public const string ObjectName = "NewCardRegistry";
    const string kAddedLogPrefix = "New card ";

    static NewCardRegistry instance;

    [System.NonSerialized] public HashSet<int> newIds = new HashSet<int>();

    public static NewCardRegistry Instance
    {
        get
        {
            if (instance != null)
                return instance;
            instance = (NewCardRegistry)FindObjectOfType(typeof(NewCardRegistry));
            if (instance == null)
            {
                var holder = new GameObject(ObjectName);
                DontDestroyOnLoad(holder);
                instance = holder.AddComponent<NewCardRegistry>();
            }
            return instance;
        }
    }

    public void Add(int id)
    {
        DebugLog.Log(kAddedLogPrefix + id.ToString(CultureInfo.InvariantCulture));
        newIds.Add(id);
    }

    public bool Contains(int id)
    {
        return newIds.Contains(id);
    }

    public void Clear()
    {
        newIds.Clear();
    }
}
