namespace VeltoEngine
{
// Whether a control can take the keyboard focus; passive controls never do and take no name.
public enum FocusType
{
    Native = 0,
    Keyboard = 1,
    Passive = 2,
}
}
