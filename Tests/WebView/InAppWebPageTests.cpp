// The page shown in a fixed place with a close button: what it shows for a page that cannot load, and what closing
// does.
#include "Tests/WebView/WebViewTestSupport.h"
#include "WebView/InAppWebPage.h"

#include <gmock/gmock.h>

using namespace testing;

TEST_F(WebViewTest, AnInAppPageSitsAboveItsCloseButtonScaledToTheScreensWidth)
{
    Serve("/help.html", "<html><body>Help</body></html>");
    int closed = 0;
    InAppWebPage page([&closed] { ++closed; });
    page.Load(Url("/help.html"));
    WaitForLoad(page.GetPage());
    EXPECT_TRUE(page.IsShown());
    EXPECT_EQ(page.GetPage().GetState(), WebView::State::Finished);
    EXPECT_THAT(page.GetPage().GetFrame(),
                AllOf(Field(&PageRect::y, 16), Field(&PageRect::width, kScreenWidth), Field(&PageRect::height, 432)));
    EXPECT_THAT(page.GetCloseButton().GetFrame(), AllOf(Field(&PageRect::y, 448), Field(&PageRect::height, 32)));

    // A tap on the button closes both and lifts the pause, every time it is closed.
    EXPECT_TRUE(page.GetCloseButton().HandleTouch(Touch(TouchPhase::Began, 160, 460)));
    EXPECT_TRUE(page.GetCloseButton().HandleTouch(Touch(TouchPhase::Ended, 160, 460)));
    EXPECT_FALSE(page.IsShown());
    EXPECT_FALSE(page.GetCloseButton().IsVisible());
    page.Close();
    EXPECT_EQ(closed, 2);
}

TEST_F(WebViewTest, AnInAppPageThatCannotLoadShowsTheReasonInRedWithItsMarkupEscaped)
{
    EXPECT_EQ(InAppWebPage::MakeErrorPage("<b>bad</b> & \"worse\""),
              "<html><center><font size=+5 color='red'>An error occurred:<br>&lt;b&gt;bad&lt;/b&gt; &amp; "
              "&quot;worse&quot;</font></center></html>");

    LoopbackHttpServer closed;
    const std::string unreachable = closed.GetUrl("/help.html");
    closed.Stop();
    InAppWebPage page([] {});
    page.Load(unreachable);
    WaitForLoad(page.GetPage());
    // The error page stands in for the failed one.
    EXPECT_EQ(page.GetPage().GetState(), WebView::State::Finished);
    const PageCanvas& canvas = page.GetPage().GetCanvas();
    int red = 0;
    for (int y = 0; y < canvas.GetHeight(); ++y)
        for (int x = 0; x < canvas.GetWidth(); ++x)
        {
            const PageColor pixel = canvas.GetPixel(x, y);
            red += pixel.red > 200 && pixel.green < 80 && pixel.blue < 80 ? 1 : 0;
        }
    EXPECT_GT(red, 50);
}
