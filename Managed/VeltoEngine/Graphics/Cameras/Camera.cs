using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A viewpoint that draws the scene into a rectangle of the screen or of a render texture. Viewport points run from 0
// to 1 over that rectangle, screen points are pixels from its bottom left; the z of both is the distance in front of
// the camera.
public sealed class Camera : Behaviour
{
    // In degrees, from the bottom to the top of the view.
    public extern float fieldOfView
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern float nearClipPlane
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern float farClipPlane
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Half the height of an orthographic view, in world units.
    public extern float orthographicSize
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern bool orthographic
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public bool isOrthographic
    {
        get { return orthographic; }
    }

    // Cameras of a greater depth draw later.
    public extern float depth
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The layers the camera draws.
    public extern int cullingMask
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The layers whose objects receive mouse messages through this camera.
    public extern int eventMask
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_rect(out Rect value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_rect(ref Rect value);

    // The viewport as a part of the screen, 0 to 1.
    public Rect rect
    {
        get
        {
            Rect value = new Rect();
            INTERNAL_get_rect(out value);
            return value;
        }
        set { INTERNAL_set_rect(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_pixelRect(out Rect value);

    public Rect pixelRect
    {
        get
        {
            Rect value = new Rect();
            INTERNAL_get_pixelRect(out value);
            return value;
        }
    }

    // Null for a camera that draws on the screen.
    public extern RenderTexture targetTexture
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern float pixelWidth
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern float pixelHeight
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern CameraClearFlags clearFlags
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public Vector3 WorldToScreenPoint(Vector3 position)
    {
        return INTERNAL_CALL_WorldToScreenPoint(this, ref position);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Vector3 INTERNAL_CALL_WorldToScreenPoint(Camera self, ref Vector3 position);

    public Vector3 WorldToViewportPoint(Vector3 position)
    {
        return INTERNAL_CALL_WorldToViewportPoint(this, ref position);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Vector3 INTERNAL_CALL_WorldToViewportPoint(Camera self, ref Vector3 position);

    public Vector3 ViewportToWorldPoint(Vector3 position)
    {
        return INTERNAL_CALL_ViewportToWorldPoint(this, ref position);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Vector3 INTERNAL_CALL_ViewportToWorldPoint(Camera self, ref Vector3 position);

    public Vector3 ScreenToWorldPoint(Vector3 position)
    {
        return INTERNAL_CALL_ScreenToWorldPoint(this, ref position);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Vector3 INTERNAL_CALL_ScreenToWorldPoint(Camera self, ref Vector3 position);

    public Vector3 ScreenToViewportPoint(Vector3 position)
    {
        return INTERNAL_CALL_ScreenToViewportPoint(this, ref position);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Vector3 INTERNAL_CALL_ScreenToViewportPoint(Camera self, ref Vector3 position);

    // From the near plane through the screen point, with a unit direction.
    public Ray ScreenPointToRay(Vector3 position)
    {
        return INTERNAL_CALL_ScreenPointToRay(this, ref position);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Ray INTERNAL_CALL_ScreenPointToRay(Camera self, ref Vector3 position);

    // The first enabled camera on a game object tagged "MainCamera", looked up at each read; null when there is none.
    public static extern Camera main
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // A new array of the enabled cameras in the order they render: those that draw into textures first.
    public static extern Camera[] allCameras
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern DepthTextureMode depthTextureMode
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }
}
}
