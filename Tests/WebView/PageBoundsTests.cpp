// Pages past the viewer's bounds: each is refused with a warning that says which bound it passed and a failure that
// reaches the page's scripts, and the view goes on to show the next page. Pages within them show as before.
#include "Tests/Support/LogCapture.h"
#include "Tests/WebView/WebViewTestSupport.h"
#include "WebView/HtmlPage.h"
#include "WebView/PageBounds.h"

#include <gmock/gmock.h>

#include <array>

using namespace testing;

namespace
{
constexpr const char* kObject = "PageHolder";

std::string Repeat(std::string_view text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

std::string NestedTables(int levels)
{
    return Repeat("<table><tr><td>", levels) + "x";
}

// Formatting elements left open in a paragraph, each opened again in every later one.
std::string ReopenedFormatting(int open, int paragraphs)
{
    std::string html = "<p>";
    for (int k = 0; k < open; ++k)
        html += "<b id=" + std::to_string(k) + ">";
    return html + "</p>" + Repeat("<p>x</p>", paragraphs);
}

// Characters of their own, as many as `count`, of the Latin and Greek blocks, in UTF-8.
std::string DistinctCharacters(int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
    {
        const int point = 0x100 + k;
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
    return text;
}

// Text of `count` words, as a page's prose has them.
std::string Words(int count)
{
    static const char* const kWords[] = {"the", "game",   "keeps", "your", "records", "and", "cards", "on",
                                         "its", "server", "so",    "that", "you",     "may", "play",  "them"};
    std::string text;
    for (int k = 0; k < count; ++k)
        text += std::string(k == 0 ? "" : " ") + kWords[k % std::size(kWords)];
    return text;
}

std::string PlainPage(std::string_view style, std::string_view body)
{
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Page</title>\n<style>\nbody { margin: "
           "8px; "
           "font-family: sans-serif; }\n" +
           std::string(style) + "\n</style>\n</head>\n<body>\n" + std::string(body) + "</body>\n</html>\n";
}

struct OrdinaryPage
{
    const char* name;
    std::string html;
};

// Pages that a notice or help page plainly is, written as people write them, indented or not: the terms page has
// 2,880 words.
std::vector<OrdinaryPage> OrdinaryPages()
{
    std::string notices = "<h1>Notices</h1>\n<ul class=\"notices\">\n";
    for (int k = 0; k < 40; ++k)
        notices += "  <li><a href=\"notice/" + std::to_string(k) + ".html\"><span class=\"date\">2026-11-" +
                   std::to_string(10 + k % 20) + "</span> <span>" + Words(4) + "</span></a></li>\n";
    std::string table = "<table>\n  <tr><th>Rank</th><th>Player</th><th>Score</th></tr>\n";
    for (int k = 0; k < 30; ++k)
        table += "  <tr><td>" + std::to_string(k + 1) + "</td><td>Player " + std::to_string(k) + "</td><td>" +
                 std::to_string(900000 - 1234 * k) + "</td></tr>\n";
    std::string news;
    for (int k = 0; k < 60; ++k)
        news += "<div class=\"entry\">\n  <h2>" + Words(4) + "</h2>\n  <p class=\"date\">2026-10-" +
                std::to_string(10 + k % 20) + "</p>\n  <p>" + Words(20) + " <a href=\"news/" + std::to_string(k) +
                ".html\">More</a></p>\n</div>\n";
    std::string terms;
    for (int k = 0; k < 24; ++k)
        terms += "    <h2>" + std::to_string(k + 1) + ". Terms</h2>\n    <p>\n" +
                 Repeat("            " + Words(10) + "\n", 12) + "    </p>\n";
    std::string compact;
    std::string indented;
    for (int k = 0; k < 12; ++k)
    {
        compact += "<p>" + Words(120) + "</p>";
        indented += "    <div class=\"section\">\n        <p>\n" + Repeat("            " + Words(10) + "\n", 12) +
                    "        </p>\n    </div>\n";
    }
    return {
        {"notice-index", PlainPage("ul.notices { list-style: none; padding: 0; } li { border-bottom: 1px solid #ccc; } "
                                   ".date { color: #888; font-size: 12px; }",
                                   notices)},
        {"rankings-table",
         PlainPage("table { border-collapse: collapse; width: 100%; } td, th { border: 1px solid #999; }", table)},
        {"news-list", PlainPage(".entry { border-bottom: 1px solid #ccc; } .date { color: #888; }", news)},
        {"terms", PlainPage("h2 { font-size: 16px; }", terms)},
        {"help-compact", PlainPage("", compact)},
        {"help-indented", PlainPage("", indented)},
    };
}

struct RefusedPage
{
    const char* name;
    std::string html;
    const char* reason;
};

std::vector<RefusedPage> RefusedPages()
{
    return {
        {"span", "<html><body><table><tr><td colspan=2147483647>x</td></tr></table></body></html>",
         "spans more than the 1000 rows or columns"},
        {"nested-tables", NestedTables(18), "tables nest deeper than the 8 levels"},
        // Tables that styles make nest as deep as those of the markup.
        {"nested-styled-tables", Repeat("<div style='display:table'>", 12) + "x",
         "tables nest deeper than the 8 levels"},
        // One wide row and a few short ones: every row takes the widest's columns.
        {"wide-table", "<table><tr>" + Repeat("<td colspan=1000>x", 33) + "<tr><td>y</table>",
         "more table cells than the 65536"},
        {"wide-styled-table",
         Repeat("<div style='display:table-row'>" + Repeat("<div style='display:table-cell' colspan=1000>x</div>", 2) +
                    "</div>",
                40),
         "more table cells than the 65536"},
        {"deep", Repeat("<div>", 100) + "x", "lie deeper than the 64 levels"},
        {"many-elements", Repeat("<b></b>", 1100), "more elements than the 1024"},
        {"many-words", Repeat("a ", 5000), "more words and spaces than the 8192"},
        // White space is drawn as one space, but the document places each of its characters.
        {"much-white-space", "<p>a" + std::string(60000, ' ') + "b</p>",
         "takes more than the 32768 steps a layout may take"},
        {"many-style-selectors", "<style>" + Repeat("p.a, p.b { color: red }", 300) + "</style>x",
         "styles have more selectors than the 256"},
        // A rule's declarations are read again for each element they apply to, and an element left open is copied,
        // with its attributes, into every later paragraph.
        {"many-style-declarations", "<style>p{" + Repeat("top:0;", 2049) + "}</style>x",
         "styles have more declarations than the 2048"},
        {"many-style-attribute-declarations", Repeat("<i style='" + Repeat("top:0;", 20) + "'>x</i>", 103),
         "styles have more declarations than the 2048"},
        {"many-applied-declarations", "<style>p{" + Repeat("border:0;", 38) + "}</style>" + Repeat("<p>x</p>", 100),
         "styles apply more declarations than the 4096"},
        {"many-generated-declarations",
         "<style>p::before{content:'" + std::string(4000, 'a') + "'}</style>" + Repeat("<p>x</p>", 70),
         "styles apply more declarations than the 4096"},
        // Each part of a selector joined by spaces or siblings is tried with every ancestor or earlier sibling.
        {"selectors-of-many-parts-through-many-siblings",
         "<style>span" + Repeat("~p", 13) + "{color:red}</style>" + Repeat("<p>x</p>", 120),
         "Matching the page's selectors takes more than the 262144 steps"},
        {"selectors-of-many-parts-through-list-items",
         "<style>" + Repeat("span" + Repeat("~li", 24) + "{color:red}", 10) + "</style><ul>" +
             Repeat("<li>x" + Repeat(" a", 16), 118),
         "Matching the page's selectors takes more than the 262144 steps"},
        {"long-reopened-attributes", "<p><b title='" + std::string(30000, 'x') + "'></p><p>x</p><p>y</p>",
         "attributes hold more than the 65536 bytes"},
        {"many-glyphs", "<p>" + DistinctCharacters(1100) + "</p>", "more than the 512 glyphs a page may have"},
        {"large", std::string(70 << 10, 'x'), "larger than the 65536 bytes a page may have"},
        // Small pages whose reading would make millions of elements, or copy one long attribute thousands of times
        // while keeping within the element bound, are refused as they are read; one of thousands of tags, which the
        // parser would take long to read, and tables nested a thousand deep are refused unread.
        {"reopened-long-attribute", "<p><b id='" + std::string(40000, 'x') + "'></p>" + Repeat("<p>x</p>", 200),
         "Reading the page's markup takes more than the 4 MiB"},
        {"reopened-formatting", ReopenedFormatting(200, 300), "Reading the page's markup takes more than the 4 MiB"},
        {"reopened-formatting-widely", ReopenedFormatting(3000, 4000), "more elements than the 1024"},
        {"deeply-nested-tables", NestedTables(1000), "more elements than the 1024"},
        // Within every other bound, but their layout would pass the budget: tables in tables, and words placed again
        // in every pass of the tables around them, in the markup's tables or in those of styles. Each is refused
        // before it is laid out.
        {"costly-layout", NestedTables(7) + Repeat("<table><tr><td>x</td></tr></table>", 10),
         "takes more than the 32768 steps a layout may take"},
        {"words-in-nested-tables", NestedTables(3) + Repeat("a ", 1000),
         "takes more than the 32768 steps a layout may take"},
        {"list-in-nested-tables", NestedTables(3) + "<ul>" + Repeat("<li>a b", 900),
         "takes more than the 32768 steps a layout may take"},
        {"words-in-styled-tables", Repeat("<div style='display:table'>", 3) + Repeat("a ", 1000),
         "takes more than the 32768 steps a layout may take"},
    };
}
} // namespace

TEST_F(WebViewTest, PagesPastTheViewersBoundsAreRefusedWithTheirReasonAndTheViewGoesOn)
{
    for (const RefusedPage& page : RefusedPages())
        Serve("/" + std::string(page.name) + ".html", page.html);
    Serve("/fine.html", "<html><body style='margin:0; background:#00ff00'>" + NestedTables(4) +
                            "<table><tr><td colspan=3 rowspan=2>wide</td></tr></table></body></html>");
    WebView view(kObject);
    view.SetFrame({0, 0, 100, 100});
    for (const RefusedPage& page : RefusedPages())
    {
        SCOPED_TRACE(page.name);
        LogCapture log;
        view.LoadURL(Url("/" + std::string(page.name) + ".html"));
        WaitForLoad(view);
        EXPECT_EQ(view.GetState(), WebView::State::Failed);
        EXPECT_THAT(TakeMessages(), ElementsAre(AllOf(Field(&SentMessage::method, "CallOnFail"),
                                                      Field(&SentMessage::text, StartsWith("-3|page|")),
                                                      Field(&SentMessage::text, HasSubstr(page.reason)))));
        EXPECT_THAT(log.Messages(),
                    ElementsAre(AllOf(HasSubstr(page.name), HasSubstr("is not shown"), HasSubstr(page.reason))));
    }
    view.LoadURL(Url("/fine.html"));
    WaitForLoad(view);
    EXPECT_EQ(view.GetState(), WebView::State::Finished);
    EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallOnFinish", ""}));
    EXPECT_GT(view.GetContentHeight(), 0);
}

// Pages that a notice or help page plainly is are shown, their text drawn: a list of links with dates, a table of
// rows, a list of news, a terms page of thousands of words, and a page of prose written compactly or indented.
TEST_F(WebViewTest, OrdinaryPagesOfNoticesTablesNewsAndTermsAreShown)
{
    for (const OrdinaryPage& page : OrdinaryPages())
        Serve("/" + std::string(page.name) + ".html", page.html);
    WebView view(kObject);
    view.SetFrame({0, 0, kScreenWidth, kScreenHeight});
    view.SetBackground(true, {255, 255, 255, 255});
    for (const OrdinaryPage& page : OrdinaryPages())
    {
        SCOPED_TRACE(page.name);
        LogCapture log;
        view.LoadURL(Url("/" + std::string(page.name) + ".html"));
        WaitForLoad(view);
        EXPECT_EQ(view.GetState(), WebView::State::Finished);
        EXPECT_THAT(TakeMessages(), ElementsAre(SentMessage{kObject, "CallOnFinish", ""}));
        EXPECT_THAT(log.Messages(), IsEmpty());
        EXPECT_GT(view.GetContentHeight(), kScreenHeight);
        const PageCanvas& canvas = view.GetCanvas();
        int dark = 0;
        for (int y = 0; y < canvas.GetHeight(); ++y)
            for (int x = 0; x < canvas.GetWidth(); ++x)
                dark += canvas.GetPixel(x, y).red < 100 ? 1 : 0;
        EXPECT_GT(dark, 500);
    }
}

// A list's marker writes its number in the list's numeral system while that writes it short, and in decimal past
// it: roman numerals end at 3999, so a list that starts near a billion is marked as the decimal one is.
TEST_F(WebViewTest, AListNumberPastWhatItsNumeralsWriteShortIsMarkedInDecimal)
{
    const auto drawn = [](std::string_view start, std::string_view type, int items) {
        HtmlPage page("<body style='margin:0'><ol start='" + std::string(start) + "' style='list-style-type:" +
                          std::string(type) + "; margin:0; padding-left:300px'>" + Repeat("<li>x", items) + "</ol>",
                      "http://markers.test/");
        EXPECT_GT(page.Layout(kScreenWidth, kScreenHeight), 0);
        EXPECT_EQ(page.GetRefusal(), std::nullopt);
        PageCanvas canvas;
        canvas.Resize(kScreenWidth, kScreenHeight);
        page.Draw(canvas, 0, 0);
        std::vector<PageColor> pixels;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                pixels.push_back(canvas.GetPixel(x, y));
        return pixels;
    };
    EXPECT_EQ(drawn("999999999", "upper-roman", 1), drawn("999999999", "decimal", 1));
    EXPECT_EQ(drawn("999999999", "upper-roman", 120), drawn("999999999", "decimal", 120));
    EXPECT_EQ(drawn("2147483647", "lower-roman", 1), drawn("2147483647", "decimal", 1));
    EXPECT_EQ(drawn("4000", "upper-roman", 1), drawn("4000", "decimal", 1));
    EXPECT_NE(drawn("3998", "upper-roman", 2), drawn("3998", "decimal", 2));

    // Each item is numbered after the items before it: one list of three from 8 is drawn as three lists of one from
    // 8, 9 and 10, whatever else the list holds between them.
    const auto pixels = [](const std::string& lists) {
        HtmlPage page("<style>ol, p { margin:0 }</style><body style='margin:0'>" + lists, "http://markers.test/");
        EXPECT_GT(page.Layout(kScreenWidth, kScreenHeight), 0);
        PageCanvas canvas;
        canvas.Resize(kScreenWidth, kScreenHeight);
        page.Draw(canvas, 0, 0);
        std::vector<PageColor> drawnPixels;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                drawnPixels.push_back(canvas.GetPixel(x, y));
        return drawnPixels;
    };
    EXPECT_EQ(pixels("<ol start=8><li>x<li>y<p>z</p><li>w</ol>"),
              pixels("<ol start=8><li>x</ol><ol start=9><li>y<p>z</p></ol><ol start=10><li>w</ol>"));
}

// What an element inherits reaches it through every level of a page as deep as a page may be, as if each element
// declared it itself: the list items sixty lists down take the colour, size, slant, alignment and marker place of the
// text around the outermost.
TEST_F(WebViewTest, WhatElementsInheritReachesThemThroughEveryLevelOfAPageAsDeepAsItMayBe)
{
    const auto drawn = [](std::string_view outer, std::string_view item) {
        HtmlPage page("<style>ol { margin:0; padding-left:0 }</style><body style='margin:0'><div style='" +
                          std::string(outer) + "'>" + Repeat("<ol><li>w</li>", 60) +
                          Repeat("<li style='" + std::string(item) + "'>w w w", 20),
                      "http://inherited.test/");
        const int height = page.Layout(kScreenWidth, kScreenHeight);
        EXPECT_GT(height, kScreenHeight);
        EXPECT_EQ(page.GetRefusal(), std::nullopt);
        PageCanvas canvas;
        canvas.Resize(kScreenWidth, kScreenHeight);
        std::vector<PageColor> pixels;
        // The outer lists' first items, and the innermost list's items at the end.
        for (const int scrollY : {0, height - kScreenHeight})
        {
            page.Draw(canvas, 0, scrollY);
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x)
                    pixels.push_back(canvas.GetPixel(x, y));
        }
        return pixels;
    };
    const std::string style =
        "color:#0a0; font-size:22px; font-style:italic; text-align:right; list-style-position:inside";
    const std::vector<PageColor> inherited = drawn(style, "");
    // The innermost items, drawn last, are green and aligned to the right; left aligned, they would not reach the right
    // edge.
    const auto greenAtTheRight = [](const std::vector<PageColor>& pixels) {
        int count = 0;
        for (std::size_t i = pixels.size() / 2; i < pixels.size(); ++i)
            count += pixels[i].green > 2 * pixels[i].red && i % kScreenWidth >= kScreenWidth - 40 ? 1 : 0;
        return count;
    };
    EXPECT_GT(greenAtTheRight(inherited), 50);
    EXPECT_EQ(greenAtTheRight(drawn("color:#0a0; font-size:22px; list-style-position:inside", "")), 0);
    EXPECT_EQ(inherited, drawn(style, style));
    EXPECT_EQ(inherited, drawn(style, "color:inherit"));
    EXPECT_NE(inherited, drawn("", ""));
    EXPECT_NE(inherited, drawn(style, "color:#00a"));
}

// The layout's budget leaves room for a page of as many words as a page may have, inside a table as well, whose words
// are placed in each of its passes; a page of the most words and a table in a table is refused before it is built.
TEST_F(WebViewTest, APageOfAsManyWordsAsItMayHaveIsLaidOutWithinTheBudget)
{
    const int words = (PageBounds::kMaximumTextRuns - 16) / 2;
    for (const std::string& html : {Repeat("a ", words), NestedTables(1) + Repeat("word ", words)})
    {
        HtmlPage page(html, "http://words.test/page.html");
        EXPECT_GT(page.Layout(kScreenWidth, kScreenHeight), 500);
        EXPECT_EQ(page.GetRefusal(), std::nullopt);
    }
    EXPECT_THAT(PageBounds::CheckText(NestedTables(2) + Repeat("a ", words)),
                Optional(HasSubstr("steps a layout may take")));
}

// White space counts as the layout draws it: a page near the word bound is shown alike written compactly or with its
// blocks on lines of their own and indented, whose white space the layout drops; a page of more words than a page may
// have is refused either way.
TEST_F(WebViewTest, APageNearTheWordBoundIsShownAlikeCompactOrIndented)
{
    struct Blocks
    {
        const char* name;
        const char* open;
        const char* close;
        std::string text;
        int count;
        bool shown;
    };
    const Blocks cases[] = {
        {"paragraphs-of-twenty-words", "<p>", "</p>", Repeat("word ", 20), 200, true},
        {"short-paragraphs", "<p>", "</p>", "aa bb cc dd ee", 900, true},
        {"list-items", "<li>", "</li>", Words(10), 400, true},
        {"too-many-words", "<p>", "</p>", Repeat("word ", 20), 220, false},
    };
    for (const Blocks& blocks : cases)
    {
        SCOPED_TRACE(blocks.name);
        const std::string compact = Repeat(std::string(blocks.open) + blocks.text + blocks.close, blocks.count);
        const std::string indented =
            Repeat(std::string("    ") + blocks.open + "\n      " + blocks.text + "\n    " + blocks.close + "\n",
                   blocks.count);
        std::vector<std::pair<int, std::vector<PageColor>>> drawn;
        for (const std::string& body : {compact, indented})
        {
            const std::string html = "<html>\n  <body>\n" + body + "  </body>\n</html>\n";
            if (!blocks.shown)
            {
                EXPECT_THAT(PageBounds::CheckText(html), Optional(HasSubstr("more words and spaces than the 8192")));
                continue;
            }
            HtmlPage page(html, "http://words.test/page.html");
            auto& [height, pixels] =
                drawn.emplace_back(page.Layout(kScreenWidth, kScreenHeight), std::vector<PageColor>());
            EXPECT_GT(height, kScreenHeight);
            EXPECT_EQ(page.GetRefusal(), std::nullopt);
            PageCanvas canvas;
            canvas.Resize(kScreenWidth, kScreenHeight);
            page.Draw(canvas, 0, 0);
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x)
                    pixels.push_back(canvas.GetPixel(x, y));
        }
        if (blocks.shown)
        {
            EXPECT_EQ(drawn[0].first, drawn[1].first);
            EXPECT_TRUE(drawn[0].second == drawn[1].second) << "the pages are drawn otherwise";
        }
    }
}

// The memory bound of reading leaves room for pages at the other bounds: the most elements, the longest attribute and
// the longest text a page may have, and a careless page of many stray end tags.
TEST(PageBoundsText, PagesAtTheOtherBoundsAreReadWithinTheMemoryOfReading)
{
    const std::string cases[] = {
        Repeat("<i class=a>t</i>", PageBounds::kMaximumElements - 8),
        "<div title='" + std::string(PageBounds::kMaximumPageSize - 100, 'x') + "'></div>",
        "<p>" + Repeat(std::string(15, 'w') + " ", (PageBounds::kMaximumTextRuns - 16) / 2) + "</p>",
        Repeat("<div>", 20) + Repeat("</span>", 9000),
    };
    for (const std::string& html : cases)
    {
        ASSERT_LE(html.size(), PageBounds::kMaximumPageSize);
        EXPECT_EQ(PageBounds::CheckText(html), std::nullopt) << html.substr(0, 40);
    }
}

// The selectors of a page's styles are counted by their parts, those inside a media query's block among them; the
// commas of a list of families, or of any declaration, make none. A selector of many parts counts each, and so does
// one after a brace inside a rule's block.
TEST(PageBoundsText, AStyleSheetsSelectorsAreCountedByTheirParts)
{
    const std::string families = "<style>body { font-family: " + Repeat("f, ", 2000) + "serif }</style>x";
    const auto media = [](int rules) {
        return "<style>@media screen { " + Repeat("div > p, b { color: red } ", rules) + "}</style>x";
    };
    EXPECT_EQ(PageBounds::CheckText(families), std::nullopt);
    EXPECT_EQ(PageBounds::CheckText(media(85)), std::nullopt);
    EXPECT_THAT(PageBounds::CheckText(media(86)), Optional(HasSubstr("more selectors than the 256")));
    EXPECT_THAT(PageBounds::CheckText("<style>" + Repeat("a ", 600) + "{ color: red }</style>x"),
                Optional(HasSubstr("more selectors than the 256")));
    // A rule's block ends at its first '}', whatever braces it holds before it: what follows is a selector.
    EXPECT_THAT(PageBounds::CheckText("<style>p { color: red { } " + Repeat("a ", 600) + "{ color: red }</style>x"),
                Optional(HasSubstr("more selectors than the 256")));
}

// Pages just within the bounds of their styles are shown: the most declarations a page's styles may hold, a rule of
// them applied to as many elements as the bound of applied ones leaves room for (the viewer's own default applies
// three to each paragraph), a selector of as many parts as the steps of matching leave room for through many
// siblings, selectors of many parts tried through many ancestors, and attributes as long as they may be.
TEST_F(WebViewTest, PagesJustWithinTheBoundsOfTheirStylesAreShown)
{
    const std::string pages[] = {
        "<style>p{" + Repeat("top:0;", 2000) + "}</style>" + Repeat("<i style='top:0;'>x</i>", 48),
        "<style>p{" + Repeat("border:0;", 37) + "}</style>" + Repeat("<p>x</p>", 100),
        "<p><b title='" + std::string(30000, 'x') + "'></p><p>x</p>",
        "<style>span" + Repeat("~p", 12) + "{color:red}</style>" + Repeat("<p>x</p>", 120),
        "<style>" + Repeat("span" + Repeat(" div", 20) + " p{color:red}", 8) + "</style>" + Repeat("<div>", 60) +
            Repeat("<p>x</p>", 60),
    };
    for (const std::string& html : pages)
    {
        HtmlPage page(html, "http://styles.test/page.html");
        EXPECT_GT(page.Layout(kScreenWidth, kScreenHeight), 0) << html.substr(0, 40);
        EXPECT_EQ(page.GetRefusal(), std::nullopt);
    }
}

// A selector's parts match as they would however the page's elements nest: a part is matched once for each element in
// one working out of the styles, along every way through the ancestors and siblings that could meet it.
TEST(PageStyles, SelectorsOfManyPartsMatchAlongEveryWayThroughTheTree)
{
    const std::string html = "<style>body{margin:0} p{margin:0;height:10px} span" + Repeat(" div", 30) +
                             " p{background:#0000ff} " + Repeat("div ", 30) + "p{background:#ff0000} " +
                             "div > div > .b + .b{background:#00ff00} .b ~ .b ~ .b{background:#ffff00}</style>" +
                             Repeat("<div>", 40) + Repeat("<p class=b></p>", 3);
    HtmlPage page(html, "http://styles.test/page.html");
    ASSERT_EQ(page.Layout(100, 100), 30);
    PageCanvas canvas;
    canvas.Resize(100, 100);
    page.Draw(canvas, 0, 0);
    EXPECT_EQ(canvas.GetPixel(5, 5), (PageColor{255, 0, 0, 255}));
    EXPECT_EQ(canvas.GetPixel(5, 15), (PageColor{0, 255, 0, 255}));
    EXPECT_EQ(canvas.GetPixel(5, 25), (PageColor{255, 255, 0, 255}));

    // List items, which the document makes, among the ancestors.
    const std::string lists = "<style>body{margin:0} ul{margin:0;padding:0} p{margin:0;height:10px} span" +
                              Repeat(" li", 14) + " p{background:#0000ff} " + Repeat("ul li ", 14) +
                              "p{background:#ff0000}</style>" + Repeat("<ul><li>", 30) + "<p></p>";
    HtmlPage listPage(lists, "http://styles.test/lists.html");
    ASSERT_EQ(listPage.Layout(100, 100), 10);
    listPage.Draw(canvas, 0, 0);
    EXPECT_EQ(canvas.GetPixel(5, 5), (PageColor{255, 0, 0, 255}));
}

// Text larger than a page may draw is drawn at the largest size.
TEST_F(WebViewTest, TextPastTheLargestSizeIsDrawnAtIt)
{
    const auto height = [](int size) {
        HtmlPage page("<p style='margin:0; font-size:" + std::to_string(size) + "px'>a b</p>", "http://size.test/");
        return page.Layout(kScreenWidth, kScreenHeight);
    };
    EXPECT_LT(height(PageBounds::kMaximumFontSize / 2), height(PageBounds::kMaximumFontSize));
    EXPECT_EQ(height(PageBounds::kMaximumFontSize * 8), height(PageBounds::kMaximumFontSize));
}
