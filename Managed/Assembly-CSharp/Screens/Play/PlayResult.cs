using VeltoEngine;

// The outcome of one play, carried from the play scene to the result scene on an object that survives the load. The
// play controller writes it; a result screen reads it and destroys it.
public class PlayResult : MonoBehaviour
{
    public const string ResourcePath = "Play/PlayResult";
    public const string ObjectName = "PlayResult";

    public int score;
    public int grade0Count;
    public int grade1Count;
    public int grade2Count;
    public int comboUnits;
    public bool failed;
    public int maxCombo;

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }
}
