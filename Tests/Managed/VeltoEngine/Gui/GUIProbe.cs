using System;

namespace VeltoEngine.Tests
{
// Lives in the end-to-end tests' game, hidden until the G key goes down: then its GUI pass draws a white label in the
// top left quarter of the screen and a button over the middle of it, and prints each click of the button.
public class GUIProbe : MonoBehaviour
{
    public static readonly Rect Label = new Rect(10, 10, 200, 40);
    public static readonly Rect Button = new Rect(60, 100, 120, 60);
    bool m_Showing;
    int m_Clicks;
    GUIStyle m_Style;

    void Update()
    {
        if (Input.GetKeyDown(KeyCode.G))
            m_Showing = !m_Showing;
    }

    void OnGUI()
    {
        if (!m_Showing)
            return;
        if (m_Style == null)
        {
            m_Style = new GUIStyle();
            m_Style.normal.textColor = Color.white;
        }
        if (Event.current.type == EventType.Repaint)
            m_Style.Draw(Label, new GUIContent("WWWW MMMM"), false, false, false, false);
        if (NativeButton.Draw(Button, new GUIContent("OK"), m_Style))
            Console.WriteLine("probe gui clicked " + ++m_Clicks);
    }
}
}
