// The web view against pages from a loopback server: a page laid out, drawn into its texture and read back from the
// screen; links and scripts that navigate; what reaches the game by the schemes; loads that fail; scrolling, touches
// and the geometry of the plug-in's entry points.
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/Shader.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/SourceFolder.h"
#include "Tests/WebView/WebViewTestSupport.h"
#include "Text/SystemFonts.h"
#include "Web/WebRequestPump.h"
#include "WebView/HtmlPage.h"
#include "WebView/WebViewPlugin.h"
#include "WebView/WebViewRegistry.h"

#include <gmock/gmock.h>

#include <set>

using namespace testing;

namespace
{
constexpr const char* kObject = "PageHolder";

// A dark page with a red block 40 pixels down and a link strip under it.
constexpr const char* kColouredPage = R"(<html><head><title>Colours</title>
<style>body { margin: 0; background: #102030; } #block { margin-top: 40px; height: 50px; width: 100px;
background: #ff0000; } a { display: block; height: 40px; color: #ffffff; }</style></head>
<body><div id="block"></div><a href="second.html">Next page</a></body></html>)";

auto Near(int value)
{
    return AllOf(Ge(value - 3), Le(value + 3));
}

bool IsNear(PageColor a, PageColor b)
{
    return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 && std::abs(a.blue - b.blue) <= 2;
}

std::string LongPage(int lines)
{
    std::string html = "<html><body style='margin:0'>";
    for (int line = 0; line < lines; ++line)
        html += "<p style='margin:0; height:40px'>Line " + std::to_string(line) + "</p>";
    return html + "</body></html>";
}
} // namespace

TEST_F(WebViewTest, APageIsLaidOutDrawnIntoItsTextureAndShownOverTheFrame)
{
    Serve("/colours.html", kColouredPage);
    WebView view(kObject);
    view.SetFrame({20, 10, 200, 300});
    view.LoadURL(Url("/colours.html"));
    EXPECT_EQ(view.GetState(), WebView::State::Loading);
    WaitForLoad(view);
    ASSERT_EQ(view.GetState(), WebView::State::Finished);
    EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallOnFinish", ""}));

    const PageCanvas& canvas = view.GetCanvas();
    ASSERT_EQ(canvas.GetWidth(), 200);
    ASSERT_EQ(canvas.GetHeight(), 300);
    EXPECT_TRUE(IsNear(canvas.GetPixel(50, 60), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNear(canvas.GetPixel(150, 60), {0x10, 0x20, 0x30, 255}));
    EXPECT_TRUE(IsNear(canvas.GetPixel(50, 20), {0x10, 0x20, 0x30, 255}));
    // The link's white text lies in the strip under the block.
    int bright = 0;
    for (int y = 90; y < 130; ++y)
        for (int x = 0; x < 120; ++x)
            bright += canvas.GetPixel(x, y).red > 200 ? 1 : 0;
    EXPECT_GT(bright, 20);

    // Shown: the frame lands on the screen at its place, the rest of the screen keeps what was drawn before.
    view.SetVisible(true);
    Shader* shader = CreateObject<Shader>();
    shader->ResetDefaults();
    shader->SetScriptText(ReadSourceFile("Content/Builtin/Internal-GUITexture.shader"), false);
    Material* material = Material::CreateMaterial(*shader, HideFlags::None);
    Device().Clear(kClearAll, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
    WebViewRegistry::DrawViews(material);
    SavePng("web-view-colours");
    const auto red = ReadPixel(20 + 50, kScreenHeight - 1 - (10 + 60));
    EXPECT_THAT(red, ElementsAre(Ge(250), Le(5), Le(5), _));
    const auto page = ReadPixel(20 + 150, kScreenHeight - 1 - (10 + 20));
    EXPECT_THAT(page, ElementsAre(Near(0x10), Near(0x20), Near(0x30), _));
    const auto outside = ReadPixel(5, kScreenHeight - 5);
    EXPECT_THAT(outside, Not(ElementsAre(Near(0x10), Near(0x20), Near(0x30), _)));
}

TEST_F(WebViewTest, WhileAPageLoadsTheViewShowsItsCaptionAndIndicatorInPlaceOfThePage)
{
    m_Server.SetRoute("/slow.html", [](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply reply = LoopbackHttpServer::Ok("");
        reply.head = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n";
        reply.pieces.clear();
        reply.stalls = true;
        return reply;
    });
    WebView view(kObject);
    view.SetFrame({0, 0, 200, 300});
    view.SetBackground(true, {0, 0, 0, 255});
    view.LoadURL(Url("/slow.html"));
    for (int frame = 0; frame < 5; ++frame)
        view.Update(frame * 0.1);
    ASSERT_EQ(view.GetState(), WebView::State::Loading);
    const PageCanvas& canvas = view.GetCanvas();
    const auto whiteIn = [&canvas](const PageRect& area) {
        int white = 0;
        for (int y = area.y; y < area.Bottom(); ++y)
            for (int x = area.x; x < area.Right(); ++x)
                white += canvas.GetPixel(x, y).red > 200 ? 1 : 0;
        return white;
    };
    // The caption in the middle of the top seven tenths, the indicator at the centre.
    EXPECT_GT(whiteIn({40, 90, 120, 30}), 40);
    EXPECT_GT(whiteIn({80, 130, 40, 40}), 20);
    EXPECT_EQ(whiteIn({0, 0, 200, 60}), 0);
    EXPECT_THAT(TakeMessages(), IsEmpty());
    m_Server.Stop();
}

TEST_F(WebViewTest, ATapOnALinkLoadsTheLinkedPageRelativeToTheFirst)
{
    Serve("/pages/colours.html", kColouredPage);
    Serve("/pages/second.html", "<html><head><title>Second</title></head><body>Two</body></html>");
    WebView view(kObject);
    view.SetFrame({0, 0, 200, 300});
    view.SetVisible(true);
    view.LoadURL(Url("/pages/colours.html"));
    WaitForLoad(view);
    TakeMessages();

    // Off the link nothing happens; on it, the second page loads.
    EXPECT_TRUE(view.HandleTouch(Touch(TouchPhase::Began, 150, 250)));
    EXPECT_TRUE(view.HandleTouch(Touch(TouchPhase::Ended, 150, 250)));
    EXPECT_EQ(view.GetState(), WebView::State::Finished);
    EXPECT_TRUE(view.HandleTouch(Touch(TouchPhase::Began, 30, 105)));
    EXPECT_TRUE(view.HandleTouch(Touch(TouchPhase::Ended, 30, 105)));
    EXPECT_EQ(view.GetState(), WebView::State::Loading);
    WaitForLoad(view);
    EXPECT_EQ(view.GetAddress(), Url("/pages/second.html"));
    EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallOnFinish", ""}));
}

TEST_F(WebViewTest, TheGamesSchemesReachTheGameAndDoNotNavigate)
{
    struct Case
    {
        const char* address;
        const char* sent;
    };
    const Case cases[] = {
        {"velto:close", "close"},
        {"velto://open?screen=home", "//open?screen=home"},
        {"quorb:buy/7", "quorb:buy/7"},
        {"ohttps://example.invalid/a", "ohttps://example.invalid/a"},
        {"ohttp://example.invalid/b", "ohttp://example.invalid/b"},
        {"VELTO:upper", "upper"},
    };
    Serve("/plain.html", "<html><body>Plain</body></html>");
    WebView view(kObject);
    view.LoadURL(Url("/plain.html"));
    WaitForLoad(view);
    TakeMessages();
    for (const Case& c : cases)
    {
        view.Navigate(c.address);
        EXPECT_EQ(view.GetState(), WebView::State::Finished) << c.address;
        EXPECT_EQ(view.GetAddress(), Url("/plain.html")) << c.address;
        EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallFromJS", c.sent})) << c.address;
    }
}

TEST_F(WebViewTest, ScriptsOfThePageAndOfTheGameRunAndNavigateThroughTheSchemeRule)
{
    Serve("/scripted.html", R"html(<html><head><title>Scripted</title>
<script>var answer = 6 * 7; location.href = 'velto:ready/' + document.title + '/' + answer;</script></head>
<body><a href="javascript:location.assign('velto:from%20link')" style="display:block; height:40px">Run</a>
</body></html>)html");
    WebView view(kObject);
    view.SetFrame({0, 0, 200, 200});
    view.SetVisible(true);
    view.LoadURL(Url("/scripted.html"));
    WaitForLoad(view);
    EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallOnFinish", ""},
                                            SentMessage{kObject, "CallFromJS", "ready/Scripted/42"}));

    // The game's script sees the page's globals; a script that throws reports false and navigates nowhere.
    EXPECT_TRUE(view.EvaluateJS("window.location = 'velto:' + answer + '|' + document.URL.length;"));
    EXPECT_THAT(TakeMessages(),
                ElementsAre(SentMessage{kObject, "CallFromJS", "42|" + std::to_string(Url("/scripted.html").size())}));
    EXPECT_FALSE(view.EvaluateJS("location.href = 'velto:never'; throw new Error('stop');"));
    EXPECT_FALSE(view.EvaluateJS("this is not a script"));
    EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallFromJS", "never"}));

    // A script that opens itself again and again is stopped.
    {
        LogCapture log;
        view.EvaluateJS("var again = function () { location.href = 'javascript:again()'; }; again();");
        EXPECT_TRUE(log.Contains("went on opening script addresses"));
    }

    // A script link runs in the page.
    view.HandleTouch(Touch(TouchPhase::Began, 20, 20));
    view.HandleTouch(Touch(TouchPhase::Ended, 20, 20));
    EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallFromJS", "from link"}));
}

// A reload asks the server for the page again and runs what comes back; a view showing nothing has nothing to reload.
TEST_F(WebViewTest, AReloadFetchesThePageAgainAndABlankViewStaysBlank)
{
    const auto page = [](const char* version) {
        return std::string("<html><head><script>location.href = 'velto:") + version + "';</script></head></html>";
    };
    WebViewPlugin* plugin = _WebViewPlugin_Init(kObject);
    WebView& view = plugin->GetView();
    const WebView::State idle = view.GetState();
    _WebViewPlugin_ReloadURL(plugin);
    EXPECT_EQ(view.GetState(), idle);
    EXPECT_THAT(TakeMessages(), IsEmpty());

    Serve("/versioned.html", page("first"));
    _WebViewPlugin_LoadURL(plugin, Url("/versioned.html").c_str());
    WaitForLoad(view);
    EXPECT_THAT(TakeMessages(), Contains(SentMessage{kObject, "CallFromJS", "first"}));

    Serve("/versioned.html", page("second"));
    _WebViewPlugin_ReloadURL(plugin);
    EXPECT_EQ(view.GetState(), WebView::State::Loading);
    WaitForLoad(view);
    EXPECT_EQ(view.GetAddress(), Url("/versioned.html"));
    EXPECT_THAT(TakeMessages(),
                ElementsAre(SentMessage{kObject, "CallOnFinish", ""}, SentMessage{kObject, "CallFromJS", "second"}));
    _WebViewPlugin_Destroy(plugin);
}

// Pages whose scripts navigate as soon as they load, to themselves or to each other, load only a few times in a row;
// a touch from the player lets the page go on as far again.
TEST_F(WebViewTest, APageNavigatesByItselfOnlyAFewTimesInARowUntilThePlayerTouchesIt)
{
    const std::string link = "<a href='again.html' style='display:block; height:40px'>Again</a>";
    Serve("/again.html", "<html><body>" + link + "<script>location.reload();</script></body></html>");
    Serve("/ping.html", "<html><body><script>location.href = 'pong.html';</script></body></html>");
    Serve("/pong.html", "<html><body><script>location.replace('ping.html');</script></body></html>");
    const auto requests = [this] { return static_cast<int>(m_Server.GetRequests().size()); };
    const auto runFrames = [this](WebView& view) {
        for (int frame = 0; frame < 600; ++frame)
        {
            WebRequestPump::Pump(1);
            m_Time += 0.016;
            view.Update(m_Time);
        }
    };
    constexpr int kInARow = WebView::kMaximumNavigationsByItself;

    WebView view(kObject);
    view.SetFrame({0, 0, 200, 200});
    view.SetVisible(true);
    for (const char* path : {"/again.html", "/ping.html"})
    {
        SCOPED_TRACE(path);
        const int before = requests();
        LogCapture log;
        view.LoadURL(Url(path));
        runFrames(view);
        EXPECT_EQ(requests() - before, 1 + kInARow);
        EXPECT_EQ(view.GetState(), WebView::State::Finished);
        EXPECT_THAT(log.Messages(), ElementsAre(HasSubstr("went on navigating by itself")));
    }

    view.LoadURL(Url("/again.html"));
    runFrames(view);
    const int before = requests();
    view.HandleTouch(Touch(TouchPhase::Began, 20, 20));
    view.HandleTouch(Touch(TouchPhase::Ended, 20, 20));
    runFrames(view);
    EXPECT_EQ(requests() - before, 1 + kInARow);
    EXPECT_EQ(view.GetAddress(), Url("/again.html"));
}

// Spans of hundreds of families the device lacks, each its own family list, draw with the faces that one family
// opens: a family resolves to the same face in every list.
TEST_F(WebViewTest, FamilyListsOfAPageShareTheFacesTheirFamiliesResolveTo)
{
    std::string spans;
    for (int k = 0; k < 100; ++k)
        spans += "<span style='font-family:f" + std::to_string(k) + ", serif'>a</span>";
    HtmlPage plain("<html><body><span>a</span><span style='font-family:serif'>a</span></body></html>",
                   "http://fonts.test/plain.html");
    HtmlPage families("<html><body>" + spans + "</body></html>", "http://fonts.test/families.html");
    PageCanvas canvas;
    canvas.Resize(kScreenWidth, kScreenHeight);
    for (HtmlPage* page : {&plain, &families})
    {
        ASSERT_FALSE(page->GetRefusal());
        page->Layout(kScreenWidth, kScreenHeight);
        canvas.Clear({255, 255, 255, 255});
        page->Draw(canvas, 0, 0);
    }
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            ink += canvas.GetPixel(x, y).red < 128 ? 1 : 0;
    EXPECT_GT(ink, 200);
    EXPECT_GT(plain.GetFonts().CountOpenFaces(), 0);
    EXPECT_EQ(families.GetFonts().CountOpenFaces(), plain.GetFonts().CountOpenFaces());
}

// A family list of thousands of names under many sizes: each font looks under the list's first families and the
// device's own only, and the list is read once for all the fonts made with it.
TEST_F(WebViewTest, AFamilyListKeepsItsFirstFamiliesAndIsReadOnceForAllItsFonts)
{
    std::string list = "serif";
    for (int k = 0; k < 25000; ++k)
        list += ", f" + std::to_string(k);
    PageFontSet fonts;
    PageFont* small = fonts.Create(list, 10, false, false, false, false);
    PageFont* large = fonts.Create(list, 40, true, false, true, false);
    const std::vector<std::string>& families = small->GetFamilies();
    EXPECT_EQ(&large->GetFamilies(), &families);
    EXPECT_LE(families.size(), 16 + GetFallbackFontNames().size() + 2);
    EXPECT_THAT(families, IsSupersetOf({"Times New Roman", "f0", "f14"}));
    EXPECT_THAT(families, Not(Contains("f15")));
    EXPECT_GT(large->MeasureText("a"), small->MeasureText("a"));
    // A short list is read whole, and another list has a list of its own.
    PageFont* other = fonts.Create("f1, monospace", 10, false, false, false, false);
    EXPECT_NE(&other->GetFamilies(), &families);
    EXPECT_THAT(other->GetFamilies(), IsSupersetOf({"f1", "Courier New"}));
}

// Large letters in hundreds of sizes: the fonts keep the pixels of their glyphs only up to the set's bound, and a
// glyph past it is still drawn.
TEST_F(WebViewTest, TheGlyphsThatAPagesFontsKeepStayWithinTheirBoundAndAreStillDrawn)
{
    PageFontSet fonts;
    std::vector<PageFont*> made;
    for (int size = 500; size <= 1000; ++size)
        made.push_back(fonts.Create("serif", size, false, false, false, false));
    EXPECT_LE(fonts.CountGlyphBytes(), PageFontSet::kMaximumGlyphBytes);
    EXPECT_GT(fonts.CountGlyphBytes(), PageFontSet::kMaximumGlyphBytes / 2);
    PageCanvas canvas;
    canvas.Resize(1000, 1000);
    canvas.Clear({255, 255, 255, 255});
    made.back()->DrawText(canvas, "xa", 0, 0, {0, 0, 0, 255});
    int ink = 0;
    for (int y = 0; y < 1000; y += 4)
        for (int x = 0; x < 1000; x += 4)
            ink += canvas.GetPixel(x, y).red < 128 ? 1 : 0;
    EXPECT_GT(ink, 5000);
    // A font that goes gives its glyphs' bytes back.
    const std::size_t before = fonts.CountGlyphBytes();
    fonts.Delete(made.front());
    EXPECT_LT(fonts.CountGlyphBytes(), before);
}

// Each font a set makes measures a glyph: once its fonts have passed their bound of glyphs, every font asked of it is
// one spare, which the page's document may let go of once for each font it asked for.
TEST_F(WebViewTest, FontsAskedForPastTheGlyphBoundAreOneSpareFont)
{
    PageFontSet fonts;
    std::set<PageFont*> made;
    for (int k = 0; k < PageFontSet::kMaximumGlyphs + 100; ++k)
        made.insert(fonts.Create("family" + std::to_string(k), 16 + k % 4, k % 2 == 0, false, false, false));
    EXPECT_TRUE(fonts.HasPassedGlyphBound());
    EXPECT_LE(made.size(), static_cast<std::size_t>(PageFontSet::kMaximumGlyphs) + 1);
    PageFont* spare = fonts.Create("another", 20, false, true, false, false);
    EXPECT_EQ(made.count(spare), 1u);
    fonts.Delete(spare);
    fonts.Delete(spare);
    EXPECT_GT(spare->GetMetrics().height, 0);
    EXPECT_EQ(fonts.Create("yet another", 30, false, false, false, false), spare);
}

// A script that never ends, or that grows without end, is stopped with a warning; the page shows all the same.
TEST_F(WebViewTest, AScriptPastItsTimeOrItsMemoryIsStoppedAndThePageStillShows)
{
    Serve("/greedy.html", R"html(<html><body style="margin:0; background:#ff0000">
<script>var text = 'x'; for (;;) text += text;</script>
<script>location.href = 'velto:after ' + text.length;</script></body></html>)html");
    Serve("/endless.html", R"html(<html><body style="margin:0; background:#ff0000">
<script>for (;;) {}</script><script>location.href = 'velto:never';</script></body></html>)html");
    WebView view(kObject);
    view.SetFrame({0, 0, 100, 100});
    LogCapture log;
    view.LoadURL(Url("/greedy.html"));
    WaitForLoad(view);
    // Garbage of the stopped script gives its room back: the next script of the page runs.
    EXPECT_THAT(TakeMessages(),
                ElementsAre(SentMessage{kObject, "CallOnFinish", ""}, Field(&SentMessage::text, "after 16777216")));
    EXPECT_TRUE(log.Contains("was stopped: it needed more than the 64 MiB of memory a page has"));
    EXPECT_TRUE(view.EvaluateJS("location.href = 'velto:still ' + text.length;"));
    EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallFromJS", "still 16777216"}));

    log.Clear();
    view.LoadURL(Url("/endless.html"));
    WaitForLoad(view);
    ASSERT_EQ(view.GetState(), WebView::State::Finished);
    EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallOnFinish", ""}));
    EXPECT_THAT(log.Messages(), ElementsAre(HasSubstr("/endless.html was stopped: it ran for longer than 1000 ms")));
    EXPECT_FALSE(view.EvaluateJS("location.href = 'velto:later';"));
    EXPECT_THAT(TakeMessages(), IsEmpty());
    EXPECT_TRUE(IsNear(view.GetCanvas().GetPixel(50, 50), {255, 0, 0, 255}));
}

TEST_F(WebViewTest, LoadsThatCannotFinishReportTheirCodeDomainAndDescription)
{
    m_Server.SetRoute("/missing.html", [](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Status(404, "Not Found", "<html>gone</html>");
    });
    m_Server.SetRoute("/broken.html", [](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Status(500, "Internal Server Error");
    });
    LoopbackHttpServer closed;
    const std::string unreachable = closed.GetUrl("/page.html");
    closed.Stop();

    WebView view(kObject);
    view.LoadURL(Url("/missing.html"));
    WaitForLoad(view);
    EXPECT_EQ(view.GetState(), WebView::State::Failed);
    EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallOnFail", "404|http|404 Not Found"}));

    view.LoadURL(Url("/broken.html"));
    WaitForLoad(view);
    EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallOnFail", "500|http|500 Internal Server Error"}));

    view.LoadURL(unreachable);
    WaitForLoad(view);
    const std::vector<SentMessage> sent = TakeMessages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "CallOnFail");
    EXPECT_THAT(sent[0].text, StartsWith("-1|network|"));
    EXPECT_GT(sent[0].text.size(), std::string("-1|network|").size());

    view.LoadURL("ftp://127.0.0.1/file.txt");
    EXPECT_EQ(view.GetState(), WebView::State::Failed);
    EXPECT_THAT(TakeMessages(), ElementsAre(Field(&SentMessage::text, StartsWith("-2|address|"))));
}

TEST_F(WebViewTest, AWebPageMayNotOpenTheDevicesFilesButTheGameMay)
{
    Serve("/files.html", "<html><body><a href='file:///etc/hostname' style='display:block;height:40px'>x</a>"
                         "</body></html>");
    WebView view(kObject);
    view.SetFrame({0, 0, 200, 200});
    view.SetVisible(true);
    view.LoadURL(Url("/files.html"));
    WaitForLoad(view);
    TakeMessages();
    view.HandleTouch(Touch(TouchPhase::Began, 10, 10));
    view.HandleTouch(Touch(TouchPhase::Ended, 10, 10));
    EXPECT_EQ(view.GetState(), WebView::State::Failed);
    EXPECT_THAT(TakeMessages(), ElementsAre(Field(&SentMessage::text, StartsWith("-2|address|"))));
}

TEST_F(WebViewTest, ADragScrollsAScrollablePageWithinItsLengthAndATapAfterADragFollowsNoLink)
{
    Serve("/long.html", LongPage(30));
    WebView view(kObject);
    view.SetFrame({0, 0, 200, 200});
    view.SetVisible(true);
    view.LoadURL(Url("/long.html"));
    WaitForLoad(view);
    ASSERT_EQ(view.GetContentHeight(), 1200);

    // Not scrollable: the drag is the view's, but the page stays.
    view.HandleTouch(Touch(TouchPhase::Began, 100, 150));
    view.HandleTouch(Touch(TouchPhase::Moved, 100, 50));
    view.HandleTouch(Touch(TouchPhase::Ended, 100, 50));
    EXPECT_EQ(view.GetScrollY(), 0);

    view.SetScrollable(true);
    view.HandleTouch(Touch(TouchPhase::Began, 100, 150));
    view.HandleTouch(Touch(TouchPhase::Moved, 100, 50));
    EXPECT_EQ(view.GetScrollY(), 100);
    view.HandleTouch(Touch(TouchPhase::Ended, 100, 50));
    EXPECT_EQ(view.GetScrollY(), 100);
    EXPECT_TRUE(view.HandleWheel(100, 100, -100.0f));
    EXPECT_EQ(view.GetScrollY(), 1000);
    view.ScrollBy(-2000);
    EXPECT_EQ(view.GetScrollY(), 0);

    // Bouncing lets the page be pulled past its top while the finger is down, and it springs back.
    view.SetBounce(true, false);
    view.HandleTouch(Touch(TouchPhase::Began, 100, 50));
    view.HandleTouch(Touch(TouchPhase::Moved, 100, 150));
    EXPECT_LT(view.GetScrollY(), 0);
    view.HandleTouch(Touch(TouchPhase::Ended, 100, 150));
    EXPECT_EQ(view.GetScrollY(), 0);
}

TEST_F(WebViewTest, OnlyAVisibleViewTakesTouchesThatBeginInsideItsFrameAndKeepsThemToTheirEnd)
{
    WebView view(kObject);
    view.SetFrame({10, 10, 100, 100});
    EXPECT_FALSE(WebViewRegistry::OfferTouch(Touch(TouchPhase::Began, 50, 50)));
    view.SetVisible(true);
    EXPECT_FALSE(WebViewRegistry::OfferTouch(Touch(TouchPhase::Began, 150, 50, 2)));
    EXPECT_FALSE(WebViewRegistry::OfferTouch(Touch(TouchPhase::Ended, 150, 50, 2)));
    EXPECT_TRUE(WebViewRegistry::OfferTouch(Touch(TouchPhase::Began, 50, 50, 3)));
    EXPECT_TRUE(WebViewRegistry::OfferTouch(Touch(TouchPhase::Moved, 250, 250, 3)));
    EXPECT_TRUE(WebViewRegistry::OfferTouch(Touch(TouchPhase::Ended, 250, 250, 3)));
    EXPECT_FALSE(WebViewRegistry::OfferTouch(Touch(TouchPhase::Moved, 50, 50, 3)));
}

TEST_F(WebViewTest, ThePluginPlacesItsViewByCentredFrameOrByMarginsAndStartsHiddenAndStill)
{
    WebViewPlugin* plugin = _WebViewPlugin_Init(kObject);
    WebView& view = plugin->GetView();
    EXPECT_FALSE(view.IsVisible());
    EXPECT_FALSE(view.IsScrollable());
    EXPECT_FALSE(view.GetBounceVertical());

    _WebViewPlugin_SetMargins(plugin, 0, 0, 0, 0);
    EXPECT_THAT(view.GetFrame(), AllOf(Field(&PageRect::x, 0), Field(&PageRect::y, 0),
                                       Field(&PageRect::width, kScreenWidth), Field(&PageRect::height, kScreenHeight)));
    _WebViewPlugin_SetMargins(plugin, 20, 168, 30, 100);
    EXPECT_THAT(view.GetFrame(), AllOf(Field(&PageRect::x, 20), Field(&PageRect::y, 168), Field(&PageRect::width, 270),
                                       Field(&PageRect::height, 212)));
    // Centred, then moved right by x and up by y.
    _WebViewPlugin_SetFrame(plugin, 10, 20, 100, 200);
    EXPECT_THAT(view.GetFrame(), AllOf(Field(&PageRect::x, 120), Field(&PageRect::y, 120), Field(&PageRect::width, 100),
                                       Field(&PageRect::height, 200)));

    _WebViewPlugin_SetVisibility(plugin, true);
    _WebViewPlugin_SetScrollable(plugin, true);
    _WebViewPlugin_SetBounceMode(plugin, true, false);
    _WebViewPlugin_SetDelaysTouchEnable(plugin, false);
    EXPECT_TRUE(view.IsVisible());
    EXPECT_TRUE(view.IsScrollable());
    EXPECT_TRUE(view.GetBounceVertical());
    EXPECT_FALSE(view.GetBounceHorizontal());
    EXPECT_FALSE(view.GetDelaysContentTouches());
    EXPECT_EQ(WebViewRegistry::GetViews().size(), 1u);
    _WebViewPlugin_Destroy(plugin);
    EXPECT_TRUE(WebViewRegistry::GetViews().empty());

    // A missing handle is no view at all.
    _WebViewPlugin_LoadURL(nullptr, "velto:nothing");
    _WebViewPlugin_EvaluateJS(nullptr, "location.href = 'velto:nothing'");
    EXPECT_THAT(TakeMessages(), IsEmpty());
}

TEST(WebViewPointScale, PixelsBecomePointsByTheScreensScaleExceptOnATabletOfScaleTwo)
{
    EXPECT_EQ(WebViewPlugin::GetPointScale(2.0f, false), 2.0f);
    EXPECT_EQ(WebViewPlugin::GetPointScale(2.0f, true), 1.0f);
    EXPECT_EQ(WebViewPlugin::GetPointScale(1.0f, true), 1.0f);
    EXPECT_EQ(WebViewPlugin::PixelsToPoints(640, 2.0f), 320);
    EXPECT_EQ(WebViewPlugin::PixelsToPoints(961, 2.0f), 480);
}
