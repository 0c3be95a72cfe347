using System.Runtime.CompilerServices;

namespace VeltoEngine.Testing
{
// What a test reads of a game object's renderer that scripts cannot: the values of the materials it draws with.
public static class RendererProbe
{
    // Component 0 to 3 (r, g, b, a) of a colour of material `index`; NaN without a renderer or material.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern float GetColorComponent(GameObject gameObject, int index, string property, int component);
}
}
