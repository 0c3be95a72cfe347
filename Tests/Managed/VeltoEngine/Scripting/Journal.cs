using System.Collections.Generic;

namespace VeltoEngine.Tests
{
// What the test scripts did, in order, each entry with the frame it happened in: "Update 3".
public static class Journal
{
    public static readonly List<string> entries = new List<string>();

    public static void Write(string what)
    {
        entries.Add(what + " " + VeltoEngine.Testing.Play.frame);
    }

    // The entries without the frames, and without those that begin with `leftOut`.
    public static string[] Events(params string[] leftOut)
    {
        var events = new List<string>();
        foreach (string entry in entries)
        {
            string name = entry.Substring(0, entry.LastIndexOf(' '));
            if (System.Array.IndexOf(leftOut, name) < 0)
                events.Add(name);
        }
        return events.ToArray();
    }
}

// Writes every message it gets.
public class Recorder : MonoBehaviour
{
    void Awake() { Journal.Write("Awake"); }
    void OnEnable() { Journal.Write("OnEnable"); }
    void Start() { Journal.Write("Start"); }
    void FixedUpdate() { Journal.Write("FixedUpdate"); }
    void Update() { Journal.Write("Update"); }
    void LateUpdate() { Journal.Write("LateUpdate"); }
    void OnDisable() { Journal.Write("OnDisable"); }
    void OnDestroy() { Journal.Write("OnDestroy"); }
}

// Two scripts that note their updates on one line, so that the order of their updates shows.
public class FirstInLine : MonoBehaviour
{
    public static string line = "";
    void Update() { line += "first "; }
}

public class LastInLine : MonoBehaviour
{
    void Update() { FirstInLine.line += "last "; }
}

// Notes its first calls on one line, so that a native test can see their order.
public class EarlyUpdater : MonoBehaviour
{
    public static string line = "";
    void Main() { line += "main "; }
    void Start() { line += "start "; }
    void Update() { line += "update "; }
}

// Counts the quits it hears and takes each back, as a script does that first asks the player to confirm.
public class QuitKeeper : MonoBehaviour
{
    public static int heard;
    void OnApplicationQuit()
    {
        ++heard;
        Application.CancelQuit();
    }
}

// Marks the update passes, so that a coroutine's resumption can be placed in the frame.
public class PassMarker : MonoBehaviour
{
    void FixedUpdate() { Journal.Write("FixedUpdate"); }
    void Update() { Journal.Write("Update"); }
    void LateUpdate() { Journal.Write("LateUpdate"); }
}
}
