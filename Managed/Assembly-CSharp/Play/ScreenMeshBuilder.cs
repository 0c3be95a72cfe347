using VeltoEngine;

// A four-corner quad built from corner positions of the scene data, one colour on every vertex, and an optional scale
// that follows the screen's shape: A stretches x by the screen's aspect, B keeps the y scale and applies a reference
// aspect to x, C scales both axes by the aspect. The first mode whose flag is set wins. Note parts, lanes and
// backgrounds carry it; recolouring writes the same colour array again and allocates nothing. A colour set before
// the quad is built is kept and used by the build, so a part recoloured in the frame it was made keeps its colour.
public class ScreenMeshBuilder : MonoBehaviour
{
    // Corners 0 to 3 are bottom left, top left, bottom right, top right; both triangles wind clockwise seen from the
    // camera.
    static readonly int[] kTriangles = { 0, 1, 2, 2, 1, 3 };

    public Vector3[] vertices;
    [System.NonSerialized] public Vector2[] uvs;
    [System.NonSerialized] public Color[] colors;
    [System.NonSerialized] public int[] triangles;
    [System.NonSerialized] public Mesh mesh;
    // A colour asked for before the quad was built; the build starts with it in place of white.
    [System.NonSerialized] public Color pendingColor = Color.white;
    public bool fitWidthToScreen;
    public bool keepReferenceAspect;
    public float referenceHeight;
    public float referenceWidth;
    public float aspect;
    public float heightFactor;
    public bool fitWidthAndHeight;
    public float size = 100f;

    void Awake()
    {
    }

    void Start()
    {
        Build();
    }

    void OnEnable()
    {
        if (mesh != null)
            UpdateScale();
    }

    void OnDestroy()
    {
        Clear();
    }

    void Update()
    {
    }

    public void Build()
    {
        mesh = new Mesh();
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter != null)
            filter.mesh = mesh;
        uvs = new Vector2[] { new Vector2(0f, 0f), new Vector2(0f, 1f), new Vector2(1f, 0f), new Vector2(1f, 1f) };
        triangles = (int[])kTriangles.Clone();
        colors = new Color[vertices == null ? 0 : vertices.Length];
        mesh.vertices = vertices;
        mesh.uv = uvs;
        mesh.triangles = triangles;
        SetColor(pendingColor);
        mesh.RecalculateNormals();
        ApplyScale(true);
    }

    public void UpdateScale()
    {
        ApplyScale(false);
    }

    public void SetColor(Color color)
    {
        if (colors == null)
        {
            pendingColor = color;
            return;
        }
        for (int i = 0; i < colors.Length; ++i)
            colors[i] = color;
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter != null && filter.sharedMesh != null)
            filter.sharedMesh.colors = colors;
    }

    public void Clear()
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter != null)
            filter.mesh = null;
        if (mesh != null)
            Destroy(mesh);
        mesh = null;
        vertices = null;
        uvs = null;
        triangles = null;
    }

    void ApplyScale(bool building)
    {
        float screenWidth = Screen.width;
        float screenHeight = Screen.height;
        if (fitWidthToScreen)
        {
            aspect = (float)((double)screenWidth / screenHeight);
            transform.localScale = new Vector3(size * aspect, size, 1f);
        }
        else if (keepReferenceAspect)
        {
            if (building)
                SettleReferenceAspect(screenWidth, screenHeight);
            float y = transform.localScale.y;
            transform.localScale = new Vector3(y * aspect, y, 1f);
        }
        else if (fitWidthAndHeight)
        {
            aspect = (float)((double)screenWidth / screenHeight);
            transform.localScale = new Vector3(size * aspect, size * aspect * heightFactor, 1f);
        }
    }

    void SettleReferenceAspect(float screenWidth, float screenHeight)
    {
        if (referenceHeight <= 0f || referenceWidth <= 0f)
        {
            referenceHeight = screenHeight;
            referenceWidth = screenWidth;
        }
        if (aspect <= 0f)
            aspect = (float)((double)referenceWidth / referenceHeight);
    }
}
