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
            yield return gui.StartCoroutine(Tap(69.5f, 110));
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

    private static GUIStyle Padded(int left, int right, int top, int bottom)
    {
        var style = new GUIStyle();
        style.padding.left = left;
        style.padding.right = right;
        style.padding.top = top;
        style.padding.bottom = bottom;
        return style;
    }

    private sealed class Press
    {
        public string name;
        public Rect r;
        public bool h = true;
        public GUIStyle trough;
        // 0: the test's thumb, 10 wide by its padding; 1 and 2: the built-in skin's horizontal and vertical slider
        // thumbs, 16 by 16 by their fixed sizes.
        public int thumb;
        public float start = 0, end = 100, size = 0, value;
        public Vector2 press;
        public float move;
        public float expected;
    }

    // Where the thumb lies, in both orientations and over both directions of range, found by pressing just inside
    // its hit area (which leaves the value) or beside it (which jumps or pages), and where a press, jump or drag
    // ends up after clamping. Each press and release is used up by the slider.
    [PlayTest(MaxFrames = 120)]
    public IEnumerator TheThumbLiesWhereItsRangeTroughPaddingAndOrientationPutIt()
    {
        MakeStyles();
        // Trough paddings of 8 above and below leave a horizontal thumb 4 high; in 216 points a thumb 16 wide has
        // 2 points a unit over 0..100, and so has one 16 high in a column of 226 padded by 5 at its ends (and 4 at
        // its sides).
        GUIStyle thinTrough = Padded(0, 0, 8, 8), column = Padded(4, 4, 5, 5);
        var wide = new Rect(20, 100, 216, 20);
        var tall = new Rect(300, 100, 20, 226);
        var cases = new[] {
            // 70..86 by 108..112, hit within 70..86 by 104..116.
            new Press { name = "near the top of a thin thumb", r = wide, trough = thinTrough, thumb = 1, value = 25,
                        press = new Vector2(85, 105), expected = 25 },
            new Press { name = "near the bottom of a thin thumb", r = wide, trough = thinTrough, thumb = 1,
                        value = 25, press = new Vector2(85, 114), expected = 25 },
            new Press { name = "a jump past the end", r = kTrough, trough = s_Trough, value = 25,
                        press = new Vector2(228, 110), expected = 100 },
            new Press { name = "a drag past the end", r = kTrough, trough = s_Trough, value = 90,
                        press = new Vector2(205, 110), move = 35, expected = 100 },
            // Drawn at 100, so dragged back by 20 points from there.
            new Press { name = "a drag from beyond the range", r = kTrough, trough = s_Trough, value = 150,
                        press = new Vector2(225, 110), move = -20, expected = 90 },
            // 100..130, the full trough height.
            new Press { name = "on a reversed thumb", r = kTrough, trough = s_Trough, start = 100, end = 0, size = 10,
                        value = 50, press = new Vector2(115, 110), expected = 50 },
            // 304..316 by 155..171.
            new Press { name = "on a vertical thumb", r = tall, h = false, trough = column, thumb = 2, value = 25,
                        press = new Vector2(314, 169), expected = 25 },
            // (155 - 8) / 2.
            new Press { name = "a vertical jump", r = tall, h = false, trough = column, thumb = 2, value = 25,
                        press = new Vector2(310, 255), expected = 73.5f },
            // 185..221.
            new Press { name = "on a reversed vertical thumb", r = tall, h = false, trough = column, thumb = 2,
                        start = 100, end = 0, size = 10, value = 50, press = new Vector2(310, 190), expected = 50 },
            // 205..241: above it a page up.
            new Press { name = "a page above a vertical thumb", r = tall, h = false, trough = column, thumb = 2,
                        size = 10, value = 50, press = new Vector2(310, 150), expected = 41 },
        };
        Press c = null;
        float value = 0;
        bool downUsed = false, upUsed = false;
        GuiScript gui = GuiScript.Add(() =>
        {
            if (c == null)
                return;
            GUIStyle[] thumbs = { s_Thumb, GUI.skin.horizontalSliderThumb, GUI.skin.verticalSliderThumb };
            int id = GUIUtility.GetControlID(FocusType.Passive);
            EventType type = Event.current.type;
            value = GUI.Slider(c.r, value, c.size, c.start, c.end, c.trough, thumbs[c.thumb], c.h, id);
            if (type == EventType.MouseDown)
                downUsed = Event.current.type == EventType.Used;
            if (type == EventType.MouseUp)
                upUsed = Event.current.type == EventType.Used;
        });
        try
        {
            foreach (Press each in cases)
            {
                c = each;
                value = c.value;
                downUsed = upUsed = false;
                yield return null;
                Device.Touch(0, TouchPhase.Began, c.press.x, c.press.y);
                yield return null;
                Vector2 at = c.press;
                if (c.move != 0)
                {
                    at = c.h ? new Vector2(at.x + c.move, at.y) : new Vector2(at.x, at.y + c.move);
                    Device.Touch(0, TouchPhase.Moved, at.x, at.y, c.press.x, c.press.y);
                    yield return null;
                }
                Device.Touch(0, TouchPhase.Ended, at.x, at.y);
                yield return null;
                yield return null;
                Assert.AreEqual(c.expected, value, c.name);
                Assert.IsTrue(downUsed, c.name + ": the press is used");
                Assert.IsTrue(upUsed, c.name + ": the release is used");
            }
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    // Held left of the thumb a scrollbar's trough pages at the press, again 250 ms later and then every 30 ms, each
    // step a change, until the thumb reaches the mouse, which lets go of it; held on the other side of the thumb than
    // where paging began, it waits, and a drag while paging moves nothing.
    [PlayTest(MaxFrames = 120)]
    public IEnumerator HeldPagingKeepsItsTimesAndItsSideAndStopsAtTheMouse()
    {
        float value = 50;
        bool changedWithEachStep = true;
        int hot = -1;
        GuiScript gui = GuiScript.Add(() =>
        {
            MakeStyles();
            int id = GUIUtility.GetControlID(FocusType.Passive);
            float before = value;
            GUI.changed = false;
            value = GUI.Slider(kTrough, value, 10, 0, 100, s_Trough, s_Thumb, true, id);
            if (value != before && !GUI.changed)
                changedWithEachStep = false;
            hot = GUIUtility.hotControl;
        });
        try
        {
            yield return null;
            // The thumb of 50 covers 120 to 150.
            Device.Touch(0, TouchPhase.Began, 40, 110);
            yield return null;
            Assert.AreEqual(41.0f, value);
            var stepFrames = new System.Collections.Generic.List<int>();
            float last = value;
            for (int frame = 1; frame <= 40; frame++)
            {
                yield return null;
                if (value != last)
                    stepFrames.Add(frame);
                last = value;
            }
            // 41, 32, 23, 14, 5: then the thumb covers 30 to 60, under the mouse.
            Assert.AreEqual(5.0f, value);
            Assert.AreEqual(4, stepFrames.Count);
            int delay = Mathf.RoundToInt(0.25f / Play.frameSeconds);
            Assert.GreaterOrEqual(stepFrames[0], delay, "the first repeat after 250 ms");
            Assert.LessOrEqual(stepFrames[0], delay + 1);
            int every = Mathf.CeilToInt(0.03f / Play.frameSeconds);
            for (int i = 1; i < stepFrames.Count; i++)
                Assert.AreEqual(every, stepFrames[i] - stepFrames[i - 1], "then every 30 ms");
            Assert.IsTrue(changedWithEachStep);
            Assert.AreEqual(0, hot, "the thumb under the mouse lets go of it");
            Device.Touch(0, TouchPhase.Ended, 40, 110);
            yield return null;
            yield return null;

            // Right of the thumb a page up; then held left of it, paging waits, and the drag moves nothing.
            Device.Touch(0, TouchPhase.Began, 200, 110);
            yield return null;
            Assert.AreEqual(14.0f, value);
            Device.Touch(0, TouchPhase.Moved, 25, 110, 200, 110);
            for (int frame = 0; frame < 20; frame++)
                yield return null;
            Assert.AreEqual(14.0f, value);
            Device.Touch(0, TouchPhase.Ended, 25, 110);
            yield return null;
            yield return null;

            // A drag that began outside the slider, after its own drag has ended, does not move it.
            Device.Touch(0, TouchPhase.Began, 60, 110);
            yield return null;
            Device.Touch(0, TouchPhase.Moved, 80, 110, 60, 110);
            yield return null;
            Device.Touch(0, TouchPhase.Ended, 80, 110);
            yield return null;
            yield return null;
            Assert.AreEqual(24.0f, value);
            Device.Touch(0, TouchPhase.Began, 150, 140);
            yield return null;
            Device.Touch(0, TouchPhase.Moved, 170, 140, 150, 140);
            yield return null;
            Device.Touch(0, TouchPhase.Ended, 170, 140);
            yield return null;
            Assert.AreEqual(24.0f, value);
        }
        finally
        {
            Play.DestroyGameObject(gui);
        }
    }

    [PlayTest(MaxFrames = 8)]
    public IEnumerator AnEmptyRangeOrAMissingStyleIgnoresPresses()
    {
        float empty = 5;
        float unstyled = 5;
        float untroughed = 5;
        GuiScript gui = GuiScript.Add(() =>
        {
            MakeStyles();
            empty = GUI.HorizontalSlider(kTrough, empty, 5, 5, s_Trough, s_Thumb);
            unstyled = GUI.HorizontalSlider(new Rect(20, 300, 210, 20), unstyled, 0, 100, s_Trough, null);
            untroughed = GUI.HorizontalSlider(new Rect(20, 400, 210, 20), untroughed, 0, 100, null, s_Thumb);
        });
        yield return null;

        yield return gui.StartCoroutine(Tap(200, 110));
        yield return gui.StartCoroutine(Tap(200, 310));
        yield return gui.StartCoroutine(Tap(200, 410));

        Assert.AreEqual(5.0f, empty);
        Assert.AreEqual(5.0f, unstyled);
        Assert.AreEqual(5.0f, untroughed);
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
