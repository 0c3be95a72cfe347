using System;
using VeltoEngine;

// A web page fitted into the rectangle that this object covers on the screen: a placeholder of the widget scene marks
// the place, and every frame its screen rectangle becomes the four margins of the native view, so the page follows
// the layout on every screen size. The busy overlay stays up while the page loads, until it has finished or failed,
// or at most loadTimeout seconds. The page to show may be chosen before the scene loads (ShowPage).
public class WebPageScreen : WebViewScreen
{
    [NonSerialized] public UIScreenRoot uiRoot;
    [NonSerialized] public ScreenFitter fitter;
    public bool adjustForTallScreen;
    public float loadTimeout = 20f;
    [NonSerialized] public int marginTop;
    [NonSerialized] public int marginBottom;
    [NonSerialized] public int marginLeft;
    [NonSerialized] public int marginRight;
    [NonSerialized] public int appliedTop;
    [NonSerialized] public int appliedBottom;
    [NonSerialized] public int appliedLeft;
    [NonSerialized] public int appliedRight;
    [NonSerialized] public float loadTimer;

    public const string SceneName = "WebPage";
    const float TimerFired = -1f;

    static string requestedAddress;

    // Opens the web page scene on an address, or a page of the game's server by its path.
    public static void ShowPage(string address)
    {
        requestedAddress = address;
        Application.LoadLevel(SceneName);
    }

    void Start()
    {
        if (!string.IsNullOrEmpty(requestedAddress))
        {
            url = requestedAddress;
            requestedAddress = null;
        }
        uiRoot = UIKitTools.FindInParents<UIScreenRoot>(gameObject);
        fitter = UIKitTools.FindInParents<ScreenFitter>(gameObject);
        if (adjustForTallScreen && fitter != null && fitter.IsTall)
            StretchForTallScreen();
        BusyOverlay.Show(true);
        CreateView();
        UpdateMargins();
        Open(false);
    }

    void Update()
    {
        UpdateMargins();
    }

    public void StretchForTallScreen()
    {
        float extra = (float)(fitter.tallHeight - fitter.normalHeight);
        Vector3 scale = transform.localScale;
        transform.localScale = new Vector3(scale.x, scale.y + extra, scale.z);
        Vector3 position = transform.localPosition;
        transform.localPosition = new Vector3(position.x, position.y - extra / 2f, position.z);
    }

    public void UpdateMargins()
    {
        float adjust = uiRoot != null ? uiRoot.pixelSizeAdjustment : 1f;
        Camera camera = Camera.main;
        if (camera != null && adjust > 0f)
        {
            Vector3 p = camera.WorldToScreenPoint(transform.position);
            Vector3 scale = transform.localScale;
            ComputeMargins(p.x, p.y, scale.x, scale.y, adjust, Screen.width, Screen.height);
            ApplyMargins();
        }
        UpdateLoadTimer();
    }

    public void ComputeMargins(float x, float y, float w, float h, float adjust, int screenWidth, int screenHeight)
    {
        marginTop = (int)((screenHeight - y) - (h / adjust) / 2f);
        marginBottom = screenHeight - (int)(marginTop + h / adjust);
        marginLeft = (int)(x - (w / adjust) / 2f);
        marginRight = screenWidth - (int)(marginLeft + w / adjust);
    }

    void ApplyMargins()
    {
        if (marginTop == appliedTop && marginBottom == appliedBottom && marginLeft == appliedLeft &&
            marginRight == appliedRight)
            return;
        appliedTop = marginTop;
        appliedBottom = marginBottom;
        appliedLeft = marginLeft;
        appliedRight = marginRight;
        if (webView != null)
            webView.SetMargins(marginLeft, marginTop, marginRight, marginBottom);
    }

    void UpdateLoadTimer()
    {
        if (loadTimer == TimerFired)
            return;
        loadTimer += Time.deltaTime;
        if (loadTimer >= loadTimeout)
        {
            BusyOverlay.Hide(true);
            loadTimer = TimerFired;
        }
    }

    public override void OnPageFinished()
    {
        BusyOverlay.Hide(true);
        SetVisible(true);
    }

    public override void OnPageFailed(int code, string first, string second)
    {
        BusyOverlay.Hide(true);
    }
}
