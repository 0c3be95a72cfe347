using VeltoEngine;

public enum UIAnchorSide
{
    SideBottomLeft = 0,
    SideLeft = 1,
    SideTopLeft = 2,
    SideTop = 3,
    SideTopRight = 4,
    SideRight = 5,
    SideBottomRight = 6,
    SideBottom = 7,
    SideCenter = 8,
}

// Keeps its object at a side or corner of a panel's area, a widget's rectangle or a camera's view, every frame or
// once.
public class UIScreenAnchor : MonoBehaviour
{
    const float kHalfPixelShaderLevel = 40;

    public Camera anchorCamera;
    public UIWidget anchorWidget;
    public UIPanelClip anchorPanel;
    public UIAnchorSide anchorSide = UIAnchorSide.SideCenter;
    public bool snapHalfPixel = true;
    public bool destroyAfterFirstRun;
    public Vector2 offsetFraction = Vector2.zero;
    [System.NonSerialized] Transform ownTransform;
    [System.NonSerialized] Animation ownAnimation;
    [System.NonSerialized] UIScreenRoot screenRoot;
    [System.NonSerialized] bool needsHalfPixel;

    void Awake()
    {
        ownTransform = transform;
        ownAnimation = GetComponent<Animation>();
    }

    void Start()
    {
        int platform = (int)Application.platform;
        needsHalfPixel = (platform == 2 || platform == 10 || platform == 5 || platform == 7) &&
                         SystemInfo.graphicsShaderLevel < kHalfPixelShaderLevel;
        if (anchorCamera == null)
            anchorCamera = UIKitTools.FindCameraForLayer(gameObject.layer);
        screenRoot = UIKitTools.FindInParents<UIScreenRoot>(gameObject);
        Update();
    }

    void Update()
    {
        if (UIScreenRect.IsAnimating(ownAnimation, true))
            return;
        float share = screenRoot != null && Screen.height > 0 ? 0.5f * (screenRoot.activeHeight / (float)Screen.height)
                                                              : 0.5f;
        Rect area;
        UIScreenRect.Space space = UIScreenRect.Find(anchorPanel, anchorWidget, anchorCamera, share, out area);
        if (space == UIScreenRect.Space.None)
            return;
        float x = area.x;
        float y = area.y;
        float centreX = (area.x + (area.x + area.width)) / 2f;
        float centreY = (area.y + (area.y + area.height)) / 2f;
        switch (anchorSide)
        {
        case UIAnchorSide.SideRight:
        case UIAnchorSide.SideTopRight:
        case UIAnchorSide.SideBottomRight:
            x = area.x + area.width;
            break;
        case UIAnchorSide.SideTop:
        case UIAnchorSide.SideBottom:
        case UIAnchorSide.SideCenter:
            x = centreX;
            break;
        }
        switch (anchorSide)
        {
        case UIAnchorSide.SideTop:
        case UIAnchorSide.SideTopLeft:
        case UIAnchorSide.SideTopRight:
            y = area.y + area.height;
            break;
        case UIAnchorSide.SideLeft:
        case UIAnchorSide.SideRight:
        case UIAnchorSide.SideCenter:
            y = centreY;
            break;
        }
        x += area.width * offsetFraction.x;
        y += area.height * offsetFraction.y;

        Vector3 current = ownTransform.position;
        Vector3 placed;
        if (space == UIScreenRect.Space.Camera)
        {
            if (anchorCamera.orthographic)
            {
                x = Mathf.Round(x);
                y = Mathf.Round(y);
                if (snapHalfPixel && needsHalfPixel)
                {
                    x -= 0.5f;
                    y += 0.5f;
                }
            }
            float z = anchorCamera.WorldToScreenPoint(current).z;
            placed = anchorCamera.ScreenToWorldPoint(new Vector3(x, y, z));
        }
        else
        {
            var local = new Vector3(Mathf.Round(x), Mathf.Round(y), 0f);
            Transform frame = space == UIScreenRect.Space.Panel ? anchorPanel.cachedTransform
                                                                 : anchorWidget.cachedTransform.parent;
            placed = frame != null ? frame.TransformPoint(local) : local;
            placed.z = current.z;
        }
        if (placed != current)
            ownTransform.position = placed;
        if (destroyAfterFirstRun && Application.isPlaying)
            Destroy(this);
    }
}
