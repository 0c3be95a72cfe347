using VeltoEngine;

// The one tooltip on screen: a label with a background grown round its text, shown beside the mouse and kept inside
// the screen, fading (and, with the transition, sliding and shrinking) in and out.
public class UITooltipWindow : MonoBehaviour
{
    const float kSettled = 0.001f;

    public static UITooltipWindow shownWindow;

    public Camera tooltipCamera;
    public UITextWidget tooltipLabel;
    public UIWidget tooltipBackground;
    public float fadeSpeed = 10f;
    public bool scaleTransition = true;
    [System.NonSerialized] Transform ownTransform;
    [System.NonSerialized] UIWidget[] widgets;
    // 1 shown, 0 hidden.
    [System.NonSerialized] float target;
    [System.NonSerialized] float current;
    // Where the window rests, and its size.
    [System.NonSerialized] Vector3 position;
    [System.NonSerialized] Vector3 size;

    // Scripts that hear the tooltip message show their text here, or hide the window with an empty one.
    public static void ShowText(string text)
    {
        if (shownWindow != null)
            shownWindow.SetText(text);
    }

    void Awake()
    {
        shownWindow = this;
    }

    void OnDestroy()
    {
        if (shownWindow == this)
            shownWindow = null;
    }

    void Start()
    {
        ownTransform = transform;
        widgets = GetComponentsInChildren<UIWidget>();
        position = ownTransform.localPosition;
        size = ownTransform.localScale;
        if (tooltipCamera == null)
            tooltipCamera = UIKitTools.FindCameraForLayer(gameObject.layer);
        SetAlpha(0f);
    }

    public void SetText(string text)
    {
        if (tooltipLabel == null || string.IsNullOrEmpty(text))
        {
            target = 0f;
            return;
        }
        if (ownTransform == null)
            ownTransform = transform;
        target = 1f;
        tooltipLabel.text = text;
        Vector3 mouse = Input.mousePosition;
        position = new Vector3(mouse.x, mouse.y, 0f);
        if (tooltipBackground != null)
        {
            Vector3 labelScale = tooltipLabel.cachedTransform.localScale;
            Vector2 unit = tooltipLabel.unitSize;
            var textSize = new Vector2(unit.x * labelScale.x, unit.y * labelScale.y);
            Vector4 border = tooltipBackground.sliceBorder;
            Vector3 labelPosition = tooltipLabel.cachedTransform.localPosition;
            size.x = textSize.x + (border.x + border.z) + (labelPosition.x - border.x) * 2f;
            size.y = textSize.y + (border.y + border.w) + (-labelPosition.y - border.y) * 2f;
            size.z = 1f;
            tooltipBackground.cachedTransform.localScale = size;
        }
        float width = Screen.width;
        float height = Screen.height;
        if (tooltipCamera != null)
            PlaceByCamera(width, height);
        else
            PlaceByPixels(width, height);
    }

    // At once, beside the mouse, the window's right and bottom edges kept on screen.
    void PlaceByCamera(float width, float height)
    {
        float x = Mathf.Clamp01(position.x / width);
        float y = Mathf.Clamp01(position.y / height);
        Transform parent = ownTransform.parent;
        float parentScale = parent != null ? parent.lossyScale.y : 1f;
        // A parent of no height gives no size on screen to keep inside it.
        if (parentScale == 0f || tooltipCamera.orthographicSize == 0f)
            return;
        float activeSize = tooltipCamera.orthographicSize / parentScale;
        float pixelsPerUnit = height * 0.5f / activeSize;
        x = Mathf.Min(x, 1f - pixelsPerUnit * size.x / width);
        y = Mathf.Max(y, pixelsPerUnit * size.y / height);
        float depth = tooltipCamera.WorldToViewportPoint(ownTransform.position).z;
        ownTransform.position = tooltipCamera.ViewportToWorldPoint(new Vector3(x, y, depth));
        position = ownTransform.localPosition;
        position.x = Mathf.Round(position.x);
        position.y = Mathf.Round(position.y);
        ownTransform.localPosition = position;
    }

    // In pixels from the screen's centre; the next transition moves the window there.
    void PlaceByPixels(float width, float height)
    {
        if (position.x + size.x > width)
            position.x = width - size.x;
        if (position.y - size.y < 0f)
            position.y = size.y;
        position.x -= width / 2f;
        position.y -= height / 2f;
    }

    public void SetAlpha(float a)
    {
        if (widgets == null)
            return;
        for (int i = 0; i < widgets.Length; ++i)
        {
            UIWidget widget = widgets[i];
            if (widget == null)
                continue;
            Color c = widget.color;
            c.a = a;
            widget.color = c;
        }
    }

    // The alpha is the square of the transition, so the fade starts slowly.
    void Update()
    {
        if (current == target)
            return;
        current = Mathf.Lerp(current, target, Time.deltaTime * fadeSpeed);
        if (Mathf.Abs(current - target) < kSettled)
            current = target;
        SetAlpha(current * current);
        if (!scaleTransition)
            return;
        Vector3 offset = size * 0.25f;
        offset.y = -offset.y;
        ownTransform.localPosition = Vector3.Lerp(position - offset, position, current);
        ownTransform.localScale = Vector3.one * (1.5f - current * 0.5f);
    }
}
