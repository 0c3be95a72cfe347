using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VeltoEngine
{
// What one texture draw needs: the screen rectangle, the texture and the share of it to show (in texture
// coordinates), borders in texture pixels that keep their size, the colour and the material (null for the GUI's
// own). Laid out as the engine's record.
[StructLayout(LayoutKind.Sequential)]
internal struct InternalDrawTextureArguments
{
    public Rect screenRect;
    public Texture texture;
    public Rect sourceRect;
    public int leftBorder;
    public int rightBorder;
    public int topBorder;
    public int bottomBorder;
    public Color32 color;
    public Material mat;
}

// Immediate drawing: a texture rectangle with the matrices already set, and full-screen copies through a material.
public partial class Graphics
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
