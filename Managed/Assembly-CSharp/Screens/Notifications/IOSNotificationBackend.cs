using System;
using VeltoEngine;

// The device's own notification services: registration for badge, sound and alert, the device token as
// hexadecimal text, and clearing the badge through a local notification that sets it to -1.
public class IOSNotificationBackend : NotificationBackend
{
    const RemoteNotificationType AllTypes = (RemoteNotificationType)7;
    const int ResetBadgeNumber = -1;
    const string NoTokenLine = "No device token yet";
    const string TokenLine = "Device token from the push service: ";

    public IOSNotificationBackend()
    {
        isSupported = true;
    }

    public override void Register(string receiverName)
    {
        NotificationServices.RegisterForRemoteNotificationTypes(AllTypes);
    }

    public override bool TryGetToken()
    {
        byte[] bytes = NotificationServices.deviceToken;
        if (bytes == null)
        {
            DebugLog.Log(NoTokenLine);
            return false;
        }
        Token = HexText(bytes);
        DebugLog.Log(TokenLine + Token);
        return true;
    }

    public override string RegistrationError()
    {
        return NotificationServices.registrationError;
    }

    public override void Clear()
    {
        NotificationServices.ClearRemoteNotifications();
        var reset = new LocalNotification();
        reset.applicationIconBadgeNumber = ResetBadgeNumber;
        NotificationServices.PresentLocalNotificationNow(reset);
    }

    // Two upper-case hexadecimal digits a byte, with nothing between them.
    public static string HexText(byte[] bytes)
    {
        return BitConverter.ToString(bytes).Replace("-", string.Empty);
    }
}
