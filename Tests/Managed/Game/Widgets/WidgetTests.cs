using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// A quad with padding round its content, in units of its size: left, top, right, bottom.
public class PaddedQuad : TestQuad
{
    public Vector4 padding;

    public override Vector4 contentPadding
    {
        get { return padding; }
    }
}

// A widget's own state: pivot, pixel snapping, its geometry buffer and its panel.
public class WidgetTests
{
    static TestQuad MakeQuad(Vector3 position, Vector3 scale)
    {
        var top = new GameObject("Interface");
        TestQuad quad = WidgetStage.AddQuad("Quad", WidgetStage.NewMaterial("Plain"), Vector2.zero, Vector2.one,
                                            Color.white, 0, top.transform);
        quad.transform.localPosition = position;
        quad.transform.localScale = scale;
        return quad;
    }

    [Test]
    public void ChangingThePivotKeepsTheQuadWhereItIs()
    {
        TestQuad quad = MakeQuad(new Vector3(0, 0, 3), new Vector3(40, 20, 1));
        Vector3[] before = UIKitMath.GetWidgetWorldCorners(quad);
        quad.pivot = UIWidget.PivotPoint.PinTopLeft;
        CollectionAssert.AreEqual(before, UIKitMath.GetWidgetWorldCorners(quad));
        Assert.AreEqual(new Vector3(-20, 10, 3), quad.transform.localPosition);

        // An odd size would move by half units: the position is rounded to whole ones on both axes.
        TestQuad odd = MakeQuad(new Vector3(0, 0, 3), new Vector3(41, 21, 1));
        odd.pivot = UIWidget.PivotPoint.PinTopLeft;
        Vector3 rounded = odd.transform.localPosition;
        Assert.AreEqual(new Vector3(Mathf.Round(rounded.x), Mathf.Round(rounded.y), 3), rounded);
        Assert.AreEqual(-20.5f, rounded.x, 0.5f);
        Assert.AreEqual(10.5f, rounded.y, 0.5f);

        // Under a tilted parent the move in world x and y would shift the local depth; the widget keeps its own.
        TestQuad tilted = MakeQuad(new Vector3(0, 0, 3), new Vector3(40, 20, 1));
        tilted.transform.parent.localRotation = Quaternion.Euler(30, 0, 0);
        tilted.pivot = UIWidget.PivotPoint.PinTopLeft;
        Assert.AreEqual(-20f, tilted.transform.localPosition.x, 1e-4f);
        Assert.AreEqual(3f, tilted.transform.localPosition.z);
    }

    // Halves of the content size, with padding left, top, right, bottom of zero, and then of 0.1, 0.2, 0.3, 0.4.
    [TestCase(UIWidget.PivotPoint.PinTopLeft, 0f, 0f, 0.1f, -0.2f)]
    [TestCase(UIWidget.PivotPoint.PinTop, -0.5f, 0f, -0.6f, -0.2f)]
    [TestCase(UIWidget.PivotPoint.PinTopRight, -1f, 0f, -1.3f, -0.2f)]
    [TestCase(UIWidget.PivotPoint.PinLeft, 0f, 0.5f, 0.1f, 0.6f)]
    [TestCase(UIWidget.PivotPoint.PinCenter, -0.5f, 0.5f, -0.6f, 0.6f)]
    [TestCase(UIWidget.PivotPoint.PinRight, -1f, 0.5f, -1.3f, 0.6f)]
    [TestCase(UIWidget.PivotPoint.PinBottomLeft, 0f, 1f, 0.1f, 1.4f)]
    [TestCase(UIWidget.PivotPoint.PinBottom, -0.5f, 1f, -0.6f, 1.4f)]
    [TestCase(UIWidget.PivotPoint.PinBottomRight, -1f, 1f, -1.3f, 1.4f)]
    public void ThePivotShiftsTheUnitBox(UIWidget.PivotPoint pivot, float x, float y, float paddedX, float paddedY)
    {
        PaddedQuad quad = new GameObject("Padded").AddComponent<PaddedQuad>();
        quad.pivot = pivot;
        Assert.AreEqual(new Vector2(x, y), quad.pivotShift);
        quad.padding = new Vector4(0.1f, 0.2f, 0.3f, 0.4f);
        Assert.AreEqual(paddedX, quad.pivotShift.x, 1e-6f, "padded");
        Assert.AreEqual(paddedY, quad.pivotShift.y, 1e-6f, "padded");
    }

    // The scale rounds to whole units and its depth becomes 1; an odd size centred on its origin gets a half pixel on
    // that axis, which puts its edges on whole pixels; an even size, an edge pivot or a negative odd size (the signed
    // remainder) does not.
    // From (10.3, 7.6), or from (10.7, 7.2) where the half pixel lies below x and above y.
    [TestCase(UIWidget.PivotPoint.PinCenter, 25.2f, 23.8f, 10.5f, 8f, 10.3f, 7.6f)]
    [TestCase(UIWidget.PivotPoint.PinCenter, 24f, 25f, 10f, 7.5f, 10.3f, 7.6f)]
    [TestCase(UIWidget.PivotPoint.PinTop, 25f, 25f, 10.5f, 8f, 10.3f, 7.6f)]
    [TestCase(UIWidget.PivotPoint.PinBottom, 25f, 25f, 10.5f, 8f, 10.3f, 7.6f)]
    [TestCase(UIWidget.PivotPoint.PinLeft, 25f, 25f, 10f, 7.5f, 10.3f, 7.6f)]
    [TestCase(UIWidget.PivotPoint.PinRight, 25f, 25f, 10f, 7.5f, 10.3f, 7.6f)]
    [TestCase(UIWidget.PivotPoint.PinTopLeft, 25f, 25f, 10f, 8f, 10.3f, 7.6f)]
    [TestCase(UIWidget.PivotPoint.PinCenter, -25f, 24f, 10f, 8f, 10.3f, 7.6f)]
    [TestCase(UIWidget.PivotPoint.PinCenter, 25f, 25f, 10.5f, 7.5f, 10.7f, 7.2f)]
    public void SnappingPutsTheEdgesOnWholePixels(UIWidget.PivotPoint pivot, float width, float height, float x, float y,
                                                  float fromX, float fromY)
    {
        TestQuad quad = MakeQuad(Vector3.zero, new Vector3(width, height, 3));
        quad.pivot = pivot;
        quad.transform.localPosition = new Vector3(fromX, fromY, 0.4f);
        quad.SnapToPixels();
        Assert.AreEqual(new Vector3(Mathf.Round(width), Mathf.Round(height), 1), quad.transform.localScale);
        Assert.AreEqual(new Vector3(x, y, 0), quad.transform.localPosition);
    }

    // A widget is drawn above an effective alpha of 0.001, not at it; setting the alpha keeps the colour.
    [Test]
    public void AWidgetIsDrawnAboveTheAlphaThreshold()
    {
        TestQuad quad = MakeQuad(Vector3.zero, Vector3.one);
        quad.color = new Color(0.2f, 0.4f, 0.6f, 1f);
        quad.alpha = 0.00101f;
        Assert.AreEqual(new Color(0.2f, 0.4f, 0.6f, 0.00101f), quad.color);
        Assert.IsTrue(quad.isDrawn, "just above");
        quad.alpha = 0.001f;
        Assert.IsFalse(quad.isDrawn, "at the threshold");
        quad.alpha = 0.00099f;
        Assert.IsFalse(quad.isDrawn, "below it");
    }

    // Setting the pivot it has moves nothing; a widget enabled again reads its panel's alpha before its next frame.
    [Test]
    public void TheSamePivotMovesNothingAndAnEnabledWidgetFindsItsPanelsAlpha()
    {
        TestQuad quad = MakeQuad(new Vector3(0.3f, 0.6f, 0), new Vector3(40, 20, 1));
        quad.pivot = UIWidget.PivotPoint.PinCenter;
        Assert.AreEqual(new Vector3(0.3f, 0.6f, 0), quad.transform.localPosition);

        UIPanelClip panel = quad.panel;
        panel.alpha = 0.5f;
        quad.enabled = false;
        quad.enabled = true;
        Assert.AreEqual(0.5f, quad.effectiveAlpha);
        Assert.AreSame(panel, quad.panel);
        quad.enabled = false;
        quad.enabled = true;
        Assert.IsTrue(quad.AttachToPanel(), "attached");
        Assert.IsFalse(quad.AttachToPanel(), "attached already");

        var bare = new GameObject("Bare");
        bare.transform.parent = quad.transform.parent;
        TestQuad without = bare.AddComponent<TestQuad>();
        Assert.IsNull(without.panel, "no material, no panel");
        CollectionAssert.DoesNotContain(panel.widgets, without);
    }

    // The texture is the material's; the widget keeps it for a material that loses it, but a new material without
    // one does not take the old material's.
    [Test]
    public void ANewMaterialForgetsTheOldTexture()
    {
        TestQuad quad = MakeQuad(Vector3.zero, Vector3.one);
        UIPanelClip panel = quad.transform.parent.GetComponent<UIPanelClip>();
        var page = new Texture2D(2, 2);
        quad.texture = page;
        Assert.AreSame(page, quad.material.mainTexture);
        CollectionAssert.Contains(panel.widgets, quad, "registered again at once");

        // A material that lost its texture gets the one the widget keeps.
        quad.material.mainTexture = null;
        Assert.AreSame(page, quad.texture);
        Assert.AreSame(page, quad.material.mainTexture);
        CollectionAssert.Contains(panel.widgets, quad);

        var bare = new Material(Shader.Find("Widgets/Unlit Colored"));
        quad.material = bare;
        Assert.IsNull(quad.texture);
        Assert.IsNull(bare.mainTexture);
        Object.DestroyImmediate(quad.gameObject);
        Object.DestroyImmediate(bare);
        Object.DestroyImmediate(page);
    }

    [Test]
    public void APlainTransformSnapsToWholeUnits()
    {
        var plain = new GameObject("Plain");
        plain.transform.localPosition = new Vector3(1.4f, 2.6f, 0);
        UIKitTools.SnapToPixels(plain.transform);
        Assert.AreEqual(new Vector3(1, 3, 0), plain.transform.localPosition);
    }

    [Test]
    public void TheBufferShiftsAndProjectsItsQuadIntoThePanel()
    {
        var geometry = new UIWidgetGeometry();
        geometry.ProjectToPanel(Matrix4x4.identity);
        Assert.AreEqual(Vector3.zero, geometry.panelNormal, "an empty buffer keeps its normal");
        Assert.IsFalse(geometry.hasPanelCopy);

        foreach (Vector3 corner in new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, -1, 0), new Vector3(0, -1, 0) })
        {
            geometry.positions.Add(corner);
            geometry.texCoords.Add(Vector2.zero);
            geometry.colors.Add(new Color32(1, 2, 3, 4));
        }
        geometry.ShiftVertices(new Vector3(-0.5f, 0.5f, 0));
        geometry.ProjectToPanel(Matrix4x4.identity);
        Assert.IsTrue(geometry.hasPanelCopy);
        CollectionAssert.AreEqual(
            new[] { new Vector3(-0.5f, 0.5f, 0), new Vector3(0.5f, 0.5f, 0), new Vector3(0.5f, -0.5f, 0), new Vector3(-0.5f, -0.5f, 0) },
            geometry.panelPositions.ToArray());
        Assert.AreEqual(new Vector3(0, 0, -1), geometry.panelNormal);
        Assert.AreEqual(new Vector4(1, 0, 0, -1), geometry.panelTangent);

        var positions = new UIKitList<Vector3>();
        var texCoords = new UIKitList<Vector2>();
        var colors = new UIKitList<Color32>();
        geometry.CopyToBatch(positions, texCoords, colors, null, null);
        Assert.AreEqual(new[] { 4, 4, 4 }, new[] { positions.count, texCoords.count, colors.count });
        var normals = new UIKitList<Vector3>();
        var tangents = new UIKitList<Vector4>();
        geometry.CopyToBatch(positions, texCoords, colors, normals, tangents);
        Assert.AreEqual(new[] { 8, 4, 4 }, new[] { positions.count, normals.count, tangents.count });

        for (int i = 0; i < 4; ++i)
            geometry.positions.Add(geometry.positions.items[i]);
        Assert.IsFalse(geometry.hasPanelCopy, "a quad added since the projection");
        geometry.ProjectToPanel(Matrix4x4.identity);
        Assert.IsTrue(geometry.hasPanelCopy, "projected again");

        geometry.Reset();
        Assert.IsFalse(geometry.hasContent);
        Assert.AreEqual(32, geometry.positions.items.Length, "the storage stays");
    }

    // The widget takes its panel's layer, with a warning that names it by its place.
    [Test]
    public void AWidgetTakesThePanelsLayer()
    {
        var top = new GameObject("Interface");
        top.layer = 8;
        top.AddComponent<UIPanelClip>();
        var holder = new GameObject("Quad");
        holder.transform.parent = top.transform;
        TestQuad quad = holder.AddComponent<TestQuad>();
        VeltoEngine.Testing.Play.CaptureLog();
        quad.material = WidgetStage.NewMaterial("Layered");
        Assert.AreEqual(8, holder.layer);
        Assert.AreEqual(new[] { UIKitLiterals.kLayerMismatchWarning + "\"Interface/Quad\"" },
                        VeltoEngine.Testing.Play.LoggedMessages());
    }

    // A widget moved under another panel leaves the first one's list for the second's.
    [Test]
    public void AMovedWidgetFindsItsNewPanel()
    {
        TestQuad quad = MakeQuad(Vector3.zero, Vector3.one);
        UIPanelClip first = quad.panel;
        var other = new GameObject("Other");
        UIPanelClip second = other.AddComponent<UIPanelClip>();
        quad.transform.parent = other.transform;
        Material material = quad.material;
        UIKitTools.RefreshWidgetParents(other);
        CollectionAssert.DoesNotContain(first.widgets, quad);
        Assert.IsNull(quad.material, "derived again, or given again, for the new panel");
        quad.material = material;
        Assert.AreSame(second, quad.panel);
        CollectionAssert.Contains(second.widgets, quad);

        // The same by message, from the object that moved.
        TestQuad sent = MakeQuad(Vector3.zero, Vector3.one);
        UIPanelClip before = sent.panel;
        sent.transform.parent = other.transform;
        sent.gameObject.SendMessage("OnParentChanged");
        CollectionAssert.DoesNotContain(before.widgets, sent);
    }
}
}
