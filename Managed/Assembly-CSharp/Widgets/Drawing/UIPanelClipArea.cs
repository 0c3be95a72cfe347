using VeltoEngine;

// The panel's clip rectangle: culling of the widgets wholly outside it, the offset that keeps dragged content inside
// it, and the search for the panel of a transform.
public partial class UIPanelClip
{
    // After a change of the clip rectangle, widgets are not culled for this long, so that a scrolled list does not
    // drop and re-add its items every frame.
    const float kCullPauseSeconds = 0.15f;
    const float kFirstCullTime = 0.001f;

    static readonly float[] areaScratch = new float[4];

    public bool isClipping
    {
        get { return panelClipMode != UIDrawBatch.ClipMode.ClipNone; }
    }

    public UIDrawBatch.ClipMode clipMode
    {
        get { return panelClipMode; }
        set
        {
            if (panelClipMode == value)
                return;
            panelClipMode = value;
            matrixTime = 0f;
            SyncBatches();
        }
    }

    // The first change culls at once; later ones pause culling until a short while after the last.
    public Vector4 clipRect
    {
        get { return panelClipRect; }
        set
        {
            if (panelClipRect == value)
                return;
            cullTime = cullTime == 0f ? kFirstCullTime : Time.realtimeSinceStartup + kCullPauseSeconds;
            panelClipRect = value;
            matrixTime = 0f;
            SyncBatches();
        }
    }

    public Vector2 clipFeather
    {
        get { return panelClipFeather; }
        set
        {
            if (panelClipFeather == value)
                return;
            panelClipFeather = value;
            SyncBatches();
        }
    }

    // Once a pass: the matrix, and the clip corners in the panel's units (an unset size is the camera's, or else the
    // screen's).
    public void RefreshClipBounds()
    {
        if (updateTime != 0f && updateTime == matrixTime)
            return;
        matrixTime = updateTime;
        worldToLocalMatrix = cachedTransform.worldToLocalMatrix;
        if (!isClipping)
            return;
        var size = new Vector2(panelClipRect.z, panelClipRect.w);
        if (size.x == 0f)
            size.x = layerCamera != null ? layerCamera.pixelWidth : Screen.width;
        if (size.y == 0f)
            size.y = layerCamera != null ? layerCamera.pixelHeight : Screen.height;
        size *= 0.5f;
        clipMin = new Vector2(panelClipRect.x - size.x, panelClipRect.y - size.y);
        clipMax = new Vector2(panelClipRect.x + size.x, panelClipRect.y + size.y);
    }

    public bool IsPointVisible(Vector3 worldPoint)
    {
        if (panelAlpha < UIWidget.kVisibleAlpha)
            return false;
        if (!isClipping)
            return true;
        RefreshClipBounds();
        Vector3 local = worldToLocalMatrix.MultiplyPoint3x4(worldPoint);
        return local.x >= clipMin.x && local.x <= clipMax.x && local.y >= clipMin.y && local.y <= clipMax.y;
    }

    // Whether the box around four world points meets the clip rectangle; the clip mode is not asked.
    public bool IsAreaVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        RefreshClipBounds();
        a = worldToLocalMatrix.MultiplyPoint3x4(a);
        b = worldToLocalMatrix.MultiplyPoint3x4(b);
        c = worldToLocalMatrix.MultiplyPoint3x4(c);
        d = worldToLocalMatrix.MultiplyPoint3x4(d);
        areaScratch[0] = a.x;
        areaScratch[1] = b.x;
        areaScratch[2] = c.x;
        areaScratch[3] = d.x;
        float minX = Mathf.Min(areaScratch);
        float maxX = Mathf.Max(areaScratch);
        areaScratch[0] = a.y;
        areaScratch[1] = b.y;
        areaScratch[2] = c.y;
        areaScratch[3] = d.y;
        float minY = Mathf.Min(areaScratch);
        float maxY = Mathf.Max(areaScratch);
        return !(maxX < clipMin.x || maxY < clipMin.y || minX > clipMax.x || minY > clipMax.y);
    }

    // Whether the widget, without its padding, lies at least in part inside the clip rectangle.
    public bool IsWidgetVisible(UIWidget widget)
    {
        if (panelAlpha < UIWidget.kVisibleAlpha || !widget.enabled || !UIKitTools.GetActive(widget.cachedGameObject) ||
            widget.color.a < UIWidget.kVisibleAlpha)
            return false;
        if (!isClipping)
            return true;
        Vector2 size = widget.unitSize;
        Vector2 a = Vector2.Scale(widget.pivotShift, size);
        var b = new Vector2(a.x + size.x, a.y - size.y);
        Transform t = widget.cachedTransform;
        return IsAreaVisible(t.TransformPoint(b), t.TransformPoint(b.x, a.y, 0f), t.TransformPoint(a.x, b.y, 0f),
                             t.TransformPoint(a));
    }

    // How far content spanning min..max must move to lie inside the clip area, less the feather when it fades.
    public Vector3 GetConstrainShift(Vector2 min, Vector2 max)
    {
        var half = new Vector2(panelClipRect.z * 0.5f, panelClipRect.w * 0.5f);
        var centre = new Vector2(panelClipRect.x, panelClipRect.y);
        Vector2 areaMin = centre - half;
        Vector2 areaMax = centre + half;
        if (panelClipMode == UIDrawBatch.ClipMode.ClipFeathered)
        {
            areaMin += panelClipFeather;
            areaMax -= panelClipFeather;
        }
        return UIKitMath.FitOffset(min, max, areaMin, areaMax);
    }

    public static UIPanelClip Find(Transform start)
    {
        return Find(start, true);
    }

    // The panel on the transform or its nearest ancestor with one. With `create`, a panel is added to the hierarchy's
    // root when there is none, unless the transform is that root itself.
    public static UIPanelClip Find(Transform start, bool create)
    {
        Transform t = start;
        UIPanelClip found = t.GetComponent<UIPanelClip>();
        while (found == null && t.parent != null)
        {
            t = t.parent;
            found = t.GetComponent<UIPanelClip>();
        }
        if (create && found == null && t != start)
        {
            found = t.gameObject.AddComponent<UIPanelClip>();
            SpreadLayer(found.cachedTransform, found.cachedGameObject.layer);
        }
        return found;
    }

    // Gives the layer to the widgets below, down to the next panel.
    public static void SpreadLayer(Transform t, int layer)
    {
        for (int i = 0; i < t.childCount; ++i)
        {
            Transform child = t.GetChild(i);
            if (child.GetComponent<UIPanelClip>() != null)
                continue;
            if (child.GetComponent<UIWidget>() != null)
                child.gameObject.layer = layer;
            SpreadLayer(child, layer);
        }
    }
}
