// A sprite widget that always draws its sprite as a nine-slice frame.
public class UINineSliceSprite : UISpriteWidget
{
    public override UISpriteKind kind
    {
        get { return UISpriteKind.NineSlice; }
        set { base.kind = value; }
    }
}
