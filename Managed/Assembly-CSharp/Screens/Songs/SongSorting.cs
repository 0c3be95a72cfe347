// The three orders of the song lists: by best score (0), by name (1) and by number (2), the last two as the song
// select screen has them.
public static class SongSorting
{
    public const int ByRecord = 0;
    public const int ByName = 1;
    public const int ByNumber = 2;

    // The order by best score follows the given profile, or the stored one without it.
    public static void Sort(MusicList songs, int mode, UserInfo profile = null)
    {
        if (songs == null)
            return;
        switch (mode)
        {
        case ByName:
            songs.SortByName(false);
            break;
        case ByNumber:
            songs.SortByNumber(true);
            break;
        default:
            songs.SortByRecord(profile ?? DatabaseAccessor.LoadUserInfo(), true);
            break;
        }
    }
}
