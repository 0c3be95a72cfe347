using VeltoEngine;

// The touch area of one lane: the outline of its quad, fixed in world space when the lane starts. A touch counts when
// it lies strictly on one side of all four edges, in either direction of the outline. The corners are the quad's vertices
// taken as plain offsets from the lane's position, without its rotation or scale; moving the lane later does not move
// its touch area. The touch tracking writes `touchId`, the play controller `ownerNote`.
public class LaneArea : MonoBehaviour
{
    [System.NonSerialized] public ScreenMeshBuilder meshBuilder;
    [System.NonSerialized] public Vector3[] corners = new Vector3[4];
    [System.NonSerialized] public int touchId = -1;
    [System.NonSerialized] public int ownerNote = -1;

    static readonly int[] kOutline = { 1, 3, 2, 0 };

    void Start()
    {
        meshBuilder = GetComponent<ScreenMeshBuilder>();
        Vector3 p = transform.position;
        Vector3[] v = meshBuilder.vertices;
        for (int i = 0; i < 4; ++i)
        {
            Vector3 offset = v[kOutline[i]];
            corners[i] = new Vector3(p.x + offset.x, p.y + offset.y, 0f);
        }
        DebugLog.Log(p.ToString());
        for (int i = 0; i < 4; ++i)
            DebugLog.Log(v[i].ToString());
        for (int i = 0; i < 4; ++i)
            DebugLog.Log(corners[i].ToString());
    }

    public bool HitTest(float x, float y)
    {
        Camera camera = transform.parent.GetComponent<Camera>();
        Vector3 w = camera.ScreenToWorldPoint(new Vector3(x, y, 0f));
        return ContainsPoint(corners, w.x, w.y);
    }

    // True when the point is strictly on the same side of every edge; a cross product that is not a number counts as
    // the non-negative side.
    public static bool ContainsPoint(Vector3[] corners, float x, float y)
    {
        int count = 0;
        for (int i = 0; i < 4; ++i)
        {
            Vector3 a = corners[i];
            Vector3 b = corners[(i + 1) % 4];
            float ex = b.x - a.x;
            float ey = b.y - a.y;
            float dx = x - a.x;
            float dy = y - a.y;
            float cross = ex * dy - dx * ey;
            if (cross < 0f)
                ++count;
            else
                --count;
        }
        return count == 4 || count == -4;
    }
}
