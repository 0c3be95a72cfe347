using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// An image texture that scripts can make, fill pixel by pixel, load from PNG or JPEG bytes and encode as PNG. One made
// here keeps a readable copy of its pixels until Apply(_, true); changes reach the screen after Apply.
public sealed class Texture2D : Texture
{
    // Four 8-bit channels, alpha first.
    const int ARGB32 = 5;

    public Texture2D(int width, int height)
    {
        Internal_Create(this, width, height, ARGB32, true, false, IntPtr.Zero);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_Create(Texture2D texture, int width, int height, int format, bool mipmap, bool linear,
                                       IntPtr nativeTexture);

    // Writes one pixel of the largest mip level.
    public void SetPixel(int x, int y, Color color)
    {
        INTERNAL_CALL_SetPixel(this, x, y, ref color);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_SetPixel(Texture2D texture, int x, int y, ref Color color);

    // Decodes PNG or JPEG bytes into the texture; false when they are neither.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern bool LoadImage(byte[] data);

    public void Apply()
    {
        Apply(true, false);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Apply(bool updateMipmaps, bool makeNoLongerReadable);

    // The largest level as PNG, or null.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern byte[] EncodeToPNG();
}
}
