using System;
using NUnit.Framework;

namespace VeltoEngine.Tests
{
public class RendererTests
{
    static Material MakeMaterial(string name)
    {
        var material = new Material(Shader.Find("Test/Tint"));
        material.name = name;
        return material;
    }

    [Test]
    public void MaterialSlotsAreWrittenAndReadAsAWhole()
    {
        var holder = new GameObject("Holder", typeof(MeshRenderer));
        Renderer renderer = holder.renderer;
        renderer.sharedMaterials = new Material[0];
        Assert.IsNull(renderer.sharedMaterial, "a renderer without slots");
        Assert.AreEqual(0, renderer.sharedMaterials.Length, "reading made no slot");
        renderer.material = null;
        CollectionAssert.AreEqual(new Material[] { null }, renderer.sharedMaterials, "writing made one");

        Material a = MakeMaterial("A");
        Material b = MakeMaterial("B");
        Material c = MakeMaterial("C");
        renderer.sharedMaterials = new[] { a, null, b };
        CollectionAssert.AreEqual(new[] { a, null, b }, renderer.sharedMaterials);
        Assert.AreNotSame(renderer.sharedMaterials, renderer.sharedMaterials);

        renderer.material = c;
        CollectionAssert.AreEqual(new[] { c, null, b }, renderer.sharedMaterials, "the other slots stay");
        renderer.sharedMaterials = new[] { a, b };
        renderer.material = c;
        CollectionAssert.AreEqual(new[] { c, b }, renderer.sharedMaterials, "two slots stay two");
        renderer.sharedMaterials = new[] { a };
        renderer.sharedMaterial = b;
        CollectionAssert.AreEqual(new[] { b }, renderer.sharedMaterials);

        var refusal = Assert.Throws<NullReferenceException>(() => renderer.sharedMaterials = null);
        Assert.AreEqual("material array is null", refusal.Message);
    }

    // Each switch is the renderer's own: setting one leaves the other as it was.
    [Test]
    public void TheShadowSwitchesAreSetOneByOne()
    {
        var holder = new GameObject("Holder", typeof(MeshRenderer));
        Renderer renderer = holder.renderer;
        try
        {
            Assert.AreEqual(3, VeltoEngine.Testing.RendererProbe.GetShadowFlags(renderer), "both on at first");
            var steps = new[] { new { cast = false, receive = true, flags = 2 },
                                new { cast = true, receive = false, flags = 1 },
                                new { cast = false, receive = false, flags = 0 } };
            foreach (var step in steps)
            {
                renderer.castShadows = step.cast;
                renderer.receiveShadows = step.receive;
                Assert.AreEqual(step.flags, VeltoEngine.Testing.RendererProbe.GetShadowFlags(renderer),
                                "cast " + step.cast + ", receive " + step.receive);
            }
        }
        finally
        {
            Object.DestroyImmediate(holder);
        }
    }

    [Test]
    public void TheMaterialIsTheRenderersOwnCopyMadeOnce()
    {
        var holder = new GameObject("Holder", typeof(MeshRenderer));
        Renderer renderer = holder.renderer;
        Material shared = MakeMaterial("Shared");
        renderer.sharedMaterial = shared;

        Material own = renderer.material;
        Assert.AreNotSame(shared, own);
        Assert.AreEqual("Shared (Instance)", own.name);
        Assert.AreSame(own, renderer.material);
        Assert.AreSame(own, renderer.sharedMaterial);
    }

    [Test]
    public void AMaterialNamesItsTexturesByProperty()
    {
        var material = MakeMaterial("Textured");
        var texture = new Texture2D(2, 2);
        material.mainTexture = texture;

        Assert.AreSame(texture, material.mainTexture);
        Assert.AreSame(texture, material.GetTexture("_MainTex"));
        material.SetTexture("_MainTex", null);
        Assert.IsNull(material.mainTexture);
        Assert.IsNull(material.GetTexture("_Missing"));
        Object.DestroyImmediate(texture);
    }

    [Test]
    public void ALightKeepsItsColour()
    {
        var lamp = new GameObject("Lamp", typeof(Light));
        Light light = lamp.light;
        light.color = new Color(0.25f, 0.5f, 0.75f, 0.625f);
        light.intensity = 2;
        light.range = -5;

        Assert.AreEqual(new Color(0.25f, 0.5f, 0.75f, 0.625f), light.color, "every channel, alpha too");
        Assert.AreEqual(2f, VeltoEngine.Testing.RendererProbe.GetLightIntensity(light));
        Assert.AreEqual(0f, VeltoEngine.Testing.RendererProbe.GetLightRange(light), "a range below 0 is 0");
        light.range = 3;
        Assert.AreEqual(3f, VeltoEngine.Testing.RendererProbe.GetLightRange(light));
        Assert.AreSame(light, lamp.transform.light);
        Assert.IsNull(lamp.camera);
        Assert.IsNull(lamp.renderer);
    }

    [Test]
    public void ASkinnedRendererKeepsItsBonesAndSettings()
    {
        var body = new GameObject("Body", typeof(SkinnedMeshRenderer));
        var skin = (SkinnedMeshRenderer)body.renderer;
        var hip = new GameObject("Hip").transform;
        var knee = new GameObject("Knee").transform;

        skin.bones = new[] { hip, null, knee };
        CollectionAssert.AreEqual(new[] { hip, null, knee }, skin.bones);
        skin.bones = null;
        Assert.AreEqual(0, skin.bones.Length);
        skin.rootBone = hip;
        Assert.AreSame(hip, skin.rootBone);
        foreach (SkinQuality quality in new[] { SkinQuality.Bone2, SkinQuality.Auto, SkinQuality.Bone4 })
        {
            skin.quality = quality;
            Assert.AreEqual(quality, skin.quality);
        }
        foreach (bool update in new[] { true, false })
        {
            skin.updateWhenOffscreen = update;
            Assert.AreEqual(update, skin.updateWhenOffscreen);
        }
        var mesh = new Mesh();
        skin.sharedMesh = mesh;
        Assert.AreSame(mesh, skin.sharedMesh);
        skin.localBounds = new Bounds(new Vector3(1, 2, 3), new Vector3(2, 2, 2));
        Assert.AreEqual(new Bounds(new Vector3(1, 2, 3), new Vector3(2, 2, 2)), skin.localBounds);
        skin.alwaysTrue = false;
        Assert.IsTrue(skin.alwaysTrue);
    }

    // Baking writes the pose the bones give into another mesh, in the renderer's own space.
    [Test]
    public void BakingASkinWritesThePosedVerticesIntoTheTarget()
    {
        VeltoEngine.Testing.OffscreenDevice.Open(64, 64);
        var body = new GameObject("Body", typeof(SkinnedMeshRenderer));
        var hip = new GameObject("Hip").transform;
        try
        {
            var skin = (SkinnedMeshRenderer)body.renderer;
            body.transform.position = new Vector3(0, 0, 5);
            hip.position = new Vector3(2, 0, 5);
            var mesh = new Mesh();
            mesh.vertices = new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, 1, 0) };
            mesh.triangles = new[] { 0, 1, 2 };
            var weight = VeltoEngineTests.BoneWeightTests.Make(1, 0, 0, 0, 0, 0, 0, 0);
            mesh.boneWeights = new[] { weight, weight, weight };
            mesh.bindposes = new[] { Matrix4x4.identity };
            skin.sharedMesh = mesh;
            skin.bones = new[] { hip };

            var baked = new Mesh();
            skin.BakeMesh(baked);
            Assert.AreEqual(new[] { new Vector3(2, 0, 0), new Vector3(3, 0, 0), new Vector3(3, 1, 0) },
                            baked.vertices);
            Assert.AreEqual(new[] { 0, 1, 2 }, baked.triangles);
            Assert.AreEqual(0, baked.boneWeights.Length);
            Assert.AreEqual(new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, 1, 0) }, mesh.vertices,
                            "the source stays as it was");
            Assert.Throws<NullReferenceException>(() => skin.BakeMesh(null));
        }
        finally
        {
            Object.DestroyImmediate(body);
            Object.DestroyImmediate(hip.gameObject);
            VeltoEngine.Testing.OffscreenDevice.Close();
        }
    }

    [Test]
    public void AMeshFilterHandsItsMeshToTheRenderer()
    {
        var holder = new GameObject("Holder", typeof(MeshFilter), typeof(MeshRenderer));
        var filter = holder.GetComponent<MeshFilter>();
        Assert.IsNull(filter.sharedMesh);
        var mesh = new Mesh();
        mesh.name = "Quad";
        mesh.vertices = new[] { Vector3.zero, Vector3.up, Vector3.right };
        filter.sharedMesh = mesh;
        Assert.AreSame(mesh, filter.sharedMesh);

        Mesh own = filter.mesh;
        Assert.AreNotSame(mesh, own);
        Assert.AreEqual("Quad Instance", own.name);
        Assert.AreEqual(3, own.vertexCount);
        Assert.AreSame(own, filter.mesh);
        Assert.AreSame(own, filter.sharedMesh);
        filter.sharedMesh = null;
        Assert.IsNull(filter.sharedMesh);
        Assert.IsNotNull(filter.mesh, "a filter without a mesh gets an empty one of its own");
    }
}
}
