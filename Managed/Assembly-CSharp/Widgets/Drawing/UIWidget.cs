using VeltoEngine;

// The base of everything the toolkit draws. A widget owns no mesh and no renderer: it holds its colour, pivot, depth
// and material, registers with the nearest panel above it, and when the panel asks, once a frame, rebuilds its small
// geometry buffer in the panel's space (UIWidgetRefresh.cs). The panel joins the buffers of all its widgets of one
// material into one draw batch. Subclasses write their quads in BuildGeometry, in a unit box whose top-left corner is
// the origin (x to the right, y down to minus the unit height), corners in the order top-right, bottom-right,
// bottom-left, top-left; the pivot moves the box onto the transform's origin and the transform's scale sizes it.
// Main thread only.
public partial class UIWidget : MonoBehaviour
{
    // The point of the widget's rectangle that sits at the transform's origin.
    public enum PivotPoint
    {
        PinTopLeft,
        PinTop,
        PinTopRight,
        PinLeft,
        PinCenter,
        PinRight,
        PinBottomLeft,
        PinBottom,
        PinBottomRight,
    }

    // Widgets and panels at or below this alpha are not drawn.
    public const float kVisibleAlpha = 0.001f;
    static UIKitListCompare<UIWidget> byDepthDescending;

    [SerializeField] Material widgetMaterial;
    [SerializeField] Texture widgetTexture;
    [SerializeField] Color widgetColor = Color.white;
    [SerializeField] PivotPoint widgetPivot = PivotPoint.PinCenter;
    [SerializeField] int widgetDepth;

    GameObject cachedObject;
    Transform cachedTransformField;
    UIPanelClip attachedPanel;
    readonly UIWidgetGeometry geometry = new UIWidgetGeometry();
    bool changed = true;

    public GameObject cachedGameObject
    {
        get
        {
            if (cachedObject == null)
                cachedObject = gameObject;
            return cachedObject;
        }
    }

    public Transform cachedTransform
    {
        get
        {
            if (cachedTransformField == null)
                cachedTransformField = transform;
            return cachedTransformField;
        }
    }

    public Color color
    {
        get { return widgetColor; }
        set
        {
            if (widgetColor.r != value.r || widgetColor.g != value.g || widgetColor.b != value.b ||
                widgetColor.a != value.a)
            {
                widgetColor = value;
                changed = true;
            }
        }
    }

    public float alpha
    {
        get { return widgetColor.a; }
        set { color = new Color(widgetColor.r, widgetColor.g, widgetColor.b, value); }
    }

    // The colour's alpha times the panel's.
    public float effectiveAlpha
    {
        get
        {
            if (attachedPanel == null)
                AttachToPanel();
            return attachedPanel != null ? widgetColor.a * attachedPanel.alpha : widgetColor.a;
        }
    }

    public bool isDrawn
    {
        get { return visibleByPanel && effectiveAlpha > kVisibleAlpha; }
    }

    // Changing it keeps the widget where it is on screen; the local position ends on whole units.
    public PivotPoint pivot
    {
        get { return widgetPivot; }
        set
        {
            if (widgetPivot == value)
                return;
            Vector3 before = UIKitMath.GetWidgetWorldCorners(this)[0];
            widgetPivot = value;
            changed = true;
            Vector3 after = UIKitMath.GetWidgetWorldCorners(this)[0];
            Transform t = cachedTransform;
            float localZ = t.localPosition.z;
            Vector3 position = t.position;
            position.x += before.x - after.x;
            position.y += before.y - after.y;
            t.position = position;
            Vector3 local = t.localPosition;
            t.localPosition = new Vector3(Mathf.Round(local.x), Mathf.Round(local.y), localZ);
        }
    }

    // The drawing order inside one material's batch: lower depths are drawn first.
    public int depth
    {
        get { return widgetDepth; }
        set
        {
            if (widgetDepth == value)
                return;
            widgetDepth = value;
            if (attachedPanel != null)
                attachedPanel.FlagMaterial(material, true);
        }
    }

    // The getter attaches first when the widget has no panel; the setter only stores.
    public UIPanelClip panel
    {
        get
        {
            if (attachedPanel == null)
                AttachToPanel();
            return attachedPanel;
        }
        set { attachedPanel = value; }
    }

    // Where the pivot moves the unit box, in units of the content size.
    public Vector2 pivotShift
    {
        get
        {
            Vector4 padding = contentPadding;
            var shift = Vector2.zero;
            switch (widgetPivot)
            {
            case PivotPoint.PinTop:
            case PivotPoint.PinCenter:
            case PivotPoint.PinBottom:
                shift.x = (padding.x - padding.z - 1f) * 0.5f;
                break;
            case PivotPoint.PinTopRight:
            case PivotPoint.PinRight:
            case PivotPoint.PinBottomRight:
                shift.x = -1f - padding.z;
                break;
            default:
                shift.x = padding.x;
                break;
            }
            switch (widgetPivot)
            {
            case PivotPoint.PinLeft:
            case PivotPoint.PinCenter:
            case PivotPoint.PinRight:
                shift.y = (padding.w - padding.y + 1f) * 0.5f;
                break;
            case PivotPoint.PinBottomLeft:
            case PivotPoint.PinBottom:
            case PivotPoint.PinBottomRight:
                shift.y = 1f + padding.w;
                break;
            default:
                shift.y = -padding.y;
                break;
            }
            return shift;
        }
    }

    public virtual bool isSliced
    {
        get { return false; }
    }

    // A widget that owns its material keeps it across disabling and enabling; the others derive it again.
    public virtual bool ownsMaterial
    {
        get { return false; }
    }

    public virtual Vector4 sliceBorder
    {
        get { return Vector4.zero; }
    }

    // Left, top, right, bottom, in units of the content size.
    public virtual Vector4 contentPadding
    {
        get { return Vector4.zero; }
    }

    public virtual Vector2 unitSize
    {
        get { return Vector2.one; }
    }

    public virtual Material material
    {
        get { return widgetMaterial; }
        set
        {
            if (widgetMaterial == value)
                return;
            if (widgetMaterial != null && attachedPanel != null)
                attachedPanel.UnregisterWidget(this);
            attachedPanel = null;
            widgetMaterial = value;
            widgetTexture = null;
            if (value != null)
                AttachToPanel();
        }
    }

    // The material's main texture; a texture cached while the material had none is written back into it.
    public virtual Texture texture
    {
        get
        {
            Material current = material;
            if (current != null)
            {
                if (current.mainTexture != null)
                {
                    widgetTexture = current.mainTexture;
                }
                else if (widgetTexture != null)
                {
                    LeavePanel();
                    widgetMaterial.mainTexture = widgetTexture;
                    if (enabled)
                        AttachToPanel();
                }
            }
            return widgetTexture;
        }
        set
        {
            Material current = material;
            if (current != null && current.mainTexture == value)
                return;
            LeavePanel();
            widgetTexture = value;
            current = material;
            if (current != null)
            {
                current.mainTexture = value;
                if (enabled)
                    AttachToPanel();
            }
        }
    }

    void LeavePanel()
    {
        if (attachedPanel != null)
            attachedPanel.UnregisterWidget(this);
        attachedPanel = null;
    }

    public void FlagChanged()
    {
        changed = true;
    }

    // The widget's quads, in its unit box.
    protected virtual void BuildGeometry(UIKitList<Vector3> positions, UIKitList<Vector2> texCoords,
                                         UIKitList<Color32> colors)
    {
    }

    // Readies what the geometry needs before the widget first attaches.
    protected virtual void PrepareContent()
    {
    }

    // Rounds the scale to whole units, and the position so that the edges land on whole pixels: an odd size centred
    // on its origin gets a position on a half pixel.
    public virtual void SnapToPixels()
    {
        Transform t = cachedTransform;
        Vector3 scale = t.localScale;
        int width = Mathf.RoundToInt(scale.x);
        int height = Mathf.RoundToInt(scale.y);
        Vector3 position = t.localPosition;
        position.z = Mathf.RoundToInt(position.z);
        bool centredAcross = widgetPivot == PivotPoint.PinTop || widgetPivot == PivotPoint.PinCenter ||
                             widgetPivot == PivotPoint.PinBottom;
        bool centredDown = widgetPivot == PivotPoint.PinLeft || widgetPivot == PivotPoint.PinCenter ||
                           widgetPivot == PivotPoint.PinRight;
        position.x = width % 2 == 1 && centredAcross ? Mathf.Floor(position.x) + 0.5f : Mathf.Round(position.x);
        position.y = height % 2 == 1 && centredDown ? Mathf.Ceil(position.y) - 0.5f : Mathf.Round(position.y);
        t.localPosition = position;
        t.localScale = new Vector3(width, height, 1f);
    }

    // Marks the geometry for a rebuild; outside play mode also puts the widget on its panel's rebuild list at once.
    public virtual void Invalidate()
    {
        changed = true;
        if (!Application.isPlaying && attachedPanel != null && enabled && UIKitTools.GetActive(cachedGameObject) &&
            material != null)
        {
            attachedPanel.RegisterWidget(this);
            MatchPanelLayer();
        }
    }

    // Finds the panel above and registers with it; false when the widget cannot draw yet or found no panel.
    public bool AttachToPanel()
    {
        if (attachedPanel == null && enabled && UIKitTools.GetActive(cachedGameObject) && material != null)
        {
            attachedPanel = UIPanelClip.Find(cachedTransform);
            if (attachedPanel != null)
            {
                MatchPanelLayer();
                attachedPanel.RegisterWidget(this);
                changed = true;
                return true;
            }
        }
        return false;
    }

    public void MatchPanelLayer()
    {
        if (attachedPanel == null || attachedPanel.cachedGameObject.layer == cachedGameObject.layer)
            return;
        // The log keeps no object, so the line names the widget by its path.
        string path = UIKitTools.GetHierarchyPath(cachedGameObject);
        DebugLog.LogWarningWithObject(UIKitLiterals.kLayerMismatchWarning + path, this);
        cachedGameObject.layer = attachedPanel.cachedGameObject.layer;
    }

    // After a change of hierarchy: moves to the panel now above the widget, if that is another one.
    public void ReattachToPanel()
    {
        if (attachedPanel == null)
            return;
        UIPanelClip found = UIPanelClip.Find(cachedTransform);
        if (found == attachedPanel)
            return;
        attachedPanel.UnregisterWidget(this);
        if (!ownsMaterial || Application.isPlaying)
            material = null;
        attachedPanel = null;
        AttachToPanel();
    }

    // The same as ReattachToPanel, reachable by message name.
    public void OnParentChanged()
    {
        ReattachToPanel();
    }

    public static int CompareByDepth(UIWidget a, UIWidget b)
    {
        return a.widgetDepth.CompareTo(b.widgetDepth);
    }

    public static int CompareByDepthDescending(UIWidget a, UIWidget b)
    {
        return b.widgetDepth.CompareTo(a.widgetDepth);
    }

    // The widgets under the root whose rectangle holds the screen point, as the event camera of the root's layer sees
    // them, topmost first; none without such a camera.
    public static UIKitList<UIWidget> PickAll(GameObject root, Vector2 screenPoint)
    {
        var picked = new UIKitList<UIWidget>();
        UICamera events = UICamera.FindForLayer(root.layer);
        if (events == null)
            return picked;
        Camera camera = events.attachedCamera;
        foreach (UIWidget widget in root.GetComponentsInChildren<UIWidget>())
        {
            if (UIKitMath.DistanceToQuad(UIKitMath.GetWidgetWorldCorners(widget), screenPoint, camera) == 0f)
                picked.Add(widget);
        }
        if (byDepthDescending == null)
            byDepthDescending = CompareByDepthDescending;
        picked.Sort(byDepthDescending);
        return picked;
    }

    protected virtual void Awake()
    {
        cachedObject = gameObject;
    }

    // The panel is only forgotten: the next Update attaches again.
    protected virtual void OnEnable()
    {
        changed = true;
        if (!ownsMaterial)
        {
            widgetMaterial = null;
            widgetTexture = null;
        }
        attachedPanel = null;
    }

    protected virtual void Start()
    {
        PrepareContent();
        AttachToPanel();
    }

    // Before the panel's pass of the same frame.
    public virtual void Update()
    {
        if (attachedPanel == null)
            AttachToPanel();
    }

    protected virtual void OnDisable()
    {
        if (ownsMaterial)
            LeavePanel();
        else
            material = null;
        attachedPanel = null;
    }

    protected virtual void OnDestroy()
    {
        LeavePanel();
    }
}
