using VeltoEngine;

// A widget's vertex buffer, between the widget and its panel's batch. The widget writes its quads in its own units;
// the buffer moves them by the pivot offset and projects them once into the panel's space, so that a batch rebuild only
// appends ready vertices. One normal and one tangent serve the whole widget, which is flat. The lists keep their
// storage for the widget's whole life. Four positions make a quad; texture coordinates and colours match them.
public class UIWidgetGeometry
{
    public UIKitList<Vector3> positions = new UIKitList<Vector3>();
    public UIKitList<Vector2> texCoords = new UIKitList<Vector2>();
    public UIKitList<Color32> colors = new UIKitList<Color32>();
    public UIKitList<Vector3> panelPositions = new UIKitList<Vector3>();
    // Zero until the first projection.
    public Vector3 panelNormal;
    public Vector4 panelTangent;

    public bool hasContent
    {
        get { return positions.count > 0; }
    }

    public bool hasPanelCopy
    {
        get { return panelPositions != null && panelPositions.count > 0 && panelPositions.count == positions.count; }
    }

    public void Reset()
    {
        positions.Clear();
        texCoords.Clear();
        colors.Clear();
        panelPositions.Clear();
    }

    public void ShiftVertices(Vector3 offset)
    {
        for (int i = 0; i < positions.count; ++i)
            positions.items[i] += offset;
    }

    // An empty buffer empties the panel copy and keeps the normal and tangent it had.
    public void ProjectToPanel(Matrix4x4 widgetToPanel)
    {
        panelPositions.Clear();
        if (positions.count == 0)
            return;
        for (int i = 0; i < positions.count; ++i)
            panelPositions.Add(widgetToPanel.MultiplyPoint3x4(positions.items[i]));
        panelNormal = widgetToPanel.MultiplyVector(Vector3.back).normalized;
        Vector3 tangent = widgetToPanel.MultiplyVector(Vector3.right).normalized;
        panelTangent = new Vector4(tangent.x, tangent.y, tangent.z, -1f);
    }

    // Appends the panel copy in vertex order; the normal and tangent only when `normals` is given, with `tangents`.
    public void CopyToBatch(UIKitList<Vector3> batchPositions, UIKitList<Vector2> batchTexCoords,
                            UIKitList<Color32> batchColors, UIKitList<Vector3> normals, UIKitList<Vector4> tangents)
    {
        for (int i = 0; i < panelPositions.count; ++i)
        {
            batchPositions.Add(panelPositions.items[i]);
            batchTexCoords.Add(texCoords.items[i]);
            batchColors.Add(colors.items[i]);
            if (normals != null)
            {
                normals.Add(panelNormal);
                tangents.Add(panelTangent);
            }
        }
    }
}
