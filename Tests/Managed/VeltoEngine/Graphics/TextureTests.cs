using System;
using NUnit.Framework;

namespace VeltoEngine.Tests
{
// Textures made, filled, loaded and encoded by scripts, through the engine's own texture objects.
public class TextureTests
{
    // A 1 x 1 PNG of grey 128 with alpha 192: signature, header, deflated pixels, end, each chunk with its checksum.
    static readonly byte[] GreyPixelPNG =
    {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00, 0x00, 0xB5, 0x1C, 0x0C,
        0x02, 0x00, 0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x68, 0x38, 0x00, 0x00,
        0x01, 0xC3, 0x01, 0x41, 0x3D, 0xA6, 0x07, 0xF2, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44,
        0xAE, 0x42, 0x60, 0x82,
    };

    [Test]
    public void AOnePixelTextureTakesItsColourAndEncodesIt()
    {
        var texture = new Texture2D(1, 1);
        Assert.AreEqual(1, texture.width);
        Assert.AreEqual(1, texture.height);
        texture.SetPixel(0, 0, new Color(1, 0, 0, 1));
        texture.Apply();

        byte[] png = texture.EncodeToPNG();
        Assert.IsNotNull(png);
        var decoded = new Texture2D(2, 2);
        Assert.IsTrue(decoded.LoadImage(png));
        Assert.AreEqual(1, decoded.width);
        Assert.AreEqual(1, decoded.height);
        Object.DestroyImmediate(texture);
        Object.DestroyImmediate(decoded);
    }

    [Test]
    public void ImageBytesLoadIntoTheTextureAndOthersAreRefused()
    {
        var texture = new Texture2D(4, 4);
        Assert.IsTrue(texture.LoadImage(GreyPixelPNG));
        Assert.AreEqual(1, texture.width);
        Assert.IsFalse(texture.LoadImage(new byte[] {1, 2, 3}));
        Assert.AreEqual(8, texture.width);
        Assert.Throws<NullReferenceException>(() => texture.LoadImage(null));
        Object.DestroyImmediate(texture);
    }

    [Test]
    public void AnUnreadableTextureRefusesPixelAccess()
    {
        var texture = new Texture2D(2, 2);
        texture.Apply(false, true);
        VeltoException refusal = Assert.Throws<VeltoException>(() => texture.EncodeToPNG());
        StringAssert.Contains("is not readable", refusal.Message);
        Assert.Throws<VeltoException>(() => texture.SetPixel(0, 0, Color.white));
        Assert.Throws<VeltoException>(() => texture.Apply());
        Object.DestroyImmediate(texture);
    }

    [Test]
    public void InvalidSizesAreRefused()
    {
        VeltoException refusal = Assert.Throws<VeltoException>(() => new Texture2D(20000, 1));
        Assert.AreEqual("Failed to create texture because of invalid parameters.", refusal.Message);
    }
}
}
