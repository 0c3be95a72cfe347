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
        Fill(batch, vertices, texCoords, colors, 0f);
    }

    // The vertices lie along x from `start`, one unit apart.
    static void Fill(UIDrawBatch batch, int vertices, int texCoords, int colors, float start)
    {
        var positions = new UIKitList<Vector3>();
        var uv = new UIKitList<Vector2>();
        var tint = new UIKitList<Color32>();
        for (int i = 0; i < vertices; ++i)
            positions.Add(new Vector3(start + i, 0, 0));
        for (int i = 0; i < texCoords; ++i)
            uv.Add(new Vector2(i, 1));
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
        // The other mesh still holds eight vertices: it is cleared and takes the new indices too.
        Fill(batch, 4, 4, 4);
        Assert.AreEqual(4, MeshOf(batch).vertexCount);
        CollectionAssert.AreEqual(new[] { 0, 1, 2, 2, 3, 0 }, MeshOf(batch).triangles);
        Assert.AreEqual(new Vector2(3, 1), MeshOf(batch).uv[3]);
        Assert.AreEqual(new Vector3(1.5f, 0, 0), MeshOf(batch).bounds.center, "bounds of the new vertices");
        // A mesh refilled with as many vertices keeps its indices and takes its new vertices' bounds.
        Fill(batch, 4, 4, 4, 10f);
        Assert.AreEqual(new Vector3(11.5f, 0, 0), MeshOf(batch).bounds.center, "bounds of a refilled mesh");

        foreach (Mesh mesh in new[] { first, second })
        {
            Assert.AreEqual(HideFlags.DontSave, RendererProbe.GetHideFlags(mesh), mesh.name);
            Assert.IsTrue(RendererProbe.IsDynamic(mesh), mesh.name);
        }
    }

    // The first upload adds a renderer that draws the base material at once; a renderer already on the object is
    // taken as it is.
    [Test]
    public void TheFirstUploadDrawsAtOnceAndTakesARendererAlreadyThere()
    {
        UIDrawBatch fresh = MakeBatch("Widgets/Unlit Colored");
        Fill(fresh, 4, 4, 4);
        CollectionAssert.AreEqual(new[] { fresh.material }, fresh.drawnMaterials);

        UIDrawBatch batch = MakeBatch("Widgets/Unlit Colored");
        Material own = WidgetStage.NewMaterial("Own", "Test/Tint");
        batch.gameObject.AddComponent<MeshRenderer>().sharedMaterial = own;
        VeltoEngine.Testing.Play.CaptureLog();
        Fill(batch, 4, 4, 4);
        CollectionAssert.IsEmpty(VeltoEngine.Testing.Play.LoggedMessages());
        Assert.AreEqual(1, batch.GetComponents<MeshRenderer>().Length);
        CollectionAssert.AreEqual(new[] { own }, batch.drawnMaterials);
    }

    // Buffers that disagree, and a batch too large for 16-bit indices, clear the mesh and say how many vertices.
    [TestCase(6, 6, 6, TestName = "NotWholeQuads")]
    [TestCase(8, 4, 8, TestName = "TooFewTextureCoordinates")]
    [TestCase(8, 8, 12, TestName = "TooManyColours")]
    [TestCase(8, 12, 8, TestName = "TooManyTextureCoordinates")]
    [TestCase(0, 0, 0, TestName = "NoVertices")]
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

    // A clipping form already in the base shader's name is replaced, not added to.
    [TestCase("Widgets/Unlit Colored (HardClip)", UIDrawBatch.ClipMode.ClipFeathered, "Widgets/Unlit Colored (SoftClip)")]
    [TestCase("Widgets/Unlit Colored (SoftClip)", UIDrawBatch.ClipMode.ClipSharp, "Widgets/Unlit Colored (HardClip)")]
    public void TheClippingFormReplacesOneInTheBaseShader(string shader, UIDrawBatch.ClipMode mode, string drawn)
    {
        UIDrawBatch batch = MakeBatch(shader);
        Fill(batch, 4, 4, 4);
        batch.clipMode = mode;
        batch.RebuildMaterials();
        Assert.AreEqual(drawn, batch.drawnMaterials[0].shader.name);
    }

    // Just before it is drawn, the batch maps its clip rectangle onto the clip square through the clipping material's
    // texture offset and scale, and each feathered edge's steepness into its sharpness; a clip mode set since the last
    // draw takes effect then.
    [Test]
    public void TheClipRectangleReachesTheClippingMaterialBeforeEachDraw()
    {
        UIDrawBatch batch = MakeBatch("Widgets/Unlit Colored");
        Fill(batch, 4, 4, 4);
        batch.SendMessage("OnWillRenderObject", SendMessageOptions.RequireReceiver);
        batch.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        batch.clipRect = new Vector4(100, 50, 200, 100);
        batch.clipFeather = new Vector2(0.5f, 20);
        batch.SendMessage("OnWillRenderObject", SendMessageOptions.RequireReceiver);
        Assert.IsTrue(batch.hasClipMaterial, "the new clip mode is taken up");
        Material clip = batch.drawnMaterials[0];
        float[] mapping = new float[4];
        for (int i = 0; i < 4; ++i)
            mapping[i] = RendererProbe.GetTextureTransform(clip, "_MainTex", i);
        Assert.That(mapping, Is.EqualTo(new[] { 0.005f, 0.01f, -0.5f, -0.5f }).Within(1e-7f), "scale, then offset");
        Assert.AreEqual(new[] { 400f, 5f }, Sharpness(batch));
        batch.clipFeather = new Vector2(0, 0.5f);
        batch.SendMessage("OnWillRenderObject", SendMessageOptions.RequireReceiver);
        Assert.AreEqual(new[] { 1000f, 200f }, Sharpness(batch));
    }

    static float[] Sharpness(UIDrawBatch batch)
    {
        return new[] {
            RendererProbe.GetColorComponent(batch.gameObject, 0, UIKitLiterals.kClipSharpnessProperty, 0),
            RendererProbe.GetColorComponent(batch.gameObject, 0, UIKitLiterals.kClipSharpnessProperty, 1),
        };
    }

    // Material copies are kept out of saved scenes, and one no longer needed is destroyed at the end of its frame.
    [PlayTest(MaxFrames = 2)]
    public System.Collections.IEnumerator CopiesNoLongerNeededGo()
    {
        UIDrawBatch batch = MakeBatch("Widgets/Unlit Colored");
        Fill(batch, 4, 4, 4);
        batch.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        batch.depthPrepass = true;
        batch.RebuildMaterials();
        Material depth = batch.drawnMaterials[0];
        Material clip = batch.drawnMaterials[1];
        Assert.AreEqual(HideFlags.DontSave, RendererProbe.GetHideFlags(depth));
        Assert.AreEqual(HideFlags.DontSave, RendererProbe.GetHideFlags(clip));
        batch.clipMode = UIDrawBatch.ClipMode.ClipNone;
        batch.depthPrepass = false;
        batch.RebuildMaterials();
        yield return null;
        Assert.IsTrue(clip == null, "the clipping material");
        Assert.IsTrue(depth == null, "the depth material");
        Object.Destroy(batch.gameObject);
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
        batch.depthPrepass = true;
        batch.RebuildMaterials();
        Material depth = batch.drawnMaterials[0];
        Material clip = batch.drawnMaterials[1];
        Assert.AreNotSame(batch.material, clip);

        Object.DestroyImmediate(batch.gameObject);
        yield return null;
        Assert.IsTrue(first == null, "the first mesh");
        Assert.IsTrue(second == null, "the second mesh");
        Assert.IsTrue(clip == null, "the clipping material");
        Assert.IsTrue(depth == null, "the depth material");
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
