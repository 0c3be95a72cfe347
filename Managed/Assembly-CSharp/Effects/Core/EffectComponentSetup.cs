using VeltoEngine;

namespace Glimmer
{
// Finding the layers and giving each material its mesh object and shared mesh buffer, once per effect object.
public partial class EffectComponent
{
    public void Initialize()
    {
        if (layers.Count > 0)
            return;
        foreach (Transform child in transform)
        {
            ParticleLayer layer = child.GetComponent<ParticleLayer>();
            if (layer == null)
                continue;
            Material material = layer.material;
            if (material == null)
            {
                DebugLog.LogWarning("Effect layer " + child.name + " has no material; it is left out");
                continue;
            }
            SetObjectActive(layer.gameObject, true);
            material.renderQueue = material.shader.renderQueue;
            material.renderQueue = material.renderQueue + layer.renderQueueOffset;
            layers.Add(layer);
            if (!meshBuffers.ContainsKey(material.name))
                AdoptMeshObject(material);
            if (!meshBuffers.ContainsKey(material.name))
                CreateMeshObject(material);
        }
        PlaceMeshObjects();
        for (int i = 0; i < layers.Count; ++i)
            layers[i].meshBuffer = meshBuffers[layers[i].material.name];
        transform.localScale = new Vector3(1f, 1f, 1f);
        for (int i = 0; i < layers.Count; ++i)
            layers[i].StartLayer();
        CreateActions();
        initialized = true;
    }

    // A copy of an initialised effect carries its mesh objects already; it takes them over with meshes of its own.
    void AdoptMeshObject(Material material)
    {
        Transform existing = transform.Find(kMeshObjectPrefix + material.name);
        if (existing == null)
            return;
        var mesh = new Mesh();
        mesh.Clear();
        existing.GetComponent<MeshFilter>().sharedMesh = mesh;
        meshBuffers[material.name] = new SharedMeshBuffer(mesh, material);
        if (!meshObjects.Contains(existing.gameObject))
            meshObjects.Add(existing.gameObject);
    }

    void CreateMeshObject(Material material)
    {
        var meshObject = new GameObject(kMeshObjectPrefix + material.name);
        meshObject.layer = gameObject.layer;
        meshObjects.Add(meshObject);
        var filter = (MeshFilter)meshObject.AddComponent("MeshFilter");
        var renderer = (MeshRenderer)meshObject.AddComponent("MeshRenderer");
        SetObjectActive(meshObject, IsObjectActive(gameObject));
        renderer.castShadows = false;
        renderer.receiveShadows = false;
        renderer.sharedMaterial = material;
        var mesh = new Mesh();
        filter.sharedMesh = mesh;
        meshBuffers[material.name] = new SharedMeshBuffer(mesh, material);
    }

    // The mesh objects take the effect's scale in the world, worked out before the root's own scale is reset.
    void PlaceMeshObjects()
    {
        for (int i = 0; i < meshObjects.Count; ++i)
        {
            Transform meshTransform = meshObjects[i].transform;
            meshTransform.parent = transform;
            meshTransform.position = Vector3.zero;
            meshTransform.rotation = Quaternion.identity;
            Vector3 parentScale = transform.lossyScale;
            meshTransform.localScale = new Vector3((float)(1.0 / parentScale.x * meshScale),
                                                   (float)(1.0 / parentScale.y * meshScale),
                                                   (float)(1.0 / parentScale.z * meshScale));
        }
    }
}
}
