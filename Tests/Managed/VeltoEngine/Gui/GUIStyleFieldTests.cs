using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// A script that keeps styles in its fields.
public class StyledPanel : MonoBehaviour
{
    public GUIStyle banner = new GUIStyle();
    public GUIStyle[] extras = new GUIStyle[0];
}

// Styles in script fields and skins are stored through the native style: a copy carries every stored setting.
public class GUIStyleFieldTests
{
    [Test]
    public void AStyleFieldAndAnArrayOfStylesAreCopiedWithTheirSettings()
    {
        StyledPanel panel = (StyledPanel)Play.AddScript("Panel", typeof(StyledPanel));
        panel.banner.name = "banner";
        panel.banner.padding.left = 7;
        panel.banner.margin.bottom = 3;
        panel.banner.wordWrap = true;
        panel.banner.fixedHeight = 24;
        panel.banner.stretchWidth = false;
        GUIStyle extra = new GUIStyle();
        extra.name = "extra";
        extra.contentOffset = new Vector2(2, -1);
        panel.extras = new GUIStyle[] { extra, new GUIStyle() };

        StyledPanel copy = (StyledPanel)Object.Instantiate(panel);

        Assert.AreNotSame(panel.banner, copy.banner);
        Assert.AreEqual("banner", copy.banner.name);
        Assert.AreEqual(7, copy.banner.padding.left);
        Assert.AreEqual(3, copy.banner.margin.bottom);
        Assert.IsTrue(copy.banner.wordWrap);
        Assert.AreEqual(24, copy.banner.fixedHeight);
        Assert.IsFalse(copy.banner.stretchWidth);
        Assert.AreEqual(2, copy.extras.Length);
        Assert.AreEqual("extra", copy.extras[0].name);
        Assert.AreEqual(new Vector2(2, -1), copy.extras[0].contentOffset);
        Play.DestroyGameObject(panel);
        Play.DestroyGameObject(copy);
    }

    [Test]
    public void ACopiedSkinKeepsItsStylesAndSettings()
    {
        GUISkin skin = new GUISkin();
        skin.button.padding.top = 5;
        GUIStyle custom = new GUIStyle();
        custom.name = "Banner";
        skin.customStyles = new GUIStyle[] { custom };

        GUISkin copy = (GUISkin)Object.Instantiate(skin);

        Assert.AreEqual(5, copy.button.padding.top);
        Assert.AreEqual("button", copy.button.name);
        Assert.IsNotNull(copy.FindStyle("banner"));
        Assert.AreEqual(2.0f, copy.settings.cursorFlashSpeed);
        Object.DestroyImmediate(skin);
        Object.DestroyImmediate(copy);
    }
}
}
