using VeltoEngine;

// What puts the toolkit on screen: one game object with a mesh filter and a mesh renderer for each panel and material.
// The panel hands it the joined quads of its visible widgets of that material in depth order (Upload) and its clip
// settings. The batch fills two meshes in turn, so that a frame never writes the mesh the previous one drew, builds the
// quad indices itself, and derives the materials the renderer uses: the base material, a copy with the base shader's
// clipping form while the panel clips, and a depth-only material first when a depth pass is asked for. Just before it
// is drawn it writes the clip rectangle into the clipping material. Main thread only.
public class UIDrawBatch : MonoBehaviour
{
    public enum ClipMode
    {
        ClipNone,
        // The base shader's hard clipping form.
        ClipSharp,
        ClipSharpAlt,
        // The soft one, whose edges fade out over the feather.
        ClipFeathered,
    }

    // A mesh of this many vertices or more cannot be indexed in 16 bits.
    public const int kMaxVertices = 65000;
    const float kSharpEdge = 1000f;

    Transform cachedTransformField;
    Material baseMaterial;
    Mesh firstMesh;
    Mesh secondMesh;
    Mesh lastFilled;
    MeshFilter meshFilter;
    MeshRenderer meshRenderer;
    Material clipMaterial;
    Material depthMaterial;
    int[] indices;
    ClipMode batchClipMode = ClipMode.ClipNone;
    Vector4 batchClipRect;
    Vector2 batchClipFeather;
    bool batchDepthPrepass;
    bool dirty = true;
    bool useSecondMesh = true;

    public Transform cachedTransform
    {
        get
        {
            if (cachedTransformField == null)
                cachedTransformField = transform;
            return cachedTransformField;
        }
    }

    public Material material
    {
        get { return baseMaterial; }
        set { baseMaterial = value; }
    }

    public ClipMode clipMode
    {
        get { return batchClipMode; }
        set
        {
            if (batchClipMode != value)
            {
                batchClipMode = value;
                dirty = true;
            }
        }
    }

    public bool depthPrepass
    {
        get { return batchDepthPrepass; }
        set
        {
            if (batchDepthPrepass != value)
            {
                batchDepthPrepass = value;
                dirty = true;
            }
        }
    }

    // Centre x, centre y, half width, half height, in the batch's own units.
    public Vector4 clipRect
    {
        get { return batchClipRect; }
        set { batchClipRect = value; }
    }

    public Vector2 clipFeather
    {
        get { return batchClipFeather; }
        set { batchClipFeather = value; }
    }

    public bool hasClipMaterial
    {
        get { return clipMaterial != null; }
    }

    // The materials the renderer draws with, in order.
    public Material[] drawnMaterials
    {
        get { return meshRenderer != null ? meshRenderer.sharedMaterials : new Material[0]; }
    }

    // Two for every four vertices of the mesh filled last.
    public int triangleCount
    {
        get { return lastFilled != null ? lastFilled.vertexCount >> 1 : 0; }
    }

    // Four vertices a quad; texture coordinates and colours match the positions one to one.
    public void Upload(UIKitList<Vector3> positions, UIKitList<Vector3> normals, UIKitList<Vector4> tangents,
                       UIKitList<Vector2> texCoords, UIKitList<Color32> colors)
    {
        int count = positions.count;
        if (count <= 0 || texCoords.count != count || colors.count != count || count % 4 != 0)
        {
            RefuseUpload(UIKitLiterals.kBadBatchBuffersError, count);
            return;
        }
        if (meshFilter == null)
        {
            meshFilter = GetComponent<MeshFilter>();
            if (meshFilter == null)
                meshFilter = gameObject.AddComponent<MeshFilter>();
        }
        if (meshRenderer == null)
        {
            meshRenderer = GetComponent<MeshRenderer>();
            if (meshRenderer == null)
            {
                meshRenderer = gameObject.AddComponent<MeshRenderer>();
                RebuildMaterials();
            }
        }
        else if (clipMaterial != null && clipMaterial.mainTexture != baseMaterial.mainTexture)
        {
            RebuildMaterials();
        }
        if (count >= kMaxVertices)
        {
            RefuseUpload(UIKitLiterals.kBatchTooLargeError, count);
            return;
        }

        int indexCount = (count >> 1) * 3;
        bool rebuildIndices = indices == null || indices.Length != indexCount;
        if (rebuildIndices)
            indices = QuadIndices(indexCount);
        Mesh mesh = NextMesh(ref rebuildIndices, count);
        mesh.vertices = positions.ToArray();
        if (normals != null)
            mesh.normals = normals.ToArray();
        if (tangents != null)
            mesh.tangents = tangents.ToArray();
        mesh.uv = texCoords.ToArray();
        mesh.colors32 = colors.ToArray();
        if (rebuildIndices)
            mesh.triangles = indices;
        mesh.RecalculateBounds();
        meshFilter.sharedMesh = mesh;
    }

    void RefuseUpload(string error, int count)
    {
        if (meshFilter != null && meshFilter.sharedMesh != null)
            meshFilter.sharedMesh.Clear();
        DebugLog.LogError(error + count);
    }

    // Two triangles a quad, (0, 1, 2) and (2, 3, 0) in the order widgets write their corners.
    static int[] QuadIndices(int indexCount)
    {
        var list = new int[indexCount];
        for (int quad = 0, vertex = 0; quad < indexCount; quad += 6, vertex += 4)
        {
            list[quad] = vertex;
            list[quad + 1] = vertex + 1;
            list[quad + 2] = vertex + 2;
            list[quad + 3] = vertex + 2;
            list[quad + 4] = vertex + 3;
            list[quad + 5] = vertex;
        }
        return list;
    }

    // The other mesh than last time, new or cleared when its indices must be set again.
    public Mesh NextMesh(ref bool rebuildIndices, int vertexCount)
    {
        bool second = useSecondMesh;
        useSecondMesh = !useSecondMesh;
        Mesh mesh = second ? secondMesh : firstMesh;
        if (mesh == null)
        {
            mesh = new Mesh();
            mesh.hideFlags = HideFlags.DontSave;
            string prefix = second ? UIKitLiterals.kSecondBatchMeshName : UIKitLiterals.kFirstBatchMeshName;
            mesh.name = prefix + (baseMaterial != null ? baseMaterial.name : "");
            mesh.MarkDynamic();
            if (second)
                secondMesh = mesh;
            else
                firstMesh = mesh;
            rebuildIndices = true;
        }
        else if (rebuildIndices || mesh.vertexCount != vertexCount)
        {
            rebuildIndices = true;
            mesh.Clear();
        }
        lastFilled = mesh;
        return mesh;
    }

    // A shader without the clipping form asked for draws unclipped, and the clip mode reads ClipNone from then on.
    public void RebuildMaterials()
    {
        Shader clipShader = FindClipShader();
        if (clipShader != null)
        {
            if (clipMaterial == null)
            {
                clipMaterial = new Material(baseMaterial);
                clipMaterial.hideFlags = HideFlags.DontSave;
            }
            clipMaterial.shader = clipShader;
            clipMaterial.CopyPropertiesFromMaterial(baseMaterial);
        }
        else if (clipMaterial != null)
        {
            UIKitTools.Destroy(clipMaterial);
            clipMaterial = null;
        }

        if (batchDepthPrepass)
        {
            if (depthMaterial == null)
            {
                depthMaterial = new Material(Shader.Find(UIKitLiterals.kDepthShaderName));
                depthMaterial.hideFlags = HideFlags.DontSave;
            }
            depthMaterial.mainTexture = baseMaterial.mainTexture;
        }
        else if (depthMaterial != null)
        {
            UIKitTools.Destroy(depthMaterial);
            depthMaterial = null;
        }

        if (meshRenderer == null)
            return;
        Material drawn = clipMaterial != null ? clipMaterial : baseMaterial;
        if (depthMaterial != null)
        {
            Material[] current = meshRenderer.sharedMaterials;
            if (current.Length != 2 || current[1] != drawn)
                meshRenderer.sharedMaterials = new[] { depthMaterial, drawn };
        }
        else if (meshRenderer.sharedMaterial != drawn)
        {
            meshRenderer.sharedMaterials = new[] { drawn };
        }
    }

    Shader FindClipShader()
    {
        if (batchClipMode == ClipMode.ClipNone)
            return null;
        string name = baseMaterial.shader.name.Replace(UIKitLiterals.kHardClipSuffix, "")
                          .Replace(UIKitLiterals.kSoftClipSuffix, "");
        name += batchClipMode == ClipMode.ClipFeathered ? UIKitLiterals.kSoftClipSuffix : UIKitLiterals.kHardClipSuffix;
        Shader shader = Shader.Find(name);
        if (shader == null)
            batchClipMode = ClipMode.ClipNone;
        return shader;
    }

    // The clipping form reads the mapping from batch position to the clip square -1..1 from the main texture's offset
    // and scale, and how steeply each edge fades from the sharpness vector.
    void OnWillRenderObject()
    {
        if (dirty)
        {
            dirty = false;
            RebuildMaterials();
        }
        if (clipMaterial == null)
            return;
        Vector4 r = batchClipRect;
        clipMaterial.mainTextureOffset = new Vector2(-r.x / r.z, -r.y / r.w);
        clipMaterial.mainTextureScale = new Vector2(1f / r.z, 1f / r.w);
        var sharpness = new Vector2(kSharpEdge, kSharpEdge);
        if (batchClipFeather.x > 0f)
            sharpness.x = r.z / batchClipFeather.x;
        if (batchClipFeather.y > 0f)
            sharpness.y = r.w / batchClipFeather.y;
        clipMaterial.SetVector(UIKitLiterals.kClipSharpnessProperty, new Vector4(sharpness.x, sharpness.y, 0f, 0f));
    }

    void OnDestroy()
    {
        UIKitTools.DestroyNow(firstMesh);
        UIKitTools.DestroyNow(secondMesh);
        UIKitTools.DestroyNow(clipMaterial);
        UIKitTools.DestroyNow(depthMaterial);
    }
}
