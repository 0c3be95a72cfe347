using VeltoEngine;

// A behaviour that exists once. The instance is the one registered, else one found in the loaded scenes, else a new
// game object made for it; Init runs once for whichever is registered. Main thread only.
public class SaveDatabaseSingleton<T> : MonoBehaviour where T : SaveDatabaseSingleton<T>
{
    const string ObjectNamePattern = "{0} (singleton)";

    protected static T instance;

    public static T Instance
    {
        get
        {
            if (instance != null)
                return instance;
            instance = (T)FindObjectOfType(typeof(T));
            if (instance == null)
            {
                var created = new GameObject(string.Format(ObjectNamePattern, typeof(T).Name), typeof(T));
                instance = created.GetComponent<T>();
                if (instance == null)
                {
                    Debug.LogError("SaveDatabaseSingleton: no component of type " + typeof(T).Name);
                    return null;
                }
            }
            instance.Init();
            return instance;
        }
    }

    // Runs when this instance is registered.
    protected virtual void Init()
    {
    }

    protected virtual void Awake()
    {
        if (instance == null)
        {
            instance = (T)this;
            Init();
        }
        Debug.Log("SaveDatabaseSingleton: " + gameObject.name + " awake");
    }

    protected virtual void OnApplicationQuit()
    {
        instance = null;
    }
}
