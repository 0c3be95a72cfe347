using System;
using System.Collections.Generic;
using VeltoEngine;

// The toolkit's shared small operations: one volume for all its sounds and one-shot playback on the scene's listener,
// web requests, values and the colour tags of its text (here); the object hierarchy, creation of children and widgets,
// activation, layers and safe destruction (UIKitToolsHierarchy.cs); pixel snapping, data files and the copy buffer
// (UIKitToolsFiles.cs). Destroyed engine objects count as missing everywhere. Main thread only.
public static partial class UIKitTools
{
    const float kInaudibleVolume = 0.01f;
    const float kByteToUnit = 0.003921569f;
    const int kColorTagLength = 8;
    const int kColorEndTagLength = 3;

    static AudioListener cachedListener;
    static bool effectsVolumeLoaded;
    static float storedEffectsVolume = 1f;
    static readonly Color transparentBlack = new Color(0f, 0f, 0f, 0f);

    // One factor for every sound of the toolkit, kept in the preferences store. The stored value is read before a
    // new one is compared with it, so that a first write is never taken for no change.
    public static float effectsVolume
    {
        get
        {
            LoadEffectsVolume();
            return storedEffectsVolume;
        }
        set
        {
            LoadEffectsVolume();
            if (storedEffectsVolume == value)
                return;
            storedEffectsVolume = value;
            PlayerPrefs.SetFloat(UIKitLiterals.kEffectsVolumeKey, value);
        }
    }

    static void LoadEffectsVolume()
    {
        if (effectsVolumeLoaded)
            return;
        effectsVolumeLoaded = true;
        storedEffectsVolume = PlayerPrefs.GetFloat(UIKitLiterals.kEffectsVolumeKey, 1f);
    }

    public static AudioSource PlaySoundDefault(AudioClip clip)
    {
        return PlaySound(clip, 1f, 1f);
    }

    public static AudioSource PlaySound(AudioClip clip, float volume)
    {
        return PlaySound(clip, volume, 1f);
    }

    // Through one audio source on the listener's object, which gets a listener on the main camera when the scene has
    // none; null when nothing plays.
    public static AudioSource PlaySound(AudioClip clip, float volume, float pitch)
    {
        volume *= effectsVolume;
        if (clip == null || volume <= kInaudibleVolume)
            return null;
        if (cachedListener == null)
            cachedListener = FindOrAddListener();
        if (cachedListener == null || !cachedListener.enabled || !GetActive(cachedListener.gameObject))
            return null;
        AudioSource source = cachedListener.GetComponent<AudioSource>();
        if (source == null)
            source = cachedListener.gameObject.AddComponent<AudioSource>();
        source.pitch = pitch;
        source.PlayOneShot(clip, volume);
        return source;
    }

    static AudioListener FindOrAddListener()
    {
        var listener = (AudioListener)VeltoEngine.Object.FindObjectOfType(typeof(AudioListener));
        if (listener != null)
            return listener;
        Camera camera = Camera.main;
        if (camera == null)
            camera = (Camera)VeltoEngine.Object.FindObjectOfType(typeof(Camera));
        return camera != null ? camera.gameObject.AddComponent<AudioListener>() : null;
    }

    // Files can be written on every platform but these.
    public static bool canUseFiles
    {
        get
        {
            int platform = (int)Application.platform;
            return platform != 3 && platform != 5;
        }
    }

    public static WWW StartWebRequest(string url)
    {
        try
        {
            return new WWW(url);
        }
        catch (Exception error)
        {
            DebugLog.LogError(error.Message);
            return null;
        }
    }

    public static WWW StartWebRequest(string url, WWWForm form)
    {
        if (form == null)
            return StartWebRequest(url);
        try
        {
            return new WWW(url, form);
        }
        catch (Exception error)
        {
            DebugLog.LogError(error.Message);
            return null;
        }
    }

    // Both bounds included.
    public static int RandomRange(int min, int max)
    {
        return min == max ? min : VeltoEngine.Random.Range(min, max + 1);
    }

    // Six characters from `offset` as RRGGBB, opaque; a character that is no hex digit counts as 15.
    public static Color ParseHexColor(string text, int offset)
    {
        int r = (UIKitMath.HexDigitValue(text[offset]) << 4) | UIKitMath.HexDigitValue(text[offset + 1]);
        int g = (UIKitMath.HexDigitValue(text[offset + 2]) << 4) | UIKitMath.HexDigitValue(text[offset + 3]);
        int b = (UIKitMath.HexDigitValue(text[offset + 4]) << 4) | UIKitMath.HexDigitValue(text[offset + 5]);
        return new Color(r * kByteToUnit, g * kByteToUnit, b * kByteToUnit, 1f);
    }

    // Six upper-case digits RRGGBB.
    public static string EncodeHexColor(Color color)
    {
        return UIKitMath.ToHexText(UIKitMath.PackColor(color) >> 8);
    }

    // The length of the colour tag that starts at `index` (whose '[' the caller has found): 8 for "[RRGGBB]", which
    // pushes its colour with the inherited alpha, 3 for "[-]", which pops one (never the base colour), 0 for none.
    // Without a list the six characters of a colour are not examined.
    public static int ParseColorTag(string text, int index, List<Color> colors, bool premultiply)
    {
        if (index + 2 >= text.Length)
            return 0;
        if (text[index + 1] == '-')
        {
            if (text[index + 2] != ']')
                return 0;
            if (colors != null && colors.Count > 1)
                colors.RemoveAt(colors.Count - 1);
            return kColorEndTagLength;
        }
        if (index + 7 >= text.Length || text[index + 7] != ']')
            return 0;
        if (colors == null)
            return kColorTagLength;
        Color color = ParseHexColor(text, index + 1);
        string digits = text.Substring(index + 1, 6).ToUpperInvariant();
        if (EncodeHexColor(color) != digits)
            return 0;
        float inherited = colors[colors.Count - 1].a;
        color.a = inherited;
        if (premultiply && inherited != 1f)
            color = Color.Lerp(transparentBlack, color, inherited);
        colors.Add(color);
        return kColorTagLength;
    }

    // Removes every colour tag, whatever stands between '[' and a ']' seven places on.
    public static string StripColorTags(string text)
    {
        if (text == null)
            return null;
        for (int i = 0; i < text.Length;)
        {
            int length = text[i] == '[' ? ParseColorTag(text, i, null, false) : 0;
            if (length > 0)
                text = text.Remove(i, length);
            else
                ++i;
        }
        return text;
    }

    public static Color PremultiplyColor(Color color)
    {
        return new Color(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    }

    public static Vector3 RoundVector(Vector3 value)
    {
        return new Vector3(Mathf.Round(value.x), Mathf.Round(value.y), Mathf.Round(value.z));
    }
}
