using VeltoEngine;

// A row of lamps of which one is lit: the page dots of paged views, tab rows and switches.
public class LampSelector : MonoBehaviour
{
    public IndicatorLamp[] lamps;

    int Count
    {
        get { return lamps != null ? lamps.Length : 0; }
    }

    // An index past the row changes nothing; a single lamp is simply lit.
    public void Select(int index)
    {
        if (index < 0 || index >= Count)
            return;
        if (Count > 1)
            AllOff();
        IndicatorLamp lamp = lamps[index];
        if (lamp != null && !lamp.IsOn)
            lamp.On();
    }

    public void AllOff()
    {
        for (int i = 0; i < Count; ++i)
        {
            if (lamps[i] != null)
                lamps[i].Off();
        }
    }
}
