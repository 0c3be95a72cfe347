using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace VeltoEngineTests
{
[TestFixture]
public class MeshTests
{
    static Mesh Square()
    {
        Mesh mesh = new Mesh();
        mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, 1, 0), new Vector3(0, 1, 0) };
        mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
        return mesh;
    }

    [Test]
    public void GettersHandOutNewArraysAndUv1IsUv2()
    {
        Mesh mesh = Square();
        Vector3[] first = mesh.vertices;
        Vector3[] second = mesh.vertices;
        Assert.AreNotSame(first, second);
        Assert.AreEqual(first, second);

        mesh.uv = new Vector2[] { new Vector2(0.5f, 0.25f), new Vector2(1, 1), new Vector2(1, 0), new Vector2(0, 0) };
        mesh.uv1 = new Vector2[] { new Vector2(0, 1), new Vector2(1, 1), new Vector2(1, 0), new Vector2(0, 0) };
        Assert.AreEqual(new Vector2(0.5f, 0.25f), mesh.uv[0]);
        Assert.AreEqual(new Vector2(0, 1), mesh.uv2[0]);
        mesh.uv2 = new Vector2[4];
        Assert.AreEqual(Vector2.zero, mesh.uv1[0]);
        VectorAssert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.center);
    }

    [Test]
    public void ClearKeepsTheChannelsAndOneEmptySubMesh()
    {
        Mesh mesh = Square();
        mesh.normals = new Vector3[4];
        mesh.Clear();
        Assert.AreEqual(0, mesh.vertexCount);
        Assert.AreEqual(1, mesh.subMeshCount);
        Assert.AreEqual(0, mesh.triangles.Length);
        mesh.vertices = new Vector3[3];
        Assert.AreEqual(3, mesh.normals.Length, "the next vertices come with the normals kept");
    }

    [Test]
    public void TrianglesMakeOneSubMeshAndIndicesKeepTheirTopology()
    {
        Mesh mesh = Square();
        mesh.subMeshCount = 3;
        mesh.SetIndices(new int[] { 0, 1, 2, 3 }, MeshTopology.Quads, 2);
        Assert.AreEqual(MeshTopology.Quads, mesh.GetTopology(2));
        Assert.AreEqual(new int[] { 0, 1, 2, 0, 2, 3 }, mesh.GetTriangles(2));
        Assert.AreEqual(new int[] { 0, 1, 2, 3 }, mesh.GetIndices(2));
        mesh.SetTriangles(new int[] { 3, 2, 1 }, 1);
        Assert.AreEqual(new int[] { 3, 2, 1 }, mesh.GetTriangles(1));
        Assert.AreEqual(MeshTopology.Quads, mesh.GetTopology(2), "the other sub-meshes stay");
        Assert.AreEqual(new int[] { 0, 1, 2, 0, 2, 3, 3, 2, 1, 0, 1, 2, 0, 2, 3 }, mesh.triangles,
                        "all sub-meshes in order");
        mesh.Optimize();
        Assert.AreEqual(new int[] { 3, 2, 1 }, mesh.GetTriangles(1), "optimising leaves the mesh as it was");
        Assert.IsFalse(RendererProbe.IsDynamic(mesh));
        mesh.MarkDynamic();
        Assert.IsTrue(RendererProbe.IsDynamic(mesh));
        Assert.AreEqual(3, mesh.subMeshCount);
        mesh.triangles = new int[] { 0, 1, 2 };
        Assert.AreEqual(1, mesh.subMeshCount);

        Play.CaptureLog();
        mesh.subMeshCount = -1;
        Assert.AreEqual(MeshTopology.Triangles, mesh.GetTopology(5));
        mesh.SetTriangles(new int[] { 2, 1, 0 }, 1);
        Assert.AreEqual(1, mesh.subMeshCount);
        Assert.AreEqual(new int[] { 0, 1, 2 }, mesh.triangles);
        StringAssert.StartsWith("subMeshCount can't be set to negative value", Play.LoggedMessages()[0]);
        StringAssert.StartsWith("Failed getting topology. Submesh index is out of bounds.", Play.LoggedMessages()[1]);
        StringAssert.StartsWith("Failed setting triangles. Submesh index is out of bounds.", Play.LoggedMessages()[2]);
    }

    [Test]
    public void StripsGoBothWays()
    {
        Mesh mesh = Square();
        int[] strip = mesh.GetTriangleStrip(0);
        Assert.AreEqual(4, strip.Length);
        mesh.SetTriangleStrip(strip, 0);
        Assert.AreEqual(6, mesh.triangles.Length);
    }

    // A strip read from any sub-mesh keeps each triangle's winding, and one written is stored as plain triangles.
    [Test]
    public void AStripOfEachSubMeshGoesBothWaysAndAnEdgeOfThreeFacesGivesNone()
    {
        Mesh mesh = Square();
        Assert.AreEqual(new int[] { 1, 2, 0, 3 }, mesh.GetTriangleStrip(0));
        mesh.subMeshCount = 2;
        mesh.SetTriangleStrip(new int[] { 0, 1, 3, 2 }, 1);
        Assert.AreEqual(MeshTopology.Triangles, mesh.GetTopology(1));
        Assert.AreEqual(new int[] { 0, 1, 3, 3, 1, 2 }, mesh.GetTriangles(1));
        Assert.AreEqual(new int[] { 2, 3, 1, 0 }, mesh.GetTriangleStrip(1));
        Assert.AreEqual(new int[] { 0, 1, 2, 0, 2, 3 }, mesh.GetTriangles(0), "the other sub-mesh stays");

        mesh.vertices = new Vector3[5];
        mesh.triangles = new int[] { 0, 1, 2, 1, 0, 3, 0, 1, 4 };
        Assert.AreEqual(new int[0], mesh.GetTriangleStrip(0));
    }

    [Test]
    public void CombiningPassesTrueForTheMissingFlags()
    {
        Mesh square = Square();
        CombineInstance[] inputs = new CombineInstance[2];
        inputs[0].mesh = square;
        inputs[0].transform = Matrix4x4.identity;
        inputs[1].mesh = square;
        inputs[1].transform = Matrix4x4.TRS(new Vector3(2, 0, 0), Quaternion.identity, Vector3.one);
        Assert.AreSame(square, inputs[0].mesh);

        Mesh combined = new Mesh();
        combined.CombineMeshes(inputs);
        Assert.AreEqual(8, combined.vertexCount);
        Assert.AreEqual(1, combined.subMeshCount);
        VectorAssert.AreEqual(new Vector3(3, 1, 0), combined.vertices[6]);
        combined.CombineMeshes(inputs, false);
        Assert.AreEqual(2, combined.subMeshCount);
        VectorAssert.AreEqual(new Vector3(3, 1, 0), combined.vertices[6]);
        Assert.AreEqual(new int[] { 4, 5, 6, 4, 6, 7 }, combined.GetTriangles(1));
    }

    [Test]
    public void SkinsAndColoursCrossWhole()
    {
        Mesh mesh = Square();
        mesh.bindposes = new Matrix4x4[] { Matrix4x4.identity, Matrix4x4.identity };
        Assert.AreEqual(2, mesh.bindposes.Length);
        Assert.AreEqual(0, mesh.boneWeights.Length);
        BoneWeight weight = BoneWeightTests.Make(0.75f, 0.25f, 0, 0, 1, 0, 0, 0);
        mesh.boneWeights = new BoneWeight[] { weight, weight, weight, weight };
        Assert.AreEqual(4, mesh.boneWeights.Length);
        Assert.AreEqual(1, mesh.boneWeights[3].boneIndex0);
        Assert.AreEqual(0.25f, mesh.boneWeights[3].weight1);
        Play.CaptureLog();
        mesh.boneWeights = new BoneWeight[] { weight };
        Assert.AreEqual(4, mesh.boneWeights.Length, "weights for another vertex count are refused");
        StringAssert.StartsWith("Mesh.boneWeights is out of bounds.", Play.LoggedMessages()[0]);
        mesh.boneWeights = new BoneWeight[0];
        Assert.AreEqual(0, mesh.boneWeights.Length, "an empty array removes the skin");
        mesh.colors32 = new Color32[] { new Color32(1, 2, 3, 4), new Color32(), new Color32(), new Color32() };
        Assert.AreEqual(new Color32(1, 2, 3, 4), mesh.colors32[0]);
        Assert.AreEqual(1.0f / 255, mesh.colors[0].r, 1e-6f);
        Assert.IsTrue(mesh.isReadable);
    }

    [Test]
    public void NormalsTangentsAndBoundsAreKeptAndRecalculated()
    {
        Mesh mesh = Square();
        mesh.tangents = new Vector4[] { new Vector4(1, 0, 0, -1), Vector4.zero, Vector4.zero, Vector4.zero };
        mesh.normals = new Vector3[4];
        mesh.bounds = new Bounds(new Vector3(5, 6, 7), new Vector3(2, 4, 6));

        Assert.AreEqual(new Vector4(1, 0, 0, -1), mesh.tangents[0]);
        VectorAssert.AreEqual(new Vector3(5, 6, 7), mesh.bounds.center);
        VectorAssert.AreEqual(new Vector3(1, 2, 3), mesh.bounds.extents);

        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        Assert.AreEqual(new Vector3(0, 0, 1), mesh.normals[0]);
        foreach (Vector3 normal in mesh.normals)
            Assert.AreEqual(1.0f, Mathf.Abs(normal.z), 1e-6f, "the square's normals face along z");
        VectorAssert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.center);
        VectorAssert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.extents);
    }

    // A mesh closed to scripts refuses its data, each access in its own words, but still tells its shape.
    [Test]
    public void AClosedMeshRefusesItsDataButTellsItsShape()
    {
        Mesh ramp = Resources.Load("Meshes/SealedRamp") as Mesh;
        Assert.IsFalse(ramp.isReadable);
        Play.CaptureLog();
        Assert.AreEqual(0, ramp.vertices.Length);
        ramp.vertices = new Vector3[3];
        ramp.normals = new Vector3[8];
        Assert.AreEqual(0, ramp.uv2.Length);
        Assert.AreEqual(0, ramp.colors32.Length);
        Assert.AreEqual(0, ramp.triangles.Length);
        Assert.AreEqual(0, ramp.GetTriangles(0).Length);
        ramp.SetIndices(new int[] { 0, 1 }, MeshTopology.Lines, 1);
        ramp.RecalculateNormals();
        ramp.MarkDynamic();
        CollectionAssert.AreEqual(new[] { "Not allowed to access vertices on mesh 'SealedRamp'",
                                          "Not allowed to access vertices on mesh 'SealedRamp'",
                                          "Not allowed to access normals on mesh 'SealedRamp'",
                                          "Not allowed to access uv2 on mesh 'SealedRamp'",
                                          "Not allowed to access colors on mesh 'SealedRamp'",
                                          "Not allowed to access triangles on mesh 'SealedRamp'",
                                          "Not allowed to call GetTriangles() on mesh 'SealedRamp'",
                                          "Not allowed to call SetIndices() on mesh 'SealedRamp'",
                                          "Not allowed to call RecalculateNormals() on mesh 'SealedRamp'",
                                          "Not allowed to call MarkDynamic() on mesh 'SealedRamp'" },
                                  Play.LoggedMessages());
        Assert.AreEqual(8, ramp.vertexCount);
        Assert.AreEqual(2, ramp.subMeshCount);
        Assert.AreEqual(MeshTopology.Triangles, ramp.GetTopology(1));
    }

    // The renderer of a mesh whose bounds are recalculated draws within the new ones.
    [Test]
    public void RecalculatedBoundsReachTheRenderer()
    {
        var holder = new GameObject("Holder", typeof(MeshFilter), typeof(MeshRenderer));
        try
        {
            Mesh mesh = Square();
            holder.GetComponent<MeshFilter>().sharedMesh = mesh;
            Assert.AreEqual(0.5f, RendererProbe.GetBoundsCenter(holder.renderer, 0));
            mesh.vertices = new Vector3[] { new Vector3(4, 0, 0), new Vector3(5, 0, 0), new Vector3(5, 1, 0),
                                            new Vector3(4, 1, 0) };
            Assert.AreEqual(0.5f, RendererProbe.GetBoundsCenter(holder.renderer, 0), "the same count keeps them");
            mesh.RecalculateBounds();
            Assert.AreEqual(4.5f, RendererProbe.GetBoundsCenter(holder.renderer, 0));
        }
        finally
        {
            Object.DestroyImmediate(holder);
        }
    }

    [Test]
    public void LoadedMeshesArriveAsMeshes()
    {
        Mesh ramp = Resources.Load("Meshes/Ramp") as Mesh;
        Assert.IsNotNull(ramp);
        Assert.AreEqual(8, ramp.vertexCount);
        Assert.AreEqual(2, ramp.subMeshCount);
    }
}
}
