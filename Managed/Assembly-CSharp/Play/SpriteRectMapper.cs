using VeltoEngine;

// Maps a quad once onto a pixel rectangle of a material's texture (rows counted from the top), gives the renderer that
// material and removes itself. On an object without a mesh it does nothing and stays.
public class SpriteRectMapper : MonoBehaviour
{
    public Material material;
    public Vector2 cornerA;
    public Vector2 cornerB;

    void Start()
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        Mesh mesh = filter == null ? null : filter.mesh;
        if (mesh == null || material == null || material.mainTexture == null)
            return;
        double width = material.mainTexture.width;
        double height = material.mainTexture.height;
        Vector2 a = cornerA;
        Vector2 b = cornerB;
        mesh.uv = new Vector2[] {
            new Vector2((float)(a.x / width), (float)(-a.y / height)),
            new Vector2((float)(a.x / width), (float)(-b.y / height)),
            new Vector2((float)(b.x / width), (float)(-a.y / height)),
            new Vector2((float)(b.x / width), (float)(-b.y / height)),
        };
        GetComponent<Renderer>().material = material;
        Destroy(this);
    }
}
