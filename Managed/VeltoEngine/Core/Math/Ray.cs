using System.Runtime.InteropServices;

namespace VeltoEngine
{
// A half-line from an origin along a unit direction; a direction no longer than 1e-5 is stored as zero, and the
// ray then stays at its origin.
[StructLayout(LayoutKind.Sequential)]
public struct Ray
{
    private Vector3 m_Origin;
    private Vector3 m_Direction;

    public Ray(Vector3 origin, Vector3 direction)
    {
        m_Origin = origin;
        m_Direction = direction.normalized;
    }

    public Vector3 origin
    {
        get { return m_Origin; }
    }

    public Vector3 direction
    {
        get { return m_Direction; }
    }

    public Vector3 GetPoint(float distance)
    {
        return m_Origin + m_Direction * distance;
    }

    public override string ToString()
    {
        return StringFormatter.Format("Ray(origin {0}, direction {1})", new object[] {m_Origin, m_Direction});
    }
}
}
