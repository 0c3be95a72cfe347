using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A transform's children.
public partial class Transform
{
    // Makes roots of the children, each keeping its place in the world.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void DetachChildren();

    // A descendant by name, or by a path of names split by "/"; null when there is none.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Transform Find(string name);

    public Transform FindChild(string name)
    {
        return Find(name);
    }

    // True for `parent` itself too.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern bool IsChildOf(Transform parent);

    // An index outside 0..childCount - 1 throws VeltoException.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Transform GetChild(int index);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern int GetChildCount();
}
}
