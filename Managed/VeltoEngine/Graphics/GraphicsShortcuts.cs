using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The drawing components of the game object, or null: its camera and light exactly of those classes, its renderer
// of any renderer class.
public partial class Component
{
    public extern Camera camera
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Light light
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Renderer renderer
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}

public sealed partial class GameObject
{
    public extern Camera camera
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Light light
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern Renderer renderer
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
