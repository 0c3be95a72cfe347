namespace VeltoEngine
{
// One point where two colliders touch, with the normal pointing away from the other collider.
public struct ContactPoint
{
#pragma warning disable 649
    internal Vector3 m_Point;
    internal Vector3 m_Normal;
    internal Collider m_ThisCollider;
    internal Collider m_OtherCollider;
#pragma warning restore 649

    public Vector3 point
    {
        get { return m_Point; }
    }

    public Vector3 normal
    {
        get { return m_Normal; }
    }

    public Collider thisCollider
    {
        get { return m_ThisCollider; }
    }

    public Collider otherCollider
    {
        get { return m_OtherCollider; }
    }
}
}
