using VeltoEngine;

// The choice of the menu music: a song of the player's profile, the server's choice or the saved menu song, each
// fetched as the song's sound bundle.
public partial class GameSoundManager
{
    public void PlayProfileSong()
    {
        APIClient.Instance.Request05(OnProfile, true, false);
    }

    void OnProfile(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            PlayDefaultMusic();
            return;
        }
        profile = (UserInfo)reply;
        if (!profile.HasLeaderCard())
        {
            PlayMenuSong();
            return;
        }
        int cardId = profile.GetLeaderCardId();
        DebugLog.Log("Menu music from the leader card " + cardId);
        APIClient.Instance.Request24(cardId, OnLeaderCard, true, false);
    }

    void OnLeaderCard(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            PlayDefaultMusic();
            return;
        }
        int cardSong = ((Request24Reply)reply).songId;
        if (profile != null && profile.FindSongRecord(cardSong) != null)
            PlaySong(cardSong, false);
        else
            PlayMenuSong();
    }

    public void PlayServerSong()
    {
        if (!SaveData.HasPlayerId())
        {
            PlayDefaultMusic();
            return;
        }
        APIClient.Instance.Request29(OnServerSong, false);
    }

    void OnServerSong(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            PlayDefaultMusic();
            return;
        }
        int chosen = ((Request29Reply)reply).songId;
        DebugLog.Log("Menu music chosen by the server: " + chosen);
        PlaySong(chosen, true);
    }

    public void PlayMenuSong()
    {
        int saved = SaveData.GetMenuMusicId();
        if (saved != 0)
        {
            DebugLog.Log("Menu music saved: " + saved);
            PlaySong(saved, false);
            return;
        }
        DebugLog.Log("Default menu music");
        PlayDefaultMusic();
    }

    public void PlaySong(int id, bool onlyIfCached)
    {
        songId = id;
        cachedOnly = onlyIfCached;
        TextTableLoader tables = TextTableLoader.Instance;
        if (tables.IsLoaded)
            RequestSongList();
        else
            tables.LoadAndNotify(gameObject, TablesLoadedMessage);
    }

    void OnTablesLoadedForSong()
    {
        RequestSongList();
    }

    void RequestSongList()
    {
        if (!TextTableLoader.Instance.IsLoaded)
        {
            DebugLog.LogError("Menu music without the player's tables");
            PlayDefaultMusic();
            return;
        }
        APIClient.Instance.Request19(OnSongList, true, false);
    }

    void OnSongList(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            PlayDefaultMusic();
            return;
        }
        MusicList.MusicInfo song = ((MusicList)reply).FindMusic(songId);
        if (song == null)
        {
            DebugLog.Log("Menu music not in the song list: " + songId);
            PlayDefaultMusic();
            return;
        }
        if (cachedOnly && !AssetDownloader.Instance.IsItemBundleCached(song.songId, song.soundVersion))
        {
            DebugLog.Log("Menu music not downloaded yet: " + songId);
            PlayDefaultMusic();
            return;
        }
        AssetDownloader.Instance.LoadItemBundleCached(song.songId, song.soundVersion, OnSongBundle);
    }

    // A failed download ends in the default music; a bundle that holds no sound is ignored.
    void OnSongBundle(GameAssetBundleLoader.Result result)
    {
        if (result.errorCode != 0 || result.asset == null)
        {
            PlayDefaultMusic();
            return;
        }
        var clip = result.asset as AudioClip;
        if (clip != null)
            PlayMusic(clip, HeldAssets.IsOwnCopy(result, this));
    }
}
