using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VeltoEngine
{
// The records the draw calls hand to the engine by reference; the engine declares the same layout.
[StructLayout(LayoutKind.Sequential)]
internal struct Internal_DrawArguments
{
    public IntPtr target;
    public Rect position;
    public int isHover;
    public int isActive;
    public int on;
    public int hasKeyboardFocus;
}

[StructLayout(LayoutKind.Sequential)]
internal struct Internal_DrawWithTextSelectionArguments
{
    public IntPtr target;
    public Rect position;
    public int firstPos;
    public int lastPos;
    public Color cursorColor;
    public Color selectionColor;
    public int isHover;
    public int isActive;
    public int on;
    public int hasKeyboardFocus;
    public int drawSelectionAsComposition;
}

public sealed partial class GUIStyle
{
    public void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        Draw(position, GUIContent.none, isHover, isActive, on, hasKeyboardFocus);
    }

    public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        Internal_DrawArguments arguments = new Internal_DrawArguments();
        arguments.target = nativeStyle;
        arguments.position = position;
        arguments.isHover = isHover ? 1 : 0;
        arguments.isActive = isActive ? 1 : 0;
        arguments.on = on ? 1 : 0;
        arguments.hasKeyboardFocus = hasKeyboardFocus ? 1 : 0;
        Internal_Draw(content, ref arguments);
        GC.KeepAlive(this);
    }

    public void Draw(Rect position, GUIContent content, int controlID)
    {
        Draw(position, content, controlID, false);
    }

    public void Draw(Rect position, GUIContent content, int controlID, bool on)
    {
        if (content == null)
        {
            Debug.LogError("Style.Draw may not be called with GUIContent that is null.");
            return;
        }
        INTERNAL_CALL_Internal_Draw2(nativeStyle, ref position, content, controlID, on);
        GC.KeepAlive(this);
    }

    public void DrawCursor(Rect position, GUIContent content, int controlID, int Character)
    {
        Event current = Event.current;
        if (current == null || current.type != EventType.Repaint)
            return;
        Color cursorColor = CurrentCursorColor();
        INTERNAL_CALL_Internal_DrawCursor(nativeStyle, ref position, content, Character, ref cursorColor);
        GC.KeepAlive(this);
    }

    public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                      int lastSelectedCharacter)
    {
        DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
    }

    internal void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                        int lastSelectedCharacter, bool drawSelectionAsComposition)
    {
        Internal_DrawWithTextSelectionArguments arguments = new Internal_DrawWithTextSelectionArguments();
        arguments.target = nativeStyle;
        arguments.position = position;
        arguments.firstPos = firstSelectedCharacter;
        arguments.lastPos = lastSelectedCharacter;
        arguments.cursorColor = CurrentCursorColor();
        GUISkin skin = GUISkin.current;
        arguments.selectionColor = skin != null ? skin.settings.selectionColor : new Color(0.5f, 0.5f, 1.0f, 1.0f);
        Event current = Event.current;
        arguments.isHover = current != null && position.Contains(current.mousePosition) ? 1 : 0;
        arguments.isActive = controlID == GUIUtility.hotControl ? 1 : 0;
        arguments.on = 0;
        arguments.hasKeyboardFocus = controlID == GUIUtility.keyboardControl && showKeyboardFocus ? 1 : 0;
        arguments.drawSelectionAsComposition = drawSelectionAsComposition ? 1 : 0;
        Internal_DrawWithTextSelection(content, ref arguments);
        GC.KeepAlive(this);
    }

    // Visible for the first half of each flash period after the last input; a period of 0 keeps it visible.
    static Color CurrentCursorColor()
    {
        GUISkin skin = GUISkin.current;
        if (skin == null)
            return new Color(0, 0, 0, 0);
        float speed = skin.settings.cursorFlashSpeed;
        double elapsed = Time.realtimeSinceStartup - Internal_GetCursorFlashOffset();
        double phase = speed != 0 ? (elapsed % speed) / speed : 0;
        if (speed == 0 || phase < 0.5)
            return skin.settings.cursorColor;
        return new Color(0, 0, 0, 0);
    }

    public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int cursorStringIndex)
    {
        Vector2 result;
        INTERNAL_CALL_Internal_GetCursorPixelPosition(nativeStyle, ref position, content, cursorStringIndex,
                                                      out result);
        GC.KeepAlive(this);
        return result;
    }

    public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 cursorPixelPosition)
    {
        int index = INTERNAL_CALL_Internal_GetCursorStringIndex(nativeStyle, ref position, content,
                                                                ref cursorPixelPosition);
        GC.KeepAlive(this);
        return index;
    }

    public Vector2 CalcSize(GUIContent content)
    {
        Vector2 result;
        Internal_CalcSize(nativeStyle, content, out result);
        GC.KeepAlive(this);
        return result;
    }

    public float CalcHeight(GUIContent content, float width)
    {
        float height = Internal_CalcHeight(nativeStyle, content, width);
        GC.KeepAlive(this);
        return height;
    }

    public void CalcMinMaxWidth(GUIContent content, out float minWidth, out float maxWidth)
    {
        Internal_CalcMinMaxWidth(nativeStyle, content, out minWidth, out maxWidth);
        GC.KeepAlive(this);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_Draw(GUIContent content, ref Internal_DrawArguments arguments);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_Draw2(IntPtr style, ref Rect position, GUIContent content, int controlID,
                                                    bool on);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_DrawWithTextSelection(GUIContent content,
                                                      ref Internal_DrawWithTextSelectionArguments arguments);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_DrawCursor(IntPtr target, ref Rect position, GUIContent content, int pos,
                                                         ref Color cursorColor);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float Internal_GetCursorFlashOffset();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_GetCursorPixelPosition(IntPtr target, ref Rect position,
                                                                     GUIContent content, int cursorStringIndex,
                                                                     out Vector2 ret);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int INTERNAL_CALL_Internal_GetCursorStringIndex(IntPtr target, ref Rect position, GUIContent content,
                                                                  ref Vector2 cursorPixelPosition);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_CalcSize(IntPtr target, GUIContent content, out Vector2 ret);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float Internal_CalcHeight(IntPtr target, GUIContent content, float width);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_CalcMinMaxWidth(IntPtr target, GUIContent content, out float minWidth,
                                                out float maxWidth);
}
}
