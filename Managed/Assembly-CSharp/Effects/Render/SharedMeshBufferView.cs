using VeltoEngine;

namespace Glimmer
{
// The buffer's two render objects that face the viewer: billboard quads and trail strips, each on a block of its own.
public partial class SharedMeshBuffer
{
    public BillboardQuad AddBillboardQuad(float width, float height, int type, int anchor, Component viewer,
                                          int stretchAxis, float refreshRate, bool fixedGeometry)
    {
        MeshBufferBlock block = Reserve(BillboardQuad.kVertexCount, BillboardQuad.kIndexCount);
        return new BillboardQuad(block, width, height, type, anchor, viewer, stretchAxis, refreshRate, fixedGeometry);
    }

    public TrailStrip AddTrailStrip(Component viewer, bool useOriginNormal, Transform originTransform, float width,
                                    int maxPoints, float length, Vector3 headPosition, int uvAxis, float refreshRate)
    {
        MeshBufferBlock block = Reserve(TrailStrip.VertexCountFor(maxPoints), TrailStrip.IndexCountFor(maxPoints));
        return new TrailStrip(block, viewer, useOriginNormal, originTransform, width, maxPoints, length, headPosition,
                              uvAxis, refreshRate);
    }
}
}
