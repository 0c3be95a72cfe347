using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The assets that the build stores under its resource folders, by their path there without the file ending.
// Paths match in any ASCII case.
public static class Resources
{
    public static Object Load(string path)
    {
        return Load(path, typeof(Object));
    }

    // The first asset of the path of the type, or such a component of a prefab of the path; null when none.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern Object Load(string path, Type systemTypeInstance);

    // Every loaded object of the type, assets and hidden objects too, in instance-ID order.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern Object[] FindObjectsOfTypeAll(Type type);
}
}
