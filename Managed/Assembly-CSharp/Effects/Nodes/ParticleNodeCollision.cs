using VeltoEngine;

namespace Glimmer
{
// The node's one collision test per launch: a sphere against the layer's target, or a short sphere cast against one
// physics layer. A missing target skips the test.
public partial class ParticleNode
{
    public const int kCollideWithTarget = 0;
    public const int kCollideWithPhysics = 1;

    public void CheckCollision()
    {
        if (!layer.collisionEnabled || collided)
            return;
        GameObject hitObject = null;
        bool hit;
        if (layer.collisionKind == kCollideWithTarget)
        {
            Transform target = layer.collisionTarget;
            if (target == null)
                return;
            Vector3 d = position - target.position;
            float r = layer.targetRadius + layer.nodeRadius;
            hit = r * r >= d.sqrMagnitude;
            collisionOffset = d;
            if (hit)
                hitObject = target.gameObject;
        }
        else if (layer.collisionKind == kCollideWithPhysics)
        {
            RaycastHit cast;
            int mask = 1 << (layer.collisionObjectLayer & 31);
            hit = Physics.SphereCast(WorldPosition, layer.nodeRadius, velocity.normalized, out cast,
                                     layer.nodeRadius / 2f, mask);
            if (hit)
                hitObject = cast.collider != null ? cast.collider.gameObject : null;
        }
        else
        {
            if (!layer.reportedCollisionKind)
                DebugLog.LogError("Unknown collision kind " + layer.collisionKind + " on " + layer.name);
            layer.reportedCollisionKind = true;
            return;
        }
        if (!hit)
            return;
        if (!string.IsNullOrEmpty(layer.collisionMessage) && layer.collisionReceiver != null)
        {
            layer.collisionReceiver.SendMessage(layer.collisionMessage, new CollisionHit(hitObject, WorldPosition));
            // The receiver may have moved the camera.
            BillboardQuad.ForgetSharedViewerPose();
        }
        collided = true;
        if (layer.stopOnHit)
            age = float.PositiveInfinity;
    }
}
}
