// Reads arbitrary bytes as a web page: lays it out at a phone's width and at none, draws it at a few scroll offsets
// with the game's device fonts and asks for the links under a grid of points. A link found must be a whole address. A
// crash, a hang, a drawing outside the canvas, a link that is not whole, or a page that takes more time or memory than
// the target's limits give a page (its CMake list) fails.
#include "Platform/FontFolders.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Text/DynamicFonts.h"
#include "WebView/HtmlPage.h"
#include "WebView/PageCanvas.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kGridStep = 80;

void CheckLinks(HtmlPage& page, int scrollY)
{
    for (int y = 0; y < kHeight; y += kGridStep)
    {
        for (int x = 0; x < kWidth; x += kGridStep)
        {
            const std::string link = page.FindLinkAt(x, y, 0, scrollY);
            if (!link.empty() && link.find(':') == std::string::npos)
                FailFuzzCheck("A link under the point was not made whole: " + link);
        }
    }
}

// The fonts of the device, started once, as the game starts them.
void StartFonts()
{
    static const bool started = [] {
        SetFontFolders({PAGE_FONT_FOLDER});
        InitializeDynamicFonts();
        return true;
    }();
    (void)started;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine::Get();
    StartFonts();
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    HtmlPage page(html, "http://fuzz.test/pages/page.html");
    page.Layout(0, 0);
    const int height = page.Layout(kWidth, kHeight);
    PageCanvas canvas;
    canvas.Resize(kWidth, kHeight);
    for (const int scrollY : {0, height / 2, height - kHeight})
    {
        page.Draw(canvas, 0, scrollY);
        CheckLinks(page, scrollY);
    }
    return 0;
}
