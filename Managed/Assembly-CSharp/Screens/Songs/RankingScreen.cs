using System.Collections;
using System.Globalization;
using VeltoEngine;

// The ranking panel of one song and one kind: the top ten, and the eleven entries around the player when the player
// has a value for the song, each with the entrant's leader card; the player's own lines are highlighted.
public class RankingScreen : ScreenController
{
    public const string EntryPrefabPath = "Menus/RankingEntry";
    public const string RecordPanelName = "RecordPanel";
    public const string ExtraPrefix = "Lv ";
    // The entrant's share of cleared plays, in per mille.
    public const string RatePrefix = "Clears \u2030 ";
    const int kTopCount = 10;
    const int kAroundOffset = -5;
    const int kAroundCount = 11;
    const int kAnyRank = -1;
    const string kBuild = "Build";

    public UIGridLayout topGrid;
    public UIGridLayout aroundGrid;
    public DragCamera topPanel;
    public DragCamera aroundPanel;
    public UITextWidget titleLabel;
    public GameObject songMark;
    // Shown in place of the entries around the player while there are none (no value on the song and kind yet).
    public GameObject aroundHint;
    [System.NonSerialized] public string songTitle = string.Empty;
    [System.NonSerialized] public RankingList topList;
    [System.NonSerialized] public RankingList aroundList;
    [System.NonSerialized] public CardList cardList;
    [System.NonSerialized] public UserInfo profile;
    [System.NonSerialized] public Vector3 topPanelHome;
    [System.NonSerialized] public Vector3 aroundPanelHome;
    [System.NonSerialized] public int songId;
    public int rankingKind = 1;
    [System.NonSerialized] public bool loaded;
    // The card list and the profile are being asked for; once both have come the panel is loaded.
    [System.NonSerialized] public bool loading;
    // Counts the refreshes: a reply that answers an earlier one than the last is dropped, so two refreshes in a row
    // (the panel sliding in while its first data arrives, or two kind buttons pressed quickly) build one list.
    [System.NonSerialized] int refreshCount;
    // The rows' pictures, destroyed with the rows.
    readonly HeldAssets pictures = new HeldAssets();
    // The record panel this ranking was opened over: it comes back when the ranking closes.
    [System.NonSerialized] PopupWindow returnWindow;

    void Start()
    {
        if (topPanel != null)
            topPanelHome = topPanel.transform.localPosition;
        if (aroundPanel != null)
            aroundPanelHome = aroundPanel.transform.localPosition;
        TakeSongFromRecordPanel();
        Load();
    }

    // A ranking opened over the records is a scene of its own, which goes when it closes: its pictures go with it.
    void OnDestroy()
    {
        pictures.Release();
    }

    void Load()
    {
        loading = true;
        APIClient.Instance.Request23(OnCardList, true, true);
    }

    // Without the card list and the profile the entries would come without their leader cards: a panel whose load
    // failed asks again when it is shown or a kind is tapped, and shows the kind tapped once they have come.
    bool AskedAgain()
    {
        return ReplyCheck.AskedAgain(loaded, loading, Load);
    }

    // Opened from the song record list, the ranking covers it and shows the song chosen there.
    void TakeSongFromRecordPanel()
    {
        GameObject records = GameObject.Find(RecordPanelName);
        if (records == null)
            return;
        PopupWindow own = GetComponent<PopupWindow>();
        if (own != null)
        {
            // Loaded on its own over the records: it covers the screen like a shown panel and goes when closed.
            own.SetCameraClearFlags(CameraClearFlags.SolidColor);
            own.destroyOnClose = true;
        }
        SlideTween slide = GetComponent<SlideTween>();
        if (slide != null)
            slide.SlideIn(0f);
        PopupWindow recordWindow = records.GetComponent<PopupWindow>();
        if (recordWindow != null)
            recordWindow.CloseNow();
        returnWindow = recordWindow;
        SongRecordScreen[] recordScreens = records.GetComponentsInChildren<SongRecordScreen>(true);
        if (recordScreens.Length > 0)
            SetSong(recordScreens[0].selectedSongId, recordScreens[0].selectedTitle);
    }

    void OnCardList(MorikAPIResponse reply)
    {
        if (ReplyCheck.Failed(reply))
        {
            loading = false;
            return;
        }
        cardList = (CardList)reply;
        APIClient.Instance.Request05(OnProfile, true, true);
    }

    void OnProfile(MorikAPIResponse reply)
    {
        loading = false;
        if (ReplyCheck.Failed(reply))
            return;
        profile = (UserInfo)reply;
        loaded = true;
        if (songId > 0)
            Refresh();
    }

    public void SetSong(int id, string title)
    {
        songId = id;
        songTitle = title ?? string.Empty;
        if (songMark != null)
            songMark.SetActive(false);
    }

    // Closed by its button or by the back key, a ranking opened over the records returns to them.
    void OnSlideBegun(bool closing)
    {
        if (!closing || returnWindow == null)
            return;
        returnWindow.OpenNow();
        returnWindow = null;
    }

    // The panel has slid in: the song set by the screen underneath is shown.
    void OnSlideFinished(bool slidingOut)
    {
        if (slidingOut || AskedAgain())
            return;
        if (songId > 0)
            Refresh();
    }

    public void ShowKind1()
    {
        ShowKind(1);
    }

    public void ShowKind2()
    {
        ShowKind(2);
    }

    public void ShowKind3()
    {
        ShowKind(3);
    }

    void ShowKind(int kind)
    {
        if (!loaded)
        {
            rankingKind = kind;
            AskedAgain();
            return;
        }
        if (rankingKind == kind)
            return;
        rankingKind = kind;
        Refresh();
    }

    public void Refresh()
    {
        int refresh = ++refreshCount;
        StopCoroutine(kBuild);
        DestroyEntries(topGrid);
        DestroyEntries(aroundGrid);
        pictures.Release();
        topList = null;
        aroundList = null;
        SetShown(aroundHint, false);
        BusyOverlay.Show(false);
        APIClient.Instance.Request21(songId, rankingKind, 0, kTopCount, reply => OnTopList(reply, refresh), true);
    }

    static void DestroyEntries(UIGridLayout grid)
    {
        if (grid == null)
            return;
        foreach (Transform child in grid.transform)
            Destroy(child.gameObject);
        grid.transform.DetachChildren();
    }

    // The client drops the answers of a screen that went, but these come through closures, whose target is not the
    // screen: they look for themselves.
    void OnTopList(MorikAPIResponse reply, int refresh)
    {
        if (this == null || refresh != refreshCount || ReplyCheck.Failed(reply))
            return;
        topList = (RankingList)reply;
        UserInfo cached = DatabaseAccessor.LoadUserInfo();
        int value = cached == null ? 0 : cached.GetSongValue(songId, rankingKind);
        if (cached != null && cached.HasSongRecord(songId) && value > 0)
            APIClient.Instance.Request21(songId, rankingKind, kAroundOffset, kAroundCount, kAnyRank, value,
                                         around => OnAroundList(around, refresh), true);
        else
            StartCoroutine(kBuild);
    }

    void OnAroundList(MorikAPIResponse reply, int refresh)
    {
        if (this == null || refresh != refreshCount || ReplyCheck.Failed(reply))
            return;
        aroundList = (RankingList)reply;
        aroundList.InsertOwnScore(DatabaseAccessor.LoadUserInfo(), songId, rankingKind);
        StartCoroutine(kBuild);
    }

    IEnumerator Build()
    {
        if (titleLabel != null)
            titleLabel.text = songTitle;
        ResetPanel(topPanel, topPanelHome);
        ResetPanel(aroundPanel, aroundPanelHome);
        yield return null;
        var prefab = Resources.Load(EntryPrefabPath) as GameObject;
        if (prefab != null)
        {
            AddEntries(prefab, topList, topGrid, topPanel, null);
            UserInfo cached = DatabaseAccessor.LoadUserInfo();
            AddEntries(prefab, aroundList, aroundGrid, aroundPanel, cached == null ? null : cached.name);
        }
        else
        {
            DebugLog.LogError("no ranking entry at " + EntryPrefabPath);
        }
        SetPanelShown(topPanel, true);
        SetPanelShown(aroundPanel, true);
        SetShown(aroundHint, aroundGrid == null || aroundGrid.transform.childCount == 0);
        BusyOverlay.Hide(false);
    }

    static void ResetPanel(DragCamera panel, Vector3 home)
    {
        if (panel == null)
            return;
        panel.OnWidgetPress(true);
        panel.pressed = false;
        panel.transform.localPosition = home;
        SetPanelShown(panel, false);
    }

    static void SetPanelShown(DragCamera panel, bool shown)
    {
        if (panel != null)
            SetShown(panel.gameObject, shown);
    }

    static void SetShown(GameObject target, bool shown)
    {
        if (target != null)
            target.SetActive(shown);
    }

    void AddEntries(GameObject prefab, RankingList list, UIGridLayout grid, DragCamera panel, string ownName)
    {
        if (list == null || list.items == null || grid == null)
            return;
        foreach (RankEntry entry in list.items)
        {
            if (entry == null)
                continue;
            GameObject clone = ListRows.Add(prefab, grid.transform, panel);
            RankingEntry line = clone.GetComponent<RankingEntry>();
            if (line == null)
                continue;
            if (ownName != null && entry.name == ownName)
                line.Highlight();
            Fill(line, entry);
        }
        grid.Reposition();
    }

    void Fill(RankingEntry line, RankEntry entry)
    {
        SetText(line.rankLabel, entry.rank.ToString(CultureInfo.InvariantCulture));
        SetText(line.valueLabel, entry.score.ToString(CultureInfo.InvariantCulture));
        if (line.nameLabel != null)
        {
            GameUtil.ShowAsWritten(line.nameLabel, entry.name);
            GameUtil.ShrinkToFit(line.nameLabel);
        }
        SetText(line.extraLabelA, ExtraPrefix + entry.leaderLevel.ToString(CultureInfo.InvariantCulture));
        SetText(line.extraLabelB, RatePrefix + entry.rate.ToString(CultureInfo.InvariantCulture));
        if (entry.leaderCardId == 0 || cardList == null)
            return;
        CardList.CardInfo card = cardList.FindCard(entry.leaderCardId);
        if (card != null)
            AssetDownloader.Instance.LoadWithDefaultsA(OnEntryPicture, card.cardId, card.pictureVersion, line.gameObject);
    }

    static void SetText(UITextWidget label, string text)
    {
        if (label != null)
            label.text = text;
    }

    void OnEntryPicture(GameAssetBundleLoader.Result result)
    {
        var texture = result.asset as Texture;
        var owner = result.owner as GameObject;
        if (texture == null || owner == null)
            return;
        RankingEntry line = owner.GetComponent<RankingEntry>();
        if (line != null && line.picture != null)
            line.picture.texture = texture;
        pictures.Hold(result, this);
    }
}
