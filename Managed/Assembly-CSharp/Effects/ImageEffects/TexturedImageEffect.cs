using VeltoEngine;

namespace Glimmer
{
// A full-screen effect that lays a moving texture over the image, with a speed and a strength.
public class TexturedImageEffect : ShaderImageEffect
{
    public Texture texture;
    public float speed;
    public float strength;

    protected override void SetProperties(Material drawMaterial)
    {
        drawMaterial.SetTexture(kOverlayProperty, texture);
        drawMaterial.SetFloat(kSpeedProperty, speed);
        drawMaterial.SetFloat(kStrengthProperty, strength);
    }
}
}
