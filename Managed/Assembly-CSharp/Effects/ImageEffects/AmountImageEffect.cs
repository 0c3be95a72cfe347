using VeltoEngine;

namespace Glimmer
{
// A full-screen effect of one parameter: the image drawn through the shader with its amount.
public class AmountImageEffect : ShaderImageEffect
{
    public float amount;

    protected override void SetProperties(Material drawMaterial)
    {
        drawMaterial.SetFloat(kAmountProperty, amount);
    }
}
}
