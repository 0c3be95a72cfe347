using System;
using System.Globalization;

namespace VeltoEngine.Tests
{
// Lives in the end-to-end tests' game: prints the device's model, generation and system version and registers for
// remote notifications at the start, and prints the device token
// whenever what scripts see of it changes. Key F asks for 60 frames a second and prints each frame's real step from
// then on; key B makes the next pause by the system turn running in the background on, which resumes the player; key G
// signs in to the game service and prints the answer; key Q asks the application to quit, and the frame of the ask
// and of the quit's message are printed.
public class ServiceProbe : MonoBehaviour
{
    string m_Token;
    bool m_ReportSteps;
    bool m_ResumeOnPause;
    float m_LastRealtime;
    int m_Frame;

    void Start()
    {
        Console.WriteLine("probe device " + SystemInfo.deviceModel + " " + iPhone.generation + " " +
                          SystemInfo.operatingSystem.Substring(SystemInfo.operatingSystem.IndexOf(' ') + 1));
        NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Alert);
    }

    void Update()
    {
        ++m_Frame;
        byte[] bytes = NotificationServices.deviceToken;
        string token = bytes == null ? "none" : BitConverter.ToString(bytes).Replace("-", "");
        if (token != m_Token)
            Console.WriteLine("probe token " + token);
        m_Token = token;

        if (Input.GetKeyDown(KeyCode.F))
        {
            Application.targetFrameRate = 60;
            m_ReportSteps = true;
        }
        if (Input.GetKeyDown(KeyCode.B))
            m_ResumeOnPause = true;
        if (Input.GetKeyDown(KeyCode.Q))
        {
            Console.WriteLine("probe quit asked in frame " + m_Frame);
            Application.Quit();
        }
        if (Input.GetKeyDown(KeyCode.G))
            SocialPlatforms.GameCenter.GameCenterPlatform.Authenticate(null,
                success => Console.WriteLine("probe signed in " + success));
        float realtime = Time.realtimeSinceStartup;
        if (m_ReportSteps)
            Console.WriteLine("probe step " + (realtime - m_LastRealtime).ToString("0.0000", CultureInfo.InvariantCulture));
        m_LastRealtime = realtime;
    }

    void OnApplicationQuit()
    {
        Console.WriteLine("probe quit heard in frame " + m_Frame);
    }

    void OnApplicationPause(bool paused)
    {
        if (!m_ResumeOnPause)
            return;
        Console.WriteLine("probe paused " + paused + " runInBackground=" + Application.runInBackground);
        if (paused)
            Application.runInBackground = true;
    }
}
}
