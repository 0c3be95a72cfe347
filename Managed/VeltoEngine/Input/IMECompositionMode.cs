namespace VeltoEngine
{
// Whether typing goes through an input method's composition.
public enum IMECompositionMode
{
    Auto = 0,
    On = 1,
    Off = 2,
}
}
