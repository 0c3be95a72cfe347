using VeltoEngine;

// One lamp of a row: lit while its lamp object is active.
[System.Serializable]
public class IndicatorLamp
{
    public GameObject lampObject;

    public void On()
    {
        if (lampObject != null)
            lampObject.SetActive(true);
    }

    public void Off()
    {
        if (lampObject != null)
            lampObject.SetActive(false);
    }

    public bool IsOn
    {
        get { return lampObject != null && lampObject.activeSelf; }
    }
}
