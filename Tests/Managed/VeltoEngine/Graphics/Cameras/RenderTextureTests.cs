using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// An image filter that paints over what its camera drew, and counts its calls.
public class PaintOver : MonoBehaviour
{
    public Material paint;
    public int calls;

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        ++calls;
        Graphics.Blit(source, destination, paint);
    }
}

// Image filters whose parameters differ from the engine's two RenderTextures; each counts its calls.
public class AnyTextureFilter : MonoBehaviour
{
    public int calls;
    void OnRenderImage(Texture source, Texture destination) { ++calls; }
}

public class NumberFilter : MonoBehaviour
{
    public int calls;
    void OnRenderImage(int source, int destination) { ++calls; }
}

public class OneTextureFilter : MonoBehaviour
{
    public int calls;
    void OnRenderImage(RenderTexture source) { ++calls; }
}

// A green square before a red clear, drawn by a camera into a render texture that a script borrowed.
public class RenderTextureTests
{
    const int kSide = 32;
    static readonly Color32 kRed = new Color32(255, 0, 0, 255);
    static readonly Color32 kGreen = new Color32(0, 255, 0, 255);

    [SetUp]
    public void OpenScreen()
    {
        OffscreenDevice.Open(64, 64);
    }

    [TearDown]
    public void CloseScreen()
    {
        OffscreenDevice.Close();
    }

    static Camera MakeCamera(RenderTexture target)
    {
        var eye = new GameObject("Eye", typeof(Camera));
        eye.transform.position = new Vector3(0, 0, -10);
        Camera camera = eye.camera;
        camera.orthographic = true;
        camera.orthographicSize = 1;
        camera.clearFlags = CameraClearFlags.SolidColor;
        OffscreenDevice.SetBackgroundColor(camera, new Color(1, 0, 0, 1));
        OffscreenDevice.SetTargetTexture(camera, target);
        return camera;
    }

    // A square of side 1 at the origin, facing the camera.
    static MeshRenderer MakeSquare(Color color)
    {
        var mesh = new Mesh();
        mesh.vertices = new[] {
            new Vector3(-0.5f, -0.5f, 0), new Vector3(-0.5f, 0.5f, 0), new Vector3(0.5f, 0.5f, 0),
            new Vector3(0.5f, -0.5f, 0)
        };
        mesh.triangles = new[] { 0, 2, 1, 0, 3, 2 };
        mesh.RecalculateBounds();
        var square = new GameObject("Square", typeof(MeshFilter), typeof(MeshRenderer));
        square.GetComponent<MeshFilter>().sharedMesh = mesh;
        var material = new Material(Shader.Find("Test/Tint"));
        material.color = color;
        square.renderer.sharedMaterial = material;
        return (MeshRenderer)square.renderer;
    }

    static void AssertPixel(Color32 expected, RenderTexture texture, int x, int y)
    {
        Color32 actual = OffscreenDevice.ReadPixel(texture, x, y);
        Assert.AreEqual(expected.ToString(), actual.ToString(), "pixel " + x + ", " + y);
    }

    // A script's depth bits pick one of three depth buffers: none, 16-bit for 1 to 16 bits, deeper above. A texture
    // given back is handed out again only for a request of the same kind.
    [Test]
    public void TheDepthBitsPickNoneSixteenOrDeeper()
    {
        RenderTexture sixteen = RenderTexture.GetTemporary(8, 8, 16);
        RenderTexture.ReleaseTemporary(sixteen);
        RenderTexture one = RenderTexture.GetTemporary(8, 8, 1);
        Assert.AreSame(sixteen, one, "1 and 16 bits: both the 16-bit buffer");
        RenderTexture.ReleaseTemporary(one);
        RenderTexture deeper = RenderTexture.GetTemporary(8, 8, 17);
        Assert.AreNotSame(sixteen, deeper, "17 bits: the deeper buffer");
        RenderTexture none = RenderTexture.GetTemporary(8, 8, 0);
        Assert.AreNotSame(sixteen, none, "0 bits: no depth buffer");
        RenderTexture.ReleaseTemporary(deeper);
        RenderTexture.ReleaseTemporary(none);
    }

    // The short request is the full one with the default format, the default read-write mode and one sample: the
    // texture it gives back is handed out again for that full request and for none that differs in one of them.
    [Test]
    public void TheShortRequestIsTheDefaultFormatAndModeWithOneSample()
    {
        RenderTexture shortForm = RenderTexture.GetTemporary(8, 4, 0);
        Assert.AreEqual(new[] { 8, 4 }, new[] { shortForm.width, shortForm.height });
        RenderTexture.ReleaseTemporary(shortForm);
        RenderTextureFormat plain = RenderTextureFormat.Default;
        RenderTextureReadWrite asIs = RenderTextureReadWrite.Default;
        var cases = new[] {
            new { format = plain, readWrite = asIs, samples = 1, same = true },
            new { format = RenderTextureFormat.DefaultHDR, readWrite = asIs, samples = 1, same = false },
            new { format = plain, readWrite = RenderTextureReadWrite.sRGB, samples = 1, same = false },
            new { format = plain, readWrite = asIs, samples = 2, same = false },
        };
        foreach (var request in cases)
        {
            RenderTexture full =
                RenderTexture.GetTemporary(8, 4, 0, request.format, request.readWrite, request.samples);
            string what = request.format + ", " + request.readWrite + ", " + request.samples + " samples";
            Assert.IsNotNull(full, what);
            Assert.AreEqual(request.same, ReferenceEquals(shortForm, full), what);
            RenderTexture.ReleaseTemporary(full);
        }
    }

    [PlayTest(MaxFrames = 1)]
    public IEnumerator ACameraDrawsIntoABorrowedTextureThatABlitCopies()
    {
        RenderTexture texture = RenderTexture.GetTemporary(kSide, kSide, 16);
        Assert.AreEqual(kSide, texture.width);
        Assert.AreEqual(kSide, texture.height);
        Camera camera = MakeCamera(texture);
        MakeSquare(new Color(0, 1, 0, 1));
        yield return new WaitForEndOfFrame();

        OffscreenDevice.SavePng(texture, "/tmp/camera-api-render-texture.png");
        Assert.AreSame(texture, camera.targetTexture);
        AssertPixel(kGreen, texture, kSide / 2, kSide / 2);
        AssertPixel(kRed, texture, 2, 2);
        AssertPixel(kRed, texture, kSide - 2, kSide / 2);

        RenderTexture copy = RenderTexture.GetTemporary(kSide, kSide, 0);
        Graphics.Blit(texture, copy, new Material(Shader.Find("Test/Copy")));
        AssertPixel(kGreen, copy, kSide / 2, kSide / 2);
        AssertPixel(kRed, copy, 2, 2);

        // A material of one pass: -1 and 0 draw it, any other pass nothing.
        var tint = new Material(Shader.Find("Test/Tint"));
        tint.color = new Color(0, 0, 1, 1);
        Play.CaptureLog();
        Graphics.Blit(texture, copy, tint, 1);
        Graphics.Blit(texture, copy, null);
        AssertPixel(kGreen, copy, kSide / 2, kSide / 2);
        CollectionAssert.AreEqual(new[] { "Invalid pass number for Graphics.Blit", "Graphics.Blit: material is null" },
                                  Play.LoggedMessages());
        Graphics.Blit(texture, copy, tint, 0);
        AssertPixel(new Color32(0, 0, 255, 255), copy, kSide / 2, kSide / 2);
        // A material of two passes: a pass number draws that pass alone, three arguments draw every pass in order.
        var coats = new Material(Shader.Find("Test/Coats"));
        Graphics.Blit(texture, copy, coats, 0);
        AssertPixel(new Color32(255, 0, 0, 255), copy, kSide / 2, kSide / 2);
        Graphics.Blit(texture, copy, coats);
        AssertPixel(new Color32(255, 0, 255, 255), copy, kSide / 2, kSide / 2);
        // A multi-tap blit with one offset of none copies as a blit does; without a material it does nothing.
        Graphics.BlitMultiTap(texture, copy, null, Vector2.zero);
        AssertPixel(new Color32(255, 0, 255, 255), copy, kSide / 2, kSide / 2);
        Graphics.BlitMultiTap(texture, copy, new Material(Shader.Find("Test/Copy")), Vector2.zero);
        AssertPixel(kGreen, copy, kSide / 2, kSide / 2);
        Assert.AreEqual("Graphics.BlitMultiTap: material is null",
                        Play.LoggedMessages()[Play.LoggedMessages().Length - 1]);
        RenderTexture.ReleaseTemporary(copy);
        RenderTexture.ReleaseTemporary(texture);
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator AScriptBesideTheCameraFiltersItsImageWhileItIsEnabled()
    {
        RenderTexture texture = RenderTexture.GetTemporary(kSide, kSide, 16);
        Camera camera = MakeCamera(texture);
        MakeSquare(new Color(0, 1, 0, 1));
        var filter = camera.gameObject.AddComponent<PaintOver>();
        filter.paint = new Material(Shader.Find("Test/Paint"));
        filter.paint.color = new Color(0, 0, 1, 1);
        yield return new WaitForEndOfFrame();

        OffscreenDevice.SavePng(texture, "/tmp/camera-api-image-filter.png");
        Assert.AreEqual(1, filter.calls);
        AssertPixel(new Color32(0, 0, 255, 255), texture, kSide / 2, kSide / 2);
        AssertPixel(new Color32(0, 0, 255, 255), texture, 2, 2);

        filter.enabled = false;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(1, filter.calls, "a disabled filter is left out");
        AssertPixel(kGreen, texture, kSide / 2, kSide / 2);
        RenderTexture.ReleaseTemporary(texture);
    }

    // A filter is called when each of its parameters takes a RenderTexture; one of other parameters is reported once,
    // when its script is first met, and never called.
    [PlayTest(MaxFrames = 1)]
    public IEnumerator AFilterIsCalledOnlyWhenItsParametersTakeRenderTextures()
    {
        RenderTexture texture = RenderTexture.GetTemporary(kSide, kSide, 16);
        Camera camera = MakeCamera(texture);
        Play.CaptureLog();
        var anyTexture = camera.gameObject.AddComponent<AnyTextureFilter>();
        var numbers = camera.gameObject.AddComponent<NumberFilter>();
        var oneTexture = camera.gameObject.AddComponent<OneTextureFilter>();
        yield return new WaitForEndOfFrame();

        Assert.AreEqual(1, anyTexture.calls);
        Assert.AreEqual(0, numbers.calls + oneTexture.calls);
        CollectionAssert.AreEqual(
            new[] {
                "Script error: OnRenderImage.\nThe function parameters have to be of type: RenderTexture and " +
                    "RenderTexture.\nThe function will be ignored.",
                "Script error: OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function will be " +
                    "ignored."
            },
            Play.LoggedMessages());
        RenderTexture.ReleaseTemporary(texture);
    }

    [PlayTest(MaxFrames = 1)]
    public IEnumerator AMaterialOfTheRendererChangesWhatTheCameraDraws()
    {
        RenderTexture texture = RenderTexture.GetTemporary(kSide, kSide, 16);
        MakeCamera(texture);
        MeshRenderer square = MakeSquare(new Color(0, 1, 0, 1));
        Material shared = square.sharedMaterial;
        square.material.color = new Color(0, 0, 1, 1);
        yield return new WaitForEndOfFrame();

        AssertPixel(new Color32(0, 0, 255, 255), texture, kSide / 2, kSide / 2);
        Assert.AreEqual(new Color(0, 1, 0, 1), shared.color, "the shared material keeps its colour");
        RenderTexture.ReleaseTemporary(texture);
    }
}
}
