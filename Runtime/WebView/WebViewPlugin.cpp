/*
 * Puts a WebView behind plain C functions, so that the game can drive it through an opaque
 * pointer. Init makes the object and the caller holds it until Destroy; the other functions do
 * nothing when given null. Most calls go straight to the view, while frames and margins are first
 * turned from the game's pixels into the view's top-left coordinates.
 */
#include "WebView/WebViewPlugin.h"

#include "WebView/WebViewRegistry.h"

#include <algorithm>
#include <cmath>

namespace
{
// Clamped first, since a value outside 0 to 1 would not fit the byte. 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t ToByte(float channel)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
} // namespace

WebViewPlugin::WebViewPlugin(const char* gameObjectName)
    : m_View(std::make_unique<WebView>(gameObjectName != nullptr ? gameObjectName : ""))
{
    m_View->SetVisible(false);
    m_View->SetBounce(false, false);
    m_View->SetScrollable(false);
}

// A tablet at scale 2 counts as 1, so its pixels pass unchanged. A scale of zero or less also
// becomes 1, which keeps PixelsToPoints from dividing by zero.
float WebViewPlugin::GetPointScale(float screenScale, bool isTablet)
{
    if (isTablet && screenScale == 2.0f)
        return 1.0f;
    return screenScale > 0.0f ? screenScale : 1.0f;
}

// Cuts towards zero: at scale 2, 101 becomes 50 and -3 becomes -1.
int WebViewPlugin::PixelsToPoints(int pixels, float scale)
{
    return static_cast<int>(static_cast<float>(pixels) / scale);
}

// Takes points, with x and y as offsets from a centred position and y pointing up. In a root of
// 1000 by 600, a 400 by 200 frame at (10, 20) gets left 10 + 300 = 310 and top 200 - 20 = 180.
void WebViewPlugin::SetFrame(int x, int y, int width, int height)
{
    const PageRect root = WebViewRegistry::GetRootBounds();
    const int left = static_cast<int>(x + (root.width - width) * 0.5f);
    const int top = static_cast<int>((root.height - height) * 0.5f - y);
    m_View->SetFrame({left, top, width, height});
}

void WebViewPlugin::SetMargins(int left, int top, int right, int bottom)
{
    const PageRect root = WebViewRegistry::GetRootBounds();
    const float scale = kContentScale;
    // Opposite margins are added before the division, so their fractions are cut once. At scale 2,
    // left 10 and right 30 take 20 from the width. Margins wider than the root give a negative
    // size, which the view turns into 0.
    m_View->SetFrame({root.x + static_cast<int>(left / scale), root.y + static_cast<int>(top / scale),
                      root.width - static_cast<int>((left + right) / scale),
                      root.height - static_cast<int>((top + bottom) / scale)});
}

extern "C"
{
    WebViewPlugin* _WebViewPlugin_Init(const char* gameObjectName)
    {
        return new WebViewPlugin(gameObjectName);
    }

    void _WebViewPlugin_Destroy(WebViewPlugin* instance)
    {
        delete instance;
    }

    void _WebViewPlugin_SetMargins(WebViewPlugin* instance, int left, int top, int right, int bottom)
    {
        if (instance != nullptr)
            instance->SetMargins(left, top, right, bottom);
    }

    void _WebViewPlugin_SetVisibility(WebViewPlugin* instance, bool visibility)
    {
        if (instance != nullptr)
            instance->GetView().SetVisible(visibility);
    }

    void _WebViewPlugin_SetBackgroundColor(WebViewPlugin* instance, float red, float green, float blue, float alpha,
                                           bool opaque)
    {
        if (instance != nullptr)
            instance->GetView().SetBackground(opaque, {ToByte(red), ToByte(green), ToByte(blue), ToByte(alpha)});
    }

    void _WebViewPlugin_LoadURL(WebViewPlugin* instance, const char* url)
    {
        // A null address becomes the empty text, which has no scheme and so ends in "CallOnFail".
        if (instance != nullptr)
            instance->GetView().LoadURL(url != nullptr ? url : "");
    }

    void _WebViewPlugin_ReloadURL(WebViewPlugin* instance)
    {
        if (instance != nullptr)
            instance->GetView().Reload();
    }

    void _WebViewPlugin_EvaluateJS(WebViewPlugin* instance, const char* script)
    {
        if (instance != nullptr)
            instance->GetView().EvaluateJS(script != nullptr ? script : "");
    }

    void _WebViewPlugin_SetFrame(WebViewPlugin* instance, int x, int y, int width, int height)
    {
        if (instance == nullptr)
            return;
        // Converted here because the method expects points, whereas SetMargins does its own
        // division.
        const float scale = WebViewPlugin::GetPointScale(WebViewPlugin::kContentScale, WebViewPlugin::kIsTablet);
        instance->SetFrame(WebViewPlugin::PixelsToPoints(x, scale), WebViewPlugin::PixelsToPoints(y, scale),
                           WebViewPlugin::PixelsToPoints(width, scale), WebViewPlugin::PixelsToPoints(height, scale));
    }

    void _WebViewPlugin_SetScrollable(WebViewPlugin* instance, bool scrollable)
    {
        if (instance != nullptr)
            instance->GetView().SetScrollable(scrollable);
    }

    void _WebViewPlugin_SetBounceMode(WebViewPlugin* instance, bool vertical, bool horizontal)
    {
        if (instance != nullptr)
            instance->GetView().SetBounce(vertical, horizontal);
    }

    void _WebViewPlugin_SetDelaysTouchEnable(WebViewPlugin* instance, bool enable)
    {
        if (instance != nullptr)
            instance->GetView().SetDelaysContentTouches(enable);
    }
}
