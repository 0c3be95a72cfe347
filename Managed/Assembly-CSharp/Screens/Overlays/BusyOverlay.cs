using VeltoEngine;

// The busy overlay: it covers the screen while a request, a download or a page load runs, optionally with a short
// text. Like the message overlay it moves between its scene position and `shownPosition`. A locked show keeps it up
// through unlocked shows and unforced hides, so a screen can hold it over a whole chain of requests.
public class BusyOverlay : MonoBehaviour
{
    public GameObject coverObject;
    public GameObject[] coverObjects;
    public UIWidget frameWidget;
    public UITextWidget textLabel;
    public Vector3 shownPosition = new Vector3(0.0f, 0.0f, -10.0f);
    public Vector3 restPosition;
    public bool locked;

    [System.NonSerialized] bool restKnown;
    [System.NonSerialized] readonly OverlayTextFit textFit = new OverlayTextFit();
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
        transform.localPosition = shownPosition;
    }

    public void ShowTextNow(string text, bool lockRequest)
    {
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
        if (!ScreenBase.IsTopShown())
            ScreenBase.SetCoversActive(coverObject, coverObjects, true);
        SetTextVisible(false);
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
