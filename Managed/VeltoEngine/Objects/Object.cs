using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The managed handle of an engine object, and the base of every class that stands for one. The engine fills both
// fields when it makes the wrapper; when the engine object is destroyed the pointer is cleared and the ID stays, so a
// kept handle then equals null. Main thread only.
public class Object
{
    // Written by the engine only, which finds them by name.
#pragma warning disable 169, 649
    int instanceID;
    IntPtr cachedPointer;
#pragma warning restore 169, 649

    public Object()
    {
    }

    public override bool Equals(object other)
    {
        return CompareBaseObjects(this, other as Object);
    }

    public override int GetHashCode()
    {
        return instanceID;
    }

    static bool CompareBaseObjects(Object lhs, Object rhs)
    {
        return CompareBaseObjectsInternal(lhs, rhs);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool CompareBaseObjectsInternal(Object lhs, Object rhs);

    public int GetInstanceID()
    {
        return instanceID;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Object Internal_CloneSingle(Object data);

    static Object Internal_InstantiateSingle(Object data, Vector3 pos, Quaternion rot)
    {
        return INTERNAL_CALL_Internal_InstantiateSingle(data, ref pos, ref rot);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Object INTERNAL_CALL_Internal_InstantiateSingle(Object data, ref Vector3 pos, ref Quaternion rot);

    // A clone placed in the world before anything in it wakes. A game object, or any of its components, stands for
    // the game object with all its components and descendants; the answer is the clone of `original`.
    public static Object Instantiate(Object original, Vector3 position, Quaternion rotation)
    {
        CheckNullArgument(original, "The thing you want to instantiate is null.");
        return Internal_InstantiateSingle(original, position, rotation);
    }

    public static Object Instantiate(Object original)
    {
        CheckNullArgument(original, "The thing you want to instantiate is null.");
        return Internal_CloneSingle(original);
    }

    static void CheckNullArgument(object argument, string message)
    {
        if (argument == null)
            throw new ArgumentException(message);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Destroy(Object obj, float t);

    public static void Destroy(Object obj)
    {
        Destroy(obj, 0.0f);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);

    public static void DestroyImmediate(Object obj)
    {
        DestroyImmediate(obj, false);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern Object[] FindObjectsOfType(Type type);

    public static Object FindObjectOfType(Type type)
    {
        Object[] objects = FindObjectsOfType(type);
        return objects.Length > 0 ? objects[0] : null;
    }

    public extern string name
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void DontDestroyOnLoad(Object target);

    public extern HideFlags hideFlags
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern Object[] FindSceneObjectsOfType(Type type);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public override extern string ToString();

    public static implicit operator bool(Object exists)
    {
        return !CompareBaseObjects(exists, null);
    }

    public static bool operator ==(Object x, Object y)
    {
        return CompareBaseObjects(x, y);
    }

    public static bool operator !=(Object x, Object y)
    {
        return !CompareBaseObjects(x, y);
    }
}
}
