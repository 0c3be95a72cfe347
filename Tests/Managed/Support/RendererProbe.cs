using System.Runtime.CompilerServices;

namespace VeltoEngine.Testing
{
// What a test reads of renderers, materials and lights that scripts cannot, such as the values of the materials a
// renderer draws with.
public static class RendererProbe
{
    // Component 0 to 3 (r, g, b, a) of a colour of material `index`; NaN without a renderer or material.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern float GetColorComponent(GameObject gameObject, int index, string property, int component);

    // Scale x, y (0, 1) or offset x, y (2, 3) kept for a texture property; NaN without one.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern float GetTextureTransform(Material material, string property, int index);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern float GetLightIntensity(Light light);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern float GetLightRange(Light light);

    // 1 when the renderer casts shadows, plus 2 when it receives them.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int GetShadowFlags(Renderer renderer);

    // Axis 0 to 2 (x, y, z) of the centre of the renderer's world bounds.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern float GetBoundsCenter(Renderer renderer, int axis);

    // Whether the mesh was marked as one that changes often.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool IsDynamic(Mesh mesh);

    // The object's hide flags, which scripts can only set.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern HideFlags GetHideFlags(Object target);

    // The text a GUI text draws, which scripts can only set.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string GetGuiText(GUIText text);

    // A component (0 x, 1 y) of the pixel offset a GUI text draws at, which scripts can only set.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern float GetGuiPixelOffset(GUIText text, int component);
}
}
