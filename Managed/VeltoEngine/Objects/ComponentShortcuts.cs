using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The game object's other components, or null: its animation exactly of that class, the rest of any class derived
// from the named one.
public partial class Component
{
    public extern Rigidbody rigidbody
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Animation animation
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern AudioSource audio
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern GUIText guiText
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Collider collider
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}

public sealed partial class GameObject
{
    public extern Rigidbody rigidbody
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Animation animation
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern AudioSource audio
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern GUIText guiText
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern GUIElement guiElement
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Collider collider
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
