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

    // A widget under a root without a panel makes one there; a widget that is its own root finds none, nor does a
    // search that may not make one.
    [Test]
    public void AWidgetFindsOrMakesThePanelOfItsRoot()
    {
        Material material = WidgetStage.NewMaterial("Plain");
        var top = new GameObject("Top");
        top.layer = 4;
        TestQuad waiting = WidgetStage.AddQuad("Waiting", null, Vector2.zero, Vector2.one, kRed, 0, top.transform);
        TestQuad child = WidgetStage.AddQuad("Child", material, Vector2.zero, Vector2.one, kRed, 0, top.transform);
        UIPanelClip made = top.GetComponent<UIPanelClip>();
        Assert.IsNotNull(made);
        Assert.AreEqual(4, child.gameObject.layer);
        Assert.AreEqual(4, waiting.gameObject.layer, "the made panel gives its layer to every widget below");
        Assert.AreSame(made, child.panel);
        CollectionAssert.Contains(made.widgets, child);

        // Without leave to make one, a hierarchy without a panel gets none.
        var bare = new GameObject("Bare");
        var below = new GameObject("Below");
        below.transform.parent = bare.transform;
        Assert.IsNull(UIPanelClip.Find(below.transform, false));
        Assert.IsNull(bare.GetComponent<UIPanelClip>());

        var alone = new GameObject("Alone");
        TestQuad lonely = alone.AddComponent<TestQuad>();
        lonely.material = material;
        Assert.IsNull(UIPanelClip.Find(alone.transform));
        Assert.IsNull(alone.GetComponent<UIPanelClip>());
        Assert.IsNull(lonely.panel);
    }

    // A layer spreads to the widgets below a panel, at any depth, down to the next panel, whose widgets keep theirs.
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
        var group = new GameObject("Group");
        group.transform.parent = top.transform;
        TestQuad deep = WidgetStage.AddQuad("Deep", material, Vector2.zero, Vector2.one, kRed, 0, group.transform);
        UIPanelClip.SpreadLayer(top.transform, 5);
        Assert.AreEqual(5, outer.gameObject.layer);
        Assert.AreEqual(0, nested.gameObject.layer);
        Assert.AreEqual(5, deep.gameObject.layer, "below an object without a widget");
        Assert.AreEqual(0, group.layer, "which is not a widget and keeps its own");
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

        // A widget that joins faded out draws nothing, but its material is still looked at in that pass.
        TestQuad faded = stage.AddQuad("Faded", WidgetStage.NewMaterial("Unseen"), new Vector2(10, 0), new Vector2(8, 8),
                                       kRed, 0);
        faded.alpha = 0f;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(3, calls, "a faded widget registered");
        Assert.IsNull(stage.panel.FindBatch(faded.material, false));
    }

    // However often a material is flagged in one frame, its batch is filled once: the batch's two meshes take turns,
    // so one fill shows the other mesh. A widget registered again is not added twice.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AMaterialFlaggedTwiceInAFrameIsFilledOnce()
    {
        Material shared = WidgetStage.NewMaterial("Twice");
        TestQuad red = stage.AddQuad("Red", shared, new Vector2(-5, 0), new Vector2(8, 8), kRed, 0);
        TestQuad green = stage.AddQuad("Green", shared, new Vector2(5, 0), new Vector2(8, 8), kGreen, 1);
        yield return new WaitForEndOfFrame();
        Mesh first = MeshOf(stage.panel.drawBatches[0]);

        red.depth = 2;
        green.depth = 3;
        stage.panel.RegisterWidget(red);
        yield return new WaitForEndOfFrame();
        Assert.AreNotSame(first, MeshOf(stage.panel.drawBatches[0]), "filled once");
        CollectionAssert.AreEqual(new UIWidget[] { red, green }, stage.panel.widgets);
        Assert.AreEqual(8, MeshOf(stage.panel.drawBatches[0]).vertexCount);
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

    // A batch stands where its panel stands, turned as it is turned, and moves with it.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ABatchFollowsItsPanelsTurn()
    {
        stage.root.transform.localRotation = Quaternion.Euler(0, 0, 90);
        stage.AddQuad("Quad", WidgetStage.NewMaterial("Turned"), new Vector2(12, 0), new Vector2(8, 4), kRed, 0);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(0, 12), "turned a quarter up");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(12, 0), "not where it lies unturned");

        // A quarter of the view's half height to the left is 8 pixels.
        stage.root.transform.position = new Vector3(-0.25f, 0, 0);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(-8, 12), "moved along");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(1, 12), "not where it stood");
    }

    // A panel moved to another layer takes its widgets and its batch objects along.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ANewLayerReachesTheWidgetsAndTheBatches()
    {
        TestQuad quad = stage.AddQuad("Quad", WidgetStage.NewMaterial("Moved"), Vector2.zero, new Vector2(8, 8), kRed, 0);
        stage.root.gameObject.layer = 3;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(0, quad.gameObject.layer, "a panel takes its layer at start without spreading it");
        Assert.AreEqual(3, stage.panel.drawBatches[0].gameObject.layer, "a new batch has the panel's");
        stage.root.gameObject.layer = 5;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(5, quad.gameObject.layer);
        Assert.AreEqual(5, stage.panel.drawBatches[0].gameObject.layer);
    }

    // Content is kept inside the clip area, less the feather of a soft one. The area is x -45..55, y -35..25; the
    // feather 10 across and 4 down.
    [TestCase(UIDrawBatch.ClipMode.ClipSharp, -60f, 0f, -30f, 10f, 15f, 0f, TestName = "SharpFromTheLeft")]
    [TestCase(UIDrawBatch.ClipMode.ClipFeathered, -60f, 0f, -30f, 10f, 25f, 0f, TestName = "FeatheredFromTheLeft")]
    [TestCase(UIDrawBatch.ClipMode.ClipFeathered, 50f, 0f, 70f, 10f, -25f, 0f, TestName = "FeatheredFromTheRight")]
    [TestCase(UIDrawBatch.ClipMode.ClipFeathered, 0f, 20f, 10f, 40f, 0f, -19f, TestName = "FeatheredFromAbove")]
    [TestCase(UIDrawBatch.ClipMode.ClipSharp, 0f, -50f, 10f, -40f, 0f, 15f, TestName = "SharpFromBelow")]
    public void ContentIsShiftedInsideTheClipArea(UIDrawBatch.ClipMode mode, float minX, float minY, float maxX,
                                                  float maxY, float shiftX, float shiftY)
    {
        stage.panel.clipMode = mode;
        stage.panel.clipRect = new Vector4(5, -5, 100, 60);
        stage.panel.clipFeather = new Vector2(10, 4);
        var shift = new Vector3(shiftX, shiftY, 0);
        Assert.AreEqual(shift, stage.panel.GetConstrainShift(new Vector2(minX, minY), new Vector2(maxX, maxY)));

        var target = new GameObject("Content").transform;
        var inside = new Bounds(Vector3.zero, new Vector3(20, 20, 0));
        Assert.IsFalse(stage.panel.ConstrainToBounds(target, ref inside, true), "already inside");
        var outside = new Bounds();
        outside.SetMinMax(new Vector3(minX, minY, 0), new Vector3(maxX, maxY, 0));
        Vector3 centre = outside.center;

        // Not at once: a spring on the real-time clock takes it there.
        target.localPosition = new Vector3(1, 2, 0);
        Assert.IsTrue(stage.panel.ConstrainToBounds(target, ref outside, false));
        SpringPosition spring = target.GetComponent<SpringPosition>();
        Assert.AreEqual(new Vector3(1, 2, 0), target.localPosition, "not yet moved");
        Assert.AreEqual(new Vector3(1, 2, 0) + shift, spring.destination);
        Assert.AreEqual(13f, spring.stiffness);
        Assert.IsTrue(spring.useRealTime);
        Assert.IsFalse(spring.inWorldSpace);
        Assert.IsTrue(spring.enabled);

        // At once, stopping the spring.
        target.localPosition = Vector3.zero;
        Assert.IsTrue(stage.panel.ConstrainToBounds(target, ref outside, true));
        Assert.AreEqual(shift, target.localPosition);
        Assert.AreEqual(centre + shift, outside.center);
        Assert.IsFalse(spring.enabled);
    }

    // A rebuild joins only the widgets drawn now and of this panel: one faded since its last refresh adds nothing, and
    // one that went to another panel leaves the list.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator ARebuildJoinsOnlyTheWidgetsDrawnInThisPanel()
    {
        Material shared = WidgetStage.NewMaterial("Joined");
        TestQuad faded = stage.AddQuad("Faded", shared, new Vector2(-10, 0), new Vector2(8, 8), kRed, 0);
        TestQuad moved = stage.AddQuad("Moved", shared, new Vector2(10, 0), new Vector2(8, 8), kRed, 1);
        TestQuad kept = stage.AddQuad("Kept", shared, new Vector2(0, 10), new Vector2(8, 8), kRed, 2);
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(12, MeshOf(stage.panel.drawBatches[0]).vertexCount);

        var other = new GameObject("Other").AddComponent<UIPanelClip>();
        try
        {
            faded.alpha = 0f;
            moved.panel = other;
            stage.panel.RebuildBatch(shared);
            Assert.AreEqual(4, MeshOf(stage.panel.drawBatches[0]).vertexCount);
            CollectionAssert.AreEqual(new UIWidget[] { faded, kept }, stage.panel.widgets);
        }
        finally
        {
            Object.DestroyImmediate(other.gameObject);
        }
    }

    // Batch objects outlive a level load that their panel outlives; they stay active through a change of the debug
    // view; a destroyed one leaves the panel's list.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator BatchObjectsStayThroughALevelLoadAndTheDebugView()
    {
        Material first = WidgetStage.NewMaterial("First");
        stage.AddQuad("First", first, new Vector2(-10, 0), new Vector2(8, 8), kRed, 0);
        stage.AddQuad("Second", WidgetStage.NewMaterial("Second"), new Vector2(10, 0), new Vector2(8, 8), kRed, 0);
        yield return new WaitForEndOfFrame();
        GameObject batchObject = stage.panel.FindBatch(first, false).gameObject;
        Object.DontDestroyOnLoad(stage.root.gameObject);
        try
        {
            foreach (object frame in Wait.LevelLoaded("LoosePanel"))
                yield return frame;
            Assert.IsTrue(batchObject != null, "kept over the load");
            Assert.AreEqual(2, stage.panel.drawBatches.count);

            // The debug view's hide flags mean something only to an editor; they are set with the object switched
            // off and on again.
            stage.panel.debugView = 2;
            Assert.AreEqual(2, stage.panel.debugView);
            Assert.IsTrue(batchObject.activeSelf);
            stage.panel.debugView = 0;
            Assert.IsTrue(batchObject.activeSelf);

            Object.DestroyImmediate(stage.panel.drawBatches[1].gameObject);
            Assert.AreEqual(1, stage.panel.drawBatches.count);
            Assert.AreSame(batchObject, stage.panel.drawBatches[0].gameObject);
        }
        finally
        {
            Object.DestroyImmediate(stage.root.gameObject);
        }
        yield return null;
        Assert.IsTrue(batchObject == null, "and gone with the panel");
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
