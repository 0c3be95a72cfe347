using System;
using VeltoEngine;

// The unit of an atlas's sprite rectangles.
public enum UIAtlasCoordinates
{
    // Texture pixels from the page's top-left corner, y growing downward.
    Pixels,
    // Texture coordinates 0..1 from the bottom-left corner, y growing upward.
    Normalized,
}

// One named image of an atlas page: its whole rectangle, the centre part that stretches or repeats, and the
// transparent margins trimmed from it, as fractions of its width (left, right) or height (top, bottom).
[Serializable]
public class UIAtlasSprite
{
    public string name = UIKitLiterals.kDefaultSpriteName;
    public Rect outer = new Rect(0f, 0f, 1f, 1f);
    public Rect inner = new Rect(0f, 0f, 1f, 1f);
    public float paddingLeft;
    public float paddingRight;
    public float paddingTop;
    public float paddingBottom;

    public bool hasPadding
    {
        get { return paddingLeft != 0f || paddingRight != 0f || paddingTop != 0f || paddingBottom != 0f; }
    }
}
