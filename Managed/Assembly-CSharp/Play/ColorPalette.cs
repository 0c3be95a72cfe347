using System;
using System.Collections.Generic;
using VeltoEngine;

// Two colour themes of the play screen, keyed by the object names of the note-part prefabs and two widget-group
// keys: the normal theme, and the theme of the bonus mode.
public class ColorPalette
{
    public const string TapHeadKey = "TapHead";
    public const string ChainHeadKey = "ChainHead";
    public const string HoldBodyKey = "HoldBody";
    public const string MissedHoldBodyKey = "MissedHoldBody";
    public const string ChainNodeKey = "ChainNode";
    public const string MissedNodeKey = "MissedNode";
    public const string TapTailKey = "TapTail";
    public const string MissedHoldTailKey = "MissedHoldTail";
    public const string RubHeadKey = "RubHead";
    public const string MissedRubBodyKey = "MissedRubBody";
    public const string RubBodyKey = "RubBody";
    public const string MissedRubTailKey = "MissedRubTail";
    public const string RubTailKey = "RubTail";
    public const string MissedArrowKey = "MissedArrow";
    public const string FlickHeadKey = "FlickHead";
    public const string ArrowKey = "Arrow";
    public const string LaneDividerKey = "LaneDivider";
    public const string WidgetGroupAKey = "WidgetGroupA";
    public const string WidgetGroupBKey = "WidgetGroupB";

    static readonly string[] keys =
    {
        TapHeadKey, ChainHeadKey, HoldBodyKey, MissedHoldBodyKey, ChainNodeKey, MissedNodeKey, TapTailKey,
        MissedHoldTailKey, RubHeadKey, MissedRubBodyKey, RubBodyKey, MissedRubTailKey, RubTailKey, MissedArrowKey,
        FlickHeadKey, ArrowKey, LaneDividerKey, WidgetGroupAKey, WidgetGroupBKey,
    };

    public Dictionary<string, Color32> normalTheme;
    public Dictionary<string, Color32> modeTheme;

    public ColorPalette()
    {
        Color normalStrong = new Color(0.02f, 0.85f, 0.65f, 1.0f);
        Color modeStrong = new Color(1.0f, 0.8f, 0.11f, 1.0f);
        Color normalLight = new Color(0.67f, 1.0f, 0.925f, 1.0f);
        Color modeLight = new Color(1.0f, 0.9f, 0.39f, 1.0f);
        Color white = Color.white;
        Color[] normal =
        {
            normalStrong, normalStrong, normalLight, white, normalStrong, white, normalStrong, white, normalStrong,
            white, normalLight, white, normalStrong, white, normalStrong, normalLight, white,
        };
        Color[] mode =
        {
            modeStrong, modeStrong, modeLight, white, modeStrong, white, modeStrong, white, modeStrong,
            white, modeLight, white, modeStrong, white, modeStrong, modeLight, white,
        };
        normalTheme = new Dictionary<string, Color32>();
        modeTheme = new Dictionary<string, Color32>();
        for (int i = 0; i < normal.Length; i++)
        {
            normalTheme.Add(keys[i], normal[i]);
            modeTheme.Add(keys[i], mode[i]);
        }
        normalTheme.Add(WidgetGroupAKey, new Color32(94, 204, 167, 255));
        modeTheme.Add(WidgetGroupAKey, new Color32(255, 0, 0, 255));
        normalTheme.Add(WidgetGroupBKey, white);
        modeTheme.Add(WidgetGroupBKey, white);
    }

    public Dictionary<string, Color32> Theme(bool mode)
    {
        return mode ? modeTheme : normalTheme;
    }

    // The colour under `key` in the chosen theme; false when the theme has none.
    public bool TryGet(bool mode, string key, out Color32 colour)
    {
        Dictionary<string, Color32> theme = Theme(mode);
        if (theme != null && key != null && theme.TryGetValue(key, out colour))
            return true;
        colour = new Color32(0, 0, 0, 0);
        return false;
    }

    // Maps a JSON text to a record of the caller's type; null, with the text and the error logged, when it does not fit.
    public static T ParseJson<T>(string text) where T : class
    {
        try
        {
            return JsonHelper.FromJson<T>(text);
        }
        catch (Exception error)
        {
            DebugLog.LogError(text);
            DebugLog.LogError(error.Message);
            return null;
        }
    }
}
