using System.Globalization;
using VeltoEngine;

// The record panel: every song with its jacket and the player's best value, in one of three orders. Tapping a song
// remembers it and opens the ranking panel over this one.
public class SongRecordScreen : ScreenController
{
    public const string ItemPrefabPath = "Menus/SongRecordItem";
    public const string RankingSceneName = "RankingPanel";
    public const string ItemClickedMessage = "OnItemClicked";

    public UIGridLayout grid;
    public DragCamera dragPanel;
    [System.NonSerialized] public MusicList songList;
    [System.NonSerialized] public string selectedTitle = string.Empty;
    public int sortMode = SongSorting.ByNumber;
    [System.NonSerialized] public int selectedSongId;
    // The profile the last fetch answered with: the bests shown come from it, even when it was not cached (one sent
    // before a change and answered after it is not).
    UserInfo profile;
    // The fetch is under way: a sort tab tapped meanwhile only chooses the order the rows come in.
    bool fetching;
    // The rows' jackets, destroyed with the rows.
    readonly HeldAssets jackets = new HeldAssets();

    // The panel's slide messages: the list is fetched each time it has slid in.
    void OnSlideFinished(bool slidingOut)
    {
        OnPanelShown(slidingOut);
    }

    // The bests come from the profile, asked for through the client first: the cached one answers only while nothing
    // the player did since (a play's score, most often) may have changed it on the server.
    public void OnPanelShown(bool hidden)
    {
        if (hidden)
            return;
        fetching = true;
        BusyOverlay.Show(false);
        APIClient.Instance.Request05(OnProfile, true, true);
    }

    void OnProfile(MorikAPIResponse reply)
    {
        if (ReplyCheck.Failed(reply))
        {
            fetching = false;
            BusyOverlay.Hide(false);
            return;
        }
        profile = (UserInfo)reply;
        APIClient.Instance.Request19(OnSongList, false, true);
    }

    void OnSongList(MorikAPIResponse reply)
    {
        fetching = false;
        if (ReplyCheck.Failed(reply))
        {
            BusyOverlay.Hide(false);
            return;
        }
        songList = (MusicList)reply;
        Build(sortMode);
    }

    // Without the songs (a fetch failed, or is still under way) the order is kept for the rows to come, and a tab
    // tapped on a list whose fetch failed asks the server again.
    public void Build(int mode)
    {
        if (songList == null)
        {
            sortMode = mode;
            if (!fetching)
                OnPanelShown(false);
            return;
        }
        // Without a fetch of its own (a sort button before any), the stored profile.
        UserInfo bests = profile ?? DatabaseAccessor.LoadUserInfo();
        SongSorting.Sort(songList, mode, bests);
        var prefab = Resources.Load(ItemPrefabPath) as GameObject;
        if (grid != null)
        {
            foreach (Transform child in grid.transform)
                Destroy(child.gameObject);
            grid.transform.DetachChildren();
        }
        jackets.Release();
        if (prefab != null && grid != null && songList.items != null)
        {
            foreach (MusicList.MusicInfo song in songList.items)
                AddItem(prefab, song, bests);
            grid.Reposition();
        }
        sortMode = mode;
        BusyOverlay.Hide(false);
    }

    void AddItem(GameObject prefab, MusicList.MusicInfo song, UserInfo profile)
    {
        if (song == null)
            return;
        GameObject clone = ListRows.Add(prefab, grid.transform, dragPanel, gameObject, ItemClickedMessage);
        SongRecordItem item = clone.GetComponent<SongRecordItem>();
        if (item == null)
            return;
        int best = profile == null ? 0 : profile.GetSongValue(song.songId, 0);
        if (item.valueLabel != null)
            item.valueLabel.text = best.ToString(CultureInfo.InvariantCulture);
        if (item.titleLabel != null)
            item.titleLabel.text = song.name ?? string.Empty;
        item.SongId = song.songId;
        AssetDownloader.Instance.LoadWithDefaultsB(OnJacket, song.songId, song.jacketVersion, clone);
    }

    void OnJacket(GameAssetBundleLoader.Result result)
    {
        var texture = result.asset as Texture;
        var owner = result.owner as GameObject;
        if (texture == null || owner == null)
            return;
        SongRecordItem item = owner.GetComponent<SongRecordItem>();
        if (item != null && item.picture != null)
            item.picture.texture = texture;
        jackets.Hold(result, this);
    }

    public void OnItemClicked(GameObject clicked)
    {
        SongRecordItem item = clicked == null ? null : UIKitTools.FindInParents<SongRecordItem>(clicked);
        if (item == null)
            return;
        selectedSongId = item.SongId;
        selectedTitle = item.titleLabel != null ? item.titleLabel.text : string.Empty;
        Application.LoadLevelAdditive(RankingSceneName);
    }

    public void SortMode0()
    {
        Build(SongSorting.ByRecord);
    }

    public void SortMode1()
    {
        Build(SongSorting.ByName);
    }

    public void SortMode2()
    {
        Build(SongSorting.ByNumber);
    }
}
