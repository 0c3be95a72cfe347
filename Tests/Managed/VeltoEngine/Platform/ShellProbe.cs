using System;
using System.Globalization;

namespace VeltoEngine.Tests
{
// Lives in the end-to-end tests' game: prints what the scripts see of touches and keys each frame, and of the screen
// and the displays whenever they change; reads what the last run saved when it starts, and saves when it is
// destroyed, as the game quits. Keys ask for screenshots as they go down: W (Vertical up) a plain one, S (Vertical
// down) one three times larger, space (Jump) one whose name leaves the documents folder. The first touch opens the
// on-screen keyboard, whose text and state it prints as they change; the first frame after the system's pause prints
// its time step. It counts the system's pauses and resumes in the preferences as they happen, and prints the counts
// saved by the runs before at the start.
public class ShellProbe : MonoBehaviour
{
    int m_Frame;
    string m_Screen = "";
    string m_Displays = "";
    // A second display, kept after it disconnects.
    Display m_Second;
    float m_LastVertical;
    float m_LastJump;
    TouchScreenKeyboard m_Keyboard;
    string m_KeyboardState = "";
    bool m_IsResumed;

    void Start()
    {
        Console.WriteLine("probe start farewell=" + PlayerPrefs.GetString("farewell", "none") + " runs=" +
                          PlayerPrefs.GetInt("runs", 0));
        Console.WriteLine("probe saved pauses=" + PlayerPrefs.GetInt("pauses", 0) + " resumes=" +
                          PlayerPrefs.GetInt("resumes", 0));
    }

    void Update()
    {
        ++m_Frame;
        string line = "probe frame " + m_Frame + " horizontal=" +
                      Input.GetAxis("Horizontal").ToString("0.###", CultureInfo.InvariantCulture) + " touches=" +
                      Input.touchCount;
        for (int index = 0; index < Input.touchCount; index++)
            line += " " + Input.GetTouch(index).fingerId + ":" + Input.GetTouch(index).phase;
        Console.WriteLine(line);
        if (m_IsResumed)
            Console.WriteLine("probe resumed step=" + Time.deltaTime.ToString("0.000", CultureInfo.InvariantCulture));
        m_IsResumed = false;
        ReportMouse();
        ReportKeyboard();
        ReportScreen();
        ReportDisplays();
        TakeScreenshots();
    }

    // The desktop mouse beside its touch, in the frames where a button beside the left one, the wheel, Control or
    // Alt is in use.
    void ReportMouse()
    {
        float wheel = Input.GetAxis("Mouse ScrollWheel");
        bool control = Input.GetKey(KeyCode.LeftControl);
        bool alt = Input.GetKey(KeyCode.LeftAlt);
        if (!Input.GetMouseButton(1) && !Input.GetMouseButton(2) && wheel == 0f && !control && !alt)
            return;
        Console.WriteLine("probe mouse right=" + Input.GetMouseButton(1) + " middle=" + Input.GetMouseButton(2) +
                          " wheel=" + wheel.ToString("0.###", CultureInfo.InvariantCulture) + " control=" + control +
                          " alt=" + alt + " x=" + Input.mousePosition.x.ToString("0", CultureInfo.InvariantCulture) +
                          " moved=" + (Input.GetAxis("Mouse X") != 0f || Input.GetAxis("Mouse Y") != 0f));
    }

    void ReportKeyboard()
    {
        if (m_Keyboard == null && Input.touchCount > 0 && Input.GetTouch(0).phase == TouchPhase.Began)
            m_Keyboard = TouchScreenKeyboard.Open("", TouchScreenKeyboardType.Default, false);
        if (m_Keyboard == null)
            return;
        string state = "probe keyboard text=" + m_Keyboard.text + " done=" + m_Keyboard.done;
        if (state != m_KeyboardState)
            Console.WriteLine(state);
        m_KeyboardState = state;
    }

    void OnApplicationPause(bool paused)
    {
        string count = paused ? "pauses" : "resumes";
        PlayerPrefs.SetInt(count, PlayerPrefs.GetInt(count, 0) + 1);
        if (!paused)
            m_IsResumed = true;
    }

    void ReportScreen()
    {
        string screen = "probe screen " + Screen.width + "x" + Screen.height + " orientation=" + (int)Screen.orientation;
        if (screen != m_Screen)
            Console.WriteLine(screen);
        m_Screen = screen;
    }

    void ReportDisplays()
    {
        string displays = "probe displays " + Display.displays.Length + " main=" + (Display.main == Display.displays[0]);
        foreach (Display display in Display.displays)
            displays += " " + display.systemWidth + "x" + display.systemHeight;
        if (Display.displays.Length > 1)
            m_Second = Display.displays[1];
        else if (m_Second != null)
            displays += " gone=" + m_Second.systemWidth + "x" + m_Second.renderingHeight;
        if (displays != m_Displays)
            Console.WriteLine(displays);
        m_Displays = displays;
    }

    void TakeScreenshots()
    {
        float vertical = Input.GetAxis("Vertical");
        float jump = Input.GetAxis("Jump");
        if (vertical > 0 && m_LastVertical == 0)
            Request("plain.png", 0);
        if (vertical < 0 && m_LastVertical == 0)
            Request("super.png", 3);
        if (jump > 0 && m_LastJump == 0)
            Request("../outside.png", 0);
        m_LastVertical = vertical;
        m_LastJump = jump;
    }

    void Request(string name, int superSize)
    {
        Console.WriteLine("probe screenshot " + name + " " + superSize);
        Application.CaptureScreenshot(name, superSize);
    }

    void OnDestroy()
    {
        PlayerPrefs.SetString("farewell", "saved in OnDestroy");
        PlayerPrefs.SetInt("runs", PlayerPrefs.GetInt("runs", 0) + 1);
    }
}
}
