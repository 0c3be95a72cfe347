using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class GUIElementTests
{
    [Test]
    public void ATextIsSetAndALayerOfACameraFindsNothingWhereNothingIs()
    {
        var textObject = new GameObject("Label");
        var text = textObject.AddComponent("GUIText") as GUIText;
        Assert.IsNotNull(text);
        text.text = "Score 100";
        text.pixelOffset = new Vector2(4, -2);
        Assert.IsTrue(text.enabled);

        var cameraObject = new GameObject("Eye");
        var layer = cameraObject.AddComponent("GUILayer") as GUILayer;
        Assert.IsNotNull(layer);
        Assert.IsNull(layer.HitTest(new Vector3(-5, -5, 0)));

        Object.DestroyImmediate(textObject);
        Object.DestroyImmediate(cameraObject);
    }

    // Once a camera's GUI layer has drawn a text, the layer finds it under a screen point inside it, by the point's x
    // and y.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheLayerFindsTheTextUnderAPoint()
    {
        const int kSide = 64;
        OffscreenDevice.Open(kSide, kSide);
        try
        {
            Camera eye = OffscreenDevice.NewEye(null, 3, Color.blue);
            var layer = eye.gameObject.AddComponent("GUILayer") as GUILayer;
            var label = new GameObject("Label");
            label.transform.position = new Vector3(0.25f, 0.75f, 0);
            var text = label.AddComponent("GUIText") as GUIText;
            text.text = "MMMM";
            yield return new WaitForEndOfFrame();

            Assert.AreSame(text, layer.HitTest(new Vector3(18, 46, 0)));
            Assert.IsNull(layer.HitTest(new Vector3(46, 18, 0)));
            Object.DestroyImmediate(label);
            Object.DestroyImmediate(eye.gameObject);
        }
        finally
        {
            OffscreenDevice.Close();
        }
    }

    // A text without a material of its own is given a copy of the font material, owned by the text and kept.
    [Test]
    public void ATextsMaterialIsItsOwnCopyOfTheFontMaterial()
    {
        var first = new GameObject("First").AddComponent("GUIText") as GUIText;
        var second = new GameObject("Second").AddComponent("GUIText") as GUIText;
        Material copy = first.material;
        Assert.IsNotNull(copy);
        StringAssert.EndsWith(" (Instance)", copy.name);
        Assert.AreSame(copy, first.material, "the copy becomes the text's material");
        Assert.AreNotSame(copy, second.material, "each text has a copy of its own");

        Object.DestroyImmediate(first.gameObject);
        Object.DestroyImmediate(second.gameObject);
    }

    // Gizmos drawn from a script as a camera renders, where the effects toolkit calls them: the frame makes no more
    // draw calls than one without them, and every pixel of the screen stays the camera's background.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator GizmosAreAcceptedAndDrawNothing()
    {
        const int kSide = 32;
        OffscreenDevice.Open(kSide, kSide);
        try
        {
            Camera eye = OffscreenDevice.NewEye(null, 3, Color.blue);
            var drawer = (GizmoDrawer)Play.AddScript("Gizmos", typeof(GizmoDrawer));
            yield return new WaitForEndOfFrame();
            int without = OffscreenDevice.GetDrawCalls();

            drawer.drawing = true;
            yield return null;
            yield return new WaitForEndOfFrame();
            Assert.Greater(drawer.drawn, 0, "the gizmos were called while the camera rendered");
            Assert.AreEqual(without, OffscreenDevice.GetDrawCalls(), "no draw call for the gizmos");
            var background = new Color32(0, 0, 255, 255);
            for (int y = 0; y < kSide; ++y)
            {
                for (int x = 0; x < kSide; ++x)
                    Assert.AreEqual(background, OffscreenDevice.ReadPixel(null, x, y), "at " + x + ", " + y);
            }
            Object.DestroyImmediate(eye.gameObject);
        }
        finally
        {
            OffscreenDevice.Close();
        }
    }
}

// Draws a line, a sphere and a cube across the view of the camera at the origin, in red, as each camera renders.
public class GizmoDrawer : MonoBehaviour
{
    public bool drawing;
    public int drawn;

    void OnRenderObject()
    {
        if (!drawing)
            return;
        Gizmos.color = Color.red;
        Gizmos.DrawLine(new Vector3(-3, -3, 0), new Vector3(3, 3, 0));
        Gizmos.DrawWireSphere(Vector3.zero, 2);
        Gizmos.DrawWireCube(Vector3.zero, new Vector3(4, 4, 4));
        ++drawn;
    }
}
}
