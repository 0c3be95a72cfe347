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

    // The draw calls of the frame so far: after WaitForEndOfFrame, those of the whole frame.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int GetDrawCalls();

    // Mesh vertex uploads since start-up: the difference of two readings is what happened between them.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern long GetMeshUploads();

    public static void SetBackgroundColor(Camera camera, Color color)
    {
        INTERNAL_CALL_SetBackgroundColor(camera, ref color);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_SetBackgroundColor(Camera camera, ref Color color);
}
}
