using System;
using System.Text;

namespace VeltoEngine.Tests
{
// Lives in the end-to-end tests' game, hidden until the V key goes down: then its GUI pass shows the controls of the
// default skin on a 540 x 960 screen and prints what touches and the keyboard did to them. M opens a modal window
// over it all; F fills the built-in font's texture until it grows, and prints the rebuild.
public class GUIShowcase : MonoBehaviour
{
    public static readonly Rect Area = new Rect(10, 10, 250, 520);
    public static readonly Rect ScrollView = new Rect(290, 10, 220, 180);
    public static readonly Rect TurnedView = new Rect(320, 250, 160, 110);
    public static readonly Vector2 TurnPivot = new Vector2(400, 305);
    public static readonly Rect Modal = new Rect(120, 780, 300, 140);

    bool m_Showing;
    bool m_Modal;
    bool m_Sound;
    float m_Volume = 3;
    float m_Pitch = 2;
    int m_Level;
    int m_Cell;
    string m_Name = "Mio";
    Vector2 m_Scroll;
    Vector2 m_TurnedScroll;
    Rect m_First = new Rect(290, 420, 200, 120);
    Rect m_Second = new Rect(330, 470, 200, 120);
    int m_Rebuilds;
    string m_Last = "";
    Font m_Font;

    void Update()
    {
        if (Input.GetKeyDown(KeyCode.V))
            m_Showing = !m_Showing;
        if (Input.GetKeyDown(KeyCode.M))
            m_Modal = !m_Modal;
        if (Input.GetKeyDown(KeyCode.F))
            FillFontTexture();
    }

    // Enough large characters that the font's texture runs out of room and grows.
    void FillFontTexture()
    {
        Font font = m_Font;
        if (font == null)
            return;
        font.textureRebuildCallback = () => ++m_Rebuilds;
        int width = font.material.mainTexture.width;
        StringBuilder characters = new StringBuilder();
        for (char c = '\u4e00'; c < '\u4e00' + 160; ++c)
            characters.Append(c);
        font.RequestCharactersInTexture(characters.ToString(), 48);
        Console.WriteLine("probe showcase font texture " + width + " -> " + font.material.mainTexture.width +
                          " rebuilds=" + m_Rebuilds);
    }

    void OnGUI()
    {
        if (!m_Showing)
            return;
        m_Font = GUI.skin.font;
        GUILayout.BeginArea(Area);
        if (GUILayout.Button("Play"))
            Console.WriteLine("probe showcase play");
        m_Sound = GUI.Toggle(Place(new GUIContent("Sound"), GUI.skin.toggle), m_Sound, "Sound");
        m_Volume = GUI.HorizontalSlider(Place(GUIContent.none, GUI.skin.horizontalSlider), m_Volume, 0, 10);
        m_Level = GUI.Toolbar(Place(new GUIContent("Easy"), GUI.skin.button), m_Level,
                              new string[] { "Easy", "Hard", "Expert" });
        m_Cell = GUI.SelectionGrid(Place(GUIContent.none, GUI.skin.button, GUILayout.Height(64)), m_Cell,
                                   new string[] { "Red", "Green", "Blue", "Gold" }, 2);
        m_Name = GUI.TextField(Place(new GUIContent(m_Name), GUI.skin.textField), m_Name, 12);
        GUILayout.Label("<b>Rich</b> text <color=#ff9040>wraps</color> onto the lines below it, " +
                        "<i>as wide as the area</i>.");
        GUILayout.Label("日本語のテキストも表示します");
        GUILayout.EndArea();
        m_Pitch = GUI.VerticalSlider(new Rect(265, 10, 20, 200), m_Pitch, 10, 0);

        m_Scroll = GUI.BeginScrollView(ScrollView, m_Scroll, new Rect(0, 0, 200, 560));
        for (int line = 0; line < 20; ++line)
            GUI.Label(new Rect(0, line * 28, 400, 28), "Line " + line + " runs on past the view's right edge");
        GUI.EndScrollView();

        Matrix4x4 saved = GUI.matrix;
        GUIUtility.RotateAroundPivot(20, TurnPivot);
        m_TurnedScroll = GUI.BeginScrollView(TurnedView, m_TurnedScroll, new Rect(0, 0, 140, 300));
        for (int line = 0; line < 10; ++line)
            GUI.Label(new Rect(0, line * 28, 300, 28), "Turned line " + line + " is cut too");
        GUI.EndScrollView();
        GUI.matrix = saved;

        m_First = GUI.Window(1, m_First, DrawWindow, "First");
        m_Second = GUI.Window(2, m_Second, DrawWindow, "Second");
        if (m_Modal)
            GUI.ModalWindow(3, Modal, DrawModal, "Modal");

        if (Event.current.type == EventType.Repaint)
            Report();
    }

    // A rectangle of the layout for a control that has no laid-out form.
    static Rect Place(GUIContent content, GUIStyle style, params GUILayoutOption[] options)
    {
        return GUILayoutUtility.GetRect(content, style, options);
    }

    void DrawWindow(int id)
    {
        GUI.Label(new Rect(10, 30, 180, 30), "Window " + id);
        GUI.DragWindow();
    }

    void DrawModal(int id)
    {
        if (GUI.Button(new Rect(100, 60, 100, 40), "Close"))
            m_Modal = false;
    }

    void Report()
    {
        string state = string.Format(System.Globalization.CultureInfo.InvariantCulture,
                                     "sound={0} volume={1:0.0} pitch={2:0.0} level={3} cell={4} name={5} " +
                                     "scroll={6:0} turned={7:0} first={8:0},{9:0} second={10:0},{11:0} modal={12}",
                                     m_Sound, m_Volume, m_Pitch, m_Level, m_Cell, m_Name, m_Scroll.y,
                                     m_TurnedScroll.y, m_First.x, m_First.y, m_Second.x, m_Second.y,
                                     m_Modal);
        if (state != m_Last)
            Console.WriteLine("probe showcase " + state);
        m_Last = state;
    }
}
}
