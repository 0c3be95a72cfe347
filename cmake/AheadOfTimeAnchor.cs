// Compiled into every assembly that cmake/Managed.cmake builds. In full ahead-of-time mode the runtime finds none of
// the methods of an assembly that instantiates no generic type; this one instantiation keeps every assembly clear of
// that, whatever its own code holds. Nothing calls it.
using System.Collections.Generic;

static class AheadOfTimeAnchor
{
    static readonly List<KeyValuePair<int, int>> s_Instance = new List<KeyValuePair<int, int>>();

    static int Count()
    {
        return s_Instance.Count;
    }
}
