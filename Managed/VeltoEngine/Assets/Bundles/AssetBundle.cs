using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// An open bundle: its main asset and its assets by name and type, until it is unloaded. Names match in any case.
public sealed class AssetBundle : Object
{
    public AssetBundle()
    {
    }

    // Null for null bytes; otherwise a request that unpacks them off the main thread. The bytes are copied at once.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern AssetBundleCreateRequest CreateFromMemory(byte[] binary);

    public extern Object mainAsset
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public Object Load(string name)
    {
        return Load(name, typeof(Object));
    }

    // The first asset of the name that is of the type, or such a component of a prefab of the name; null for none.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Object Load(string name, Type type);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Object[] LoadAll(Type type);

    public Object[] LoadAll()
    {
        return LoadAll(typeof(Object));
    }

    // Closes the bundle. With true, whatever was loaded from it is destroyed too; with false it stays.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Unload(bool unloadAllLoadedObjects);
}
}
