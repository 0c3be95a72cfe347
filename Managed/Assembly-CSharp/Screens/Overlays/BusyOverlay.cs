using VeltoEngine;

// The busy overlay: it covers the screen while a request, a download or a page load runs, optionally with a short
// text. Like the message overlay it moves between its scene position and `shownPosition`. A locked show keeps it up
// through unlocked shows and unforced hides, so a screen can hold it over a whole chain of requests. A show without
// a text that lasts past `signDelay` seconds shows `waitSign`, an object of its own, with the waiting text and its
// dots counting on, so that no wait looks like a frozen screen; the text of a show stays the only text shown.
public class BusyOverlay : MonoBehaviour
{
    public const string WaitingKey = "busy.waiting";
    const string kSignDot = ".";
    const int kSignDots = 3;
    const float kDotSeconds = 0.4f;

    public GameObject coverObject;
    public GameObject[] coverObjects;
    public UIWidget frameWidget;
    public UITextWidget textLabel;
    // The sign of a lasting wait; the first label under it shows the waiting text.
    public GameObject waitSign;
    public Vector3 shownPosition = new Vector3(0.0f, 0.0f, -10.0f);
    public Vector3 restPosition;
    public bool locked;
    public float signDelay = 0.5f;

    [System.NonSerialized] bool restKnown;
    [System.NonSerialized] readonly OverlayTextFit textFit = new OverlayTextFit();
    [System.NonSerialized] readonly OverlayTextFit signFit = new OverlayTextFit();
    // A text was asked for with the show: no sign goes with it.
    [System.NonSerialized] bool textAsked;
    [System.NonSerialized] float shownSince;
    // The dots the sign shows now; -1 while it is not shown.
    [System.NonSerialized] int signDots = -1;
    static readonly OverlayRegistry<BusyOverlay> registry = new OverlayRegistry<BusyOverlay>();

    public static BusyOverlay GetTop()
    {
        return registry.Top;
    }

    public static void Register(BusyOverlay overlay)
    {
        registry.Add(overlay);
    }

    public static void Show(bool locked)
    {
        registry.OnTop(top => top.ShowNow(locked));
    }

    public static void ShowText(string text, bool locked)
    {
        registry.OnTop(top => top.ShowTextNow(text, locked));
    }

    public static void Hide(bool force)
    {
        registry.OnTop(top => top.HideNow(force));
    }

    public static bool IsTextShown()
    {
        BusyOverlay top = GetTop();
        return top != null && top.textLabel != null && top.textLabel.gameObject.activeSelf;
    }

    public static bool IsShown()
    {
        BusyOverlay top = GetTop();
        return top != null && top.transform.localPosition == top.shownPosition;
    }

    public void AddSelf()
    {
        Register(this);
    }

    public void RemoveSelf()
    {
        registry.Remove(this);
    }

    public void RememberRestPosition()
    {
        restPosition = transform.localPosition;
        Hide(true);
    }

    public void SetTextVisible(bool visible)
    {
        if (textLabel != null)
            textLabel.gameObject.SetActive(visible);
        if (frameWidget != null)
            frameWidget.gameObject.SetActive(visible);
    }

    public void ShowNow(bool lockRequest)
    {
        if (!gameObject.activeInHierarchy)
            return;
        if (locked && !lockRequest)
            return;
        ScreenBase.SetCoversActive(coverObject, coverObjects, false);
        locked = lockRequest;
        if (transform.localPosition != shownPosition)
            shownSince = Time.realtimeSinceStartup;
        transform.localPosition = shownPosition;
    }

    public void ShowTextNow(string text, bool lockRequest)
    {
        textAsked = !string.IsNullOrEmpty(text);
        if (textAsked)
            HideSign();
        SetTextVisible(true);
        if (textLabel != null)
        {
            // A tip is the server's text: broken between its words and made smaller until all of it fits.
            if (string.IsNullOrEmpty(text))
                textLabel.text = string.Empty;
            else
                textFit.Show(textLabel, text);
        }
        ShowNow(lockRequest);
    }

    public void HideNow(bool force)
    {
        if (locked && !force)
            return;
        if (!IsShown())
            return;
        transform.localPosition = restPosition;
        locked = false;
        textAsked = false;
        HideSign();
        if (!ScreenBase.IsTopShown())
            ScreenBase.SetCoversActive(coverObject, coverObjects, true);
        SetTextVisible(false);
    }

    public static bool IsSignShown()
    {
        BusyOverlay top = GetTop();
        return top != null && top.waitSign != null && top.waitSign.activeSelf;
    }

    void HideSign()
    {
        signDots = -1;
        if (waitSign != null)
            waitSign.SetActive(false);
    }

    void Update()
    {
        if (textAsked || waitSign == null || transform.localPosition != shownPosition)
            return;
        float waited = Time.realtimeSinceStartup - shownSince;
        if (waited < signDelay)
            return;
        int dots = Mathf.FloorToInt((waited - signDelay) / kDotSeconds) % (kSignDots + 1);
        if (dots == signDots)
            return;
        signDots = dots;
        waitSign.SetActive(true);
        UITextWidget label = waitSign.GetComponentInChildren<UITextWidget>();
        if (label == null)
            return;
        var sign = new System.Text.StringBuilder(LanguageTable.Localize(WaitingKey));
        for (int i = 0; i < dots; ++i)
            sign.Append(kSignDot);
        signFit.Show(label, sign.ToString());
    }

    // The lifecycle: registered while enabled; the rest position is taken once, right after the first
    // registration, before anything can ask this overlay for a show. Derived classes must not declare these
    // messages again.
    void OnEnable()
    {
        AddSelf();
        if (restKnown)
            return;
        restKnown = true;
        RememberRestPosition();
    }

    void OnDisable()
    {
        RemoveSelf();
    }

    void OnDestroy()
    {
        RemoveSelf();
    }
}
