using System;
using System.Collections.Generic;
using VeltoEngine;

namespace Glimmer
{
// The effect's timed actions: found among its direct children when it initialises, updated on its clock while their
// objects are active, and reset with it.
public partial class EffectComponent
{
    [NonSerialized] public List<TimedActionComponent> actions = new List<TimedActionComponent>();

    partial void CreateActions()
    {
        actions.Clear();
        foreach (Transform child in transform)
        {
            TimedActionComponent timed = child.GetComponent<TimedActionComponent>();
            if (timed == null)
                continue;
            actions.Add(timed);
            timed.CreateAction();
        }
    }

    partial void UpdateActions(float deltaTime)
    {
        for (int i = 0; i < actions.Count; ++i)
        {
            TimedActionComponent timed = actions[i];
            if (timed != null && timed.gameObject.activeSelf)
                timed.UpdateAction(deltaTime);
        }
    }

    partial void ResetActions()
    {
        for (int i = 0; i < actions.Count; ++i)
        {
            if (actions[i] != null)
                actions[i].ResetAction();
        }
    }
}
}
