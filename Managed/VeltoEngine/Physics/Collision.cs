namespace VeltoEngine
{
// What a collision message tells a script: the other side's body and collider, how fast the two met and where they
// touch. The engine fills the fields.
public class Collision
{
#pragma warning disable 649
    internal Vector3 m_RelativeVelocity;
    internal Rigidbody m_Rigidbody;
    internal Collider m_Collider;
    internal ContactPoint[] m_Contacts;
#pragma warning restore 649

    public Vector3 relativeVelocity
    {
        get { return m_RelativeVelocity; }
    }

    // Null when the other side has no body.
    public Rigidbody rigidbody
    {
        get { return m_Rigidbody; }
    }

    public Collider collider
    {
        get { return m_Collider; }
    }

    public ContactPoint[] contacts
    {
        get { return m_Contacts; }
    }
}
}
