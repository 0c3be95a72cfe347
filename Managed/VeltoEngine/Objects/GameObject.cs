using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A scene object: a name, a layer, a tag, an active flag and its components. Messages go to the script behaviours that
// have a method of that name, which may take one argument; an inactive game object receives none. Main thread only.
public sealed partial class GameObject : Object
{
    public GameObject(string name)
    {
        Internal_CreateGameObject(this, name);
    }

    // Named "New Game Object".
    public GameObject()
    {
        Internal_CreateGameObject(this, null);
    }

    public GameObject(string name, params Type[] components)
    {
        Internal_CreateGameObject(this, name);
        foreach (Type type in components)
            AddComponent(type);
    }

    // The first component of the type, whether the game object is active or not.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Component GetComponent(Type type);

    public T GetComponent<T>() where T : Component
    {
        return GetComponent(typeof(T)) as T;
    }

    public Component GetComponent(string type)
    {
        return GetComponentByName(type);
    }

    // By the name of an engine component class or of a script class.
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern Component GetComponentByName(string type);

    // The own component when the game object is active, else the first one found below, depth first.
    public Component GetComponentInChildren(Type type)
    {
        if (activeInHierarchy)
        {
            Component own = GetComponent(type);
            if (own)
                return own;
        }
        Transform top = transform;
        if (top)
        {
            foreach (Transform child in top)
            {
                Component found = child.gameObject.GetComponentInChildren(type);
                if (found)
                    return found;
            }
        }
        return null;
    }

    public T GetComponentInChildren<T>() where T : Component
    {
        return GetComponentInChildren(typeof(T)) as T;
    }

    // No game object is static; setting it changes nothing.
    public extern bool isStatic
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern bool isStaticBatchable
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Inactive or not.
    public Component[] GetComponents(Type type)
    {
        return GetComponentsInternal(type, false, false, true);
    }

    public T[] GetComponents<T>() where T : Component
    {
        return (T[])GetComponentsInternal(typeof(T), true, false, true);
    }

    // Its own and its descendants', depth first; without includeInactive, nothing from an inactive game object.
    public Component[] GetComponentsInChildren(Type type)
    {
        return GetComponentsInChildren(type, false);
    }

    public Component[] GetComponentsInChildren(Type type, bool includeInactive)
    {
        return GetComponentsInternal(type, false, true, includeInactive);
    }

    public T[] GetComponentsInChildren<T>(bool includeInactive) where T : Component
    {
        return (T[])GetComponentsInternal(typeof(T), true, true, includeInactive);
    }

    public T[] GetComponentsInChildren<T>() where T : Component
    {
        return GetComponentsInChildren<T>(false);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern Component[] GetComponentsInternal(Type type, bool useSearchTypeAsArrayReturnType, bool recursive,
                                             bool includeInactive);

    public extern Transform transform
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Components of classes this engine does not have: always null.
    public extern Component constantForce
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Component networkView
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Component guiTexture
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Component hingeJoint
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Component particleEmitter
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // 0 to 31; another value is logged and changes nothing.
    public extern int layer
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // Reads whether it is active in the hierarchy; sets as SetActive does.
    public extern bool active
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SetActive(bool value);

    // Its own flag, whatever its parents are.
    public extern bool activeSelf
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern bool activeInHierarchy
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Sets the flag of every game object of the subtree.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SetActiveRecursively(bool state);

    // A name that is no tag throws VeltoException.
    public extern string tag
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern bool CompareTag(string tag);

    // The active game objects with the tag, oldest activation first.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern GameObject FindGameObjectWithTag(string tag);

    public static GameObject FindWithTag(string tag)
    {
        return FindGameObjectWithTag(tag);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern GameObject[] FindGameObjectsWithTag(string tag);

    // The message goes to this game object, then to each parent's, nearest first.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SendMessageUpwards(string methodName, object value, SendMessageOptions options);

    public void SendMessageUpwards(string methodName, object value)
    {
        SendMessageUpwards(methodName, value, SendMessageOptions.RequireReceiver);
    }

    public void SendMessageUpwards(string methodName)
    {
        SendMessageUpwards(methodName, null, SendMessageOptions.RequireReceiver);
    }

    public void SendMessageUpwards(string methodName, SendMessageOptions options)
    {
        SendMessageUpwards(methodName, null, options);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SendMessage(string methodName, object value, SendMessageOptions options);

    public void SendMessage(string methodName, object value)
    {
        SendMessage(methodName, value, SendMessageOptions.RequireReceiver);
    }

    public void SendMessage(string methodName)
    {
        SendMessage(methodName, null, SendMessageOptions.RequireReceiver);
    }

    public void SendMessage(string methodName, SendMessageOptions options)
    {
        SendMessage(methodName, null, options);
    }

    // The message goes to this game object, then to every descendant's, depth first in child order.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void BroadcastMessage(string methodName, object parameter, SendMessageOptions options);

    public void BroadcastMessage(string methodName, object parameter)
    {
        BroadcastMessage(methodName, parameter, SendMessageOptions.RequireReceiver);
    }

    public void BroadcastMessage(string methodName)
    {
        BroadcastMessage(methodName, null, SendMessageOptions.RequireReceiver);
    }

    public void BroadcastMessage(string methodName, SendMessageOptions options)
    {
        BroadcastMessage(methodName, null, options);
    }

    // By the name of an engine class or of a script class. A refusal is logged and gives null.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Component AddComponent(string className);

    public Component AddComponent(Type componentType)
    {
        return Internal_AddComponentWithType(componentType);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern Component Internal_AddComponentWithType(Type componentType);

    public T AddComponent<T>() where T : Component
    {
        return AddComponent(typeof(T)) as T;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_CreateGameObject(GameObject mono, string name);

    // No longer supported: each only logs so.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void PlayAnimation(AnimationClip animation);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void StopAnimation();

    // An active game object by name, or by a path of names split by "/"; a leading "/" starts at a root.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern GameObject Find(string name);
}
}
