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

    // A widget wholly above, below, left or right of the clip area leaves the batch and is not drawn, and points there
    // are not visible; no point is while the panel is faded out, and every point is while it does not clip.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AWidgetOutsideTheClipAreaIsCulled()
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(0, 0, 20, 20);
        Material shared = WidgetStage.NewMaterial("Culled");
        stage.AddQuad("Inside", shared, Vector2.zero, new Vector2(6, 6), kRed, 0);
        var places = new[] { new Vector2(0, 20), new Vector2(0, -20), new Vector2(-20, 0), new Vector2(20, 0) };
        var outside = new TestQuad[places.Length];
        for (int i = 0; i < places.Length; ++i)
            outside[i] = stage.AddQuad("Outside " + places[i], shared, places[i], new Vector2(6, 6), kRed, 1);
        yield return new WaitForEndOfFrame();

        Assert.AreEqual(4, MeshOf(stage.panel.drawBatches[0]).vertexCount);
        foreach (TestQuad quad in outside)
        {
            Assert.IsFalse(quad.isDrawn, quad.name);
            Assert.IsFalse(stage.panel.IsPointVisible(quad.transform.position), quad.name);
            WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(quad.transform.localPosition.x,
                                                                      quad.transform.localPosition.y), quad.name);
        }
        Assert.IsTrue(stage.panel.IsPointVisible(stage.root.transform.position));
        stage.panel.alpha = 0.0009f;
        Assert.IsFalse(stage.panel.IsPointVisible(stage.root.transform.position), "faded out");
        stage.panel.alpha = 1f;
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipNone;
        Assert.IsTrue(stage.panel.IsPointVisible(outside[0].transform.position), "not clipping");
    }

    // The box a widget is tested with is its own: its height as well as its width, moved by its pivot, turned with it
    // (each corner counts). The clip area is x -10..10, y -10..10.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AWidgetIsCulledByItsOwnBox()
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(0, 0, 20, 20);
        Material shared = WidgetStage.NewMaterial("Boxes");
        TestQuad reaching = stage.AddQuad("Reaching in from above", shared, new Vector2(0, 12), new Vector2(6, 6), kRed, 0);
        // Pinned on its right edge at x 15, it covers x 9..15.
        TestQuad pinned = stage.AddQuad("Pinned on its right", shared, new Vector2(0, 0), new Vector2(6, 6), kRed, 0);
        pinned.pivot = UIWidget.PivotPoint.PinRight;
        pinned.transform.localPosition = new Vector3(15, 0, 0);
        // Turned by a quarter of a right angle either way, a corner of the square points into the area from beside
        // it, from below it.
        TestQuad left = stage.AddQuad("Corner from the right", shared, new Vector2(16, 0), new Vector2(10, 10), kRed, 0);
        left.transform.localRotation = Quaternion.Euler(0, 0, 45);
        TestQuad up = stage.AddQuad("Corner from below", shared, new Vector2(0, -16), new Vector2(10, 10), kRed, 0);
        up.transform.localRotation = Quaternion.Euler(0, 0, -45);
        yield return new WaitForEndOfFrame();

        Assert.IsTrue(reaching.isDrawn, reaching.name);
        Assert.IsTrue(pinned.isDrawn, pinned.name);
        Assert.IsTrue(left.isDrawn, left.name);
        Assert.IsTrue(up.isDrawn, up.name);
        Assert.IsTrue(stage.panel.IsWidgetVisible(reaching));

        // Nor is a widget visible while it, its object or the panel is switched off or faded out.
        var hidden = new[] {
            new { what = "the panel faded out", hide = (System.Action)(() => stage.panel.alpha = 0.0009f),
                  show = (System.Action)(() => stage.panel.alpha = 1f) },
            new { what = "disabled", hide = (System.Action)(() => reaching.enabled = false),
                  show = (System.Action)(() => reaching.enabled = true) },
            new { what = "inactive", hide = (System.Action)(() => reaching.gameObject.SetActive(false)),
                  show = (System.Action)(() => reaching.gameObject.SetActive(true)) },
            new { what = "faded out", hide = (System.Action)(() => reaching.alpha = 0.0009f),
                  show = (System.Action)(() => reaching.alpha = 1f) },
        };
        foreach (var state in hidden)
        {
            state.hide();
            Assert.IsFalse(stage.panel.IsWidgetVisible(reaching), state.what);
            state.show();
            Assert.IsTrue(stage.panel.IsWidgetVisible(reaching), state.what + ", then back");
        }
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

    // Culling comes back 0.15 s of real time after the last move of the clip area; the same area set again does not
    // hold it off.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator CullingComesBackAShortWhileAfterTheLastMove()
    {
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(0, 0, 20, 20);
        TestQuad quad = stage.AddQuad("Far", WidgetStage.NewMaterial("Resumed"), new Vector2(0, 20), new Vector2(6, 6),
                                      kRed, 0);
        yield return new WaitForEndOfFrame();
        stage.panel.clipRect = new Vector4(0, 1, 20, 20);
        float until = Time.realtimeSinceStartup + 0.15f;
        int paused = 0;
        // It moves with the area, as the items of a scrolled list do.
        float lift = 0f;
        while (Time.realtimeSinceStartup < until + 0.05f)
        {
            lift = 0.5f - lift;
            quad.transform.localPosition = new Vector3(0, 20 + lift, 0);
            yield return new WaitForEndOfFrame();
            bool pausing = Time.realtimeSinceStartup < until;
            Assert.AreEqual(pausing, quad.isDrawn, "at " + Time.realtimeSinceStartup + ", the pause ending at " + until);
            paused += pausing ? 1 : 0;
        }
        Assert.Greater(paused, 1);

        stage.panel.clipRect = stage.panel.clipRect;
        quad.transform.localPosition = new Vector3(0, 20, 0);
        yield return new WaitForEndOfFrame();
        Assert.IsFalse(quad.isDrawn, "the same area again");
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
        // A new feather or mode reaches the batch at once too; a panel that does not clip gives the screen's.
        stage.panel.clipFeather = new Vector2(7, 9);
        Assert.AreEqual(new Vector2(7, 9), batch.clipFeather);
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        Assert.AreEqual(UIDrawBatch.ClipMode.ClipSharp, batch.clipMode);
        stage.panel.clipRect = new Vector4(3, 4, 20, 10);
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipNone;
        Assert.AreEqual(new Vector4(0, 0, WidgetStage.kHalf, WidgetStage.kHalf), batch.clipRect);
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
    // of the change; clipping drops the depth pass.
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

        // A clipping panel draws no depth pass, whether asked for or not.
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        stage.panel.clipRect = new Vector4(0, 0, 20, 20);
        yield return new WaitForEndOfFrame();
        Assert.IsFalse(batch.depthPrepass);
        stage.panel.RebuildBatch(batch.material);
        Assert.IsFalse(batch.depthPrepass, "rebuilt");
        Assert.AreEqual(1, batch.drawnMaterials.Length);
        Assert.AreEqual("Widgets/Unlit Colored (HardClip)", batch.drawnMaterials[0].shader.name);
        WidgetStage.AssertColor(kShownRed, stage.At(9, 0), "inside the clip area");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(15, 0), "the clipped half");
    }

    // An unset clip width is the width of the camera that draws the panel's layer: an event camera's before any
    // other camera's, found again when the panel moves to another layer, and the screen's when no camera draws it. A
    // quad over x 9..15 lies inside 64 pixels and outside 16; one over 37..43 outside 64 and inside twice that.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AnUnsetClipWidthFollowsTheCameraOfThePanelsLayer()
    {
        const int kNarrowLayer = 5;
        const int kEventLayer = 6;
        const int kUnseenLayer = 7;
        OffscreenDevice.SetCullingMask(stage.camera, ~((1 << kNarrowLayer) | (1 << kEventLayer) | (1 << kUnseenLayer)));
        RenderTexture small = RenderTexture.GetTemporary(16, 16, 16);
        Camera narrow = OffscreenDevice.NewEye(small, 1f, Color.black);
        OffscreenDevice.SetCullingMask(narrow, 1 << kNarrowLayer);
        RenderTexture wide = RenderTexture.GetTemporary(WidgetStage.kSide, WidgetStage.kSide, 16);
        Camera events = OffscreenDevice.NewEye(wide, 1f, Color.black);
        OffscreenDevice.SetCullingMask(events, 1 << kEventLayer);
        events.gameObject.AddComponent<UICamera>();
        Camera beside = OffscreenDevice.NewEye(small, 1f, Color.black);
        OffscreenDevice.SetCullingMask(beside, 1 << kEventLayer);
        Assert.AreSame(beside, UIKitTools.FindCameraForLayer(kEventLayer), "the first camera of the layer");
        try
        {
            stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
            stage.panel.clipRect = new Vector4(0, 0, 0, 20);
            Material material = WidgetStage.NewMaterial("Side");
            TestQuad near = stage.AddQuad("Near", material, new Vector2(12, 0), new Vector2(6, 6), kRed, 0);
            TestQuad far = stage.AddQuad("Far", material, new Vector2(40, 0), new Vector2(6, 6), kRed, 0);
            yield return new WaitForEndOfFrame();
            Assert.IsTrue(near.isDrawn, "the stage's camera");
            Assert.IsFalse(far.isDrawn, "the stage's camera");

            var steps = new[] { new { layer = kNarrowLayer, near = false, what = "the narrow camera" },
                                new { layer = kEventLayer, near = true, what = "the event camera, not the narrow one beside it" },
                                new { layer = kUnseenLayer, near = true, what = "no camera: the screen" } };
            foreach (var step in steps)
            {
                stage.root.gameObject.layer = step.layer;
                yield return new WaitForEndOfFrame();
                foreach (TestQuad quad in new[] { near, far })
                    quad.transform.localPosition += new Vector3(0.5f, 0, 0);
                yield return new WaitForEndOfFrame();
                Assert.AreEqual(step.near, near.isDrawn, step.what);
                Assert.IsFalse(far.isDrawn, step.what);
            }
        }
        finally
        {
            Object.Destroy(events.gameObject);
            Object.Destroy(beside.gameObject);
            RenderTexture.ReleaseTemporary(small);
            RenderTexture.ReleaseTemporary(wide);
        }
    }

    // A new clip rectangle or mode counts in the same frame, before the next pass.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator ANewClipAreaCountsAtOnce()
    {
        stage.panel.clipRect = new Vector4(0, 0, 20, 20);
        yield return new WaitForEndOfFrame();
        Vector3 inside = stage.root.transform.TransformPoint(new Vector3(5, 0, 0));
        Vector3 beyond = stage.root.transform.TransformPoint(new Vector3(15, 0, 0));
        stage.panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        Assert.IsTrue(stage.panel.IsPointVisible(inside), "a new mode");
        Assert.IsFalse(stage.panel.IsPointVisible(beyond));
        stage.panel.clipRect = new Vector4(0, 0, 40, 20);
        Assert.IsTrue(stage.panel.IsPointVisible(beyond), "a new rectangle");
    }

    // An unset clip width culls at the view's width: the stage's 64 pixels put the edge at x 32; an unset height at y 32.
    [PlayTest(MaxFrames = 4)]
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

        // An unset height likewise, at the view's height (culling at once, not after the pause of a moved area).
        stage.panel.alwaysCull = true;
        stage.panel.clipRect = new Vector4(0, 0, 20, 0);
        near.transform.localPosition = new Vector3(0, 30, 0);
        beyond.transform.localPosition = new Vector3(0, 40, 0);
        for (int i = 0; i < 2; ++i)
            yield return new WaitForEndOfFrame();
        Assert.IsTrue(near.isDrawn, "across the top edge");
        Assert.IsFalse(beyond.isDrawn, "above it");
    }
}
}
