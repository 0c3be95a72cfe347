using VeltoEngine;

namespace Glimmer
{
// Shows particles that collide with a target and report it: the effect's layers are pulled towards the target and
// collide with it, and every hit is logged.
public class CollisionDemo : MonoBehaviour
{
    public const string kHitMessage = "OnNodeCollision";

    public EffectComponent effect;
    public Component target;

    void Start()
    {
        if (effect == null || target == null)
            return;
        effect.SetPullTarget(target.transform);
        effect.SetCollisionTarget(target.transform);
    }

    // Sent by the effect's nodes, whose layers name this message and this object as receiver.
    void OnNodeCollision(CollisionHit hit)
    {
        string hitName = hit.HitObject != null ? hit.HitObject.name : "nothing";
        DebugLog.Log("Collision demo: hit " + hitName + " at " + hit.HitPoint);
    }

    void OnGUI()
    {
        GUI.Label(new Rect(200, 0, 400, 25), "Particles home in on the sphere and report each hit");
    }
}
}
