using System.Runtime.CompilerServices;

namespace VeltoEngine.Testing
{
// A graphics device for a test that draws: a window of the offscreen video driver, its size the screen's. Open it in
// the test's SetUp and close it in its TearDown; the frames in between render every camera.
public static class OffscreenDevice
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Open(int width, int height);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Close();

    // Of the texture, or of the screen for null; y counts from the bottom row.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern Color32 ReadPixel(RenderTexture texture, int x, int y);

    // Write it under /tmp, never into the repository.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SavePng(RenderTexture texture, string path);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetTargetTexture(Camera camera, RenderTexture texture);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetCullingMask(Camera camera, int mask);

    // The draw calls of the frame so far: after WaitForEndOfFrame, those of the whole frame.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int GetDrawCalls();

    // Mesh vertex uploads since start-up: the difference of two readings is what happened between them.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern long GetMeshUploads();

    // A camera ten units back from the origin looking along z, orthographic with `halfHeight` above and below its
    // centre, clearing to `background` and drawing into `target`.
    public static Camera NewEye(RenderTexture target, float halfHeight, Color background)
    {
        var eye = new GameObject("Eye", typeof(Camera));
        eye.transform.position = new Vector3(0f, 0f, -10f);
        Camera camera = eye.camera;
        camera.orthographic = true;
        camera.orthographicSize = halfHeight;
        camera.clearFlags = CameraClearFlags.SolidColor;
        SetBackgroundColor(camera, background);
        SetTargetTexture(camera, target);
        return camera;
    }

    // Of `shader` over a white texture of 2 by 2 pixels.
    public static Material NewWhiteMaterial(string name, string shader)
    {
        var material = new Material(Shader.Find(shader));
        material.name = name;
        var white = new Texture2D(2, 2);
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 2; ++x)
                white.SetPixel(x, y, Color.white);
        }
        white.Apply();
        material.mainTexture = white;
        return material;
    }

    public static void SetBackgroundColor(Camera camera, Color color)
    {
        INTERNAL_CALL_SetBackgroundColor(camera, ref color);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_SetBackgroundColor(Camera camera, ref Color color);
}
}
