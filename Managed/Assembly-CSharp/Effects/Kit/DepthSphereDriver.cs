using VeltoEngine;

namespace Glimmer
{
// Tells its renderer's material, every frame, a colour and the sphere of its own transform (world centre, and half
// the mean local scale as radius), and makes the main camera render the depth texture that the shader compares with.
public class DepthSphereDriver : MonoBehaviour
{
    public const string kColorProperty = "_Color";
    public const string kSphereProperty = "_Sphere";

    public Renderer sphereRenderer;
    public Material material;
    public float radius = 10f;
    public Color color = Color.white;

    // The material last handed to the renderer and the renderer's own copy of it: handing it over again every frame
    // would make the renderer copy it again every frame.
    Material given;
    Material drawn;

    void Awake()
    {
        sphereRenderer = GetComponent<Renderer>();
        if (sphereRenderer == null)
            DebugLog.LogError("Depth sphere " + name + ": no renderer to drive");
    }

    void Start()
    {
        Camera main = Camera.main;
        if (main != null && main.depthTextureMode == DepthTextureMode.None)
            main.depthTextureMode = DepthTextureMode.Depth;
    }

    void Update()
    {
        if (sphereRenderer == null)
            return;
        if (drawn == null || given != material)
        {
            sphereRenderer.material = material;
            given = material;
            drawn = material != null ? sphereRenderer.material : null;
        }
        if (drawn == null)
            return;
        drawn.SetColor(kColorProperty, color);
        radius = RadiusOf(transform.localScale);
        Vector3 centre = transform.position;
        drawn.SetVector(kSphereProperty, new Vector4(centre.x, centre.y, centre.z, radius));
    }

    public static float RadiusOf(Vector3 localScale)
    {
        return (localScale.x + localScale.y + localScale.z) / 6f;
    }
}
}
