/*
 * Shows a web page and a close button as two separate views, the button itself being a small
 * built-in HTML document. The constructor wires both views once; each load then works out the
 * frames anew, shows the views and starts the page. A failed load comes back through the failure
 * handler, which puts an error document in the same page view, so the button still works.
 */
#include "WebView/InAppWebPage.h"

#include "WebView/WebViewRegistry.h"

#include <cmath>

namespace
{
// The places, in points of a screen 320 wide.
constexpr float kDesignWidth = 320.0f;
constexpr PageRect kPageFrame = {0, 16, 320, 432};
constexpr PageRect kButtonFrame = {0, 448, 320, 32};

constexpr const char* kButtonAddress = "about:close";
constexpr const char* kErrorAddress = "about:error";
constexpr const char* kButtonPage =
    "<html><body style='margin:0; background:transparent'>"
    "<div style='margin:4px 8px; padding:4px; background:#f4f4f4; border:1px solid #9a9a9a; color:#1a4fa0;"
    " text-align:center; font-weight:bold'>Close</div></body></html>";

PageRect Scaled(const PageRect& frame, float scale)
{
    // For a root 375 wide the scale is 1.171875: the page's top 16 becomes 19, its height 432
    // becomes 506, and the button starts at 525, where the page ends.
    const auto at = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
    return {at(frame.x), at(frame.y), at(frame.width), at(frame.height)};
}
} // namespace

InAppWebPage::InAppWebPage(std::function<void()> onClosed)
    : m_OnClosed(std::move(onClosed)), m_Page("InAppWebPage"), m_CloseButton("InAppWebPageClose")
{
    m_Page.SetBackground(true, {255, 255, 255, 255});
    m_Page.SetScrollable(true);
    // Both handlers capture this object's address, so it must not be moved or copied once built.
    m_Page.SetFailureHandler(
        [this](const std::string& description) { m_Page.ShowDocument(MakeErrorPage(description), kErrorAddress); });
    m_CloseButton.SetBackground(false, {0, 0, 0, 0});
    m_CloseButton.ShowDocument(kButtonPage, kButtonAddress);
    m_CloseButton.SetTapHandler([this] { Close(); });
}

void InAppWebPage::Place()
{
    const float scale = static_cast<float>(WebViewRegistry::GetRootBounds().width) / kDesignWidth;
    m_Page.SetFrame(Scaled(kPageFrame, scale));
    m_CloseButton.SetFrame(Scaled(kButtonFrame, scale));
}

void InAppWebPage::Load(std::string_view address)
{
    Place();
    m_Page.SetVisible(true);
    m_CloseButton.SetVisible(true);
    m_Page.LoadURL(address);
}

void InAppWebPage::Close()
{
    m_Page.SetVisible(false);
    m_CloseButton.SetVisible(false);
    // An empty hook would throw if called. The hook runs on every call, after both views are
    // hidden.
    if (m_OnClosed)
        m_OnClosed();
}

std::string InAppWebPage::MakeErrorPage(std::string_view description)
{
    std::string escaped;
    // One pass over the input, so the ampersands that escaping adds are not escaped again.
    for (const char c : description)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + escaped + "</font></center></html>";
}
