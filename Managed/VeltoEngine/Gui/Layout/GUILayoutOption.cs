namespace VeltoEngine
{
// One size or stretch wish that a layout control passes for its entry; GUILayout.Width and GUILayout.Height make
// them. The value is boxed: a float for the sizes, an int for the stretch weights and the spacing.
public sealed class GUILayoutOption
{
    // Codes 8 to 12 are reserved: no entry reacts to them.
    internal enum Kind
    {
        fixedWidth = 0,
        fixedHeight = 1,
        minWidth = 2,
        maxWidth = 3,
        minHeight = 4,
        maxHeight = 5,
        stretchWidth = 6,
        stretchHeight = 7,
        spacing = 13,
    }

    internal Kind type;
    internal object value;

    internal GUILayoutOption(Kind type, object value)
    {
        this.type = type;
        this.value = value;
    }
}
}
