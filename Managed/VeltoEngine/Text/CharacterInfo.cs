using System.Runtime.InteropServices;

namespace VeltoEngine
{
// One glyph of a font: its rectangle in the font texture, the quad it is drawn as relative to the pen, the advance
// (times the font's spacing factor), the size and style it is for, and whether it lies turned in the texture.
// Laid out as the engine's record, 52 bytes.
[StructLayout(LayoutKind.Sequential)]
public struct CharacterInfo
{
    public int index;
    public Rect uv;
    public Rect vert;
    public float width;
    public int size;
    public FontStyle style;
    [MarshalAs(UnmanagedType.U1)]
    public bool flipped;
}
}
