using System.Runtime.InteropServices;

namespace VeltoEngine
{
// An axis-aligned box, kept as its centre and half its size like the engine's AABB. Corners are worked out on
// every call and set through SetMinMax, which never swaps them: a min above the max gives negative extents.
[StructLayout(LayoutKind.Sequential)]
public struct Bounds
{
    private Vector3 m_Center;
    private Vector3 m_Extents;

    public Bounds(Vector3 center, Vector3 size)
    {
        m_Center = center;
        m_Extents = size * 0.5f;
    }

    public Vector3 center
    {
        get { return m_Center; }
        set { m_Center = value; }
    }

    public Vector3 extents
    {
        get { return m_Extents; }
        set { m_Extents = value; }
    }

    public Vector3 size
    {
        get { return m_Extents * 2.0f; }
    }

    public Vector3 min
    {
        get { return m_Center - m_Extents; }
        set { SetMinMax(value, max); }
    }

    public Vector3 max
    {
        get { return m_Center + m_Extents; }
        set { SetMinMax(min, value); }
    }

    public void SetMinMax(Vector3 min, Vector3 max)
    {
        m_Extents = (max - min) * 0.5f;
        m_Center = min + m_Extents;
    }

    public void Encapsulate(Vector3 point)
    {
        SetMinMax(Vector3.Min(min, point), Vector3.Max(max, point));
    }

    public void Encapsulate(Bounds bounds)
    {
        Encapsulate(bounds.m_Center - bounds.m_Extents);
        Encapsulate(bounds.m_Center + bounds.m_Extents);
    }

    public override int GetHashCode()
    {
        return m_Center.GetHashCode() ^ (m_Extents.GetHashCode() << 2);
    }

    public override bool Equals(object other)
    {
        if (!(other is Bounds))
            return false;
        Bounds b = (Bounds)other;
        return m_Center.Equals(b.m_Center) && m_Extents.Equals(b.m_Extents);
    }

    public override string ToString()
    {
        return StringFormatter.Format("Bounds(center {0}, extents {1})", new object[] {m_Center, m_Extents});
    }
}
}
