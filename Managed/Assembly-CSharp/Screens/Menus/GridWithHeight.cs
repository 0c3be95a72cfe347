using VeltoEngine;

// A grid that tells the height of its whole rows; a partly filled last row does not count.
public class GridWithHeight : UIGridLayout
{
    public float ContentHeight
    {
        get
        {
            int count = transform.childCount;
            // A grid without wrapping lays everything on one line.
            int columns = perLine > 0 ? perLine : 1;
            if (count == 0)
                return 0f;
            return Mathf.FloorToInt((float)count / columns) * cellStepY;
        }
    }
}
