using NUnit.Framework;

namespace VeltoEngine.Tests
{
public class MaterialTests
{
    [Test]
    public void AShaderIsFoundByTheNameItsTextGivesIt()
    {
        Shader tint = Shader.Find("Test/Tint");

        Assert.IsNotNull(tint);
        Assert.IsTrue(tint.isSupported);
        Assert.AreEqual(2000, tint.renderQueue);
        Assert.AreEqual("Test/Tint", tint.name);
        Assert.IsNull(Shader.Find("Test/Nothing"));
        Assert.IsNull(Shader.Find("test/tint"));
        Assert.IsNull(Shader.Find(null));
    }

    // The limit on the level of detail holds for every shader: one above it falls back to its next subshader.
    [Test]
    public void TheGlobalLevelOfDetailPicksEachShadersSubshader()
    {
        Shader levels = Shader.Find("Test/Levels");
        Assert.AreEqual(3000, levels.renderQueue);
        try
        {
            foreach (int[] limitAndQueue in new[] { new[] { 150, 2000 }, new[] { 200, 3000 }, new[] { 199, 2000 } })
            {
                Shader.globalMaximumLOD = limitAndQueue[0];
                Assert.AreEqual(limitAndQueue[1], levels.renderQueue, "a limit of " + limitAndQueue[0]);
            }
        }
        finally
        {
            Shader.globalMaximumLOD = int.MaxValue;
        }
        Assert.AreEqual(3000, levels.renderQueue);
    }

    [Test]
    public void AMaterialStartsWithTheShadersValuesAndKeepsWhatIsSet()
    {
        var material = new Material(Shader.Find("Test/Tint"));

        Assert.AreEqual(new Color(1, 0.5f, 0, 1), material.color);
        Assert.AreEqual(material.color, material.GetColor("_Color"));
        material.SetVector("_Color", new Vector4(1, 2, 3, 4));
        Assert.AreEqual(new Color(1, 2, 3, 4), material.GetColor("_Color"));
        Assert.AreEqual(new Color(0, 0, 0, 0), material.GetColor("_Missing"));
        material.renderQueue = 3000;
        Assert.AreEqual(3000, material.renderQueue);
        Assert.AreEqual(Shader.Find("Test/Tint"), material.shader);

        var copy = new Material(material);
        Assert.AreEqual(new Color(1, 2, 3, 4), copy.color);
        Assert.AreEqual(2000, copy.renderQueue);

        var other = new Material(Shader.Find("Test/Tint"));
        other.CopyPropertiesFromMaterial(material);
        Assert.AreEqual(new Color(1, 2, 3, 4), other.color);
        VeltoEngine.Testing.Play.CaptureLog();
        other.CopyPropertiesFromMaterial(null);
        CollectionAssert.AreEqual(new[] { "Trying to copy properties from null material." },
                                  VeltoEngine.Testing.Play.LoggedMessages());
        Assert.AreEqual(new Color(1, 2, 3, 4), other.color);
    }

    // Scale x, y and offset x, y of the main texture, as the material keeps them.
    static float[] MainTransform(Material material)
    {
        var values = new float[4];
        for (int index = 0; index < 4; ++index)
            values[index] = VeltoEngine.Testing.RendererProbe.GetTextureTransform(material, "_MainTex", index);
        return values;
    }

    [Test]
    public void TheMainTextureKeepsItsOwnOffsetAndScaleAndACopyTakesThem()
    {
        var material = new Material(Shader.Find("Test/Tint"));
        CollectionAssert.AreEqual(new[] { 1f, 1f, 0f, 0f }, MainTransform(material));

        material.mainTextureOffset = new Vector2(0.25f, 0.5f);
        CollectionAssert.AreEqual(new[] { 1f, 1f, 0.25f, 0.5f }, MainTransform(material));
        material.mainTextureScale = new Vector2(2, 3);
        CollectionAssert.AreEqual(new[] { 2f, 3f, 0.25f, 0.5f }, MainTransform(material));
        CollectionAssert.AreEqual(new[] { 2f, 3f, 0.25f, 0.5f }, MainTransform(new Material(material)));
    }
}
}
