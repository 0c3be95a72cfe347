using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// The shared mesh buffer's blocks, its growth and what it hands the mesh.
public class MeshBufferTests
{
    [Test]
    public void ReservationsGrowByTheRequestInStepsOf108AndKeepTheirContents()
    {
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        MeshBufferBlock first = buffer.Reserve(4, 6);
        Assert.AreEqual(new[] { 0, 4, 0, 6 },
                        new[] { first.firstVertex, first.vertexSpan, first.firstIndex, first.indexSpan });
        Assert.AreEqual(112, buffer.vertexCapacity);
        Assert.AreEqual(114, buffer.indexCapacity);
        Assert.AreEqual(112, buffer.vertices.Length);
        Assert.AreEqual(112, buffer.colors.Length);
        Assert.IsTrue(buffer.sizeChanged);
        buffer.vertices[3] = new Vector3(1f, 2f, 3f);
        buffer.indices[5] = 3;

        MeshBufferBlock second = buffer.Reserve(216, 6);
        Assert.AreEqual(4, second.firstVertex, "adjacent to the first block");
        Assert.AreEqual(6, second.firstIndex);
        Assert.AreEqual(112 + 324, buffer.vertexCapacity, "216 / 108 + 1 steps");
        Assert.AreEqual(114, buffer.indexCapacity, "the indices still fit");
        Assert.AreEqual(new Vector3(1f, 2f, 3f), buffer.vertices[3], "kept over the reallocation");
        Assert.AreEqual(3, buffer.indices[5]);

        var fresh = new SharedMeshBuffer(new Mesh(), null);
        fresh.Reserve(0, 0);
        Assert.AreEqual(4, fresh.vertexCapacity, "nothing asked, nothing grown");
        fresh.Reserve(4, 0);
        Assert.AreEqual(4 + 108, fresh.vertexCapacity, "an exact fit still grows");
        fresh.Reserve(0, 216);
        Assert.AreEqual(6 + 324, fresh.indexCapacity, "indices grow by their own request");
        Assert.AreEqual(4 + 108, fresh.vertexCapacity);
    }

    [Test]
    public void ApplyClearsTheMeshAfterAGrowthAndAlwaysSendsTheVertices()
    {
        var mesh = new Mesh();
        Material material = TestLayers.PlainMaterial("Plain");
        var buffer = new SharedMeshBuffer(mesh, material);
        Assert.AreSame(material, buffer.GetDrawMaterial());
        MeshBufferBlock block = buffer.Reserve(3, 3);
        buffer.vertices[block.firstVertex + 1] = new Vector3(2f, 0f, 0f);
        buffer.vertices[block.firstVertex + 2] = new Vector3(0f, 2f, 0f);
        buffer.indices[0] = 0;
        buffer.indices[1] = 1;
        buffer.indices[2] = 2;
        buffer.colors[1] = Color.white;
        buffer.uvs[1] = new Vector2(0.5f, 0.5f);
        buffer.Apply();
        Assert.AreEqual(4, mesh.vertexCount, "3 of the first 4 fit without growing");
        Assert.AreEqual(6, mesh.triangles.Length);
        Assert.AreEqual(Color.white, mesh.colors[1]);
        Assert.AreEqual(new Vector2(0.5f, 0.5f), mesh.uv[1]);
        Assert.IsFalse(buffer.sizeChanged || buffer.colorsDirty || buffer.uvsDirty || buffer.indicesDirty);

        // No flag: the colours, UVs and triangles the mesh holds stay, but moved vertices arrive and the bounds
        // follow them.
        buffer.colors[1] = Color.red;
        buffer.uvs[1] = new Vector2(1f, 1f);
        buffer.indices[3] = 1;
        buffer.vertices[block.firstVertex + 1] = new Vector3(6f, 0f, 0f);
        buffer.Apply();
        Assert.AreEqual(Color.white, mesh.colors[1]);
        Assert.AreEqual(new Vector2(0.5f, 0.5f), mesh.uv[1]);
        Assert.AreEqual(0, mesh.triangles[3]);
        Assert.AreEqual(new Vector3(6f, 0f, 0f), mesh.vertices[1]);
        Assert.AreEqual(3f, mesh.bounds.center.x, 1e-5f);

        buffer.Reserve(300, 0);
        buffer.Apply();
        Assert.AreEqual(4 + 324, mesh.vertexCount, "arrays of a new length are taken");
        Assert.AreEqual(Color.red, mesh.colors[1], "kept over the growth and sent");
        Assert.AreEqual(new Vector2(1f, 1f), mesh.uv[1]);
        Assert.AreEqual(6, mesh.triangles.Length);
        Assert.AreEqual(1, mesh.triangles[3]);
    }

    [Test]
    public void ABufferPastTheMeshLimitSaysSoOnce()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        var buffer = new SharedMeshBuffer(new Mesh(), null);
        for (int i = 0; i < 200; ++i)
            buffer.Reserve(400, 6);
        Assert.Greater(buffer.vertexCapacity, 65535);
        // The mesh would refuse such arrays, with an error of its own, at every frame's upload.
        for (int frame = 0; frame < 3; ++frame)
            buffer.Apply();
        string[] logged = VeltoEngine.Testing.Play.LoggedMessages();
        Assert.AreEqual(1, logged.Length, string.Join("\n", logged));
        StringAssert.Contains("more than a mesh takes", logged[0]);
    }
}
}
