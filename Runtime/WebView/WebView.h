// A web page over the game: a rectangle of the screen in which a page loads, lays out, draws and scrolls, whose
// links and scripts navigate, and which reports to scripts of a game object by plug-in message: "CallFromJS" with
// what the page sent through the game's schemes, "CallOnFinish" when a page has loaded and "CallOnFail" with
// "code|domain|description" when one could not. It starts hidden, not scrollable, over the whole screen.
//
// Every navigation, the game's own loads included, goes through the scheme rule: "quorb", "ohttp" and "ohttps"
// addresses are sent whole and "velto" ones without their scheme, and none of them loads; "javascript" runs in the
// page; "about:blank" empties the view; http, https and, when the game asks for it, file addresses load. Anything
// else fails to load. A page's own scripts may navigate as it loads only a few times in a row: past that, until the
// player touches the view or the game navigates, the view refuses with a warning and keeps the page it shows.
//
// The view draws into its own texture, which the registry shows over everything the cameras drew. While a page
// loads, the view shows a spinning indicator and the "Loading..." caption in place of the page. Main thread only.
#pragma once

#include "WebView/PageCanvas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class HtmlPage;
class PageFont;
class PageFontSet;
class PageScript;
class Texture2D;
class WWW;
struct TouchEvent;

namespace WebViewFailure
{
// The codes and domains of "CallOnFail". An HTTP status outside 200-299 fails with its number.
inline constexpr int kTransferFailed = -1;
inline constexpr int kAddressRefused = -2;
// A page past the viewer's bounds (its size, elements, tables or layout).
inline constexpr int kPageRefused = -3;
inline constexpr const char* kNetworkDomain = "network";
inline constexpr const char* kHttpDomain = "http";
inline constexpr const char* kAddressDomain = "address";
inline constexpr const char* kPageDomain = "page";
} // namespace WebViewFailure

class WebView
{
public:
    enum class State
    {
        Blank,
        Loading,
        Finished,
        Failed,
    };

    // How many navigations in a row a page's own scripts may start before the player touches the view or the game
    // navigates; one more is refused.
    static constexpr int kMaximumNavigationsByItself = 3;

    explicit WebView(std::string gameObjectName);
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    const std::string& GetGameObjectName() const { return m_GameObjectName; }
    State GetState() const { return m_State; }
    // The address shown or loading; empty while blank.
    const std::string& GetAddress() const { return m_Address; }

    // The game's own navigations. Shows about:blank, then navigates to the address.
    void LoadURL(std::string_view address);
    void Reload();
    // Runs a script in the page shown; its result is not used. False when it did not run to its end.
    bool EvaluateJS(std::string_view script);

    void SetVisible(bool visible);
    bool IsVisible() const { return m_IsVisible; }
    void SetScrollable(bool scrollable) { m_IsScrollable = scrollable; }
    bool IsScrollable() const { return m_IsScrollable; }
    void SetBounce(bool vertical, bool horizontal);
    bool GetBounceVertical() const { return m_BounceVertical; }
    bool GetBounceHorizontal() const { return m_BounceHorizontal; }
    // Taps always wait for the finger to lift before a link is followed, so this is only remembered.
    void SetDelaysContentTouches(bool delays) { m_DelaysContentTouches = delays; }
    bool GetDelaysContentTouches() const { return m_DelaysContentTouches; }
    // Drawn under the page; a view that is not opaque lets the game show through where the colour is transparent.
    void SetBackground(bool opaque, PageColor color);

    // Screen pixels with the origin at the top left. The frame is kept inside no bounds: what lies off the screen
    // is not seen.
    void SetFrame(const PageRect& frame);
    const PageRect& GetFrame() const { return m_Frame; }
    int GetScrollY() const { return m_ScrollY; }
    int GetContentHeight() const;
    void ScrollBy(int dy);

    // Once a frame: a finished or failed load, pending navigations, the indicator's turn.
    void Update(double realtime);
    // Touches whose finger went down inside the visible frame belong to the view until they end; true for those.
    bool HandleTouch(const TouchEvent& touch);
    bool HandleWheel(float x, float y, float notches);

    // The picture as last drawn, and the texture it went to (null before the first draw or without graphics).
    const PageCanvas& GetCanvas();
    Texture2D* GetTexture();

    // Navigates as a link of the page does.
    void Navigate(std::string_view address);
    // Shows HTML text made by the engine itself as the page at an address, finished at once and reported to nobody.
    void ShowDocument(std::string_view html, std::string address);
    // A view with a tap handler is a button: a tap anywhere on it calls the handler and follows no link.
    void SetTapHandler(std::function<void()> handler) { m_TapHandler = std::move(handler); }
    // What the last failed load said, for the engine's own pages.
    void SetFailureHandler(std::function<void(const std::string& description)> handler)
    {
        m_FailureHandler = std::move(handler);
    }

private:
    void Send(const char* method, const std::string& text) const;
    void ReloadPage();
    bool RunScript(std::string_view script);
    void StartLoad(const std::string& address);
    void FinishLoad();
    void FailLoad(int code, const char* domain, const std::string& description);
    void ShowBlank();
    void RunPageScripts(std::string_view html);
    void Redraw();
    // The page laid out for the frame's width, once for each width.
    void LayOut();
    void ClampScroll(bool allowBounce);
    void RunPendingNavigation();

    std::string m_GameObjectName;
    State m_State = State::Blank;
    std::string m_Address;
    WWW* m_Request = nullptr;
    std::unique_ptr<HtmlPage> m_Page;
    std::unique_ptr<PageScript> m_Script;
    std::optional<std::string> m_PendingNavigation;
    bool m_PendingReload = false;
    int m_ScriptDepth = 0;
    // The navigations that pages' scripts began as they loaded since the player's last touch or the game's last
    // navigation.
    int m_NavigationsByItself = 0;

    bool m_IsVisible = false;
    bool m_IsScrollable = false;
    bool m_BounceVertical = false;
    bool m_BounceHorizontal = false;
    bool m_DelaysContentTouches = true;
    bool m_IsOpaque = true;
    PageColor m_Background = {255, 255, 255, 255};
    PageRect m_Frame;
    int m_ScrollY = 0;
    int m_LaidOutWidth = -1;

    std::function<void()> m_TapHandler;
    std::function<void(const std::string&)> m_FailureHandler;
    std::optional<std::uint64_t> m_Finger;
    float m_TouchStartX = 0.0f;
    float m_TouchStartY = 0.0f;
    float m_LastTouchY = 0.0f;
    bool m_IsDragging = false;

    int m_IndicatorStep = 0;
    std::unique_ptr<PageFontSet> m_CaptionFonts;
    PageFont* m_CaptionFont = nullptr;
    bool m_IsDirty = true;
    PageCanvas m_Canvas;
    Texture2D* m_Texture = nullptr;
    bool m_IsTextureStale = true;
};
