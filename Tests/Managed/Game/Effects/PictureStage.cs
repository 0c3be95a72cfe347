using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// A camera that draws into a square render texture over a plain background, for the pictures of effects. One world
// unit is a quarter of the side; the origin lies at the centre. Open it in a test's SetUp and close it in TearDown.
public class PictureStage
{
    public const int kSide = 64;

    public RenderTexture target;
    public Camera camera;

    public static PictureStage Open(Color background)
    {
        return Open(background, kSide, kSide);
    }

    // Of that size, one world unit still a quarter of the height.
    public static PictureStage Open(Color background, int width, int height)
    {
        OffscreenDevice.Open(width, height);
        var stage = new PictureStage();
        stage.target = RenderTexture.GetTemporary(width, height, 16);
        stage.camera = OffscreenDevice.NewEye(stage.target, 2f, background);
        return stage;
    }

    public void Close()
    {
        RenderTexture.ReleaseTemporary(target);
        OffscreenDevice.Close();
    }

    // A square of that colour, `side` units wide, facing the camera.
    public GameObject AddSquare(string name, Vector3 centre, float side, Color color)
    {
        var square = new GameObject(name);
        square.transform.position = centre;
        var mesh = new Mesh();
        float h = side / 2f;
        mesh.vertices = new[] { new Vector3(-h, -h, 0f), new Vector3(-h, h, 0f), new Vector3(h, h, 0f),
                                new Vector3(h, -h, 0f) };
        mesh.uv = new[] { new Vector2(0f, 0f), new Vector2(0f, 1f), new Vector2(1f, 1f), new Vector2(1f, 0f) };
        mesh.colors = new[] { color, color, color, color };
        mesh.triangles = new[] { 0, 1, 2, 0, 2, 3 };
        square.AddComponent<MeshFilter>().sharedMesh = mesh;
        square.AddComponent<MeshRenderer>().sharedMaterial = Game.Tests.Widgets.WidgetStage.NewMaterial(name);
        return square;
    }

    // Counted from the bottom left.
    public Color32 Pixel(int x, int y)
    {
        return OffscreenDevice.ReadPixel(target, x, y);
    }

    public void Save(string name)
    {
        OffscreenDevice.SavePng(target, "/tmp/effects-picture-" + name + ".png");
    }

    public static Texture2D Plain(Color color, int side = 4)
    {
        var texture = new Texture2D(side, side);
        for (int y = 0; y < side; ++y)
        {
            for (int x = 0; x < side; ++x)
                texture.SetPixel(x, y, color);
        }
        texture.Apply();
        return texture;
    }
}
}
