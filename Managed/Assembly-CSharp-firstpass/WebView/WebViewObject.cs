using System;
using System.Runtime.InteropServices;
using VeltoEngine;

// The native web view of one game object: it opens, places, shows and hides a web page over the game, loads
// addresses, runs scripts in the page and hands the page's reports to the callbacks given to Init. The view reports
// by plug-in message to this object's name: CallFromJS, CallOnFinish and CallOnFail. Every method but Init does
// nothing while there is no native view. The view goes with the component, or earlier by DestroyWebView.
public class WebViewObject : MonoBehaviour
{
    Action<string> callback;
    Action onFinished;
    Action<int, string, string> onFailed;
    IntPtr webView;

    [DllImport("__Internal")]
    static extern IntPtr _WebViewPlugin_Init(string gameObjectName);

    [DllImport("__Internal")]
    static extern void _WebViewPlugin_Destroy(IntPtr instance);

    [DllImport("__Internal")]
    static extern void _WebViewPlugin_SetMargins(IntPtr instance, int left, int top, int right, int bottom);

    [DllImport("__Internal")]
    static extern void _WebViewPlugin_SetVisibility(IntPtr instance, [MarshalAs(UnmanagedType.I1)] bool visibility);

    [DllImport("__Internal")]
    static extern void _WebViewPlugin_SetBackgroundColor(IntPtr instance, float red, float green, float blue,
                                                         float alpha, [MarshalAs(UnmanagedType.I1)] bool opaque);

    [DllImport("__Internal")]
    static extern void _WebViewPlugin_LoadURL(IntPtr instance, string url);

    [DllImport("__Internal")]
    static extern void _WebViewPlugin_ReloadURL(IntPtr instance);

    [DllImport("__Internal")]
    static extern void _WebViewPlugin_EvaluateJS(IntPtr instance, string script);

    [DllImport("__Internal")]
    static extern void _WebViewPlugin_SetFrame(IntPtr instance, int x, int y, int width, int height);

    [DllImport("__Internal")]
    static extern void _WebViewPlugin_SetScrollable(IntPtr instance, [MarshalAs(UnmanagedType.I1)] bool scrollable);

    [DllImport("__Internal")]
    static extern void _WebViewPlugin_SetBounceMode(IntPtr instance, [MarshalAs(UnmanagedType.I1)] bool vertical,
                                                    [MarshalAs(UnmanagedType.I1)] bool horizontal);

    [DllImport("__Internal")]
    static extern void _WebViewPlugin_SetDelaysTouchEnable(IntPtr instance,
                                                           [MarshalAs(UnmanagedType.I1)] bool enable);

    public bool HasView
    {
        get { return webView != IntPtr.Zero; }
    }

    public void Init(Action<string> cb, Action finished, Action<int, string, string> failed)
    {
        callback = cb;
        onFinished = finished;
        onFailed = failed;
        // A second Init replaces the view rather than leaving the first one on the screen.
        DestroyWebView();
        webView = _WebViewPlugin_Init(name);
    }

    public void Init(Action<string> cb)
    {
        Init(cb, null, null);
    }

    public void SetFrame(int x, int y, int width, int height)
    {
        if (HasView)
            _WebViewPlugin_SetFrame(webView, x, y, width, height);
    }

    public void SetBackgroundColor(float red, float green, float blue, float alpha, bool opaque)
    {
        if (HasView)
            _WebViewPlugin_SetBackgroundColor(webView, red, green, blue, alpha, opaque);
    }

    public void SetScrollable(bool scrollable)
    {
        if (HasView)
            _WebViewPlugin_SetScrollable(webView, scrollable);
    }

    public void SetBounceMode(bool vertical, bool horizontal)
    {
        if (HasView)
            _WebViewPlugin_SetBounceMode(webView, vertical, horizontal);
    }

    public void SetDelaysTouchEnable(bool enable)
    {
        if (HasView)
            _WebViewPlugin_SetDelaysTouchEnable(webView, enable);
    }

    // The handle is cleared with the view, so that nothing reaches a view that is gone.
    public void DestroyWebView()
    {
        if (!HasView)
            return;
        IntPtr instance = webView;
        webView = IntPtr.Zero;
        _WebViewPlugin_Destroy(instance);
    }

    public void SetMargins(int left, int top, int right, int bottom)
    {
        if (HasView)
            _WebViewPlugin_SetMargins(webView, left, top, right, bottom);
    }

    public void SetVisibility(bool visible)
    {
        if (HasView)
            _WebViewPlugin_SetVisibility(webView, visible);
    }

    public void LoadURL(string url)
    {
        if (HasView)
            _WebViewPlugin_LoadURL(webView, url);
    }

    public void ReloadURL()
    {
        if (HasView)
            _WebViewPlugin_ReloadURL(webView);
    }

    public void EvaluateJS(string js)
    {
        if (HasView)
            _WebViewPlugin_EvaluateJS(webView, js);
    }

    public void CallFromJS(string message)
    {
        if (callback != null)
            callback(message);
    }

    public void CallOnFinish(string message)
    {
        if (onFinished != null)
            onFinished();
    }

    // "code|domain|description": parts that are missing count as empty, and a code that is not a number as 0. A
    // description that holds '|' arrives cut at it.
    public void CallOnFail(string message)
    {
        if (onFailed == null)
            return;
        string[] parts = (message ?? string.Empty).Split('|');
        int code;
        if (!int.TryParse(parts[0], out code))
            code = 0;
        onFailed(code, parts.Length > 1 ? parts[1] : string.Empty, parts.Length > 2 ? parts[2] : string.Empty);
    }

    void OnDestroy()
    {
        DestroyWebView();
    }
}
