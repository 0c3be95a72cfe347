namespace VeltoEngine.SocialPlatforms
{
// Which ranks of a leaderboard to load: `count` ranks from rank `from`, counted from 1.
public struct Range
{
    public int from;
    public int count;

    public Range(int fromValue, int valueCount)
    {
        from = fromValue;
        count = valueCount;
    }
}
}
