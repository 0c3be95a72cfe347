using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// The quad of note parts and lanes on the test screen of 540 x 960, and the lane touch areas over it.
public class ScreenMeshTests
{
    static readonly Vector3[] kSquare = { new Vector3(-1f, -1f, 0f), new Vector3(-1f, 1f, 0f), new Vector3(1f, -1f, 0f),
                                          new Vector3(1f, 1f, 0f) };

    static ScreenMeshBuilder MakeQuad(string name)
    {
        var quad = new GameObject(name);
        quad.AddComponent<MeshFilter>();
        ScreenMeshBuilder builder = quad.AddComponent<ScreenMeshBuilder>();
        builder.vertices = (Vector3[])kSquare.Clone();
        return builder;
    }

    [Test]
    public void TheQuadCarriesItsCornersCoordinatesAndOneColour()
    {
        ScreenMeshBuilder builder = MakeQuad("Quad");
        builder.SetColor(Color.red);
        builder.Build();
        Mesh mesh = builder.GetComponent<MeshFilter>().sharedMesh;
        Assert.AreEqual(kSquare, mesh.vertices);
        Assert.AreEqual(new[] { new Vector2(0f, 0f), new Vector2(0f, 1f), new Vector2(1f, 0f), new Vector2(1f, 1f) },
                        mesh.uv);
        Assert.AreEqual(6, mesh.triangles.Length);
        // Two triangles over all four corners, both clockwise as the camera looks along +z, so both face it.
        int[] triangles = mesh.triangles;
        CollectionAssert.AreEquivalent(new[] { 0, 1, 2, 3 }, new System.Collections.Generic.HashSet<int>(triangles));
        for (int t = 0; t < 6; t += 3)
        {
            Vector3 a = kSquare[triangles[t]], b = kSquare[triangles[t + 1]], c = kSquare[triangles[t + 2]];
            Assert.Less((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f, "triangle " + t / 3);
        }
        Assert.AreEqual(Color.red, mesh.colors[3], "a colour given before the build is kept");
        builder.SetColor(new Color(0f, 0.5f, 1f, 1f));
        Assert.AreEqual(0.5f, mesh.colors[0].g, 0.01f);
        Assert.AreEqual(1f, mesh.colors[0].b);
        Assert.AreSame(builder.colors, builder.colors, "the colour array is reused");
        Assert.AreEqual(Vector3.one, builder.transform.localScale, "no mode, no scale");
        builder.Clear();
        Assert.IsNull(builder.GetComponent<MeshFilter>().sharedMesh, "the quad is gone from its filter");
        Assert.IsNull(builder.mesh);
        Assert.IsNull(builder.vertices);
        Assert.IsNull(builder.uvs);
        Assert.IsNull(builder.triangles);
        Assert.IsNotNull(builder.colors, "the colours stay");
        Object.DestroyImmediate(builder.gameObject);
    }

    [Test]
    public void AQuadBuiltWithoutAColourIsWhiteOnEveryCornerAndFacesAlongZ()
    {
        ScreenMeshBuilder builder = MakeQuad("White");
        // A colour for each corner given, however many there are.
        builder.vertices = new[] { kSquare[0], kSquare[1], kSquare[2], kSquare[3], new Vector3(0f, 0f, 0f) };
        builder.Build();
        Mesh mesh = builder.GetComponent<MeshFilter>().sharedMesh;
        Assert.AreEqual(5, builder.colors.Length);
        Assert.AreEqual(new[] { Color.white, Color.white, Color.white, Color.white, Color.white }, mesh.colors);
        Vector3[] normals = mesh.normals;
        Assert.AreEqual(5, normals.Length);
        for (int corner = 0; corner < 4; ++corner)
            Assert.AreEqual(1f, Mathf.Abs(normals[corner].z), 1e-6, "corner " + corner);
        Object.DestroyImmediate(builder.gameObject);

        // Without a mesh filter the colours are kept all the same.
        var bare = new GameObject("Bare");
        ScreenMeshBuilder alone = bare.AddComponent<ScreenMeshBuilder>();
        alone.vertices = (Vector3[])kSquare.Clone();
        alone.Build();
        alone.SetColor(Color.red);
        Assert.AreEqual(Color.red, alone.colors[3]);
        Object.DestroyImmediate(bare);
    }

    [Test]
    public void EachModeScalesToTheScreensShape()
    {
        Device.UseScreen();
        ScreenMeshBuilder a = MakeQuad("A");
        a.fitWidthToScreen = true;
        a.transform.localScale = new Vector3(1f, 1f, 5f);
        a.Build();
        Assert.AreEqual(56.25f, a.transform.localScale.x, 1e-3);
        Assert.AreEqual(100f, a.transform.localScale.y);
        Assert.AreEqual(1f, a.transform.localScale.z);

        ScreenMeshBuilder b = MakeQuad("B");
        b.keepReferenceAspect = true;
        b.transform.localScale = new Vector3(7f, 2f, 5f);
        b.Build();
        Assert.AreEqual(new Vector3(960f, 540f, 0.5625f), new Vector3(b.referenceHeight, b.referenceWidth, b.aspect));
        Assert.AreEqual(new Vector3(1.125f, 2f, 1f), b.transform.localScale);
        b.aspect = 0.75f;
        b.referenceWidth = 0f;
        b.UpdateScale();
        Assert.AreEqual(1.5f, b.transform.localScale.x, 1e-5, "a later update keeps the aspect it has");
        Assert.AreEqual(0f, b.referenceWidth, "and leaves the references alone");

        // One reference that is not positive replaces both.
        ScreenMeshBuilder half = MakeQuad("Half");
        half.keepReferenceAspect = true;
        half.referenceHeight = 500f;
        half.Build();
        Assert.AreEqual(new Vector3(960f, 540f, 0.5625f),
                        new Vector3(half.referenceHeight, half.referenceWidth, half.aspect));

        ScreenMeshBuilder preset = MakeQuad("Preset");
        preset.keepReferenceAspect = true;
        preset.aspect = 1.5f;
        preset.Build();
        Assert.AreEqual(1.5f, preset.aspect, "a preset aspect survives replaced references");

        ScreenMeshBuilder c = MakeQuad("C");
        c.fitWidthAndHeight = true;
        c.heightFactor = 0.5f;
        c.transform.localScale = new Vector3(1f, 1f, 5f);
        c.Build();
        Assert.AreEqual(56.25f, c.transform.localScale.x, 1e-3);
        Assert.AreEqual(28.125f, c.transform.localScale.y, 1e-3);
        Assert.AreEqual(1f, c.transform.localScale.z);

        // The first mode set wins, and a quad enabled again takes its scale again.
        ScreenMeshBuilder both = MakeQuad("Both");
        both.fitWidthToScreen = true;
        both.keepReferenceAspect = true;
        both.fitWidthAndHeight = true;
        both.Build();
        Assert.AreEqual(new Vector3(56.25f, 100f, 1f), both.transform.localScale, "the width fit first");
        both.fitWidthToScreen = false;
        both.transform.localScale = new Vector3(1f, 4f, 1f);
        both.enabled = false;
        both.enabled = true;
        Assert.AreEqual(new Vector3(2.25f, 4f, 1f), both.transform.localScale, "then the reference aspect");
        foreach (ScreenMeshBuilder each in new[] { a, b, half, preset, c, both })
            Object.DestroyImmediate(each.gameObject);
    }

    [Test]
    public void APointIsInsideWhenItIsOnOneSideOfEveryEdgeInEitherDirection()
    {
        Vector3[] outline = { new Vector3(0f, 10f, 0f), new Vector3(4f, 10f, 0f), new Vector3(4f, 0f, 0f),
                              new Vector3(0f, 0f, 0f) };
        Vector3[] reversed = { outline[3], outline[2], outline[1], outline[0] };
        var cases = new[] { new { x = 2f, y = 5f, inside = true }, new { x = 5f, y = 5f, inside = false },
                            new { x = 2f, y = -0.1f, inside = false }, new { x = -3f, y = 12f, inside = false } };
        foreach (var each in cases)
        {
            Assert.AreEqual(each.inside, LaneArea.ContainsPoint(outline, each.x, each.y), each.x + "," + each.y);
            Assert.AreEqual(each.inside, LaneArea.ContainsPoint(reversed, each.x, each.y), "reversed " + each.x);
        }
        // On an edge the cross product is 0, which counts with the positive side: inside only where the interior is on
        // that side of every other edge.
        Assert.IsFalse(LaneArea.ContainsPoint(outline, 2f, 10f), "on the top edge, interior on the negative side");
        Assert.IsTrue(LaneArea.ContainsPoint(reversed, 2f, 10f), "on the top edge, interior on the positive side");
        // A slanted lane: near its leaning edge the side is told by the cross product of the edge and the point.
        Vector3[] slanted = { new Vector3(0f, 0f, 0f), new Vector3(2f, 10f, 0f), new Vector3(6f, 10f, 0f),
                              new Vector3(4f, 0f, 0f) };
        Assert.IsTrue(LaneArea.ContainsPoint(slanted, 0.5f, 2f), "just inside the leaning edge");
        Assert.IsFalse(LaneArea.ContainsPoint(slanted, 0.3f, 2f), "just outside it");
    }

    [PlayTest(MaxFrames = 5)]
    public System.Collections.IEnumerator ALaneTestsTouchesAgainstItsUnscaledOutline()
    {
        OffscreenDevice.Open(540, 960);
        RenderTexture target = RenderTexture.GetTemporary(540, 960, 16);
        var cameraObject = new GameObject("LaneCamera");
        Camera camera = cameraObject.AddComponent<Camera>();
        OffscreenDevice.SetTargetTexture(camera, target);
        camera.orthographic = true;
        camera.orthographicSize = 480f;
        cameraObject.transform.position = new Vector3(0f, 0f, -10f);
        ScreenMeshBuilder lane = MakeQuad("Lane");
        lane.vertices = new[] { new Vector3(-50f, -400f, 0f), new Vector3(-50f, 400f, 0f), new Vector3(50f, -400f, 0f),
                                new Vector3(50f, 400f, 0f) };
        lane.transform.parent = cameraObject.transform;
        lane.transform.position = new Vector3(100f, 20f, 0f);
        lane.transform.localScale = new Vector3(3f, 3f, 1f);
        LaneArea area = lane.gameObject.AddComponent<LaneArea>();
        VeltoEngine.Testing.Play.CaptureLog();
        yield return null;
        Mesh built = lane.GetComponent<MeshFilter>().sharedMesh;
        Assert.IsNotNull(built, "the quad is built when the lane starts");

        Assert.AreEqual(new Vector3(50f, 420f, 0f), area.corners[0]);
        Assert.AreEqual(new Vector3(50f, -380f, 0f), area.corners[3]);
        // The lane says where it is, its quad's four vertices and its four corners, a line each.
        var told = new List<string> { lane.transform.position.ToString() };
        foreach (Vector3 vertex in lane.vertices)
            told.Add(vertex.ToString());
        foreach (Vector3 corner in area.corners)
            told.Add(corner.ToString());
        string[] logged = VeltoEngine.Testing.Play.LoggedMessages();
        int from = System.Array.IndexOf(logged, told[0]);
        Assert.GreaterOrEqual(from, 0, "the position is logged");
        Assert.LessOrEqual(from + told.Count, logged.Length);
        CollectionAssert.AreEqual(told, new List<string>(logged).GetRange(from, told.Count));
        Assert.IsTrue(area.HitTest(270f + 100f, 480f), "the lane's centre");
        Assert.IsTrue(area.HitTest(270f + 140f, 110f));
        Assert.IsTrue(area.HitTest(270f + 140f, 895f), "the top edge moves with the lane's height");
        Assert.IsFalse(area.HitTest(270f + 160f, 480f), "beyond the unscaled edge, inside the scaled one");
        Assert.IsFalse(area.HitTest(270f, 480f));
        Object.Destroy(cameraObject);
        yield return null;
        Assert.IsNull(lane.vertices, "a destroyed lane lets go of its quad");
        Assert.IsTrue(built == null, "and its mesh");
        RenderTexture.ReleaseTemporary(target);
        OffscreenDevice.Close();
    }
}
}
