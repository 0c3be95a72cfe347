using VeltoEngine;

namespace Glimmer
{
// A full-screen effect that lays a moving texture over the image, with a speed and a strength.
public class TexturedImageEffect : ImageEffectComponent
{
    public Material material;
    public Shader shader;
    public Texture texture;
    public float speed;
    public float strength;

    public void Init(Shader effectShader)
    {
        shader = effectShader;
        MaterialFor(ref material, shader);
    }

    public Material GetDrawMaterial()
    {
        return MaterialFor(ref material, shader);
    }

    public bool CheckSupport()
    {
        return Supports(GetDrawMaterial());
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (material == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        material.SetTexture(kOverlayProperty, texture);
        material.SetFloat(kSpeedProperty, speed);
        material.SetFloat(kStrengthProperty, strength);
        Graphics.Blit(source, destination, material);
    }
}
}
