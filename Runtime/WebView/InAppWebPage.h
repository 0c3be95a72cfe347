// One web page shown over the game in a fixed place with a "Close" button under it. The places are those of a screen
// 320 points wide, scaled to the root view's width: the page from 16 to 448 points down, the button below it. A page
// that cannot load is replaced by a red message that says why. Closing takes both off the screen and calls the
// closing hook, which lifts the engine's pause; the page stays until the object goes. Main thread only.
#pragma once

#include "WebView/WebView.h"

#include <functional>
#include <string>
#include <string_view>

class InAppWebPage
{
public:
    explicit InAppWebPage(std::function<void()> onClosed);

    void Load(std::string_view address);
    void Close();
    bool IsShown() const { return m_Page.IsVisible(); }

    WebView& GetPage() { return m_Page; }
    WebView& GetCloseButton() { return m_CloseButton; }

    // The page shown in place of one that failed, with the description's markup characters escaped.
    static std::string MakeErrorPage(std::string_view description);

private:
    void Place();

    std::function<void()> m_OnClosed;
    WebView m_Page;
    WebView m_CloseButton;
};
