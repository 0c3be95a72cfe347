using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// The grid layout's cells for its fill orders, line lengths, inactive children and name order.
public class GridTests
{
    static UIGridLayout NewGrid(string name, int children)
    {
        UIGridLayout grid = new GameObject(name).AddComponent<UIGridLayout>();
        for (int i = 0; i < children; ++i)
        {
            var child = new GameObject(name + i);
            child.transform.parent = grid.transform;
            child.transform.localPosition = new Vector3(-1f, -1f, i);
        }
        return grid;
    }

    static string Cells(UIGridLayout grid)
    {
        var parts = new List<string>();
        for (int i = 0; i < grid.transform.childCount; ++i)
        {
            Vector3 p = grid.transform.GetChild(i).localPosition;
            parts.Add(p.x + "," + p.y + "," + p.z);
        }
        return string.Join(" ", parts.ToArray());
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator ChildrenTakeTheirCells()
    {
        UIGridLayout row = NewGrid("row", 4);
        UIGridLayout wrapped = NewGrid("wrapped", 7);
        wrapped.perLine = 3;
        UIGridLayout columns = NewGrid("columns", 5);
        columns.fillOrder = UIGridLayout.FillOrder.DownColumns;
        columns.perLine = 2;
        UIGridLayout skipping = NewGrid("skipping", 3);
        skipping.transform.GetChild(1).gameObject.SetActive(false);
        UIGridLayout keeping = NewGrid("keeping", 3);
        keeping.skipInactive = false;
        keeping.transform.GetChild(1).gameObject.SetActive(false);
        // A fill order the kit does not name fills columns.
        UIGridLayout unnamed = NewGrid("unnamed", 3);
        unnamed.fillOrder = (UIGridLayout.FillOrder)2;
        unnamed.perLine = 2;
        UIGridLayout named = NewGrid("named", 0);
        foreach (string name in new[] { "Item2", "Item10", "Item1" })
            new GameObject(name).transform.parent = named.transform;
        named.orderByName = true;
        named.cellStepX = 10f;
        named.Reposition();
        Assert.IsTrue(named.layoutRequested, "before the start a layout only waits");
        yield return null;

        Assert.AreEqual("0,0,0 200,0,1 400,0,2 600,0,3", Cells(row));
        Assert.AreEqual("0,0,0 200,0,1 400,0,2 0,-200,3 200,-200,4 400,-200,5 0,-400,6", Cells(wrapped));
        Assert.AreEqual("0,0,0 0,-200,1 200,0,2 200,-200,3 400,0,4", Cells(columns));
        Assert.AreEqual("0,0,0 -1,-1,1 200,0,2", Cells(skipping), "the inactive child keeps its place");
        Assert.AreEqual("0,0,0 200,0,1 400,0,2", Cells(keeping));
        Assert.AreEqual("20,0,0 10,0,0 0,0,0", Cells(named), "Item1, Item10, Item2: texts, not numbers");
        Assert.IsFalse(named.layoutRequested);
        Assert.AreEqual("0,0,0 0,-200,1 200,0,2", Cells(unnamed));

        // A request after the start is served on the next frame.
        var added = new GameObject("row4");
        added.transform.parent = row.transform;
        added.transform.localPosition = new Vector3(-1f, -1f, 4f);
        row.layoutRequested = true;
        yield return null;
        Assert.AreEqual("0,0,0 200,0,1 400,0,2 600,0,3 800,0,4", Cells(row));
        Assert.IsFalse(row.layoutRequested);

        // Under an inactive grid no child is active in the hierarchy: none takes a cell.
        skipping.gameObject.SetActive(false);
        skipping.transform.GetChild(0).localPosition = new Vector3(5f, 5f, 0f);
        skipping.Reposition();
        Assert.AreEqual("5,5,0 -1,-1,1 200,0,2", Cells(skipping));
    }
    // A grid inside a scroll view has the view's bar show the new contents after each layout.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ALayoutUpdatesTheScrollViewsBar()
    {
        var view = new GameObject("View");
        UIPanelClip panel = view.AddComponent<UIPanelClip>();
        panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        panel.clipRect = new Vector4(0f, -50f, 100f, 100f);
        UIMomentumScroller scroller = view.AddComponent<UIMomentumScroller>();
        var barObject = new GameObject("Bar");
        UIScrollBar bar = barObject.AddComponent<UIScrollBar>();
        scroller.verticalBar = bar;
        UIGridLayout grid = NewGrid("grid", 0);
        grid.transform.parent = view.transform;
        grid.cellStepY = 50f;
        grid.fillOrder = UIGridLayout.FillOrder.DownColumns;
        for (int i = 0; i < 4; ++i)
        {
            var cell = new GameObject("cell" + i);
            cell.transform.parent = grid.transform;
            cell.transform.localScale = new Vector3(50f, 50f, 1f);
            cell.AddComponent<TestQuad>().pivot = UIWidget.PivotPoint.PinTop;
        }
        yield return null;
        Assert.AreEqual(0.5f, bar.handleFraction, 1e-4f, "the window shows 100 of the 200 units laid out");
        grid.transform.GetChild(3).gameObject.SetActive(false);
        grid.transform.GetChild(2).gameObject.SetActive(false);
        grid.Reposition();
        Assert.AreEqual(1f, bar.handleFraction, 1e-4f, "two cells fit");
    }
}
}
