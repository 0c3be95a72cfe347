using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// A camera that draws an interface into a square render texture, black behind it. The interface's root scales the
// layout so that one unit is one pixel, with the origin at the texture's centre: layout point (x, y) lies on pixel
// (side / 2 + x, side / 2 + y), counted from the bottom left. Open it in a test's SetUp and close it in its TearDown.
public class WidgetStage
{
    public const int kSide = 64;
    public const int kHalf = kSide / 2;
    public static readonly Color32 kBackground = new Color32(0, 0, 0, 255);

    public RenderTexture target;
    public Camera camera;
    public UIScreenRoot root;
    public UIPanelClip panel;

    public static WidgetStage Open()
    {
        OffscreenDevice.Open(kSide, kSide);
        var stage = new WidgetStage();
        stage.target = RenderTexture.GetTemporary(kSide, kSide, 16);
        stage.camera = OffscreenDevice.NewEye(stage.target, 1f, new Color(0f, 0f, 0f, 1f));
        var interfaceRoot = new GameObject("Interface");
        stage.root = interfaceRoot.AddComponent<UIScreenRoot>();
        stage.root.fixedHeight = kSide;
        stage.panel = interfaceRoot.AddComponent<UIPanelClip>();
        return stage;
    }

    public void Close()
    {
        RenderTexture.ReleaseTemporary(target);
        OffscreenDevice.Close();
    }

    // Of the widgets' plain shader over a white texture, or over `shader`.
    public static Material NewMaterial(string name, string shader = "Widgets/Unlit Colored")
    {
        return OffscreenDevice.NewWhiteMaterial(name, shader);
    }

    // A quad of `size` units centred on `centre`, under the root or under `parent`.
    public TestQuad AddQuad(string name, Material material, Vector2 centre, Vector2 size, Color color, int depth)
    {
        return AddQuad(name, material, centre, size, color, depth, root.transform);
    }

    public static TestQuad AddQuad(string name, Material material, Vector2 centre, Vector2 size, Color color, int depth,
                                   Transform parent)
    {
        var holder = new GameObject(name);
        holder.transform.parent = parent;
        holder.transform.localPosition = centre;
        holder.transform.localScale = new Vector3(size.x, size.y, 1f);
        TestQuad quad = holder.AddComponent<TestQuad>();
        quad.material = material;
        quad.color = color;
        quad.depth = depth;
        return quad;
    }

    public Color32 Pixel(int x, int y)
    {
        return OffscreenDevice.ReadPixel(target, x, y);
    }

    // The colour at layout point (x, y).
    public Color32 At(float x, float y)
    {
        return Pixel(kHalf + Mathf.FloorToInt(x), kHalf + Mathf.FloorToInt(y));
    }

    public void Save(string name)
    {
        OffscreenDevice.SavePng(target, "/tmp/widgets-" + name + ".png");
    }

    public static void AssertColor(Color32 expected, Color32 actual, string where)
    {
        NUnit.Framework.Assert.AreEqual(expected.ToString(), actual.ToString(), where);
    }
}
}
