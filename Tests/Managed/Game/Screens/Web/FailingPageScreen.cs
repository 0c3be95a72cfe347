using System.Collections.Generic;

namespace Game.Tests.Screens
{
// A web view screen that keeps the failures it hears, in place of the base's log line.
public class FailingPageScreen : WebViewScreen
{
    public readonly List<string> failures = new List<string>();

    public override void OnPageFailed(int code, string first, string second)
    {
        failures.Add(code + "|" + first + "|" + second);
    }
}
}
