using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Runs a check inside its GUI pass, once.
public class PassRunner : MonoBehaviour
{
    public System.Action check;
    public bool ran;

    void OnGUI()
    {
        if (ran || check == null || Event.current.type != EventType.Layout)
            return;
        ran = true;
        check();
    }
}

// Points between GUI and screen coordinates, and the GUI matrix turned and scaled about a pivot.
public class GUIMatrixTests
{
    static void AssertNear(Vector2 expected, Vector2 actual)
    {
        Assert.AreEqual(expected.x, actual.x, 1e-3f, "x");
        Assert.AreEqual(expected.y, actual.y, 1e-3f, "y");
    }

    internal static IEnumerator RunInPass(System.Action check)
    {
        PassRunner runner = (PassRunner)Play.AddScript("Runner", typeof(PassRunner));
        System.Exception failure = null;
        runner.check = () => {
            try
            {
                check();
            }
            catch (System.Exception caught)
            {
                failure = caught;
            }
        };
        // Any event starts the scripts' GUI passes; this test engine draws no frames.
        Device.QueueKeyDown('x', EventModifiers.None);
        while (!runner.ran)
            yield return null;
        Play.DestroyGameObject(runner);
        if (failure != null)
            throw failure;
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator WithNoGroupAndNoMatrixGUIAndScreenPointsAreTheSame()
    {
        return RunInPass(() => {
            AssertNear(new Vector2(30, 40), GUIUtility.GUIToScreenPoint(new Vector2(30, 40)));
            AssertNear(new Vector2(30, 40), GUIUtility.ScreenToGUIPoint(new Vector2(30, 40)));
        });
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator TurningAboutAPivotKeepsThePivotAndTurnsTheRest()
    {
        return RunInPass(() => {
            Vector2 pivot = new Vector2(100, 100);
            GUIUtility.RotateAroundPivot(90, pivot);
            AssertNear(pivot, GUIUtility.GUIToScreenPoint(pivot));
            AssertNear(new Vector2(100, 110), GUIUtility.GUIToScreenPoint(new Vector2(110, 100)));
            GUIUtility.RotateAroundPivot(90, pivot);
            AssertNear(new Vector2(90, 100), GUIUtility.GUIToScreenPoint(new Vector2(110, 100)));
            AssertNear(new Vector2(110, 100), GUIUtility.ScreenToGUIPoint(new Vector2(90, 100)));
        });
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator ScalingAboutAPivotDoublesDistancesFromIt()
    {
        return RunInPass(() => {
            Vector2 pivot = new Vector2(50, 50);
            GUIUtility.ScaleAroundPivot(new Vector2(2, 2), pivot);
            AssertNear(pivot, GUIUtility.GUIToScreenPoint(pivot));
            AssertNear(new Vector2(70, 30), GUIUtility.GUIToScreenPoint(new Vector2(60, 40)));
        });
    }

    // Turning takes its pivot through the plain matrix and goes on top of the matrix before; scaling takes its pivot
    // through the matrix as it is, scales x and y each by their own factor, never z, and goes on top too.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TurningAndScalingGoOnTopOfTheMatrixBefore()
    {
        return RunInPass(() => {
            GUIUtility.ScaleAroundPivot(new Vector2(2, 3), Vector2.zero);
            AssertNear(new Vector2(20, 30), GUIUtility.GUIToScreenPoint(new Vector2(10, 10)));
            Assert.AreEqual(1f, GUI.matrix.m22, "z is never scaled");
            GUIUtility.RotateAroundPivot(90, new Vector2(100, 0));
            AssertNear(new Vector2(70, -80), GUIUtility.GUIToScreenPoint(new Vector2(10, 10)));
            AssertNear(new Vector2(10, 10), GUIUtility.ScreenToGUIPoint(new Vector2(70, -80)));

            GUI.matrix = Matrix4x4.identity;
            GUIUtility.RotateAroundPivot(90, Vector2.zero);
            GUIUtility.ScaleAroundPivot(new Vector2(2, 3), new Vector2(10, 0));
            AssertNear(new Vector2(0, 10), GUIUtility.GUIToScreenPoint(new Vector2(10, 0)));
            AssertNear(new Vector2(0, 40), GUIUtility.GUIToScreenPoint(new Vector2(20, 0)));
            AssertNear(new Vector2(-20, 10), GUIUtility.GUIToScreenPoint(new Vector2(10, 10)));
        });
    }

    // A rectangle goes to the screen by its corner; its size stays as it was.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ARectangleMovesToTheScreenByItsCornerAndKeepsItsSize()
    {
        var toScreen = typeof(GUIUtility).GetMethod(
            "GUIToScreenRect", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
        return RunInPass(() => {
            GUIUtility.ScaleAroundPivot(new Vector2(2, 3), Vector2.zero);
            var screen = (Rect)toScreen.Invoke(null, new object[] { new Rect(10, 10, 5, 7) });
            AssertNear(new Vector2(20, 30), new Vector2(screen.x, screen.y));
            AssertNear(new Vector2(5, 7), new Vector2(screen.width, screen.height));
        });
    }

    // One script's GUI matrix and groups are its own: the next script sees the press where it was.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheNextScriptSeesThePressUnscaled()
    {
        Vector2 scaledSaw = Vector2.zero;
        Vector2 nextSaw = Vector2.zero;
        GuiScript scaled = GuiScript.Add(() =>
        {
            GUIUtility.ScaleAroundPivot(new Vector2(2, 2), Vector2.zero);
            GUI.BeginGroup(new Rect(10, 10, 300, 300));
            if (Event.current.type == EventType.MouseDown)
                scaledSaw = Event.current.mousePosition;
            GUI.EndGroup();
        });
        GuiScript next = GuiScript.Add(() =>
        {
            if (Event.current.type == EventType.MouseDown)
                nextSaw = Event.current.mousePosition;
        });
        try
        {
            GuiScript.Queue(EventType.MouseDown, 100, 60, 0, 0, KeyCode.None, '\0', EventModifiers.None);
            yield return null;
            AssertNear(new Vector2(40, 20), scaledSaw);
            AssertNear(new Vector2(100, 60), nextSaw);
        }
        finally
        {
            Play.DestroyGameObject(scaled);
            Play.DestroyGameObject(next);
        }
    }

    static object ClipCall(string name, params object[] arguments)
    {
        var types = new System.Type[arguments.Length];
        for (int i = 0; i < arguments.Length; ++i)
            types[i] = arguments[i].GetType();
        var clip = typeof(GUI).Assembly.GetType("VeltoEngine.GUIClip");
        var method = clip.GetMethod(name, System.Reflection.BindingFlags.NonPublic |
                                              System.Reflection.BindingFlags.Public |
                                              System.Reflection.BindingFlags.Static,
                                    null, types, null);
        return method.Invoke(null, arguments);
    }

    // The clip areas of groups: without one a point is the same in GUI and screen coordinates; inside one a point
    // goes to the screen through the matrix and then by the area's corner, a rect by the corner alone, and back.
    // A matrix that cannot be inverted is refused.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ClipAreasMovePointsAndRectsByTheirCorner()
    {
        return RunInPass(() => {
            AssertNear(new Vector2(30, 40), (Vector2)ClipCall("Unclip", new Vector2(30, 40)));
            AssertNear(new Vector2(30, 40), (Vector2)ClipCall("Clip", new Vector2(30, 40)));
            ClipCall("Push", new Rect(10, 20, 100, 100), Vector2.zero, Vector2.zero, false);
            AssertNear(new Vector2(40, 60), (Vector2)ClipCall("Unclip", new Vector2(30, 40)));
            AssertNear(new Vector2(30, 40), (Vector2)ClipCall("Clip", new Vector2(40, 60)));
            Assert.AreEqual(new Rect(11, 22, 3, 4), ClipCall("Unclip", new Rect(1, 2, 3, 4)));
            Matrix4x4 doubled = Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(2, 2, 1));
            ClipCall("SetMatrix", doubled);
            Assert.AreEqual(doubled, ClipCall("GetMatrix"));
            AssertNear(new Vector2(70, 100), (Vector2)ClipCall("Unclip", new Vector2(30, 40)));
            Assert.AreEqual(new Rect(11, 22, 3, 4), ClipCall("Unclip", new Rect(1, 2, 3, 4)), "no matrix for a rect");
            Play.CaptureLog();
            ClipCall("SetMatrix", Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(2, 2, 0)));
            Assert.AreEqual(doubled, ClipCall("GetMatrix"), "the flat matrix is refused");
            ClipCall("SetMatrix", Matrix4x4.identity);
            ClipCall("Pop");
        });
    }

    static bool IsLit(int x, int y)
    {
        Color32 c = OffscreenDevice.ReadPixel(null, x, 960 - 1 - y);
        return c.r + c.g + c.b > 600;
    }

    // What an area holds is drawn at the area's corner, moved back by the render offset; an area that resets the
    // offset draws its contents from the screen's corner.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AnAreasRenderOffsetMovesWhatItDraws()
    {
        var white = new Texture2D(2, 2);
        for (int i = 0; i < 4; ++i)
            white.SetPixel(i % 2, i / 2, Color.white);
        white.Apply();
        OffscreenDevice.Open(540, 960);
        GuiScript ground = GuiScript.AddBlackGround();
        GuiScript gui = GuiScript.Add(() =>
        {
            if (!GuiScript.repainting)
                return;
            ClipCall("Push", new Rect(100, 100, 50, 50), Vector2.zero, new Vector2(20, 0), false);
            GUI.DrawTexture(new Rect(0, 0, 10, 10), white);
            ClipCall("Pop");
            ClipCall("Push", new Rect(300, 300, 50, 50), Vector2.zero, Vector2.zero, true);
            GUI.DrawTexture(new Rect(0, 0, 10, 10), white);
            ClipCall("Pop");
        });
        try
        {
            yield return null;
            yield return null;
            Assert.IsTrue(IsLit(85, 105), "20 to the left of the corner");
            Assert.IsFalse(IsLit(105, 105));
            Assert.IsTrue(IsLit(5, 5), "from the screen's corner");
            Assert.IsFalse(IsLit(305, 305));
        }
        finally
        {
            Play.DestroyGameObject(gui);
            Play.DestroyGameObject(ground);
            OffscreenDevice.Close();
            Object.DestroyImmediate(white);
        }
    }

    [Test]
    public void OutsideAPassControlIDsComeFromTheSharedCounter()
    {
        int first = GUIUtility.GetControlID(FocusType.Keyboard);
        Assert.AreEqual(first + 1, GUIUtility.GetControlID(FocusType.Keyboard));
        Assert.AreEqual(first + 2, GUIUtility.GetPermanentControlID());
        Assert.AreEqual(first + 3, GUIUtility.GetPermanentControlID());
    }
}
}
