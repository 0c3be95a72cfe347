using VeltoEngine;

namespace Glimmer
{
// One point of a trail strip: where it lies, the direction it faces when the strip faces its origin, and its width.
public class TrailPoint
{
    public Vector3 position;
    public Vector3 normal;
    public float width;
}
}
