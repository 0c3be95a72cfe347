using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// The built-in skin that every GUI pass starts with, as the data's built-in assets hold it.
public class DefaultSkinTests
{
    [PlayTest(MaxFrames = 3)]
    public IEnumerator EveryPassStartsWithTheBuiltInSkinItsFontAndItsToolbarButtons()
    {
        GUISkin skin = null;
        Font font = null;
        GuiScript.Add(() =>
        {
            skin = GUI.skin;
            font = GUI.skin.font;
        });
        yield return null;
        yield return null;

        Assert.IsNotNull(skin, "the built-in skin loaded");
        Assert.AreEqual("GameSkin/GameSkin.guiskin", skin.name);
        Assert.IsNotNull(font);
        Assert.AreEqual("Arial.ttf", font.name);
        // Room for the text inside the artwork's corners; bars and thumbs of fixed thickness.
        Assert.Greater(skin.button.padding.left, 0);
        Assert.AreEqual(24, skin.window.padding.top, "below the window's title band");
        Assert.IsTrue(skin.label.wordWrap);
        Assert.AreEqual(14.0f, skin.verticalScrollbar.fixedWidth);
        Assert.AreEqual(16.0f, skin.horizontalSliderThumb.fixedWidth);
        // The slot styles carry their keys whatever the asset named them.
        Assert.AreEqual("horizontalscrollbarthumb", skin.horizontalScrollbarThumb.name);
        foreach (string edge in new string[] { "buttonleft", "buttonmid", "buttonright" })
            Assert.IsNotNull(skin.FindStyle(edge), edge);
        Assert.AreEqual(0, skin.FindStyle("buttonleft").margin.right, "the toolbar's buttons touch");
        Assert.AreEqual(2.0f, skin.settings.cursorFlashSpeed, "the stored period asks for the platform's");
        Assert.AreEqual(1.0f, skin.settings.cursorColor.b);
    }
}
}
