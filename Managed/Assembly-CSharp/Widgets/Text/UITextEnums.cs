// How the sprites of a font's symbols are coloured.
public enum UISymbolStyle
{
    None = 0,
    Uncolored = 1,
    Colored = 2,
}

public enum UITextAlignment
{
    Left = 0,
    Center = 1,
    Right = 2,
}

// The copies drawn under a label's text: one offset copy, or four.
public enum UILabelEffect
{
    None = 0,
    Shadow = 1,
    Outline = 2,
}
