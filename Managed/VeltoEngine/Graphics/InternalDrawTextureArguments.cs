namespace VeltoEngine
{
// What Graphics.DrawTexture draws: a part of a texture into a screen rectangle, its borders kept unscaled, tinted,
// with a material or the default one.
struct InternalDrawTextureArguments
{
    public Rect screenRect;
    public Texture texture;
    public Rect sourceRect;
    public int leftBorder;
    public int rightBorder;
    public int topBorder;
    public int bottomBorder;
    public Color32 color;
    public Material mat;
}
}
