using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The component of a camera that draws the GUI elements and finds the one under a screen point.
public sealed class GUILayer : Behaviour
{
    // The element under the point in screen pixels (z is not used), or null.
    public GUIElement HitTest(Vector3 screenPosition)
    {
        return INTERNAL_CALL_HitTest(this, ref screenPosition);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern GUIElement INTERNAL_CALL_HitTest(GUILayer self, ref Vector3 screenPosition);
}
}
