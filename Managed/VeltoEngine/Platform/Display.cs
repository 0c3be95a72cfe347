using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The screens the game can draw on, the device's own first. The engine rebuilds the list when a screen connects or
// disconnects; a display of a screen that went away reads as a screen of no size.
public sealed class Display
{
    internal IntPtr nativeDisplay;

    Display()
    {
        nativeDisplay = IntPtr.Zero;
    }

    Display(IntPtr nativeDisplay)
    {
        this.nativeDisplay = nativeDisplay;
    }

    public static Display[] displays = new Display[] { new Display() };

    static Display s_MainDisplay = new Display();

    public int renderingWidth
    {
        get
        {
            int width, height;
            GetRenderingExtImpl(nativeDisplay, out width, out height);
            return width;
        }
    }

    public int renderingHeight
    {
        get
        {
            int width, height;
            GetRenderingExtImpl(nativeDisplay, out width, out height);
            return height;
        }
    }

    public int systemWidth
    {
        get
        {
            int width, height;
            GetSystemExtImpl(nativeDisplay, out width, out height);
            return width;
        }
    }

    public int systemHeight
    {
        get
        {
            int width, height;
            GetSystemExtImpl(nativeDisplay, out width, out height);
            return height;
        }
    }

    public RenderBuffer colorBuffer
    {
        get
        {
            RenderBuffer color, depth;
            GetRenderingBuffersImpl(nativeDisplay, out color, out depth);
            return color;
        }
    }

    public RenderBuffer depthBuffer
    {
        get
        {
            RenderBuffer color, depth;
            GetRenderingBuffersImpl(nativeDisplay, out color, out depth);
            return depth;
        }
    }

    public void SetRenderingResolution(int width, int height)
    {
        SetRenderingResolutionImpl(nativeDisplay, width, height);
    }

    public static Display main
    {
        get { return s_MainDisplay; }
    }

    // Called by the engine with one handle for each screen.
    static void RecreateDisplays(IntPtr[] nativeDisplay)
    {
        displays = new Display[nativeDisplay.Length];
        for (int i = 0; i < nativeDisplay.Length; ++i)
            displays[i] = new Display(nativeDisplay[i]);
        s_MainDisplay = displays[0];
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetSystemExtImpl(IntPtr nativeDisplay, out int width, out int height);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetRenderingExtImpl(IntPtr nativeDisplay, out int width, out int height);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetRenderingBuffersImpl(IntPtr nativeDisplay, out RenderBuffer color, out RenderBuffer depth);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetRenderingResolutionImpl(IntPtr nativeDisplay, int width, int height);
}
}
