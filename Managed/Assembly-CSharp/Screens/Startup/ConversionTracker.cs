// The advertising conversion tracker of the start-up screen. This platform has no tracking service, so a report is
// written to the debug log and sent nowhere.
public static class ConversionTracker
{
    const string ReportLine = "Conversion report (not sent): ";

    public static void Report(string account, string label, string value, string extra)
    {
        DebugLog.Log(ReportLine + account + " " + label + " " + value + " " + extra);
    }
}
