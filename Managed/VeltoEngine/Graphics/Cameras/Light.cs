using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A light on a game object. Renderers are lit per vertex by the lights that reach them.
public sealed class Light : Behaviour
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_color(out Color value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_color(ref Color value);

    public Color color
    {
        get
        {
            Color value = new Color();
            INTERNAL_get_color(out value);
            return value;
        }
        set { INTERNAL_set_color(ref value); }
    }

    public extern float intensity
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // How far a point or spot light reaches; a value that is not positive gives 0.
    public extern float range
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }
}
}
