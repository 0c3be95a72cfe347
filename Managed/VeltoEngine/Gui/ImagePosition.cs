namespace VeltoEngine
{
// Where a style puts the image of a content beside its text.
public enum ImagePosition
{
    ImageLeft = 0,
    ImageAbove = 1,
    ImageOnly = 2,
    TextOnly = 3,
}
}
