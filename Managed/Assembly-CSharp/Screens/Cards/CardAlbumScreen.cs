using System.Collections;
using System.Globalization;
using System.Linq;
using VeltoEngine;

// Every card definition as an album, one section per group: by group text, by category text or by song. Cards the
// player has obtained show their icon and open the card's detail when tapped.
public class CardAlbumScreen : ScreenController
{
    const string kBuildRoutine = "BuildList";
    public const int GroupTab = 0;
    public const int CategoryTab = 1;
    public const int SongTab = 2;

    // The camera that scrolls the list; it answers the toolkit's press, with which the screen stops its motion.
    public Component dragCamera;
    public ImageDownloadQueue downloadQueue;
    [System.NonSerialized] public CardList cardList;
    [System.NonSerialized] public MusicList musicList;
    [System.NonSerialized] public Vector3 cameraRestPosition;
    // The tab shown, or to be shown once the lists have come.
    [System.NonSerialized] public int shownTab = GroupTab;
    // The load's requests are under way; once they have both been answered the screen is loaded.
    [System.NonSerialized] public bool loading;
    [System.NonSerialized] public bool loaded;

    TextListBuilder Builder
    {
        get { return GetComponentInChildren<TextListBuilder>(); }
    }

    void Awake()
    {
        if (Builder != null)
            Builder.Clear();
    }

    void Start()
    {
        Load();
        if (dragCamera != null)
            cameraRestPosition = dragCamera.transform.localPosition;
    }

    void Load()
    {
        loading = true;
        BusyOverlay.Show(true);
        APIClient.Instance.Request23(OnCardListReply, true, true);
    }

    // An album whose load failed has no card to list: a tab tapped then asks the server again, and shows once the
    // lists have come.
    bool AskedAgain()
    {
        if (loaded)
            return false;
        if (!loading)
            Load();
        return true;
    }

    void OnCardListReply(MorikAPIResponse reply)
    {
        if (ReplyCheck.Accept(reply, ref cardList))
            APIClient.Instance.Request19(OnMusicListReply, true, true);
        else
            loading = false;
    }

    void OnMusicListReply(MorikAPIResponse reply)
    {
        loading = false;
        if (!ReplyCheck.Accept(reply, ref musicList))
            return;
        loaded = true;
        BeginBuild();
    }

    void BeginBuild()
    {
        Rebuild(shownTab);
        if (PanelRegistry.Instance != null)
            PanelRegistry.Instance.StartLoading();
    }

    public void ShowGroupTab()
    {
        ShowTab(GroupTab);
    }

    public void ShowCategoryTab()
    {
        ShowTab(CategoryTab);
    }

    public void ShowSongTab()
    {
        ShowTab(SongTab);
    }

    void ShowTab(int tab)
    {
        shownTab = tab;
        if (AskedAgain())
            return;
        BusyOverlay.Show(true);
        Rebuild(tab);
    }

    // A build still running for another tab stops, so that its rows do not join the new list.
    void Rebuild(int tab)
    {
        StopCoroutine(kBuildRoutine);
        StartCoroutine(kBuildRoutine, tab);
    }

    ILookup<string, CardList.CardInfo> Grouping(int tab)
    {
        switch (tab)
        {
        case CategoryTab:
            return cardList.GetGroupsByRarity();
        case SongTab:
            return cardList.GetGroupsByNumber();
        default:
            return cardList.GetGroupsByAttribute();
        }
    }

    IEnumerator BuildList(int tab)
    {
        TextListBuilder builder = Builder;
        if (builder != null)
            builder.Clear();
        yield return null;
        // The scene holds a list for each screen height and drops the other as it starts. When both replies came
        // from the cache, this build began in the first frame, when the list that goes could still be found.
        builder = Builder;
        if (cardList != null)
        {
            cardList.GetGroupsByRarity();
            cardList.GetGroupsByAttribute();
            cardList.GetGroupsByNumber();
        }
        yield return null;
        if (cardList != null && builder != null)
        {
            if (downloadQueue != null)
                downloadQueue.Clear();
            foreach (IGrouping<string, CardList.CardInfo> group in Grouping(tab))
            {
                AddSection(builder, tab, group);
                yield return null;
            }
        }
        if (dragCamera != null)
        {
            dragCamera.SendMessage(UIKitLiterals.kPressMessage, true, SendMessageOptions.DontRequireReceiver);
            dragCamera.transform.localPosition = cameraRestPosition;
        }
        BusyOverlay.Hide(true);
    }

    void AddSection(TextListBuilder builder, int tab, IGrouping<string, CardList.CardInfo> group)
    {
        string title = group.Key;
        if (tab == SongTab)
        {
            int songId;
            bool known = int.TryParse(group.Key, NumberStyles.Integer, CultureInfo.InvariantCulture, out songId);
            title = known && musicList != null ? musicList.GetMusicName(songId) : string.Empty;
        }
        CardGridBuilder row = builder.AddRow(title);
        if (row == null)
            return;
        foreach (CardList.CardInfo definition in group)
        {
            GameObject icon = row.AddCard(definition.cardId);
            if (definition.obtained == 1 && downloadQueue != null)
                downloadQueue.LoadFirstKind(OnIconLoaded, definition.cardId, definition.iconVersion, icon);
        }
    }

    void OnIconLoaded(GameAssetBundleLoader.Result result)
    {
        var texture = result.asset as Texture2D;
        var target = result.owner as GameObject;
        if (texture == null || target == null)
            return;
        UITextureWidget widget = target.GetComponentInChildren<UITextureWidget>();
        if (widget != null)
            widget.texture = texture;
        else
            DebugLog.LogError("An album icon has no picture widget");
    }

    void OnIconTapped(GameObject iconObject)
    {
        ValueHolder holder = iconObject != null ? iconObject.GetComponent<ValueHolder>() : null;
        if (holder == null || cardList == null)
            return;
        CardList.CardInfo definition = cardList.FindCard(holder.Value);
        if (definition == null || definition.obtained != 1 || PanelRegistry.Instance == null)
            return;
        GameObject panel = PanelRegistry.Instance.Get(CardTexts.DetailPanelName);
        CardDetailDialog dialog = panel != null ? panel.GetComponent<CardDetailDialog>() : null;
        if (dialog == null)
            return;
        dialog.ShowCardDefinition(definition);
        PanelRegistry.Instance.Show(CardTexts.DetailPanelName);
    }
}
