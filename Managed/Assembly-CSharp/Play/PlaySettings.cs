using VeltoEngine;

// The carrier of the player's choices from the menus into the play scene. It lives on an object named ObjectName
// that survives scene loads; the play screen reads it in its first frame and destroys it when play is left for
// the menus.
public class PlaySettings : MonoBehaviour
{
    public const string ObjectName = "PlaySettings";
    public const string OffsetKey = "timingOffset";
    public const float DefaultOffset = -0.2f;

    public string songId;
    public GameObject tapHeadPrefab;
    public GameObject chainHeadPrefab;
    public GameObject holdBodyPrefab;
    public GameObject missedHoldBodyPrefab;
    public GameObject chainNodePrefab;
    public GameObject missedNodePrefab;
    public GameObject tapTailPrefab;
    public GameObject missedHoldTailPrefab;
    public GameObject rubHeadPrefab;
    public GameObject rubBodyPrefab;
    public GameObject missedRubBodyPrefab;
    public GameObject rubTailPrefab;
    public GameObject missedRubTailPrefab;
    public GameObject flickHeadPrefab;
    public GameObject arrowPrefab;
    public GameObject laneDividerPrefab;
    public Texture[] backgroundImages;
    public Texture jacketTexture;
    public AudioClip musicClipOverride;
    public TextAsset chartOverride;
    [System.NonSerialized] public ColorPalette palette;
    public int difficulty;
    public float speed;
    public float timingOffset;
    // The play items chosen: A the full charge at start (item kind 2), B the score boost (item kind 3).
    public bool useItemA;
    public bool useItemB;
    // The scene play ends in; empty: the result screen of the menus.
    [System.NonSerialized] public string resultSceneName = string.Empty;
    // The scene play leaves for from its pause menu or after a failure; empty: the play scene's own.
    [System.NonSerialized] public string exitSceneName = string.Empty;

    public PlaySettings()
    {
        timingOffset = DefaultOffset;
        palette = new ColorPalette();
    }

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    // The offset the player last left play with, or the default.
    public static float SavedTimingOffset()
    {
        return PlayerPrefs.HasKey(OffsetKey) ? PlayerPrefs.GetFloat(OffsetKey, DefaultOffset) : DefaultOffset;
    }

    // The carrier of the current scene, or null.
    public static PlaySettings Find()
    {
        GameObject carrier = GameObject.Find(ObjectName);
        return carrier == null ? null : carrier.GetComponent<PlaySettings>();
    }
}
