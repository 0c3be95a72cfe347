using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A texture that cameras and blits draw into. Scripts borrow them from a pool of temporaries.
public sealed class RenderTexture : Texture
{
    RenderTexture()
    {
    }

    // One of the pool's textures of exactly that description, made when none is free. A depth of 0 or less asks for
    // no depth buffer, up to 16 for a 16-bit one, more for a deeper one.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern RenderTexture GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format,
                                                    RenderTextureReadWrite readWrite, int antiAliasing);

    public static RenderTexture GetTemporary(int width, int height, int depthBuffer)
    {
        return GetTemporary(width, height, depthBuffer, RenderTextureFormat.Default, RenderTextureReadWrite.Default,
                            1);
    }

    // Gives a texture taken with GetTemporary back to the pool, which destroys it when it lies unused for 15 frames.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void ReleaseTemporary(RenderTexture temp);

    public override int width
    {
        get { return Internal_GetWidth(this); }
    }

    public override int height
    {
        get { return Internal_GetHeight(this); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int Internal_GetWidth(RenderTexture texture);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int Internal_GetHeight(RenderTexture texture);
}
}
