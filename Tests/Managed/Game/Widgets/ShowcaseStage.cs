using System.Collections;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// The showcase level (Scripted/Showcase) loaded beside a camera with an event camera that draws into a square render
// texture 320 pixels wide. The level's interface is 160 layout units high, so a unit is two pixels and layout point
// (x, y) lies on pixel (160 + 2x, 160 + 2y) from the bottom left. Touches are given in layout points and enter the
// device as the shell's do.
public class ShowcaseStage
{
    public const int kSide = 320;
    public const float kPixelsPerUnit = 2f;

    public RenderTexture target;
    public Camera camera;
    public UICamera events;
    public GameObject showcase;
    TestPreferences preferences;

    public static ShowcaseStage Open()
    {
        var stage = new ShowcaseStage();
        stage.preferences = TestPreferences.Open();
        OffscreenDevice.Open(kSide, kSide);
        stage.target = RenderTexture.GetTemporary(kSide, kSide, 16);
        stage.camera = OffscreenDevice.NewEye(stage.target, 1f, new Color(0.06f, 0.07f, 0.12f, 1f));
        GameObject eye = stage.camera.gameObject;
        stage.events = eye.AddComponent<UICamera>();
        stage.events.touchDragStartDistance = 4f;
        Application.LoadLevelAdditive("Showcase");
        return stage;
    }

    // After Open: the level is in place at the next frame.
    public IEnumerable Loaded()
    {
        yield return null;
        showcase = GameObject.Find("Showcase");
        NUnit.Framework.Assert.IsNotNull(showcase, "the level's interface");
    }

    public void Close()
    {
        if (showcase != null)
            Object.DestroyImmediate(showcase);
        GameObject fonts = GameObject.Find("Fonts");
        if (fonts != null)
            Object.DestroyImmediate(fonts);
        UICamera.selectedObject = null;
        UICamera.touchPointers.Clear();
        UICamera.hoverHolds.Clear();
        UICamera.hoverTarget = null;
        UICamera.allEventsReceiver = null;
        UICamera.backgroundReceiver = null;
        UICamera.customInputHook = null;
        Time.timeScale = 1f;
        // The level's textures live on the device that closes: the next test loads them again.
        VeltoEngine.Testing.Play.UnloadUnusedAssets();
        RenderTexture.ReleaseTemporary(target);
        OffscreenDevice.Close();
        preferences.Close();
    }

    public T Find<T>(string path) where T : Component
    {
        return showcase.transform.Find(path).GetComponent<T>();
    }

    public Color32 At(float x, float y)
    {
        return OffscreenDevice.ReadPixel(target, Mathf.FloorToInt(kSide / 2 + kPixelsPerUnit * x),
                                         Mathf.FloorToInt(kSide / 2 + kPixelsPerUnit * y));
    }

    // How many pixels of the layout rectangle [x0, x1) x [y0, y1) are within `tolerance` of `color` in each channel.
    public int CountNear(Color32 color, int tolerance, float x0, float y0, float x1, float y1)
    {
        int count = 0;
        int left = Mathf.FloorToInt(kSide / 2 + kPixelsPerUnit * x0);
        int right = Mathf.FloorToInt(kSide / 2 + kPixelsPerUnit * x1);
        int bottom = Mathf.FloorToInt(kSide / 2 + kPixelsPerUnit * y0);
        int top = Mathf.FloorToInt(kSide / 2 + kPixelsPerUnit * y1);
        for (int y = bottom; y < top; ++y)
        {
            for (int x = left; x < right; ++x)
            {
                if (IsNear(color, OffscreenDevice.ReadPixel(target, x, y), tolerance))
                    ++count;
            }
        }
        return count;
    }

    public static bool IsNear(Color32 expected, Color32 actual, int tolerance)
    {
        return Mathf.Abs(expected.r - actual.r) <= tolerance && Mathf.Abs(expected.g - actual.g) <= tolerance &&
               Mathf.Abs(expected.b - actual.b) <= tolerance;
    }

    public void AssertNear(Color32 expected, float x, float y, string where)
    {
        Color32 actual = At(x, y);
        NUnit.Framework.Assert.That(IsNear(expected, actual, 6), where + ": expected " + expected + ", got " + actual);
    }

    public void Save(string name)
    {
        OffscreenDevice.SavePng(target, "/tmp/widgets-showcase-" + name + ".png");
    }

    public static void Touch(int finger, TouchPhase phase, float x, float y)
    {
        Device.Touch(finger, phase, ScreenX(x), ScreenY(y));
    }

    public static void Move(int finger, float fromX, float fromY, float x, float y)
    {
        Device.Touch(finger, TouchPhase.Moved, ScreenX(x), ScreenY(y), ScreenX(fromX), ScreenY(fromY));
    }

    // A press and a release in one place, seen in two frames.
    public static IEnumerable Tap(float x, float y)
    {
        Touch(1, TouchPhase.Began, x, y);
        Touch(1, TouchPhase.Ended, x, y);
        yield return null;
        yield return null;
    }

    // A drag from one point to another in `steps` moves, one a frame, released at the end after the finger rested
    // there for `restFrames`.
    public static IEnumerable Drag(float fromX, float fromY, float toX, float toY, int steps, int restFrames = 0)
    {
        Touch(1, TouchPhase.Began, fromX, fromY);
        yield return null;
        for (int i = 1; i <= steps; ++i)
        {
            float t0 = (i - 1) / (float)steps;
            float t1 = i / (float)steps;
            Move(1, fromX + (toX - fromX) * t0, fromY + (toY - fromY) * t0, fromX + (toX - fromX) * t1,
                 fromY + (toY - fromY) * t1);
            yield return null;
        }
        for (int i = 0; i < restFrames; ++i)
            yield return null;
        Touch(1, TouchPhase.Ended, toX, toY);
        yield return null;
    }

    static float ScreenX(float x)
    {
        return kSide / 2 + kPixelsPerUnit * x;
    }

    // The device screen is 960 pixels high; the texture takes its bottom left corner.
    static float ScreenY(float y)
    {
        return 960f - (kSide / 2 + kPixelsPerUnit * y);
    }
}
}
