namespace VeltoEngine
{
// What a slider remembers between events, kept as the state object of its control ID: where a thumb drag began.
internal sealed class SliderState
{
    public float dragStartPos;
    public float dragStartValue;
    public bool isDragging;
}
}
