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

// Immediate drawing with the matrices already set.
public partial class Graphics
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void DrawTexture(ref InternalDrawTextureArguments arguments);
}
}
