using System.Collections;
using System.Reflection;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Writes down the mouse messages its game object receives, in order.
public class MouseRecorder : MonoBehaviour
{
    public static List<string> heard = new List<string>();

    void Note(string message)
    {
        heard.Add(name + "." + message);
    }

    void OnMouseDown() { Note("Down"); }
    void OnMouseUp() { Note("Up"); }
    void OnMouseUpAsButton() { Note("Click"); }
    void OnMouseDrag() { Note("Drag"); }
    void OnMouseEnter() { Note("Enter"); }
    void OnMouseOver() { Note("Over"); }
    void OnMouseExit() { Note("Exit"); }
}

// Two buttons side by side before a camera ten units away, on a screen of 640 by 960 pixels: A under the touch at
// (320, 480), B under the one at (320, 340) of the device, which counts rows from the top.
public class MouseEventTests
{
    const float kCentreX = 320;
    const float kCentreY = 480;
    const float kOverBY = 340;

    Camera m_Camera;

    [SetUp]
    public void MakeScene()
    {
        OffscreenDevice.Open(640, 960);
        MouseRecorder.heard.Clear();
        var eye = new GameObject("Eye", typeof(Camera));
        eye.transform.position = new Vector3(0, 0, -10);
        m_Camera = eye.camera;
        MakeButton("A", new Vector3(0, 0, 0));
        MakeButton("B", new Vector3(0, 1.7f, 0));
    }

    [TearDown]
    public void CloseScreen()
    {
        OffscreenDevice.Close();
    }

    static void MakeButton(string name, Vector3 position)
    {
        MonoBehaviour recorder = Play.AddScript(name, typeof(MouseRecorder));
        recorder.transform.position = position;
        recorder.gameObject.AddComponent<BoxCollider>().size = new Vector3(2, 1, 0);
    }

    // A frame for the camera to learn the screen's size.
    static IEnumerator Settle()
    {
        yield return new WaitForEndOfFrame();
        MouseRecorder.heard.Clear();
    }

    // What the frame's messages were; then a fresh list.
    static string[] Heard()
    {
        string[] heard = MouseRecorder.heard.ToArray();
        MouseRecorder.heard.Clear();
        return heard;
    }

    [PlayTest(MaxFrames = 5)]
    public IEnumerator APressAndReleaseInPlaceIsAClick()
    {
        yield return Settle();
        Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Down", "A.Enter", "A.Over" }, Heard());

        Device.Touch(0, TouchPhase.Stationary, kCentreX, kCentreY);
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Drag", "A.Over" }, Heard());

        Device.Touch(0, TouchPhase.Ended, kCentreX, kCentreY);
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Click", "A.Up", "A.Over" }, Heard());

        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Over" }, Heard(), "the pointer stays where the finger left");
    }

    // A build whose scripts have no mouse messages sends none.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ABuildWithoutMouseMessagesSendsNone()
    {
        yield return Settle();
        InternalCallProbe.SetUsesOnMouseEvents(false);
        try
        {
            Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
            yield return null;
            CollectionAssert.IsEmpty(Heard());
        }
        finally
        {
            InternalCallProbe.SetUsesOnMouseEvents(true);
        }
        Device.Touch(0, TouchPhase.Ended, kCentreX, kCentreY);
        yield return null;
    }

    // A collider that is part of a body stands for the body: the body's game object hears the press.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator APressOnAPartOfABodyGoesToTheBody()
    {
        GameObject button = GameObject.Find("A");
        MonoBehaviour body = Play.AddScript("Body", typeof(MouseRecorder));
        body.gameObject.AddComponent(typeof(Rigidbody));
        button.transform.parent = body.transform;
        yield return Settle();

        Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
        yield return null;

        CollectionAssert.AreEqual(new[] { "Body.Down", "Body.Enter", "Body.Over" }, Heard());
    }

    // The layer that ignores rays is never under the pointer.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AButtonOnTheLayerThatIgnoresRaysHearsNothing()
    {
        const int ignoreRaycast = 2;
        GameObject.Find("A").layer = ignoreRaycast;
        yield return Settle();

        Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
        yield return null;

        CollectionAssert.IsEmpty(Heard());
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator DraggingOntoAnotherButtonReleasesWithoutAClick()
    {
        yield return Settle();
        Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
        yield return null;
        Heard();

        Device.Touch(0, TouchPhase.Moved, kCentreX, kOverBY, kCentreX, kCentreY);
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Drag", "A.Exit", "B.Enter", "B.Over" }, Heard());

        Device.Touch(0, TouchPhase.Ended, kCentreX, kOverBY);
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Up", "B.Over" }, Heard());
    }

    [PlayTest(MaxFrames = 5)]
    public IEnumerator CamerasThatDrawIntoTexturesOrTakeNoEventsFindNothing()
    {
        yield return Settle();
        Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
        yield return null;
        Heard();

        m_Camera.eventMask = 0;
        Device.Touch(0, TouchPhase.Ended, kCentreX, kCentreY);
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Up", "A.Exit" }, Heard(), "released away from the pressed button");

        m_Camera.eventMask = -1;
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Enter", "A.Over" }, Heard());

        // A texture as large as the screen: the pointer is inside the camera's pixels, and still finds nothing.
        RenderTexture texture = RenderTexture.GetTemporary(640, 960, 0);
        OffscreenDevice.SetTargetTexture(m_Camera, texture);
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Exit" }, Heard());
        OffscreenDevice.SetTargetTexture(m_Camera, null);
        RenderTexture.ReleaseTemporary(texture);
    }

    [PlayTest(MaxFrames = 7)]
    public IEnumerator ALaterCameraThatClearsHidesWhatAnEarlierOneFound()
    {
        yield return Settle();
        Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
        var cover = new GameObject("Cover", typeof(Camera));
        cover.transform.position = new Vector3(100, 0, -10);
        Camera later = cover.camera;
        later.clearFlags = CameraClearFlags.Depth;
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Down", "A.Enter", "A.Over" }, Heard(),
                                  "a camera that clears only depth leaves the hit");

        later.clearFlags = CameraClearFlags.SolidColor;
        Device.Touch(0, TouchPhase.Ended, kCentreX, kCentreY);
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Up", "A.Exit" }, Heard());

        later.clearFlags = CameraClearFlags.Nothing;
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Enter", "A.Over" }, Heard(), "nor does one that clears nothing");
        later.clearFlags = CameraClearFlags.Skybox;
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Exit" }, Heard(), "a sky hides it too");
        later.eventMask = 0;
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Enter", "A.Over" }, Heard(), "one that takes no events hides nothing");
    }

    // The same object found through another camera is another hit: it hears an exit and an enter.
    [PlayTest(MaxFrames = 5)]
    public IEnumerator TheSameObjectThroughAnotherCameraIsEnteredAgain()
    {
        var second = new GameObject("Second", typeof(Camera));
        second.transform.position = new Vector3(0, 0, -10);
        Camera later = second.camera;
        later.clearFlags = CameraClearFlags.Depth;
        later.eventMask = 0;
        yield return Settle();
        Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, kCentreX, kCentreY);
        yield return null;
        Heard();
        later.eventMask = -1;
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Exit", "A.Enter", "A.Over" }, Heard());
    }

    // Objects without the messages' methods are passed over without a word.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AnObjectWithoutReceiversIsPassedOverQuietly()
    {
        var plain = new GameObject("Plain");
        plain.transform.position = new Vector3(0, -1.7f, 0);
        plain.AddComponent<BoxCollider>().size = new Vector3(2, 1, 0);
        var errors = new List<string>();
        yield return Settle();
        Application.RegisterLogCallback((message, stack, type) => {
            if (type != LogType.Log)
                errors.Add(message);
        });
        try
        {
            Device.Touch(0, TouchPhase.Began, kCentreX, 2 * kCentreY - kOverBY);
            yield return null;
            Device.Touch(0, TouchPhase.Ended, kCentreX, 2 * kCentreY - kOverBY);
            yield return null;
        }
        finally
        {
            Application.RegisterLogCallback(null);
        }
        CollectionAssert.IsEmpty(errors);
        CollectionAssert.IsEmpty(Heard());
    }

    // A text of the camera's GUI layer under the pointer hears the mouse first, then the collider under it; with
    // no events for rays the text still hears it.
    [PlayTest(MaxFrames = 5)]
    public IEnumerator AGuiTextUnderThePointerHearsTheMouseBeforeTheColliderBelow()
    {
        m_Camera.gameObject.AddComponent("GUILayer");
        MonoBehaviour label = Play.AddScript("Label", typeof(MouseRecorder));
        label.transform.position = new Vector3(0.5f, 0.5f, 0);
        var text = label.gameObject.AddComponent("GUIText") as GUIText;
        text.text = "MMMM";
        yield return Settle();

        Device.Touch(0, TouchPhase.Began, kCentreX + 10, kCentreY + 5);
        yield return null;
        CollectionAssert.AreEqual(new[] { "Label.Down", "Label.Enter", "Label.Over", "A.Down", "A.Enter", "A.Over" },
                                  Heard());

        m_Camera.eventMask = 0;
        Device.Touch(0, TouchPhase.Ended, kCentreX + 10, kCentreY + 5);
        yield return null;
        CollectionAssert.AreEqual(new[] { "Label.Click", "Label.Up", "Label.Over", "A.Up", "A.Exit" }, Heard());
    }

    class Change
    {
        public readonly string name;
        public readonly System.Action hide;
        public readonly System.Action show;

        public Change(string name, System.Action hide, System.Action show)
        {
            this.name = name;
            this.hide = hide;
            this.show = show;
        }
    }

    // The pointer finds the button only inside the camera's viewport, within its far plane and on a layer that the
    // camera both draws and takes events from; a destroyed camera leaves nothing to hear an exit.
    [PlayTest(MaxFrames = 16)]
    public IEnumerator TheViewportTheFarPlaneAndBothMasksBoundWhatThePointerFinds()
    {
        // Where the ray through the pointer goes when the viewport is the left half, whose right edge the pointer is
        // on: the edge is outside, so this button never hears it.
        MakeButton("Edge", new Vector3(2, 0, 0));
        GameObject.Find("Edge").GetComponent<BoxCollider>().size = new Vector3(1, 1, 0);
        yield return Settle();
        Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, kCentreX, kCentreY);
        yield return null;
        Heard();
        // What hides the button, and what shows it again.
        var changes = new[] {
            new Change("the viewport", () => m_Camera.rect = new Rect(0, 0, 0.5f, 1),
                       () => m_Camera.rect = new Rect(0, 0, 1, 1)),
            new Change("the far plane", () => m_Camera.transform.position = new Vector3(0, 0, -m_Camera.farClipPlane - 1),
                       () => m_Camera.transform.position = new Vector3(0, 0, -10)),
            new Change("the culling mask", () => OffscreenDevice.SetCullingMask(m_Camera, ~1),
                       () => OffscreenDevice.SetCullingMask(m_Camera, -1)),
            new Change("the event mask", () => m_Camera.eventMask = ~1, () => m_Camera.eventMask = -1),
        };
        foreach (var change in changes)
        {
            change.hide();
            yield return null;
            CollectionAssert.AreEqual(new[] { "A.Exit" }, Heard(), change.name);
            change.show();
            yield return null;
            CollectionAssert.AreEqual(new[] { "A.Enter", "A.Over" }, Heard(), change.name);
        }

        Object.DestroyImmediate(m_Camera.gameObject);
        yield return null;
        CollectionAssert.IsEmpty(Heard(), "what a destroyed camera found is absent");
    }

    // As the player loop calls it in a frame whose mouse the GUI used.
    static void SendMouseEventsAfterGuiUse()
    {
        MethodInfo entry = typeof(Camera).Assembly.GetType("VeltoEngine.SendMouseEvents")
                               .GetMethod("DoSendMouseEvents", BindingFlags.Static | BindingFlags.NonPublic);
        entry.Invoke(null, new object[] { 1, 1 });
    }

    // A press that a GUI script uses is the GUI's: the button under it hears nothing of it, nor of its release.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator APressThatTheGuiUsesReachesNoButton()
    {
        yield return Settle();
        DepthProbe gui = (DepthProbe)Play.AddScript("Gui", typeof(DepthProbe));
        gui.takesPresses = true;
        Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, kCentreX, kCentreY);
        yield return null;
        CollectionAssert.IsEmpty(Heard(), "neither the press nor the release");
        Play.DestroyGameObject(gui);
        yield return null;
        Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
        yield return null;
        CollectionAssert.Contains(Heard(), "A.Down", "without the GUI the press is the button's");
        Device.Touch(0, TouchPhase.Ended, kCentreX, kCentreY);
        yield return null;
    }

    // A GUI group drawn with a background over the button keeps the press from it, though no control uses the
    // press and the GUI's last repaint had the mouse elsewhere; a group without one lets it through.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AGroupWithABackgroundKeepsThePressFromTheButtonBelow()
    {
        yield return Settle();
        bool styled = true;
        GuiScript gui = GuiScript.Add(() =>
        {
            GUI.BeginGroup(new Rect(kCentreX - 100, kCentreY - 50, 200, 100), styled ? GUI.skin.box : GUIStyle.none);
            GUI.EndGroup();
        });
        try
        {
            foreach (bool withBackground in new[] { true, false })
            {
                styled = withBackground;
                yield return null;
                Heard();
                Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
                yield return null;
                Device.Touch(0, TouchPhase.Ended, kCentreX, kCentreY);
                yield return null;
                Assert.AreEqual(!withBackground, System.Array.IndexOf(Heard(), "A.Down") >= 0,
                                withBackground ? "with a background" : "without one");
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    [PlayTest(MaxFrames = 5)]
    public IEnumerator AFrameWhoseMouseTheGuiUsedLeavesTheButton()
    {
        yield return Settle();
        Device.Touch(0, TouchPhase.Began, kCentreX, kCentreY);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, kCentreX, kCentreY);
        yield return null;
        Heard();
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Over" }, Heard());

        SendMouseEventsAfterGuiUse();
        CollectionAssert.AreEqual(new[] { "A.Exit" }, Heard());
        yield return null;
        CollectionAssert.AreEqual(new[] { "A.Enter", "A.Over" }, Heard());
    }
}
}
