using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The touches of the current frame. Each finger on the screen is in it once per frame, from Began to Ended.
public sealed class Input
{
    public static extern int touchCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The index-th touch of the frame; a default Touch when there is none.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern Touch GetTouch(int index);

    public static Touch[] touches
    {
        get
        {
            int count = touchCount;
            Touch[] result = new Touch[count];
            for (int i = 0; i < count; i++)
                result[i] = GetTouch(i);
            return result;
        }
    }
}
}
