using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace VeltoEngine.Tests
{
// A script that native plug-ins talk to: it notes every text it receives, and can answer by queuing a message itself.
public class PluginReceiver : MonoBehaviour
{
    public static readonly List<string> received = new List<string>();

    [DllImport("__Internal")]
    public static extern void VeltoSendMessage(string objectName, string methodName, string message);

    void OnPluginText(string text)
    {
        received.Add(name + ":" + (text == null ? "null" : "'" + text + "'"));
    }

    // Many at once, so that the queue grows while the message that asked for them is being delivered.
    void OnPluginBurst(string text)
    {
        for (int i = 0; i < 64; i++)
            VeltoSendMessage(name, "OnPluginCount", text + i);
        OnPluginText(text);
    }

    void OnPluginCount(string text)
    {
        ++counted;
    }

    public static int counted;

    void OnPluginTextAnswer(string text)
    {
        OnPluginText(text);
        VeltoSendMessage(name, "OnPluginText", "answer to " + text);
    }
}
}
