// A sprite widget that always draws its sprite partly filled.
public class UIFillingSprite : UISpriteWidget
{
    public override UISpriteKind kind
    {
        get { return UISpriteKind.Filling; }
        set { base.kind = value; }
    }
}
