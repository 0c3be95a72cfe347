// Pages past the viewer's bounds: each is refused with a warning that says which bound it passed and a failure that
// reaches the page's scripts, and the view goes on to show the next page. Pages within them show as before.
#include "Tests/Support/LogCapture.h"
#include "Tests/WebView/WebViewTestSupport.h"
#include "WebView/HtmlPage.h"
#include "WebView/PageBounds.h"

#include <gmock/gmock.h>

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
        {"deeply-nested-tables", NestedTables(1000), "tables nest deeper than the 8 levels"},
        // Tables that styles make nest as deep as those of the markup.
        {"nested-styled-tables", Repeat("<div style='display:table'>", 12) + "x",
         "tables nest deeper than the 8 levels"},
        // One wide row and many short ones: every row takes the widest's columns.
        {"wide-table", "<table><tr>" + Repeat("<td colspan=1000>x", 20) + Repeat("<tr><td>y", 3000) + "</table>",
         "more table cells than the 65536"},
        {"wide-styled-table",
         Repeat("<div style='display:table-row'><div style='display:table-cell' colspan=1000>x</div></div>", 100),
         "more table cells than the 65536"},
        {"deep", Repeat("<div>", 200) + "x", "lie deeper than the 128 levels"},
        {"many-elements", Repeat("<b></b>", 20000), "more elements than the 16384"},
        {"large", std::string(300 << 10, 'x'), "larger than the 262144 bytes a page may have"},
        // Small pages whose reading would make millions of elements, or copy one long attribute thousands of times
        // while keeping within the element bound.
        {"reopened-formatting", ReopenedFormatting(1000, 1000), "Reading the page's markup takes more than the 32 MiB"},
        {"reopened-formatting-widely", ReopenedFormatting(3000, 10000),
         "Reading the page's markup takes more than the 32 MiB"},
        {"reopened-long-attribute", "<p><b id='" + std::string(20000, 'x') + "'></p>" + Repeat("<p>x</p>", 8000),
         "Reading the page's markup takes more than the 32 MiB"},
        // Within every bound of its markup, but its layout goes past the budget: tables in tables, and words placed
        // again in every pass of the tables around them.
        {"costly-layout", NestedTables(7) + Repeat("<table><tr><td>x</td></tr></table>", 1600),
         "takes more than the 500000 steps a layout may take"},
        {"words-in-nested-tables", NestedTables(3) + Repeat("a ", 60000),
         "takes more than the 500000 steps a layout may take"},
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

// The layout's budget leaves room for a page of words at the size bound: of the shortest words, or of longer ones in a
// table, whose words are placed in each of its passes.
TEST_F(WebViewTest, APageOfWordsAtTheSizeBoundIsLaidOutWithinTheBudget)
{
    const std::size_t room = PageBounds::kMaximumPageSize - 100;
    for (const std::string& html : {Repeat("a ", room / 2), NestedTables(1) + Repeat("word ", room / 5)})
    {
        HtmlPage page(html, "http://words.test/page.html");
        EXPECT_GT(page.Layout(kScreenWidth, kScreenHeight), 100000);
        EXPECT_EQ(page.GetRefusal(), std::nullopt);
    }
}

// The memory bound of reading leaves room for pages at the other bounds: the most elements, the longest attribute and
// the longest text a page may have, and a careless page of many stray end tags.
TEST(PageBoundsText, PagesAtTheOtherBoundsAreReadWithinTheMemoryOfReading)
{
    const std::string cases[] = {
        Repeat("<i class=a>t</i>", 16000),
        "<div title='" + std::string(PageBounds::kMaximumPageSize - 100, 'x') + "'></div>",
        "<p>" + Repeat("word ", (PageBounds::kMaximumPageSize - 100) / 5) + "</p>",
        Repeat("<div>", 20) + Repeat("</span>", 10000),
    };
    for (const std::string& html : cases)
    {
        ASSERT_LE(html.size(), PageBounds::kMaximumPageSize);
        EXPECT_EQ(PageBounds::CheckText(html), std::nullopt) << html.substr(0, 40);
    }
}
