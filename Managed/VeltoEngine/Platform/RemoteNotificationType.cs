using System;

namespace VeltoEngine
{
// What a remote notification may do, as bits handed to the device's push service unchanged.
[Flags]
public enum RemoteNotificationType
{
    None = 0,
    Badge = 1,
    Sound = 2,
    Alert = 4,
}
}
