using System;
using System.Collections.Generic;
using VeltoEngine;

namespace Glimmer
{
// The pool's groups: every direct child with an effect group, registered under the child's name.
public partial class EffectPool
{
    [NonSerialized] public Dictionary<string, List<EffectGroup>> groups = new Dictionary<string, List<EffectGroup>>();

    partial void RegisterGroup(Transform child)
    {
        EffectGroup group = child.GetComponent<EffectGroup>();
        if (group == null)
            return;
        group.Initialize();
        List<EffectGroup> copies;
        if (!groups.TryGetValue(child.name, out copies))
        {
            copies = new List<EffectGroup>();
            groups.Add(child.name, copies);
        }
        copies.Add(group);
    }

    // The first copy of the named group whose object is off; nothing when all are busy or the name is not held.
    public EffectGroup GetIdleGroup(string name)
    {
        List<EffectGroup> copies;
        if (!groups.TryGetValue(name, out copies))
            return null;
        for (int i = 0; i < copies.Count; ++i)
        {
            if (copies[i] != null && !EffectComponent.IsObjectActive(copies[i].gameObject))
                return copies[i];
        }
        return null;
    }
}
}
