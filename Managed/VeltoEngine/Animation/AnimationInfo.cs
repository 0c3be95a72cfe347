using System.Runtime.InteropServices;

namespace VeltoEngine
{
// A clip that an animator plays and its weight. The engine neither makes nor takes one.
[StructLayout(LayoutKind.Sequential)]
public struct AnimationInfo
{
    private int m_ClipInstanceID;
    private float m_Weight;

    public int clipInstanceID
    {
        get { return m_ClipInstanceID; }
    }

    public float weight
    {
        get { return m_Weight; }
    }
}
}
