using System;
using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;
using VeltoEngineTests;

namespace VeltoEngine.Tests
{
// A camera ten units before the origin, looking along +z at a screen of 640 by 960 pixels.
public class CameraTests
{
    const float kTolerance = 1e-3f;
    // Half the height of the view at the origin, for a field of view of 60 degrees.
    static readonly float kHalfHeight = 10.0f * (float)Math.Tan(Math.PI / 6.0);
    const float kAspect = 640.0f / 960.0f;

    [SetUp]
    public void OpenScreen()
    {
        OffscreenDevice.Open(640, 960);
    }

    [TearDown]
    public void CloseScreen()
    {
        OffscreenDevice.Close();
    }

    static Camera MakeCamera(string name)
    {
        var eye = new GameObject(name, typeof(Camera));
        eye.transform.position = new Vector3(0, 0, -10);
        return eye.camera;
    }

    [PlayTest(MaxFrames = 1)]
    public IEnumerator PerspectivePointsAndRaysMeetOnTheScreen()
    {
        Camera camera = MakeCamera("Eye");
        // The cameras learn the screen's size as they render.
        yield return new WaitForEndOfFrame();

        Assert.AreEqual(60.0f, camera.fieldOfView);
        Assert.AreEqual(new Rect(0, 0, 640, 960), camera.pixelRect);
        Assert.AreEqual(640.0f, camera.pixelWidth);
        Assert.AreEqual(960.0f, camera.pixelHeight);
        var world = new Vector3(kHalfHeight * kAspect / 2, kHalfHeight / 2, 0);
        VectorAssert.AreEqual(new Vector3(480, 720, 10), camera.WorldToScreenPoint(world), kTolerance);
        VectorAssert.AreEqual(new Vector3(0.75f, 0.75f, 10), camera.WorldToViewportPoint(world), kTolerance);
        VectorAssert.AreEqual(world, camera.ScreenToWorldPoint(new Vector3(480, 720, 10)), kTolerance);
        VectorAssert.AreEqual(world, camera.ViewportToWorldPoint(new Vector3(0.75f, 0.75f, 10)), kTolerance);
        VectorAssert.AreEqual(new Vector3(0.75f, 0.75f, 3), camera.ScreenToViewportPoint(new Vector3(480, 720, 3)),
                              kTolerance);

        Ray ray = camera.ScreenPointToRay(new Vector3(480, 720, 0));
        Assert.AreEqual(1.0f, ray.direction.magnitude, kTolerance);
        Assert.AreEqual(-10.0f + camera.nearClipPlane, ray.origin.z, kTolerance, "the ray starts on the near plane");
        VectorAssert.AreEqual(world, ray.GetPoint((0 - ray.origin.z) / ray.direction.z), kTolerance);
    }

    [PlayTest(MaxFrames = 1)]
    public IEnumerator AnOrthographicCameraOverHalfTheScreen()
    {
        Camera camera = MakeCamera("Eye");
        camera.orthographic = true;
        camera.orthographicSize = 4;
        camera.rect = new Rect(0.5f, 0, 0.5f, 1);
        yield return new WaitForEndOfFrame();

        Assert.IsTrue(camera.isOrthographic);
        Assert.AreEqual(4.0f, camera.orthographicSize);
        Assert.AreEqual(new Rect(0.5f, 0, 0.5f, 1), camera.rect);
        Assert.AreEqual(new Rect(320, 0, 320, 960), camera.pixelRect);
        // 320 by 960 pixels over 8 units of height; screen points count from the screen's corner.
        var world = new Vector3(4.0f / 3.0f / 2, 2, 5);
        VectorAssert.AreEqual(new Vector3(320 + 240, 720, 15), camera.WorldToScreenPoint(world), kTolerance);
        VectorAssert.AreEqual(new Vector3(0.75f, 0.75f, 15), camera.WorldToViewportPoint(world), kTolerance);
        Ray ray = camera.ScreenPointToRay(new Vector3(320 + 240, 720, 0));
        VectorAssert.AreEqual(new Vector3(0, 0, 1), ray.direction, kTolerance);
        Assert.AreEqual(world.x, ray.origin.x, kTolerance);
        Assert.AreEqual(world.y, ray.origin.y, kTolerance);
    }

    [Test]
    public void SettingsReadBackAsSet()
    {
        Camera camera = MakeCamera("Eye");
        camera.fieldOfView = 45;
        camera.eventMask = 1 << 8;
        camera.clearFlags = CameraClearFlags.Depth;
        camera.depthTextureMode = DepthTextureMode.Depth;

        Assert.AreEqual(45.0f, camera.fieldOfView);
        Assert.AreEqual(1 << 8, camera.eventMask);
        Assert.AreEqual(-1, camera.cullingMask);
        Assert.AreEqual(CameraClearFlags.Depth, camera.clearFlags);
        Assert.AreEqual(DepthTextureMode.Depth, camera.depthTextureMode);
        Assert.AreEqual(0.0f, camera.depth);
        Assert.AreEqual(1000.0f, camera.farClipPlane);
        Assert.IsFalse(camera.orthographic);
        Assert.IsNull(camera.targetTexture);
        Assert.AreSame(camera, camera.gameObject.camera);
        Assert.AreSame(camera, camera.transform.camera);
    }

    [Test]
    public void MainIsTheFirstEnabledTaggedCameraAndAllListsTheEnabledOnes()
    {
        Assert.IsNull(Camera.main);
        Assert.AreEqual(0, Camera.allCameras.Length);

        Camera first = MakeCamera("First");
        Camera second = MakeCamera("Second");
        Camera untagged = MakeCamera("Untagged");
        first.gameObject.tag = "MainCamera";
        second.gameObject.tag = "MainCamera";
        Assert.AreSame(first, Camera.main);
        first.enabled = false;
        Assert.AreSame(second, Camera.main);

        RenderTexture texture = RenderTexture.GetTemporary(16, 16, 0);
        OffscreenDevice.SetTargetTexture(untagged, texture);
        Camera[] all = Camera.allCameras;
        Assert.AreEqual(2, all.Length);
        Assert.AreSame(untagged, all[0], "cameras that draw into textures come first");
        Assert.AreSame(second, all[1]);
        Assert.AreSame(texture, untagged.targetTexture);
        RenderTexture.ReleaseTemporary(texture);
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator EachCameraLetsTheEnabledScriptsDrawTheirObjects()
    {
        MakeCamera("Eye");
        MakeCamera("Second");
        ObjectDrawer drawer = new GameObject("Drawer", typeof(ObjectDrawer)).GetComponent<ObjectDrawer>();
        ObjectDrawer disabled = new GameObject("Disabled", typeof(ObjectDrawer)).GetComponent<ObjectDrawer>();
        disabled.enabled = false;
        ObjectDrawer inactive = new GameObject("Inactive", typeof(ObjectDrawer)).GetComponent<ObjectDrawer>();
        inactive.gameObject.SetActive(false);
        yield return new WaitForEndOfFrame();

        Assert.AreEqual(2, drawer.drawn, "once for each camera");
        Assert.AreEqual(0, disabled.drawn + inactive.drawn);
        drawer.enabled = false;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(2, drawer.drawn, "a disabled script draws nothing");
    }

    // A camera's messages of its frame go to the enabled scripts beside it only.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator ADisabledScriptBesideTheCameraDoesNotHearItsFrame()
    {
        Camera eye = MakeCamera("Eye");
        var heard = eye.gameObject.AddComponent<FrameListener>();
        var disabled = eye.gameObject.AddComponent<FrameListener>();
        disabled.enabled = false;
        yield return new WaitForEndOfFrame();

        Assert.AreEqual(new[] {1, 1}, new[] {heard.culled, heard.rendered});
        Assert.AreEqual(new[] {0, 0}, new[] {disabled.culled, disabled.rendered});
    }

    // The conversions pass the camera to a static call, whose native side raises for a camera that is gone.
    [Test]
    public void AConversionThroughADestroyedCameraThrows()
    {
        Camera gone = MakeCamera("Gone");
        Object.DestroyImmediate(gone.gameObject);
        Assert.Throws<NullReferenceException>(() => gone.ScreenToWorldPoint(Vector3.zero));
        Assert.Throws<NullReferenceException>(() => gone.ScreenPointToRay(Vector3.zero));
        Assert.Throws<NullReferenceException>(() => { Rect unused = gone.rect; });
    }
}

// Counts the times it was asked to draw its objects.
public class ObjectDrawer : MonoBehaviour
{
    public int drawn;

    void OnRenderObject()
    {
        ++drawn;
    }
}

// Counts the frames of the camera beside it.
public class FrameListener : MonoBehaviour
{
    public int culled;
    public int rendered;

    void OnPreCull()
    {
        ++culled;
    }

    void OnPostRender()
    {
        ++rendered;
    }
}
}
