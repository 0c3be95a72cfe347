// The web view as scripts reach it: one object per view, made for a game object's name, which the C entry points
// below hand around as their handle. The handle's owner is the managed side, from Init to Destroy; destroying the
// plug-in takes the view off the screen. The geometry is in the root view's units: on this device a point is a
// pixel, so the content scale is 1. Main thread only.
#pragma once

#include "WebView/WebView.h"

#include <memory>

class WebViewPlugin
{
public:
    explicit WebViewPlugin(const char* gameObjectName);

    WebView& GetView() { return *m_View; }

    // Centred in the root view, then moved right by x and up by y; all in points.
    void SetFrame(int x, int y, int width, int height);
    // Pixels in from each edge of the root view.
    void SetMargins(int left, int top, int right, int bottom);

    // How many pixels make a point: the screen's scale, except that a tablet of scale 2 counts as 1.
    static float GetPointScale(float screenScale, bool isTablet);
    static int PixelsToPoints(int pixels, float scale);

    // The root view's pixels for each of its points.
    static constexpr float kContentScale = 1.0f;
    static constexpr bool kIsTablet = false;

private:
    std::unique_ptr<WebView> m_View;
};

// The entry points that the managed web view component binds by name. Booleans are one byte.
extern "C"
{
    WebViewPlugin* _WebViewPlugin_Init(const char* gameObjectName);
    void _WebViewPlugin_Destroy(WebViewPlugin* instance);
    void _WebViewPlugin_SetMargins(WebViewPlugin* instance, int left, int top, int right, int bottom);
    void _WebViewPlugin_SetVisibility(WebViewPlugin* instance, bool visibility);
    void _WebViewPlugin_SetBackgroundColor(WebViewPlugin* instance, float red, float green, float blue, float alpha,
                                           bool opaque);
    void _WebViewPlugin_LoadURL(WebViewPlugin* instance, const char* url);
    void _WebViewPlugin_ReloadURL(WebViewPlugin* instance);
    void _WebViewPlugin_EvaluateJS(WebViewPlugin* instance, const char* script);
    void _WebViewPlugin_SetFrame(WebViewPlugin* instance, int x, int y, int width, int height);
    void _WebViewPlugin_SetScrollable(WebViewPlugin* instance, bool scrollable);
    void _WebViewPlugin_SetBounceMode(WebViewPlugin* instance, bool vertical, bool horizontal);
    void _WebViewPlugin_SetDelaysTouchEnable(WebViewPlugin* instance, bool enable);
}
