using VeltoEngine;

namespace Glimmer
{
// A position and an orientation, without scale.
public struct STransform
{
    public Vector3 position;
    public Quaternion rotation;

    public void Reset()
    {
        position = Vector3.zero;
        rotation = Quaternion.identity;
    }

    public void LookAt(Vector3 target, Vector3 up)
    {
        rotation = Quaternion.LookRotation(target - position, up);
    }
}
}
