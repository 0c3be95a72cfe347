using System;
using System.Collections;
using System.Collections.Generic;
using VeltoEngine;

// Plays the idle clip of an animation and now and then one of its break clips (those whose names start with the
// idle clip's), never the same break twice in a row. Clips are known by their names in the animation.
public class UIIdleVariety : MonoBehaviour
{
    const string kIdleName = "idle";
    const string kNoAnimationWarning = " has no animation to play idles on";

    public Animation idleAnimation;

    AnimationClip idleClip;
    readonly List<AnimationState> breakClips = new List<AnimationState>();
    float nextBreakTime;
    int lastBreak = -1;

    public AnimationClip idle
    {
        get { return idleClip; }
    }

    protected virtual void Start()
    {
        idleAnimation = GetComponentInChildren<Animation>();
        if (idleAnimation == null)
        {
            DebugLog.LogWarning(UIKitTools.GetHierarchyPath(gameObject) + kNoAnimationWarning);
            Destroy(this);
            return;
        }
        foreach (AnimationState state in idleAnimation)
        {
            if (state.name == kIdleName)
            {
                state.layer = 0;
                idleClip = state.clip;
                idleAnimation.Play(state.name);
            }
            else if (state.name.StartsWith(kIdleName, StringComparison.InvariantCulture))
            {
                state.layer = 1;
                breakClips.Add(state);
            }
        }
        if (breakClips.Count == 0)
            Destroy(this);
    }

    protected virtual void Update()
    {
        if (breakClips.Count == 0 || nextBreakTime >= Time.time)
            return;
        if (breakClips.Count == 1)
        {
            AnimationState only = breakClips[0];
            idleAnimation.CrossFade(only.name);
            nextBreakTime = Time.time + only.length + VeltoEngine.Random.Range(5f, 15f);
            return;
        }
        int i = VeltoEngine.Random.Range(0, breakClips.Count - 1);
        if (i == lastBreak)
            i = i + 1 < breakClips.Count ? i + 1 : 0;
        lastBreak = i;
        AnimationState chosen = breakClips[i];
        idleAnimation.CrossFade(chosen.name);
        nextBreakTime = Time.time + chosen.length + VeltoEngine.Random.Range(2f, 8f);
    }
}

// Colours its widget by a colour's name, as a choice menu of colour names reports it.
public class UIColorByName : MonoBehaviour
{
    static Dictionary<string, Color> colorsByName;

    UIWidget coloredWidget;

    static Dictionary<string, Color> colors
    {
        get
        {
            if (colorsByName == null)
            {
                colorsByName = new Dictionary<string, Color>(StringComparer.Ordinal) {
                    { "White", Color.white },
                    { "Red", new Color(1f, 0f, 0f, 1f) },
                    { "Green", new Color(0f, 1f, 0f, 1f) },
                    { "Blue", new Color(0f, 0f, 1f, 1f) },
                    { "Yellow", new Color(1f, 0.921569f, 0.015686f, 1f) },
                    { "Cyan", new Color(0f, 1f, 1f, 1f) },
                    { "Magenta", new Color(1f, 0f, 1f, 1f) },
                };
            }
            return colorsByName;
        }
    }

    protected virtual void OnChoiceChanged(string colorName)
    {
        if (coloredWidget == null)
            coloredWidget = GetComponent<UIWidget>();
        Color color;
        if (coloredWidget != null && colorName != null && colors.TryGetValue(colorName, out color))
            coloredWidget.color = color;
    }
}

// Limits the shaders' level of detail by the quality level: 100 for each level above the lowest.
public class UIShaderLodByQuality : MonoBehaviour
{
    public int currentLimit = 600;

    protected virtual void Update()
    {
        int limit = (QualitySettings.GetQualityLevel() + 1) * 100;
        if (limit == currentLimit)
            return;
        currentLimit = limit;
        Shader.globalMaximumLOD = limit;
    }
}

// Shows its label's text letter by letter, pausing after the end of a sentence or a line; then it goes.
public class UILetterReveal : MonoBehaviour
{
    const float kPauseFactor = 4f;

    public int lettersPerSecond = 40;

    UITextWidget label;
    string wrappedText;
    int shownCount;
    float nextLetterTime;

    protected virtual void Update()
    {
        if (label == null)
        {
            label = GetComponent<UITextWidget>();
            if (label == null || label.font == null)
                return;
            label.supportEncoding = false;
            label.symbolStyle = UISymbolStyle.None;
            float scale = label.cachedTransform.localScale.x;
            // A label of no width has no line width to wrap to.
            float width = scale != 0f ? label.maxLineWidth / scale : 0f;
            wrappedText = label.font.WrapText(label.text, width, label.maxLineCount, false, UISymbolStyle.None);
            label.text = "";
        }
        if (shownCount < wrappedText.Length)
        {
            if (Time.time < nextLetterTime)
                return;
            lettersPerSecond = Mathf.Max(1, lettersPerSecond);
            float delay = 1f / lettersPerSecond;
            char c = wrappedText[shownCount];
            if (c == '.' || c == '\n' || c == '!' || c == '?')
                delay *= kPauseFactor;
            nextLetterTime = Time.time + delay;
            ++shownCount;
            label.text = wrappedText.Substring(0, shownCount);
        }
        if (shownCount >= wrappedText.Length)
            Destroy(this);
    }
}

// Loads a scene when clicked.
public class UIClickLoadsScene : MonoBehaviour
{
    public string sceneName;

    protected virtual void OnWidgetClick()
    {
        if (!string.IsNullOrEmpty(sceneName))
            Application.LoadLevelAsync(sceneName);
    }
}

// Lets a text field add lines to a text log: Return selects the field, a submitted text goes into the log (without
// colour tags) and empties the field.
public class UITextLogInput : MonoBehaviour
{
    const int kSampleLines = 30;
    const string kEvenSample = "[FFFF00]A sample line";
    const string kOddSample = "[00FFFF]Another sample line";
    const string kSampleNumber = " number ";
    const string kSampleEnd = "[-]";

    public UITextLog textLog;
    public bool fillWithSampleLines;

    UITextInput input;
    bool ignoreNextReturn;

    protected virtual void Start()
    {
        input = GetComponent<UITextInput>();
        if (!fillWithSampleLines || textLog == null)
            return;
        for (int i = 0; i < kSampleLines; ++i)
            textLog.Add((i % 2 == 0 ? kEvenSample : kOddSample) + kSampleNumber + i + kSampleEnd);
    }

    protected virtual void Update()
    {
        if (!Input.GetKeyUp(KeyCode.Return))
            return;
        if (!ignoreNextReturn && input != null && !input.selected)
            input.selected = true;
        ignoreNextReturn = false;
    }

    // The Return that submitted must not select the field again.
    protected virtual void OnWidgetSubmit()
    {
        if (textLog != null && input != null)
        {
            string text = UIKitTools.StripColorTags(input.text);
            if (!string.IsNullOrEmpty(text))
            {
                textLog.Add(text);
                input.text = "";
                input.selected = false;
            }
        }
        ignoreNextReturn = true;
    }
}

// Shows an image downloaded from an address on the texture widget of its object. A failed download leaves the
// widget as it was.
public class UIWebTextureLoader : MonoBehaviour
{
    public string address = "";

    Material loadedMaterial;
    Texture2D loadedTexture;

    protected virtual IEnumerator Start()
    {
        if (string.IsNullOrEmpty(address))
            yield break;
        var request = new WWW(address);
        yield return request;
        Texture2D downloaded = string.IsNullOrEmpty(request.error) ? request.texture : null;
        if (downloaded != null)
        {
            loadedTexture = downloaded;
            UITextureWidget widget = GetComponent<UITextureWidget>();
            if (widget != null)
            {
                Material source = widget.material;
                loadedMaterial = source != null ? new Material(source)
                                                : new Material(Shader.Find(UIKitLiterals.kTextureWidgetShaderName));
                widget.material = loadedMaterial;
                loadedMaterial.mainTexture = downloaded;
                widget.SnapToPixels();
            }
        }
        request.Dispose();
    }

    protected virtual void OnDestroy()
    {
        if (loadedMaterial != null)
            Destroy(loadedMaterial);
        if (loadedTexture != null)
            Destroy(loadedTexture);
    }
}
