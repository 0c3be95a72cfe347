using VeltoEngine;

namespace Glimmer
{
// What a node sends with its collision message: the object it hit and where the node was, in world space.
public class CollisionHit
{
    GameObject hitObject;
    Vector3 hitPoint;

    public CollisionHit(GameObject hitObject, Vector3 hitPoint)
    {
        this.hitObject = hitObject;
        this.hitPoint = hitPoint;
    }

    public GameObject HitObject
    {
        get { return hitObject; }
        set { hitObject = value; }
    }

    public Vector3 HitPoint
    {
        get { return hitPoint; }
        set { hitPoint = value; }
    }
}
}
