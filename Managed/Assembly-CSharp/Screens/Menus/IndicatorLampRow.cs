using VeltoEngine;

// A row of lamps lit from the first up to a level: the stamina lamps, for one. Level -1 is all off.
public class IndicatorLampRow : MonoBehaviour
{
    public IndicatorLamp[] lamps;
    public int level = -1;

    public int Level
    {
        get { return level; }
        set { level = value; }
    }

    int Count
    {
        get { return lamps != null ? lamps.Length : 0; }
    }

    void Start()
    {
        AllOff();
    }

    // Lights lamps 0 to n; a level past the row changes nothing.
    public void SetLevel(int n)
    {
        if (n >= Count)
            return;
        AllOff();
        for (int i = 0; i <= n; ++i)
        {
            if (lamps[i] != null)
                lamps[i].On();
        }
        level = n;
    }

    public void AllOff()
    {
        for (int i = 0; i < Count; ++i)
        {
            if (lamps[i] != null)
                lamps[i].Off();
        }
        level = -1;
    }
}
