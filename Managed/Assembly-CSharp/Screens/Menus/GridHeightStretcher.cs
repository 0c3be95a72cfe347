using VeltoEngine;

// Keeps its object as tall as a grid's whole rows, up to `maxHeight`, with its top edge where it was: the backdrop
// of a list that grows with its content. Works only when the grid's height has changed.
public class GridHeightStretcher : MonoBehaviour
{
    public GridWithHeight grid;
    public float maxHeight;
    [System.NonSerialized] public float lastHeight;

    void Update()
    {
        if (grid == null)
            return;
        float height = grid.ContentHeight;
        if (height == lastHeight)
            return;
        float h = Mathf.Min(height, maxHeight);
        float shift = (transform.localScale.y - h) / 2f;
        GameUtil.SetScaleY(transform, h);
        GameUtil.AddLocalY(transform, shift);
        lastHeight = height;
    }
}
