using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class SliderTests
{
    // A trough without padding and a thumb 10 wide by its padding: in 210 points a range of 100 has 2 points a unit.
    private static readonly Rect kTrough = new Rect(20, 100, 210, 20);

    private static GUIStyle s_Trough;
    private static GUIStyle s_Thumb;

    private static void MakeStyles()
    {
        if (s_Trough != null)
            return;
        s_Trough = new GUIStyle();
        s_Thumb = new GUIStyle();
        s_Thumb.padding.left = 5;
        s_Thumb.padding.right = 5;
    }

    private static IEnumerator Tap(float x, float y)
    {
        Device.Touch(0, TouchPhase.Began, x, y);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, x, y);
        yield return null;
    }

    [PlayTest(MaxFrames = 12)]
    public IEnumerator TheThumbFollowsADragAndATroughPressJumpsToTheMouse()
    {
        float value = 25;
        bool changed = false;
        GuiScript gui = GuiScript.Add(() =>
        {
            MakeStyles();
            GUI.changed = false;
            value = GUI.HorizontalSlider(kTrough, value, 0, 100, s_Trough, s_Thumb);
            changed |= GUI.changed;
        });
        yield return null;

        // The thumb of 25 covers 70 to 80.
        Device.Touch(0, TouchPhase.Began, 75, 110);
        yield return null;
        Assert.AreEqual(25.0f, value, "a press on the thumb moves nothing yet");
        Assert.IsFalse(changed);
        Device.Touch(0, TouchPhase.Moved, 95, 110, 75, 110);
        yield return null;
        Assert.AreEqual(35.0f, value);
        Assert.IsTrue(changed);
        Device.Touch(0, TouchPhase.Ended, 95, 110);
        yield return null;
        yield return null;

        // In the trough the value centres the thumb on the mouse: (150 - 5) / 2.
        Device.Touch(0, TouchPhase.Began, 170, 110);
        yield return null;
        Assert.AreEqual(72.5f, value);
        Device.Touch(0, TouchPhase.Moved, 180, 110, 170, 110);
        yield return null;
        Assert.AreEqual(77.5f, value, "the jump starts a drag");
        Device.Touch(0, TouchPhase.Ended, 180, 110);
        yield return null;
        yield return null;

        // Below and beside the trough nothing happens.
        yield return gui.StartCoroutine(Tap(170, 140));
        Assert.AreEqual(77.5f, value);
    }

    // A press on the thumb holds the mouse, so the slider is still shown the release beyond its group's edge, where
    // the controls that do not hold it see nothing.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator ADragLetGoOutsideTheSlidersGroupEndsThere()
    {
        float value = 25;
        int hot = -1;
        GuiScript.Add(() =>
        {
            MakeStyles();
            GUI.BeginGroup(kTrough);
            var inGroup = new Rect(0, 0, kTrough.width, kTrough.height);
            value = GUI.HorizontalSlider(inGroup, value, 0, 100, s_Trough, s_Thumb);
            GUI.EndGroup();
            hot = GUIUtility.hotControl;
        });
        yield return null;

        Device.Touch(0, TouchPhase.Began, 75, 110);
        yield return null;
        Assert.AreNotEqual(0, hot, "a press on the thumb holds the mouse");
        Device.Touch(0, TouchPhase.Moved, 95, 200, 75, 110);
        yield return null;
        Assert.AreEqual(35.0f, value, "the thumb follows below the group");
        Device.Touch(0, TouchPhase.Ended, 95, 200);
        yield return null;
        yield return null;
        Assert.AreEqual(0, hot, "the release below the group lets go of the mouse");
    }

    // The thumb, 10 points wide, is pressed within 12 points centred on it: a press half a point past its end holds
    // it rather than jumping.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator ANarrowThumbIsHitWithinTwelvePoints()
    {
        float value = 25;
        GuiScript gui = GuiScript.Add(() =>
        {
            MakeStyles();
            value = GUI.HorizontalSlider(kTrough, value, 0, 100, s_Trough, s_Thumb);
        });
        try
        {
            yield return null;
            // The thumb of 25 covers 70 to 80.
            yield return gui.StartCoroutine(Tap(80.5f, 110));
            Assert.AreEqual(25.0f, value);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // Over a reversed range a press beside the thumb pages towards the mouse too: right of it, towards the end.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator OverAReversedRangeATroughPressPagesTowardsTheMouse()
    {
        float value = 50;
        GuiScript gui = GuiScript.Add(() =>
        {
            MakeStyles();
            int id = GUIUtility.GetControlID(FocusType.Passive);
            value = GUI.Slider(kTrough, value, 10, 100, 0, s_Trough, s_Thumb, true, id);
        });
        try
        {
            yield return null;
            yield return gui.StartCoroutine(Tap(225, 110));
            Assert.AreEqual(41.0f, value);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    [PlayTest(MaxFrames = 50)]
    public IEnumerator AHeldTroughPagesTowardsTheMouseAfterADelay()
    {
        float value = 0;
        GuiScript.Add(() =>
        {
            MakeStyles();
            int id = GUIUtility.GetControlID(FocusType.Passive);
            value = GUI.Slider(kTrough, value, 10, 0, 100, s_Trough, s_Thumb, true, id);
        });
        yield return null;

        // The thumb of a size of 10 covers 20 to 50; a press right of it pages by 9 at once.
        Device.Touch(0, TouchPhase.Began, 200, 110);
        yield return null;
        Assert.AreEqual(9.0f, value);
        int framesBeforeRepeat = (int)(0.25f / Play.frameSeconds) - 1;
        for (int i = 0; i < framesBeforeRepeat; i++)
            yield return null;
        Assert.AreEqual(9.0f, value, "no repeat within 250 ms");

        for (int i = 0; i < 30; i++)
            yield return null;
        Assert.Greater(value, 9.0f, "held, it repeats");
        Assert.AreEqual(0.0f, value % 9.0f, 0.001f, "in steps of 9");
        Device.Touch(0, TouchPhase.Ended, 200, 110);
        yield return null;
        yield return null;
        float released = value;
        yield return null;
        yield return null;
        Assert.AreEqual(released, value, "a release stops it");
    }

    [PlayTest(MaxFrames = 8)]
    public IEnumerator AnEmptyRangeOrAMissingStyleIgnoresPresses()
    {
        float empty = 5;
        float unstyled = 5;
        GuiScript gui = GuiScript.Add(() =>
        {
            MakeStyles();
            empty = GUI.HorizontalSlider(kTrough, empty, 5, 5, s_Trough, s_Thumb);
            unstyled = GUI.HorizontalSlider(new Rect(20, 300, 210, 20), unstyled, 0, 100, s_Trough, null);
        });
        yield return null;

        yield return gui.StartCoroutine(Tap(200, 110));
        yield return gui.StartCoroutine(Tap(200, 310));

        Assert.AreEqual(5.0f, empty);
        Assert.AreEqual(5.0f, unstyled);
    }

    // A vertical scrollbar with arrow buttons 20 high, found in the skin by the bar's name.
    private static GUISkin ArrowSkin()
    {
        GUISkin skin = new GUISkin();
        GUIStyle up = new GUIStyle();
        up.fixedHeight = 20;
        GUIStyle down = new GUIStyle();
        down.fixedHeight = 20;
        GUIStyle thumb = new GUIStyle();
        thumb.padding.top = 5;
        thumb.padding.bottom = 5;
        skin.verticalScrollbarUpButton = up;
        skin.verticalScrollbarDownButton = down;
        skin.verticalScrollbarThumb = thumb;
        return skin;
    }

    // A vertical bar of the arrow skin, 300 high, its arrows at its ends; the value it shows over 0..100 with a thumb
    // of 10 is the test's `barValue`.
    private static readonly Vector2 kDownArrow = new Vector2(310, 390);
    private static readonly Vector2 kUpArrow = new Vector2(310, 110);
    private float barValue;

    private GuiScript AddArrowBar(float value, float top = 0, float bottom = 100)
    {
        barValue = value;
        GUISkin skin = null;
        return GuiScript.Add(() =>
        {
            if (skin == null)
                skin = ArrowSkin();
            GUI.skin = skin;
            barValue = GUI.VerticalScrollbar(new Rect(300, 100, 20, 300), barValue, 10, top, bottom,
                                             skin.verticalScrollbar);
        });
    }

    // Over a reversed range (100 at the top, 0 at the bottom) the arrows step the other way, and the value stays
    // between the bottom end and the top end less the thumb.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator OverAReversedRangeTheArrowsStepTheOtherWay()
    {
        var cases = new[] {
            new { start = 15f, arrow = kDownArrow, expected = 5f },
            new { start = 5f, arrow = kDownArrow, expected = 0f },
            new { start = 85f, arrow = kUpArrow, expected = 90f },
        };
        GuiScript bar = AddArrowBar(0, 100, 0);
        try
        {
            foreach (var c in cases)
            {
                barValue = c.start;
                yield return null;
                Device.Touch(0, TouchPhase.Began, c.arrow.x, c.arrow.y);
                yield return null;
                yield return null;
                Device.Touch(0, TouchPhase.Ended, c.arrow.x, c.arrow.y);
                yield return null;
                Assert.AreEqual(c.expected, barValue, "from " + c.start);
            }
        }
        finally
        {
            Play.DestroyGameObject(bar);
        }
    }

    // A step past the end stops where the thumb still fits: at 90 of 100 with a thumb of 10.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator AnArrowStopsWhereTheThumbStillFits()
    {
        AddArrowBar(85);
        yield return null;
        Device.Touch(0, TouchPhase.Began, kDownArrow.x, kDownArrow.y);
        yield return null;
        yield return null;
        Assert.AreEqual(90f, barValue);
        Device.Touch(0, TouchPhase.Ended, kDownArrow.x, kDownArrow.y);
        yield return null;
    }

    [PlayTest(MaxFrames = 40)]
    public IEnumerator AHeldArrowStepsAtOnceThenRepeatsAfterADelay()
    {
        AddArrowBar(0);
        yield return null;

        Device.Touch(0, TouchPhase.Began, kDownArrow.x, kDownArrow.y);
        yield return null;
        yield return null;
        Assert.AreEqual(10.0f, barValue, "one step at the press");
        int framesBeforeRepeat = (int)(0.25f / Play.frameSeconds) - 2;
        for (int i = 0; i < framesBeforeRepeat; i++)
            yield return null;
        Assert.AreEqual(10.0f, barValue, "no repeat within 250 ms");
        for (int i = 0; i < 12; i++)
            yield return null;
        Assert.GreaterOrEqual(barValue, 40.0f, "then steps every 30 ms, on repaints");
        Assert.AreEqual(0.0f, barValue % 10.0f, 0.001f);

        Device.Touch(0, TouchPhase.Ended, kDownArrow.x, kDownArrow.y);
        yield return null;
        yield return null;
        float released = barValue;
        Device.Touch(0, TouchPhase.Began, kUpArrow.x, kUpArrow.y);
        yield return null;
        yield return null;
        Assert.AreEqual(released - 10.0f, barValue, "the up arrow steps back, a first press again");
        for (int i = 0; i < framesBeforeRepeat; i++)
            yield return null;
        Assert.AreEqual(released - 10.0f, barValue, "and waits its 250 ms again");
        Device.Touch(0, TouchPhase.Ended, kUpArrow.x, kUpArrow.y);
        yield return null;
    }
}
}
