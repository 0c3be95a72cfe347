using System.Runtime.InteropServices;

namespace VeltoEngine
{
// What an animator reports of one of its states: the hashes of its name and tag, where it is and how long it lasts.
[StructLayout(LayoutKind.Sequential)]
public struct AnimatorStateInfo
{
    private int m_Name;
    private float m_NormalizedTime;
    private float m_Length;
    private int m_Tag;
    private int m_Loop;

    public bool IsName(string name)
    {
        return Animator.StringToHash(name) == m_Name;
    }

    public int nameHash
    {
        get { return m_Name; }
    }

    public float normalizedTime
    {
        get { return m_NormalizedTime; }
    }

    public float length
    {
        get { return m_Length; }
    }

    public int tagHash
    {
        get { return m_Tag; }
    }

    public bool IsTag(string tag)
    {
        return Animator.StringToHash(tag) == m_Tag;
    }

    public bool loop
    {
        get { return m_Loop != 0; }
    }
}
}
