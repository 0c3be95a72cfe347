using System;
using VeltoEngine;

// The base of the screens that show a web page in the native web view: it makes the view on an object of its own,
// loads the page, shows or hides it, hands two scripts of the game to the view right after the load request, and
// hears the page's messages, its finish and its failure. The view runs those scripts at once on the page it shows
// then, so the page that loads starts without them. A screen that derives from it overrides the two page
// notifications. An address without a scheme is a page of the game's server.
public class WebViewScreen : MonoBehaviour
{
    public const string ViewObjectName = "WebViewObject";
    // Run on the device platforms only.
    public const string DeviceScript = "window.insideGame = true;";
    public const string CommonScript = "window.gameVersion = '1';";
    public const string MessageLine = "The page sent: {0}";
    public const string FinishedLine = "The page has loaded.";
    public const string FailedLine = "The page failed to load: {0} {1} {2}";

    public string url;
    [NonSerialized] public WebViewObject webView;

    // The platforms whose pages get the device script: the two desktop numbers and the handheld player.
    const int DesktopEditorPlatform = 0;
    const int DesktopPlayerPlatform = 1;

    static Action<string> cachedMessageCallback;

    static bool IsDevicePlatform(int platform)
    {
        return platform == DesktopEditorPlatform || platform == DesktopPlayerPlatform ||
               platform == (int)RuntimePlatform.HandheldPlayer;
    }

    public void CreateView()
    {
        GameObject holder = new GameObject(ViewObjectName);
        webView = holder.AddComponent<WebViewObject>();
        if (cachedMessageCallback == null)
            cachedMessageCallback = OnPageMessage;
        webView.Init(cachedMessageCallback, OnPageFinished, OnPageFailed);
    }

    public void Open(bool visible)
    {
        webView.LoadURL(ResolveAddress(url));
        webView.SetScrollable(true);
        webView.SetVisibility(visible);
        if (IsDevicePlatform((int)Application.platform))
            webView.EvaluateJS(DeviceScript);
        webView.EvaluateJS(CommonScript);
    }

    public void SetVisible(bool visible)
    {
        if (webView != null)
            webView.SetVisibility(visible);
    }

    // A page of the game's server is named by its path below the server's address.
    public static string ResolveAddress(string address)
    {
        if (string.IsNullOrEmpty(address) || address.IndexOf(':') > 0)
            return address;
        return ServerConfig.BaseURL + address;
    }

    static void OnPageMessage(string message)
    {
        DebugLog.Log(string.Format(MessageLine, message));
    }

    public virtual void OnPageFailed(int code, string first, string second)
    {
        DebugLog.Log(string.Format(FailedLine, code, first, second));
    }

    public virtual void OnPageFinished()
    {
        DebugLog.Log(FinishedLine);
    }
}
