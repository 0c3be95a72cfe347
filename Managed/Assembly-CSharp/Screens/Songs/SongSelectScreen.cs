using System.Globalization;
using VeltoEngine;

// Every song of the catalogue on a wrapping row of jackets, in one of three orders, turned by the side jackets or by
// the dial. The song in the centre shows its title and either the player's best score (owned) or its price; its
// preview can be heard, and an owned song goes on to the song-ready screen. The row and the song's texts stay hidden
// until every jacket has come, so no empty picture or half-filled text is drawn.
public class SongSelectScreen : ScreenController
{
    const int kSongItemKind = 4;

    public ImageCarousel songScroll;
    public UITextWidget titleLabel;
    public UITextWidget recordLabel;
    public UITextWidget priceLabel;
    public UITextWidget sortLabel;
    public GameObject pricePanel;
    public GameObject recordPanel;
    [System.NonSerialized] public string[] sortTexts = SongTexts.SortTexts;
    public TwoStateSwitch startButton;
    public PanelRegistry panelRegistry;
    [System.NonSerialized] public UserInfo profile;
    [System.NonSerialized] public MusicList songList;
    [System.NonSerialized] public SongRecord ownedRecord;
    [System.NonSerialized] public ShopItemList shopItems;
    [System.NonSerialized] public int sortMode = SongSorting.ByNumber;
    [System.NonSerialized] public int jacketsArrived;
    // The last jacket has come: the row is shown at the frame's late update.
    [System.NonSerialized] bool rowDue;
    // The row has been switched on: the busy sign comes down at the next frame's late update, as the row is drawn.
    [System.NonSerialized] bool signDue;
    // The load's requests are under way; once they have all been answered the screen is loaded.
    [System.NonSerialized] public bool loading;
    [System.NonSerialized] public bool loaded;
    // The jackets of the row, destroyed when the row is built anew.
    readonly HeldAssets jackets = new HeldAssets();

    void Start()
    {
        // The scene holds both the record's and the price's texts; neither is drawn before a song is shown.
        ShowSelectedSong();
        Load();
    }

    void Load()
    {
        loading = true;
        BusyOverlay.Show(false);
        APIClient.Instance.Request05(OnProfile, true, true);
    }

    // A screen whose load failed has no song to play, hear, sort or list: each of its buttons asks the server again
    // instead of doing nothing.
    bool AskedAgain()
    {
        return ReplyCheck.AskedAgain(loaded, loading, Load);
    }

    void OnProfile(MorikAPIResponse reply)
    {
        if (ReplyCheck.Accept(reply, ref profile))
            APIClient.Instance.Request19(OnSongList, false, true);
        else
            loading = false;
    }

    void OnSongList(MorikAPIResponse reply)
    {
        if (ReplyCheck.Accept(reply, ref songList))
            APIClient.Instance.Request25(new[] { kSongItemKind }, OnShopItems, false, true);
        else
            loading = false;
    }

    void OnShopItems(MorikAPIResponse reply)
    {
        loading = false;
        if (ReplyCheck.Failed(reply))
            return;
        loaded = true;
        shopItems = (ShopItemList)reply;
        if (panelRegistry != null)
            panelRegistry.StartLoading();
        SetSortMode(sortMode, true);
    }

    int SongCount
    {
        get { return songList == null || songList.items == null ? 0 : songList.items.Length; }
    }

    public void SetSortMode(int mode, bool resetScroll)
    {
        if (resetScroll && songScroll != null)
            songScroll.ResetPosition();
        SongSorting.Sort(songList, mode);
        if (sortLabel != null)
            sortLabel.text = sortTexts[SongSorting.ByNumber - mode];
        if (songScroll != null && songScroll.HasAllTextures() && mode == sortMode)
            BusyOverlay.Hide(false);
        else
            RebuildList();
        sortMode = mode;
        ShowSelectedSong();
    }

    // The cycle of the sort button: by record, by title, by number, by record...
    public void NextSortMode()
    {
        if (AskedAgain())
            return;
        SetSortMode((sortMode + 1) % 3, true);
    }

    public void RebuildList()
    {
        if (songScroll == null)
            return;
        songScroll.Clear();
        jackets.Release();
        songScroll.Setup(SongCount);
        jacketsArrived = 0;
        if (SongCount == 0)
        {
            // An empty catalogue: nothing will arrive, so nothing is waited for.
            BusyOverlay.Hide(false);
            return;
        }
        // Hidden until every jacket has come; an empty slot would draw a blank square. The busy sign, which the
        // server client took down with the reply before, stays up until the last of them.
        songScroll.SetVisible(false, false);
        BusyOverlay.Show(false);
        for (int i = 0; i < SongCount; ++i)
        {
            MusicList.MusicInfo song = songList.items[i];
            if (song != null)
                AssetDownloader.Instance.LoadWithDefaultsB(OnJacket, song.songId, song.jacketVersion, i);
        }
    }

    void OnJacket(GameAssetBundleLoader.Result result)
    {
        int index = result.owner is int ? (int)result.owner : -1;
        var texture = result.asset as Texture;
        if (texture == null || index < 0)
        {
            // The dialog offers a retry for a stalled download and shows any other failure.
            GameFlowManager.ShowDownloadError(result);
            return;
        }
        songScroll.SetTexture(index, texture, false);
        jackets.Hold(result, this);
        if (!songScroll.HasAllTextures())
            return;
        songScroll.Refresh();
        ScrollToSelectedSong();
        rowDue = true;
    }

    // A text switched on in a frame's updates is drawn from the next frame on, a picture switched on in its late
    // update at once: the row waits for that late update, so that it appears with the song's texts. The row, once
    // switched on, is drawn from the next frame on, and the busy sign, taken down at once, waits for that frame's
    // late update, so that no frame shows the screen bare between the two.
    void LateUpdate()
    {
        if (signDue)
        {
            signDue = false;
            BusyOverlay.Hide(false);
        }
        if (!rowDue)
            return;
        rowDue = false;
        signDue = true;
        if (songScroll != null && songScroll.HasAllTextures())
            songScroll.SetVisible(true, false);
    }

    // Centres the song last begun from here, kept in the saved values, when the player can still start it; else the
    // first song by number that the player can start; else the first of the row.
    void ScrollToSelectedSong()
    {
        int index = PlayableIndex(SaveData.GetSelectedMusicId());
        if (index < 0)
            index = FirstPlayableIndex();
        if (index < 0)
        {
            ScrollToFirst();
            return;
        }
        songScroll.position = index - songScroll.centreSlot;
        songScroll.Refresh();
        ShowSelectedSong();
    }

    bool CanStart(MusicList.MusicInfo song)
    {
        return song != null && profile != null && profile.HasSongRecord(song.songId);
    }

    int PlayableIndex(int songId)
    {
        for (int i = 0; i < SongCount; ++i)
        {
            if (songList.items[i] != null && songList.items[i].songId == songId)
                return CanStart(songList.items[i]) ? i : -1;
        }
        return -1;
    }

    int FirstPlayableIndex()
    {
        int first = -1;
        for (int i = 0; i < SongCount; ++i)
        {
            MusicList.MusicInfo song = songList.items[i];
            if (CanStart(song) && (first < 0 || song.sortNumber < songList.items[first].sortNumber))
                first = i;
        }
        return first;
    }

    public MusicList.MusicInfo GetSelectedSong()
    {
        if (SongCount == 0 || songScroll == null)
            return null;
        int index = songScroll.CentreIndex;
        return index >= 0 && index < SongCount ? songList.items[index] : null;
    }

    // The carousel's step message.
    void OnCarouselStep(ImageCarousel carousel)
    {
        ShowSelectedSong();
    }

    // The dial's step message: a clockwise step (a positive angle) turns the row forward, as the right jacket does.
    void OnDialStep(float turned)
    {
        if (songScroll != null && songScroll.HasAllTextures())
            songScroll.Step(turned > 0f ? 1 : -1);
    }

    public void ShowSelectedSong()
    {
        MusicList.MusicInfo song = GetSelectedSong();
        if (song == null || songScroll == null || !songScroll.HasAllTextures())
        {
            // No song, or its jacket is still on the way: nothing of it is shown yet.
            SetShown(titleLabel == null ? null : titleLabel.gameObject, false);
            SetShown(recordLabel == null ? null : recordLabel.gameObject, false);
            SetShown(priceLabel == null ? null : priceLabel.gameObject, false);
            SetShown(recordPanel, false);
            SetShown(pricePanel, false);
            if (startButton != null)
                startButton.Set(false);
            return;
        }
        ShopItemList.ShopItemInfo item = shopItems == null ? null : shopItems.FindItem(song.songId);
        ownedRecord = profile == null ? null : profile.FindSongRecord(song.songId);
        if (titleLabel != null)
            titleLabel.text = song.name ?? string.Empty;
        SetShown(titleLabel == null ? null : titleLabel.gameObject, true);
        bool owned = ownedRecord != null;
        if (owned)
        {
            if (recordLabel != null)
                recordLabel.text = ownedRecord.value0.ToString(SongTexts.NumberFormat, CultureInfo.InvariantCulture);
        }
        else if (priceLabel != null)
        {
            priceLabel.text = item == null ? SongTexts.NoShopItemText
                                           : SongTexts.PricePrefix +
                                                 item.price.ToString(SongTexts.NumberFormat, CultureInfo.InvariantCulture);
        }
        SetShown(recordLabel == null ? null : recordLabel.gameObject, owned);
        SetShown(priceLabel == null ? null : priceLabel.gameObject, !owned);
        SetShown(recordPanel, owned);
        SetShown(pricePanel, !owned);
        if (startButton != null)
            startButton.Set(owned || (item != null && item.price == 0));
    }

    static void SetShown(GameObject target, bool shown)
    {
        if (target != null)
            target.SetActive(shown);
    }

    public void PlayPreview()
    {
        if (AskedAgain())
            return;
        MusicList.MusicInfo song = GetSelectedSong();
        if (song == null)
            return;
        BusyOverlay.Show(false);
        AssetDownloader.Instance.LoadItemBundle(song.songId, song.previewVersion, OnPreview);
    }

    void OnPreview(GameAssetBundleLoader.Result result)
    {
        BusyOverlay.Hide(false);
        var clip = result.asset as AudioClip;
        if (clip == null)
        {
            GameFlowManager.ShowDownloadError(result);
            return;
        }
        // The preview is the sound manager's to let go of once other music, the next preview among it, replaces it.
        GameSoundManager sound = GameSoundManager.Instance;
        if (sound != null)
            sound.PlayMusic(clip, HeldAssets.IsOwnCopy(result, this));
    }

    // A grey PLAY says why the song shown cannot be played: it is not the player's, and nothing can be paid for.
    public void StartSong()
    {
        if (AskedAgain())
            return;
        MusicList.MusicInfo song = GetSelectedSong();
        if (!CanStart(song))
        {
            if (song != null && profile != null && songScroll != null && songScroll.HasAllTextures())
                ScreenBase.ShowMessage(NotOwnedText(song, shopItems == null ? null : shopItems.FindItem(song.songId)));
            return;
        }
        SaveData.SetSelectedMusicId(song.songId);
        Application.LoadLevel(SongTexts.SongReadySceneName);
    }

    public static string NotOwnedText(MusicList.MusicInfo song, ShopItemList.ShopItemInfo item)
    {
        if (item == null)
            return string.Format(LanguageTable.Localize(SongTexts.NotOnSaleKey), OverlayTexts.KeptTogether(song.name));
        return string.Format(LanguageTable.Localize(SongTexts.NotOwnedKey), OverlayTexts.KeptTogether(song.name),
                             item.price.ToString(SongTexts.NumberFormat, CultureInfo.InvariantCulture));
    }

    public void OpenMenu()
    {
        if (panelRegistry != null)
            panelRegistry.Show(SongTexts.MenuPanelName);
    }

    public void OpenRecords()
    {
        if (AskedAgain())
            return;
        if (panelRegistry != null)
            panelRegistry.Show(SongTexts.RecordPanelName);
    }

    public void ScrollToFirst()
    {
        if (songScroll == null)
            return;
        songScroll.ResetPosition();
        ShowSelectedSong();
    }

    public void StepForward()
    {
        if (songScroll != null)
            songScroll.StepForward();
    }

    public void StepBack()
    {
        if (songScroll != null)
            songScroll.StepBack();
    }
}
