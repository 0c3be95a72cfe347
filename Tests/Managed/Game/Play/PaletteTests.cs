using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// The play's two colour themes as the player sees them, the carrier's defaults, and the palette's JSON reading.
public class PaletteTests
{
    static readonly Color32 Strong = new Color32(5, 216, 165, 255);
    static readonly Color32 Light = new Color32(170, 255, 235, 255);
    static readonly Color32 ModeStrong = new Color32(255, 204, 28, 255);
    static readonly Color32 ModeLight = new Color32(255, 229, 99, 255);
    static readonly Color32 White = new Color32(255, 255, 255, 255);

    // Each key in its place, with its normal and its bonus-mode colour, as 8-bit colours truncated from the floats.
    [Test]
    public void EachPartHasItsColourInBothThemes()
    {
        string[] keys = { ColorPalette.TapHeadKey, ColorPalette.ChainHeadKey, ColorPalette.HoldBodyKey,
                          ColorPalette.MissedHoldBodyKey, ColorPalette.ChainNodeKey, ColorPalette.MissedNodeKey,
                          ColorPalette.TapTailKey, ColorPalette.MissedHoldTailKey, ColorPalette.RubHeadKey,
                          ColorPalette.MissedRubBodyKey, ColorPalette.RubBodyKey, ColorPalette.MissedRubTailKey,
                          ColorPalette.RubTailKey, ColorPalette.MissedArrowKey, ColorPalette.FlickHeadKey,
                          ColorPalette.ArrowKey, ColorPalette.LaneDividerKey, ColorPalette.WidgetGroupAKey,
                          ColorPalette.WidgetGroupBKey };
        Color32[] normal = { Strong, Strong, Light, White, Strong, White, Strong, White, Strong, White, Light, White,
                             Strong, White, Strong, Light, White, new Color32(94, 204, 167, 255), White };
        Color32[] mode = { ModeStrong, ModeStrong, ModeLight, White, ModeStrong, White, ModeStrong, White, ModeStrong,
                           White, ModeLight, White, ModeStrong, White, ModeStrong, ModeLight, White,
                           new Color32(255, 0, 0, 255), White };
        var palette = new ColorPalette();
        CollectionAssert.AreEqual(keys, palette.Theme(false).Keys.ToArray(), "the normal theme's keys in order");
        CollectionAssert.AreEqual(keys, palette.Theme(true).Keys.ToArray(), "the mode theme's keys in order");
        for (int i = 0; i < keys.Length; ++i)
        {
            Color32 shown;
            Assert.IsTrue(palette.TryGet(false, keys[i], out shown), keys[i]);
            Assert.AreEqual(normal[i], shown, keys[i] + " normal");
            Assert.IsTrue(palette.TryGet(true, keys[i], out shown), keys[i]);
            Assert.AreEqual(mode[i], shown, keys[i] + " mode");
        }
        Color32 none;
        Assert.IsFalse(palette.TryGet(false, "Background", out none), "a name that is no key");
        Assert.IsFalse(palette.TryGet(true, null, out none));
    }

    // A new carrier holds the default offset and a palette of its own; a text that is no record is logged and read
    // as nothing.
    [Test]
    public void ACarrierStartsAtItsDefaultOffsetAndABrokenTextReadsAsNothing()
    {
        var holder = new GameObject("Carrier");
        try
        {
            PlaySettings carrier = holder.AddComponent<PlaySettings>();
            Assert.AreEqual(-0.2f, carrier.timingOffset, 1e-6f);
            Assert.IsNotNull(carrier.palette);
            Assert.AreNotSame(carrier.palette, holder.AddComponent<PlaySettings>().palette, "a palette each");
        }
        finally
        {
            Object.DestroyImmediate(holder);
        }
        Play.CaptureLog();
        Assert.IsNull(ColorPalette.ParseJson<ColorPalette>("{\"normalTheme\":"));
        string[] logged = Play.LoggedMessages();
        Assert.AreEqual(2, logged.Length, string.Join("\n", logged));
        Assert.AreEqual("{\"normalTheme\":", logged[0], "the text first");
        Assert.IsNotEmpty(logged[1], "then what was wrong with it");
        Assert.IsNotNull(ColorPalette.ParseJson<ColorPalette>("{}"), "a text that fits reads as a record");
    }

    [Test]
    public void TheSavedOffsetIsTheOneStoredOrTheDefault()
    {
        string folder =
            System.IO.Path.Combine(System.IO.Path.GetTempPath(), "offset-prefs-" + System.Guid.NewGuid().ToString("N"));
        System.IO.Directory.CreateDirectory(folder);
        Device.OpenPreferences(System.IO.Path.Combine(folder, "preferences.txt"));
        try
        {
            Assert.AreEqual(-0.2f, PlaySettings.SavedTimingOffset(), 1e-6f, "nothing saved");
            PlayerPrefs.SetFloat(PlaySettings.OffsetKey, 0.35f);
            Assert.AreEqual(0.35f, PlaySettings.SavedTimingOffset(), 1e-6f);
        }
        finally
        {
            Device.ClosePreferences();
            System.IO.Directory.Delete(folder, true);
        }
    }
}
}
