using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A text of the build, such as a chart or a table, as it was stored.
public sealed class TextAsset : Object
{
    TextAsset()
    {
    }

    // The stored bytes as UTF-8; empty when they are no UTF-8.
    public extern string text
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // A copy of the stored bytes.
    public extern byte[] bytes
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public override string ToString()
    {
        return text;
    }
}
}
