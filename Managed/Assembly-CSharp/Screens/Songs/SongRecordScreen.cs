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
        BusyOverlay.Show(false);
        APIClient.Instance.Request05(OnProfile, true, true);
    }

    void OnProfile(MorikAPIResponse reply)
    {
        if (ReplyCheck.Failed(reply))
        {
            BusyOverlay.Hide(false);
            return;
        }
        APIClient.Instance.Request19(OnSongList, false, true);
    }

    void OnSongList(MorikAPIResponse reply)
    {
        if (ReplyCheck.Failed(reply))
        {
            BusyOverlay.Hide(false);
            return;
        }
        songList = (MusicList)reply;
        Build(sortMode);
    }

    public void Build(int mode)
    {
        if (songList == null)
            return;
        SongSorting.Sort(songList, mode);
        var prefab = Resources.Load(ItemPrefabPath) as GameObject;
        if (grid != null)
        {
            foreach (Transform child in grid.transform)
                Destroy(child.gameObject);
            grid.transform.DetachChildren();
        }
        UserInfo profile = DatabaseAccessor.LoadUserInfo();
        if (prefab != null && grid != null && songList.items != null)
        {
            foreach (MusicList.MusicInfo song in songList.items)
                AddItem(prefab, song, profile);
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
        // A song the player holds no record of has no best to show, not a best of none.
        SongRecord record = profile == null ? null : profile.FindSongRecord(song.songId);
        if (item.valueLabel != null)
            item.valueLabel.text =
                record == null ? GameUtil.UnknownValue : record.value0.ToString(CultureInfo.InvariantCulture);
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
