using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// A draw batch filled by hand: its indices, its limits and the materials it derives.
public class DrawBatchTests
{
    static UIDrawBatch MakeBatch(string shader)
    {
        UIDrawBatch batch = new GameObject("Batch").AddComponent<UIDrawBatch>();
        batch.material = WidgetStage.NewMaterial("Base", shader);
        return batch;
    }

    static void Fill(UIDrawBatch batch, int vertices, int texCoords, int colors)
    {
        var positions = new UIKitList<Vector3>();
        var uv = new UIKitList<Vector2>();
        var tint = new UIKitList<Color32>();
        for (int i = 0; i < vertices; ++i)
            positions.Add(new Vector3(i, 0, 0));
        for (int i = 0; i < texCoords; ++i)
            uv.Add(Vector2.zero);
        for (int i = 0; i < colors; ++i)
            tint.Add(new Color32(255, 255, 255, 255));
        batch.Upload(positions, null, null, uv, tint);
    }

    static Mesh MeshOf(UIDrawBatch batch)
    {
        return batch.GetComponent<MeshFilter>().sharedMesh;
    }

    [Test]
    public void QuadsBecomeTwoTrianglesEachAndTheMeshesTakeTurns()
    {
        UIDrawBatch batch = MakeBatch("Widgets/Unlit Colored");
        Fill(batch, 8, 8, 8);
        Mesh first = MeshOf(batch);
        CollectionAssert.AreEqual(new[] { 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4 }, first.triangles);
        Assert.AreEqual(4, batch.triangleCount);
        StringAssert.EndsWith("Base", first.name);

        Fill(batch, 8, 8, 8);
        Mesh second = MeshOf(batch);
        Assert.AreNotSame(first, second);
        Assert.AreNotEqual(first.name, second.name);
        Fill(batch, 8, 8, 8);
        Assert.AreSame(first, MeshOf(batch));
        CollectionAssert.AreEqual(new[] { 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4 }, MeshOf(batch).triangles);
        Fill(batch, 4, 4, 4);
        CollectionAssert.AreEqual(new[] { 0, 1, 2, 2, 3, 0 }, MeshOf(batch).triangles);
    }

    // Buffers that disagree, and a batch too large for 16-bit indices, clear the mesh and say how many vertices.
    [TestCase(6, 6, 6, TestName = "NotWholeQuads")]
    [TestCase(8, 4, 8, TestName = "TooFewTextureCoordinates")]
    [TestCase(8, 8, 12, TestName = "TooManyColours")]
    [TestCase(65000, 65000, 65000, TestName = "TooManyVertices")]
    public void ABadUploadClearsTheMeshAndSaysWhy(int vertices, int texCoords, int colors)
    {
        UIDrawBatch batch = MakeBatch("Widgets/Unlit Colored");
        Fill(batch, 8, 8, 8);
        VeltoEngine.Testing.Play.CaptureLog();
        Fill(batch, vertices, texCoords, colors);
        Assert.AreEqual(0, MeshOf(batch).vertexCount);
        Assert.AreEqual(1, VeltoEngine.Testing.Play.LoggedMessages().Length);
        StringAssert.EndsWith(": " + vertices, VeltoEngine.Testing.Play.LoggedMessages()[0]);
    }

    [Test]
    public void TheLargestBatchIsTakenWhole()
    {
        UIDrawBatch batch = MakeBatch("Widgets/Unlit Colored");
        Fill(batch, 64996, 64996, 64996);
        Assert.AreEqual(64996, MeshOf(batch).vertexCount);
        Assert.AreEqual(97494, MeshOf(batch).triangles.Length);
    }

    // A shader without clipping forms draws unclipped and the batch forgets the clip mode; a depth pass comes first.
    [Test]
    public void MaterialsFollowTheClipModeAndTheDepthPass()
    {
        UIDrawBatch plain = MakeBatch("Test/Tint");
        Fill(plain, 4, 4, 4);
        plain.clipMode = UIDrawBatch.ClipMode.ClipFeathered;
        plain.RebuildMaterials();
        Assert.AreEqual(UIDrawBatch.ClipMode.ClipNone, plain.clipMode);
        Assert.IsFalse(plain.hasClipMaterial);
        CollectionAssert.AreEqual(new[] { plain.material }, plain.drawnMaterials);

        UIDrawBatch batch = MakeBatch("Widgets/Unlit Colored");
        Fill(batch, 4, 4, 4);
        batch.clipMode = UIDrawBatch.ClipMode.ClipSharpAlt;
        batch.depthPrepass = true;
        batch.RebuildMaterials();
        Material[] drawn = batch.drawnMaterials;
        Assert.AreEqual(2, drawn.Length);
        Assert.AreEqual(UIKitLiterals.kDepthShaderName, drawn[0].shader.name);
        Assert.AreSame(batch.material.mainTexture, drawn[0].mainTexture);
        Assert.AreEqual("Widgets/Unlit Colored (HardClip)", drawn[1].shader.name);

        batch.clipMode = UIDrawBatch.ClipMode.ClipNone;
        batch.depthPrepass = false;
        batch.RebuildMaterials();
        Assert.IsFalse(batch.hasClipMaterial);
        CollectionAssert.AreEqual(new[] { batch.material }, batch.drawnMaterials);
    }

    // A destroyed batch takes its two meshes and its clipping material with it, at the end of the frame.
    [PlayTest(MaxFrames = 2)]
    public System.Collections.IEnumerator ABatchDestroysItsMeshesAndMaterialCopies()
    {
        UIDrawBatch batch = MakeBatch("Widgets/Unlit Colored");
        Fill(batch, 4, 4, 4);
        Mesh first = MeshOf(batch);
        Fill(batch, 4, 4, 4);
        Mesh second = MeshOf(batch);
        batch.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        batch.RebuildMaterials();
        Material clip = batch.drawnMaterials[0];
        Assert.AreNotSame(batch.material, clip);

        Object.DestroyImmediate(batch.gameObject);
        yield return null;
        Assert.IsTrue(first == null, "the first mesh");
        Assert.IsTrue(second == null, "the second mesh");
        Assert.IsTrue(clip == null, "the clipping material");
    }

    // Every form of the widget shaders compiles and is found by name.
    [TestCase("Widgets/Unlit Colored")]
    [TestCase("Widgets/Premultiplied Colored")]
    public void EachShaderHasBothClippingForms(string shader)
    {
        foreach (string suffix in new[] { "", UIKitLiterals.kHardClipSuffix, UIKitLiterals.kSoftClipSuffix })
        {
            Shader found = Shader.Find(shader + suffix);
            Assert.IsNotNull(found, shader + suffix);
            Assert.IsTrue(found.isSupported, shader + suffix);
        }
        Assert.IsTrue(Shader.Find(UIKitLiterals.kDepthShaderName).isSupported);
    }
}
}
