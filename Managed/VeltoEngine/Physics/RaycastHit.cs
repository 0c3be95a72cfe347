namespace VeltoEngine
{
// What a ray hit: where, the surface normal there, how far along the ray and which collider.
public struct RaycastHit
{
    // The engine writes the hit's fields by name.
#pragma warning disable 649
    private Vector3 m_Point;
    private Vector3 m_Normal;
    private int m_FaceID;
    private float m_Distance;
    private Vector2 m_UV;
    private Collider m_Collider;
#pragma warning restore 649

    public Vector3 point
    {
        get { return m_Point; }
        set { m_Point = value; }
    }

    public Vector3 normal
    {
        get { return m_Normal; }
        set { m_Normal = value; }
    }

    public float distance
    {
        get { return m_Distance; }
        set { m_Distance = value; }
    }

    public int triangleIndex
    {
        get { return m_FaceID; }
    }

    public Vector2 barycentricCoordinate
    {
        get { return m_UV; }
    }

    public Collider collider
    {
        get { return m_Collider; }
    }

    // The body the hit collider belongs to, or null for a static collider.
    public Rigidbody rigidbody
    {
        get { return m_Collider != null ? m_Collider.attachedRigidbody : null; }
    }

    // The body's transform when the collider has one, else the collider's.
    public Transform transform
    {
        get
        {
            Rigidbody body = rigidbody;
            if (body != null)
                return body.transform;
            return m_Collider != null ? m_Collider.transform : null;
        }
    }
}
}
