using System;
using VeltoEngine;

// Turns a hierarchy of widgets into draw calls. Each widget registers with the nearest panel above it. Once a frame,
// in its late pass, the panel lets each widget refresh its geometry, sorts them by depth when asked to, and for each
// material whose geometry changed joins the panel-space quads of its visible widgets, in depth order, into that
// material's draw batch (UIPanelClipBatches.cs): one batch, one mesh and one draw for each material of the panel. A
// panel may clip its widgets to a rectangle (UIPanelClipArea.cs): it culls those wholly outside and its batches draw
// with a clipping shader. Its alpha multiplies every widget's. Main thread only.
public partial class UIPanelClip : MonoBehaviour
{
    // Run in the pass when at least one material is about to be rebuilt.
    [NonSerialized] public Action onBatchChange;
    // The batches also get normals and tangents.
    public bool withNormals;
    // The batches draw a depth-only pass first, while the panel does not clip.
    public bool depthPrepass;
    // The widgets skip reading their transforms again.
    public bool frozenWidgets;
    // Cull against the clip rectangle even while it moves.
    public bool alwaysCull;

    [SerializeField] float panelAlpha = 1f;
    // 2 shows the batch objects in the editor's hierarchy.
    [SerializeField] int panelDebugView = 1;
    [SerializeField] UIDrawBatch.ClipMode panelClipMode = UIDrawBatch.ClipMode.ClipNone;
    // Centre x, centre y, width, height in the panel's units; a width or height of 0 means the screen's.
    [SerializeField] Vector4 panelClipRect;
    [SerializeField] Vector2 panelClipFeather = new Vector2(40f, 40f);

    static UIKitListCompare<UIWidget> byDepth;

    readonly UIKitList<UIWidget> widgetList = new UIKitList<UIWidget>();
    readonly UIKitList<Material> rebuildList = new UIKitList<Material>();
    UIKitList<UIDrawBatch> batchList = new UIKitList<UIDrawBatch>();
    GameObject cachedObject;
    Transform cachedTransformField;
    Camera layerCamera;
    UIPanelClip[] childPanels;
    Matrix4x4 worldToLocalMatrix = Matrix4x4.identity;
    int seenLayer = -1;
    bool resortPending;
    float cullTime;
    float updateTime;
    float matrixTime;
    Vector2 clipMin;
    Vector2 clipMax;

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

    // The panel transform's world-to-local matrix, taken once a pass.
    public Matrix4x4 worldToLocal
    {
        get { return worldToLocalMatrix; }
    }

    // The camera that draws the panel's layer.
    public Camera drawingCamera
    {
        get { return layerCamera; }
    }

    // Multiplies every widget's alpha; kept within 0..1.
    public float alpha
    {
        get { return panelAlpha; }
        set
        {
            float clamped = Mathf.Clamp01(value);
            if (panelAlpha == clamped)
                return;
            panelAlpha = clamped;
            for (int i = 0; i < batchList.count; ++i)
            {
                if (batchList.items[i] != null)
                    FlagMaterial(batchList.items[i].material, false);
            }
            for (int i = 0; i < widgetList.count; ++i)
            {
                if (widgetList.items[i] != null)
                    widgetList.items[i].FlagChanged();
            }
        }
    }

    // Sets the alpha of every panel of this one's hierarchy, inactive ones and this one included; the list of them is
    // kept until a rescan is asked for.
    public void ApplyAlphaToChildPanels(float value, bool rescan)
    {
        if (rescan || childPanels == null || childPanels.Length == 0)
            childPanels = GetComponentsInChildren<UIPanelClip>(true);
        foreach (UIPanelClip child in childPanels)
        {
            if (child != null)
                child.alpha = value;
        }
    }

    public UIKitList<UIWidget> widgets
    {
        get { return widgetList; }
    }

    public void FlagMaterial(Material material, bool resort)
    {
        if (material == null)
            return;
        if (resort)
            resortPending = true;
        if (!rebuildList.Contains(material))
            rebuildList.Add(material);
    }

    public void RegisterWidget(UIWidget widget)
    {
        if (widget == null || widgetList.Contains(widget))
            return;
        widgetList.Add(widget);
        Material material = widget.material;
        if (material != null && !rebuildList.Contains(material))
            rebuildList.Add(material);
        resortPending = true;
    }

    public void UnregisterWidget(UIWidget widget)
    {
        if (widget == null)
            return;
        if (widgetList.Remove(widget) && widget.material != null)
            rebuildList.Add(widget.material);
    }

    // Runs the widgets' per-frame step and the panel's pass at once, so that a change shows in this frame.
    public void RefreshNow()
    {
        foreach (UIWidget widget in GetComponentsInChildren<UIWidget>())
            widget.Update();
        LateUpdate();
    }

    void Awake()
    {
        cachedObject = gameObject;
        cachedTransformField = transform;
    }

    void Start()
    {
        seenLayer = cachedGameObject.layer;
        layerCamera = CameraForLayer(seenLayer);
    }

    // Every batch is rebuilt in the next pass.
    void OnEnable()
    {
        for (int i = 0; i < widgetList.count;)
        {
            UIWidget widget = widgetList.items[i];
            if (widget == null)
            {
                widgetList.RemoveAt(i);
                continue;
            }
            FlagMaterial(widget.material, true);
            ++i;
        }
    }

    // The widgets stay registered and draw nothing while the panel is off.
    void OnDisable()
    {
        for (int i = batchList.count - 1; i >= 0; --i)
        {
            UIDrawBatch batch = batchList.items[i];
            if (batch != null)
                UIKitTools.DestroyNow(batch.gameObject);
        }
        batchList.ClearAndFree();
        rebuildList.ClearAndFree();
    }

    // The pass: after every widget's Update of the frame, before rendering.
    void LateUpdate()
    {
        updateTime = Time.realtimeSinceStartup;
        RefreshClipBounds();
        FollowLayer();

        bool forceVisible = !alwaysCull && (panelClipMode == UIDrawBatch.ClipMode.ClipNone || updateTime < cullTime);
        // A widget's refresh may register or drop widgets: the count is read anew each time.
        for (int i = 0; i < widgetList.count; ++i)
        {
            UIWidget widget = widgetList.items[i];
            if (widget == null)
                continue;
            if (widget.RefreshGeometry(this, forceVisible) && !rebuildList.Contains(widget.material))
                rebuildList.Add(widget.material);
        }
        if (rebuildList.count > 0 && onBatchChange != null)
            onBatchChange();
        if (resortPending)
        {
            resortPending = false;
            if (byDepth == null)
                byDepth = UIWidget.CompareByDepth;
            widgetList.Sort(byDepth);
        }
        for (int i = 0; i < rebuildList.count; ++i)
            RebuildBatch(rebuildList.items[i]);
        SyncBatches();
        rebuildList.Clear();
    }

    void FollowLayer()
    {
        int layer = cachedGameObject.layer;
        if (seenLayer == layer)
            return;
        seenLayer = layer;
        layerCamera = CameraForLayer(layer);
        SpreadLayer(cachedTransform, layer);
        for (int i = 0; i < batchList.count; ++i)
        {
            if (batchList.items[i] != null)
                batchList.items[i].gameObject.layer = layer;
        }
    }

    // The camera of the event camera that draws the layer, else any camera that draws it.
    static Camera CameraForLayer(int layer)
    {
        UICamera events = UICamera.FindForLayer(layer);
        return events != null ? events.attachedCamera : UIKitTools.FindCameraForLayer(layer);
    }
}
