using VeltoEngine;

public enum UISliderAxis
{
    Horizontal = 0,
    Vertical = 1,
}

// A value 0..1 shown by a fill that grows from one end (a filling sprite's amount, or else the fill's scale), with an
// optional knob at the fill's end; the pointer sets it where it meets the slider's plane, the navigation keys step
// it. Every change goes to the value callback and, as a message, to the message target.
public class UIValueSlider : RealTimeBehaviour
{
    public delegate void ValueHandler(float value);

    const float kZeroValue = 0.001f;
    const float kFreeKeyStep = 0.125f;

    // The slider whose change is being announced; null otherwise.
    public static UIValueSlider changingSlider;

    public Transform fillTransform;
    public Transform knob;
    public GameObject messageTarget;
    public string messageName = UIKitLiterals.kSliderChangeMessage;
    [System.NonSerialized] public ValueHandler valueCallback;
    public UISliderAxis sliderAxis = UISliderAxis.Horizontal;
    // 2 or more: the value snaps to that many evenly spaced values.
    public int stepCount;
    public float rawValue = 1f;
    // Both (0, 0) until derived from the fill or the box collider.
    [SerializeField] Vector2 sliderAreaSize = Vector2.zero;
    public Vector2 areaCenter = Vector2.zero;

    [System.NonSerialized] Transform ownTransform;
    [System.NonSerialized] BoxCollider ownBox;
    [System.NonSerialized] Transform fillOwnTransform;
    [System.NonSerialized] UIWidget fillWidget;
    [System.NonSerialized] UISpriteWidget fillSprite;
    [System.NonSerialized] bool prepared;

    public float value
    {
        get
        {
            if (stepCount < 2)
                return rawValue;
            return Mathf.Round(rawValue * (stepCount - 1)) / (stepCount - 1);
        }
        set { SetValue(value, false); }
    }

    public Vector2 areaSize
    {
        get { return sliderAreaSize; }
        set
        {
            if (sliderAreaSize == value)
                return;
            sliderAreaSize = value;
            Refresh();
        }
    }

    bool vertical
    {
        get { return sliderAxis == UISliderAxis.Vertical; }
    }

    bool hasFilledSprite
    {
        get { return fillSprite != null && fillSprite.kind == UISpriteKind.Filling; }
    }

    void Awake()
    {
        ownTransform = transform;
        ownBox = GetComponent<Collider>() as BoxCollider;
    }

    void Start()
    {
        Prepare();
        if (Application.isPlaying && knob != null && knob.GetComponent<Collider>() != null)
        {
            UIEventRelay relay = UIEventRelay.GetOrAdd(knob.gameObject);
            relay.whenPressed += OnKnobPress;
            relay.whenDragged += OnKnobDrag;
        }
        SetValue(rawValue, true);
    }

    // Once: the fill's widget and sprite, and the area from the fill or else from the box collider.
    public void Prepare()
    {
        if (prepared)
            return;
        prepared = true;
        if (ownTransform == null)
            Awake();
        if (fillTransform != null)
        {
            fillOwnTransform = fillTransform;
            fillWidget = fillTransform.GetComponent<UIWidget>();
            fillSprite = fillWidget as UISpriteWidget;
            Vector3 scale = fillOwnTransform.localScale;
            if (sliderAreaSize == Vector2.zero)
                sliderAreaSize = new Vector2(scale.x, scale.y);
            if (areaCenter == Vector2.zero)
            {
                Vector3 position = fillOwnTransform.localPosition;
                areaCenter = new Vector2(position.x + scale.x * 0.5f, position.y + scale.y * 0.5f);
            }
            return;
        }
        if (ownBox != null)
        {
            if (sliderAreaSize == Vector2.zero)
                sliderAreaSize = new Vector2(ownBox.size.x, ownBox.size.y);
            if (areaCenter == Vector2.zero)
                areaCenter = new Vector2(ownBox.center.x, ownBox.center.y);
            return;
        }
        DebugLog.LogWarningWithObject(UIKitLiterals.kSliderWithoutAreaWarning, this);
    }

    // Shows the present value again, announcing it.
    public void Refresh()
    {
        SetValue(rawValue, true);
    }

    public void SetValue(float input, bool force)
    {
        if (!prepared)
            Prepare();
        float v = Mathf.Clamp01(input);
        if (v < kZeroValue)
            v = 0f;
        float before = value;
        rawValue = v;
        float after = value;
        if (!force && before == after)
            return;

        var size = new Vector3(sliderAreaSize.x, sliderAreaSize.y, 0f);
        if (vertical)
            size.y *= after;
        else
            size.x *= after;
        if (hasFilledSprite)
        {
            fillSprite.amount = after;
        }
        else if (fillOwnTransform != null)
        {
            fillOwnTransform.localScale = size;
            if (fillWidget != null)
            {
                if (after > kZeroValue)
                {
                    fillWidget.enabled = true;
                    fillWidget.Invalidate();
                }
                else
                {
                    fillWidget.enabled = false;
                }
            }
        }
        if (knob != null)
            PlaceKnob(size);

        changingSlider = this;
        if (messageTarget != null && !string.IsNullOrEmpty(messageName) && Application.isPlaying)
            messageTarget.SendMessage(messageName, after, SendMessageOptions.DontRequireReceiver);
        if (valueCallback != null)
            valueCallback(after);
        changingSlider = null;
    }

    void PlaceKnob(Vector3 size)
    {
        Vector3 position = knob.localPosition;
        if (hasFilledSprite)
        {
            if (fillSprite.fillMode == UIFillMode.Horizontal)
            {
                position.x = fillSprite.invertFill ? sliderAreaSize.x - size.x : size.x;
            }
            else if (fillSprite.fillMode == UIFillMode.Vertical)
            {
                position.y = fillSprite.invertFill ? sliderAreaSize.y - size.y : size.y;
            }
            else
            {
                DebugLog.LogWarningWithObject(UIKitLiterals.kSliderKnobFillWarning, this);
                return;
            }
        }
        else if (vertical)
        {
            position.y = size.y;
        }
        else
        {
            position.x = size.x;
        }
        knob.localPosition = position;
    }

    // Where the active pointer's ray meets the slider's plane, over the area; the coming release is no click.
    public void FollowPointer()
    {
        Camera camera = UICamera.activeCamera;
        if (ownBox == null || camera == null)
            return;
        UICamera.MouseOrTouch pointer = UICamera.activePointer;
        if (pointer != null)
            pointer.clickMode = UIClickMode.Suppressed;
        // An area of no size has no place along it.
        float length = vertical ? sliderAreaSize.y : sliderAreaSize.x;
        if (length == 0f)
            return;
        var plane = new Plane(ownTransform.rotation * Vector3.back, ownTransform.position);
        Vector2 screen = pointer != null ? pointer.screenPos : UICamera.lastPointerPosition;
        Ray ray = camera.ScreenPointToRay(screen);
        float distance;
        if (!plane.Raycast(ray, out distance))
            return;
        Vector3 local = ownTransform.InverseTransformPoint(ray.GetPoint(distance));
        Vector2 offset = sliderAreaSize * 0.5f - areaCenter;
        float placed = vertical ? (local.y + offset.y) / length : (local.x + offset.x) / length;
        SetValue(placed, false);
    }

    void OnWidgetPress(bool pressed)
    {
        if (pressed && UICamera.activePointerId != UICamera.kKeyPointerId)
            FollowPointer();
    }

    void OnWidgetDrag(Vector2 delta)
    {
        FollowPointer();
    }

    void OnWidgetKey(KeyCode key)
    {
        float step = stepCount > 1 ? 1f / (stepCount - 1) : kFreeKeyStep;
        KeyCode less = vertical ? KeyCode.DownArrow : KeyCode.LeftArrow;
        KeyCode more = vertical ? KeyCode.UpArrow : KeyCode.RightArrow;
        if (key == less)
            SetValue(rawValue - step, false);
        else if (key == more)
            SetValue(rawValue + step, false);
    }

    public void OnKnobPress(GameObject pressed, bool isPressed)
    {
        if (isPressed)
            FollowPointer();
    }

    public void OnKnobDrag(GameObject dragged, Vector2 delta)
    {
        FollowPointer();
    }
}
