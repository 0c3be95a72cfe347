using System;
using System.Globalization;

namespace VeltoEngine.Tests
{
// Lives in the end-to-end tests' game: prints what the scripts see of touches and keys each frame, reads what the
// last run saved when it starts, and saves when it is destroyed, as the game quits.
public class ShellProbe : MonoBehaviour
{
    int m_Frame;

    void Start()
    {
        Console.WriteLine("probe start farewell=" + PlayerPrefs.GetString("farewell", "none") + " runs=" +
                          PlayerPrefs.GetInt("runs", 0));
    }

    void Update()
    {
        ++m_Frame;
        string line = "probe frame " + m_Frame + " horizontal=" +
                      Input.GetAxis("Horizontal").ToString("0.###", CultureInfo.InvariantCulture) + " touches=" +
                      Input.touchCount;
        foreach (Touch touch in Input.touches)
            line += " " + touch.fingerId + ":" + touch.phase;
        Console.WriteLine(line);
    }

    void OnDestroy()
    {
        PlayerPrefs.SetString("farewell", "saved in OnDestroy");
        PlayerPrefs.SetInt("runs", PlayerPrefs.GetInt("runs", 0) + 1);
    }
}
}
