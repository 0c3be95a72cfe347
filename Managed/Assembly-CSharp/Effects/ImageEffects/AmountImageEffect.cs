using VeltoEngine;

namespace Glimmer
{
// A full-screen effect of one parameter: the image drawn through the shader with its amount.
public class AmountImageEffect : ImageEffectComponent
{
    public Material material;
    public Shader shader;
    public float amount;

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
        material.SetFloat(kAmountProperty, amount);
        Graphics.Blit(source, destination, material);
    }
}
}
