using System.Runtime.InteropServices;

namespace VeltoEngine
{
// An infinite plane: a unit normal and the signed offset that puts a point p on it when Dot(normal, p) + distance is
// 0. It answers where a ray meets it without the physics world.
[StructLayout(LayoutKind.Sequential)]
public struct Plane
{
    private Vector3 m_Normal;
    private float m_Distance;

    // The plane through inPoint facing along inNormal, whatever the length of inNormal.
    public Plane(Vector3 inNormal, Vector3 inPoint)
    {
        m_Normal = Vector3.Normalize(inNormal);
        m_Distance = -Vector3.Dot(m_Normal, inPoint);
    }

    public Vector3 normal
    {
        get { return m_Normal; }
    }

    public float distance
    {
        get { return m_Distance; }
    }

    // How far along the ray it meets the plane, in enter; false when it runs parallel (enter is then 0) or meets it
    // behind its origin (enter is then negative).
    public bool Raycast(Ray ray, out float enter)
    {
        float vdot = Vector3.Dot(ray.direction, m_Normal);
        float ndot = -Vector3.Dot(ray.origin, m_Normal) - m_Distance;
        if (Mathf.Approximately(vdot, 0f))
        {
            enter = 0f;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0f;
    }
}
}
