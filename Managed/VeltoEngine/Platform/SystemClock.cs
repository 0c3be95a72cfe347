using System;

namespace VeltoEngine
{
// The local date and time, for the GUI's repeat timing.
internal class SystemClock
{
    public static DateTime now
    {
        get { return DateTime.Now; }
    }
}
}
