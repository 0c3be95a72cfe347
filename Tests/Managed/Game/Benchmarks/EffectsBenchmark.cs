using Glimmer;
using VeltoEngine;

namespace Game.Benchmarks
{
// The scene of the effects benchmark: a camera and one effect of 2,000 endless nodes that all start in its first
// frame, as a busy play screen has them: camera-facing quads that spin and change colour, cones that grow and meshes
// that drift, all over one material. At the default refresh rate and frames of a 60th of a second every node
// rewrites its vertices every frame.
public static class EffectsBenchmark
{
    public const int kBillboards = 1000;
    public const int kCones = 500;
    public const int kMeshes = 500;

    public static void Build()
    {
        var eye = new GameObject("Eye", typeof(Camera));
        eye.transform.position = new Vector3(0f, 0f, -10f);
        var root = new GameObject("Busy");
        EffectComponent effect = root.AddComponent<EffectComponent>();
        var material = new Material(Shader.Find("Effects/Additive"));
        material.name = "Busy";

        ParticleLayer quads = AddLayer(root, "Quads", material, kBillboards, ParticleLayer.kBillboardQuad);
        quads.spinEnabled = true;
        quads.spinMode = 1;
        quads.spinSpeed = 90f;
        quads.tintEnabled = true;
        quads.tintMode = 1;
        quads.tintLoop = 1;
        quads.tintKey2 = new Color(1f, 0.5f, 0f, 0f);

        ParticleLayer cones = AddLayer(root, "Cones", material, kCones, ParticleLayer.kConeFan);
        cones.coneExtent = new Vector2(1f, 2f);
        cones.coneSides = 4;
        cones.direction = new Vector3(0f, 1f, 0f);
        cones.sizeEnabled = true;
        cones.sizeMode = 1;
        cones.sizeSpeedX = 0.1f;
        cones.sizeSpeedY = 0.1f;

        ParticleLayer meshes = AddLayer(root, "Meshes", material, kMeshes, ParticleLayer.kMeshCopy);
        var tile = new Mesh();
        tile.vertices = new[] {
            new Vector3(-1f, 0f, -1f), new Vector3(1f, 0f, -1f), new Vector3(1f, 0f, 1f), new Vector3(-1f, 0f, 1f)
        };
        tile.uv = new[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
        tile.triangles = new[] { 0, 1, 2, 0, 2, 3 };
        meshes.copyMesh = tile;
        meshes.speed = 0.5f;
        meshes.directionType = NodeEmitter.kConeSpread;
        meshes.direction = new Vector3(0f, 1f, 0f);
        meshes.spreadAngle = 40;

        effect.Initialize();
        effect.ResetEffect();
    }

    static ParticleLayer AddLayer(GameObject root, string name, Material material, int nodes, int renderKind)
    {
        var child = new GameObject(name);
        child.transform.parent = root.transform;
        ParticleLayer layer = child.AddComponent<ParticleLayer>();
        layer.anchor = child.transform;
        layer.material = material;
        layer.renderKind = renderKind;
        layer.maxNodes = nodes;
        layer.nodesPerSecond = 1e7f;
        layer.emitterShape = NodeEmitter.kSphere;
        layer.shapeRadius = 4f;
        return layer;
    }

    // Nodes in use now, so that the benchmark can check that its frames are the busy ones.
    public static int LiveNodes()
    {
        int live = 0;
        foreach (Object found in Object.FindSceneObjectsOfType(typeof(ParticleLayer)))
        {
            var layer = (ParticleLayer)found;
            live += layer.maxNodes - layer.idleCount;
        }
        return live;
    }
}
}
