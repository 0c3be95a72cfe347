using System.Runtime.InteropServices;

namespace VeltoEngine
{
// A set of layers, one bit per layer, that converts to and from its int.
[StructLayout(LayoutKind.Sequential)]
public struct LayerMask
{
    private int m_Mask;

    public static implicit operator int(LayerMask mask)
    {
        return mask.m_Mask;
    }

    public static implicit operator LayerMask(int mask)
    {
        LayerMask result;
        result.m_Mask = mask;
        return result;
    }
}
}
