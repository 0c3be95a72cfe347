using System;
using System.Text;

namespace VeltoEngine.Tests
{
// Lives in the end-to-end tests' game: registers for remote notifications at the start and prints the device token
// whenever what scripts see of it changes.
public class ServiceProbe : MonoBehaviour
{
    string m_Token;

    void Start()
    {
        NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Alert);
    }

    void Update()
    {
        byte[] bytes = NotificationServices.deviceToken;
        string token = bytes == null ? "none" : BitConverter.ToString(bytes).Replace("-", "");
        if (token != m_Token)
            Console.WriteLine("probe token " + token);
        m_Token = token;
    }
}
}
