using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// The table layout over widgets of different sizes, and the colour setter.
public class LayoutTests
{
    static UITableLayout NewTable(string name)
    {
        return new GameObject(name).AddComponent<UITableLayout>();
    }

    static Transform AddCell(UITableLayout table, string name, float width, float height)
    {
        var cell = new GameObject(name);
        cell.transform.parent = table.transform;
        cell.transform.localScale = new Vector3(width, height, 1f);
        cell.AddComponent<TestQuad>();
        return cell.transform;
    }

    static string Centres(UITableLayout table)
    {
        var parts = new List<string>();
        for (int i = 0; i < table.transform.childCount; ++i)
        {
            Transform child = table.transform.GetChild(i);
            parts.Add(child.name + " " + child.localPosition.x + "," + child.localPosition.y);
        }
        return string.Join("; ", parts.ToArray());
    }

    // Short cells are centred on the tall one in both directions: growing upwards, their bottoms sit half the
    // missing height above the row's bottom, not below it. A cell whose widget is pinned at its corner is measured
    // as it lies: its row and column reach round its widget and its origin both.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator CellsLineUpByColumnAndRowInBothDirections()
    {
        UITableLayout down = NewTable("Down");
        UITableLayout up = NewTable("Up");
        up.growth = UITableLayout.Growth.Upwards;
        foreach (UITableLayout table in new[] { down, up })
        {
            AddCell(table, "a", 10f, 20f);
            AddCell(table, "b", 10f, 40f);
            AddCell(table, "c", 10f, 20f);
        }
        UITableLayout padded = NewTable("Padded");
        padded.columns = 2;
        padded.cellPadding = new Vector2(4f, 2f);
        for (int i = 0; i < 5; ++i)
            AddCell(padded, "p" + i, 10f, 10f);
        UITableLayout sorted = NewTable("Sorted");
        sorted.sortByName = true;
        foreach (string name in new[] { "b", "a", "c" })
            AddCell(sorted, name, 10f, 10f);
        AddCell(sorted, "hidden", 10f, 10f).gameObject.SetActive(false);
        UITableLayout column = NewTable("Column");
        column.columns = 1;
        AddCell(column, "wide", 20f, 10f);
        AddCell(column, "narrow", 10f, 10f);
        UITableLayout pinnedDown = NewTable("PinnedDown");
        UITableLayout pinnedUp = NewTable("PinnedUp");
        pinnedUp.growth = UITableLayout.Growth.Upwards;
        foreach (UITableLayout table in new[] { pinnedDown, pinnedUp })
        {
            AddCell(table, "corner", 10f, 20f).GetComponent<TestQuad>().pivot = UIWidget.PivotPoint.PinTopLeft;
            AddCell(table, "centred", 10f, 10f);
        }
        UITableLayout rising = NewTable("Rising");
        rising.growth = UITableLayout.Growth.Upwards;
        rising.columns = 2;
        AddCell(rising, "w", 20f, 20f);
        AddCell(rising, "a", 10f, 10f);
        AddCell(rising, "n", 10f, 10f);
        AddCell(rising, "b", 10f, 10f);
        yield return null;

        Assert.AreEqual("a 5,-20; b 15,-20; c 25,-20", Centres(down), "tops at -10, 0, -10");
        Assert.AreEqual("a 5,20; b 15,20; c 25,20", Centres(up), "bottoms at 10, 0, 10");
        Assert.AreEqual("p0 9,-7; p1 27,-7; p2 9,-21; p3 27,-21; p4 9,-35", Centres(padded));
        Assert.AreEqual("b 15,-5; a 5,-5; c 25,-5; hidden 0,0", Centres(sorted), "by name, the inactive left out");
        Assert.AreEqual("wide 10,-5; narrow 10,-15", Centres(column), "a column's cells share their centre line");
        Assert.AreEqual("corner 0,-2.5; centred 15,-12.5", Centres(pinnedDown), "the row reaches up to the origin");
        Assert.AreEqual("corner 0,22.5; centred 15,12.5", Centres(pinnedUp));
        Assert.AreEqual("w 10,10; a 25,10; n 10,25; b 25,25", Centres(rising), "past the widest and the tallest cell");
    }

    // A layout asked for before the start waits for it; a scale tween under the table asks for one each frame.
    [PlayTest(MaxFrames = 14)]
    public IEnumerator RequestsWaitForTheStartAndScaleTweensRelayoutEachFrame()
    {
        UITableLayout table = NewTable("Table");
        Transform first = AddCell(table, "a", 10f, 10f);
        Transform second = AddCell(table, "b", 10f, 10f);
        first.localPosition = new Vector3(50f, 50f, 3f);
        table.Reposition();
        Assert.IsTrue(table.layoutRequested);
        Assert.AreEqual(new Vector3(50f, 50f, 3f), first.localPosition);
        int layouts = 0;
        table.repositionedHandler = () => ++layouts;
        yield return null;
        Assert.AreEqual(0f, (first.localPosition - new Vector3(5f, -5f, 3f)).magnitude, 1e-4f,
                        "laid out at start, z kept");
        yield return null;
        int settled = layouts;
        yield return null;
        Assert.AreEqual(settled, layouts, "no layout while nobody asks for one");

        UIScaleTween grow = UIScaleTween.Begin(first.gameObject, 0.1f, new Vector3(20f, 10f, 1f));
        grow.relayoutTable = true;
        yield return null;
        yield return null;
        yield return null;
        Assert.That(layouts - settled, Is.InRange(2, 3), "one layout a frame while it runs");
        while (grow.enabled)
            yield return null;
        yield return null;
        Assert.AreEqual(25f, second.localPosition.x, 1e-4f, "the wider first column pushes the second");
    }

    // Laid out below a clipping panel, a table that keeps its content inside moves up into the window (its cells
    // reach 30 units down, the window 20); one that does not stays where it was.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ATableKeptInItsPanelMovesIntoTheWindow()
    {
        var window = new GameObject("Window");
        UIPanelClip panel = window.AddComponent<UIPanelClip>();
        panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        panel.clipRect = new Vector4(0f, 0f, 40f, 40f);
        UITableLayout kept = NewTable("Kept");
        kept.keepInPanel = true;
        UITableLayout loose = NewTable("Loose");
        foreach (UITableLayout table in new[] { kept, loose })
        {
            table.transform.parent = window.transform;
            AddCell(table, "a", 10f, 30f);
            AddCell(table, "b", 10f, 10f);
        }
        int layouts = 0;
        kept.repositionedHandler = () => ++layouts;
        yield return null;
        Assert.AreEqual(new Vector3(0f, 10f, 0f), kept.transform.localPosition);
        Assert.AreEqual(Vector3.zero, loose.transform.localPosition);
        Assert.AreEqual(1, layouts, "told after the constraint");
        Object.Destroy(window);
    }

    // In a scroll view a kept table has the view's bar show each new layout and its contents moved into the window at
    // once, with no spring. Each layout takes the children as they are then; the list asked for between layouts is the
    // last layout's. A table with no cells still tells its listener.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ATableInAScrollViewKeepsItsBarAndItsContentsInTheWindow()
    {
        var view = new GameObject("View");
        UIPanelClip panel = view.AddComponent<UIPanelClip>();
        panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        panel.clipRect = new Vector4(0f, 0f, 40f, 40f);
        UIMomentumScroller scroller = view.AddComponent<UIMomentumScroller>();
        UIScrollBar bar = new GameObject("Bar").AddComponent<UIScrollBar>();
        scroller.verticalBar = bar;
        UITableLayout table = NewTable("Listed");
        table.transform.parent = view.transform;
        table.keepInPanel = true;
        table.columns = 1;
        Transform first = AddCell(table, "a", 10f, 20f);
        AddCell(table, "b", 10f, 20f);
        Transform last = AddCell(table, "c", 10f, 20f);
        UITableLayout empty = NewTable("Empty");
        int told = 0;
        empty.repositionedHandler = () => ++told;
        yield return null;

        Assert.AreEqual(1, told, "told with nothing laid out");
        Assert.AreEqual(40f / 60f, bar.handleFraction, 1e-5f, "the window shows 40 of the 60 units");
        Assert.AreEqual(new Vector3(-20f, 20f, 0f), view.transform.localPosition, "moved in without a spring");
        Assert.AreEqual(new Vector3(5f, -50f, 0f), last.localPosition);

        first.gameObject.SetActive(false);
        AddCell(table, "d", 10f, 20f);
        Assert.AreEqual(3, table.GetChildList().Count, "the last layout's cells");
        first.gameObject.SetActive(true);
        table.transform.GetChild(1).gameObject.SetActive(false);
        table.Reposition();
        Assert.AreEqual(new Vector3(5f, -30f, 0f), last.localPosition, "moved up into the hidden cell's place");
        Assert.AreEqual(3, table.GetChildList().Count);
        Assert.AreEqual(40f / 60f, bar.handleFraction, 1e-5f);
        table.transform.GetChild(3).gameObject.SetActive(false);
        table.Reposition();
        Assert.AreEqual(1f, bar.handleFraction, 1e-5f, "two cells fit");

        // Under an inactive table no child is active in the hierarchy: none takes a cell.
        table.gameObject.SetActive(false);
        last.localPosition = new Vector3(7f, 7f, 0f);
        table.Reposition();
        Assert.AreEqual(new Vector3(7f, 7f, 0f), last.localPosition);
        Object.Destroy(view);
    }

    // The push runs late in the frame, after other components' updates; an object without a widget has nothing to
    // colour and is no error, also when a child of it has one.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheColourSetterDrivesItsWidgetEachFrame()
    {
        Play.CaptureLog();
        var holder = new GameObject("Tinted");
        TestQuad quad = holder.AddComponent<TestQuad>();
        quad.color = Color.red;
        UIWidgetColorSetter setter = holder.AddComponent<UIWidgetColorSetter>();
        new GameObject("Bare").AddComponent<UIWidgetColorSetter>();
        var above = new GameObject("Above");
        TestQuad below = new GameObject("Below").AddComponent<TestQuad>();
        below.transform.parent = above.transform;
        below.color = Color.green;
        above.AddComponent<UIWidgetColorSetter>();
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(Color.white, quad.color, "the default is white");
        Assert.AreEqual(Color.green, below.color, "a child's widget is not the object's");
        setter.widgetColor = new Color(0f, 0.5f, 1f, 0.25f);
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(new Color(0f, 0.5f, 1f, 0.25f), quad.color);
        holder.AddComponent<RedInUpdate>();
        yield return new WaitForEndOfFrame();
        Assert.AreEqual(new Color(0f, 0.5f, 1f, 0.25f), quad.color, "after the update that painted it red");
        CollectionAssert.IsEmpty(System.Array.FindAll(Play.LoggedMessages(), line => line.Contains("Exception")));
    }
}

// Paints its widget red in every update.
public class RedInUpdate : MonoBehaviour
{
    void Update()
    {
        GetComponent<UIWidget>().color = Color.red;
    }
}
}
