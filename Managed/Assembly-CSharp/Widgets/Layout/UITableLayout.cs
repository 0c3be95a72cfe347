using System;
using System.Collections.Generic;
using VeltoEngine;

public delegate void UITableLayoutRepositioned();

// Arranges the children of its object in a table: each column as wide as its widest cell, each row as tall as its
// tallest, cells centred vertically in their row and padded on every side. Lays out on start, on Reposition, and at
// the late update after someone set layoutRequested; with keepInPanel each layout then keeps the content inside the
// scroll view or clipping panel above. Main thread only.
public class UITableLayout : MonoBehaviour
{
    public enum Growth
    {
        Downwards = 0,
        Upwards = 1,
    }

    [NonSerialized] public UITableLayoutRepositioned repositionedHandler;
    public int columns;
    public Growth growth = Growth.Downwards;
    public Vector2 cellPadding = Vector2.zero;
    public bool sortByName;
    public bool skipInactive = true;
    public bool layoutRequested;
    public bool keepInPanel;

    readonly List<Transform> children = new List<Transform>();
    UIPanelClip panel;
    UIMomentumScroller scroller;
    bool started;

    protected virtual void Start()
    {
        started = true;
        if (keepInPanel)
        {
            panel = UIKitTools.FindInParents<UIPanelClip>(gameObject);
            scroller = UIKitTools.FindInParents<UIMomentumScroller>(gameObject);
        }
        Reposition();
    }

    protected virtual void LateUpdate()
    {
        if (!layoutRequested)
            return;
        layoutRequested = false;
        Reposition();
    }

    public void Reposition()
    {
        if (!started)
        {
            layoutRequested = true;
            return;
        }
        children.Clear();
        List<Transform> list = GetChildList();
        if (list.Count > 0)
            LayoutCells(list);
        if (scroller != null)
        {
            scroller.UpdateScrollbars(true);
            scroller.RestrictWithinBounds(true);
        }
        else if (panel != null)
        {
            panel.ConstrainTarget(transform, true);
        }
        if (repositionedHandler != null)
            repositionedHandler();
    }

    public List<Transform> GetChildList()
    {
        if (children.Count > 0)
            return children;
        Transform self = transform;
        for (int i = 0; i < self.childCount; ++i)
        {
            Transform child = self.GetChild(i);
            if (child == null || child.gameObject == null)
                continue;
            if (skipInactive && !UIKitTools.GetActive(child.gameObject))
                continue;
            children.Add(child);
        }
        if (sortByName)
            children.Sort(CompareNames);
        return children;
    }

    public static int CompareNames(Transform a, Transform b)
    {
        return string.Compare(a.name, b.name, StringComparison.InvariantCulture);
    }

    static void Grow(ref Bounds box, Bounds b)
    {
        box.Encapsulate(b.min);
        box.Encapsulate(b.max);
    }

    public void LayoutCells(List<Transform> list)
    {
        int n = list.Count;
        int rows = columns > 0 ? n / columns + 1 : 1;
        int cols = columns > 0 ? columns : n;
        var cells = new Bounds[rows, cols];
        var columnBoxes = new Bounds[cols];
        var rowBoxes = new Bounds[rows];

        int x = 0;
        int y = 0;
        foreach (Transform child in list)
        {
            Bounds b = UIKitMath.CalculateOwnBounds(child);
            Vector3 scale = child.localScale;
            Vector3 min = Vector3.Scale(b.min, scale);
            Vector3 max = Vector3.Scale(b.max, scale);
            b.SetMinMax(min, max);
            cells[y, x] = b;
            Grow(ref columnBoxes[x], b);
            Grow(ref rowBoxes[y], b);
            if (++x >= cols && columns > 0)
            {
                x = 0;
                ++y;
            }
        }

        x = 0;
        y = 0;
        float xOffset = 0f;
        float yOffset = 0f;
        foreach (Transform child in list)
        {
            Bounds b = cells[y, x];
            Bounds col = columnBoxes[x];
            Bounds row = rowBoxes[y];
            Vector3 p = child.localPosition;
            p.x = xOffset + b.extents.x - b.center.x + (b.min.x - col.min.x) + cellPadding.x;
            float adjustment = (b.size.y - row.size.y) * 0.5f - cellPadding.y;
            // Growing upwards the cell rises from its row's bottom, so the height it lacks lifts it: the
            // adjustment, negative for a short cell, is taken away.
            if (growth == Growth.Downwards)
                p.y = -yOffset - b.extents.y - b.center.y + adjustment;
            else
                p.y = yOffset + b.extents.y - b.center.y - adjustment;
            xOffset += col.size.x + 2f * cellPadding.x;
            child.localPosition = p;
            if (++x >= cols && columns > 0)
            {
                x = 0;
                ++y;
                xOffset = 0f;
                yOffset += row.size.y + 2f * cellPadding.y;
            }
        }
    }
}
