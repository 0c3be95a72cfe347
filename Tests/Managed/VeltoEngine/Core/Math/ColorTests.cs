using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
[TestFixture]
public class ColorTests
{
    [TestCase(1.5f, -1.0f, 0.5f, 1.0f, 255, 0, 127, 255)]
    [TestCase(float.NaN, 0.999f, 0.0039f, 0.004f, 0, 254, 0, 1)]
    [TestCase(float.PositiveInfinity, float.NegativeInfinity, 1.0f, 0.0f, 255, 0, 255, 0)]
    public void ToColor32ClampsScalesAndTruncates(float r, float g, float b, float a, int r32, int g32, int b32,
                                                  int a32)
    {
        Color32 c = new Color(r, g, b, a);
        Assert.AreEqual(new[] {r32, g32, b32, a32}, new int[] {c.r, c.g, c.b, c.a});
    }

    [Test]
    public void FromColor32DividesBy255()
    {
        Color c = new Color32(255, 128, 0, 255);
        Assert.IsTrue(c.Equals(new Color(1.0f, (float)(128 / 255.0), 0.0f, 1.0f)));
        Assert.AreEqual(128.0f / 255.0f, c.g);
    }

    [Test]
    public void BothFormsWriteTheirChannelsInOrder()
    {
        Assert.AreEqual("RGBA(0.25, 0.5, 0.75, 1)", new Color(0.25f, 0.5f, 0.75f).ToString());
        Assert.AreEqual("RGBA32(1, 2, 3, 4)", new Color32(1, 2, 3, 4).ToString());
    }

    [Test]
    public void YellowUsesTheNearestFloats()
    {
        Assert.AreEqual((float)(235 / 255.0), Color.yellow.g);
        Assert.AreEqual((float)(4 / 255.0), Color.yellow.b);
        Assert.AreEqual(0.92156863f, Color.yellow.g);
        Assert.AreEqual(0.015686275f, Color.yellow.b);
    }

    [Test]
    public void NamedColours()
    {
        Color[] named = {Color.red, Color.green, Color.blue, Color.white, Color.black,
                         Color.cyan, Color.magenta, Color.gray, Color.clear};
        Vector4[] expected = {new Vector4(1, 0, 0, 1), new Vector4(0, 1, 0, 1),       new Vector4(0, 0, 1, 1),
                              new Vector4(1, 1, 1, 1), new Vector4(0, 0, 0, 1),       new Vector4(0, 1, 1, 1),
                              new Vector4(1, 0, 1, 1), new Vector4(0.5f, 0.5f, 0.5f, 1), new Vector4(0, 0, 0, 0)};
        for (int i = 0; i < named.Length; ++i)
            Assert.IsTrue(expected[i].Equals((Vector4)named[i]), named[i].ToString());
        Assert.AreEqual(1.0f, new Color(0.1f, 0.2f, 0.3f).a);
    }

    [Test]
    public void EqualsWantsAColour()
    {
        Color c = new Color(0.1f, float.NaN, 0.3f, 1.0f);
        Assert.IsTrue(c.Equals(new Color(0.1f, float.NaN, 0.3f, 1.0f)));
        Color[] oneChannelOff = {new Color(0.2f, float.NaN, 0.3f, 1.0f), new Color(0.1f, 0.2f, 0.3f, 1.0f),
                                 new Color(0.1f, float.NaN, 0.4f, 1.0f), new Color(0.1f, float.NaN, 0.3f, 0.9f)};
        for (int i = 0; i < oneChannelOff.Length; ++i)
            Assert.IsFalse(c.Equals(oneChannelOff[i]), "channel " + i);
        Assert.IsFalse(Color.red.Equals(new Vector4(1, 0, 0, 1)));
        Assert.AreEqual(new Vector4(1, 0, 0, 1).GetHashCode(), Color.red.GetHashCode());
    }

    [Test]
    public void LerpClampsAndScalingTakesAlphaToo()
    {
        Color a = new Color(0.0f, 0.2f, 1.0f, 0.0f);
        Color b = new Color(1.0f, 0.4f, 0.0f, 1.0f);
        Assert.IsTrue(Color.Lerp(a, b, 5.0f).Equals(b));
        Assert.IsTrue(Color.Lerp(a, b, -5.0f).Equals(a));
        Assert.IsTrue(Color.Lerp(a, b, 0.5f).Equals(new Color(0.5f, 0.3f, 0.5f, 0.5f)));
        Assert.IsTrue((b * 2.0f).Equals(new Color(2.0f, 0.8f, 0.0f, 2.0f)));
    }
}
}
