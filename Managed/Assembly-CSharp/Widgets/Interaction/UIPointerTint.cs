using VeltoEngine;

// Tints a target while the pointer hovers over or presses its object: a short colour tween to the hover or pressed
// colour and back to the resting colour, which is read from the target's widget, renderer or light once. Disabling it
// puts the resting colour back at once, so a button never stays stuck in its hover or pressed look.
public class UIPointerTint : MonoBehaviour
{
    public GameObject tintTarget;
    public Color hoverColor = new Color(0.6f, 1f, 0.2f, 1f);
    public Color pressedColor = Color.gray;
    public float tintDuration = 0.2f;
    [SerializeField] Color tintRestColor;

    protected bool initialised;
    protected bool highlighted;

    public Color defaultColor
    {
        get
        {
            if (!initialised)
                CaptureDefaultColor();
            return tintRestColor;
        }
        set { tintRestColor = value; }
    }

    protected void Start()
    {
        if (initialised)
            return;
        CaptureDefaultColor();
        initialised = true;
    }

    public void CaptureDefaultColor()
    {
        if (tintTarget == null)
            tintTarget = gameObject;
        UIWidget widget = tintTarget.GetComponent<UIWidget>();
        Renderer renderer = tintTarget.GetComponent<Renderer>();
        Light light = tintTarget.GetComponent<Light>();
        if (widget != null)
        {
            tintRestColor = widget.color;
        }
        else if (renderer != null)
        {
            tintRestColor = renderer.material.color;
        }
        else if (light != null)
        {
            tintRestColor = light.color;
        }
        else
        {
            DebugLog.LogWarningWithObject(UIKitTools.GetHierarchyPath(gameObject) + UIKitLiterals.kNothingToTintWarning,
                                          this);
            enabled = false;
        }
        OnEnable();
    }

    protected virtual void OnWidgetHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!initialised)
            Start();
        UIColorTween.Begin(tintTarget, tintDuration, isOver ? hoverColor : defaultColor);
        highlighted = isOver;
    }

    protected virtual void OnWidgetPress(bool pressed)
    {
        if (!enabled)
            return;
        if (!initialised)
            Start();
        Color color = pressed ? pressedColor : UICamera.IsListed(gameObject) ? hoverColor : defaultColor;
        UIColorTween.Begin(tintTarget, tintDuration, color);
    }

    protected virtual void OnEnable()
    {
        if (initialised && highlighted)
            OnWidgetHover(UICamera.IsListed(gameObject));
    }

    protected void OnDisable()
    {
        if (!initialised || tintTarget == null)
            return;
        UIColorTween tween = tintTarget.GetComponent<UIColorTween>();
        if (tween == null)
            return;
        tween.currentValue = defaultColor;
        tween.enabled = false;
    }
}

// The enabled and disabled look of a button: a pointer tint that shows a disabled colour and ignores the pointer
// while its object's collider is off.
public class UIGatedPointerTint : UIPointerTint
{
    const float kEnableFadeSeconds = 0.15f;

    public Color disabledColor = Color.gray;

    public bool isEnabled
    {
        get
        {
            Collider box = GetComponent<Collider>();
            return box != null && box.enabled;
        }
        set
        {
            Collider box = GetComponent<Collider>();
            if (box == null || box.enabled == value)
                return;
            box.enabled = value;
            ApplyEnabledColor(value, false);
        }
    }

    protected override void OnEnable()
    {
        if (isEnabled)
            base.OnEnable();
        else
            ApplyEnabledColor(false, true);
    }

    protected override void OnWidgetHover(bool isOver)
    {
        if (isEnabled)
            base.OnWidgetHover(isOver);
    }

    protected override void OnWidgetPress(bool pressed)
    {
        if (isEnabled)
            base.OnWidgetPress(pressed);
    }

    public void ApplyEnabledColor(bool enabled, bool immediate)
    {
        if (tintTarget == null)
            return;
        if (!initialised)
        {
            initialised = true;
            CaptureDefaultColor();
        }
        Color color = enabled ? defaultColor : disabledColor;
        UIColorTween tween = UIColorTween.Begin(tintTarget, kEnableFadeSeconds, color);
        if (!immediate)
            return;
        tween.currentValue = color;
        tween.enabled = false;
    }
}
