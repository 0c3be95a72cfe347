using System.Collections;
using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

// One self-making behaviour that calls registered callbacks in the order of a value given at registration: in the
// engine's Update pass, in its LateUpdate pass, and in a timed pass on real time that runs while the game's time scale
// is 0; and destroys objects after a delay of real time. A callback registered for a behaviour is skipped while that
// behaviour is off and forgotten once it is destroyed. The manager ends itself at the first timed pass that finds no
// work; a later registration makes a new one. Main thread only.
public class UpdateManager : MonoBehaviour
{
    public delegate void TickHandler(float delta);

    public class UpdateEntry
    {
        public int order;
        public TickHandler callback;
        public MonoBehaviour behaviour;
        // An owner was given: its destruction removes the entry. An entry without one always runs.
        public bool hasBehaviour;
    }

    public class PendingDestroy
    {
        public Object target;
        public float time;
    }

    const float kMinTimedStep = 0.001f;

    static UpdateManager instance;

    readonly List<UpdateEntry> updateList = new List<UpdateEntry>();
    readonly List<UpdateEntry> lateList = new List<UpdateEntry>();
    readonly List<UpdateEntry> timedList = new List<UpdateEntry>();
    readonly List<PendingDestroy> pendingDestroys = new List<PendingDestroy>();
    float lastTimedPass;
    // Set once the manager has destroyed itself, for the rest of the frame in which it still exists.
    bool retired;

    public static void RegisterUpdate(MonoBehaviour owner, int order, TickHandler callback)
    {
        if (EnsureInstance())
            instance.AddEntry(owner, order, callback, instance.updateList);
    }

    public static void RegisterLateUpdate(MonoBehaviour owner, int order, TickHandler callback)
    {
        if (EnsureInstance())
            instance.AddEntry(owner, order, callback, instance.lateList);
    }

    public static void RegisterTimed(MonoBehaviour owner, int order, TickHandler callback)
    {
        if (EnsureInstance())
            instance.AddEntry(owner, order, callback, instance.timedList);
    }

    // At the first timed pass at least `delay` seconds of real time from now.
    public static void DestroyLater(Object target, float delay)
    {
        if (target == null)
            return;
        if (!Application.isPlaying)
        {
            DestroyImmediate(target);
            return;
        }
        if (delay <= 0f)
        {
            Destroy(target);
            return;
        }
        if (EnsureInstance())
            instance.pendingDestroys.Add(new PendingDestroy { target = target, time = Time.realtimeSinceStartup + delay });
    }

    // True when there is a manager to register with; outside play mode none is made.
    public static bool EnsureInstance()
    {
        if (instance != null)
            return true;
        foreach (Object found in FindObjectsOfType(typeof(UpdateManager)))
        {
            var manager = (UpdateManager)found;
            if (!manager.retired)
            {
                instance = manager;
                return true;
            }
        }
        if (!Application.isPlaying)
            return false;
        var holder = new GameObject(UIKitLiterals.kUpdateManagerName);
        DontDestroyOnLoad(holder);
        instance = holder.AddComponent<UpdateManager>();
        return true;
    }

    // A callback is registered at most once a list. Sorting puts higher orders first; the lists are walked backwards.
    public void AddEntry(MonoBehaviour owner, int order, TickHandler callback, List<UpdateEntry> list)
    {
        foreach (UpdateEntry entry in list)
        {
            if (entry.callback == callback)
                return;
        }
        list.Add(new UpdateEntry { order = order, callback = callback, behaviour = owner, hasBehaviour = owner != null });
        if (order != 0)
            list.Sort(CompareEntries);
    }

    public static int CompareEntries(UpdateEntry a, UpdateEntry b)
    {
        if (a.order < b.order)
            return 1;
        return a.order > b.order ? -1 : 0;
    }

    // From the last entry to the first, so that lower orders run first and removal needs no copy.
    public void RunEntries(List<UpdateEntry> list, float delta)
    {
        for (int i = list.Count - 1; i >= 0; --i)
        {
            if (i >= list.Count)
                continue;
            UpdateEntry entry = list[i];
            if (entry.hasBehaviour)
            {
                if (entry.behaviour == null)
                {
                    list.RemoveAt(i);
                    continue;
                }
                if (!entry.behaviour.enabled || !UIKitTools.GetActive(entry.behaviour.gameObject))
                    continue;
            }
            entry.callback(delta);
        }
    }

    // False when the manager found no work and destroyed itself.
    public bool RunTimedPass()
    {
        float now = Time.realtimeSinceStartup;
        float delta = now - lastTimedPass;
        if (delta < kMinTimedStep)
            return true;
        lastTimedPass = now;
        RunEntries(timedList, delta);
        for (int i = pendingDestroys.Count - 1; i >= 0; --i)
        {
            PendingDestroy pending = pendingDestroys[i];
            if (Application.isPlaying && pending.time >= lastTimedPass)
                continue;
            if (pending.target != null)
                UIKitTools.Destroy(pending.target);
            pending.target = null;
            pendingDestroys.RemoveAt(i);
        }
        if (updateList.Count > 0 || lateList.Count > 0 || timedList.Count > 0 || pendingDestroys.Count > 0)
            return true;
        Retire();
        UIKitTools.Destroy(gameObject);
        return false;
    }

    // Forgotten at once, so that a registration later in this frame makes a new manager.
    void Retire()
    {
        retired = true;
        if (instance == this)
            instance = null;
    }

    public IEnumerator TimedLoop()
    {
        while (Application.isPlaying)
        {
            if (!RunTimedPass())
                yield break;
            yield return null;
        }
    }

    void Start()
    {
        if (!Application.isPlaying)
            return;
        lastTimedPass = Time.realtimeSinceStartup;
        StartCoroutine(TimedLoop());
    }

    // A second manager removes itself.
    void Update()
    {
        if (instance != this)
        {
            if (!retired)
            {
                Retire();
                UIKitTools.Destroy(gameObject);
            }
            return;
        }
        RunEntries(updateList, Time.deltaTime);
    }

    void LateUpdate()
    {
        if (retired)
            return;
        RunEntries(lateList, Time.deltaTime);
        if (!Application.isPlaying)
            RunTimedPass();
    }

    void OnApplicationQuit()
    {
        Retire();
        DestroyImmediate(gameObject);
    }
}
