using VeltoEngine;

// The panel's draw batches: one for each material in use, filled from the widgets in depth order, and placed and
// given the clip settings of the panel in every pass. Batch objects are not children of the panel.
public partial class UIPanelClip
{
    readonly UIKitList<Vector3> batchPositions = new UIKitList<Vector3>();
    readonly UIKitList<Vector3> batchNormals = new UIKitList<Vector3>();
    readonly UIKitList<Vector4> batchTangents = new UIKitList<Vector4>();
    readonly UIKitList<Vector2> batchTexCoords = new UIKitList<Vector2>();
    readonly UIKitList<Color32> batchColors = new UIKitList<Color32>();

    // The live list, less the batches that were destroyed.
    public UIKitList<UIDrawBatch> drawBatches
    {
        get
        {
            for (int i = batchList.count - 1; i >= 0; --i)
            {
                if (batchList.items[i] == null)
                    batchList.RemoveAt(i);
            }
            return batchList;
        }
    }

    // 2 shows the batch objects in the editor's hierarchy; any other value hides them there.
    public int debugView
    {
        get { return panelDebugView; }
        set
        {
            if (panelDebugView == value)
                return;
            panelDebugView = value;
            UIKitList<UIDrawBatch> batches = drawBatches;
            for (int i = 0; i < batches.count; ++i)
            {
                GameObject batchObject = batches.items[i].gameObject;
                UIKitTools.SetActiveFlag(batchObject, false);
                batchObject.hideFlags = value == 2 ? HideFlags.DontSave | HideFlags.NotEditable
                                                   : HideFlags.HideAndDontSave;
                UIKitTools.SetActiveFlag(batchObject, true);
            }
        }
    }

    public UIDrawBatch FindBatch(Material material, bool create)
    {
        UIKitList<UIDrawBatch> batches = drawBatches;
        for (int i = 0; i < batches.count; ++i)
        {
            if (batches.items[i].material == material)
                return batches.items[i];
        }
        if (!create)
            return null;
        var batchObject = new GameObject(UIKitLiterals.kBatchObjectPrefix + material.name +
                                         UIKitLiterals.kBatchObjectSuffix);
        DontDestroyOnLoad(batchObject);
        batchObject.layer = cachedGameObject.layer;
        UIDrawBatch batch = batchObject.AddComponent<UIDrawBatch>();
        batch.material = material;
        batchList.Add(batch);
        return batch;
    }

    // Joins the drawn widgets of the material, lowest depth first, into its batch; a material with nothing to draw
    // loses its batch. Destroyed widgets and those of another panel leave the list on the way.
    public void RebuildBatch(Material material)
    {
        UIKitList<Vector3> normals = withNormals ? batchNormals : null;
        UIKitList<Vector4> tangents = withNormals ? batchTangents : null;
        for (int i = 0; i < widgetList.count;)
        {
            UIWidget widget = widgetList.items[i];
            if (widget == null)
            {
                widgetList.RemoveAt(i);
                continue;
            }
            if (widget.material == material && widget.isDrawn)
            {
                if (widget.panel != this)
                {
                    widgetList.RemoveAt(i);
                    continue;
                }
                widget.AppendGeometry(batchPositions, batchTexCoords, batchColors, normals, tangents);
            }
            ++i;
        }

        if (batchPositions.count == 0)
        {
            UIDrawBatch unused = FindBatch(material, false);
            if (unused != null)
            {
                batchList.Remove(unused);
                UIKitTools.DestroyNow(unused.gameObject);
            }
        }
        else
        {
            UIDrawBatch batch = FindBatch(material, true);
            batch.depthPrepass = depthPrepass && !isClipping;
            batch.Upload(batchPositions, normals, tangents, batchTexCoords, batchColors);
        }
        batchPositions.Clear();
        batchNormals.Clear();
        batchTangents.Clear();
        batchTexCoords.Clear();
        batchColors.Clear();
    }

    // Gives every batch the panel's clip settings and world placement. An unset clip size is the screen's here.
    public void SyncBatches()
    {
        Vector4 rect = Vector4.zero;
        if (isClipping)
            rect = new Vector4(panelClipRect.x, panelClipRect.y, panelClipRect.z * 0.5f, panelClipRect.w * 0.5f);
        if (rect.z == 0f)
            rect.z = Screen.width * 0.5f;
        if (rect.w == 0f)
            rect.w = Screen.height * 0.5f;
        int platform = (int)Application.platform;
        if (platform == 2 || platform == 5 || platform == 7)
        {
            rect.x -= 0.5f;
            rect.y += 0.5f;
        }
        Transform panelTransform = cachedTransform;
        UIKitList<UIDrawBatch> batches = drawBatches;
        for (int i = 0; i < batches.count; ++i)
        {
            UIDrawBatch batch = batches.items[i];
            batch.clipMode = panelClipMode;
            batch.clipRect = rect;
            batch.clipFeather = panelClipFeather;
            batch.depthPrepass = depthPrepass && !isClipping;
            Transform batchTransform = batch.cachedTransform;
            batchTransform.position = panelTransform.position;
            batchTransform.rotation = panelTransform.rotation;
            batchTransform.localScale = panelTransform.lossyScale;
        }
    }
}
