using VeltoEngine;

namespace Glimmer
{
// A full-screen effect around one screen point, given in pixels and passed to the shader as a share of the screen.
public class PointFocusImageEffect : ShaderImageEffect
{
    // Kept for the action; the shader does not read it.
    public float spareParameter = 1f;
    public float strength = 1f;
    public Vector3 centre = new Vector3(0.5f, 0.5f, 0f);

    public static Vector4 ScreenShare(Vector3 pixel, float screenWidth, float screenHeight)
    {
        return new Vector4(pixel.x / screenWidth, pixel.y / screenHeight, 0f, 0f);
    }

    protected override void SetProperties(Material drawMaterial)
    {
        drawMaterial.SetFloat(kStrengthProperty, strength);
        drawMaterial.SetVector(kCentreProperty, ScreenShare(centre, Screen.width, Screen.height));
    }
}
}
