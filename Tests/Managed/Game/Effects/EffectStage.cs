using Glimmer;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// An orthographic camera looking along +z at the world origin into a square render texture, black behind, one world
// unit to a pixel: world point (x, y) lies on pixel (side / 2 + x, side / 2 + y), counted from the bottom left. It
// makes effects with one layer from code. Open it in a test's SetUp and close it in its TearDown.
public class EffectStage
{
    public const int kSide = 64;
    public const int kHalf = kSide / 2;

    public RenderTexture target;
    public Camera camera;

    public static EffectStage Open()
    {
        OffscreenDevice.Open(kSide, kSide);
        var stage = new EffectStage();
        stage.target = RenderTexture.GetTemporary(kSide, kSide, 16);
        stage.camera = OffscreenDevice.NewEye(stage.target, kHalf, new Color(0f, 0f, 0f, 1f));
        return stage;
    }

    public void Close()
    {
        RenderTexture.ReleaseTemporary(target);
        OffscreenDevice.Close();
    }

    // Of the effects' alpha-blended shader over a white texture.
    public static Material NewMaterial(string name, string shader = "Effects/Alpha Blended")
    {
        return OffscreenDevice.NewWhiteMaterial(name, shader);
    }

    // An effect root with one child layer drawing with `material`; the caller sets the layer up and then calls
    // Initialize and ResetEffect.
    public static ParticleLayer NewLayer(string effectName, Material material, out EffectComponent effect)
    {
        var root = new GameObject(effectName);
        effect = root.AddComponent<EffectComponent>();
        var child = new GameObject(effectName + " Layer");
        child.transform.parent = root.transform;
        ParticleLayer layer = child.AddComponent<ParticleLayer>();
        layer.material = material;
        return layer;
    }

    // A square of side 2 x `half` in the mesh's XZ plane, its normal up.
    public static Mesh FlatSquare(float half)
    {
        var mesh = new Mesh();
        mesh.vertices = new[] {
            new Vector3(-half, 0f, -half), new Vector3(half, 0f, -half), new Vector3(half, 0f, half),
            new Vector3(-half, 0f, half)
        };
        mesh.uv = new[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
        mesh.triangles = new[] { 0, 1, 2, 0, 2, 3 };
        return mesh;
    }

    public Color32 At(float x, float y)
    {
        return OffscreenDevice.ReadPixel(target, kHalf + Mathf.FloorToInt(x), kHalf + Mathf.FloorToInt(y));
    }

    public void Save(string name)
    {
        OffscreenDevice.SavePng(target, "/tmp/effects-" + name + ".png");
    }

    public static void AssertColor(Color32 expected, Color32 actual, string where)
    {
        NUnit.Framework.Assert.AreEqual(expected.ToString(), actual.ToString(), where);
    }
}
}
