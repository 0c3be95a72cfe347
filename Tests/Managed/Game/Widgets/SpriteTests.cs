using NUnit.Framework;
using System.Collections;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Sprites drawn through the engine into the stage's texture, read back by their pixels.
public class SpriteTests
{
    static readonly Color32 kRed = new Color32(255, 0, 0, 255);
    static readonly Color32 kGreen = new Color32(0, 255, 0, 255);
    static readonly Color32 kBlue = new Color32(0, 0, 255, 255);
    static readonly Color32 kYellow = Color.yellow;
    static readonly Color32 kWhite = new Color32(255, 255, 255, 255);

    WidgetStage stage;
    UIImageAtlas atlas;

    [SetUp]
    public void Open()
    {
        stage = WidgetStage.Open();
        atlas = SpritePage.Make();
    }

    [TearDown]
    public void Close()
    {
        SpritePage.Destroy(atlas);
        stage.Close();
    }

    static Mesh MeshOf(UIPanelClip panel)
    {
        return panel.drawBatches[0].GetComponent<MeshFilter>().sharedMesh;
    }

    // The 4-pixel corners stay 4 pixels at both sizes; only the edges and the centre stretch.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator ANineSliceButtonKeepsItsCornersAtTwoSizes()
    {
        UINineSliceSprite button =
            SpritePage.AddSprite<UINineSliceSprite>(stage, atlas, "Frame", Vector2.zero, new Vector2(24, 24));
        yield return new WaitForEndOfFrame();
        stage.Save("nine-slice-24");
        Assert.AreEqual(36, MeshOf(stage.panel).vertexCount);
        WidgetStage.AssertColor(kRed, stage.At(-10, 10), "top-left corner");
        WidgetStage.AssertColor(kRed, stage.At(10, -10), "bottom-right corner");
        WidgetStage.AssertColor(kGreen, stage.At(-4, 4), "inside the corner");
        WidgetStage.AssertColor(kGreen, stage.At(0, 0), "centre");

        button.transform.localScale = new Vector3(40, 20, 1);
        button.fillCenter = false;
        yield return new WaitForEndOfFrame();
        stage.Save("nine-slice-40x20");
        Assert.AreEqual(32, MeshOf(stage.panel).vertexCount, "no centre quad");
        WidgetStage.AssertColor(kRed, stage.At(-18, 8), "top-left corner");
        WidgetStage.AssertColor(kRed, stage.At(18, -8), "bottom-right corner");
        WidgetStage.AssertColor(kRed, stage.At(0, 8), "top edge, stretched");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-15, 5), "the centre is left out");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-21, 0), "outside");

        button.fillCenter = true;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(36, MeshOf(stage.panel).vertexCount, "the centre back, at the same size");

        button.spriteName = "Solid";
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(4, MeshOf(stage.panel).vertexCount, "a sprite without borders is one quad");
    }

    // A box 18 pixels wide holds four 4-pixel tiles and half of a fifth; at the atlas's pixel scale 2 the tiles are
    // twice as wide.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ATiledSpriteRepeatsAndCutsTheLastTile()
    {
        UIRepeatedSprite tiles =
            SpritePage.AddSprite<UIRepeatedSprite>(stage, atlas, "Tile", Vector2.zero, new Vector2(18, 4));
        yield return new WaitForEndOfFrame();
        stage.Save("tiled");
        for (int tile = 0; tile < 5; ++tile)
        {
            WidgetStage.AssertColor(kBlue, stage.At(-9 + tile * 4 + 0.5f, 0), "left half of tile " + tile);
            if (tile < 4)
                WidgetStage.AssertColor(kYellow, stage.At(-9 + tile * 4 + 2.5f, 0), "right half of tile " + tile);
        }
        WidgetStage.AssertColor(kBlue, stage.At(8.5f, 0), "the cut tile shows only the left half of its texture");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(9.5f, 0), "past the box");
        Assert.AreEqual(20, MeshOf(stage.panel).vertexCount);

        atlas.pixelScale = 2f;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(12, MeshOf(stage.panel).vertexCount, "two 8-pixel tiles and a part of a third");

        tiles.transform.localScale = new Vector3(-18, 4, 1);
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(12, MeshOf(stage.panel).vertexCount, "a mirrored box holds the same tiles");
    }

    // Tiles of the 4-pixel pattern from the top-left corner; the last column and the last row show only the part of
    // the tile that fits: the box of 18 x 4 ends half-way through its fifth column, that of 4 x 6 half-way through its
    // second row. The pattern is the same whatever the atlas's unit. At the atlas's pixel scale 2 the tiles are 8
    // pixels both ways: 18 x 12 holds three columns, the last a quarter shown, and two rows, the last half shown.
    [TestCase(18f, 4f, false, 1f, 5, 0.4375f, 0.75f)]
    [TestCase(4f, 6f, false, 1f, 2, 0.5f, 0.875f)]
    [TestCase(18f, 4f, true, 1f, 5, 0.4375f, 0.75f)]
    [TestCase(18f, 12f, false, 2f, 6, 0.40625f, 0.875f)]
    public void RepeatedTilesAreCutAtTheBoxsEdges(float width, float height, bool normalized, float pixelScale,
                                                  int quads, float lastU, float lastV)
    {
        if (normalized)
            atlas.coordinates = UIAtlasCoordinates.Normalized;
        atlas.pixelScale = pixelScale;
        UIRepeatedSprite tiles =
            SpritePage.AddSprite<UIRepeatedSprite>(stage, atlas, "Tile", Vector2.zero, new Vector2(width, height));
        var positions = new UIKitList<Vector3>();
        var texCoords = new UIKitList<Vector2>();
        tiles.FillRepeated(positions, texCoords, new UIKitList<Color32>());
        Assert.AreEqual(quads * 4, positions.count);
        Vector2 corner = texCoords[texCoords.count - 3];
        Assert.AreEqual(lastU, corner.x, 1e-4f, "the last quad's right edge");
        Assert.AreEqual(lastV, corner.y, 1e-4f, "its bottom edge");
    }

    // A tile under a hundredth of the box is drawn a hundredth wide and high, with a warning that names the widget.
    [Test]
    public void ATinyTileIsClampedWithAWarning()
    {
        UIRepeatedSprite tiles =
            SpritePage.AddSprite<UIRepeatedSprite>(stage, atlas, "Tile", Vector2.zero, new Vector2(800, 4));
        var positions = new UIKitList<Vector3>();
        VeltoEngine.Testing.Play.CaptureLog();
        tiles.FillRepeated(positions, new UIKitList<Vector2>(), new UIKitList<Color32>());
        Assert.AreEqual(new Vector3(0.01f, 0, 0), positions[0]);
        Assert.AreEqual(-0.01f, positions[1].y, 1e-6f);
        Assert.AreEqual(new[] { UIKitLiterals.kTinyTileWarning + UIKitTools.GetHierarchyPath(tiles.gameObject) +
                                UIKitLiterals.kTinyTileWarningEnd },
                        VeltoEngine.Testing.Play.LoggedMessages());
    }

    // A frame narrower than its two borders keeps both corners whole: they meet and the frame reaches past the box's
    // far side, the right one for a left pivot and the left one for a right pivot (column stops in the unit box), the
    // bottom one for a top pivot and the top one for a bottom pivot (row stops). At the atlas's pixel scale 2 the
    // 4-pixel corners of a wider frame are 8 pixels wide.
    [TestCase(UIWidget.PivotPoint.PinLeft, 6, 12, 1f, false, new[] { 0f, 2f / 3f, 4f / 3f })]
    [TestCase(UIWidget.PivotPoint.PinRight, 6, 12, 1f, false, new[] { -1f / 3f, 1f / 3f, 1f })]
    [TestCase(UIWidget.PivotPoint.PinLeft, 24, 12, 2f, false, new[] { 0f, 1f / 3f, 2f / 3f, 1f })]
    [TestCase(UIWidget.PivotPoint.PinTop, 12, 6, 1f, true, new[] { -4f / 3f, -2f / 3f, 0f })]
    [TestCase(UIWidget.PivotPoint.PinBottom, 12, 6, 1f, true, new[] { -1f, -1f / 3f, 1f / 3f })]
    [TestCase(UIWidget.PivotPoint.PinTop, 12, 24, 1f, true, new[] { -1f, -5f / 6f, -1f / 6f, 0f })]
    public void ANarrowFrameKeepsItsCornersWhole(UIWidget.PivotPoint pivot, int width, int height, float pixelScale,
                                                 bool rows, float[] stops)
    {
        atlas.pixelScale = pixelScale;
        UINineSliceSprite frame =
            SpritePage.AddSprite<UINineSliceSprite>(stage, atlas, "Frame", Vector2.zero, new Vector2(width, height));
        frame.pivot = pivot;
        var positions = new UIKitList<Vector3>();
        frame.FillNineSlice(positions, new UIKitList<Vector2>(), new UIKitList<Color32>());
        var found = new System.Collections.Generic.List<float>();
        for (int i = 0; i < positions.count; ++i)
        {
            float stop = rows ? positions[i].y : positions[i].x;
            if (!found.Exists(v => Mathf.Abs(v - stop) < 0.001f))
                found.Add(stop);
        }
        found.Sort();
        Assert.AreEqual(stops.Length, found.Count, string.Join(", ", found.ConvertAll(v => v.ToString()).ToArray()));
        for (int i = 0; i < stops.Length; ++i)
            Assert.AreEqual(stops[i], found[i], 0.001f);
    }

    // An uneven frame on the 32 x 16 page: borders of 2 (left), 4 (right), 3 (top) and 5 (bottom) texels. Drawn
    // 24 x 20 they keep that many pixels: nine quads, column by column, each from its top right corner round to its
    // top left, in the colour of a plain quad.
    [Test]
    public void EachQuadOfAFrameTakesItsStopsAndTexels()
    {
        UINineSliceSprite frame = AddUnevenFrame(24, 20, UIWidget.PivotPoint.PinCenter);
        frame.color = new Color(1f, 0.5f, 0.25f, 0.75f);
        AssertQuads(frame, new[] { 0f, 2f / 24, 20f / 24, 1f }, new[] { 0f, -3f / 20, -15f / 20, -1f });
    }

    // The same frame drawn 4 x 6, narrower and lower than its borders: the corners meet, and the frame reaches past
    // the box on the side away from the pivot.
    [TestCase(UIWidget.PivotPoint.PinTopLeft, false, false)]
    [TestCase(UIWidget.PivotPoint.PinTopRight, true, false)]
    [TestCase(UIWidget.PivotPoint.PinRight, true, false)]
    [TestCase(UIWidget.PivotPoint.PinBottomRight, true, true)]
    [TestCase(UIWidget.PivotPoint.PinBottom, false, true)]
    [TestCase(UIWidget.PivotPoint.PinBottomLeft, false, true)]
    public void ANarrowUnevenFrameGrowsAwayFromItsPivot(UIWidget.PivotPoint pivot, bool right, bool bottom)
    {
        UINineSliceSprite frame = AddUnevenFrame(4, 6, pivot);
        AssertQuads(frame, right ? new[] { -0.5f, 0f, 0f, 1f } : new[] { 0f, 0.5f, 0.5f, 1.5f },
                    bottom ? new[] { 1f / 3, -1f / 6, -1f / 6, -1f } : new[] { 0f, -0.5f, -0.5f, -4f / 3 });
    }

    UINineSliceSprite AddUnevenFrame(int width, int height, UIWidget.PivotPoint pivot)
    {
        atlas.sprites.Add(SpritePage.Record("Uneven", new Rect(0, 0, 12, 12), new Rect(2, 3, 6, 4)));
        UINineSliceSprite frame =
            SpritePage.AddSprite<UINineSliceSprite>(stage, atlas, "Uneven", Vector2.zero, new Vector2(width, height));
        frame.pivot = pivot;
        return frame;
    }

    // The texels of the uneven frame: its outer and inner edges on the page.
    static void AssertQuads(UISpriteWidget frame, float[] columns, float[] rows)
    {
        float[] us = { 0f, 2f / 32, 8f / 32, 12f / 32 };
        float[] vs = { 1f, 13f / 16, 9f / 16, 4f / 16 };
        var positions = new UIKitList<Vector3>();
        var texCoords = new UIKitList<Vector2>();
        var colors = new UIKitList<Color32>();
        frame.FillNineSlice(positions, texCoords, colors);
        var plain = new UIKitList<Color32>();
        frame.FillSimple(new UIKitList<Vector3>(), new UIKitList<Vector2>(), plain);
        Assert.AreEqual(36, positions.count);
        Assert.AreEqual(36, texCoords.count);
        Assert.AreEqual(36, colors.count);
        int vertex = 0;
        for (int x = 0; x < 3; ++x)
        {
            for (int y = 0; y < 3; ++y)
            {
                int[,] corners = { { x + 1, y }, { x + 1, y + 1 }, { x, y + 1 }, { x, y } };
                for (int corner = 0; corner < 4; ++corner, ++vertex)
                {
                    int column = corners[corner, 0];
                    int row = corners[corner, 1];
                    string where = "quad " + x + "," + y + " corner " + corner;
                    Assert.AreEqual(columns[column], positions[vertex].x, 1e-6f, where);
                    Assert.AreEqual(rows[row], positions[vertex].y, 1e-6f, where);
                    Assert.AreEqual(us[column], texCoords[vertex].x, 1e-6f, where);
                    Assert.AreEqual(vs[row], texCoords[vertex].y, 1e-6f, where);
                    Assert.AreEqual(plain[0], colors[vertex], where);
                }
            }
        }
    }

    // A 32-pixel bar filled from the left, or from the right when inverted: lit up to the fill's edge, dark after it.
    // The lit point lies 3 pixels in, inside the sprite's last texel but one: a full bar's last pixels blend the texel
    // beside the sprite on the page.
    [PlayTest(MaxFrames = 2)]
    [TestCase(0.25f, false)]
    [TestCase(0.5f, false)]
    [TestCase(0.75f, true)]
    [TestCase(1f, false)]
    public IEnumerator AHorizontalFillLightsItsShare(float amount, bool inverted)
    {
        UIFillingSprite bar =
            SpritePage.AddSprite<UIFillingSprite>(stage, atlas, "Solid", Vector2.zero, new Vector2(32, 8));
        bar.fillMode = UIFillMode.Horizontal;
        bar.amount = amount;
        bar.invertFill = inverted;
        yield return new WaitForEndOfFrame();
        stage.Save("fill-horizontal-" + amount);
        float edge = inverted ? 16 - 32 * amount : -16 + 32 * amount;
        float lit = inverted ? edge + 3 : edge - 3;
        float dark = inverted ? edge - 1 : edge + 1;
        WidgetStage.AssertColor(kWhite, stage.At(lit, 0), "inside the fill");
        if (amount < 1f)
            WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(dark, 0), "past the fill");
    }

    // A drawn fill follows a new side, mode and amount in the next frame.
    [PlayTest(MaxFrames = 5)]
    public IEnumerator ADrawnFillFollowsItsSettings()
    {
        UIFillingSprite bar = SpritePage.AddSprite<UIFillingSprite>(stage, atlas, "Solid", Vector2.zero, new Vector2(32, 32));
        bar.fillMode = UIFillMode.Horizontal;
        bar.amount = 0.25f;
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(kWhite, stage.At(-11, 0), "the left quarter");

        bar.invertFill = true;
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(-11, 0), "inverted: not the left");
        WidgetStage.AssertColor(kWhite, stage.At(11, 0), "the right quarter");

        bar.fillMode = UIFillMode.Vertical;
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(11, 0), "no longer across");
        bar.amount = 1f;
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(kWhite, stage.At(11, 0), "all of it");
    }

    // A 32-pixel column filled upwards from its bottom: lit up to a quarter of its height, dark above.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AVerticalFillLightsItsShareFromTheBottom()
    {
        UIFillingSprite bar =
            SpritePage.AddSprite<UIFillingSprite>(stage, atlas, "Solid", Vector2.zero, new Vector2(8, 32));
        bar.fillMode = UIFillMode.Vertical;
        bar.amount = 0.25f;
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(kWhite, stage.At(0, -12), "the bottom");
        WidgetStage.AssertColor(kWhite, stage.At(0, -9), "inside the fill");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(0, -7), "past the fill");
    }

    // Each quarter of a full sweep lights one more quadrant, and keeps those lit before it.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator ARadialFillSweepsQuadrantByQuadrant()
    {
        UIFillingSprite ring =
            SpritePage.AddSprite<UIFillingSprite>(stage, atlas, "Solid", Vector2.zero, new Vector2(32, 32));
        ring.fillMode = UIFillMode.FullRadial;
        var centres = new Vector2[] {new Vector2(-8, 8), new Vector2(8, 8), new Vector2(8, -8), new Vector2(-8, -8)};
        var litBefore = new bool[4];
        float[] amounts = {0.25f, 0.5f, 0.75f, 1f};
        for (int step = 0; step < amounts.Length; ++step)
        {
            ring.amount = amounts[step];
            yield return new WaitForEndOfFrame();
            stage.Save("fill-radial-" + amounts[step]);
            int count = 0;
            for (int q = 0; q < 4; ++q)
            {
                bool lit = stage.At(centres[q].x, centres[q].y).ToString() == kWhite.ToString();
                if (litBefore[q])
                    Assert.IsTrue(lit, "quadrant " + q + " stays lit at " + amounts[step]);
                litBefore[q] = lit;
                count += lit ? 1 : 0;
            }
            Assert.AreEqual(step + 1, count, "quadrants lit at " + amounts[step]);
        }
        ring.amount = 0.125f;
        yield return new WaitForEndOfFrame();
        stage.Save("fill-radial-0.125");
    }

    // Vertex counts of the fill kinds, written straight into lists, each vertex in the sprite's colour; every quad
    // turns the way the simple quad does (top-right, bottom-right, bottom-left, top-left: clockwise on screen), so
    // that none faces away. A new filling sprite sweeps fully round.
    [TestCase(UIFillMode.FullRadial, 0.3f, false, 8)]
    [TestCase(UIFillMode.FullRadial, 1f, false, 16)]
    [TestCase(UIFillMode.FullRadial, 0f, false, 0)]
    [TestCase(UIFillMode.HalfRadial, 0.5f, false, 4)]
    [TestCase(UIFillMode.HalfRadial, 0.75f, true, 8)]
    [TestCase(UIFillMode.CornerRadial, 0f, false, 0)]
    [TestCase(UIFillMode.CornerRadial, 0.5f, false, 4)]
    [TestCase(UIFillMode.CornerRadial, 0.005f, false, 4)]
    [TestCase(UIFillMode.CornerRadial, 0.0005f, false, 0)]
    [TestCase(UIFillMode.Vertical, 0.25f, false, 4)]
    public void FillsWriteTheirQuads(UIFillMode mode, float amount, bool inverted, int vertices)
    {
        UIFillingSprite sprite = new GameObject("Fill").AddComponent<UIFillingSprite>();
        Assert.AreEqual(UIFillMode.FullRadial, sprite.fillMode);
        sprite.fillMode = mode;
        sprite.amount = amount;
        sprite.invertFill = inverted;
        sprite.color = Color.magenta;
        var positions = new UIKitList<Vector3>();
        var texCoords = new UIKitList<Vector2>();
        var colors = new UIKitList<Color32>();
        sprite.FillPartial(positions, texCoords, colors);
        Assert.AreEqual(vertices, positions.count);
        Assert.AreEqual(vertices, colors.count);
        for (int i = 0; i < colors.count; ++i)
            Assert.AreEqual(new Color32(255, 0, 255, 255), colors[i], "colour of vertex " + i);
        for (int quad = 0; quad < positions.count; quad += 4)
        {
            float area = 0f;
            for (int i = 0; i < 4; ++i)
            {
                Vector3 a = positions[quad + i];
                Vector3 b = positions[quad + (i + 1) % 4];
                area += a.x * b.y - b.x * a.y;
            }
            Assert.LessOrEqual(area, 1e-6f, "quad " + quad / 4 + " turns clockwise");
        }
        Object.DestroyImmediate(sprite.gameObject);
    }

    // The part of the unit box (x 0..1, y 0..-1) each fill covers, its bounds and its area (a sweep that stops on a
    // diagonal covers that share of the box), and at every corner the sprite's own texture point for that place of the
    // box, so that the part drawn shows the same part of the picture.
    [TestCase(UIFillMode.Horizontal, 0.25f, false, 0f, 0.25f, -1f, 0f, 0.25f)]
    [TestCase(UIFillMode.Horizontal, 0.25f, true, 0.75f, 1f, -1f, 0f, 0.25f)]
    [TestCase(UIFillMode.Vertical, 0.25f, false, 0f, 1f, -1f, -0.75f, 0.25f)]
    [TestCase(UIFillMode.Vertical, 0.25f, true, 0f, 1f, -0.25f, 0f, 0.25f)]
    [TestCase(UIFillMode.CornerRadial, 0.5f, false, 0f, 1f, -1f, 0f, 0.5f)]
    [TestCase(UIFillMode.CornerRadial, 0.5f, true, 0f, 1f, -1f, 0f, 0.5f)]
    [TestCase(UIFillMode.HalfRadial, 0.5f, false, 0f, 1f, -1f, -0.5f, 0.5f)]
    [TestCase(UIFillMode.HalfRadial, 0.5f, true, 0f, 1f, -0.5f, 0f, 0.5f)]
    [TestCase(UIFillMode.HalfRadial, 0.25f, true, 0f, 1f, -0.5f, 0f, 0.25f)]
    [TestCase(UIFillMode.FullRadial, 0.25f, false, 0f, 0.5f, -0.5f, 0f, 0.25f)]
    [TestCase(UIFillMode.FullRadial, 0.25f, true, 0.5f, 1f, -0.5f, 0f, 0.25f)]
    [TestCase(UIFillMode.FullRadial, 0.125f, true, 0.5f, 1f, -0.5f, 0f, 0.125f)]
    [TestCase(UIFillMode.FullRadial, 0.5f, false, 0f, 0.5f, -1f, 0f, 0.5f)]
    [TestCase(UIFillMode.FullRadial, 0.625f, false, 0f, 1f, -1f, 0f, 0.625f)]
    public void AFillCoversItsPartOfTheBoxWithThatPartOfTheSprite(UIFillMode mode, float amount, bool inverted,
                                                                  float xMin, float xMax, float yMin, float yMax,
                                                                  float area)
    {
        UIFillingSprite sprite = SpritePage.AddSprite<UIFillingSprite>(stage, atlas, "Tile", Vector2.zero, Vector2.one);
        sprite.fillMode = mode;
        sprite.amount = amount;
        sprite.invertFill = inverted;
        var positions = new UIKitList<Vector3>();
        var texCoords = new UIKitList<Vector2>();
        sprite.FillPartial(positions, texCoords, new UIKitList<Color32>());
        AssertEachCornerShowsItsPlaceOfTheSprite(sprite, positions, texCoords);
        Assert.AreEqual(area, CoveredArea(positions), 1e-5f, "area");
        var low = new Vector2(float.MaxValue, float.MaxValue);
        var high = new Vector2(float.MinValue, float.MinValue);
        for (int i = 0; i < positions.count; ++i)
        {
            Vector3 at = positions[i];
            low = new Vector2(Mathf.Min(low.x, at.x), Mathf.Min(low.y, at.y));
            high = new Vector2(Mathf.Max(high.x, at.x), Mathf.Max(high.y, at.y));
        }
        Assert.AreEqual(new[] {xMin, xMax, yMin, yMax}, new[] {low.x, high.x, low.y, high.y});
    }

    // Each sweep, either way round, short of and past its turning points: a point it has reached and one it has not,
    // the area it covers (the box less the triangles the sweep has not reached) and the sprite's texture at every
    // corner. The corner sweep turns about the bottom-left corner from the bottom edge up, inverted from the left edge
    // over; the half sweep about the middle of the left edge from the bottom up, inverted from the top down; the full
    // sweep about the centre from straight up round to the left, inverted round to the right.
    [TestCase(UIFillMode.CornerRadial, 0.3f, false, 0.2547627f, 0.9f, -0.9f, 0.1f, -0.1f)]
    [TestCase(UIFillMode.CornerRadial, 0.3f, true, 0.2547627f, 0.1f, -0.1f, 0.9f, -0.9f)]
    [TestCase(UIFillMode.CornerRadial, 0.7f, false, 0.7452373f, 0.9f, -0.1f, 0.1f, -0.1f)]
    [TestCase(UIFillMode.CornerRadial, 0.7f, true, 0.7452373f, 0.1f, -0.1f, 0.9f, -0.9f)]
    [TestCase(UIFillMode.HalfRadial, 0.3f, false, 0.3183644f, 0.5f, -0.9f, 0.5f, -0.1f)]
    [TestCase(UIFillMode.HalfRadial, 0.3f, true, 0.3183644f, 0.5f, -0.1f, 0.5f, -0.9f)]
    [TestCase(UIFillMode.HalfRadial, 0.9f, false, 0.9187701f, 0.9f, -0.1f, 0.1f, -0.1f)]
    [TestCase(UIFillMode.HalfRadial, 0.9f, true, 0.9187701f, 0.9f, -0.9f, 0.1f, -0.9f)]
    [TestCase(UIFillMode.FullRadial, 0.1f, false, 0.0908178f, 0.4f, -0.1f, 0.6f, -0.1f)]
    [TestCase(UIFillMode.FullRadial, 0.1f, true, 0.0908178f, 0.6f, -0.1f, 0.4f, -0.1f)]
    [TestCase(UIFillMode.FullRadial, 0.3f, false, 0.2906150f, 0.1f, -0.55f, 0.1f, -0.9f)]
    [TestCase(UIFillMode.FullRadial, 0.3f, true, 0.2906150f, 0.9f, -0.55f, 0.9f, -0.9f)]
    [TestCase(UIFillMode.FullRadial, 0.6f, false, 0.5908178f, 0.6f, -0.9f, 0.9f, -0.6f)]
    [TestCase(UIFillMode.FullRadial, 0.6f, true, 0.5908178f, 0.4f, -0.9f, 0.1f, -0.6f)]
    [TestCase(UIFillMode.FullRadial, 0.9f, false, 0.9091822f, 0.9f, -0.1f, 0.6f, -0.1f)]
    [TestCase(UIFillMode.FullRadial, 0.9f, true, 0.9091822f, 0.1f, -0.1f, 0.4f, -0.1f)]
    public void ASweepCoversWhatItHasReached(UIFillMode mode, float amount, bool inverted, float area, float reachedX,
                                             float reachedY, float aheadX, float aheadY)
    {
        UIFillingSprite sprite = SpritePage.AddSprite<UIFillingSprite>(stage, atlas, "Tile", Vector2.zero, Vector2.one);
        sprite.fillMode = mode;
        sprite.amount = amount;
        sprite.invertFill = inverted;
        var positions = new UIKitList<Vector3>();
        var texCoords = new UIKitList<Vector2>();
        sprite.FillPartial(positions, texCoords, new UIKitList<Color32>());
        AssertEachCornerShowsItsPlaceOfTheSprite(sprite, positions, texCoords);
        Assert.AreEqual(area, CoveredArea(positions), 2e-6f, "area");
        Assert.IsTrue(Covers(positions, reachedX, reachedY), "reached");
        Assert.IsFalse(Covers(positions, aheadX, aheadY), "not reached yet");
    }

    // Every corner of the box part drawn takes the sprite's texture point for that place of the box.
    static void AssertEachCornerShowsItsPlaceOfTheSprite(UISpriteWidget sprite, UIKitList<Vector3> positions,
                                                         UIKitList<Vector2> texCoords)
    {
        Rect uv = sprite.outerUV;
        Assert.Less(uv.width, 0.5f, "the sprite is a part of its page");
        Assert.AreEqual(positions.count, texCoords.count);
        for (int i = 0; i < positions.count; ++i)
        {
            Vector3 at = positions[i];
            Assert.AreEqual(uv.xMin + uv.width * at.x, texCoords[i].x, 1e-6f, "u of corner " + i);
            Assert.AreEqual(uv.yMin + uv.height * (1f + at.y), texCoords[i].y, 1e-6f, "v of corner " + i);
        }
    }

    // The area of the quads, each turning clockwise on screen.
    static float CoveredArea(UIKitList<Vector3> positions)
    {
        float covered = 0f;
        for (int quad = 0; quad < positions.count; quad += 4)
        {
            for (int i = 0; i < 4; ++i)
            {
                Vector3 a = positions[quad + i];
                Vector3 b = positions[quad + (i + 1) % 4];
                covered -= (a.x * b.y - b.x * a.y) / 2f;
            }
        }
        return covered;
    }

    // Whether a point lies inside one of the quads: on the inner side of all four edges of a clockwise quad (an edge
    // that a bend has shrunk to a point says nothing).
    static bool Covers(UIKitList<Vector3> positions, float x, float y)
    {
        for (int quad = 0; quad < positions.count; quad += 4)
        {
            bool inside = true;
            for (int i = 0; i < 4 && inside; ++i)
            {
                Vector3 a = positions[quad + i];
                Vector3 b = positions[quad + (i + 1) % 4];
                inside = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) <= 0f;
            }
            if (inside)
                return true;
        }
        return false;
    }

    // An atlas drawn with the premultiplying shader gets its sprites' channels scaled by their alpha; a plain one not.
    [TestCase("Widgets/Premultiplied Colored", 127.5f)]
    [TestCase("Widgets/Unlit Colored", 255f)]
    public void APremultiplyingAtlasScalesTheColourByItsAlpha(string shader, float red)
    {
        atlas.material.shader = Shader.Find(shader);
        UISpriteWidget sprite = new GameObject("Tinted").AddComponent<UISpriteWidget>();
        sprite.atlas = atlas;
        sprite.spriteName = "Solid";
        sprite.color = new Color(1f, 0f, 0f, 0.5f);
        var colors = new UIKitList<Color32>();
        sprite.FillSimple(new UIKitList<Vector3>(), new UIKitList<Vector2>(), colors);
        Assert.AreEqual(red, colors[0].r, 1f);
        Assert.AreEqual(127.5f, colors[0].a, 1f);
        Object.DestroyImmediate(sprite.gameObject);
    }

    static Vector3[] CornerSweep(float amount)
    {
        UIFillingSprite sprite = new GameObject("Fill").AddComponent<UIFillingSprite>();
        sprite.fillMode = UIFillMode.CornerRadial;
        sprite.amount = amount;
        var positions = new UIKitList<Vector3>();
        sprite.FillPartial(positions, new UIKitList<Vector2>(), new UIKitList<Color32>());
        Object.DestroyImmediate(sprite.gameObject);
        Vector3[] corners = new Vector3[positions.count];
        System.Array.Copy(positions.items, corners, positions.count);
        return corners;
    }

    // Within a thousandth of full the sweep is drawn as the whole quad, with no sliver cut off; a sweep short of full
    // by a two-hundredth or a twentieth of its quarter turn is cut, one corner moved in along the edge it has not
    // reached.
    [TestCase(0.9995f, true)]
    [TestCase(0.995f, false)]
    [TestCase(0.95f, false)]
    public void ACornerSweepIsWholeOnlyWithinAThousandthOfFull(float amount, bool whole)
    {
        Vector3[] full = CornerSweep(1f);
        Vector3[] swept = CornerSweep(amount);

        Assert.AreEqual(4, full.Length);
        Assert.AreEqual(4, swept.Length);
        int moved = 0;
        for (int i = 0; i < 4; ++i)
            moved += swept[i] == full[i] ? 0 : 1;
        Assert.AreEqual(whole ? 0 : 1, moved);
    }

    // A half-filled corner sweep leaves the triangle bottom-left, bottom-right, top-right.
    [Test]
    public void AHalfCornerSweepIsATriangle()
    {
        var q = new Vector2[] {new Vector2(1, 0), new Vector2(1, -1), new Vector2(0, -1), new Vector2(0, 0)};
        var w = new Vector2[] {new Vector2(1, 1), new Vector2(1, 0), new Vector2(0, 0), new Vector2(0, 1)};
        Assert.IsTrue(UISpriteWidget.BendQuadrant(q, w, 0.5f, false));
        Assert.AreEqual(q[0].x, q[3].x, 1e-5f);
        Assert.AreEqual(q[0].y, q[3].y, 1e-5f);
        Assert.IsFalse(UISpriteWidget.BendQuadrant(q, w, 0f, false));
    }
}
}
