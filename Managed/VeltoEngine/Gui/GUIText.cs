using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A string drawn in screen space at its game object's position, in viewport units.
public sealed class GUIText : GUIElement
{
    public extern string text
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // The text's own copy of its material, or of the built-in font material, made on first use.
    public extern Material material
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    void Internal_SetPixelOffset(Vector2 offset)
    {
        INTERNAL_CALL_Internal_SetPixelOffset(this, ref offset);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_SetPixelOffset(GUIText self, ref Vector2 offset);

    public Vector2 pixelOffset
    {
        set { Internal_SetPixelOffset(value); }
    }
}
}
