using VeltoEngine;

// Steps a quad through a run of equally sized cells of its material's texture, one cell per `frameTime`, looping. Pixel
// rows count from the top of the texture, so a row y becomes the coordinate -y / height, which repeat addressing reads
// as 1 - y / height. At most one frame advances per engine frame.
public class SpriteSheetAnimator : MonoBehaviour
{
    [System.NonSerialized] public Material material;
    [System.NonSerialized] public Mesh mesh;
    public int rows = 1;
    public int columns = 1;
    public int startFrame;
    public int frameCount = 1;
    public int framesPerRow = 1;
    public int loopCount = 1;
    public float frameTime = 0.1f;
    [System.NonSerialized] public int currentFrame;
    [System.NonSerialized] public float timer;
    [System.NonSerialized] public Vector2 cellSize;
    [System.NonSerialized] public Vector2 startOffset;
    [System.NonSerialized] public bool meshFetched;

    readonly Vector2[] uvs = new Vector2[4];

    void Awake()
    {
        Initialize();
    }

    void OnEnable()
    {
        Initialize();
    }

    public void Initialize()
    {
        rows = Mathf.Max(rows, 1);
        columns = Mathf.Max(columns, 1);
        frameCount = Mathf.Max(frameCount, 1);
        framesPerRow = Mathf.Max(framesPerRow, 1);
        loopCount = Mathf.Max(loopCount, 1);
        startFrame = Mathf.Max(startFrame, 0);
        if (frameTime < 0f)
            frameTime = 0f;
        Renderer meshRenderer = GetComponent<Renderer>();
        material = meshRenderer == null ? null : meshRenderer.sharedMaterial;
        MeshFilter filter = GetComponent<MeshFilter>();
        mesh = filter == null ? null : filter.mesh;
        currentFrame = 0;
        timer = 0f;
        Texture texture = material == null ? null : material.mainTexture;
        if (texture == null)
            return;
        cellSize = new Vector2(texture.width / columns, texture.height / rows);
        startOffset = new Vector2(cellSize.x * (startFrame % columns), cellSize.y * (startFrame / columns));
        ShowNextFrame();
    }

    void Update()
    {
        if (!meshFetched)
        {
            MeshFilter filter = GetComponent<MeshFilter>();
            mesh = filter == null ? null : filter.mesh;
            meshFetched = true;
        }
        timer += Time.deltaTime;
        if (timer >= frameTime)
            ShowNextFrame();
    }

    public void ShowNextFrame()
    {
        timer -= frameTime;
        Texture texture = material == null ? null : material.mainTexture;
        if (texture == null || mesh == null)
            return;
        double width = texture.width;
        double height = texture.height;
        var a = new Vector2(startOffset.x + cellSize.x * (currentFrame % framesPerRow),
                            startOffset.y + cellSize.y * (currentFrame / framesPerRow));
        Vector2 b = a + cellSize;
        uvs[0] = new Vector2((float)(a.x / width), (float)(-b.y / height));
        uvs[1] = new Vector2((float)(a.x / width), (float)(-a.y / height));
        uvs[2] = new Vector2((float)(b.x / width), (float)(-b.y / height));
        uvs[3] = new Vector2((float)(b.x / width), (float)(-a.y / height));
        mesh.uv = uvs;
        currentFrame = currentFrame + 1;
        if (currentFrame >= frameCount)
            currentFrame = 0;
    }
}
