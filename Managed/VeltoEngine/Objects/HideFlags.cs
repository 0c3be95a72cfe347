using System;

namespace VeltoEngine
{
// How an object shows and whether it is saved. The values are the engine's own bits.
[Flags]
public enum HideFlags
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    // Survives level switches and the unloading of unused assets.
    DontSave = 4,
    NotEditable = 8,
    HideAndDontSave = HideInHierarchy | DontSave | NotEditable,
}
}
