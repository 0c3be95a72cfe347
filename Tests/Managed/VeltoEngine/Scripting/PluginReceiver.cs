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

    void OnPluginTextAnswer(string text)
    {
        OnPluginText(text);
        VeltoSendMessage(name, "OnPluginText", "answer to " + text);
    }
}
}
