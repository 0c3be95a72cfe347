using VeltoEngine;

public enum UIStretchMode
{
    StretchNone = 0,
    StretchWidth = 1,
    StretchHeight = 2,
    StretchBoth = 3,
    StretchByHeight = 4,
    // Keep the design's ratio and cover the rectangle, or fit inside it.
    StretchCover = 5,
    StretchFit = 6,
}

// Scales its object to a panel's area, a widget's rectangle or a camera's view, every frame or once.
public class UIScreenStretch : MonoBehaviour
{
    public Camera stretchCamera;
    public UIWidget stretchWidget;
    public UIPanelClip stretchPanel;
    public UIStretchMode stretchMode = UIStretchMode.StretchNone;
    public bool destroyAfterFirstRun;
    public Vector2 sizeFraction = Vector2.one;
    public Vector2 designSize = Vector2.one;
    [System.NonSerialized] Transform ownTransform;
    [System.NonSerialized] Animation ownAnimation;
    [System.NonSerialized] UIScreenRoot screenRoot;
    [System.NonSerialized] Rect area;

    void Awake()
    {
        ownTransform = transform;
        ownAnimation = GetComponent<Animation>();
        area = new Rect();
    }

    void Start()
    {
        if (stretchCamera == null)
            stretchCamera = UIKitTools.FindCameraForLayer(gameObject.layer);
        screenRoot = UIKitTools.FindInParents<UIScreenRoot>(gameObject);
        Update();
    }

    void Update()
    {
        if (UIScreenRect.IsAnimating(ownAnimation, false) || stretchMode == UIStretchMode.StretchNone)
            return;
        UIScreenRect.Space space = UIScreenRect.Find(stretchPanel, stretchWidget, stretchCamera, 0.5f, out area);
        if (space == UIScreenRect.Space.None)
            return;
        float w = area.width;
        float h = area.height;
        if (space == UIScreenRect.Space.Camera && screenRoot != null && screenRoot.pixelSizeAdjustment != 1f && h > 1f)
        {
            float toRootUnits = screenRoot.activeHeight / h;
            w *= toRootUnits;
            h *= toRootUnits;
        }
        Vector3 scale = ownTransform.localScale;
        switch (stretchMode)
        {
        case UIStretchMode.StretchByHeight:
            scale.x = sizeFraction.x * h;
            scale.y = sizeFraction.y * h;
            break;
        case UIStretchMode.StretchCover:
        case UIStretchMode.StretchFit:
            // A rectangle or design without height or width has no ratio: the scale stays.
            if (h == 0f || designSize.x == 0f || designSize.y == 0f)
                return;
            float ratio = w / h;
            float design = designSize.x / designSize.y;
            bool byHeight = stretchMode == UIStretchMode.StretchCover ? ratio <= design : ratio >= design;
            if (byHeight)
            {
                scale.x = designSize.x * h / designSize.y;
                scale.y = h;
            }
            else
            {
                scale.x = w;
                scale.y = designSize.y * w / designSize.x;
            }
            break;
        default:
            if (stretchMode == UIStretchMode.StretchWidth || stretchMode == UIStretchMode.StretchBoth)
                scale.x = sizeFraction.x * w;
            if (stretchMode == UIStretchMode.StretchHeight || stretchMode == UIStretchMode.StretchBoth)
                scale.y = sizeFraction.y * h;
            break;
        }
        if (scale != ownTransform.localScale)
            ownTransform.localScale = scale;
        if (destroyAfterFirstRun && Application.isPlaying)
            Destroy(this);
    }
}
