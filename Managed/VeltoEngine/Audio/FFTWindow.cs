namespace VeltoEngine
{
// The window that GetSpectrumData lays over the samples before the transform.
public enum FFTWindow
{
    Rectangular = 0,
    Triangle = 1,
    Hamming = 2,
    Hanning = 3,
    Blackman = 4,
    BlackmanHarris = 5,
}
}
