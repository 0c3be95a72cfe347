namespace VeltoEngine
{
// The priority of the loading thread, which also sets how much of a frame the integration of loaded objects may take.
public enum ThreadPriority
{
    Low = 0,
    BelowNormal = 1,
    Normal = 2,
    High = 4,
}
}
