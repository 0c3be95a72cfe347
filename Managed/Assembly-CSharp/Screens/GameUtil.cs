using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using System.Text;
using VeltoEngine;

// Small operations shared by the screens: day stamps, joining, hierarchy and transform setters, note speeds.
public static class GameUtil
{
    public const string DayStampSeparator = "-";
    // What a figure or text of the player's shows while the server's is not in: never a count of none or a blank.
    // The scenes' labels hold the same text until they are filled.
    public const string UnknownValue = "-";
    public static readonly string[] DifficultyNames = { "easy", "normal", "hard" };
    const string SameYearDateFormat = "MM/dd HH:mm";
    const string OtherYearDateFormat = "yyyy/MM/dd HH:mm";
    const float MinimumFitScale = 10.0f;
    // The note speeds of the song-ready screen's speed tabs, and the score factors of the submitted speeds.
    static readonly int[] SpeedTabs = { 0, 1, 2, 3 };
    static readonly int[] NoteSpeeds = { 8, 12, 16, 20 };
    static readonly int[] FactorSpeeds = { 5, 10, 15, 20 };
    static readonly int[] SpeedFactors = { 1, 2, 4, 8 };

    // Today's stamp: the local year and the day of the year.
    public static string DayStamp()
    {
        return DayStamp(DateTime.Now);
    }

    public static string DayStamp(DateTime day)
    {
        return day.Year.ToString(CultureInfo.InvariantCulture) + DayStampSeparator +
               day.DayOfYear.ToString(CultureInfo.InvariantCulture);
    }

    public static string Join(IEnumerable sequence, char separator)
    {
        if (sequence == null)
            return string.Empty;
        var text = new StringBuilder();
        foreach (object element in sequence)
            text.Append(Convert.ToString(element, CultureInfo.InvariantCulture)).Append(separator);
        if (text.Length > 0)
            text.Length -= 1;
        return text.ToString();
    }

    // The cache key of a request: its ids joined with commas.
    public static string JoinIds(int[] ids)
    {
        return Join(ids, ',');
    }

    public static string JoinArray(string separator, Array array)
    {
        if (array == null)
            return string.Empty;
        return string.Join(separator, array.Cast<object>().Select(element => Convert.ToString(element, CultureInfo.InvariantCulture)).ToArray());
    }

    // From the bottom of the stack to its top.
    public static string JoinStack(Stack<string> stack, char separator)
    {
        return stack == null ? string.Empty : Join(stack.Reverse(), separator);
    }

    public static void SetChildrenActive(GameObject parent, bool active)
    {
        foreach (Transform child in parent.transform)
            child.gameObject.SetActive(active);
    }

    // Every object below the given one, at all depths; the object itself stays.
    public static void DestroyDescendants(GameObject root)
    {
        foreach (Transform descendant in root.GetComponentsInChildren<Transform>(true))
            if (descendant != root.transform)
                UIKitTools.Destroy(descendant.gameObject);
    }

    public static T FindInChildren<T>(GameObject root, string name) where T : Component
    {
        foreach (T component in root.GetComponentsInChildren<T>(true))
            if (component.gameObject.name == name)
                return component;
        return null;
    }

    public static T FindByName<T>(string name, T[] objects) where T : VeltoEngine.Object
    {
        if (objects == null)
            return null;
        return objects.FirstOrDefault(element => element != null && element.name == name);
    }

    public static bool DestroyIfDuplicate(VeltoEngine.Object target, Type type)
    {
        if (VeltoEngine.Object.FindObjectsOfType(type).Length < 2)
            return false;
        VeltoEngine.Object.Destroy(target);
        return true;
    }

    public static int TabToSpeed(int tab)
    {
        return Paired(SpeedTabs, NoteSpeeds, tab, NoteSpeeds[0]);
    }

    public static int SpeedToTab(int speed)
    {
        return Paired(NoteSpeeds, SpeedTabs, speed, SpeedTabs[0]);
    }

    public static int SpeedFactor(int speed)
    {
        return Paired(FactorSpeeds, SpeedFactors, speed, SpeedFactors[0]);
    }

    // The value standing at the key's place in the parallel table, or the fallback for a key the table lacks.
    static int Paired(int[] keys, int[] values, int key, int fallback)
    {
        int at = Array.IndexOf(keys, key);
        return at < 0 ? fallback : values[at];
    }

    public static string DifficultyName(int index)
    {
        return DifficultyNames[index];
    }

    public static string FormatDate(DateTime date)
    {
        string format = date.Year == DateTime.Now.Year ? SameYearDateFormat : OtherYearDateFormat;
        return date.ToString(format, CultureInfo.InvariantCulture);
    }

    // The text as the label's first line shows it: written line breaks dropped, and when the text needs a second
    // line, the first line without its last character and then the mark.
    // Shows a text that a player wrote, a name most of all, as it is written: the label takes no colour tags or
    // symbols from it, so "[ff0000]x[-]" shows as those twelve characters wherever it reaches a label.
    public static void ShowAsWritten(UITextWidget label, string text)
    {
        if (label == null)
            return;
        label.supportEncoding = false;
        label.text = text ?? string.Empty;
    }

    public static string FitOneLine(UITextWidget label, string text, char mark)
    {
        return CutToOneLine(label, (text ?? string.Empty).Replace(UIKitLiterals.kLanguageLineBreakEscape, string.Empty),
                            mark);
    }

    // The text as far as it fits the label's one line, ended by the mark when it is cut; a player's text is cut
    // this way as it is written, with nothing in it taken for a written line break.
    public static string CutToOneLine(UITextWidget label, string text, char mark)
    {
        string flat = text ?? string.Empty;
        if (label == null || label.font == null)
            return flat;
        float scale = label.transform.localScale.x;
        string wrapped = label.FontFor(flat).WrapText(flat, label.maxLineWidth / scale, 2);
        int lineBreak = wrapped.IndexOf('\n');
        if (lineBreak < 0)
            return wrapped;
        return wrapped.Substring(0, Math.Max(lineBreak - 1, 0)) + mark;
    }

    // Makes the label smaller, a unit of scale at a time, until it shows its whole text on one line or its scale is
    // down to 10. A character no font holds shows as its mark, and counts as shown.
    public static void ShrinkToFit(UITextWidget label)
    {
        Vector3 scale = label.transform.localScale;
        string whole = label.font != null && label.font.fallback != null && label.printFont != null
                           ? label.printFont.Printable(label.text, label.supportEncoding)
                           : label.text;
        while (label.processedText != whole && scale.x > MinimumFitScale)
        {
            scale = new Vector3(scale.x - 1.0f, scale.y - 1.0f, 1.0f);
            label.transform.localScale = scale;
        }
    }

    public static bool IsPointerOnScreen()
    {
        Vector3 pointer = Input.mousePosition;
        return pointer.x >= 0 && pointer.x <= Screen.width && pointer.y >= 0 && pointer.y <= Screen.height;
    }

    // The last sound source on the scene's audio listener, or null.
    public static AudioSource GetLastListenerComponent()
    {
        var listener = (AudioListener)VeltoEngine.Object.FindObjectOfType(typeof(AudioListener));
        if (listener == null)
            return null;
        AudioSource[] sources = listener.GetComponents<AudioSource>();
        return sources.Length == 0 ? null : sources[sources.Length - 1];
    }

    public static void SetLocalX(Transform target, float value)
    {
        Vector3 position = target.localPosition;
        position.x = value;
        target.localPosition = position;
    }

    public static void SetLocalY(Transform target, float value)
    {
        Vector3 position = target.localPosition;
        position.y = value;
        target.localPosition = position;
    }

    public static void SetLocalXY(Transform target, float x, float y)
    {
        Vector3 position = target.localPosition;
        position.x = x;
        position.y = y;
        target.localPosition = position;
    }

    public static void SetPositionXY(Transform target, float x, float y)
    {
        Vector3 position = target.position;
        position.x = x;
        position.y = y;
        target.position = position;
    }

    public static void AddLocalX(Transform target, float value)
    {
        SetLocalX(target, target.localPosition.x + value);
    }

    public static void AddLocalY(Transform target, float value)
    {
        SetLocalY(target, target.localPosition.y + value);
    }

    public static void SetScaleX(Transform target, float value)
    {
        Vector3 scale = target.localScale;
        scale.x = value;
        target.localScale = scale;
    }

    public static void SetScaleY(Transform target, float value)
    {
        Vector3 scale = target.localScale;
        scale.y = value;
        target.localScale = scale;
    }

    public static void AddScaleX(Transform target, float value)
    {
        SetScaleX(target, target.localScale.x + value);
    }

    public static void AddScaleY(Transform target, float value)
    {
        SetScaleY(target, target.localScale.y + value);
    }

    // The height of the grid's rows, a partly filled last row included; children count active or not. A grid that
    // never wraps holds one child a row.
    public static float GridContentHeight(UIGridLayout grid)
    {
        int count = grid.transform.childCount;
        if (count <= 0)
            return 0f;
        int perRow = grid.perLine > 0 ? grid.perLine : 1;
        return (float)((count + perRow - 1) / perRow) * grid.cellStepY;
    }

    public static float GridWorldHeight(UIGridLayout grid)
    {
        return GridContentHeight(grid) * grid.transform.lossyScale.y;
    }
}
