// The shell's answers to the advertisement service: the last failure kept until a load, the player paused while an
// advertisement has the screen, and a banner hidden while the interface turns and placed again for the new one.
#include "Platform/PlayerPreferences.h"
#include "Platform/PreferencesStore.h"
#include "Player/AdvertisementDelegates.h"
#include "Player/PlayerStartup.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
// A banner as a device with the service would show it: 320 x 50 points upright, 480 x 32 on its side.
class Banner final : public AdBannerView
{
public:
    // Answered from the count of adds, so a delegate that asks first sees the banner in place
    // after one add, and a needless second add would still show in the count.
    bool HasSuperview() const override { return superviewAdds > 0; }
    void AddToMainView() override { ++superviewAdds; }
    bool IsHidden() const override { return hidden; }
    void SetHidden(bool value) override { hidden = value; }
    std::string GetContentSizeIdentifier() const override { return identifier; }
    void SetContentSizeIdentifier(std::string_view value) override { identifier = value; }
    AdBannerSize GetSizeForIdentifier(std::string_view value) const override
    {
        // Any identifier other than the landscape one gets the upright size.
        return value == kAdBannerLandscape ? AdBannerSize{480.0f, 32.0f} : AdBannerSize{320.0f, 50.0f};
    }
    void MoveTo(float xValue, float yValue) override
    {
        x = xValue;
        y = yValue;
    }

    int superviewAdds = 0;
    bool hidden = false;
    // Starts upright, so a turn to the side that leaves the size alone can be told from one that
    // changes it.
    std::string identifier = kAdBannerPortrait;
    // The placements tested have an x of 0 and a y above 0, so -1 in either means MoveTo was not
    // called.
    float x = -1.0f;
    float y = -1.0f;
};
} // namespace

// The second failure differs in code and reason, so the checks can tell replacing from keeping the
// first. Loading twice then shows that the error stays cleared and that a banner already in the
// view is not added again.
TEST(AdvertisementDelegatesTests, AFailureReplacesTheLastAndALoadClearsItAndShowsTheBannerOnce)
{
    AdBannerViewDelegate delegate;
    Banner banner;
    EXPECT_EQ(delegate.GetError(), nullptr);
    delegate.OnDidFailToReceiveAd({3, "No ad", ""});
    delegate.OnDidFailToReceiveAd({7, "Throttled", "Too many requests"});
    ASSERT_NE(delegate.GetError(), nullptr);
    EXPECT_EQ(delegate.GetError()->code, 7);
    EXPECT_EQ(delegate.GetError()->failureReason, "Too many requests");
    delegate.OnDidLoadAd(banner);
    delegate.OnDidLoadAd(banner);
    EXPECT_EQ(delegate.GetError(), nullptr);
    EXPECT_EQ(banner.superviewAdds, 1);

    AdInterstitialDelegate interstitial;
    interstitial.OnDidFail({1, "Gone", ""});
    EXPECT_EQ(interstitial.GetError()->description, "Gone");
    interstitial.OnDidLoad();
    EXPECT_EQ(interstitial.GetError(), nullptr);
}

// The argument of OnActionShouldBegin says whether the user leaves the application. With true the
// player keeps running; with false it is paused until the matching end call. Both calls answer
// true, which lets the action go on.
TEST(AdvertisementDelegatesTests, AnAdvertisementThatKeepsTheApplicationPausesThePlayerUntilItEnds)
{
    AdBannerViewDelegate delegate;
    EXPECT_TRUE(delegate.OnActionShouldBegin(true));
    EXPECT_EQ(GetPlayerPause(), PlayerPause::Running) << "leaving the application does not pause";
    EXPECT_TRUE(delegate.OnActionShouldBegin(false));
    EXPECT_EQ(GetPlayerPause(), PlayerPause::BySystem);
    delegate.OnActionDidFinish();
    EXPECT_EQ(GetPlayerPause(), PlayerPause::Running);

    AdInterstitialDelegate interstitial;
    EXPECT_TRUE(interstitial.OnActionShouldBegin(false));
    // The pause is set directly, so the check after it shows that unloading resumes the player
    // whatever the begin call did.
    SetPlayerPause(PlayerPause::BySystem);
    interstitial.OnDidUnload();
    EXPECT_EQ(GetPlayerPause(), PlayerPause::Running);
}

// What the game set before an advertisement took the screen is on the disk by then, as when the system pauses it.
TEST(AdvertisementDelegatesTests, AnAdvertisementThatPausesThePlayerWritesThePreferencesOut)
{
    // Declared first, so the folder outlives the preferences file that is opened in it.
    const TemporaryFolder folder;
    const std::string path = folder.Path("preferences");
    OpenPlayerPreferencesAt(path);
    GetPlayerPreferences()->SetInt("level", 3);
    AdBannerViewDelegate delegate;
    EXPECT_TRUE(delegate.OnActionShouldBegin(false));
    // A second store opened on the same path knows just what is on the disk, and the default of 0
    // would show a value that was not written.
    EXPECT_EQ(PreferencesStore(path).GetInt("level", 0), 3);
    GetPlayerPreferences()->SetInt("level", 4);
    delegate.OnActionDidFinish();
    // The end of the advertisement writes too: the 4 was set while the player was paused, after
    // the first write.
    EXPECT_EQ(PreferencesStore(path).GetInt("level", 0), 4);
    // Closed while the folder still exists, and so that later tests do not go on using this file.
    ClosePlayerPreferences();
    EXPECT_EQ(GetPlayerPause(), PlayerPause::Running);
}

TEST(AdvertisementDelegatesTests, ATurnHidesTheBannerAndPlacesItForTheNewOrientation)
{
    struct Case
    {
        // The text names the failing row in the messages; identifier and y are what the banner
        // should hold after the turn.
        const char* name;
        AdBannerLayout layout;
        ScreenOrientation orientation;
        const char* identifier;
        float y;
    };
    // A 640 x 960 pixel screen at 2 pixels a point, with a status bar 320 x 20 points upright.
    const Case cases[] = {
        {"bottom, upright", AdBannerLayout::Bottom, ScreenOrientation::Portrait, kAdBannerPortrait, 480.0f - 50.0f},
        {"bottom, on its side", AdBannerLayout::Bottom, ScreenOrientation::LandscapeLeft, kAdBannerLandscape,
         480.0f - 32.0f},
        {"top, upright", AdBannerLayout::Top, ScreenOrientation::PortraitUpsideDown, kAdBannerPortrait, 20.0f},
        {"top, on its side", AdBannerLayout::Top, ScreenOrientation::LandscapeRight, kAdBannerLandscape, 320.0f},
        {"not placed", AdBannerLayout::None, ScreenOrientation::LandscapeRight, kAdBannerLandscape, -1.0f},
        // 1136 pixels at 3 a point: the screen's height in whole points.
        {"bottom, at a third", AdBannerLayout::Bottom, ScreenOrientation::Portrait, kAdBannerPortrait, 378.0f - 50.0f},
    };
    for (const Case& entry : cases)
    {
        Banner banner;
        // The second argument turns automatic sizing on, so the identifier follows the orientation
        // even where the layout is None and the banner is not moved.
        AdBannerViewObserver observer(&banner, true, entry.layout);
        observer.OrientationWillChange();
        EXPECT_TRUE(banner.hidden) << entry.name;
        // The row for 3 pixels a point is recognised by its expected y of 328. The comparison is
        // exact because both sides are the same constant expression.
        const bool isAtAThird = entry.y == 378.0f - 50.0f;
        // The height comes in pixels and is divided by the scale: 960 / 2 = 480 points, so a
        // bottom banner sits at 430 upright and at 448 on its side. 1136 / 3 is 378.67, cut to
        // 378, which gives 328. The status bar's size is passed as it is upright, so for a turn to
        // the side its width of 320 is the offset from the top.
        observer.OrientationDidChange(entry.orientation, isAtAThird ? 1136 : 960, isAtAThird ? 3.0f : 2.0f, 320.0f,
                                      20.0f);
        EXPECT_FALSE(banner.hidden) << entry.name;
        EXPECT_EQ(banner.identifier, entry.identifier) << entry.name;
        EXPECT_EQ(banner.y, entry.y) << entry.name;
        // Placing a banner sets x to 0 as well; without a layout both coordinates keep their
        // starting -1.
        EXPECT_EQ(banner.x, entry.layout == AdBannerLayout::None ? -1.0f : 0.0f) << entry.name;
    }

    Banner hidden;
    hidden.hidden = true;
    // No automatic sizing, but a layout: the turn still moves the banner while its size and its
    // hidden state stay.
    AdBannerViewObserver observer(&hidden, false, AdBannerLayout::Top);
    observer.OrientationWillChange();
    observer.OrientationDidChange(ScreenOrientation::LandscapeLeft, 960, 2.0f, 320.0f, 20.0f);
    EXPECT_TRUE(hidden.hidden) << "a banner hidden before the turn stays hidden";
    EXPECT_EQ(hidden.identifier, kAdBannerPortrait) << "no auto-size: the size stays";
    EXPECT_EQ(hidden.y, 320.0f) << "below the status bar, whose width is its height on its side";

    // Whether the banner shows after the turn is what it showed when the turn began, or when the observer came.
    Banner hiddenFirst;
    hiddenFirst.hidden = true;
    AdBannerViewObserver watchingHidden(&hiddenFirst, false, AdBannerLayout::None);
    // The constructor already records whether the banner shows, before any turn is announced.
    EXPECT_FALSE(watchingHidden.WasVisible());
    // No OrientationWillChange comes first, so the state recorded by the constructor decides.
    watchingHidden.OrientationDidChange(ScreenOrientation::Portrait, 960, 2.0f, 320.0f, 20.0f);
    EXPECT_TRUE(hiddenFirst.hidden);
    Banner hiddenLater;
    AdBannerViewObserver watchingShown(&hiddenLater, false, AdBannerLayout::None);
    hiddenLater.hidden = true;
    // The banner was hidden after the observer was made. The start of the turn reads its state
    // again, and without that the end of the turn would show it.
    watchingShown.OrientationWillChange();
    watchingShown.OrientationDidChange(ScreenOrientation::Portrait, 960, 2.0f, 320.0f, 20.0f);
    EXPECT_TRUE(hiddenLater.hidden);

    // An observer without a banner accepts both calls and reports that nothing was visible.
    AdBannerViewObserver none(nullptr, true, AdBannerLayout::Bottom);
    none.OrientationWillChange();
    none.OrientationDidChange(ScreenOrientation::Portrait, 960, 2.0f, 320.0f, 20.0f);
    EXPECT_FALSE(none.WasVisible());
}
