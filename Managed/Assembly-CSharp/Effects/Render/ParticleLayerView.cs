using VeltoEngine;

namespace Glimmer
{
// The layer's render kinds that face the viewer: a billboard quad or a trail strip for each node.
public partial class ParticleLayer
{
    public const int kBillboardKind = 0;
    public const int kTrailKind = 1;

    partial void AttachView(ParticleNode node)
    {
        if (renderKind == kBillboardKind)
        {
            node.UseBillboard(quadWidth, quadHeight, billboardType, billboardAnchor, billboardStretchAxis, refreshRate);
        }
        else if (renderKind == kTrailKind)
        {
            float width = trailWidth;
            float length = trailLength;
            if (trailRandomSize)
            {
                width = Random.Range(trailWidthLow, trailWidthHigh);
                length = Random.Range(trailLengthLow, trailLengthHigh);
            }
            Vector3 head = (anchor != null ? anchor.localPosition : Vector3.zero) + emitterOffset;
            node.UseTrail(trailUseOriginNormal, trailOrigin, width, trailMaxPoints, length, head, trailUvAxis,
                          refreshRate);
        }
    }
}
}
