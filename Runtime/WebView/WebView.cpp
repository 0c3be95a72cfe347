/*
 * Takes a page from its address to a picture and turns touches into scrolls, taps and navigations.
 * Navigate sorts an address by scheme: it is messaged to the game, run as a script, shown as
 * blank, refused or requested. Update polls the one request in flight and hands it to FinishLoad,
 * which parses, lays out and then runs the page's scripts, or to FailLoad. Scripts only leave a
 * wish in the pending fields, followed once they have returned. State changes mark the picture
 * dirty; GetCanvas and GetTexture redraw and upload when asked.
 */
#include "WebView/WebView.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Platform/PlatformEvents.h"
#include "Scripting/PluginMessageQueue.h"
#include "Web/WWW.h"
#include "WebView/HtmlPage.h"
#include "WebView/PageBounds.h"
#include "WebView/PageFonts.h"
#include "WebView/PageScript.h"
#include "WebView/WebViewRegistry.h"
#include "WebView/WebViewTexture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr const char* kBlankAddress = "about:blank";
constexpr const char* kLoadingCaption = "Loading...";
constexpr const char* kCaptionFamily = "HiraKakuProN-W6, Hiragino Kaku Gothic ProN";
constexpr int kCaptionSize = 16;
// How far a finger moves before a touch scrolls rather than taps.
constexpr float kTapSlop = 8.0f;
constexpr int kWheelStep = 40;
// How far past its ends a bouncing page may be pulled, as a share of the view.
constexpr float kBounceShare = 0.25f;
// With one turn a second, twelve spokes mean a new step, and so a redraw, about every 83 ms while
// a page loads.
constexpr int kIndicatorSpokes = 12;
constexpr double kIndicatorTurnSeconds = 1.0;
// Eight runs may stand inside one another; the ninth is refused, which bounds the call stack.
constexpr int kMaximumScriptDepth = 8;

enum class Scheme
{
    SentWhole,
    SentWithoutScheme,
    Script,
    Blank,
    Web,
    File,
    Other,
};

std::string LowerScheme(std::string_view address)
{
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    std::string scheme(address.substr(0, colon));
    for (char& c : scheme)
    {
        const bool valid = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                           c == '-' || c == '.';
        if (!valid)
            return {};
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return scheme;
}

Scheme ClassifyScheme(std::string_view address)
{
    const std::string scheme = LowerScheme(address);
    if (scheme == "quorb" || scheme == "ohttp" || scheme == "ohttps")
        return Scheme::SentWhole;
    if (scheme == "velto")
        return Scheme::SentWithoutScheme;
    if (scheme == "javascript")
        return Scheme::Script;
    if (scheme == "about")
        return Scheme::Blank;
    if (scheme == "http" || scheme == "https")
        return Scheme::Web;
    if (scheme == "file")
        return Scheme::File;
    // An address without a scheme, such as "page.html", lands here too, so a relative link has to
    // be resolved before it reaches Navigate.
    return Scheme::Other;
}

// The percent escapes of a script address undone, as a browser does before it runs one.
std::string Unescape(std::string_view text)
{
    std::string result;
    for (std::size_t index = 0; index < text.size(); ++index)
    {
        const auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : (c | 32) >= 'a' && (c | 32) <= 'f' ? (c | 32) - 'a' + 10 : -1;
        };
        // Both digits must lie inside the text and be hexadecimal, else the percent sign is kept
        // as it stands. "%41" becomes 4 * 16 + 1 = 65, the letter A.
        if (text[index] == '%' && index + 2 < text.size() && hex(text[index + 1]) >= 0 && hex(text[index + 2]) >= 0)
        {
            result.push_back(static_cast<char>(hex(text[index + 1]) * 16 + hex(text[index + 2])));
            index += 2;
        }
        else
            result.push_back(text[index]);
    }
    return result;
}

// Changes ASCII letters only and keeps the length, so a position found in the result is also valid
// in the original text.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return lower;
}

} // namespace

WebView::WebView(std::string gameObjectName)
    : m_GameObjectName(std::move(gameObjectName)), m_CaptionFonts(std::make_unique<PageFontSet>())
{
    // The frame is set before the view joins the registry, which is given a reference to this very
    // object.
    m_Frame = WebViewRegistry::GetRootBounds();
    WebViewRegistry::Add(*this);
}

WebView::~WebView()
{
    WebViewRegistry::Remove(*this);
    ReleaseWWW(std::exchange(m_Request, nullptr));
    DestroyWebViewTexture(m_Texture);
}

void WebView::Send(const char* method, const std::string& text) const
{
    QueuePluginMessage(m_GameObjectName.c_str(), method, text.c_str());
}

void WebView::LoadURL(std::string_view address)
{
    // The game's own load starts a new count of script navigations. Blanking first also replaces
    // the old address, so the file rule in Navigate does not hold a previous web page against the
    // game.
    m_NavigationsByItself = 0;
    ShowBlank();
    Navigate(address);
}

void WebView::Reload()
{
    m_NavigationsByItself = 0;
    ReloadPage();
}

// Kept apart from Reload so that a reload asked for by a script does not reset the navigation
// count. An empty or blank view has nothing to fetch.
void WebView::ReloadPage()
{
    if (!m_Address.empty() && m_Address != kBlankAddress)
        StartLoad(m_Address);
}

bool WebView::EvaluateJS(std::string_view script)
{
    m_NavigationsByItself = 0;
    return RunScript(script);
}

bool WebView::RunScript(std::string_view script)
{
    // A view whose page has no interpreter yet, such as a blank one, gets it on first use. Later
    // scripts share its globals until the page is replaced.
    if (!m_Script)
        m_Script = std::make_unique<PageScript>(m_Address.empty() ? kBlankAddress : m_Address, "",
                                                [this](const std::string& address, bool reload) {
                                                    // Only remembered here: navigating at once could
                                                    // destroy m_Script while its Evaluate is still
                                                    // running. Each call overwrites both fields, so the
                                                    // last navigation a script asks for wins.
                                                    m_PendingNavigation = address;
                                                    m_PendingReload = reload;
                                                });
    // A script that navigates to a script address runs that one from inside itself; a page could do so forever.
    if (m_ScriptDepth >= kMaximumScriptDepth)
    {
        LogWarning("A page's scripts went on opening script addresses; the view stopped them: " + m_Address);
        return false;
    }
    ++m_ScriptDepth;
    std::string error;
    const bool ran = m_Script->Evaluate(script, nullptr, &error);
    // Done while the depth is still raised, because a "javascript" address followed here comes
    // back into RunScript.
    RunPendingNavigation();
    --m_ScriptDepth;
    return ran;
}

void WebView::RunPendingNavigation()
{
    // The fields are emptied before anything is followed, since the navigation may run a script
    // that fills them again. A reload comes with an empty address, which is dropped.
    if (std::exchange(m_PendingReload, false))
    {
        m_PendingNavigation.reset();
        ReloadPage();
        return;
    }
    if (std::optional<std::string> address = std::exchange(m_PendingNavigation, std::nullopt))
        Navigate(m_Page ? m_Page->Resolve(*address) : *address);
}

void WebView::Navigate(std::string_view address)
{
    switch (ClassifyScheme(address))
    {
    case Scheme::SentWhole:
        Send("CallFromJS", std::string(address));
        return;
    case Scheme::SentWithoutScheme:
        Send("CallFromJS", std::string(address.substr(6)));
        return;
    case Scheme::Script:
        // Everything after the first colon is the script: "javascript:a%28%29" runs "a()".
        RunScript(Unescape(address.substr(address.find(':') + 1)));
        return;
    case Scheme::Blank:
        ShowBlank();
        return;
    case Scheme::File:
        // A page from the web may not reach into the device's files; the game may.
        if (ClassifyScheme(m_Address) == Scheme::Web)
        {
            FailLoad(WebViewFailure::kAddressRefused, WebViewFailure::kAddressDomain,
                     "A web page may not open a file of the device.");
            return;
        }
        StartLoad(std::string(address));
        return;
    case Scheme::Web:
        StartLoad(std::string(address));
        return;
    case Scheme::Other:
        FailLoad(WebViewFailure::kAddressRefused, WebViewFailure::kAddressDomain,
                 "The address cannot be shown here: " + std::string(address));
        return;
    }
}

// Drops the request, the page and its interpreter together, so a load still under way cannot
// finish into the blank view.
void WebView::ShowBlank()
{
    ReleaseWWW(std::exchange(m_Request, nullptr));
    m_Page.reset();
    m_Script.reset();
    m_Address = kBlankAddress;
    m_State = State::Blank;
    m_ScrollY = 0;
    m_IsDirty = true;
}

// Replaces any request in flight, so at most one is open. The old page and its interpreter stay
// until FinishLoad replaces them, but Redraw shows the indicator as long as the state is Loading.
void WebView::StartLoad(const std::string& address)
{
    ReleaseWWW(std::exchange(m_Request, nullptr));
    m_Address = address;
    m_State = State::Loading;
    m_IsDirty = true;
    m_Request = WWW::Create(address, nullptr, 0, {}, false, 0, 0);
    m_Request->SetMaximumSize(PageBounds::kMaximumPageSize);
}

void WebView::Update(double realtime)
{
    if (m_Request != nullptr && m_Request->IsDone())
    {
        // Asked before GetError, so a page past the limit is reported under its own code and
        // domain even if the request has an error as well.
        if (m_Request->HasPassedMaximumSize())
        {
            const std::string reason =
                Format("The page is larger than the %zu bytes a page may have.", PageBounds::kMaximumPageSize);
            LogWarning("The page " + m_Address + " is not shown: " + reason);
            FailLoad(WebViewFailure::kPageRefused, WebViewFailure::kPageDomain, reason);
        }
        else if (const std::optional<std::string> error = m_Request->GetError())
        {
            // An HTTP status comes as its number and phrase; anything else is the transfer's own text.
            const int status = std::atoi(error->c_str());
            // "404 Not Found" gives 404 with a space at index 3 and goes out under the HTTP
            // domain. Text that starts with no number gives 0 and counts as a transfer failure.
            // The size test guards the index.
            if (status >= 100 && status <= 999 && error->size() > 3 && (*error)[3] == ' ')
                FailLoad(status, WebViewFailure::kHttpDomain, *error);
            else
                FailLoad(WebViewFailure::kTransferFailed, WebViewFailure::kNetworkDomain, *error);
        }
        else
            FinishLoad();
    }
    if (m_State == State::Loading)
    {
        // At 2.25 seconds the remainder is 0.25, which is step 3 of 12. The picture is redrawn
        // only when the step changes, not on each call.
        const int step =
            static_cast<int>(std::fmod(realtime, kIndicatorTurnSeconds) / kIndicatorTurnSeconds * kIndicatorSpokes);
        if (step != m_IndicatorStep)
        {
            m_IndicatorStep = step;
            m_IsDirty = true;
        }
    }
}

void WebView::FinishLoad()
{
    // Taken out of the member first, so that a load started further down by the page's scripts
    // finds it empty and keeps its own request.
    WWW* request = std::exchange(m_Request, nullptr);
    // Copied before the release, since the bytes belong to the request and the scripts are still
    // cut from them below.
    const std::string html(reinterpret_cast<const char*>(request->GetData()), request->GetSize());
    request->Release();
    m_Page = std::make_unique<HtmlPage>(html, m_Address);
    m_Script.reset();
    m_ScrollY = 0;
    // No frame has a width of -1, so the new page is laid out even when the frame is as wide as it
    // was for the last one.
    m_LaidOutWidth = -1;
    m_State = State::Finished;
    m_IsDirty = true;
    LayOut();
    // LayOut drops a page that is refused and has reported the failure already, so no finish
    // message may follow.
    if (!m_Page)
        return;
    // Sent before the scripts run, so whatever they send through the game's schemes is queued
    // after it.
    Send("CallOnFinish", "");
    RunPageScripts(html);
}

// The message joins its parts with bars, as in "404|http|404 Not Found". A page still held is
// kept, but in the Failed state only the background is drawn.
void WebView::FailLoad(int code, const char* domain, const std::string& description)
{
    ReleaseWWW(std::exchange(m_Request, nullptr));
    m_State = State::Failed;
    m_IsDirty = true;
    Send("CallOnFail", std::to_string(code) + "|" + domain + "|" + description);
    if (m_FailureHandler)
        m_FailureHandler(description);
}

// Unlike FinishLoad, this does not run the script elements of the text. A later script gets a new
// interpreter.
void WebView::ShowDocument(std::string_view html, std::string address)
{
    ReleaseWWW(std::exchange(m_Request, nullptr));
    m_Address = std::move(address);
    m_Page = std::make_unique<HtmlPage>(html, m_Address);
    m_Script.reset();
    m_ScrollY = 0;
    m_LaidOutWidth = -1;
    m_State = State::Finished;
    m_IsDirty = true;
    LayOut();
}

// The page's own script elements, in their order; those that name a file of their own are not fetched.
void WebView::RunPageScripts(std::string_view html)
{
    const std::string lower = Lower(html);
    std::size_t at = 0;
    std::vector<std::string> scripts;
    while ((at = lower.find("<script", at)) != std::string::npos)
    {
        const std::size_t tagEnd = lower.find('>', at);
        if (tagEnd == std::string::npos)
            break;
        const std::size_t close = lower.find("</script", tagEnd);
        if (close == std::string::npos)
            break;
        // In "<script>a()</script>" the tag ends at 7 and the closing tag starts at 11, so three
        // characters from 8 are taken: "a()". The search runs on the lowered copy, but the script
        // is cut from the original to keep its case.
        if (lower.substr(at, tagEnd - at).find("src=") == std::string::npos)
            scripts.emplace_back(html.substr(tagEnd + 1, close - tagEnd - 1));
        at = close;
    }
    // One new interpreter serves all scripts of the page, so a later one sees the globals of an
    // earlier one, and nothing of the previous page.
    m_Script =
        std::make_unique<PageScript>(m_Address, m_Page->GetTitle(), [this](const std::string& address, bool reload) {
            m_PendingNavigation = address;
            m_PendingReload = reload;
        });
    for (const std::string& script : scripts)
    {
        std::string error;
        // A stop by a budget is logged by PageScript itself, so only other failures are logged
        // here.
        if (!m_Script->Evaluate(script, nullptr, &error) && !m_Script->WasLastRunStopped())
            LogWarning("A script of the page " + m_Address + " failed: " + error);
        // The page is about to be left, so its remaining scripts are not run.
        if (m_PendingNavigation || m_PendingReload)
            break;
    }
    if (!m_PendingNavigation && !m_PendingReload)
        return;
    // A page that navigates as it loads, to itself or to another that does, would load for ever.
    if (++m_NavigationsByItself > kMaximumNavigationsByItself)
    {
        // With a limit of 3, the fourth navigation ends here. The fields are cleared, or the next
        // script run in this page would follow the refused one.
        m_PendingNavigation.reset();
        m_PendingReload = false;
        LogWarning(Format("The page %s went on navigating by itself; the view stopped it after %d navigations in a row "
                          "without a touch.",
                          m_Address.c_str(), kMaximumNavigationsByItself));
        return;
    }
    RunPendingNavigation();
}

void WebView::SetVisible(bool visible)
{
    // Hiding also lets go of the finger, so the rest of that touch is no longer taken and cannot
    // end as a tap.
    m_IsVisible = visible;
    if (!visible)
        m_Finger.reset();
}

void WebView::SetBounce(bool vertical, bool horizontal)
{
    m_BounceVertical = vertical;
    m_BounceHorizontal = horizontal;
}

void WebView::SetBackground(bool opaque, PageColor color)
{
    m_IsOpaque = opaque;
    m_Background = color;
    m_IsDirty = true;
}

void WebView::SetFrame(const PageRect& frame)
{
    // Negative sizes become 0 before the comparison, so the canvas and the layout are not given
    // one.
    const PageRect sized{frame.x, frame.y, std::max(0, frame.width), std::max(0, frame.height)};
    if (sized.x == m_Frame.x && sized.y == m_Frame.y && sized.width == m_Frame.width && sized.height == m_Frame.height)
        return;
    m_Frame = sized;
    m_IsDirty = true;
    LayOut();
}

void WebView::LayOut()
{
    // A layout is keyed by width alone; a change of height keeps it.
    if (!m_Page || m_LaidOutWidth == m_Frame.width)
        return;
    if (!m_Page->GetRefusal())
        m_Page->Layout(m_Frame.width, m_Frame.height);
    if (const std::optional<std::string>& refusal = m_Page->GetRefusal())
    {
        // The page said why in the log; the view stays empty and the game goes on.
        const std::string reason = *refusal;
        // The reason was copied above because the refusal text belongs to the page destroyed here.
        m_Page.reset();
        m_Script.reset();
        FailLoad(WebViewFailure::kPageRefused, WebViewFailure::kPageDomain, reason);
        return;
    }
    m_LaidOutWidth = m_Frame.width;
    // The new layout may be shorter than the old one, which would leave the scroll past its end.
    ClampScroll(false);
}

int WebView::GetContentHeight() const
{
    return m_Page && m_State == State::Finished ? m_Page->GetContentHeight() : 0;
}

// Content of 1000 in a frame of 400 scrolls from 0 to 600, and from -100 to 700 while bouncing.
// Content shorter than the frame stays at 0 without bounce.
void WebView::ClampScroll(bool allowBounce)
{
    const int lowest = std::max(0, GetContentHeight() - m_Frame.height);
    const int give = allowBounce && m_BounceVertical ? static_cast<int>(m_Frame.height * kBounceShare) : 0;
    m_ScrollY = std::clamp(m_ScrollY, -give, lowest + give);
}

void WebView::ScrollBy(int dy)
{
    if (!m_IsScrollable || m_State != State::Finished)
        return;
    m_ScrollY += dy;
    // Only a finger held down may pull past the ends; the wheel stops there.
    ClampScroll(m_Finger.has_value());
    m_IsDirty = true;
}

bool WebView::HandleTouch(const TouchEvent& touch)
{
    if (touch.phase == TouchPhase::Began)
    {
        // The view follows one finger at a time, so a second one is not taken while the first is
        // down.
        if (!m_IsVisible || m_Finger || !m_Frame.Contains(static_cast<int>(touch.x), static_cast<int>(touch.y)))
            return false;
        m_Finger = touch.finger;
        m_NavigationsByItself = 0;
        m_TouchStartY = m_LastTouchY = touch.y;
        m_TouchStartX = touch.x;
        m_IsDragging = false;
        return true;
    }
    if (!m_Finger || *m_Finger != touch.finger)
        return false;
    if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary)
    {
        // Once past the slop the touch stays a drag, even if the finger returns to where it began.
        if (!m_IsDragging && std::hypot(touch.x - m_TouchStartX, touch.y - m_TouchStartY) > kTapSlop)
            m_IsDragging = true;
        if (m_IsDragging)
            ScrollBy(static_cast<int>(std::lround(m_LastTouchY - touch.y)));
        // Followed before the slop is passed too, so the page does not jump by the whole distance
        // when the drag starts.
        m_LastTouchY = touch.y;
        return true;
    }
    m_Finger.reset();
    // Read before the drag flag is cleared. A touch that ends in another phase, such as a
    // cancelled one, is no tap.
    const bool wasTap = !m_IsDragging && touch.phase == TouchPhase::Ended;
    m_IsDragging = false;
    // Brings a page pulled past its end back into range now that the finger is up.
    ClampScroll(false);
    m_IsDirty = true;
    if (wasTap && m_TapHandler)
    {
        m_TapHandler();
        return true;
    }
    if (wasTap && m_Page && m_State == State::Finished)
    {
        // The touch is made relative to the frame: at (110, 220) in a frame at (10, 20) it is
        // (100, 200), with the scroll passed beside it.
        const std::string link = m_Page->FindLinkAt(static_cast<int>(touch.x) - m_Frame.x,
                                                    static_cast<int>(touch.y) - m_Frame.y, 0, m_ScrollY);
        if (!link.empty())
            Navigate(link);
    }
    return true;
}

bool WebView::HandleWheel(float x, float y, float notches)
{
    if (!m_IsVisible || !m_Frame.Contains(static_cast<int>(x), static_cast<int>(y)))
        return false;
    // One notch of +1 scrolls by -40, towards the top of the page.
    ScrollBy(static_cast<int>(std::lround(-notches * kWheelStep)));
    return true;
}

void WebView::Redraw()
{
    if (m_Canvas.GetWidth() != m_Frame.width || m_Canvas.GetHeight() != m_Frame.height)
        m_Canvas.Resize(m_Frame.width, m_Frame.height);
    PageColor background = m_Background;
    if (m_IsOpaque)
        background.alpha = 255;
    m_Canvas.Clear(background);
    if (m_State == State::Finished && m_Page)
    {
        // A layout past its budget drops the page.
        LayOut();
        if (m_Page)
            m_Page->Draw(m_Canvas, 0, m_ScrollY);
    }
    else if (m_State == State::Loading)
    {
        // The caption fills the top seven tenths, white with a black shadow; the indicator turns at the centre.
        if (m_CaptionFont == nullptr)
            m_CaptionFont = m_CaptionFonts->Create(kCaptionFamily, kCaptionSize, true, false, false, false);
        PageFont* font = m_CaptionFont;
        const int width = font->MeasureText(kLoadingCaption);
        const int height = font->GetMetrics().height;
        const int captionX = (m_Frame.width - width) / 2;
        // In a frame 400 high, text of height 20 starts at (280 - 20) / 2 = 130.
        const int captionY = (static_cast<int>(m_Frame.height * 0.7f) - height) / 2;
        font->DrawText(m_Canvas, kLoadingCaption, captionX + 1, captionY + 1, {0, 0, 0, 255});
        font->DrawText(m_Canvas, kLoadingCaption, captionX, captionY, {255, 255, 255, 255});
        const int centreX = m_Frame.width / 2;
        const int centreY = m_Frame.height / 2;
        for (int spoke = 0; spoke < kIndicatorSpokes; ++spoke)
        {
            const double angle = 2.0 * 3.14159265358979 * spoke / kIndicatorSpokes;
            // Steps since the spoke was last the leading one; adding the spoke count keeps the
            // remainder from going negative. Age 0 is fully opaque, age 3 has alpha 255 - 50 = 205
            // and age 11 has 72.
            const int age = (m_IndicatorStep - spoke + kIndicatorSpokes) % kIndicatorSpokes;
            const auto alpha = static_cast<std::uint8_t>(255 - age * 200 / kIndicatorSpokes);
            // Sine for x and minus cosine for y put spoke 0 at the top and run clockwise on a
            // circle of 14 pixels.
            const int x = centreX + static_cast<int>(std::lround(std::sin(angle) * 14.0));
            const int y = centreY - static_cast<int>(std::lround(std::cos(angle) * 14.0));
            m_Canvas.FillRect({x - 3, y - 3, 6, 6}, {255, 255, 255, alpha});
        }
    }
    m_IsDirty = false;
    m_IsTextureStale = true;
}

const PageCanvas& WebView::GetCanvas()
{
    if (m_IsDirty)
        Redraw();
    return m_Canvas;
}

Texture2D* WebView::GetTexture()
{
    // Comes first because a redraw is what marks the texture stale. An unchanged picture is not
    // uploaded again.
    GetCanvas();
    if (m_IsTextureStale)
    {
        m_Texture = UploadWebViewTexture(m_Texture, m_Canvas);
        m_IsTextureStale = false;
    }
    return m_Texture;
}
