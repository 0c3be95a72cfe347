using System.Collections;
using System.Linq;
using VeltoEngine;

// The enhancement screen: the owned cards as a grid, narrowed to one group by a strip of sort entries; a base card
// and a row of materials of its group chosen from the card detail popup or by dragging; the enhance button sends
// the request and its reply plays as a result effect in a popup, after which the screen reloads and rebuilds.
public partial class CardEnhanceScreen : ScreenController
{
    const string kFillRoutine = "FillGrid";

    public CardGrid cardGrid;
    public DragIconController dragController;
    public MaterialSlots materialSlots;
    public BaseCardSlot baseSlot;
    public UITextWidget ownedCountLabel;
    public UITextWidget capacityLabel;
    public VerticalStretcher layoutStretcher;
    public UITextWidget firstHintLabel;
    public UITextWidget secondHintLabel;
    public TwoStateSwitch enhanceButton;
    public UIAlphaTween panelFade;
    public GameObject resultEffectPrefab;
    public PopupPanel resultPopup;
    public StepSlider sortSlider;
    public CategoryTabList sortList;
    // The hint of this screen; shown again when the material panel opens.
    public SceneHint sceneHint;
    public ImageDownloadQueue downloadQueue;
    // The camera that scrolls the grid; it answers the toolkit's press, with which the screen stops its motion.
    public Component dragCamera;
    // The scroll view of the grid, when the grid is a clipped panel in place of a camera's view: a new fill puts it
    // back where it was when the screen opened, its first row at the top.
    public UIMomentumScroller gridScroller;
    [System.NonSerialized] public UserInfo profile;
    [System.NonSerialized] public CardList cardList;
    [System.NonSerialized] public MusicList musicList;
    [System.NonSerialized] public Animation resultAnimation;
    [System.NonSerialized] public string sortKey = UserInfo.AllAttributes;
    [System.NonSerialized] public SlideTween materialPanel;
    [System.NonSerialized] public Vector3 cameraRestPosition;
    [System.NonSerialized] public bool built;
    // Where the grid's view lay at the end of the first fill, which the busy overlay keeps from touches: the screen's
    // layout for the display has placed it by then.
    [System.NonSerialized] public Vector3 gridRestPosition;
    [System.NonSerialized] public bool gridRestTaken;
    // The card detail waiting for the refreshed profile, and the owned card it is to show then.
    [System.NonSerialized] CardDetailDialog refreshedDetail;
    [System.NonSerialized] int refreshedUid;
    // The load's requests are under way; once they have all been answered the screen is loaded.
    [System.NonSerialized] public bool loading;
    [System.NonSerialized] public bool loaded;

    void Awake()
    {
        materialPanel = GetComponent<SlideTween>();
    }

    // The drop target of the material area takes cards only while the panel is out.
    Behaviour PanelDependent
    {
        get { return GetComponentInChildren<DropTarget>(); }
    }

    void SetPanelDependentEnabled(bool on)
    {
        Behaviour dependent = PanelDependent;
        if (dependent != null)
            dependent.enabled = on;
    }

    void Start()
    {
        SetPanelDependentEnabled(false);
        Load();
        if (layoutStretcher != null)
            layoutStretcher.Apply(true);
        if (dragCamera != null)
            cameraRestPosition = dragCamera.transform.localPosition;
    }

    void Load()
    {
        loading = true;
        BusyOverlay.Show(true);
        APIClient.Instance.Request23(OnCardListReply, false, true);
    }

    // A screen whose load failed, or whose profile did not come after a change, has no card to show, sort, choose or
    // enhance and no shop to open: each of its buttons asks the server again instead of doing nothing.
    public bool AskedAgain()
    {
        if (loaded)
            return false;
        if (!loading)
            Load();
        return true;
    }

    // Cards received before the screen opened lose their badges once the player has seen them here.
    void OnDisable()
    {
        ClearNewCards();
    }

    public void ClearNewCards()
    {
        NewCardRegistry.Instance.Clear();
    }

    void OnCardListReply(MorikAPIResponse reply)
    {
        if (ReplyCheck.Accept(reply, ref cardList))
            APIClient.Instance.Request05(OnProfileReply, true, true);
        else
            loading = false;
    }

    void OnProfileReply(MorikAPIResponse reply)
    {
        if (ReplyCheck.Accept(reply, ref profile))
            APIClient.Instance.Request19(OnMusicListReply, false, true);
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

    public void RefreshProfile()
    {
        RefreshProfile(null, 0);
    }

    // The same, for a card detail whose card became the owned card `uid`: once the server's profile is in, the detail
    // shows that card.
    public void RefreshProfile(CardDetailDialog detail, int uid)
    {
        refreshedDetail = detail;
        refreshedUid = uid;
        APIClient.Instance.Request05(OnProfileRefreshed, false, false);
    }

    void OnProfileRefreshed(MorikAPIResponse reply)
    {
        if (!ReplyCheck.Accept(reply, ref profile))
        {
            ShowUnknown();
            ShowRefreshedDetail();
            return;
        }
        BeginBuild();
        ShowRefreshedDetail();
    }

    // The profile held is from before the change and the server's did not come: no card of it can be chosen, and the
    // counts show as unknown until the screen is opened again.
    void ShowUnknown()
    {
        profile = null;
        loaded = false;
        StopCoroutine(kFillRoutine);
        ResetDownloads();
        ResetSelection();
        if (cardGrid != null)
            cardGrid.Clear();
        SetText(ownedCountLabel, GameUtil.UnknownValue);
        SetText(capacityLabel, GameUtil.UnknownValue);
    }

    void ShowRefreshedDetail()
    {
        CardDetailDialog detail = refreshedDetail;
        refreshedDetail = null;
        if (detail == null)
            return;
        UserInfo.MyCard card = profile != null ? profile.FindCard(refreshedUid) : null;
        if (card == null)
        {
            detail.ShowGone();
            return;
        }
        CardList.CardInfo info = FindDefinition(card);
        MusicList.MusicInfo song = info != null && musicList != null ? musicList.FindMusic(info.groupNumber) : null;
        detail.Show(this, card, null, info, song);
    }

    void BeginBuild()
    {
        if (PanelRegistry.Instance != null)
            PanelRegistry.Instance.StartLoading();
        StartCoroutine(BuildScreen(sortKey));
    }

    IEnumerator BuildScreen(string key)
    {
        SetText(ownedCountLabel, profile.CardCount.ToString());
        SetText(capacityLabel, profile.cardCapacity.ToString());
        UpdateEnhanceButton();
        if (!built)
        {
            BuildSortEntries();
            yield return null;
            if (sortSlider != null)
                sortSlider.NotifyCentre();
            built = true;
        }
        ResetSelection();
        StopCoroutine(kFillRoutine);
        ResetDownloads();
        StartCoroutine(kFillRoutine, key);
    }

    void BuildSortEntries()
    {
        if (sortList == null)
            return;
        sortList.Clear();
        AddSortEntry(UserInfo.AllAttributes, LanguageTable.Localize(CardTexts.AllCardsLabelKey));
        if (cardList == null)
            return;
        foreach (IGrouping<string, CardList.CardInfo> group in cardList.GetGroupsByAttribute())
            AddSortEntry(group.Key, group.Key);
    }

    // An entry's presses and drags move the strip.
    void AddSortEntry(string value, string text)
    {
        GameObject entry = sortList.AddTab(value, text, gameObject);
        StepSliderForwarder forwarder = entry.GetComponent<StepSliderForwarder>();
        if (forwarder != null)
            forwarder.target = sortSlider;
    }

    void ResetDownloads()
    {
        if (downloadQueue != null)
            downloadQueue.Clear();
    }

    // The entry of the sort strip now in the centre.
    void OnSortChosen(GameObject entryObject)
    {
        if (!built || entryObject == null)
            return;
        CategoryTab entry = entryObject.GetComponent<CategoryTab>();
        if (entry == null)
            return;
        StopCoroutine(kFillRoutine);
        ResetDownloads();
        StartCoroutine(kFillRoutine, entry.value);
    }

    IEnumerator FillGrid(string key)
    {
        if (cardGrid != null)
            cardGrid.Clear();
        UserInfo.MyCard[] cards = profile != null ? profile.GetCardsByAttribute(cardList, key) : null;
        if (cards != null && cardGrid != null)
        {
            foreach (UserInfo.MyCard card in cards)
            {
                if (card == null)
                    continue;
                GameObject item = cardGrid.AddCard(card);
                PrepareItem(item);
                CardList.CardInfo info = cardList != null ? cardList.FindCard(card.cardId) : null;
                if (downloadQueue != null)
                    downloadQueue.LoadFirstKind(OnCardIconLoaded, card.cardId, info != null ? info.iconVersion : 0,
                                                item);
                yield return null;
            }
        }
        if (key == UserInfo.AllAttributes && profile != null && cardGrid != null)
        {
            for (int i = profile.CardCount; i < profile.cardCapacity; ++i)
                PrepareItem(cardGrid.AddCard(null));
        }
        sortKey = key;
        ScrollBack();
        ScrollGridBack();
        BusyOverlay.Hide(true);
    }

    void PrepareItem(GameObject item)
    {
        HoldToDragTrigger trigger = item.GetComponent<HoldToDragTrigger>();
        if (trigger != null)
            trigger.dragController = dragController;
        UIMessageTrigger tap = item.GetComponent<UIMessageTrigger>();
        if (tap != null && cardGrid.clickTarget != null)
            tap.messageTarget = cardGrid.clickTarget;
    }

    void ScrollBack()
    {
        if (dragCamera == null)
            return;
        dragCamera.SendMessage(UIKitLiterals.kPressMessage, true, SendMessageOptions.DontRequireReceiver);
        dragCamera.transform.localPosition = cameraRestPosition;
    }

    // Stops the grid's glide and spring and moves it, with its clip, back to its place after the first fill.
    void ScrollGridBack()
    {
        if (gridScroller == null)
            return;
        if (!gridRestTaken)
        {
            gridRestPosition = gridScroller.transform.localPosition;
            gridRestTaken = true;
            return;
        }
        gridScroller.DisableSpring();
        gridScroller.currentMomentum = Vector3.zero;
        gridScroller.MoveRelative(gridRestPosition - gridScroller.transform.localPosition);
    }

    void OnCardIconLoaded(GameAssetBundleLoader.Result result)
    {
        var target = result.owner as GameObject;
        var texture = result.asset as Texture2D;
        if (texture == null || target == null)
            return;
        UITextureWidget widget = target.GetComponentInChildren<UITextureWidget>();
        if (widget != null)
            widget.texture = texture;
    }

    static void SetText(UITextWidget label, string text)
    {
        if (label != null)
            label.text = text;
    }

    public void GoBack()
    {
        Application.LoadLevelAsync(CardTexts.HomeScene);
    }

    void Update()
    {
        if (resultAnimation != null && !resultAnimation.isPlaying && resultPopup != null)
            resultPopup.closable = true;
    }
}
