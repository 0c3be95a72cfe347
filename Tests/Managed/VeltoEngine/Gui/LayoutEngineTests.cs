using System;
using System.Collections;
using System.Reflection;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// The layout's own entries, groups, scroll groups and wrapped entries, measured and placed directly, with the sizes,
// options and styles that the layout controls would give them.
public class LayoutEngineTests
{
    const BindingFlags Members = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;
    static readonly Assembly Engine = typeof(GUILayoutOption).Assembly;
    static readonly Type EntryType = Engine.GetType("VeltoEngine.GUILayoutEntry");
    static readonly Type GroupType = Engine.GetType("VeltoEngine.GUILayoutGroup");
    static readonly Type ScrollType = Engine.GetType("VeltoEngine.GUIScrollGroup");
    static readonly Type WrapType = Engine.GetType("VeltoEngine.GUIWordWrapSizer");
    static readonly Type KindType = typeof(GUILayoutOption).GetNestedType("Kind", BindingFlags.NonPublic);

    const int FixedWidth = 0;
    const int FixedHeight = 1;
    const int MinWidth = 2;
    const int MaxWidth = 3;
    const int MinHeight = 4;
    const int MaxHeight = 5;
    const int StretchWidth = 6;
    const int StretchHeight = 7;
    const int Reserved = 9;
    const int Spacing = 13;

    static GUILayoutOption Option(int kind, object value)
    {
        return (GUILayoutOption)Activator.CreateInstance(typeof(GUILayoutOption), Members, null,
                                                         new object[] { Enum.ToObject(KindType, kind), value }, null);
    }

    static GUILayoutOption[] Options(params GUILayoutOption[] options)
    {
        return options;
    }

    static object Entry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                        params GUILayoutOption[] options)
    {
        if (options == null || options.Length == 0)
            return Invoke(() => Activator.CreateInstance(EntryType, minWidth, maxWidth, minHeight, maxHeight, style));
        return Invoke(() => Activator.CreateInstance(EntryType, minWidth, maxWidth, minHeight, maxHeight, style,
                                                     options));
    }

    // An entry that does not stretch, with the given margins.
    static object Box(float minWidth, float maxWidth, float minHeight, float maxHeight, RectOffset margin,
                      params GUILayoutOption[] options)
    {
        GUIStyle style = new GUIStyle();
        style.stretchWidth = false;
        style.margin = margin;
        return Entry(minWidth, maxWidth, minHeight, maxHeight, style, options);
    }

    static object Space(float width, float height)
    {
        GUIStyle space = (GUIStyle)typeof(GUILayoutUtility)
                             .GetProperty("spaceStyle", BindingFlags.NonPublic | BindingFlags.Static)
                             .GetValue(null, null);
        return Entry(width, width, height, height, space, null);
    }

    static object Group(Type type, bool vertical, GUIStyle style, GUILayoutOption[] options, params object[] children)
    {
        object group = Activator.CreateInstance(type);
        if (style != null)
            GroupType.GetProperty("style").SetValue(group, style, null);
        Call(group, "ApplyOptions", new object[] { options });
        Set(group, "isVertical", vertical);
        foreach (object child in children)
            Call(group, "Add", child);
        return group;
    }

    static object Vertical(GUIStyle style, GUILayoutOption[] options, params object[] children)
    {
        return Group(GroupType, true, style, options, children);
    }

    static object Horizontal(GUIStyle style, GUILayoutOption[] options, params object[] children)
    {
        return Group(GroupType, false, style, options, children);
    }

    static GUIStyle Padded(int left, int right, int top, int bottom)
    {
        GUIStyle style = new GUIStyle();
        RectOffset padding = style.padding;
        padding.left = left;
        padding.right = right;
        padding.top = top;
        padding.bottom = bottom;
        return style;
    }

    static FieldInfo Field(object target, string name)
    {
        for (Type type = target.GetType(); type != null; type = type.BaseType)
        {
            FieldInfo field = type.GetField(name, Members | BindingFlags.DeclaredOnly);
            if (field != null)
                return field;
        }
        throw new MissingFieldException(target.GetType().Name, name);
    }

    static T Get<T>(object target, string name)
    {
        return (T)Field(target, name).GetValue(target);
    }

    static void Set(object target, string name, object value)
    {
        Field(target, name).SetValue(target, value);
    }

    static object Invoke(Func<object> call)
    {
        try
        {
            return call();
        }
        catch (TargetInvocationException thrown)
        {
            throw thrown.InnerException;
        }
    }

    static object Call(object target, string method, params object[] arguments)
    {
        return Invoke(() => target.GetType().GetMethod(method, Members).Invoke(target, arguments));
    }

    static Rect RectOf(object entry)
    {
        return Get<Rect>(entry, "rect");
    }

    // minWidth, maxWidth, minHeight, maxHeight, stretchWidth, stretchHeight.
    static float[] Sizes(object entry)
    {
        return new float[] { Get<float>(entry, "minWidth"), Get<float>(entry, "maxWidth"),
                             Get<float>(entry, "minHeight"), Get<float>(entry, "maxHeight"),
                             Get<int>(entry, "stretchWidth"), Get<int>(entry, "stretchHeight") };
    }

    static float[] Slice(float[] values, int from, int count)
    {
        float[] part = new float[count];
        Array.Copy(values, from, part, 0, count);
        return part;
    }

    static float[] WidthsOf(object group)
    {
        Call(group, "CalcWidth");
        return new float[] { Get<float>(group, "minWidth"), Get<float>(group, "maxWidth"),
                             Get<int>(group, "stretchWidth") };
    }

    static float[] HeightsOf(object group)
    {
        Call(group, "CalcHeight");
        return new float[] { Get<float>(group, "minHeight"), Get<float>(group, "maxHeight"),
                             Get<int>(group, "stretchHeight") };
    }

    // The margin a group shows its parent.
    static void AssertMargin(int left, int right, int top, int bottom, object group, string what)
    {
        RectOffset m = Get<RectOffset>(group, "m_Margin");
        Assert.AreEqual(new int[] { left, right, top, bottom }, new int[] { m.left, m.right, m.top, m.bottom }, what);
    }

    static void LayOut(object root, float x, float width, float y, float height)
    {
        Call(root, "CalcWidth");
        Call(root, "SetHorizontal", x, width);
        Call(root, "CalcHeight");
        Call(root, "SetVertical", y, height);
    }

    // Each option kind on an entry 10-20 wide and 30-40 high whose style stretches both ways: sizes and stretch
    // weights afterwards. A minimum never resets the stretch; a maximum or a fixed size does.
    [Test]
    public void EachOptionKindSetsItsSizeAndStretch()
    {
        var cases = new[] {
            new { options = (GUILayoutOption[])null, expected = new float[] { 10, 20, 30, 40, 1, 1 } },
            new { options = Options(Option(FixedWidth, 50f)), expected = new float[] { 50, 50, 30, 40, 0, 1 } },
            new { options = Options(Option(FixedHeight, 60f)), expected = new float[] { 10, 20, 60, 60, 1, 0 } },
            new { options = Options(Option(MinWidth, 25f)), expected = new float[] { 25, 25, 30, 40, 1, 1 } },
            new { options = Options(Option(MaxWidth, 5f)), expected = new float[] { 5, 5, 30, 40, 0, 1 } },
            new { options = Options(Option(MinHeight, 45f)), expected = new float[] { 10, 20, 45, 45, 1, 1 } },
            new { options = Options(Option(MaxHeight, 25f)), expected = new float[] { 10, 20, 25, 25, 1, 0 } },
            new { options = Options(Option(StretchWidth, 3)), expected = new float[] { 10, 20, 30, 40, 3, 1 } },
            new { options = Options(Option(StretchHeight, 4)), expected = new float[] { 10, 20, 30, 40, 1, 4 } },
            new { options = Options(Option(Reserved, "any"), Option(Spacing, 7)),
                  expected = new float[] { 10, 20, 30, 40, 1, 1 } },
            new { options = Options(Option(MaxWidth, 50f), Option(MinWidth, 80f)),
                  expected = new float[] { 80, 80, 30, 40, 0, 1 } },
            new { options = Options(Option(MinWidth, 80f), Option(MaxWidth, 50f)),
                  expected = new float[] { 50, 50, 30, 40, 0, 1 } },
        };
        GUIStyle stretching = new GUIStyle();
        stretching.stretchHeight = true;
        for (int i = 0; i < cases.Length; ++i)
            Assert.AreEqual(cases[i].expected, Sizes(Entry(10, 20, 30, 40, stretching, cases[i].options)), "case " + i);

        // A maximum below the minimum given at construction is raised to it once the options are applied; an unset
        // maximum stays unset.
        Assert.AreEqual(new float[] { 30, 30, 50, 50, 1, 1 },
                        Sizes(Entry(30, 20, 50, 40, stretching, Options(Option(StretchWidth, 1)))));
        Assert.AreEqual(new float[] { 30, 0, 50, 0, 1, 1 },
                        Sizes(Entry(30, 0, 50, 0, stretching, Options(Option(StretchWidth, 1)))));

        // A value of the wrong type is refused, after the options before it took effect.
        object entry = Entry(10, 20, 30, 40, stretching);
        Assert.Throws<InvalidCastException>(
            () => Call(entry, "ApplyOptions",
                       new object[] { Options(Option(FixedWidth, 50f), Option(MinHeight, 45)) }));
        Assert.AreEqual(new float[] { 50, 50, 30, 40, 0, 1 }, Sizes(entry));
    }

    // The style's stretch flags give an entry its weights, unless the style fixes that size; without a style an
    // entry has the empty style.
    [Test]
    public void AnEntryStretchesAsItsStyleSays()
    {
        GUIStyle wide = new GUIStyle();
        wide.stretchHeight = true;
        wide.fixedHeight = 30;
        Assert.AreEqual(new float[] { 1, 0 }, StretchOf(Entry(0, 0, 0, 0, wide)), "a fixed height does not stretch");
        GUIStyle flat = new GUIStyle();
        Assert.AreEqual(new float[] { 1, 0 }, StretchOf(Entry(0, 0, 0, 0, flat)), "only across by default");
        flat.stretchWidth = false;
        Assert.AreEqual(new float[] { 0, 0 }, StretchOf(Entry(0, 0, 0, 0, flat)));
        Assert.AreSame(GUIStyle.none, EntryType.GetProperty("style").GetValue(Entry(0, 0, 0, 0, null), null));
    }

    static float[] StretchOf(object entry)
    {
        return new float[] { Get<int>(entry, "stretchWidth"), Get<int>(entry, "stretchHeight") };
    }

    // A fixed width in the style stops an entry stretching across and makes a group exactly that wide, whatever its
    // children and options say; its height still follows its children.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AFixedWidthInTheStyleStopsTheStretchAndSizesTheGroup()
    {
        return GUIMatrixTests.RunInPass(() => {
            GUIStyle bar = GUI.skin.verticalScrollbar;
            Assert.AreEqual(new object[] { 14f, 0f, false }, new object[] { bar.fixedWidth, bar.fixedHeight,
                                                                            bar.stretchWidth });
            bar.stretchWidth = true;
            try
            {
                Assert.AreEqual(new float[] { 0, 1 }, StretchOf(Entry(0, 0, 0, 0, bar)));
            }
            finally
            {
                bar.stretchWidth = false;
            }
            object group = Vertical(bar, Options(Option(MinWidth, 100f)), Box(50, 100, 20, 30, new RectOffset()),
                                    Box(30, 200, 10, 10, new RectOffset()));
            Assert.AreEqual(new float[] { 14, 14, 0 }, WidthsOf(group));
            Assert.AreEqual(new float[] { 30, 40, 1 + 1 }, HeightsOf(group), "its own weight and its style's");
        });
    }

    // A group takes the width and height options and the spacing option, and its style's margin as its own.
    [Test]
    public void AGroupTakesItsOptionsAndItsStylesMargin()
    {
        object widthGiven = Vertical(null, Options(Option(MaxWidth, 50f)));
        Assert.IsTrue(Get<bool>(widthGiven, "widthOptionGiven"));
        Assert.IsFalse(Get<bool>(widthGiven, "heightOptionGiven"));
        object heightGiven = Vertical(null, Options(Option(MaxHeight, 50f), Option(Spacing, 6)));
        Assert.IsTrue(Get<bool>(heightGiven, "heightOptionGiven"));
        Assert.AreEqual(6.0f, Get<float>(heightGiven, "spacing"));
        GUIStyle style = new GUIStyle();
        style.margin = new RectOffset(1, 2, 3, 4);
        AssertMargin(1, 2, 3, 4, Vertical(style, null), "the style's margin");
    }

    // Across a vertical group the children's widths count with their margins, the smallest outer margins on each
    // side go to the group's own margin (no style) or merge with its padding (a style, or a height option).
    [Test]
    public void AVerticalGroupIsAsWideAsItsWidestChildWithItsMargins()
    {
        Func<object[]> children = () => new object[] {
            Box(50, 100, 10, 10, new RectOffset(4, 6, 0, 0), Option(StretchWidth, 1)),
            Space(500, 10),
            Box(30, 200, 10, 10, new RectOffset(2, 8, 0, 0), Option(StretchWidth, 2)),
        };
        // Children 50 + 10 and 30 + 10 at least, 100 + 10 and 200 + 10 at most, less the outer margins 2 and 6; the
        // space's own width counts for nothing across. The group's own weight and its style's flag add up.
        object plain = Vertical(null, null, children());
        Assert.AreEqual(new float[] { 52, 202, 1 + 3 + 1 }, WidthsOf(plain));
        AssertMargin(2, 6, 0, 0, plain, "handed on");

        object padded = Vertical(Padded(1, 1, 0, 0), null, children());
        Assert.AreEqual(new float[] { 52 + 2 + 6, 202 + 2 + 6, 1 + 3 + 1 }, WidthsOf(padded));
        AssertMargin(0, 0, 0, 0, padded, "a styled group keeps its style's margin");

        object heightOption = Vertical(null, Options(Option(FixedHeight, 40f)), children());
        Assert.AreEqual(new float[] { 60, 210, 1 + 3 + 1 }, WidthsOf(heightOption));
        AssertMargin(0, 0, 0, 0, heightOption, "taken in with a height option");
        object widthOption = Vertical(null, Options(Option(MinWidth, 100f)), children());
        Assert.AreEqual(new float[] { 100, 100, 0 }, WidthsOf(widthOption),
                        "a minimum option raises the unset maximum, which stops the stretch");
        AssertMargin(2, 6, 0, 0, widthOption, "handed on with a width option");

        Assert.AreEqual(new float[] { 52, 52, 0 },
                        WidthsOf(Vertical(null, Options(Option(MaxWidth, 40f), Option(StretchWidth, 1)), children())),
                        "a maximum stops the stretch and grows to the minimum");
        // Without children a group is as big as its padding, whatever else it is told.
        GUIStyle empty = Padded(3, 4, 5, 7);
        empty.fixedHeight = 90;
        object none = Vertical(empty, Options(Option(FixedWidth, 60f)));
        Assert.AreEqual(new float[] { 7, 7, 0 }, WidthsOf(none));
        Assert.AreEqual(new float[] { 12, 12, 0 }, HeightsOf(none));
    }

    // Along a horizontal group the children's widths add up with the spacing and the larger margin between
    // neighbours; a space adds only its own width.
    [Test]
    public void AHorizontalGroupAddsUpItsChildrenWithCollapsedMarginsAndSpacing()
    {
        object group = Horizontal(null, Options(Option(Spacing, 5)), Box(50, 100, 10, 10, new RectOffset(4, 6, 0, 0)),
                                  Space(10, 20), Box(30, 60, 10, 10, new RectOffset(8, 3, 0, 0)),
                                  Box(20, 20, 10, 10, new RectOffset(2, 9, 0, 0)));
        // 50 + 10 + (8 + 30) + (3 + 20) and the spacing twice, between the three that are not spaces; the most
        // 100 + 10 + (8 + 60) + (3 + 20). The weight is the style's.
        Assert.AreEqual(new float[] { 50 + 10 + 38 + 23 + 10, 100 + 10 + 68 + 23 + 10, 1 + 1 }, WidthsOf(group));
        AssertMargin(4, 9, 0, 0, group, "the outer margins of the first and the last child");

        object spaces = Horizontal(null, Options(Option(Spacing, 5)), Space(10, 10), Space(5, 5));
        Assert.AreEqual(new float[] { 10, 10, 1 + 1 }, WidthsOf(spaces), "the spacing is taken off once");

        // Across, the tallest child counts without its margins, and the smallest outer margins go on.
        Func<object[]> children = () => new object[] {
            Box(10, 10, 10, 30, new RectOffset(0, 0, 2, 3)),
            Box(10, 10, 25, 25, new RectOffset(0, 0, 7, 1)),
        };
        object plain = Horizontal(null, null, children());
        Assert.AreEqual(new float[] { 25, 30, 0 }, HeightsOf(plain));
        AssertMargin(0, 0, 2, 1, plain, "handed on");
        object widthOption = Horizontal(null, Options(Option(FixedWidth, 40f)), children());
        Assert.AreEqual(new float[] { 28, 33, 0 }, HeightsOf(widthOption), "taken in with a width option");
        AssertMargin(0, 0, 0, 0, widthOption, "kept");
        object heightOption = Horizontal(null, Options(Option(MinHeight, 20f)), children());
        Assert.AreEqual(new float[] { 25, 25, 0 }, HeightsOf(heightOption));
        AssertMargin(0, 0, 2, 1, heightOption, "handed on with a height option");
    }

    // Down a vertical group the children's heights add up with the spacing and collapsed margins, and the stretch
    // follows the children and the style's vertical flag; a fixed height in the style wins.
    [Test]
    public void AVerticalGroupAddsUpItsChildrensHeights()
    {
        Func<object[]> children = () => new object[] {
            Box(10, 10, 10, 30, new RectOffset(0, 0, 2, 9), Option(StretchHeight, 2)),
            Space(5, 5),
            Box(10, 10, 25, 25, new RectOffset(0, 0, 7, 1), Option(StretchHeight, 1)),
        };
        object plain = Vertical(null, Options(Option(Spacing, 4)), children());
        // 10 + 5 + (9 + 25) and the spacing once; the most 30 + 5 + (9 + 25).
        Assert.AreEqual(new float[] { 10 + 5 + 34 + 4, 30 + 5 + 34 + 4, 3 }, HeightsOf(plain));
        AssertMargin(0, 0, 2, 1, plain, "the first child's top and the last one's bottom");

        GUIStyle tall = Padded(0, 0, 1, 0);
        tall.stretchHeight = true;
        tall.stretchWidth = false;
        object styled = Vertical(tall, null, children());
        Assert.AreEqual(new float[] { 2 + 10 + 5 + 34 + 1, 2 + 30 + 5 + 34 + 1, 1 + 3 + 1 }, HeightsOf(styled));
        tall.fixedHeight = 33;
        Assert.AreEqual(new float[] { 33, 33, 0 }, HeightsOf(Vertical(tall, null, children())));
    }

    // Along a horizontal group every child goes the same fraction of the way from its smallest to its largest
    // width; room beyond all the largest goes to the stretching ones by weight. Positions and widths are rounded.
    [Test]
    public void AHorizontalGroupSharesItsWidthByFractionThenByWeight()
    {
        // Two entries of 50 to 100 each, of weights 1 and 0.
        Func<object> pair = () => Horizontal(null, null,
                                             Box(50, 100, 10, 10, new RectOffset(), Option(StretchWidth, 1)),
                                             Box(50, 100, 10, 10, new RectOffset()));
        object wide = pair();
        LayOut(wide, 0, 300, 0, 10);
        Assert.AreEqual(new Rect(0, 0, 200, 10), RectOf(Get<IList>(wide, "entries")[0]));
        Assert.AreEqual(new Rect(200, 0, 100, 10), RectOf(Get<IList>(wide, "entries")[1]));
        object narrow = pair();
        LayOut(narrow, 0, 150, 0, 10);
        Assert.AreEqual(new Rect(75, 0, 75, 10), RectOf(Get<IList>(narrow, "entries")[1]));

        // A padded group with spacing 4: the first child's left margin 6 and the last one's right margin 7 merge
        // with the padding 3 and 2; between the children the larger margin, and a space between them that has
        // none. The children want 47 to 87 in all, and the second one stretches with weight 2.
        Func<object> row = () =>
            Horizontal(Padded(3, 2, 0, 0), Options(Option(Spacing, 4)), Box(20, 40, 10, 10, new RectOffset(6, 4, 0, 0)),
                       Space(8, 8), Box(10, 30, 10, 10, new RectOffset(5, 7, 0, 0), Option(StretchWidth, 2)));
        var cases = new[] {
            // 120 leave 99 for the children: all at their largest, 12 to the stretching one.
            new { width = 120f, expected = new[] { new Rect(16, 0, 40, 10), new Rect(60, 0, 8, 8),
                                                   new Rect(77, 0, 42, 10) } },
            // 81 leave 60: 0.325 of the way, 26.5 and 16.5 wide, rounded to the even neighbour.
            new { width = 81f, expected = new[] { new Rect(16, 0, 26, 10), new Rect(46, 0, 8, 8),
                                                  new Rect(64, 0, 16, 10) } },
        };
        foreach (var test in cases)
        {
            object group = row();
            LayOut(group, 10, test.width, 0, 10);
            IList placed = Get<IList>(group, "entries");
            for (int i = 0; i < placed.Count; ++i)
                Assert.AreEqual(test.expected[i], RectOf(placed[i]), test.width + " wide, child " + i);
        }
    }

    // The same down a vertical group, with top and bottom margins.
    [Test]
    public void AVerticalGroupSharesItsHeightByFractionThenByWeight()
    {
        Func<object> column = () =>
            Vertical(Padded(0, 0, 3, 2), Options(Option(Spacing, 4)),
                     Box(10, 10, 20, 40, new RectOffset(0, 0, 6, 4)), Space(8, 8),
                     Box(10, 10, 10, 30, new RectOffset(0, 0, 5, 7), Option(StretchHeight, 2)));
        var cases = new[] {
            new { height = 120f, expected = new[] { 16f, 40f, 60f, 8f, 77f, 42f } },
            new { height = 81f, expected = new[] { 16f, 26f, 46f, 8f, 64f, 16f } },
        };
        foreach (var test in cases)
        {
            object group = column();
            LayOut(group, 0, 100, 10, test.height);
            IList placed = Get<IList>(group, "entries");
            for (int i = 0; i < placed.Count; ++i)
            {
                Assert.AreEqual(test.expected[2 * i], RectOf(placed[i]).y, test.height + " high, child " + i + " y");
                Assert.AreEqual(test.expected[2 * i + 1], RectOf(placed[i]).height,
                                test.height + " high, child " + i + " height");
            }
        }
    }

    // Across its direction a group gives every child its whole extent less the margins (merged with a style's
    // padding), clamped to the child's own sizes unless it stretches; a group that resets its coordinates places
    // its children from 0.
    [Test]
    public void ChildrenAcrossAGroupTakeItsExtentLessTheirMargins()
    {
        Func<object[]> children = () => new object[] {
            Box(20, 50, 20, 50, new RectOffset(2, 7, 2, 7)),
            Box(20, 60, 20, 60, new RectOffset(8, 4, 8, 4), Option(StretchWidth, 1), Option(StretchHeight, 1)),
        };
        object styled = Vertical(Padded(5, 3, 0, 0), null, children());
        LayOut(styled, 10, 100, 0, 200);
        IList placed = Get<IList>(styled, "entries");
        Assert.AreEqual(15.0f, RectOf(placed[0]).x);
        Assert.AreEqual(50.0f, RectOf(placed[0]).width, "clamped to its largest");
        Assert.AreEqual(new float[] { 18, 100 - 4 - 8 }, XAndWidth(placed[1]), "a stretching one is not clamped");

        object plain = Vertical(null, null, children());
        LayOut(plain, 10, 100, 0, 200);
        placed = Get<IList>(plain, "entries");
        // The group's margins 2 and 4 were handed on: the children reach out into them.
        Assert.AreEqual(new float[] { 10, 50 }, XAndWidth(placed[0]));
        Assert.AreEqual(new float[] { 16, 106 - 12 }, XAndWidth(placed[1]));

        object across = Horizontal(Padded(0, 0, 5, 3), null, children());
        LayOut(across, 0, 300, 10, 100);
        placed = Get<IList>(across, "entries");
        Assert.AreEqual(new float[] { 15, 50 }, YAndHeight(placed[0]));
        Assert.AreEqual(new float[] { 18, 100 - 4 - 8 }, YAndHeight(placed[1]));
        object plainAcross = Horizontal(null, null, children());
        LayOut(plainAcross, 0, 300, 10, 100);
        Assert.AreEqual(new float[] { 16, 106 - 12 }, YAndHeight(Get<IList>(plainAcross, "entries")[1]));

        object reset = Vertical(null, null, Box(20, 50, 20, 50, new RectOffset()));
        Set(reset, "resetCoords", true);
        LayOut(reset, 30, 100, 40, 100);
        Assert.AreEqual(new Rect(0, 0, 50, 50), RectOf(Get<IList>(reset, "entries")[0]));
        Assert.AreEqual(new Rect(30, 40, 100, 100), RectOf(reset), "the group itself keeps its place");
    }

    static float[] XAndWidth(object entry)
    {
        return new float[] { RectOf(entry).x, RectOf(entry).width };
    }

    static float[] YAndHeight(object entry)
    {
        return new float[] { RectOf(entry).y, RectOf(entry).height };
    }

    // The skin's vertical scrollbar is 14 wide with a left margin of 1; the horizontal one here 12 high with a top
    // margin of 3.
    static object ScrollGroup(GUILayoutOption[] options, params object[] children)
    {
        object group = Group(ScrollType, true, null, options, children);
        GUIStyle horizontal = new GUIStyle();
        horizontal.fixedHeight = 12;
        horizontal.margin = new RectOffset(0, 0, 3, 0);
        GUIStyle vertical = GUI.skin.verticalScrollbar;
        Assert.AreEqual(new float[] { 14, 1 }, new float[] { vertical.fixedWidth, vertical.margin.left });
        Set(group, "horizontalScrollbar", horizontal);
        Set(group, "verticalScrollbar", vertical);
        return group;
    }

    // A scroll group asks for at most 32 points unless an option says otherwise, lays out content that does not fit
    // at the content's size, and reserves room for the scrollbars it needs.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AScrollGroupLaysItsContentOutAtTheContentsSize()
    {
        return GUIMatrixTests.RunInPass(LayOutScrollGroups);
    }

    static void LayOutScrollGroups()
    {
        object content = Box(400, 600, 300, 300, new RectOffset(), Option(StretchWidth, 1));
        object view = ScrollGroup(null, content);
        Assert.AreEqual(new float[] { 32, 600, 3 }, WidthsOf(view), "its own weight, the content's and the style's");
        Assert.AreEqual(new float[] { 400, 600 }, new float[] { Get<float>(view, "calcMinWidth"),
                                                                Get<float>(view, "calcMaxWidth") });
        Call(view, "SetHorizontal", 5f, 200f);
        Assert.IsTrue(Get<bool>(view, "needsHorizontalScrollbar"));
        Assert.AreEqual(400.0f, Get<float>(view, "clientWidth"));
        Assert.AreEqual(new Rect(5, 0, 200, 0), RectOf(view));
        Assert.AreEqual(new float[] { 5, 400 }, XAndWidth(content), "the content is as wide as it needs");
        // The horizontal scrollbar's 12 and its top margin 3 join the heights.
        Assert.AreEqual(new float[] { 32, 315, 0 }, HeightsOf(view));
        Assert.AreEqual(300.0f, Get<float>(view, "calcMinHeight"));
        Call(view, "SetVertical", 7f, 100f);
        Assert.AreEqual(300.0f, Get<float>(view, "clientHeight"));
        Assert.AreEqual(new Rect(5, 7, 200, 100), RectOf(view));
        Assert.AreEqual(new float[] { 7, 300 }, YAndHeight(content));
        Call(view, "SetHorizontal", 5f, 700f);
        Assert.IsFalse(Get<bool>(view, "needsHorizontalScrollbar"), "wide enough again");
        Assert.AreEqual(700.0f, Get<float>(view, "clientWidth"));

        // Content that fits across but is too tall: it is laid out again beside the vertical scrollbar, though not
        // narrower than its smallest width; a content that fits fills the view.
        object narrowing = Box(150, 600, 300, 300, new RectOffset(), Option(StretchWidth, 1));
        object tall = ScrollGroup(null, narrowing);
        LayOut(tall, 0, 200, 0, 100);
        Assert.AreEqual(200.0f - 14 - 1, RectOf(narrowing).width);
        Assert.AreEqual(200.0f, RectOf(tall).width);
        object wideContent = Box(195, 600, 300, 300, new RectOffset(), Option(StretchWidth, 1));
        object raised = ScrollGroup(null, wideContent);
        LayOut(raised, 0, 200, 0, 100);
        Assert.AreEqual(195.0f, RectOf(wideContent).width);
        Assert.IsFalse(Get<bool>(raised, "needsHorizontalScrollbar"));
        object fitting = Box(150, 150, 50, 80, new RectOffset(), Option(StretchHeight, 1));
        object roomy = ScrollGroup(null, fitting);
        LayOut(roomy, 0, 200, 0, 400);
        Assert.AreEqual(new float[] { 0, 400 }, YAndHeight(fitting));
        Assert.AreEqual(400.0f, Get<float>(roomy, "clientHeight"));
        Assert.AreEqual(new float[] { 50, 80 }, new float[] { Get<float>(roomy, "minHeight"),
                                                              Get<float>(roomy, "maxHeight") });

        // Too wide but short enough: the horizontal scrollbar's room comes off the height.
        object low = ScrollGroup(null, Box(400, 400, 30, 30, new RectOffset()));
        LayOut(low, 0, 200, 0, 100);
        Assert.AreEqual(new float[] { 100, 85 }, new float[] { RectOf(low).height, Get<float>(low, "clientHeight") });

        // An always shown vertical scrollbar takes its width and left margin off the content.
        object beside = Box(10, 600, 30, 30, new RectOffset(), Option(StretchWidth, 1));
        object shown = ScrollGroup(null, beside);
        Set(shown, "needsVerticalScrollbar", true);
        LayOut(shown, 0, 200, 0, 100);
        Assert.AreEqual(185.0f, Get<float>(shown, "clientWidth"));

        // Options fix the view's own size and stop it stretching.
        object fixedView = ScrollGroup(
            Options(Option(FixedWidth, 150f), Option(MinHeight, 90f), Option(MaxHeight, 95f)),
            Box(400, 600, 300, 300, new RectOffset(), Option(StretchWidth, 1), Option(StretchHeight, 1)));
        Assert.AreEqual(new float[] { 150, 150, 0 }, WidthsOf(fixedView));
        Assert.AreEqual(new float[] { 90, 95, 0 }, HeightsOf(fixedView));
        object beyond = ScrollGroup(Options(Option(FixedWidth, 500f)), Box(400, 400, 30, 30, new RectOffset()));
        WidthsOf(beyond);
        Assert.AreEqual(400.0f, Get<float>(beyond, "calcMinWidth"), "the content's own size, not the option's");
    }

    // A wrapped entry asks its style for its widths and measures its height at the width it was given, unless
    // options fixed them. It keeps its own copy of the content.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AWrappedEntryIsAsTallAsItsTextAtItsPlacedWidth()
    {
        const string words = "a text long enough to wrap over several lines";
        return GUIMatrixTests.RunInPass(() => {
            GUIStyle style = new GUIStyle();
            style.wordWrap = true;
            float min;
            float max;
            style.CalcMinMaxWidth(new GUIContent(words), out min, out max);
            float tall = style.CalcHeight(new GUIContent(words), 100);
            Assert.Greater(max, 100.0f);
            Assert.Greater(tall, style.CalcHeight(new GUIContent(words), max), "wrapped at 100");
            Func<GUILayoutOption[], object> placed = options => {
                GUIContent content = new GUIContent(words);
                object sizer = Invoke(() => Activator.CreateInstance(WrapType, style, content, options));
                content.text = "x";
                LayOut(Vertical(null, null, sizer), 0, 100, 0, 1000);
                return sizer;
            };

            object free = placed(null);
            Assert.AreEqual(new float[] { min, max, tall, tall }, Slice(Sizes(free), 0, 4), "measured on its own copy");
            Assert.AreEqual(new float[] { 0, tall }, YAndHeight(free));
            object narrowest = placed(Options(Option(MaxWidth, 250f), Option(MinHeight, 9f)));
            Assert.AreEqual(new float[] { min, 250, 9, 9 }, Slice(Sizes(narrowest), 0, 4),
                            "an unset width from the style; a minimum height raises the maximum and both stand");
            Assert.AreEqual(new float[] { tall, 5 }, Slice(Sizes(placed(Options(Option(MaxHeight, 5f)))), 2, 2),
                            "only the maximum was fixed");

            // In a scroll view too short for it, the text is measured again beside the vertical scrollbar.
            const string many = words + " " + words + " " + words + " " + words;
            object inView = Invoke(() => Activator.CreateInstance(WrapType, style, new GUIContent(many), null));
            object view = ScrollGroup(null, inView);
            LayOut(view, 0, 100, 0, 20);
            float beside = style.CalcHeight(new GUIContent(many), 100 - 14 - 1);
            Assert.Greater(beside, style.CalcHeight(new GUIContent(many), 100), "narrower, taller");
            Assert.AreEqual(beside, Get<float>(view, "clientHeight"));
        });
    }

    // Past its last child a group refuses to hand out more, naming the cursor, the child count and the event.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AGroupRefusesToHandOutMoreThanItHas()
    {
        return GUIMatrixTests.RunInPass(() => {
            object group = Vertical(null, null, Box(1, 1, 1, 1, new RectOffset()));
            Call(group, "GetNext");
            Assert.AreEqual(1, GroupType.GetProperty("cursor", Members).GetValue(group, null));
            var refused = Assert.Throws<ArgumentException>(() => Call(group, "GetNext"));
            StringAssert.IsMatch("1.*1.*Layout", refused.Message.Replace("\n", " "));
            Assert.AreEqual(1, GroupType.GetProperty("cursor", Members).GetValue(group, null), "nothing advanced");
            Call(group, "Add", Box(1, 1, 1, 1, new RectOffset()));
            refused = Assert.Throws<ArgumentException>(() => { Call(group, "GetNext"); Call(group, "GetNext"); });
            StringAssert.IsMatch("2.*2.*Layout", refused.Message.Replace("\n", " "));
        });
    }

    // The debug text names the style, the class, the placed edges and the sizes, with a mark for each stretching
    // direction; a group's children follow it, indented four further.
    [Test]
    public void TheDebugTextShowsEachEntryAndIndentsTheChildren()
    {
        GUIStyle named = new GUIStyle();
        named.name = "cell";
        object entry = Entry(10, 20, 30, 40, named, Options(Option(StretchHeight, 1)));
        Set(entry, "rect", new Rect(1, 2, 3, 4));
        Assert.AreEqual("GUILayoutEntry-cell (x:1-4, y:2-6)   -   W: 10-20+, H: 30-40+", entry.ToString());
        object group = Vertical(null, null, entry);
        string[] lines = group.ToString().Split('\n');
        Assert.AreEqual(3, lines.Length);
        StringAssert.StartsWith("GUILayoutGroup-", lines[0]);
        Assert.AreEqual("    GUILayoutEntry-cell (x:1-4, y:2-6)   -   W: 10-20+, H: 30-40+", lines[1]);
        Assert.AreEqual("}", lines[2]);
        object outer = Vertical(null, null, group);
        string[] nested = outer.ToString().Split('\n');
        Assert.AreEqual("        GUILayoutEntry-cell (x:1-4, y:2-6)   -   W: 10-20+, H: 30-40+", nested[2]);
        Assert.AreEqual("    }", nested[3]);
        FieldInfo indent = EntryType.GetField("indent", BindingFlags.NonPublic | BindingFlags.Static);
        Assert.AreEqual(0, (int)indent.GetValue(null), "back at the start");
    }
}
}
