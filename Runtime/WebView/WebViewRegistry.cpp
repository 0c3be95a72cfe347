/*
 * Keeps one shared list of raw view pointers and walks it for the frame's updates, input and
 * drawing. Updates and input walk a copy of the list, drawing walks the list itself. Input starts
 * at the back and drawing at the front, so that the view drawn last is the first to be offered a
 * touch.
 */
#include "WebView/WebViewRegistry.h"

#include "Platform/PlatformEvents.h"
#include "Platform/ScreenManager.h"
#include "WebView/WebView.h"
#include "WebView/WebViewTexture.h"

#include <algorithm>

namespace
{
// A function-local static is built on first use, so the list exists however early the first view
// is made.
std::vector<WebView*>& Views()
{
    static std::vector<WebView*> views;
    return views;
}
} // namespace

void WebViewRegistry::Add(WebView& view)
{
    Views().push_back(&view);
}

void WebViewRegistry::Remove(WebView& view)
{
    std::erase(Views(), &view);
}

const std::vector<WebView*>& WebViewRegistry::GetViews()
{
    return Views();
}

PageRect WebViewRegistry::GetRootBounds()
{
    if (const ScreenManager* screen = GetScreenManager())
        return {0, 0, screen->GetWidth(), screen->GetHeight()};
    return {};
}

void WebViewRegistry::UpdateViews(double realtime)
{
    // A view's messages may not destroy it, but one update may make or remove none; copy in case.
    const std::vector<WebView*> views = Views();
    // A view removed earlier in this pass is still in the copy; looking it up in the live list
    // keeps its pointer from being used. One added during the pass waits for the next.
    for (WebView* view : views)
        if (std::find(Views().begin(), Views().end(), view) != Views().end())
            view->Update(realtime);
}

bool WebViewRegistry::OfferTouch(const TouchEvent& touch)
{
    // The topmost view first, as the one drawn last.
    const std::vector<WebView*> views = Views();
    for (auto view = views.rbegin(); view != views.rend(); ++view)
        if ((*view)->HandleTouch(touch))
            return true;
    return false;
}

bool WebViewRegistry::OfferWheel(float x, float y, float notches)
{
    const std::vector<WebView*> views = Views();
    for (auto view = views.rbegin(); view != views.rend(); ++view)
        if ((*view)->HandleWheel(x, y, notches))
            return true;
    return false;
}

void WebViewRegistry::DrawViews(Material* material)
{
    const PageRect root = GetRootBounds();
    for (WebView* view : Views())
    {
        if (!view->IsVisible() || view->GetFrame().width <= 0 || view->GetFrame().height <= 0)
            continue;
        if (Texture2D* texture = view->GetTexture())
            DrawWebViewTexture(*texture, view->GetFrame(), root.width, root.height, material);
    }
}
