using System;
using System.Runtime.InteropServices;

namespace VeltoEngine
{
// A colour or depth buffer of a render target; the displays fill only the native buffer.
[StructLayout(LayoutKind.Sequential)]
public struct RenderBuffer
{
    internal int m_RenderTextureInstanceID;
    internal IntPtr m_BufferPtr;
}
}
