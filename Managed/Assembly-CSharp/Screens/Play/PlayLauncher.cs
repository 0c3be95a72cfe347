using VeltoEngine;

// A compact way into play with no server: one of two songs, a difficulty and a scroll speed fill a new play settings
// carrier, and the scene fades to play. It keeps its own timing default of +0.2 s when the player saved none.
public class PlayLauncher : MonoBehaviour
{
    public const string SettingsPrefabPath = "Play/PlaySettings";
    public const string BackSceneName = "Title";
    public const string LauncherSceneName = "Launcher";
    public const string ResultSceneName = "LauncherResult";
    public const string NotePrefabFolder = "Play/Notes/";
    public const float LauncherOffset = 0.2f;
    const string kSavedOffsetLogText = "Saved timing offset found";

    // The resources of the carrier's 16 prefab fields, in field order; missed looks share the normal part's prefab.
    public static readonly string[] PrefabNames = {
        "TapHead", "ChainHead", "HoldBody", "HoldBody", "ChainNode", "ChainNode", "TapTail", "TapTail", "RubHead",
        "RubBody", "RubBody", "RubTail", "RubTail", "FlickHead", "Arrow", "LaneDivider" };

    public UITextWidget speedLabel;
    public ScreenFader fader;
    [System.NonSerialized] public string[] songIds = { "tutorial", "orchard" };
    public int songIndex;
    public float speed;
    public int difficulty = 2;

    public void SelectSong(GameObject sender)
    {
        songIndex = int.Parse(sender.name, System.Globalization.CultureInfo.InvariantCulture);
    }

    public void SelectDifficulty(GameObject sender)
    {
        difficulty = int.Parse(sender.name, System.Globalization.CultureInfo.InvariantCulture);
    }

    public void SetSpeed(float value)
    {
        speed = Mathf.Round(8f + value * 56f);
        if (speedLabel != null)
            speedLabel.text = speed.ToString(System.Globalization.CultureInfo.InvariantCulture);
    }

    public void Launch()
    {
        PlaySettings settings = MakeCarrier();
        settings.songId = songIds[songIndex];
        settings.resultSceneName = ResultSceneName;
        settings.exitSceneName = LauncherSceneName;
        settings.difficulty = difficulty;
        settings.speed = speed;
        if (PlayerPrefs.HasKey(PlaySettings.OffsetKey))
        {
            DebugLog.Log(kSavedOffsetLogText);
            settings.timingOffset = PlayerPrefs.GetFloat(PlaySettings.OffsetKey);
            DebugLog.Log(settings.timingOffset);
        }
        else
        {
            settings.timingOffset = LauncherOffset;
        }
        FillPrefabs(settings);
        if (fader != null)
            fader.StartFade();
    }

    public void Back()
    {
        fader.nextScene = BackSceneName;
        fader.StartFade();
    }

    // A carrier left over from an earlier play (one that went back through the error dialog) would be found in place
    // of the new one, so it goes first.
    public static PlaySettings MakeCarrier()
    {
        GameObject old = GameObject.Find(PlaySettings.ObjectName);
        if (old != null)
        {
            old.name = PlaySettings.ObjectName + " (replaced)";
            Destroy(old);
        }
        Object prefab = Resources.Load(SettingsPrefabPath);
        GameObject carrier = prefab == null ? null : Instantiate(prefab) as GameObject;
        if (carrier == null)
            carrier = new GameObject();
        carrier.name = PlaySettings.ObjectName;
        PlaySettings settings = carrier.GetComponent<PlaySettings>();
        return settings != null ? settings : carrier.AddComponent<PlaySettings>();
    }

    static GameObject LoadPrefab(string name)
    {
        return Resources.Load(NotePrefabFolder + name) as GameObject;
    }

    public static void FillPrefabs(PlaySettings s)
    {
        GameObject[] p = new GameObject[PrefabNames.Length];
        for (int i = 0; i < p.Length; ++i)
            p[i] = LoadPrefab(PrefabNames[i]);
        s.tapHeadPrefab = p[0];
        s.chainHeadPrefab = p[1];
        s.holdBodyPrefab = p[2];
        s.missedHoldBodyPrefab = p[3];
        s.chainNodePrefab = p[4];
        s.missedNodePrefab = p[5];
        s.tapTailPrefab = p[6];
        s.missedHoldTailPrefab = p[7];
        s.rubHeadPrefab = p[8];
        s.rubBodyPrefab = p[9];
        s.missedRubBodyPrefab = p[10];
        s.rubTailPrefab = p[11];
        s.missedRubTailPrefab = p[12];
        s.flickHeadPrefab = p[13];
        s.arrowPrefab = p[14];
        s.laneDividerPrefab = p[15];
    }
}
