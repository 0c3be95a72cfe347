using VeltoEngine;

namespace Glimmer
{
// A full-screen effect of one shader: its material is made on first use, and the image is drawn through it with the
// values the effect sets, or passed on unchanged while there is no material.
public abstract class ShaderImageEffect : ImageEffectComponent
{
    public Material material;
    public Shader shader;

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

    // Gives the material the effect's values before each draw.
    protected abstract void SetProperties(Material drawMaterial);

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (material == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        SetProperties(material);
        Graphics.Blit(source, destination, material);
    }
}
}
