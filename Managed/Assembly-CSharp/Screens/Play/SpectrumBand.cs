using VeltoEngine;

// One bar of a spectrum meter and the frequency it shows.
[System.Serializable]
public class SpectrumBand
{
    public UISpriteWidget bar;
    public int frequency;
}
