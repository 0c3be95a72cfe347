using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// A panel that clips: widgets wholly outside are culled, one half outside is drawn in half, through the clipping
// forms of the widget shaders.
public class ClipTests
{
    static readonly Color kRed = new Color(1f, 0f, 0f, 1f);
    static readonly Color32 kShownRed = new Color32(255, 0, 0, 255);

    WidgetStage stage;

    [SetUp]
    public void OpenStage()
    {
        stage = WidgetStage.Open();
    }

    [TearDown]
    public void CloseStage()
    {
        stage.Close();
    }

    static Mesh MeshOf(UIDrawBatch batch)
    {
        return batch.GetComponent<MeshFilter>().sharedMesh;
    }

    // The clip area is x -10..10, y -10..10; the quad sits across its right edge.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AHalfOutsideWidgetIsDrawnInHalf()
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(0, 0, 20, 20);
        stage.AddQuad("Across", WidgetStage.NewMaterial("Clipped"), new Vector2(10, 0), new Vector2(12, 6), kRed, 0);
        yield return new WaitForEndOfFrame();

        stage.Save("clip-sharp");
        UIDrawBatch batch = stage.panel.drawBatches[0];
        Assert.IsTrue(batch.hasClipMaterial);
        Assert.AreEqual("Widgets/Unlit Colored (HardClip)", batch.drawnMaterials[0].shader.name);
        WidgetStage.AssertColor(kShownRed, stage.At(6, 0), "inside the clip area");
        WidgetStage.AssertColor(kShownRed, stage.At(9, 2), "just inside its edge");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(11, 0), "just outside it");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(15, 0), "the clipped half");
    }

    // A clip area away from the panel's centre cuts at its own edges, on every side: x 2..14, y -12..0.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AClipAreaAwayFromTheCentreCutsAtItsOwnEdges()
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(8, -6, 12, 12);
        stage.AddQuad("Wide", WidgetStage.NewMaterial("Offset"), Vector2.zero, new Vector2(60, 60), kRed, 0);
        yield return new WaitForEndOfFrame();
        stage.Save("clip-offset");
        WidgetStage.AssertColor(kShownRed, stage.At(8, -6), "the area's centre");
        WidgetStage.AssertColor(kShownRed, stage.At(3, -1), "inside its top-left corner");
        WidgetStage.AssertColor(kShownRed, stage.At(13, -11), "inside its bottom-right corner");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(1, -6), "left of it");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(15, -6), "right of it");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(8, 1), "above it");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(8, -13), "below it");
    }

    // A clipped batch follows its material to a new texture.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AClippedBatchDrawsTheTextureItsMaterialHasNow()
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(0, 0, 40, 40);
        TestQuad quad = stage.AddQuad("Photo", WidgetStage.NewMaterial("Repainted"), Vector2.zero, new Vector2(10, 10),
                                      Color.white, 0);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 255, 255, 255), stage.At(0, 0), "the white page");

        var page = new Texture2D(2, 2);
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 2; ++x)
                page.SetPixel(x, y, Color.red);
        }
        page.Apply();
        quad.texture = page;
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(kShownRed, stage.At(0, 0), "the new page");
        Object.DestroyImmediate(page);
    }

    // A widget wholly above the clip area leaves the batch and is not drawn.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AWidgetOutsideTheClipAreaIsCulled()
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(0, 0, 20, 20);
        Material shared = WidgetStage.NewMaterial("Culled");
        stage.AddQuad("Inside", shared, Vector2.zero, new Vector2(6, 6), kRed, 0);
        TestQuad outside = stage.AddQuad("Outside", shared, new Vector2(0, 20), new Vector2(6, 6), kRed, 1);
        yield return new WaitForEndOfFrame();

        Assert.AreEqual(4, MeshOf(stage.panel.drawBatches[0]).vertexCount);
        Assert.IsFalse(outside.isDrawn);
        Assert.IsFalse(stage.panel.IsPointVisible(outside.transform.position));
        Assert.IsTrue(stage.panel.IsPointVisible(stage.root.transform.position));
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(0, 20), "the culled widget");
    }

    // The soft form fades over the feather: full inside, nothing beyond the edge, part-way between.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AFeatheredClipFadesTowardsTheEdge()
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipFeathered;
        stage.panel.clipRect = new Vector4(0, 0, 40, 40);
        stage.panel.clipFeather = new Vector2(10, 10);
        stage.AddQuad("Wide", WidgetStage.NewMaterial("Soft"), Vector2.zero, new Vector2(60, 10), kRed, 0);
        yield return new WaitForEndOfFrame();

        stage.Save("clip-soft");
        UIDrawBatch batch = stage.panel.drawBatches[0];
        Assert.AreEqual("Widgets/Unlit Colored (SoftClip)", batch.drawnMaterials[0].shader.name);
        WidgetStage.AssertColor(kShownRed, stage.At(0, 0), "the middle");
        WidgetStage.AssertColor(kShownRed, stage.At(-9, 0), "inside the feather");
        Color32 fading = stage.At(15, 0);
        Assert.Greater(fading.r, 64, "part-way through the feather");
        Assert.Less(fading.r, 192, "part-way through the feather");
        Assert.Greater(stage.At(12, 0).r, stage.At(18, 0).r, "fading outwards");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(22, 0), "beyond the edge");
    }

    // The first clip change culls at once; a later one holds culling off for a moment of real time, so that the items
    // of a scrolled list, which move with it, are not dropped and added again every frame.
    // A panel told to cull always culls while its area moves.
    [PlayTest(MaxFrames = 3)]
    [TestCase(false, true, TestName = "CullingPauses")]
    [TestCase(true, false, TestName = "AlwaysCulling")]
    public IEnumerator MovingTheClipAreaPausesCulling(bool alwaysCull, bool drawnWhileMoving)
    {
        stage.panel.alwaysCull = alwaysCull;
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(0, 0, 20, 20);
        TestQuad quad = stage.AddQuad("Far", WidgetStage.NewMaterial("Paused"), new Vector2(0, 20), new Vector2(6, 6),
                                      kRed, 0);
        yield return new WaitForEndOfFrame();
        Assert.IsFalse(quad.isDrawn, "culled at once");

        stage.panel.clipRect = new Vector4(0, 1, 20, 20);
        quad.transform.localPosition = new Vector3(0, 21, 0);
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(drawnWhileMoving, quad.isDrawn, "while the area moves");
    }

    // A widget moved while it was faded out is tested against the clip area again only once it shows: faded in where
    // it is, inside the area, it is drawn.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AWidgetMovedWhileFadedOutIsDrawnWhenItFadesIn()
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(0, 0, 20, 20);
        TestQuad quad = stage.AddQuad("Fading", WidgetStage.NewMaterial("Faded"), Vector2.zero, new Vector2(6, 6),
                                      kRed, 0);
        yield return new WaitForEndOfFrame();
        quad.alpha = 0f;
        quad.transform.localPosition = new Vector3(1, 0, 0);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(1, 0), "faded out");

        quad.alpha = 1f;
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(kShownRed, stage.At(1, 0), "faded in where it moved");
    }

    // The batch takes the centre and half size; an unset size is the screen's.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator ABatchTakesTheCentreAndHalfSizeOfTheClipArea()
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipFeathered;
        stage.panel.clipRect = new Vector4(100, 50, 400, 200);
        stage.AddQuad("Quad", WidgetStage.NewMaterial("Placed"), new Vector2(100, 50), new Vector2(4, 4), kRed, 0);
        yield return new WaitForEndOfFrame();

        UIDrawBatch batch = stage.panel.drawBatches[0];
        Assert.AreEqual(new Vector4(100, 50, 200, 100), batch.clipRect);
        stage.panel.clipRect = new Vector4(3, 4, 0, 0);
        Assert.AreEqual(new Vector4(3, 4, WidgetStage.kHalf, WidgetStage.kHalf), batch.clipRect);
    }

    // The soft form's edge sharpness is the half size over the feather on each axis, and sharp where it has none.
    [PlayTest(MaxFrames = 2)]
    [TestCase(0f, 20f, 1000f, 5f, TestName = "FeatheredDownOnly")]
    [TestCase(40f, 0f, 5f, 1000f, TestName = "FeatheredAcrossOnly")]
    public IEnumerator TheFeatherSetsEachEdgesSharpness(float featherX, float featherY, float sharpX, float sharpY)
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipFeathered;
        stage.panel.clipRect = new Vector4(0, 0, 400, 200);
        stage.panel.clipFeather = new Vector2(featherX, featherY);
        stage.AddQuad("Quad", WidgetStage.NewMaterial("Sharp"), Vector2.zero, new Vector2(4, 4), kRed, 0);
        yield return new WaitForEndOfFrame();

        Color sharpness = stage.panel.drawBatches[0].drawnMaterials[0].GetColor(UIKitLiterals.kClipSharpnessProperty);
        Assert.AreEqual(new Color(sharpX, sharpY, 0, 0), sharpness);
    }

    // A depth pass or clipping turned on after the batch first drew changes the materials it draws with, in the frame
    // of the change.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ALaterDepthPassOrClipChangesTheDrawnMaterials()
    {
        stage.AddQuad("Across", WidgetStage.NewMaterial("Later"), new Vector2(10, 0), new Vector2(12, 6), kRed, 0);
        yield return new WaitForEndOfFrame();
        UIDrawBatch batch = stage.panel.drawBatches[0];
        Assert.AreEqual(1, batch.drawnMaterials.Length);

        stage.panel.depthPrepass = true;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(2, batch.drawnMaterials.Length);
        Assert.AreEqual(UIKitLiterals.kDepthShaderName, batch.drawnMaterials[0].shader.name);
        WidgetStage.AssertColor(kShownRed, stage.At(15, 0), "drawn after its depth pass in that frame");

        stage.panel.depthPrepass = false;
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(0, 0, 20, 20);
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(1, batch.drawnMaterials.Length);
        Assert.AreEqual("Widgets/Unlit Colored (HardClip)", batch.drawnMaterials[0].shader.name);
        WidgetStage.AssertColor(kShownRed, stage.At(9, 0), "inside the clip area");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(15, 0), "the clipped half");
    }

    // An unset clip width culls at the view's width: the stage's 64 pixels put the edge at x 32.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AnUnsetClipWidthCullsAtTheViewsEdge()
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(0, 0, 0, 20);
        Material shared = WidgetStage.NewMaterial("Wide");
        TestQuad near = stage.AddQuad("Near", shared, new Vector2(30, 0), new Vector2(6, 6), kRed, 0);
        TestQuad beyond = stage.AddQuad("Beyond", shared, new Vector2(40, 0), new Vector2(6, 6), kRed, 0);
        yield return new WaitForEndOfFrame();
        Assert.IsTrue(near.isDrawn, "across the edge");
        Assert.IsFalse(beyond.isDrawn, "beyond it");
    }
}
}
