using System;

// Dates and Unix seconds, always in UTC.
public static class GameDateTimeUtil
{
    public static readonly DateTime Epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);

    public static long ToUnixTime(DateTime date)
    {
        return (long)(date.ToUniversalTime() - Epoch).TotalSeconds;
    }

    public static DateTime FromUnixTime(long seconds)
    {
        return Epoch.AddSeconds(seconds);
    }
}
