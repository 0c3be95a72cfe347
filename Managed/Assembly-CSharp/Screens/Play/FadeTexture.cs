using VeltoEngine;

// The one-pixel texture the scene fades draw stretched over the whole screen.
public static class FadeTexture
{
    public static Texture2D Make(Color color)
    {
        var texture = new Texture2D(1, 1);
        texture.SetPixel(0, 0, color);
        texture.Apply();
        return texture;
    }

    public static void Draw(Texture2D overlay, Color color, float alpha, int depth)
    {
        if (overlay == null)
            return;
        color.a = alpha;
        GUI.color = color;
        GUI.depth = depth;
        GUI.DrawTexture(new Rect(0f, 0f, Screen.width, Screen.height), overlay);
    }
}
