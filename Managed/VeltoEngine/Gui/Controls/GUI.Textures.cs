namespace VeltoEngine
{
// Textures drawn into a rectangle, stretched, cropped or fitted, tinted by GUI.color.
public partial class GUI
{
    public static void DrawTexture(Rect position, Texture image)
    {
        DrawTexture(position, image, ScaleMode.StretchToFill, true, 0);
    }

    public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode)
    {
        DrawTexture(position, image, scaleMode, true, 0);
    }

    public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend)
    {
        DrawTexture(position, image, scaleMode, alphaBlend, 0);
    }

    // An image aspect of 0 takes the texture's own.
    public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend,
                                   float imageAspect)
    {
        if (Event.current.type != EventType.Repaint)
            return;
        if (!image)
        {
            Debug.LogWarning("GUI.DrawTexture was given no texture.");
            return;
        }
        if (imageAspect == 0)
            imageAspect = (float)image.width / (float)image.height;
        Rect screenRect;
        Rect sourceRect;
        if (!ComputeScaledTextureRects(position, scaleMode, imageAspect, out screenRect, out sourceRect))
            return;
        DrawTextureRects(screenRect, image, sourceRect, alphaBlend);
    }

    public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords)
    {
        DrawTextureWithTexCoords(position, image, texCoords, true);
    }

    public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords, bool alphaBlend)
    {
        if (Event.current.type != EventType.Repaint)
            return;
        DrawTextureRects(position, image, texCoords, alphaBlend);
    }

    // The screen and texture rectangles of a texture of that aspect in `position`; false for an unknown mode.
    internal static bool ComputeScaledTextureRects(Rect position, ScaleMode scaleMode, float imageAspect,
                                                   out Rect outScreenRect, out Rect outSourceRect)
    {
        float destAspect = position.width / position.height;
        switch (scaleMode)
        {
        case ScaleMode.StretchToFill:
            outScreenRect = position;
            outSourceRect = new Rect(0, 0, 1, 1);
            return true;
        case ScaleMode.ScaleAndCrop:
            outScreenRect = position;
            if (imageAspect < destAspect)
            {
                float stretch = imageAspect / destAspect;
                outSourceRect = new Rect(0, (1 - stretch) * 0.5f, 1, stretch);
            }
            else
            {
                float stretch = destAspect / imageAspect;
                outSourceRect = new Rect(0.5f - stretch * 0.5f, 0, stretch, 1);
            }
            return true;
        case ScaleMode.ScaleToFit:
            outSourceRect = new Rect(0, 0, 1, 1);
            if (imageAspect < destAspect)
            {
                float stretch = imageAspect / destAspect;
                outScreenRect = new Rect(position.x + position.width * (1 - stretch) * 0.5f, position.y,
                                         stretch * position.width, position.height);
            }
            else
            {
                float stretch = destAspect / imageAspect;
                outScreenRect = new Rect(position.x, position.y + position.height * (1 - stretch) * 0.5f,
                                         position.width, stretch * position.height);
            }
            return true;
        default:
            outScreenRect = new Rect();
            outSourceRect = new Rect();
            return false;
        }
    }

    private static void DrawTextureRects(Rect screenRect, Texture image, Rect sourceRect, bool alphaBlend)
    {
        InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
        arguments.screenRect = screenRect;
        arguments.texture = image;
        arguments.sourceRect = sourceRect;
        arguments.color = color;
        arguments.mat = alphaBlend ? blendMaterial : blitMaterial;
        Graphics.DrawTexture(ref arguments);
    }
}
}
