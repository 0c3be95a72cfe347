// A sprite widget that always fills its box with copies of its sprite's centre.
public class UIRepeatedSprite : UINineSliceSprite
{
    public override UISpriteKind kind
    {
        get { return UISpriteKind.Repeated; }
        set { base.kind = value; }
    }
}
