// What a web page as deep as the viewer's bounds let it be costs to build, lay out and draw, as a share of a page of
// the same elements and words side by side: sixty lists each in the one before, with 900 items in the innermost,
// against sixty lists of which the last holds those items. An element finds what it inherits by looking through its
// ancestors, and a list item draws its marker each time it is drawn: a cost that grows with the depth shows here.
#include "Benchmarks/Figure.h"
#include "Platform/FontFolders.h"
#include "Text/DynamicFonts.h"
#include "WebView/HtmlPage.h"
#include "WebView/PageCanvas.h"

#include <filesystem>
#include <string>

namespace
{
constexpr int kRuns = 5;
constexpr int kLists = 60;
constexpr int kItems = 900;
constexpr int kWidth = 320;
constexpr int kHeight = 240;

std::string Repeat(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// The page built, laid out at no width and at a phone's, and drawn at three scroll offsets.
double ShowSeconds(const std::string& html)
{
    return BestSeconds(kRuns, [&html] {
        HtmlPage page(html, "http://bench.test/page.html");
        page.Layout(0, 0);
        const int height = page.Layout(kWidth, kHeight);
        PageCanvas canvas;
        canvas.Resize(kWidth, kHeight);
        for (const int scrollY : {0, height / 2, height - kHeight})
            page.Draw(canvas, 0, scrollY);
    });
}

double MeasureDeepListPage()
{
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
    SetFontFolders({(program.parent_path() / "Data" / "Fonts").string()});
    InitializeDynamicFonts();
    const std::string items = Repeat("<li>w w w", kItems);
    const double deep = ShowSeconds(Repeat("<ol><li>w</li>", kLists) + items);
    const double flat = ShowSeconds(Repeat("<ol><li>w</li></ol>", kLists - 1) + "<ol><li>w</li>" + items);
    CleanupDynamicFonts();
    SetFontFolders({});
    return deep / flat;
}
} // namespace

const Figure kDeepListPage("deep-list-page", 2.5, MeasureDeepListPage);
