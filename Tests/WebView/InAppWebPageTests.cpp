// The page shown in a fixed place with a close button: what it shows for a page that cannot load, and what closing
// does.
#include "Platform/ScreenManager.h"
#include "Tests/WebView/WebViewTestSupport.h"
#include "WebView/InAppWebPage.h"

#include <gmock/gmock.h>

#include <array>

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
    EXPECT_THAT(page.GetPage().GetFrame(), AllOf(Field(&PageRect::x, 0), Field(&PageRect::y, 16),
                                                 Field(&PageRect::width, kScreenWidth), Field(&PageRect::height, 432)));
    EXPECT_THAT(page.GetCloseButton().GetFrame(),
                AllOf(Field(&PageRect::x, 0), Field(&PageRect::y, 448), Field(&PageRect::width, kScreenWidth),
                      Field(&PageRect::height, 32)));
    EXPECT_TRUE(page.GetPage().IsScrollable());
    // The page is drawn on white where it puts nothing; the button lets the game show around its face.
    const PageColor pageCorner = page.GetPage().GetCanvas().GetPixel(kScreenWidth - 2, 430);
    EXPECT_THAT((std::array{pageCorner.red, pageCorner.green, pageCorner.blue, pageCorner.alpha}), Each(255));
    EXPECT_EQ(page.GetCloseButton().GetCanvas().GetPixel(1, 1).alpha, 0);

    // A tap on the button closes both and lifts the pause, every time it is closed.
    EXPECT_TRUE(page.GetCloseButton().HandleTouch(Touch(TouchPhase::Began, 160, 460)));
    EXPECT_TRUE(page.GetCloseButton().HandleTouch(Touch(TouchPhase::Ended, 160, 460)));
    EXPECT_FALSE(page.IsShown());
    EXPECT_FALSE(page.GetCloseButton().IsVisible());
    page.Close();
    EXPECT_EQ(closed, 2);

    // Without a closing hook, closing only hides.
    InAppWebPage unhooked(nullptr);
    unhooked.Load(Url("/help.html"));
    unhooked.Close();
    EXPECT_FALSE(unhooked.IsShown());
}

// On a screen wider than 320, every place scales with it and rounds to the nearest pixel.
TEST_F(WebViewTest, AnInAppPageOnAWiderScreenScalesItsPlacesToTheNearestPixel)
{
    Serve("/help.html", "<html><body>Help</body></html>");
    GetScreenManager()->SetSize(375, 667);
    InAppWebPage page([] {});
    page.Load(Url("/help.html"));
    // 375 / 320 of each place: 18.75, 506.25, 525 and 37.5.
    EXPECT_THAT(page.GetPage().GetFrame(), AllOf(Field(&PageRect::x, 0), Field(&PageRect::y, 19),
                                                 Field(&PageRect::width, 375), Field(&PageRect::height, 506)));
    EXPECT_THAT(page.GetCloseButton().GetFrame(),
                AllOf(Field(&PageRect::y, 525), Field(&PageRect::width, 375), Field(&PageRect::height, 38)));
    WaitForLoad(page.GetPage());
}

TEST_F(WebViewTest, AnInAppPageThatCannotLoadShowsTheReasonInRedWithItsMarkupEscaped)
{
    EXPECT_EQ(InAppWebPage::MakeErrorPage("<b>bad</b> & \"worse\" 'worst'"),
              "<html><center><font size=+5 color='red'>An error occurred:<br>&lt;b&gt;bad&lt;/b&gt; &amp; "
              "&quot;worse&quot; &#39;worst&#39;</font></center></html>");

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
