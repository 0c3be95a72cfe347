using System.Linq;
using VeltoEngine;

// The song catalogue, cached under one entry.
public class MusicList : MorikAPIResponse
{
    public class MusicInfo
    {
        public string name;
        public string sortName;
        public int songId;
        public string artist;
        public uint sortNumber;
        public int bundleVersion;
        public int soundVersion;
        public int chartVersion;
        public int jacketVersion;
        public int previewVersion;
        public int bpm;
        public int recordScore;
    }

    public MusicInfo[] items;

    public MusicList()
    {
    }

    public MusicList(MusicInfo[] items)
    {
        this.items = items;
    }

    public MusicInfo FindMusic(int songId)
    {
        return items == null ? null : items.FirstOrDefault(song => song != null && song.songId == songId);
    }

    public string GetMusicName(int songId)
    {
        MusicInfo song = FindMusic(songId);
        return song == null || song.name == null ? string.Empty : song.name;
    }

    public MusicInfo[] SortByName(bool descending)
    {
        if (items == null)
            return null;
        items = (descending ? items.OrderByDescending(song => song.sortName, System.StringComparer.Ordinal)
                            : items.OrderBy(song => song.sortName, System.StringComparer.Ordinal)).ToArray();
        return items;
    }

    public MusicInfo[] SortByNumber(bool descending)
    {
        if (items == null)
            return null;
        items = (descending ? items.OrderByDescending(song => song.sortNumber) : items.OrderBy(song => song.sortNumber))
                    .ToArray();
        return items;
    }

    public MusicInfo[] SortByRecord(UserInfo profile, bool descending)
    {
        if (profile == null || items == null)
            return items;
        foreach (MusicInfo song in items)
        {
            SongRecord record = profile.FindSongRecord(song.songId);
            song.recordScore = record == null ? 0 : record.value0;
        }
        items = (descending ? items.OrderByDescending(song => song.recordScore) : items.OrderBy(song => song.recordScore))
                    .ToArray();
        return items;
    }

    public override MorikAPIResponse GetCached(string key)
    {
        return DatabaseAccessor.LoadMusicList();
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static MusicList ParseText(string text)
    {
        return ListReply.ParseText<MusicList, MusicInfo>(text, items => new MusicList(items));
    }

    public static MusicList FromReply(WWW request)
    {
        MusicList reply = Judge(request, ParseText);
        if (reply.Success)
            DatabaseAccessor.SaveMusicList(request.text);
        return reply;
    }
}
