using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A part of a game object. Every member that needs the game object throws VeltoException when the component has none,
// except gameObject, which is then null. Messages go to the script behaviours that have a method of that name, which
// may take one argument; nothing reports a message that no one receives. Main thread only.
public partial class Component : Object
{
    public Component()
    {
    }

    public Transform transform
    {
        get { return InternalGetTransform(); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal extern Transform InternalGetTransform();

    public GameObject gameObject
    {
        get { return InternalGetGameObject(); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal extern GameObject InternalGetGameObject();

    // The first component of the type, whether the game object is active or not.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Component GetComponent(Type type);

    public T GetComponent<T>() where T : Component
    {
        return GetComponent(typeof(T)) as T;
    }

    public Component GetComponentInChildren(Type type)
    {
        return gameObject.GetComponentInChildren(type);
    }

    public T GetComponentInChildren<T>() where T : Component
    {
        return GetComponentInChildren(typeof(T)) as T;
    }

    public T[] GetComponentsInChildren<T>(bool includeInactive) where T : Component
    {
        return gameObject.GetComponentsInChildren<T>(includeInactive);
    }

    public T[] GetComponentsInChildren<T>() where T : Component
    {
        return GetComponentsInChildren<T>(false);
    }

    // The game object's own components of the type, whether it is active or not, in an array of that type.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Component[] GetComponentsWithCorrectReturnType(Type type);

    public T[] GetComponents<T>() where T : Component
    {
        return (T[])GetComponentsWithCorrectReturnType(typeof(T));
    }

    // Calls the method of that name on every script behaviour of an active game object.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SendMessage(string methodName, object value, SendMessageOptions options);

    public void SendMessage(string methodName, object value)
    {
        SendMessage(methodName, value, SendMessageOptions.RequireReceiver);
    }

    public void SendMessage(string methodName, SendMessageOptions options)
    {
        SendMessage(methodName, null, options);
    }

    // The same on the game object and then on every descendant, depth first in child order.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void BroadcastMessage(string methodName, object value, SendMessageOptions options);

    public void BroadcastMessage(string methodName, SendMessageOptions options)
    {
        BroadcastMessage(methodName, null, options);
    }
}
}
