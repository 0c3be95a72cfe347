using VeltoEngine;

namespace Game.Tests.Widgets
{
// A widget of one quad in its colour over the whole texture, with a material of its own: the smallest widget that
// draws, for the tests of the drawing core and for scenes.
public class TestQuad : UIWidget
{
    public override bool ownsMaterial
    {
        get { return true; }
    }

    protected override void BuildGeometry(UIKitList<Vector3> positions, UIKitList<Vector2> texCoords,
                                          UIKitList<Color32> colors)
    {
        positions.Add(new Vector3(1f, 0f, 0f));
        positions.Add(new Vector3(1f, -1f, 0f));
        positions.Add(new Vector3(0f, -1f, 0f));
        positions.Add(new Vector3(0f, 0f, 0f));
        texCoords.Add(new Vector2(1f, 1f));
        texCoords.Add(new Vector2(1f, 0f));
        texCoords.Add(new Vector2(0f, 0f));
        texCoords.Add(new Vector2(0f, 1f));
        Color shown = color;
        shown.a = effectiveAlpha;
        for (int i = 0; i < 4; ++i)
            colors.Add(shown);
    }
}
}
