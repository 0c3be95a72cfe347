namespace VeltoEngine
{
// Style bits of text: bit 0 bold, bit 1 italic, as fonts, markup, text layout and styles read them.
public enum FontStyle
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
}
}
