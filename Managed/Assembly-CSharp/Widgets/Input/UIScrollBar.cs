using VeltoEngine;

public enum UIBarAxis
{
    Horizontal = 0,
    Vertical = 1,
}

// A track with a handle whose length and place are fractions of the track. Scroll views follow its change callback;
// a press on the track moves the handle to the pointer, a drag of the handle keeps its offset from the pointer.
public class UIScrollBar : MonoBehaviour
{
    public delegate void ChangeHandler(UIScrollBar bar);
    public delegate void ReleaseHandler();

    const float kEndMargin = 0.001f;

    [SerializeField] UISpriteWidget barTrackSprite;
    [SerializeField] UISpriteWidget barHandleSprite;
    [SerializeField] UIBarAxis barOrientation = UIBarAxis.Horizontal;
    [SerializeField] bool barReversed;
    // Vertical bars: 0 at the top.
    [SerializeField] float barScrollPosition;
    [SerializeField] float barHandleFraction = 1f;
    [System.NonSerialized] public ChangeHandler changeCallback;
    [System.NonSerialized] public ReleaseHandler releaseCallback;
    // The camera of the bar's layer until a press or drag brings the pointer's.
    [System.NonSerialized] public Camera dragCamera;
    [System.NonSerialized] public bool needsLayout;
    [System.NonSerialized] public Vector2 handlePressScreenPos;
    [System.NonSerialized] Transform ownTransform;

    Transform cachedTransform
    {
        get
        {
            if (ownTransform == null)
                ownTransform = transform;
            return ownTransform;
        }
    }

    Camera pointerCamera
    {
        get
        {
            if (dragCamera == null)
                dragCamera = UIKitTools.FindCameraForLayer(gameObject.layer);
            return dragCamera;
        }
    }

    public UISpriteWidget trackSprite
    {
        get { return barTrackSprite; }
        set
        {
            if (barTrackSprite == value)
                return;
            barTrackSprite = value;
            needsLayout = true;
        }
    }

    public UISpriteWidget handleSprite
    {
        get { return barHandleSprite; }
        set
        {
            if (barHandleSprite == value)
                return;
            barHandleSprite = value;
            needsLayout = true;
        }
    }

    // A track whose shape disagrees with the new axis turns: its width and height swap, and the touch boxes follow.
    public UIBarAxis orientation
    {
        get { return barOrientation; }
        set
        {
            if (barOrientation == value)
                return;
            barOrientation = value;
            needsLayout = true;
            if (barTrackSprite == null)
                return;
            Transform track = barTrackSprite.cachedTransform;
            Vector3 scale = track.localScale;
            bool vertical = value == UIBarAxis.Vertical;
            if ((vertical && scale.x > scale.y) || (!vertical && scale.y > scale.x))
            {
                track.localScale = new Vector3(scale.y, scale.x, scale.z);
                Relayout();
                if (barTrackSprite.GetComponent<Collider>() != null)
                    UIKitTools.FitTouchCollider(barTrackSprite.gameObject);
                if (barHandleSprite != null && barHandleSprite.GetComponent<Collider>() != null)
                    UIKitTools.FitTouchCollider(barHandleSprite.gameObject);
            }
        }
    }

    public bool reversed
    {
        get { return barReversed; }
        set
        {
            if (barReversed == value)
                return;
            barReversed = value;
            needsLayout = true;
        }
    }

    public float scrollPosition
    {
        get { return barScrollPosition; }
        set
        {
            float clamped = Mathf.Clamp01(value);
            if (barScrollPosition == clamped)
                return;
            barScrollPosition = clamped;
            needsLayout = true;
            if (changeCallback != null)
                changeCallback(this);
        }
    }

    public float handleFraction
    {
        get { return barHandleFraction; }
        set
        {
            float clamped = Mathf.Clamp01(value);
            if (barHandleFraction == clamped)
                return;
            barHandleFraction = clamped;
            needsLayout = true;
            if (changeCallback != null)
                changeCallback(this);
        }
    }

    // The handle's, else the track's; a sprite whose alpha reaches 0 is switched off.
    public float alpha
    {
        get
        {
            if (barHandleSprite != null)
                return barHandleSprite.alpha;
            return barTrackSprite != null ? barTrackSprite.alpha : 0f;
        }
        set
        {
            if (barTrackSprite != null)
            {
                barTrackSprite.alpha = value;
                UIKitTools.SetActiveFlag(barTrackSprite.gameObject, barTrackSprite.alpha > UIWidget.kVisibleAlpha);
            }
            if (barHandleSprite != null)
            {
                barHandleSprite.alpha = value;
                UIKitTools.SetActiveFlag(barHandleSprite.gameObject, barHandleSprite.alpha > UIWidget.kVisibleAlpha);
            }
        }
    }

    void Start()
    {
        if (barTrackSprite != null && barTrackSprite.GetComponent<Collider>() != null)
        {
            UIEventRelay relay = UIEventRelay.GetOrAdd(barTrackSprite.gameObject);
            relay.whenPressed += OnTrackPress;
            relay.whenDragged += OnTrackDrag;
        }
        if (barHandleSprite != null && barHandleSprite.GetComponent<Collider>() != null)
        {
            UIEventRelay relay = UIEventRelay.GetOrAdd(barHandleSprite.gameObject);
            relay.whenPressed += OnHandlePress;
            relay.whenDragged += OnHandleDrag;
        }
        Relayout();
    }

    void Update()
    {
        if (needsLayout)
            Relayout();
    }

    public void Relayout()
    {
        needsLayout = false;
        if (barTrackSprite == null || barHandleSprite == null)
            return;
        barHandleFraction = Mathf.Clamp01(barHandleFraction);
        barScrollPosition = Mathf.Clamp01(barScrollPosition);
        Vector4 trackBorder = barTrackSprite.sliceBorder;
        Vector4 handleBorder = barHandleSprite.sliceBorder;
        Vector3 trackScale = barTrackSprite.cachedTransform.localScale;
        float trackWidth = Mathf.Max(0f, trackScale.x - trackBorder.x - trackBorder.z);
        float trackHeight = Mathf.Max(0f, trackScale.y - trackBorder.y - trackBorder.w);
        float v = barReversed ? 1f - barScrollPosition : barScrollPosition;
        float handleWidth;
        float handleHeight;
        Transform handle = barHandleSprite.cachedTransform;
        if (barOrientation == UIBarAxis.Vertical)
        {
            handleWidth = trackWidth;
            handleHeight = trackHeight * barHandleFraction;
            barTrackSprite.pivot = UIWidget.PivotPoint.PinTop;
            barHandleSprite.pivot = UIWidget.PivotPoint.PinTop;
            barTrackSprite.cachedTransform.localPosition = Vector3.zero;
            handle.localPosition = new Vector3(0f, handleBorder.y - trackBorder.y - (trackHeight - handleHeight) * v, 0f);
        }
        else
        {
            handleWidth = trackWidth * barHandleFraction;
            handleHeight = trackHeight;
            barTrackSprite.pivot = UIWidget.PivotPoint.PinLeft;
            barHandleSprite.pivot = UIWidget.PivotPoint.PinLeft;
            barTrackSprite.cachedTransform.localPosition = Vector3.zero;
            handle.localPosition = new Vector3(trackBorder.x - handleBorder.x + (trackWidth - handleWidth) * v, 0f, 0f);
        }
        handle.localScale = new Vector3(handleWidth + handleBorder.x + handleBorder.z,
                                        handleHeight + handleBorder.y + handleBorder.w, 1f);
        if (v > kEndMargin && v < 1f - kEndMargin)
            barHandleSprite.SnapToPixels();
    }

    // A point in the bar's own space: where along the track's free span it lies.
    public void SetFromLocalPoint(float x, float y)
    {
        if (barTrackSprite == null || barHandleSprite == null)
            return;
        Bounds track = UIKitMath.CalculateInnerBounds(cachedTransform, barTrackSprite);
        Bounds handle = UIKitMath.CalculateInnerBounds(cachedTransform, barHandleSprite);
        float v;
        if (barOrientation == UIBarAxis.Horizontal)
        {
            float span = track.size.x - handle.size.x;
            float start = track.center.x - span / 2f;
            v = span > 0f ? (x - start) / span : 0f;
        }
        else
        {
            float span = track.size.y - handle.size.y;
            float start = track.center.y - span / 2f;
            v = span > 0f ? 1f - (y - start) / span : 0f;
        }
        if (barReversed)
            v = 1f - v;
        scrollPosition = v;
    }

    // Where the ray through the screen point meets the bar's plane; a ray along the plane changes nothing.
    public void SetFromScreenPoint(Vector2 point)
    {
        Camera camera = pointerCamera;
        if (camera == null)
            return;
        Transform own = cachedTransform;
        var plane = new Plane(own.rotation * Vector3.back, own.position);
        Ray ray = camera.ScreenPointToRay(point);
        float distance;
        if (!plane.Raycast(ray, out distance))
            return;
        Vector3 local = own.InverseTransformPoint(ray.GetPoint(distance));
        SetFromLocalPoint(local.x, local.y);
    }

    public void OnTrackPress(GameObject pressed, bool isPressed)
    {
        dragCamera = UICamera.activeCamera;
        SetFromScreenPoint(UICamera.lastPointerPosition);
        if (!isPressed && releaseCallback != null)
            releaseCallback();
    }

    public void OnTrackDrag(GameObject dragged, Vector2 delta)
    {
        dragCamera = UICamera.activeCamera;
        SetFromScreenPoint(UICamera.lastPointerPosition);
    }

    public void OnHandlePress(GameObject pressed, bool isPressed)
    {
        if (!isPressed)
        {
            if (releaseCallback != null)
                releaseCallback();
            return;
        }
        dragCamera = UICamera.activeCamera;
        Camera camera = pointerCamera;
        if (camera == null)
            return;
        Bounds bounds = UIKitMath.CalculateWorldBounds(barHandleSprite.cachedTransform);
        handlePressScreenPos = camera.WorldToScreenPoint(bounds.center);
    }

    public void OnHandleDrag(GameObject dragged, Vector2 delta)
    {
        dragCamera = UICamera.activeCamera;
        if (UICamera.activePointer != null)
            SetFromScreenPoint(handlePressScreenPos + UICamera.activePointer.accumulatedDelta);
    }
}
