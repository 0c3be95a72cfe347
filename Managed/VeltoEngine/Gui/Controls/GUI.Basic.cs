using System;

namespace VeltoEngine
{
// Labels, textures, boxes, buttons, repeat buttons and toggles. Overloads without a style use the current skin's;
// strings and textures go into the shared content temporaries, which stay valid until the next control call.
public partial class GUI
{
    public static void Label(Rect position, string text)
    {
        Label(position, GUIContent.Temp(text), skin.label);
    }

    public static void Label(Rect position, Texture image)
    {
        Label(position, GUIContent.Temp(image), skin.label);
    }

    public static void Label(Rect position, GUIContent content)
    {
        Label(position, content, skin.label);
    }

    public static void Label(Rect position, string text, GUIStyle style)
    {
        Label(position, GUIContent.Temp(text), style);
    }

    public static void Label(Rect position, Texture image, GUIStyle style)
    {
        Label(position, GUIContent.Temp(image), style);
    }

    // Draws on the repaint event only, and takes no control ID.
    public static void Label(Rect position, GUIContent content, GUIStyle style)
    {
        DoLabel(position, content, style.nativeStyle);
        GC.KeepAlive(style);
    }

    internal static void DoLabel(Rect position, GUIContent content, System.IntPtr style)
    {
        INTERNAL_CALL_DoLabel(ref position, content, style);
    }

    public static void Box(Rect position, string text)
    {
        Box(position, GUIContent.Temp(text), skin.box);
    }

    public static void Box(Rect position, Texture image)
    {
        Box(position, GUIContent.Temp(image), skin.box);
    }

    public static void Box(Rect position, GUIContent content)
    {
        Box(position, content, skin.box);
    }

    public static void Box(Rect position, string text, GUIStyle style)
    {
        Box(position, GUIContent.Temp(text), style);
    }

    public static void Box(Rect position, Texture image, GUIStyle style)
    {
        Box(position, GUIContent.Temp(image), style);
    }

    public static void Box(Rect position, GUIContent content, GUIStyle style)
    {
        GUIUtility.CheckOnGUI();
        int id = GUIUtility.GetControlID(boxHint, FocusType.Passive);
        if (Event.current.type == EventType.Repaint)
            style.Draw(position, content, id);
    }

    public static bool Button(Rect position, string text)
    {
        return Button(position, GUIContent.Temp(text), skin.button);
    }

    public static bool Button(Rect position, Texture image)
    {
        return Button(position, GUIContent.Temp(image), skin.button);
    }

    public static bool Button(Rect position, GUIContent content)
    {
        return Button(position, content, skin.button);
    }

    public static bool Button(Rect position, string text, GUIStyle style)
    {
        return Button(position, GUIContent.Temp(text), style);
    }

    public static bool Button(Rect position, Texture image, GUIStyle style)
    {
        return Button(position, GUIContent.Temp(image), style);
    }

    // True on the release of a press that began on it, with the pointer still inside.
    public static bool Button(Rect position, GUIContent content, GUIStyle style)
    {
        bool clicked = DoButton(position, content, style.nativeStyle);
        GC.KeepAlive(style);
        return clicked;
    }

    private static bool DoButton(Rect position, GUIContent content, System.IntPtr style)
    {
        return INTERNAL_CALL_DoButton(ref position, content, style);
    }

    public static bool RepeatButton(Rect position, string text)
    {
        return DoRepeatButton(position, GUIContent.Temp(text), skin.button, FocusType.Native);
    }

    public static bool RepeatButton(Rect position, Texture image)
    {
        return DoRepeatButton(position, GUIContent.Temp(image), skin.button, FocusType.Native);
    }

    public static bool RepeatButton(Rect position, GUIContent content)
    {
        return DoRepeatButton(position, content, skin.button, FocusType.Native);
    }

    public static bool RepeatButton(Rect position, string text, GUIStyle style)
    {
        return DoRepeatButton(position, GUIContent.Temp(text), style, FocusType.Native);
    }

    public static bool RepeatButton(Rect position, Texture image, GUIStyle style)
    {
        return DoRepeatButton(position, GUIContent.Temp(image), style, FocusType.Native);
    }

    public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style)
    {
        return DoRepeatButton(position, content, style, FocusType.Native);
    }

    // True on every repaint while held with the pointer inside, and on a release inside.
    private static bool DoRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focusType)
    {
        GUIUtility.CheckOnGUI();
        int id = GUIUtility.GetControlID(repeatButtonHint, focusType, position);
        Event current = Event.current;
        switch (current.GetTypeForControl(id))
        {
        case EventType.MouseDown:
            if (position.Contains(current.mousePosition))
            {
                GUIUtility.hotControl = id;
                current.Use();
            }
            return false;
        case EventType.MouseUp:
            if (GUIUtility.hotControl != id)
                return false;
            GUIUtility.hotControl = 0;
            current.Use();
            return position.Contains(current.mousePosition);
        case EventType.Repaint:
            style.Draw(position, content, id);
            return id == GUIUtility.hotControl && position.Contains(current.mousePosition);
        default:
            return false;
        }
    }

    public static bool Toggle(Rect position, bool value, string text)
    {
        return Toggle(position, value, GUIContent.Temp(text), skin.toggle);
    }

    public static bool Toggle(Rect position, bool value, Texture image)
    {
        return Toggle(position, value, GUIContent.Temp(image), skin.toggle);
    }

    public static bool Toggle(Rect position, bool value, GUIContent content)
    {
        return Toggle(position, value, content, skin.toggle);
    }

    public static bool Toggle(Rect position, bool value, string text, GUIStyle style)
    {
        return Toggle(position, value, GUIContent.Temp(text), style);
    }

    public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style)
    {
        return Toggle(position, value, GUIContent.Temp(image), style);
    }

    // The new value: flipped by a release inside after a press on it.
    public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
    {
        int id = GUIUtility.GetControlID(toggleHint, FocusType.Native, position);
        bool toggled = DoToggle(position, id, value, content, style.nativeStyle);
        GC.KeepAlive(style);
        return toggled;
    }

    internal static bool DoToggle(Rect position, int id, bool value, GUIContent content, System.IntPtr style)
    {
        return INTERNAL_CALL_DoToggle(ref position, id, value, content, style);
    }
}
}
