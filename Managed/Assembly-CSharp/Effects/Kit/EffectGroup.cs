using System;
using System.Collections.Generic;
using VeltoEngine;

namespace Glimmer
{
// Several effects started, stopped and initialised together: every direct child that carries an effect. The group
// switches its own object off in the first frame in which none of its members runs any more. The members are found
// once; children added or removed later are not looked for again.
public class EffectGroup : MonoBehaviour
{
    [NonSerialized] public List<EffectComponent> effects = new List<EffectComponent>();

    public void Initialize()
    {
        if (effects.Count > 0)
            return;
        foreach (Transform child in transform)
        {
            EffectComponent member = child.GetComponent<EffectComponent>();
            if (member == null)
                continue;
            member.Initialize();
            effects.Add(member);
        }
    }

    public void ActivateAll()
    {
        if (!EffectComponent.IsObjectActive(gameObject))
            EffectComponent.SetObjectActive(gameObject, true);
        for (int i = 0; i < effects.Count; ++i)
        {
            if (effects[i] != null)
                effects[i].Activate();
        }
    }

    public void DeactivateAll()
    {
        for (int i = 0; i < effects.Count; ++i)
        {
            if (effects[i] != null)
                effects[i].Deactivate();
        }
    }

    void Start()
    {
        Initialize();
    }

    void Update()
    {
        for (int i = 0; i < effects.Count; ++i)
        {
            if (effects[i] != null && EffectComponent.IsObjectActive(effects[i].gameObject))
                return;
        }
        EffectComponent.SetObjectActive(gameObject, false);
    }
}
}
