using System;
using System.Collections.Generic;
using VeltoEngine;

// Places the children of its object on a regular grid from the local origin, to the right and downwards, one fixed
// step a cell; `perLine` cells fill a row (or a column) before the next one begins, 0 never wraps. Lays out on start,
// on Reposition and on the update after layoutRequested was set, then lets the scroll view above it update its bars.
// Main thread only.
public class UIGridLayout : MonoBehaviour
{
    public enum FillOrder
    {
        AcrossRows = 0,
        DownColumns = 1,
    }

    public FillOrder fillOrder = FillOrder.AcrossRows;
    public int perLine;
    public float cellStepX = 200f;
    public float cellStepY = 200f;
    public bool layoutRequested;
    public bool orderByName;
    public bool skipInactive = true;

    bool startSeen;

    protected virtual void Start()
    {
        startSeen = true;
        Reposition();
    }

    protected virtual void Update()
    {
        if (!layoutRequested)
            return;
        layoutRequested = false;
        Reposition();
    }

    // Name order is the invariant culture's, so it does not follow the host's locale: Item10 comes before Item2.
    public static int CompareNames(Transform a, Transform b)
    {
        return string.Compare(a.name, b.name, StringComparison.InvariantCulture);
    }

    public void Reposition()
    {
        if (!startSeen)
        {
            layoutRequested = true;
            return;
        }
        Transform grid = transform;
        int inLine = 0;
        int line = 0;
        if (orderByName)
        {
            var list = new List<Transform>();
            for (int i = 0; i < grid.childCount; ++i)
            {
                Transform child = grid.GetChild(i);
                if (child != null && (!skipInactive || UIKitTools.GetActive(child.gameObject)))
                    list.Add(child);
            }
            list.Sort(CompareNames);
            foreach (Transform child in list)
                Place(child, ref inLine, ref line);
        }
        else
        {
            for (int i = 0; i < grid.childCount; ++i)
                Place(grid.GetChild(i), ref inLine, ref line);
        }
        UIMomentumScroller scroller = UIKitTools.FindInParents<UIMomentumScroller>(gameObject);
        if (scroller != null)
            scroller.UpdateScrollbars(true);
    }

    void Place(Transform child, ref int inLine, ref int line)
    {
        if (child == null || (skipInactive && !UIKitTools.GetActive(child.gameObject)))
            return;
        float z = child.localPosition.z;
        child.localPosition = fillOrder == FillOrder.AcrossRows
                                  ? new Vector3(cellStepX * inLine, -cellStepY * line, z)
                                  : new Vector3(cellStepX * line, -cellStepY * inLine, z);
        ++inLine;
        if (perLine > 0 && inLine >= perLine)
        {
            inLine = 0;
            ++line;
        }
    }
}
