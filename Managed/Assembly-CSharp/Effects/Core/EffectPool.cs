using System;
using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

namespace Glimmer
{
// Ready-made copies of effects by name, so that a scene fires an effect many times without building it again. The
// pool's direct children are the templates; a request takes the earliest copy whose object is off, and clones the
// template when every copy is busy. Copies stay children of the pool for its whole life. Main thread only.
public partial class EffectPool : MonoBehaviour
{
    [NonSerialized] public static EffectPool Instance;
    [NonSerialized] public Dictionary<string, List<EffectComponent>> effects =
        new Dictionary<string, List<EffectComponent>>();

    // The groups' share of the start-up.
    partial void RegisterGroup(Transform child);

    void Awake()
    {
        Instance = this;
        foreach (Transform child in transform)
        {
            EffectComponent effect = child.GetComponent<EffectComponent>();
            if (effect != null)
            {
                effect.Initialize();
                List<EffectComponent> copies;
                if (!effects.TryGetValue(child.name, out copies))
                {
                    copies = new List<EffectComponent>();
                    effects[child.name] = copies;
                }
                copies.Add(effect);
            }
            RegisterGroup(child);
        }
    }

    public static EffectPool GetInstance()
    {
        if (Instance == null)
            DebugLog.LogError("There is no effect pool in the scene");
        return Instance;
    }

    public EffectComponent GetIdleEffect(string effectName)
    {
        List<EffectComponent> copies;
        if (!effects.TryGetValue(effectName, out copies))
        {
            DebugLog.LogError("Effect pool " + name + " holds no effect " + effectName);
            return null;
        }
        for (int i = 0; i < copies.Count; ++i)
        {
            if (copies[i] != null && !EffectComponent.IsObjectActive(copies[i].gameObject))
                return copies[i];
        }
        return AddCopy(effectName);
    }

    // A clone of the template, off, under the pool, under the template's name. A template without an effect gives
    // nothing and is not listed.
    public EffectComponent AddCopy(string effectName)
    {
        Transform template = transform.Find(effectName);
        if (template == null)
        {
            DebugLog.LogError("Effect pool " + name + " has no template " + effectName);
            return null;
        }
        if (template.GetComponent<EffectComponent>() == null)
        {
            DebugLog.LogError("Template " + effectName + " of effect pool " + name + " has no effect");
            return null;
        }
        var clone = (GameObject)Object.Instantiate(template.gameObject, Vector3.zero, Quaternion.identity);
        clone.transform.parent = transform;
        EffectComponent.SetObjectActive(clone, false);
        clone.name = template.name;
        EffectComponent effect = clone.GetComponent<EffectComponent>();
        List<EffectComponent> copies;
        if (!effects.TryGetValue(effectName, out copies))
        {
            copies = new List<EffectComponent>();
            effects[effectName] = copies;
        }
        copies.Add(effect);
        effect.Initialize();
        return effect;
    }

    public EffectComponent Spawn(string effectName)
    {
        EffectComponent effect = GetIdleEffect(effectName);
        if (effect == null)
            return null;
        effect.Activate();
        return effect;
    }

    public EffectComponent SpawnOn(string effectName, Transform anchor)
    {
        EffectComponent effect = GetIdleEffect(effectName);
        if (effect == null)
        {
            DebugLog.LogWarning("Effect pool " + name + " could not spawn " + effectName);
            return null;
        }
        effect.Activate();
        effect.SetAnchor(anchor);
        return effect;
    }

    public EffectComponent SpawnAt(string effectName, Vector3 position)
    {
        EffectComponent effect = SpawnOn(effectName, transform);
        if (effect != null)
            effect.SetEmitterOffset(position);
        return effect;
    }

    public ParticleNode EmitFrom(string effectName, Vector3 position)
    {
        EffectComponent effect = FirstCopy(effectName);
        if (effect == null)
            return null;
        if (!EffectComponent.IsObjectActive(effect.gameObject))
            effect.Activate();
        ParticleNode node = effect.EmitAt(position);
        if (node == null)
            DebugLog.LogError("Effect " + effectName + " had no node to emit");
        return node;
    }

    public void DeactivateFirst(string effectName)
    {
        EffectComponent effect = FirstCopy(effectName);
        if (effect == null || !EffectComponent.IsObjectActive(effect.gameObject))
            return;
        effect.Deactivate();
        effect.ResetEffect();
        EffectComponent.SetObjectActive(effect.gameObject, false);
    }

    public bool IsFirstActive(string effectName)
    {
        EffectComponent effect = FirstCopy(effectName);
        if (effect == null)
            return true;
        return EffectComponent.IsObjectActive(effect.gameObject);
    }

    public void StopFirst(string effectName)
    {
        EffectComponent effect = FirstCopy(effectName);
        if (effect != null && EffectComponent.IsObjectActive(effect.gameObject))
            effect.StopEmission();
    }

    public int CountIdle(string effectName)
    {
        List<EffectComponent> copies;
        if (!effects.TryGetValue(effectName, out copies))
            return 0;
        int idle = 0;
        for (int i = 0; i < copies.Count; ++i)
        {
            if (copies[i] != null && !EffectComponent.IsObjectActive(copies[i].gameObject))
                ++idle;
        }
        return idle;
    }

    EffectComponent FirstCopy(string effectName)
    {
        List<EffectComponent> copies;
        if (!effects.TryGetValue(effectName, out copies) || copies.Count == 0)
        {
            DebugLog.LogError("Effect pool " + name + " holds no effect " + effectName);
            return null;
        }
        if (copies.Count > 1)
            DebugLog.LogWarning("Effect pool " + name + " holds several copies of " + effectName + "; the first is used");
        return copies[0];
    }
}
}
