using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Drawing outside the cameras' scene: a textured rectangle at once, and full-screen copies through a material.
public static class Graphics
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void DrawTexture(ref InternalDrawTextureArguments arguments);

    // Copies source into dest (the screen for null) with the engine's plain copy.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Blit(Texture source, RenderTexture dest);

    public static void Blit(Texture source, RenderTexture dest, Material mat)
    {
        Blit(source, dest, mat, -1);
    }

    // With pass -1 every pass of the material draws, in order.
    public static void Blit(Texture source, RenderTexture dest, Material mat, int pass)
    {
        Internal_BlitMaterial(source, dest, mat, pass, true);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_BlitMaterial(Texture source, RenderTexture dest, Material mat, int pass,
                                             bool setRT);

    // One full-screen draw for each offset, its texture coordinates moved by the offset in texels.
    public static void BlitMultiTap(Texture source, RenderTexture dest, Material mat, params Vector2[] offsets)
    {
        Internal_BlitMultiTap(source, dest, mat, offsets);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_BlitMultiTap(Texture source, RenderTexture dest, Material mat, Vector2[] offsets);
}
}
