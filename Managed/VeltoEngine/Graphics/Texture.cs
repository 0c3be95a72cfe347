using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The handle of a native texture of any kind. All its state lives in the engine.
public class Texture : Object
{
    protected Texture()
    {
    }

    // In pixels.
    public virtual int width
    {
        get { return Internal_GetWidth(this); }
    }

    public virtual int height
    {
        get { return Internal_GetHeight(this); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int Internal_GetWidth(Texture texture);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int Internal_GetHeight(Texture texture);
}
}
