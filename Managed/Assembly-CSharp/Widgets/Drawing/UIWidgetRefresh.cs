using VeltoEngine;

// How a widget refreshes its geometry in its panel's pass. The transform is read only in frames in which it changed,
// and a movement too small to see does not rebuild; the quads are rebuilt only when something changed.
public partial class UIWidget
{
    // Squared panel-space distance below which a corner counts as unmoved.
    const float kUnmovedDistanceSquared = 0.000001f;

    bool visibleByPanel = true;
    float lastEffectiveAlpha;
    bool lastForceVisible;
    Vector3 lastTopLeft;
    Vector3 lastBottomRight;
    Matrix4x4 localToPanel;

    // Called by the panel's pass only: true when the geometry changed, so that the panel rebuilds this material's
    // batch. A widget that stopped being drawn empties its buffer once.
    public bool RefreshGeometry(UIPanelClip panel, bool forceVisible)
    {
        if (material == null || panel == null)
            return false;
        attachedPanel = panel;
        float shownAlpha = effectiveAlpha;
        bool alphaVisible = shownAlpha > kVisibleAlpha;
        bool visible = forceVisible || visibleByPanel;
        bool matrixReady = false;

        Transform t = cachedTransform;
        if (t.hasChanged)
        {
            t.hasChanged = false;
            if (!panel.frozenWidgets)
            {
                ComputeLocalToPanel(panel);
                matrixReady = true;
                NoteMovedCorners();
            }
            if (alphaVisible || lastForceVisible != forceVisible)
            {
                lastForceVisible = forceVisible;
                visible = forceVisible || panel.IsWidgetVisible(this);
            }
        }
        else if (alphaVisible && lastForceVisible != forceVisible)
        {
            lastForceVisible = forceVisible;
            visible = panel.IsWidgetVisible(this);
        }

        if (visibleByPanel != visible)
        {
            visibleByPanel = visible;
            changed = true;
        }
        if (visibleByPanel && shownAlpha != lastEffectiveAlpha)
            changed = true;
        lastEffectiveAlpha = shownAlpha;

        if (!changed)
            return false;
        changed = false;
        if (isDrawn)
        {
            geometry.Reset();
            BuildGeometry(geometry.positions, geometry.texCoords, geometry.colors);
            if (geometry.hasContent)
            {
                Vector2 size = unitSize;
                Vector2 shift = pivotShift;
                if (!matrixReady)
                    ComputeLocalToPanel(panel);
                geometry.ShiftVertices(new Vector3(shift.x * size.x, shift.y * size.y, 0f));
                geometry.ProjectToPanel(localToPanel);
            }
            return true;
        }
        if (!geometry.hasContent)
            return false;
        geometry.Reset();
        return true;
    }

    void ComputeLocalToPanel(UIPanelClip panel)
    {
        localToPanel = panel.worldToLocal * cachedTransform.localToWorldMatrix;
    }

    // Two opposite corners of the padded rectangle in panel space; a visible move marks the geometry changed.
    void NoteMovedCorners()
    {
        Vector2 size = unitSize;
        Vector2 shift = pivotShift;
        Vector4 padding = contentPadding;
        float x0 = shift.x * size.x - padding.x;
        float y0 = shift.y * size.y + padding.y;
        float x1 = x0 + size.x + padding.x + padding.z;
        float y1 = y0 - size.y - padding.y - padding.w;
        Vector3 topLeft = localToPanel.MultiplyPoint3x4(new Vector3(x0, y0, 0f));
        Vector3 bottomRight = localToPanel.MultiplyPoint3x4(new Vector3(x1, y1, 0f));
        if ((topLeft - lastTopLeft).sqrMagnitude > kUnmovedDistanceSquared ||
            (bottomRight - lastBottomRight).sqrMagnitude > kUnmovedDistanceSquared)
        {
            changed = true;
            lastTopLeft = topLeft;
            lastBottomRight = bottomRight;
        }
    }

    // The panel-space quads, appended to the batch's lists; normals and tangents only when those lists are given.
    public void AppendGeometry(UIKitList<Vector3> positions, UIKitList<Vector2> texCoords, UIKitList<Color32> colors,
                               UIKitList<Vector3> normals, UIKitList<Vector4> tangents)
    {
        geometry.CopyToBatch(positions, texCoords, colors, normals, tangents);
    }
}
