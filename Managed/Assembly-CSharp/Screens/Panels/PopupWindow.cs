using VeltoEngine;

// The root of a popup panel. It slides the popup in and out through the slide tween on its object, hides the
// screen underneath while it is open and switches the clearing of the UI cameras below it: solid colour while the
// popup covers the screen, depth only otherwise.
public class PopupWindow : MonoBehaviour
{
    [System.NonSerialized] public GameObject screenRoot;
    public bool destroyOnClose;
    public bool hideScreenWhileOpen = true;

    void Start()
    {
        PanelRegistry registry = PanelRegistry.Instance;
        if (registry != null && registry.uiCameraObject != null)
            screenRoot = UIKitTools.GetTopmostObject(registry.uiCameraObject);
    }

    SlideTween SlideTween
    {
        get { return GetComponent<SlideTween>(); }
    }

    public void ShowChildren()
    {
        SetChildrenActive(true);
    }

    // Shown at once, as at the end of a slide-in: the screen underneath goes too.
    public void OpenNow()
    {
        ShowChildren();
        SetCameraClearFlags(CameraClearFlags.SolidColor);
        SlideTween slide = SlideTween;
        if (slide != null)
            slide.SnapTo(true);
        if (screenRoot != null && hideScreenWhileOpen)
            screenRoot.SetActive(false);
    }

    public void Close()
    {
        SlideTween slide = SlideTween;
        if (slide != null)
            slide.SlideOut(0f);
    }

    public void CloseNow()
    {
        SetCameraClearFlags(CameraClearFlags.Depth);
        SlideTween slide = SlideTween;
        if (slide != null)
        {
            // A slide asked for before would go on from the hidden place; turned into a slide-in by the direction
            // set here, its end would hide the screen underneath with the popup closed.
            slide.Halt();
            slide.slidingOut = false;
            slide.SnapTo(false);
        }
        SetChildrenActive(false);
    }

    // Open from the moment its children show until a slide-out begins.
    public bool IsOpen()
    {
        SlideTween slide = SlideTween;
        if (slide != null && slide.slidingOut)
            return false;
        Transform root = UIKitTools.GetTopmostObject(gameObject).transform;
        for (int i = 0; i < root.childCount; ++i)
        {
            if (root.GetChild(i).gameObject.activeSelf)
                return true;
        }
        return false;
    }

    // The greatest depth of the popup's cameras: the popup drawn over the others has the greatest.
    public float CameraDepth()
    {
        float depth = float.MinValue;
        foreach (Camera camera in GetComponentsInChildren<Camera>(true))
        {
            if (camera.depth > depth)
                depth = camera.depth;
        }
        return depth;
    }

    public void RevealScreen()
    {
        if (screenRoot != null)
            screenRoot.SetActive(true);
        SetCameraClearFlags(CameraClearFlags.Depth);
    }

    // The slide tween's messages: the screen underneath comes back as soon as a slide-out begins, and goes once a
    // slide-in has ended.
    void OnSlideBegun(bool closing)
    {
        if (closing)
            RevealScreen();
    }

    void OnSlideFinished(bool closed)
    {
        if (!closed)
        {
            if (screenRoot != null && hideScreenWhileOpen)
            {
                screenRoot.SetActive(false);
                SetCameraClearFlags(CameraClearFlags.SolidColor);
            }
        }
        else
        {
            CloseNow();
        }
        if (destroyOnClose && closed)
            Destroy(UIKitTools.GetTopmostObject(gameObject));
    }

    public void SetCameraClearFlags(CameraClearFlags mode)
    {
        foreach (Camera camera in GetComponentsInChildren<Camera>(true))
        {
            if (camera.gameObject.name == ScreenTexts.UiCameraName)
                camera.clearFlags = mode;
        }
    }

    void SetChildrenActive(bool active)
    {
        Transform root = UIKitTools.GetTopmostObject(gameObject).transform;
        for (int i = 0; i < root.childCount; ++i)
            root.GetChild(i).gameObject.SetActive(active);
    }
}
