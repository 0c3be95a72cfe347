using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Screen anchors and stretches, the camera fitters and the motion effects, on the widget stage.
public class PlacementTests
{
    static readonly Color32 kShownRed = new Color32(255, 0, 0, 255);

    WidgetStage stage;

    [SetUp]
    public void Open()
    {
        stage = WidgetStage.Open();
    }

    [TearDown]
    public void Close()
    {
        stage.Close();
    }

    GameObject AddHolder(string name)
    {
        var holder = new GameObject(name);
        holder.transform.parent = stage.root.transform;
        holder.transform.localScale = Vector3.one;
        return holder;
    }

    // A quad pinned by its top right corner to the camera's top right corner, moved left by a tenth of the view
    // (6.4 pixels, rounded to 6); a second one at the bottom of a widget's rectangle.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AnAnchorPinsItsObjectToTheCameraOrAWidget()
    {
        GameObject corner = AddHolder("Corner");
        TestQuad cornerQuad = WidgetStage.AddQuad("Mark", WidgetStage.NewMaterial("Anchor"), Vector2.zero,
                                                  new Vector2(6f, 6f), Color.red, 0, corner.transform);
        cornerQuad.pivot = UIWidget.PivotPoint.PinTopRight;
        cornerQuad.cachedTransform.localPosition = Vector3.zero;
        UIScreenAnchor anchor = corner.AddComponent<UIScreenAnchor>();
        anchor.anchorSide = UIAnchorSide.SideTopRight;
        anchor.offsetFraction = new Vector2(-0.1f, 0f);

        TestQuad board = stage.AddQuad("Board", WidgetStage.NewMaterial("Board"), new Vector2(-10f, -10f),
                                       new Vector2(20f, 10f), Color.blue, 0);
        GameObject foot = AddHolder("Foot");
        UIScreenAnchor footAnchor = foot.AddComponent<UIScreenAnchor>();
        footAnchor.anchorWidget = board;
        footAnchor.anchorSide = UIAnchorSide.SideBottom;

        yield return new WaitForEndOfFrame();

        stage.Save("anchor-corner");
        Assert.AreSame(stage.camera, anchor.anchorCamera, "the camera drawing its layer");
        WidgetStage.AssertColor(kShownRed, stage.Pixel(57, 63), "inside the corner, six pixels from the right");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.Pixel(58, 63), "right of it");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.Pixel(57, 57), "below it");
        Assert.AreEqual(-10f, foot.transform.localPosition.x, 1e-3f, "the board's bottom centre");
        Assert.AreEqual(-15f, foot.transform.localPosition.y, 1e-3f, "the board's bottom centre");
    }

    // A panel comes before a widget; one that does not clip stands for the screen in the root's units (a root 128
    // units high on this 64-pixel screen: 128 x 128 round the origin). The right side is at the middle height; the
    // offset is in fractions of the width and the height (of a clipping panel of 40 x 20 here). A one-shot anchor
    // removes itself; a disabled animation does not hold an anchor.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AnAnchorTakesThePanelFirstAndItsUnits()
    {
        stage.root.fixedHeight = 128;
        Assert.AreEqual(UIDrawBatch.ClipMode.ClipNone, stage.panel.clipMode);
        Assert.AreEqual(64, Screen.height, "the screen this expects");
        GameObject area = AddHolder("Area");
        UIPanelClip clipped = area.AddComponent<UIPanelClip>();
        clipped.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        clipped.clipRect = new Vector4(0f, 0f, 40f, 20f);
        var cases = new[] {
            new { panel = stage.panel, offset = Vector2.zero, expected = new Vector2(64f, 0f) },
            new { panel = clipped, offset = new Vector2(0.25f, 0f), expected = new Vector2(30f, 0f) },
            new { panel = clipped, offset = new Vector2(0f, 0.25f), expected = new Vector2(20f, 5f) },
        };
        var anchors = new UIScreenAnchor[cases.Length];
        TestQuad board = stage.AddQuad("Board", WidgetStage.NewMaterial("Board"), new Vector2(-10f, -10f),
                                       new Vector2(20f, 10f), Color.blue, 0);
        for (int i = 0; i < cases.Length; ++i)
        {
            GameObject holder = AddHolder("Right " + i);
            if (i == 0)
            {
                var animation = (Animation)holder.AddComponent(typeof(Animation));
                var clip = new AnimationClip();
                clip.SetCurve("", typeof(Transform), "localScale.z", AnimationCurve.Linear(0f, 1f, 10f, 2f));
                animation.AddClip(clip, "pulse");
                animation.Play("pulse");
                animation.enabled = false;
            }
            anchors[i] = holder.AddComponent<UIScreenAnchor>();
            anchors[i].anchorPanel = cases[i].panel;
            anchors[i].anchorWidget = board;
            anchors[i].anchorSide = UIAnchorSide.SideRight;
            anchors[i].offsetFraction = cases[i].offset;
        }
        anchors[2].destroyAfterFirstRun = true;
        GameObject last = anchors[2].gameObject;
        yield return null;
        for (int i = 0; i < cases.Length; ++i)
        {
            Vector3 at = (i == 2 ? last.transform : anchors[i].transform).localPosition;
            Assert.AreEqual(cases[i].expected.x, at.x, 1e-3f, "x, case " + i);
            Assert.AreEqual(cases[i].expected.y, at.y, 1e-3f, "y, case " + i);
        }
        Assert.IsTrue(anchors[2] == null, "the one-shot anchor is gone");
        Assert.IsNotNull(anchors[1]);
    }

    // Corners of the camera's 64-pixel view, rounded to whole pixels (57.6 to 58, 9.6 to 10), and of a clipping
    // panel moved to (4, 2): its 40 x 21 area's top left (-20, 10.5) rounds to (-20, 10) and is moved with the panel.
    // The object keeps its depth. With no reference left an anchor does nothing.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AnAnchorRoundsToPixelsAndKeepsItsDepth()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        GameObject area = AddHolder("Area");
        area.transform.localPosition = new Vector3(4f, 2f, 0f);
        UIPanelClip clipped = area.AddComponent<UIPanelClip>();
        clipped.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        clipped.clipRect = new Vector4(0f, 0f, 40f, 21f);
        var cases = new[] {
            new { panel = (UIPanelClip)null, side = UIAnchorSide.SideBottomRight, offset = new Vector2(-0.1f, 0.15f),
                  expected = new Vector2(26f, -22f) },
            new { panel = (UIPanelClip)null, side = UIAnchorSide.SideTopLeft, offset = Vector2.zero,
                  expected = new Vector2(-32f, 32f) },
            new { panel = clipped, side = UIAnchorSide.SideTopLeft, offset = Vector2.zero,
                  expected = new Vector2(-16f, 12f) },
        };
        var holders = new GameObject[cases.Length];
        for (int i = 0; i < cases.Length; ++i)
        {
            holders[i] = AddHolder("Anchored " + i);
            holders[i].transform.localPosition = new Vector3(0f, 0f, 3f);
            UIScreenAnchor anchor = holders[i].AddComponent<UIScreenAnchor>();
            anchor.anchorPanel = cases[i].panel;
            anchor.anchorSide = cases[i].side;
            anchor.offsetFraction = cases[i].offset;
        }
        yield return null;
        for (int i = 0; i < cases.Length; ++i)
        {
            Vector3 at = holders[i].transform.localPosition;
            Assert.AreEqual(cases[i].expected.x, at.x, 1e-3f, "x, case " + i);
            Assert.AreEqual(cases[i].expected.y, at.y, 1e-3f, "y, case " + i);
            Assert.AreEqual(3f, at.z, 1e-3f, "depth, case " + i);
        }

        holders[0].GetComponent<UIScreenAnchor>().anchorCamera = null;
        holders[0].transform.localPosition = new Vector3(1f, 1f, 3f);
        yield return null;
        Assert.AreEqual(new Vector3(1f, 1f, 3f), holders[0].transform.localPosition, "nothing to follow");
        CollectionAssert.IsEmpty(System.Array.FindAll(VeltoEngine.Testing.Play.LoggedMessages(),
                                                      line => line.Contains("Exception")));
    }

    // A stretch to the camera's view counts in the root's units when the root scales pixels: the 64-pixel view under a
    // root 128 units high is 128 units. A one-shot stretch removes itself.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AStretchToTheCameraCountsInTheRootsUnits()
    {
        stage.root.fixedHeight = 128;
        GameObject holder = AddHolder("Full");
        UIScreenStretch stretch = holder.AddComponent<UIScreenStretch>();
        stretch.stretchMode = UIStretchMode.StretchBoth;
        stretch.destroyAfterFirstRun = true;
        yield return null;
        Assert.AreEqual(new Vector3(128f, 128f, 1f), holder.transform.localScale);
        Assert.IsTrue(stretch == null, "the one-shot stretch is gone");

        // A view of 64 x 32 pixels is 128 root units high, and as many times wider.
        var halfEye = new GameObject("Half eye", typeof(Camera));
        halfEye.camera.rect = new Rect(0f, 0f, 1f, 0.5f);
        GameObject wide = AddHolder("Wide");
        UIScreenStretch wideStretch = wide.AddComponent<UIScreenStretch>();
        wideStretch.stretchCamera = halfEye.camera;
        wideStretch.stretchMode = UIStretchMode.StretchBoth;
        yield return null;
        Assert.AreEqual(new Vector3(256f, 128f, 1f), wide.transform.localScale);
    }

    // An animation playing on the object holds the anchor and the stretch still until it ends.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator APlayingAnimationHoldsTheLayout()
    {
        GameObject moved = AddHolder("Animated");
        var animation = (Animation)moved.AddComponent(typeof(Animation));
        var clip = new AnimationClip();
        clip.SetCurve("", typeof(Transform), "localScale.z", AnimationCurve.Linear(0f, 1f, 0.2f, 2f));
        animation.AddClip(clip, "pulse");
        animation.Play("pulse");
        moved.transform.localPosition = new Vector3(5f, 5f, 0f);
        UIScreenAnchor anchor = moved.AddComponent<UIScreenAnchor>();
        anchor.anchorSide = UIAnchorSide.SideBottomLeft;
        UIScreenStretch stretch = moved.AddComponent<UIScreenStretch>();
        stretch.stretchMode = UIStretchMode.StretchWidth;
        stretch.stretchWidget = stage.AddQuad("Ruler", WidgetStage.NewMaterial("Ruler"), Vector2.zero,
                                              new Vector2(12f, 2f), Color.white, 0);
        // The stretch waits also for an animation whose component is off, which does not hold an anchor.
        GameObject offAnimated = AddHolder("Off animated");
        var offAnimation = (Animation)offAnimated.AddComponent(typeof(Animation));
        offAnimation.AddClip(clip, "pulse");
        offAnimation.Play("pulse");
        offAnimation.enabled = false;
        UIScreenStretch offStretch = offAnimated.AddComponent<UIScreenStretch>();
        offStretch.stretchMode = UIStretchMode.StretchWidth;
        offStretch.stretchWidget = stretch.stretchWidget;
        yield return null;
        Assert.IsTrue(animation.isPlaying);
        Assert.AreEqual(5f, moved.transform.localPosition.x, 1e-4f, "held while it plays");
        Assert.AreNotEqual(12f, moved.transform.localScale.x, "the stretch waits too");
        Assert.IsTrue(offAnimation.isPlaying);
        Assert.AreNotEqual(12f, offAnimated.transform.localScale.x, "and for a switched-off one");
        while (animation.isPlaying)
            yield return null;
        yield return null;
        Assert.AreEqual(-32f, moved.transform.localPosition.x, 1e-3f, "at the view's left edge once it ended");
        Assert.AreEqual(12f, moved.transform.localScale.x, 1e-4f, "as wide as the ruler");
    }

    // Against a clipping panel of 960 x 640: the ratio-keeping modes, fractions, and a design without a size.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator AStretchScalesToThePanelArea()
    {
        var cases = new[] {
            new { mode = UIStretchMode.StretchCover, design = new Vector2(4f, 3f), expected = new Vector2(960f, 720f) },
            new { mode = UIStretchMode.StretchFit, design = new Vector2(4f, 3f), expected = new Vector2(853.3333f, 640f) },
            new { mode = UIStretchMode.StretchBoth, design = Vector2.one, expected = new Vector2(480f, 160f) },
            new { mode = UIStretchMode.StretchByHeight, design = Vector2.one, expected = new Vector2(320f, 160f) },
            new { mode = UIStretchMode.StretchCover, design = new Vector2(0f, 3f), expected = new Vector2(7f, 7f) },
        };
        GameObject area = AddHolder("Area");
        UIPanelClip panel = area.AddComponent<UIPanelClip>();
        panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        panel.clipRect = new Vector4(0f, 0f, 960f, 640f);
        var stretches = new UIScreenStretch[cases.Length];
        for (int i = 0; i < cases.Length; ++i)
        {
            GameObject holder = AddHolder("Stretched " + i);
            holder.transform.localScale = new Vector3(7f, 7f, 2f);
            stretches[i] = holder.AddComponent<UIScreenStretch>();
            stretches[i].stretchPanel = panel;
            stretches[i].stretchMode = cases[i].mode;
            stretches[i].designSize = cases[i].design;
            stretches[i].sizeFraction = new Vector2(0.5f, 0.25f);
        }
        yield return null;
        for (int i = 0; i < cases.Length; ++i)
        {
            Vector3 scale = stretches[i].transform.localScale;
            Assert.AreEqual(cases[i].expected.x, scale.x, 1e-3f, cases[i].mode + " width");
            Assert.AreEqual(cases[i].expected.y, scale.y, 1e-3f, cases[i].mode + " height");
            Assert.AreEqual(2f, scale.z, "z stays");
        }

        panel.clipMode = UIDrawBatch.ClipMode.ClipNone;
        stretches[2].sizeFraction = Vector2.one;
        yield return null;
        Assert.AreEqual(new Vector3(Screen.width, Screen.height, 2f), stretches[2].transform.localScale,
                        "a panel that does not clip stands for the screen");
    }

    // A pixel camera sizes its view to half the screen's pixel height of its viewport; a screen root above one
    // switches it off with a warning and takes over.
    [PlayTest(MaxFrames = 7)]
    public IEnumerator APixelCameraSizesItsViewUnlessARootTakesOver()
    {
        var eye = new GameObject("Pixel eye", typeof(Camera));
        Camera pixels = eye.camera;
        eye.AddComponent<UIPixelCamera>();
        yield return new WaitForEndOfFrame();
        Assert.IsTrue(pixels.orthographic);
        Assert.AreEqual(Screen.height * 0.5f, pixels.orthographicSize);
        pixels.rect = new Rect(0f, 0f, 1f, 0.5f);
        yield return null;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(Screen.height * 0.25f, pixels.orthographicSize, "the lower half");
        pixels.rect = new Rect(0f, 0.5f, 1f, 0.5f);
        yield return null;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(Screen.height * 0.25f, pixels.orthographicSize, "the upper half");
        var scaled = new GameObject("Scaled");
        scaled.transform.localScale = new Vector3(1f, 2f, 1f);
        eye.transform.parent = scaled.transform;
        eye.transform.localScale = Vector3.one;
        yield return null;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(Screen.height * 0.5f, pixels.orthographicSize, "times the world scale");

        VeltoEngine.Testing.Play.CaptureLog();
        var rootObject = new GameObject("Root");
        var under = new GameObject("Under", typeof(Camera));
        under.transform.parent = rootObject.transform;
        UIPixelCamera fitter = under.AddComponent<UIPixelCamera>();
        rootObject.AddComponent<UIScreenRoot>();
        yield return null;
        Assert.IsFalse(fitter.enabled);
        Assert.AreEqual(1f, under.camera.orthographicSize);
        CollectionAssert.Contains(VeltoEngine.Testing.Play.LoggedMessages(), UIKitLiterals.kPixelCameraUnderRootWarning);
    }

    static float SignedTilt(Transform t)
    {
        float z = t.localRotation.eulerAngles.z;
        return z > 180f ? z - 360f : z;
    }

    // The viewport camera waits for both markers and then shows the screen area between them; the yaw follows the
    // screen position; the sway tilts against a move to the right, not in the first frame, and springs back.
    [PlayTest(MaxFrames = 34)]
    public IEnumerator TheFittersAndEffectsFollowTheScreen()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        GameObject turned = AddHolder("Turned");
        turned.transform.localPosition = new Vector3(16f, 0f, 0f);
        UIScreenYaw yaw = turned.AddComponent<UIScreenYaw>();
        GameObject turnedFar = AddHolder("Turned far");
        turnedFar.transform.localPosition = new Vector3(-16f, 0f, 0f);
        turnedFar.AddComponent<UIScreenYaw>().maxYawDegrees = 40f;

        GameObject swayed = AddHolder("Swayed");
        swayed.transform.position = new Vector3(5f, 0f, 0f);
        swayed.AddComponent<UISwayTilt>();
        GameObject swayedMore = AddHolder("Swayed more");
        swayedMore.AddComponent<UISwayTilt>().swayStrength = 60f;
        yield return null;
        yield return null;
        Assert.AreSame(stage.camera, yaw.yawCamera);
        Assert.AreEqual(10f, turned.transform.localRotation.eulerAngles.y, 1e-3f, "three quarters across: +10");
        Assert.AreEqual(340f, turnedFar.transform.localRotation.eulerAngles.y, 1e-3f, "a quarter across at 40: -20");
        Assert.AreEqual(Quaternion.identity, swayed.transform.localRotation, "no tilt from where it started");

        swayed.transform.position += new Vector3(0.1f, 0f, 0f);
        swayedMore.transform.position += new Vector3(0.1f, 0f, 0f);
        yield return null;
        float tilt = SignedTilt(swayed.transform);
        float frame = VeltoEngine.Testing.Play.frameSeconds;
        Assert.AreEqual(-UIKitMath.SpringLerp(0.1f * 30f, 0f, 20f, frame), tilt, 1e-3f,
                        "a move right tilts it clockwise, 30 degrees a unit, springing back at strength 20");
        Assert.AreEqual(-UIKitMath.SpringLerp(0.1f * 60f, 0f, 20f, frame), SignedTilt(swayedMore.transform), 1e-3f,
                        "60 degrees a unit");
        for (int i = 0; i < 20; ++i)
            yield return null;
        float later = SignedTilt(swayed.transform);
        Assert.That(later > tilt && later <= 0f, "springing back to upright: " + later);
        swayed.GetComponent<UISwayTilt>().enabled = false;
        swayed.transform.position += new Vector3(1f, 0f, 0f);
        swayed.GetComponent<UISwayTilt>().enabled = true;
        yield return null;
        Assert.That(SignedTilt(swayed.transform) >= later, "a jump made while off is no movement");

        yaw.enabled = false;
        Assert.AreEqual(Quaternion.identity, turned.transform.localRotation);

        var viewEye = new GameObject("View", typeof(Camera));
        Rect before = viewEye.camera.rect;
        UIViewportCamera viewport = viewEye.AddComponent<UIViewportCamera>();
        stage.camera.gameObject.tag = "MainCamera";
        viewport.cornerTopLeft = stage.root.transform;
        yield return null;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(before, viewEye.camera.rect, "one marker is not enough");
        CollectionAssert.IsEmpty(System.Array.FindAll(VeltoEngine.Testing.Play.LoggedMessages(),
                                                      line => line.Contains("Exception")), "and no error");
        Assert.AreSame(stage.camera, viewport.sourceCamera, "the main camera");

        GameObject topLeft = AddHolder("Top left");
        topLeft.transform.localPosition = new Vector3(-16f, 16f, 0f);
        GameObject bottomRight = AddHolder("Bottom right");
        bottomRight.transform.localPosition = new Vector3(32f, -16f, 0f);
        viewport.cornerTopLeft = topLeft.transform;
        viewport.cornerBottomRight = bottomRight.transform;
        viewport.sizeAtFullHeight = 2f;
        yield return null;
        yield return new WaitForEndOfFrame();
        Rect area = viewEye.camera.rect;
        Assert.AreEqual(0.25f, area.x, 1e-4f);
        Assert.AreEqual(0.25f, area.y, 1e-4f);
        Assert.AreEqual(0.75f, area.width, 1e-4f);
        Assert.AreEqual(0.5f, area.height, 1e-4f);
        Assert.AreEqual(1f, viewEye.camera.orthographicSize, 1e-4f, "twice the height's share");
    }
}
}
