using System;
using System.Reflection;

namespace VeltoEngine.Tests
{
// The engine's own button, reached as the GUI controls reach it.
public static class NativeButton
{
    const BindingFlags Hidden = BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.Instance;
    static readonly MethodInfo s_DoButton = typeof(GUI).GetMethod("INTERNAL_CALL_DoButton", Hidden);
    static readonly FieldInfo s_NativeStyle = typeof(GUIStyle).GetField("nativeStyle", Hidden);

    public static bool Draw(Rect position, GUIContent content, GUIStyle style)
    {
        object[] arguments = { position, content, s_NativeStyle.GetValue(style) };
        return (bool)s_DoButton.Invoke(null, arguments);
    }
}

// Presses a button in its GUI pass and records what it saw.
public class ButtonProbe : MonoBehaviour
{
    public static readonly Rect Position = new Rect(100, 100, 200, 100);
    public int clicks;
    public int hotDuringPress;
    public string events = "";
    public bool exitInLayout;
    // How many other exceptions the exit request leaves OnGUI wrapped in.
    public int exitWrapping;
    public bool throwInRepaint;
    GUIStyle style;

    void OnGUI()
    {
        Event current = Event.current;
        events += current.type + " ";
        if (style == null)
            style = new GUIStyle();
        if (NativeButton.Draw(Position, GUIContent.none, style))
            ++clicks;
        if (current.type == EventType.Used && GUIUtility.hotControl != 0)
            hotDuringPress = GUIUtility.hotControl;
        if (exitInLayout && current.type == EventType.Layout)
        {
            try
            {
                GUIUtility.ExitGUI();
            }
            catch (ExitGUIException exit)
            {
                Exception thrown = exit;
                for (int i = 0; i < exitWrapping; ++i)
                    thrown = new InvalidOperationException("wrapped", thrown);
                throw thrown;
            }
        }
    }
}
}
