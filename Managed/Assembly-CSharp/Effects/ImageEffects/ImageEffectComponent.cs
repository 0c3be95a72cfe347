using VeltoEngine;

namespace Glimmer
{
// What the four full-screen effects of timed actions share: materials made from their shaders on first use, the
// support check and switching off. Their actions add them to a camera switched off and switch them on inside their
// time windows. The shader property names are the ones their shaders in Shaders/Effects declare.
public abstract class ImageEffectComponent : MonoBehaviour
{
    public const string kAmountProperty = "_Amount";
    public const string kStrengthProperty = "_Strength";
    public const string kCentreProperty = "_Centre";
    public const string kOverlayProperty = "_OverlayTex";
    public const string kSpeedProperty = "_Speed";
    // Materials made at run time are neither saved nor shown.
    public const HideFlags kRuntimeMaterialFlags = (HideFlags)13;

    protected static Material MaterialFor(ref Material material, Shader shader)
    {
        if (material == null && shader != null)
        {
            material = new Material(shader);
            material.hideFlags = kRuntimeMaterialFlags;
        }
        return material;
    }

    // Image effects run on this device and the material's shader does; a missing shader is not supported.
    protected static bool Supports(Material material)
    {
        return SystemInfo.supportsImageEffects && material != null && material.shader != null &&
               material.shader.isSupported;
    }

    public void Disable()
    {
        enabled = false;
    }
}
}
