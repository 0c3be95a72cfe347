using VeltoEngine;

// The rows of the scrolled menu lists: a clone of the row prefab under the grid at rest size and place, scrolling
// with the list's drag camera, and optionally with every tap in it sent to the screen.
public static class ListRows
{
    public static GameObject Add(GameObject prefab, Transform grid, DragCamera scroller)
    {
        var clone = (GameObject)VeltoEngine.Object.Instantiate(prefab);
        clone.transform.parent = grid;
        clone.transform.localPosition = Vector3.zero;
        clone.transform.localScale = Vector3.one;
        UIGameScrollRelay relay = clone.GetComponent<UIGameScrollRelay>();
        if (relay != null)
            relay.targetScroller = scroller;
        return clone;
    }

    public static GameObject Add(GameObject prefab, Transform grid, DragCamera scroller, GameObject tapTarget,
                                 string tapMessage)
    {
        GameObject clone = Add(prefab, grid, scroller);
        foreach (UIMessageTrigger trigger in clone.GetComponentsInChildren<UIMessageTrigger>(true))
        {
            trigger.messageTarget = tapTarget;
            trigger.messageName = tapMessage;
        }
        return clone;
    }
}
