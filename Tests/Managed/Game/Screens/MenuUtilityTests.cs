using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Game.Tests.Overlays;
using Game.Tests.Widgets;

namespace Game.Tests.Screens
{
// The small behaviours and helpers of the menu screens.
public class MenuUtilityTests : ScreenTest
{
    static LampSelector MakeLamps(int count, out GameObject[] lit)
    {
        var selector = new GameObject("Lamps").AddComponent<LampSelector>();
        selector.lamps = new IndicatorLamp[count];
        lit = new GameObject[count];
        for (int i = 0; i < count; ++i)
        {
            lit[i] = new GameObject("Lamp" + i);
            lit[i].transform.parent = selector.transform;
            selector.lamps[i] = new IndicatorLamp { lampObject = lit[i] };
        }
        return selector;
    }

    static string Lit(LampSelector selector)
    {
        string lit = "";
        foreach (IndicatorLamp lamp in selector.lamps)
            lit += lamp.IsOn ? "o" : "-";
        return lit;
    }

    [Test]
    public void OneLampOfARowIsLit()
    {
        GameObject[] lamps;
        LampSelector row = MakeLamps(3, out lamps);
        row.Select(1);
        Assert.AreEqual("-o-", Lit(row));
        row.Select(2);
        Assert.AreEqual("--o", Lit(row));
        row.Select(3);
        row.Select(-1);
        Assert.AreEqual("--o", Lit(row), "past the row");
        Object.DestroyImmediate(row.gameObject);

        LampSelector single = MakeLamps(1, out lamps);
        single.AllOff();
        single.Select(0);
        single.Select(0);
        Assert.AreEqual("o", Lit(single));
        single.AllOff();
        Assert.AreEqual("-", Lit(single));
        Assert.IsFalse(new IndicatorLamp().IsOn);
        new IndicatorLamp().On();
        Object.DestroyImmediate(single.gameObject);
        // Two lamps: the lit one goes off for the other, the last of the row too.
        LampSelector pair = MakeLamps(2, out lamps);
        pair.Select(0);
        pair.Select(1);
        Assert.AreEqual("-o", Lit(pair));
        pair.Select(0);
        Assert.AreEqual("o-", Lit(pair));
        // A lamp is lit by its own object's state, whatever its parents'.
        pair.gameObject.SetActive(false);
        Assert.IsTrue(pair.lamps[0].IsOn, "lit below an inactive row");
        Object.DestroyImmediate(pair.gameObject);
        new IndicatorLamp().Off();
    }

    [TestCase(3.14159f, 2, ExpectedResult = 3.14f)]
    [TestCase(1234.5f, -2, ExpectedResult = 1200f)]
    [TestCase(2.5f, 0, ExpectedResult = 2f)]
    [TestCase(0.125f, 2, ExpectedResult = 0.12f)]
    [TestCase(-7.77f, 1, ExpectedResult = -7.8f)]
    [TestCase(1.26f, 1, ExpectedResult = 1.3f)]
    public float NumbersRoundToDecimals(float value, int digits)
    {
        return NumberUtil.Round(value, digits);
    }

    // The escaped texts were made by Python's quote with the same unreserved marks.
    [TestCase("", "Hi there, Morik", "", ExpectedResult = "mailto:?subject=Hi%20there%2C%20Morik&body=")]
    [TestCase("help@morik.test", "(ok)", "ID: 42\nmail me@home.org \u00FCn\u00EF",
              ExpectedResult = "mailto:help@morik.test?subject=(ok)&body=ID%3A%2042%0Amail%20me@home.org%20%C3%BCn%C3%AF")]
    [TestCase("a", "@", null, ExpectedResult = "mailto:a?subject=%40&body=")]
    [TestCase("", "my_name ~!'*-.", "", ExpectedResult = "mailto:?subject=my_name%20~!'*-.&body=")]
    [TestCase("", "AZaz09", "", ExpectedResult = "mailto:?subject=AZaz09&body=")]
    public string AMailLinkEscapesSubjectAndBody(string address, string subject, string body)
    {
        return MailLink.Build(address, subject, body);
    }

    [Test]
    public void TheTextureCacheKeepsTheFirstTextureOfAKey()
    {
        var cache = new GameObject("Cache").AddComponent<TextureCache>();
        var first = new Texture2D(2, 2);
        var second = new Texture2D(2, 2);
        try
        {
            cache.Add("jacket", first);
            cache.Add("jacket", second);
            cache.Add("none", null);
            Assert.AreSame(first, cache.Get("jacket"));
            Assert.IsTrue(cache.Contains("jacket"));
            Assert.IsFalse(cache.Contains("none"));
            Assert.IsNull(cache.Get("absent"));
            cache.Clear();
            Assert.IsFalse(cache.Contains("jacket"));
        }
        finally
        {
            Object.DestroyImmediate(first);
            Object.DestroyImmediate(second);
        }
    }

    // The game's table is made once, kept across loads, and is the toolkit's table too.
    [Test]
    public void TheGameLanguageTableIsMadeOnceAndServesTheToolkit()
    {
        foreach (LanguageTable each in Object.FindObjectsOfType(typeof(LanguageTable)))
            Object.DestroyImmediate(each.gameObject);
        GameLanguageTable table = GameLanguageTable.instance;
        try
        {
            Assert.AreEqual(MenuTexts.GameLanguageTableObjectName, table.name);
            Assert.AreEqual(MenuTexts.GameLanguageTableName, table.tableName);
            Assert.AreSame(table, GameLanguageTable.instance);
            Assert.AreSame(table, LanguageTable.instance);
            Assert.AreEqual("no.such.key", LanguageTable.Localize("no.such.key"));
        }
        finally
        {
            Object.DestroyImmediate(table.gameObject);
        }
        // One placed in the scene is the one taken.
        var placed = new GameObject("Placed").AddComponent<GameLanguageTable>();
        try
        {
            Assert.AreSame(placed, GameLanguageTable.instance);
            Assert.AreEqual("Placed", GameLanguageTable.instance.name);
        }
        finally
        {
            Object.DestroyImmediate(placed.gameObject);
        }
    }

    // The game's language table, the player's table loader and an object kept alive stay when the next scene is
    // loaded.
    [PlayTest(MaxFrames = 120)]
    public IEnumerator TheSingleInstancesOutliveASceneLoad()
    {
        foreach (LanguageTable each in Object.FindObjectsOfType(typeof(LanguageTable)))
            Object.DestroyImmediate(each.gameObject);
        GameLanguageTable table = GameLanguageTable.instance;
        TextTableLoader loader = TextTableLoader.Instance;
        var kept = new GameObject("Kept");
        try
        {
            kept.AddComponent<KeepAliveBehaviour>();
            yield return null;
            foreach (object frame in Wait.LevelLoaded("LoosePanel"))
                yield return frame;
            Assert.IsTrue(table != null, "the language table");
            Assert.IsTrue(loader != null, "the table loader");
            Assert.IsTrue(kept != null, "the object kept alive");
        }
        finally
        {
            if (kept != null)
                Object.DestroyImmediate(kept);
            if (table != null)
                Object.DestroyImmediate(table.gameObject);
            if (loader != null)
                Object.DestroyImmediate(loader.gameObject);
        }
    }

    // With default heights a tall screen is 176 units taller: a stretch of factor 0.5 grows by 88 and keeps its top;
    // each of the two screen-kind objects stays only on its own kind of screen.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TallScreenBehavioursFollowTheFitter()
    {
        var fitter = new GameObject("Fitter").AddComponent<ScreenFitter>();
        fitter.initialised = true;
        fitter.IsTall = true;
        var stretch = new GameObject("Stretch").AddComponent<TallScreenStretch>();
        stretch.factor = 0.5f;
        stretch.transform.localScale = new Vector3(2f, 300f, 1f);
        var whole = new GameObject("WholeStretch").AddComponent<TallScreenStretch>();
        whole.transform.localScale = new Vector3(1f, 100f, 1f);
        stretch.transform.localPosition = new Vector3(5f, 10f, 0f);
        GameObject normalOnly = new GameObject("NormalOnly");
        normalOnly.AddComponent<DestroyOnTallScreen>();
        GameObject tallOnly = new GameObject("TallOnly");
        tallOnly.AddComponent<DestroyOnNormalScreen>();
        yield return null;
        yield return null;
        Assert.AreEqual(new Vector3(2f, 388f, 1f), stretch.transform.localScale);
        Assert.AreEqual(new Vector3(5f, -34f, 0f), stretch.transform.localPosition);
        Assert.AreEqual(new Vector3(1f, 276f, 1f), whole.transform.localScale, "by default the whole extra height");
        Assert.AreEqual(new Vector3(0f, -88f, 0f), whole.transform.localPosition);
        Object.DestroyImmediate(whole.gameObject);
        Assert.IsTrue(normalOnly == null);
        Assert.IsFalse(tallOnly == null);
        Object.DestroyImmediate(tallOnly);
        Object.DestroyImmediate(stretch.gameObject);
        Object.DestroyImmediate(fitter.gameObject);
    }

    // On a normal screen nothing stretches, the normal-only object stays and the tall-only one goes.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator NormalScreenBehavioursFollowTheFitter()
    {
        var fitter = new GameObject("Fitter").AddComponent<ScreenFitter>();
        fitter.initialised = true;
        fitter.IsTall = false;
        var stretch = new GameObject("Stretch").AddComponent<TallScreenStretch>();
        stretch.transform.localScale = new Vector3(2f, 300f, 1f);
        stretch.transform.localPosition = new Vector3(5f, 10f, 0f);
        GameObject normalOnly = new GameObject("NormalOnly");
        normalOnly.AddComponent<DestroyOnTallScreen>();
        GameObject tallOnly = new GameObject("TallOnly");
        tallOnly.AddComponent<DestroyOnNormalScreen>();
        yield return null;
        yield return null;
        Assert.AreEqual(new Vector3(2f, 300f, 1f), stretch.transform.localScale);
        Assert.AreEqual(new Vector3(5f, 10f, 0f), stretch.transform.localPosition);
        Assert.IsFalse(normalOnly == null);
        Assert.IsTrue(tallOnly == null);
        Object.DestroyImmediate(normalOnly);
        Object.DestroyImmediate(stretch.gameObject);
        Object.DestroyImmediate(fitter.gameObject);
    }

    // A backdrop follows its grid's whole rows up to its limit, keeping its top edge, and works only on a change.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator ABackdropStretchesToItsGridUpToItsLimit()
    {
        var grid = new GameObject("Grid").AddComponent<GridWithHeight>();
        grid.perLine = 2;
        grid.cellStepY = 100f;
        for (int i = 0; i < 13; ++i)
            new GameObject("Cell" + i).transform.parent = grid.transform;
        var backdrop = new GameObject("Backdrop").AddComponent<GridHeightStretcher>();
        backdrop.grid = grid;
        backdrop.maxHeight = 400f;
        backdrop.transform.localScale = new Vector3(3f, 300f, 1f);
        backdrop.transform.localPosition = new Vector3(7f, 20f, 0f);
        try
        {
            yield return null;
            Assert.AreEqual(600f, backdrop.lastHeight, "six whole rows; the half row does not count");
            Assert.AreEqual(new Vector3(3f, 400f, 1f), backdrop.transform.localScale);
            Assert.AreEqual(new Vector3(7f, -30f, 0f), backdrop.transform.localPosition);
            backdrop.transform.localScale = new Vector3(3f, 50f, 1f);
            yield return null;
            Assert.AreEqual(50f, backdrop.transform.localScale.y, "the same height again changes nothing");

            for (int i = 0; i < 9; ++i)
                Object.DestroyImmediate(grid.transform.GetChild(0).gameObject);
            yield return null;
            Assert.AreEqual(new Vector3(3f, 200f, 1f), backdrop.transform.localScale);
            Assert.AreEqual(new Vector3(7f, -105f, 0f), backdrop.transform.localPosition);
        }
        finally
        {
            Object.DestroyImmediate(backdrop.gameObject);
            Object.DestroyImmediate(grid.gameObject);
        }
    }

    // A quitter apart from the asker quits a fifth of a second of game time after the call; with nothing to hide it
    // quits all the same.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator AQuitterQuitsAFifthOfASecondLater()
    {
        var quitter = new GameObject("Quitter").AddComponent<AppQuitter>();
        try
        {
            float asked = Time.time;
            quitter.Quit(null);
            for (int frame = 0; frame < 40 && !VeltoEngine.Testing.Play.quitRequested; ++frame)
                yield return null;
            Assert.IsTrue(VeltoEngine.Testing.Play.quitRequested);
            float waited = Time.time - asked;
            Assert.GreaterOrEqual(waited, 0.2f - 1e-4f, "not before its time");
            Assert.LessOrEqual(waited, 0.2f + 2 * VeltoEngine.Testing.Play.frameSeconds);
        }
        finally
        {
            Object.DestroyImmediate(quitter.gameObject);
            Application.CancelQuit();
        }
    }

    // A tap on the button hides the message on top.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheHideButtonHidesTheTopMessage()
    {
        EventStage scene = EventStage.Open();
        ScreenBase overlay = OverlayTests.Make<ScreenBase>("Message");
        overlay.messageLabel = OverlayTests.AddLabel(overlay);
        try
        {
            TestQuad button = scene.AddButton("Ok", Vector2.zero, new Vector2(20f, 10f), Color.gray, 1);
            button.gameObject.AddComponent<HideOverlayButton>();
            yield return null;
            ScreenBase.ShowMessage("Saved", "Done");
            Assert.IsTrue(overlay.IsShown());
            foreach (object frame in ToggleTests.Tap(0f, 0f))
                yield return frame;
            Assert.IsFalse(overlay.IsShown());
        }
        finally
        {
            Object.DestroyImmediate(overlay.gameObject);
            scene.Close();
        }
    }
}
}
