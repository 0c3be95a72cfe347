using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class FontTests
{
    const string Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

    static Font LoadPlain()
    {
        var font = Resources.Load("Fonts/Plain") as Font;
        Assert.IsNotNull(font);
        return font;
    }

    [Test]
    public void ACharacterIsThereOnceItWasRequested()
    {
        Font font = LoadPlain();
        CharacterInfo info;
        font.RequestCharactersInTexture("Q");

        Assert.IsTrue(font.GetCharacterInfo('Q', out info));
        Assert.AreEqual((int)'Q', info.index);
        Assert.AreEqual(0, info.size);
        Assert.AreEqual(FontStyle.Normal, info.style);
        Assert.Greater(info.width, 20f);
        Assert.Greater(info.vert.width, 10f);
        Assert.Less(info.vert.height, 0f);

        // Another size is another glyph, there once asked for.
        Assert.IsFalse(font.GetCharacterInfo('Q', out info, 20, FontStyle.Bold));
        font.RequestCharactersInTexture("Q", 20, FontStyle.Bold);
        Assert.IsTrue(font.GetCharacterInfo('Q', out info, 20, FontStyle.Bold));
        Assert.AreEqual(20, info.size);
        Assert.AreEqual(FontStyle.Bold, info.style);

        Assert.IsTrue(font.HasCharacter('x'));
        Assert.IsFalse(font.HasCharacter('\u0007'));
        Assert.Greater(font.characterInfo.Length, 1);
        Assert.AreEqual(new[] { "DejaVu Sans" }, font.fontNames);
    }

    [Test]
    public void ARebuildOfTheTextureCallsEachListenerOnce()
    {
        Font font = LoadPlain();
        int calls = 0;
        Font.FontTextureRebuildCallback count = () => calls++;
        font.AddTextureRebuildCallback(count);
        font.AddTextureRebuildCallback(count);
        font.RemoveTextureRebuildCallback(count);

        // The alphabet at this size does not fit into a 256 x 256 texture: one request, one rebuild, one call.
        font.RequestCharactersInTexture(Alphabet, 72);
        Assert.AreEqual(1, calls);
        int afterOverflow = calls;
        CharacterInfo info;
        Assert.IsTrue(font.GetCharacterInfo('z', out info, 72));

        // Asking again for what the texture holds rebuilds nothing; no listener, no call.
        font.RequestCharactersInTexture("z", 72);
        Assert.AreEqual(afterOverflow, calls);
        font.textureRebuildCallback = null;
        font.RequestCharactersInTexture(Alphabet, 90);
        Assert.AreEqual(afterOverflow, calls);
    }

    [Test]
    public void AFontMadeByAScriptHasTheCharactersItIsGiven()
    {
        var font = new Font("Made");
        CharacterInfo info;
        Assert.AreEqual("Made", font.name);
        Assert.IsFalse(font.HasCharacter('a'));
        Assert.IsFalse(font.GetCharacterInfo('a', out info));

        var glyph = new CharacterInfo();
        glyph.index = 'a';
        glyph.width = 7;
        glyph.uv = new Rect(0, 0, 0.5f, 0.5f);
        glyph.flipped = true;
        font.characterInfo = new[] { glyph };
        Assert.IsTrue(font.HasCharacter('a'));
        Assert.IsTrue(font.GetCharacterInfo('a', out info));
        Assert.AreEqual(7f, info.width);
        Assert.IsTrue(info.flipped);
        Assert.AreEqual(0.5f, font.characterInfo[0].uv.width);

        var material = new Material(Shader.Find("Test/Tint"));
        font.material = material;
        Assert.AreSame(material, font.material);
        font.material = null;
        Assert.IsNull(font.material);
        Play.CaptureLog();
        font.fontNames = new[] { "Serif" };
        Assert.AreEqual(new[] { "Font.names can only be set for dynamic fonts." }, Play.LoggedMessages());
        Assert.AreEqual(0, font.fontNames.Length);
    }

    [Test]
    public void ADynamicFontTakesTheFamilyNamesItIsGiven()
    {
        Font font = LoadPlain();
        string[] names = font.fontNames;
        try
        {
            font.fontNames = new[] { "Serif", "Sans" };
            Assert.AreEqual(new[] { "Serif", "Sans" }, font.fontNames);
            font.fontNames = null;
            Assert.AreEqual(0, font.fontNames.Length);
        }
        finally
        {
            font.fontNames = names;
        }
    }

    // Records given by a script keep their size, style and order; a lookup answers with the size and style it was
    // asked for, also from a font of one size and style, which says so.
    [Test]
    public void RecordsGivenByAScriptKeepTheirSizeStyleAndOrder()
    {
        Font font = LoadPlain();
        var large = new CharacterInfo();
        large.index = 'a';
        large.width = 7;
        large.size = 20;
        large.style = FontStyle.Bold;
        var plain = new CharacterInfo();
        plain.index = 'b';
        plain.width = 9;
        font.characterInfo = new[] { large, plain };
        CharacterInfo info;
        Assert.IsTrue(font.GetCharacterInfo('a', out info, 20, FontStyle.Bold));
        Assert.AreEqual(7f, info.width);
        Assert.IsFalse(font.GetCharacterInfo('a', out info), "not at the font's own size and style");
        Assert.AreEqual(9f, font.characterInfo[1].width, "in the order given");

        var made = new Font("Made");
        made.characterInfo = new[] { plain };
        Play.CaptureLog();
        Assert.IsTrue(made.GetCharacterInfo('b', out info, 30, FontStyle.Italic));
        Assert.AreEqual(new object[] { 30, FontStyle.Italic, 9f }, new object[] { info.size, info.style, info.width });
        CollectionAssert.Contains(Play.LoggedMessages(),
                                  "Font size and style overrides are only supported for dynamic fonts.");
    }
}
}
