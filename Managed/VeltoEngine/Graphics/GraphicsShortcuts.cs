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
    // A new game object of the shape, with its built-in mesh, its collider where that class exists, and a mesh
    // renderer with the default material; null for a value outside the enumeration.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern GameObject CreatePrimitive(PrimitiveType type);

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
