using System;
using System.Collections.Generic;

namespace VeltoEngine
{
// Objects that hold a control's state between calls, one per control ID; replaced, never removed.
internal static class GUIStateObjects
{
    static readonly Dictionary<int, object> stateCache = new Dictionary<int, object>();

    internal static object GetStateObject(Type t, int controlID)
    {
        object instance;
        if (!stateCache.TryGetValue(controlID, out instance) || instance.GetType() != t)
        {
            instance = Activator.CreateInstance(t);
            stateCache[controlID] = instance;
        }
        return instance;
    }

    internal static object QueryStateObject(Type t, int controlID)
    {
        object instance = stateCache[controlID];
        return t.IsInstanceOfType(instance) ? instance : null;
    }
}
}
