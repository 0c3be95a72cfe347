using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Panels batching widgets into meshes that the engine draws, read back as pixels.
public class PanelTests
{
    static readonly Color kRed = new Color(1f, 0f, 0f, 1f);
    static readonly Color kGreen = new Color(0f, 1f, 0f, 1f);
    static readonly Color kBlue = new Color(0f, 0f, 1f, 1f);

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

    [PlayTest(MaxFrames = 2)]
    public IEnumerator TwoWidgetsOfOneMaterialAreOneBatchInDepthOrder()
    {
        Material shared = WidgetStage.NewMaterial("Shared");
        stage.AddQuad("Front", shared, new Vector2(4, 0), new Vector2(20, 10), kGreen, 1);
        stage.AddQuad("Back", shared, new Vector2(-10, 0), new Vector2(20, 10), kRed, 0);
        yield return new WaitForEndOfFrame();

        stage.Save("one-batch");
        Assert.AreEqual(1, stage.panel.drawBatches.count);
        UIDrawBatch batch = stage.panel.drawBatches[0];
        Assert.AreSame(shared, batch.material);
        Mesh mesh = MeshOf(batch);
        Assert.AreEqual(8, mesh.vertexCount);
        Assert.AreEqual(4, batch.triangleCount);
        // Panel space, the lower depth first, corners top-right, bottom-right, bottom-left, top-left.
        CollectionAssert.AreEqual(
            new[] {
                new Vector3(0, 5, 0), new Vector3(0, -5, 0), new Vector3(-20, -5, 0), new Vector3(-20, 5, 0),
                new Vector3(14, 5, 0), new Vector3(14, -5, 0), new Vector3(-6, -5, 0), new Vector3(-6, 5, 0)
            },
            mesh.vertices);
        CollectionAssert.AreEqual(new[] { 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4 }, mesh.triangles);
        Assert.AreEqual(new Color32(255, 0, 0, 255), mesh.colors32[0]);

        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(-15, 0), "the back widget alone");
        WidgetStage.AssertColor(new Color32(0, 255, 0, 255), stage.At(-3, 0), "the front one over it");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(0, 8), "above both");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(20, 0), "right of both");
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator EachMaterialHasItsOwnBatchWithItsWidgetsInDepthOrder()
    {
        Material a = WidgetStage.NewMaterial("A");
        Material b = WidgetStage.NewMaterial("B");
        stage.AddQuad("A2", a, new Vector2(0, 10), new Vector2(8, 8), kBlue, 2);
        stage.AddQuad("B1", b, new Vector2(0, 0), new Vector2(8, 8), kGreen, 1);
        stage.AddQuad("A0", a, new Vector2(0, -10), new Vector2(8, 8), kRed, 0);
        yield return new WaitForEndOfFrame();

        Assert.AreEqual(2, stage.panel.drawBatches.count);
        UIDrawBatch batchA = stage.panel.FindBatch(a, false);
        Assert.AreEqual(8, MeshOf(batchA).vertexCount);
        Assert.AreEqual(new Color32(255, 0, 0, 255), MeshOf(batchA).colors32[0], "depth 0 comes first");
        Assert.AreEqual(new Color32(0, 0, 255, 255), MeshOf(batchA).colors32[4]);
        Assert.AreEqual(4, MeshOf(stage.panel.FindBatch(b, false)).vertexCount);
        WidgetStage.AssertColor(new Color32(0, 0, 255, 255), stage.At(0, 10), "A at depth 2");
        WidgetStage.AssertColor(new Color32(0, 255, 0, 255), stage.At(0, 0), "B");
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(0, -10), "A at depth 0");
    }

    // A widget under a root without a panel makes one there; a widget that is its own root finds none.
    [Test]
    public void AWidgetFindsOrMakesThePanelOfItsRoot()
    {
        Material material = WidgetStage.NewMaterial("Plain");
        var top = new GameObject("Top");
        TestQuad child = WidgetStage.AddQuad("Child", material, Vector2.zero, Vector2.one, kRed, 0, top.transform);
        UIPanelClip made = top.GetComponent<UIPanelClip>();
        Assert.IsNotNull(made);
        Assert.AreSame(made, child.panel);
        CollectionAssert.Contains(made.widgets, child);

        var alone = new GameObject("Alone");
        TestQuad lonely = alone.AddComponent<TestQuad>();
        lonely.material = material;
        Assert.IsNull(UIPanelClip.Find(alone.transform));
        Assert.IsNull(alone.GetComponent<UIPanelClip>());
        Assert.IsNull(lonely.panel);
    }

    // A layer spreads to the widgets below a panel down to the next panel, whose widgets keep theirs.
    [Test]
    public void ALayerSpreadsDownToTheNextPanel()
    {
        Material material = WidgetStage.NewMaterial("Layered");
        var top = new GameObject("Top");
        TestQuad outer = WidgetStage.AddQuad("Outer", material, Vector2.zero, Vector2.one, kRed, 0, top.transform);
        var inner = new GameObject("Inner");
        inner.transform.parent = top.transform;
        inner.AddComponent<UIPanelClip>();
        TestQuad nested = WidgetStage.AddQuad("Nested", material, Vector2.zero, Vector2.one, kRed, 0, inner.transform);
        UIPanelClip.SpreadLayer(top.transform, 5);
        Assert.AreEqual(5, outer.gameObject.layer);
        Assert.AreEqual(0, nested.gameObject.layer);
    }

    // Nothing changed, so nothing is uploaded: the batch keeps the mesh it filled. A colour change fills the other.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AnIdleFrameUploadsNothingAndAChangeFillsTheOtherMesh()
    {
        TestQuad quad = stage.AddQuad("Quad", WidgetStage.NewMaterial("Idle"), Vector2.zero, new Vector2(10, 10), kRed, 0);
        yield return new WaitForEndOfFrame();
        UIDrawBatch batch = stage.panel.drawBatches[0];
        Mesh first = MeshOf(batch);
        quad.transform.localPosition = new Vector3(0.0001f, 0, 0);
        quad.color = kRed;
        yield return new WaitForEndOfFrame();
        Assert.AreSame(first, MeshOf(batch), "a move too small to see and the same colour, then an idle frame");

        quad.color = kGreen;
        yield return new WaitForEndOfFrame();
        Assert.AreNotSame(first, MeshOf(batch), "the two meshes alternate");
        WidgetStage.AssertColor(new Color32(0, 255, 0, 255), stage.At(0, 0), "the new colour");
    }

    // A move rebuilds when a corner of the widget's rectangle moves by more than 0.001 in panel space (a squared
    // distance of 0.000001): either corner, by a move or by a new size. A change of any colour component rebuilds.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator AVisibleMoveOrColourRebuildsTheBatch()
    {
        int calls = 0;
        stage.panel.onBatchChange = () => ++calls;
        TestQuad quad = stage.AddQuad("Quad", WidgetStage.NewMaterial("Moved"), Vector2.zero, new Vector2(8, 8), kRed, 0);
        yield return new WaitForEndOfFrame();
        var steps = new[] {
            new { what = "a move of 0.0005", pivot = UIWidget.PivotPoint.PinCenter, position = new Vector3(0.0005f, 0, 0),
                  scale = new Vector3(8, 8, 1), rebuilds = false },
            new { what = "a move of 0.0015", pivot = UIWidget.PivotPoint.PinCenter, position = new Vector3(0.002f, 0, 0),
                  scale = new Vector3(8, 8, 1), rebuilds = true },
            new { what = "the bottom right corner alone", pivot = UIWidget.PivotPoint.PinTopLeft,
                  position = new Vector3(0, 0, 0), scale = new Vector3(9, 9, 1), rebuilds = true },
            new { what = "the top left corner alone", pivot = UIWidget.PivotPoint.PinBottomRight,
                  position = new Vector3(0, 0, 0), scale = new Vector3(10, 10, 1), rebuilds = true },
        };
        foreach (var step in steps)
        {
            // The pivot first, in a frame of its own: it moves the transform to keep the quad in place.
            if (quad.pivot != step.pivot)
            {
                quad.pivot = step.pivot;
                quad.transform.localPosition = step.position;
                yield return new WaitForEndOfFrame();
            }
            int before = calls;
            quad.transform.localPosition = step.position;
            quad.transform.localScale = step.scale;
            yield return new WaitForEndOfFrame();
            Assert.AreEqual(step.rebuilds, calls > before, step.what);
        }

        int unchanged = calls;
        quad.depth = quad.depth;
        quad.color = quad.color;
        quad.material = quad.material;
        quad.texture = quad.texture;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(unchanged, calls, "the same depth, colour, material and texture");

        // Each colour differs from the one before in one component: red, green, blue, alpha.
        Color[] colours = {
            new Color(0.5f, 0f, 0f, 1f), new Color(0.5f, 0.5f, 0f, 1f), new Color(0.5f, 0.5f, 0.5f, 1f),
            new Color(0.5f, 0.5f, 0.5f, 0.5f)
        };
        foreach (Color colour in colours)
        {
            int before = calls;
            quad.color = colour;
            yield return new WaitForEndOfFrame();
            Assert.AreEqual(before + 1, calls, colour.ToString());
            Assert.AreEqual((Color32)new Color(colour.r, colour.g, colour.b, colour.a),
                            MeshOf(stage.panel.drawBatches[0]).colors32[0], colour.ToString());
        }
    }

    // A widget disabled, destroyed or given another material leaves its batch at once; one that derives its material
    // (a sprite) as well as one that owns it.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator AWidgetLeavesItsBatchWhenDisabledDestroyedOrGivenAnotherMaterial()
    {
        UIImageAtlas atlas = SpritePage.Make();
        try
        {
            Material shared = WidgetStage.NewMaterial("Left");
            TestQuad disabled = stage.AddQuad("Disabled", shared, new Vector2(-20, 0), new Vector2(6, 6), kRed, 0);
            TestQuad destroyed = stage.AddQuad("Destroyed", shared, new Vector2(-10, 0), new Vector2(6, 6), kRed, 0);
            TestQuad moved = stage.AddQuad("Moved", shared, new Vector2(0, 0), new Vector2(6, 6), kRed, 0);
            UISpriteWidget sprite =
                SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "Solid", new Vector2(10, 0), new Vector2(6, 6));
            yield return new WaitForEndOfFrame();
            Assert.AreEqual(12, MeshOf(stage.panel.FindBatch(shared, false)).vertexCount);

            disabled.enabled = false;
            Object.Destroy(destroyed);
            Material other = WidgetStage.NewMaterial("Other");
            moved.material = other;
            sprite.enabled = false;
            // Nor does a new material bring a disabled or inactive widget back.
            disabled.material = WidgetStage.NewMaterial("Later");
            TestQuad hidden = stage.AddQuad("Hidden", shared, new Vector2(20, 0), new Vector2(6, 6), kRed, 0);
            hidden.gameObject.SetActive(false);
            hidden.material = WidgetStage.NewMaterial("Hidden");
            yield return new WaitForEndOfFrame();
            CollectionAssert.AreEqual(new UIWidget[] { moved }, stage.panel.widgets);
            Assert.IsNull(stage.panel.FindBatch(shared, false), "nothing left of the first material");
            Assert.AreEqual(1, stage.panel.drawBatches.count, "only the new material's");
            WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-20, 0), "disabled");
            WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-10, 0), "destroyed");
            WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(10, 0), "the disabled sprite");
            WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(20, 0), "inactive");
            WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(0, 0), "drawn in its new material");
        }
        finally
        {
            SpritePage.Destroy(atlas);
        }
    }

    // On a panel with frozen widgets a moved widget is not read again: its quad stays where it was drawn.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AFrozenPanelLeavesMovedWidgetsWhereTheyWere()
    {
        TestQuad quad = stage.AddQuad("Quad", WidgetStage.NewMaterial("Frozen"), new Vector2(-10, 0), new Vector2(8, 8), kRed, 0);
        yield return new WaitForEndOfFrame();
        stage.panel.frozenWidgets = true;
        quad.transform.localPosition = new Vector3(10, 0, 0);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(-10, 0), "still where it was");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(10, 0), "not where it went");
    }

    // A panel with normals gives every vertex its widget's plane: the normal and the x axis, turned and scaled with the
    // widget and brought back to unit length.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator APanelWithNormalsGivesEachVertexItsWidgetsPlane()
    {
        stage.panel.withNormals = true;
        TestQuad quad = stage.AddQuad("Quad", WidgetStage.NewMaterial("Lit"), Vector2.zero, new Vector2(10, 6), kRed, 0);
        quad.transform.localScale = new Vector3(10, 6, 3);
        // A quarter turn in its plane, then one about x: its x axis ends along z, its back along y.
        quad.transform.localRotation = Quaternion.Euler(90, 0, 0) * Quaternion.Euler(0, 0, 90);
        yield return new WaitForEndOfFrame();

        Mesh mesh = MeshOf(stage.panel.drawBatches[0]);
        Assert.AreEqual(4, mesh.normals.Length);
        Assert.AreEqual(4, mesh.tangents.Length);
        foreach (Vector3 normal in mesh.normals)
            Assert.AreEqual(0f, (normal - new Vector3(0, 1, 0)).magnitude, 1e-5f, normal.ToString());
        foreach (Vector4 tangent in mesh.tangents)
        {
            Assert.AreEqual(0f, (new Vector3(tangent.x, tangent.y, tangent.z) - new Vector3(0, 0, 1)).magnitude, 1e-5f,
                            tangent.ToString());
            Assert.AreEqual(-1f, tangent.w);
        }
    }

    // A widget whose alpha falls to the threshold leaves the batch once and stays out; the last one gone takes the
    // batch with it.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AFadedWidgetLeavesTheBatchAndTheLastOneTakesTheBatch()
    {
        Material shared = WidgetStage.NewMaterial("Fading");
        TestQuad kept = stage.AddQuad("Kept", shared, new Vector2(-10, 0), new Vector2(8, 8), kRed, 0);
        TestQuad faded = stage.AddQuad("Faded", shared, new Vector2(10, 0), new Vector2(8, 8), kGreen, 1);
        yield return new WaitForEndOfFrame();

        faded.alpha = 0.001f;
        yield return new WaitForEndOfFrame();
        UIDrawBatch batch = stage.panel.drawBatches[0];
        Assert.AreEqual(4, MeshOf(batch).vertexCount);
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(10, 0), "faded out");
        Assert.IsFalse(faded.RefreshGeometry(stage.panel, true), "an invisible widget stays quiet");

        kept.alpha = 0f;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(0, stage.panel.drawBatches.count);
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-10, 0), "nothing left");
    }

    // The panel's alpha multiplies the widgets'; it is clamped, and setting it again changes nothing.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ThePanelAlphaFadesEveryWidget()
    {
        TestQuad quad = stage.AddQuad("Quad", WidgetStage.NewMaterial("Half"), Vector2.zero, new Vector2(10, 10), kRed, 0);
        stage.panel.alpha = 1.5f;
        Assert.AreEqual(1f, stage.panel.alpha);
        stage.panel.alpha = 0.5f;
        yield return new WaitForEndOfFrame();

        Assert.AreEqual(0.5f, quad.effectiveAlpha);
        Color32 shown = stage.At(0, 0);
        Assert.AreEqual(128f, shown.r, 1f, "half the red over black");
        Mesh before = MeshOf(stage.panel.drawBatches[0]);
        stage.panel.alpha = 0.5f;
        yield return new WaitForEndOfFrame();
        Assert.AreSame(before, MeshOf(stage.panel.drawBatches[0]), "the same alpha rebuilds nothing");
    }

    // A sprite, a texture widget and a label each write their colour's alpha times the panel's into their vertices.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator ThePanelAlphaFadesEveryKindOfWidget()
    {
        UIImageAtlas atlas = SpritePage.Make();
        UIBitmapFont font = TestFonts.MakeBlockFont();
        var page = new Texture2D(2, 2);
        try
        {
            var photo = new GameObject("Photo");
            photo.transform.parent = stage.root.transform;
            photo.transform.localScale = new Vector3(8, 8, 1);
            photo.AddComponent<UITextureWidget>().texture = page;
            UIWidget[] widgets = {
                SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "Solid", new Vector2(-10, 0), new Vector2(8, 8)),
                photo.GetComponent<UITextureWidget>(),
                TestFonts.AddLabel(font, stage.root.transform, new Vector2(5, 10), "A")
            };
            foreach (UIWidget widget in widgets)
                widget.color = new Color(1f, 1f, 1f, 0.5f);
            stage.panel.alpha = 0.5f;
            yield return new WaitForEndOfFrame();

            foreach (UIWidget widget in widgets)
                Assert.AreEqual(64f, MeshOf(stage.panel.FindBatch(widget.material, false)).colors32[0].a, 1f, widget.name);
        }
        finally
        {
            SpritePage.Destroy(atlas);
            TestFonts.Destroy(font);
            Object.DestroyImmediate(page);
        }
    }

    // Disabling destroys every batch object, and the widgets stay registered; enabling makes them again.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator DisablingThePanelDestroysItsBatchesAndEnablingRestoresThem()
    {
        TestQuad quad = stage.AddQuad("Quad", WidgetStage.NewMaterial("Switched"), Vector2.zero, new Vector2(10, 10), kRed, 0);
        yield return new WaitForEndOfFrame();
        GameObject batchObject = stage.panel.drawBatches[0].gameObject;

        stage.panel.enabled = false;
        yield return new WaitForEndOfFrame();
        Assert.IsTrue(batchObject == null);
        CollectionAssert.Contains(stage.panel.widgets, quad);
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(0, 0), "nothing drawn while off");

        stage.panel.enabled = true;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(1, stage.panel.drawBatches.count);
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(0, 0), "drawn again");
    }

    // Registering and changing the depth in one frame sorts once; a later depth change re-sorts and rebuilds.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ANewDepthReordersTheBatch()
    {
        Material shared = WidgetStage.NewMaterial("Sorted");
        TestQuad red = stage.AddQuad("Red", shared, Vector2.zero, new Vector2(10, 10), kRed, 0);
        stage.AddQuad("Green", shared, Vector2.zero, new Vector2(10, 10), kGreen, 1);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(0, 255, 0, 255), stage.At(0, 0), "green on top");

        red.depth = 5;
        red.depth = 5;
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(0, 0), "red on top");
        Assert.AreSame(red, stage.panel.widgets[1]);
    }

    // The batch-change callback runs in a pass that rebuilds a material, and not in an idle one.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheBatchChangeCallbackRunsWhenAMaterialIsRebuilt()
    {
        int calls = 0;
        stage.panel.onBatchChange = () => ++calls;
        TestQuad quad = stage.AddQuad("Quad", WidgetStage.NewMaterial("Called"), Vector2.zero, new Vector2(8, 8), kRed, 0);
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(1, calls, "the first build");
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(1, calls, "an idle frame");
        quad.color = kGreen;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(2, calls, "a new colour");
    }

    // The alpha reaches every panel below, inactive ones too; panels added later only with a rescan.
    [Test]
    public void AnAlphaForTheChildPanelsReachesEachOfThemOnceFound()
    {
        var shown = new GameObject("Shown");
        shown.transform.parent = stage.root.transform;
        UIPanelClip shownPanel = shown.AddComponent<UIPanelClip>();
        var hidden = new GameObject("Hidden");
        hidden.transform.parent = stage.root.transform;
        UIPanelClip hiddenPanel = hidden.AddComponent<UIPanelClip>();
        hidden.SetActive(false);
        stage.panel.ApplyAlphaToChildPanels(0.25f, false);
        CollectionAssert.AreEqual(new[] { 0.25f, 0.25f, 0.25f },
                                  new[] { stage.panel.alpha, shownPanel.alpha, hiddenPanel.alpha });

        var late = new GameObject("Late");
        late.transform.parent = stage.root.transform;
        UIPanelClip latePanel = late.AddComponent<UIPanelClip>();
        stage.panel.ApplyAlphaToChildPanels(0.5f, false);
        Assert.AreEqual(1f, latePanel.alpha, "not found yet");
        stage.panel.ApplyAlphaToChildPanels(0.5f, true);
        Assert.AreEqual(0.5f, latePanel.alpha, "found by the rescan");
    }

    // A batch stands where its panel stands, turned as it is turned.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator ABatchFollowsItsPanelsTurn()
    {
        stage.root.transform.localRotation = Quaternion.Euler(0, 0, 90);
        stage.AddQuad("Quad", WidgetStage.NewMaterial("Turned"), new Vector2(12, 0), new Vector2(8, 4), kRed, 0);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(0, 12), "turned a quarter up");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(12, 0), "not where it lies unturned");
    }

    // A panel moved to another layer takes its widgets and its batch objects along.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ANewLayerReachesTheWidgetsAndTheBatches()
    {
        TestQuad quad = stage.AddQuad("Quad", WidgetStage.NewMaterial("Moved"), Vector2.zero, new Vector2(8, 8), kRed, 0);
        yield return new WaitForEndOfFrame();
        stage.root.gameObject.layer = 5;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(5, quad.gameObject.layer);
        Assert.AreEqual(5, stage.panel.drawBatches[0].gameObject.layer);
    }

    // Content is kept inside the clip area, less the feather of a soft one: content at x -60..-30 of an area -50..50.
    [TestCase(UIDrawBatch.ClipMode.ClipSharp, 10f)]
    [TestCase(UIDrawBatch.ClipMode.ClipFeathered, 20f)]
    public void ContentIsShiftedInsideTheClipArea(UIDrawBatch.ClipMode mode, float shift)
    {
        stage.panel.clipMode = mode;
        stage.panel.clipRect = new Vector4(0, 0, 100, 100);
        stage.panel.clipFeather = new Vector2(10, 10);
        Assert.AreEqual(new Vector3(shift, 0, 0), stage.panel.GetConstrainShift(new Vector2(-60, 0), new Vector2(-30, 10)));

        var target = new GameObject("Content").transform;
        var inside = new Bounds(Vector3.zero, new Vector3(20, 20, 0));
        Assert.IsFalse(stage.panel.ConstrainToBounds(target, ref inside, true), "already inside");
        var outside = new Bounds(new Vector3(-45, 5, 0), new Vector3(30, 10, 0));
        Assert.IsTrue(stage.panel.ConstrainToBounds(target, ref outside, true));
        Assert.AreEqual(new Vector3(shift, 0, 0), target.localPosition);
        Assert.AreEqual(new Vector3(-45 + shift, 5, 0), outside.center);
    }

    // Refreshing at once attaches a widget that was switched off and on, and draws it, without waiting for a frame.
    [Test]
    public void ARefreshNowDrawsAReenabledWidgetAtOnce()
    {
        TestQuad quad = stage.AddQuad("Quad", WidgetStage.NewMaterial("Now"), Vector2.zero, new Vector2(8, 8), kRed, 0);
        quad.enabled = false;
        quad.enabled = true;
        stage.panel.RefreshNow();
        Assert.AreEqual(1, stage.panel.drawBatches.count);
        Assert.AreEqual(4, MeshOf(stage.panel.drawBatches[0]).vertexCount);
    }

    // An alpha driver hands its one value to the widget and to the panel of its object every frame.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AnAlphaDriverFadesTheWidgetAndThePanelOfItsObject()
    {
        TestQuad quad = stage.AddQuad("Quad", WidgetStage.NewMaterial("Driven"), Vector2.zero, new Vector2(8, 8), kRed, 0);
        UIAlphaDriver onQuad = quad.gameObject.AddComponent<UIAlphaDriver>();
        UIAlphaDriver onPanel = stage.root.gameObject.AddComponent<UIAlphaDriver>();
        onQuad.alpha = 0.5f;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(0.5f, quad.alpha, "the widget's");
        Assert.AreEqual(1f, stage.panel.alpha);
        onPanel.alpha = 0.5f;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(0.5f, stage.panel.alpha, "the panel's");
        Assert.AreEqual(64f, stage.At(0, 0).r, 1f, "a quarter of the red over black");
    }
}
}
