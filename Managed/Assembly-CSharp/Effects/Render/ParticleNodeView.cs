using VeltoEngine;

namespace Glimmer
{
// A node's share of its billboard quad or trail strip: set up once, started at launch, drawn every tick and hidden
// (made transparent) when the node goes back to rest.
public partial class ParticleNode
{
    public const int kBillboardView = 1;
    public const int kTrailView = 2;
    // Directions of this kind point away from a centre and are already in world space.
    const int kWorldDirections = 2;

    public BillboardQuad billboard;
    public TrailStrip trail;

    public void UseBillboard(float width, float height, int type, int pivot, int stretchAxis, float refreshRate)
    {
        renderKind = kBillboardView;
        staticQuad = IsStaticQuad();
        billboard = layer.meshBuffer.AddBillboardQuad(width, height, type, pivot, layer.layerCamera, stretchAxis,
                                                      refreshRate, staticQuad);
        billboard.owner = this;
    }

    public void UseTrail(bool useOriginNormal, Transform originTransform, float width, int maxPoints, float length,
                         Vector3 leadPosition, int uvAxis, float refreshRate)
    {
        renderKind = kTrailView;
        trail = layer.meshBuffer.AddTrailStrip(layer.layerCamera, useOriginNormal, originTransform, width, maxPoints,
                                               length, leadPosition, uvAxis, refreshRate);
        trail.owner = this;
    }

    Quaternion AnchorRotation
    {
        get { return anchor != null ? anchor.rotation : Quaternion.identity; }
    }

    partial void LaunchView()
    {
        if (renderKind == kBillboardView)
        {
            billboard.SetUVRect(uvOrigin, uvSize);
            billboard.color = color;
            billboard.colorDirty = true;
            if (staticQuad)
            {
                Tick(0f);
                billboard.RebuildVertices();
            }
            billboard.AlignTo(layer.directionType == kWorldDirections ? direction : AnchorRotation * direction);
        }
        else if (renderKind == kTrailView)
        {
            trail.SetUVRect(uvOrigin, uvSize);
            trail.color = color;
            trail.MoveLead(AnchorOrigin + localPosition + direction.normalized * layer.trailHeadDistance);
            trail.ResetPoints();
        }
    }

    partial void DrawView(float deltaTime)
    {
        if (renderKind == kBillboardView)
            DrawBillboard(deltaTime);
        else if (renderKind == kTrailView)
            DrawTrail(deltaTime);
    }

    void DrawBillboard(float deltaTime)
    {
        if (layer.followRotation && layer.directionType != kWorldDirections)
            billboard.AlignTo(layer.transform.rotation * direction);
        billboard.SetScale(scale.x * startScaleX, scale.y * startScaleY);
        if (layer.tintEnabled)
        {
            billboard.color = color;
            billboard.colorDirty = true;
        }
        if (layer.framesEnabled || layer.scrollEnabled)
            billboard.SetUVRect(uvOrigin, uvSize);
        billboard.SetSpin(baseRotation + spin);
        billboard.SetPosition(position);
        billboard.Refresh(false, deltaTime);
    }

    void DrawTrail(float deltaTime)
    {
        trail.MoveLead(position);
        if (layer.framesEnabled || layer.scrollEnabled)
            trail.SetUVRect(uvOrigin, uvSize);
        trail.color = color;
        trail.Advance(deltaTime);
    }

    partial void RecycleView()
    {
        if (renderKind == kBillboardView)
        {
            billboard.SetSpin(baseRotation);
            billboard.SetPosition(localPosition);
            billboard.color = new Color(0f, 0f, 0f, 0f);
            billboard.colorDirty = true;
            billboard.Refresh(true, 0f);
        }
        else if (renderKind == kTrailView)
        {
            Vector3 head = AnchorOrigin + layer.emitterOffset;
            if (layer.followRotation)
                head = AnchorRotation * head;
            trail.MoveLead(head);
            trail.Reset();
            trail.color = new Color(0f, 0f, 0f, 0f);
            trail.WriteVertices(Vector3.zero);
        }
    }

    partial void AttachViewCamera(Camera camera)
    {
        if (renderKind == kBillboardView)
            billboard.viewer = camera;
        else if (renderKind == kTrailView)
            trail.viewer = camera;
    }

    partial void PlaceViewOrigin(Vector3 placed)
    {
        if (renderKind == kTrailView)
            trail.originPosition = followAnchor ? placed + AnchorOrigin : placed;
    }
}
}
