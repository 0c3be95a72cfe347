using VeltoEngine;

// The simple result screen: the score, the three grade counts and a rank letter from the share of best judgements. A
// failed play gets the last letter. Both exits fade to another scene and discard the result carrier; the entry exit
// discards the play settings too.
public class PlayResultView : MonoBehaviour
{
    // The title exit goes where the full result screen's title exit goes; the entry exit to the game's main scene,
    // where the start screen sends a returning player.
    public const string TitleSceneName = ResultScreen.TitleSceneName;
    const string kCountsLogText = "Best judgements ";
    const string kRatioLogText = "Best share ";
    const string kRankLogText = "Rank found";
    const string kNoRankLogText = "Rank below every band";

    // The scenes the two exits fade to; a scene of the game without the menus may point both elsewhere.
    public string titleScene = TitleSceneName;
    public string entryScene = ServerConfig.MainSceneName;
    public UITextWidget[] countLabels = new UITextWidget[4];
    public UITextWidget rankLabel;
    [System.NonSerialized] public PlayResult playResult;
    [System.NonSerialized] public string[] rankLetters = { "S", "A", "B", "C", "D", "E", "F" };
    [System.NonSerialized] public float[] rankThresholds = { 1.0f, 0.95f, 0.95f, 0.85f, 0.85f, 0.7f, 0.7f, 0.5f,
                                                             0.5f, 0.3f };
    [System.NonSerialized] public int rankIndex;

    void Start()
    {
        GameObject carrier = GameObject.Find(PlayResult.ObjectName);
        playResult = carrier == null ? null : carrier.GetComponent<PlayResult>();
        if (playResult == null)
        {
            DebugLog.LogError("No play result to show");
            return;
        }
        Show(playResult);
    }

    public void Show(PlayResult result)
    {
        DebugLog.Log(kCountsLogText + (float)result.grade0Count + "/" + result.comboUnits);
        float ratio = (float)result.grade0Count / (float)result.comboUnits;
        DebugLog.Log(kRatioLogText + ratio);
        int[] counts = { result.score, result.grade0Count, result.grade1Count, result.grade2Count };
        for (int i = 0; i < countLabels.Length && i < counts.Length; ++i)
        {
            if (countLabels[i] != null)
                countLabels[i].text = counts[i].ToString(System.Globalization.CultureInfo.InvariantCulture);
        }
        rankIndex = result.failed ? rankLetters.Length - 1 : RankOf(ratio);
        if (rankLabel != null)
            rankLabel.text = rankLetters[rankIndex];
    }

    // Pairs of (upper, lower) bounds, best first; a ratio in none of them, or not a number, gets the sixth letter.
    public int RankOf(float ratio)
    {
        int i = 0;
        while (i < rankThresholds.Length)
        {
            if ((double)rankThresholds[i] >= ratio && ratio >= (double)rankThresholds[i + 1])
            {
                DebugLog.Log(kRankLogText);
                return (i + 1) / 2;
            }
            i += 2;
        }
        DebugLog.Log(kNoRankLogText);
        return i / 2;
    }

    public void LeaveToTitle()
    {
        Leave(titleScene, false);
    }

    public void LeaveToEntry()
    {
        Leave(entryScene, true);
    }

    void Leave(string scene, bool discardSettings)
    {
        ScreenFader fader = GetComponent<ScreenFader>();
        if (fader != null)
        {
            fader.nextScene = scene;
            fader.StartFade();
        }
        else
        {
            Application.LoadLevel(scene);
        }
        if (discardSettings)
        {
            GameObject settings = GameObject.Find(PlaySettings.ObjectName);
            if (settings != null)
                Destroy(settings);
        }
        if (playResult != null)
            Destroy(playResult.gameObject);
        playResult = null;
    }
}
