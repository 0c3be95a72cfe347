using System.Collections.Generic;
using VeltoEngine;

namespace Glimmer
{
// The two set-up steps that turn a layer's settings into a node's modifier list and its render object.
public partial class ParticleLayer
{
    const int kTwoKeys = 1;
    const int kFiveKeys = 2;
    const int kCurveMode = 2;

    // Render kinds 0 (billboard) and 1 (trail); each tests `renderKind` itself.
    partial void AttachView(ParticleNode node);

    // The sprite-sheet step of the modifier list; leaves nodeUvOrigin and nodeUvSize as the sheet's first frame.
    partial void BuildFrames(ParticleNode node, List<NodeModifier> list);

    public List<NodeModifier> BuildModifiers(ParticleNode node)
    {
        var list = new List<NodeModifier>();
        nodeUvSize = uvSize;
        nodeUvOrigin = uvOrigin;
        if (framesEnabled)
            BuildFrames(node, list);
        if (spinEnabled && spinMode != 0)
            list.Add(spinMode == kCurveMode ? new SpinModifier(spinCurve, node) : new SpinModifier(spinSpeed, node));
        if (sizeEnabled && sizeMode != 0)
        {
            if (sizeCurveShared)
                sizeCurveY = sizeCurveX;
            list.Add(sizeMode == kCurveMode ? new SizeModifier(sizeCurveX, sizeCurveY, node)
                                            : new SizeModifier(sizeSpeedX, sizeSpeedY, node));
        }
        if (tintEnabled && tintMode != 0)
        {
            Color[] keys = tintMode == kFiveKeys ? new[] { startColor, tintKey2, tintKey3, tintKey4, tintKey5 }
                                                 : new[] { startColor, tintKey2 };
            list.Add(new TintModifier(keys, tintPeriod, tintLoop, node));
        }
        if (thrustEnabled)
            list.Add(new ThrustModifier(thrustMagnitude, thrustSource, thrustCurve, node));
        if (swirlEnabled)
        {
            list.Add(new SwirlModifier(swirlCenter, swirlSource, swirlMagnitude, swirlCurve, swirlAxis,
                                       swirlAxisFollowsAnchor, node));
        }
        if (scrollEnabled)
        {
            float x = scrollSpeedX;
            float y = scrollSpeedY;
            if (scrollRandom)
            {
                x = Random.Range(scrollSpeedX, scrollSpeedXHigh);
                y = Random.Range(scrollSpeedY, scrollSpeedYHigh);
            }
            list.Add(new TexScrollModifier(x, y, node));
        }
        if (pullEnabled)
            BuildPull(node, list);
        if (wakeEnabled)
        {
            list.Add(new WakeModifier(wakeSource, wakeDirection, wakeMagnitudeSource, wakeMagnitude, wakeCurve,
                                      wakeAttenuation, wakeUseMaxDistance, wakeMaxDistance, wakeUseSpread, wakeSpread,
                                      wakeInheritVelocity, wakeDirectionFollowsSource, node));
        }
        if (fieldEnabled)
        {
            list.Add(new FieldForceModifier(fieldCenter, fieldShape, fieldSource, fieldFalloff, fieldMagnitude,
                                            fieldCurve, fieldRadius, fieldAxis, node));
        }
        if (jitterEnabled)
        {
            list.Add(new JitterModifier(jitterCenter, jitterSource, jitterMagnitude, jitterCurve, jitterAttenuation,
                                        jitterUseMaxDistance, jitterMaxDistance, node));
        }
        if (dampEnabled)
        {
            list.Add(new DampModifier(dampCenter, dampUseDirection, dampDirection, dampStrength, dampUseMaxDistance,
                                      dampMaxDistance, dampAttenuation, node));
        }
        return list;
    }

    // A missing target of a pull towards a target becomes the layer itself, and so that first node's modifier does
    // not pull towards nothing, the default is settled before the modifier is made.
    void BuildPull(ParticleNode node, List<NodeModifier> list)
    {
        if (pullMode == (int)PullMode.TowardTarget && pullTarget == null)
        {
            DebugLog.LogWarning("Effect layer " + name + " pulls towards no target; it pulls towards itself");
            pullTarget = transform;
        }
        list.Add(new PullModifier(pullTarget, pullMode, pullSource, pullAffectsVelocity, pullDirection,
                                  pullMagnitude, pullCurve, node));
    }

    public void AttachRenderObject(ParticleNode node)
    {
        switch (renderKind)
        {
        case kConeFan:
            if (coneSides < 1 && node.index == 0)
                DebugLog.LogWarning("Effect layer " + name + " has a cone of " + coneSides + " sides; it gets one");
            node.UseCone(coneExtent, coneSides, coneOpening, transform.rotation * direction, refreshRate, coneAnimated,
                         coneCurve);
            break;
        case kMeshCopy:
            if (copyMesh == null)
            {
                if (node.index == 0)
                    DebugLog.LogWarning("Effect layer " + name + " copies a mesh but has none; it draws nothing");
                return;
            }
            if (direction == Vector3.zero)
                direction = new Vector3(0f, 1f, 0f);
            node.UseMesh(copyMesh, transform.rotation * direction, refreshRate);
            break;
        default:
            AttachView(node);
            break;
        }
    }

    // The emitter's shape and main direction, in the editor.
    void OnDrawGizmos()
    {
        if (anchor == null || !drawGizmos)
            return;
        Gizmos.color = gizmoColor;
        float size;
        if (renderKind == kBillboardQuad)
            size = (quadWidth + quadHeight) / 6f;
        else if (renderKind == kTrailStrip)
            size = trailWidth / 3f;
        else
            size = (coneExtent.x + coneExtent.y) / 6f;
        size = Mathf.Clamp(size, 0f, 1f);
        Vector3 centre = anchor.position + emitterOffset;
        if (emitterShape == NodeEmitter.kPoint || emitterShape == NodeEmitter.kCircle)
        {
            Gizmos.DrawWireSphere(centre, size);
        }
        else if (emitterShape == NodeEmitter.kBox)
        {
            Gizmos.DrawWireCube(centre, boxExtent);
        }
        else if (emitterShape == NodeEmitter.kLine)
        {
            Vector3 forward = anchor.forward;
            Gizmos.DrawLine(centre + forward * lineFrom, centre + forward * lineTo);
        }
        if (direction != Vector3.zero)
            Gizmos.DrawLine(centre, centre + (anchor.rotation * direction) * size * 15f);
    }
}
}
