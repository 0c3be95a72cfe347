using System.Collections.Generic;
using Glimmer;
using VeltoEngine;

// Shows effects of the effects toolkit at points of the screen, keeping every effect object it made in a pool per kind
// (an effect's name, or its prefab's object name) and reusing an inactive one before making another. Effects hang under
// the effect camera's object, so they stay put on the screen when the scene camera moves. The toolkit deactivates a
// finished effect, which hands it back to its pool. One spawner lives across scenes; a second one removes itself.
public class EffectSpawner : MonoBehaviour
{
    public const string ResourceFolder = "Effects/";
    public const string CameraLogText = "Effect screen point ";
    const int kCleanupInterval = 1500;

    static EffectSpawner instance;

    public Camera effectCamera;
    [System.NonSerialized] public Dictionary<string, List<GameObject>> pools;
    [System.NonSerialized] public int tickCount;
    [System.NonSerialized] public int cleanupInterval = kCleanupInterval;

    public static EffectSpawner Instance
    {
        get { return instance; }
    }

    void Awake()
    {
        if (instance != null && instance != this)
        {
            Destroy(gameObject);
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject);
        pools = new Dictionary<string, List<GameObject>>();
    }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    void Update()
    {
        tickCount = (tickCount + 1) % cleanupInterval;
        if (tickCount == 0)
            Cleanup();
    }

    public void ResetTickCount()
    {
        tickCount = 0;
    }

    public void SpawnByName(string name, Vector3 position)
    {
        GameObject effectObject = GetOrCreateByName(name);
        if (effectObject == null)
            return;
        effectObject.transform.parent = effectCamera.gameObject.transform;
        EffectComponent effect = effectObject.GetComponent<EffectComponent>();
        if (effect == null)
            return;
        effect.SetEmitterOffset(position);
        effect.ResetEffect();
        effect.Activate();
    }

    public void SpawnByNameAtScreenPoint(string name, Vector3 screenPoint)
    {
        SpawnByName(name, effectCamera.ScreenToWorldPoint(screenPoint));
    }

    public void SpawnByNameFromCamera(string name, Vector3 position, Camera source)
    {
        SpawnByName(name, FromCamera(position, source));
    }

    public EffectComponent Spawn(GameObject prefab, Vector3 position, bool mirror, float scale)
    {
        bool reused;
        GameObject effectObject = GetOrCreate(prefab, out reused);
        if (effectObject == null)
            return null;
        effectObject.transform.parent = effectCamera.gameObject.transform;
        EffectComponent effect = effectObject.GetComponent<EffectComponent>();
        if (effect == null)
            return null;
        effect.SetEmitterOffset(position);
        effect.Activate();
        ParticleLayer[] layers = effect.GetComponentsInChildren<ParticleLayer>(true);
        if (mirror)
            MirrorLayers(layers);
        if (!reused && scale != 1.0f)
            ScaleLayers(layers, scale);
        return effect;
    }

    public EffectComponent SpawnAtScreenPoint(GameObject prefab, Vector3 screenPoint)
    {
        return Spawn(prefab, effectCamera.ScreenToWorldPoint(screenPoint), false, 1.0f);
    }

    public EffectComponent SpawnFromCamera(GameObject prefab, Vector3 position, Camera source)
    {
        return Spawn(prefab, FromCamera(position, source), false, 1.0f);
    }

    public void Cleanup()
    {
        foreach (List<GameObject> list in pools.Values)
        {
            if (list == null)
                continue;
            for (int i = list.Count - 1; i >= 0; --i)
            {
                if (list[i] != null && list[i].activeInHierarchy)
                    continue;
                if (list[i] != null)
                    Destroy(list[i]);
                list.RemoveAt(i);
            }
        }
    }

    Vector3 FromCamera(Vector3 position, Camera source)
    {
        Vector3 screenPoint = source.WorldToScreenPoint(position);
        DebugLog.Log(CameraLogText + screenPoint);
        return effectCamera.ScreenToWorldPoint(screenPoint);
    }

    static void MirrorLayers(ParticleLayer[] layers)
    {
        for (int i = 0; i < layers.Length; ++i)
        {
            layers[i].scaleXLow = -Mathf.Abs(layers[i].scaleXLow);
            layers[i].scaleXHigh = -Mathf.Abs(layers[i].scaleXHigh);
        }
    }

    static void ScaleLayers(ParticleLayer[] layers, float scale)
    {
        for (int i = 0; i < layers.Length; ++i)
        {
            layers[i].scaleXLow *= scale;
            layers[i].scaleXHigh *= scale;
            layers[i].scaleYLow *= scale;
            layers[i].scaleYHigh *= scale;
        }
    }

    GameObject GetOrCreateByName(string name)
    {
        List<GameObject> list;
        if (!pools.TryGetValue(name, out list))
        {
            pools[name] = new List<GameObject>();
            return CreateByName(name);
        }
        if (list == null)
        {
            DebugLog.LogError(name + SoundEffectPlayer.MissingPoolText);
            return null;
        }
        for (int i = 0; i < list.Count; ++i)
        {
            if (list[i] != null && !list[i].activeInHierarchy)
            {
                list[i].SetActive(true);
                return list[i];
            }
        }
        return CreateByName(name);
    }

    GameObject CreateByName(string name)
    {
        Object resource = Resources.Load(ResourceFolder + name);
        if (resource == null)
        {
            DebugLog.LogError("No effect named " + name);
            return null;
        }
        return Adopt(name, Instantiate(resource) as GameObject);
    }

    GameObject GetOrCreate(GameObject prefab, out bool reused)
    {
        reused = false;
        if (prefab == null)
            return null;
        string key = prefab.name;
        List<GameObject> list;
        if (!pools.TryGetValue(key, out list))
        {
            pools[key] = new List<GameObject>();
            return Create(prefab);
        }
        if (list == null)
        {
            DebugLog.LogError(key + SoundEffectPlayer.MissingPoolText);
            return null;
        }
        for (int i = 0; i < list.Count; ++i)
        {
            if (list[i] != null && !list[i].activeInHierarchy)
            {
                reused = true;
                return list[i];
            }
        }
        return Create(prefab);
    }

    GameObject Create(GameObject prefab)
    {
        return Adopt(prefab.name, Instantiate(prefab) as GameObject);
    }

    GameObject Adopt(string key, GameObject copy)
    {
        if (copy == null)
            return null;
        pools[key].Add(copy);
        copy.SetActive(false);
        EffectComponent effect = copy.GetComponent<EffectComponent>();
        if (effect != null)
            effect.Initialize();
        return copy;
    }
}
