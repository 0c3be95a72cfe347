namespace VeltoEngine
{
// Whether content that does not fit its rectangle is cut at the edge.
public enum TextClipping
{
    Overflow = 0,
    Clip = 1,
}
}
