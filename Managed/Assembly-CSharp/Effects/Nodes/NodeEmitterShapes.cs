using VeltoEngine;

namespace Glimmer
{
// Where a node starts and where it flies: the six emitter shapes and the four direction modes.
public partial class NodeEmitter
{
    public const int kPoint = 0;
    public const int kBox = 1;
    public const int kSphere = 2;
    public const int kCircle = 3;
    public const int kLine = 4;
    public const int kMesh = 5;
    public const int kOnVertices = 0;

    bool reportedMeshSource;

    // Of index+1 over the layer's nodes; a layer of no nodes has no share to give.
    float OrderedShare(ParticleNode node)
    {
        int count = layer.maxNodes > 0 ? layer.maxNodes : 1;
        return (float)(node.index + 1) / count;
    }

    public void PlaceNode(ParticleNode node)
    {
        Vector3 origin = node.AnchorOrigin;
        Vector3 offset = layer.emitterOffset;
        bool follow = layer.followAnchor;
        Transform anchor = layer.anchor;
        Vector3 p;
        switch (layer.emitterShape)
        {
        case kPoint:
            p = follow ? offset : offset + origin;
            break;
        case kBox:
        {
            Vector3 half = layer.boxExtent / 2f;
            float x = Random.Range(offset.x - half.x, offset.x + half.x);
            float y = Random.Range(offset.y - half.y, offset.y + half.y);
            float z = Random.Range(offset.z - half.z, offset.z + half.z);
            Vector3 q = new Vector3(x, y, z);
            if (layer.rotateBox)
                q = anchor.rotation * q;
            p = follow ? q : origin + q;
            break;
        }
        case kSphere:
        {
            Vector3 centre = follow ? offset : offset + origin;
            int a = Random.Range(0, 360);
            int b = Random.Range(0, 360);
            int c = Random.Range(0, 360);
            p = centre + Quaternion.Euler(a, b, c) * new Vector3(0f, layer.shapeRadius, 0f);
            break;
        }
        case kCircle:
        {
            float angle = layer.orderedPlacement ? (float)(OrderedShare(node) * 360f) : Random.Range(0, 360);
            Vector3 v = Quaternion.Euler(0f, angle, 0f) * new Vector3(layer.shapeRadius, 0f, 0f);
            v = Quaternion.FromToRotation(Vector3.up, anchor.rotation * layer.circleAxis) * v;
            p = v + offset;
            if (!follow)
                p += origin;
            break;
        }
        case kLine:
        {
            Vector3 forward = anchor.forward;
            Vector3 a = offset + forward * layer.lineFrom;
            Vector3 b = offset + forward * layer.lineTo;
            Vector3 d = b - a;
            float length = layer.orderedPlacement ? (float)(d.magnitude * OrderedShare(node))
                                                  : Random.Range(0f, d.magnitude);
            p = a + d.normalized * length;
            if (!follow)
                p += origin;
            break;
        }
        case kMesh:
            if (!PlaceOnMesh(node, out p))
                return;
            p += offset;
            if (!follow)
                p += origin;
            break;
        default:
            return;
        }
        node.PlaceAt(p);
    }

    // A vertex or a triangle centre of the shape mesh; the last of them is never chosen. A mesh of one vertex or one
    // triangle has only element 0 to give.
    bool PlaceOnMesh(ParticleNode node, out Vector3 p)
    {
        p = Vector3.zero;
        Mesh mesh = layer.shapeMesh;
        if (mesh == null)
        {
            if (!reportedMeshSource)
                DebugLog.LogWarning("Layer " + layer.name + " emits from a mesh but has none");
            reportedMeshSource = true;
            return false;
        }
        Vector3[] vertices = mesh.vertices;
        if (layer.meshPlacement == kOnVertices)
        {
            if (vertices.Length == 0)
                return ReportEmptyMesh();
            p = vertices[PickElement(node, vertices.Length)];
            return true;
        }
        int[] triangles = mesh.triangles;
        int count = triangles.Length / 3;
        if (count == 0)
            return ReportEmptyMesh();
        int k = PickElement(node, count);
        p = (vertices[triangles[3 * k]] + vertices[triangles[3 * k + 1]] + vertices[triangles[3 * k + 2]]) / 3.0f;
        return true;
    }

    int PickElement(ParticleNode node, int count)
    {
        if (count < 2)
            return 0;
        return layer.orderedPlacement ? node.index % (count - 1) : Random.Range(0, count - 1);
    }

    bool ReportEmptyMesh()
    {
        if (!reportedMeshSource)
        {
            reportedMeshSource = true;
            DebugLog.LogWarning("Layer " + layer.name + " emits from a mesh without vertices or triangles");
        }
        return false;
    }

    public Vector3 PickDirection(ParticleNode node)
    {
        switch (layer.directionType)
        {
        case kFixedDirection:
            return layer.direction;
        case kConeSpread:
            if (layer.emitterShape == kCircle && layer.orderedPlacement)
            {
                Vector3 r = node.localPosition - layer.emitterOffset;
                if (!layer.followAnchor)
                    r -= node.AnchorOrigin;
                Vector3 leaned = Vector3.RotateTowards(r, layer.circleAxis,
                                                       (90 - layer.spreadAngle) * kDegreesToRadians, 1f);
                return Quaternion.FromToRotation(r, leaned) * r;
            }
            else
            {
                int azimuth = Random.Range(0, 360);
                Quaternion q = Quaternion.FromToRotation(Vector3.up, layer.direction) *
                               Quaternion.Euler(0f, azimuth, 0f) * Quaternion.Euler(0f, 0f, layer.spreadAngle);
                return q * Vector3.up;
            }
        case kAwayFromCentre:
            if (layer.directionCentre == null)
                return Vector3.zero;
            return node.WorldPosition - layer.directionCentre.position;
        case kAwayFromAxis:
        {
            if (layer.directionCentre == null)
                return Vector3.zero;
            Vector3 v = node.WorldPosition - layer.directionCentre.position;
            return v - Vector3.Dot(layer.direction, v) * layer.direction.normalized;
        }
        default:
            return Vector3.zero;
        }
    }
}
}
