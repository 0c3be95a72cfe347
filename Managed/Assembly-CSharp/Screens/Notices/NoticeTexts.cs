using System;
using System.Globalization;

// The literals of the notice screens.
public static class NoticeTexts
{
    public const string ItemPrefabPath = "Menus/NoticeItem";
    public const string DetailSceneName = "NoticeDetail";
    public const string TitleLabelName = "Title";
    public const string BodyLabelName = "Body";
    public const string DateLabelName = "Date";
    public const string ItemClickedMessage = "OnItemClicked";
    public const char Ellipsis = '\u2026';
    public const string TodayKey = "notices.today";
    const string DateFormat = "yyyy/MM/dd";

    // "Today" for today's date, the date written out otherwise; a date that does not exist is left empty.
    public static string DateText(int year, int month, int day, DateTime today)
    {
        if (year == today.Year && month == today.Month && day == today.Day)
            return ServerTexts.Get(TodayKey);
        try
        {
            return new DateTime(year, month, day).ToString(DateFormat, CultureInfo.InvariantCulture);
        }
        catch (ArgumentOutOfRangeException)
        {
            return string.Empty;
        }
    }
}
