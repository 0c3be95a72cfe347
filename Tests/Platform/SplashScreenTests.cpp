#include "Platform/Displays/SplashScreen.h"

#include <gmock/gmock.h>

namespace
{
TEST(SplashScreenTests, TheLaunchImageFollowsTheDeviceAndItsOrientation)
{
    const SupportedOrientations all;
    const SupportedOrientations landscapeOnly{false, false, true, true};
    const SupportedOrientations portraitOnly{true, false, false, false};
    const SupportedOrientations portraitAndLeft{true, false, false, true};
    struct Case
    {
        bool isTablet;
        SupportedOrientations supported;
        ScreenOrientation orientation;
        float scale;
        int pointHeight;
        const char* name;
    };
    for (const Case& c : {
             Case{false, all, ScreenOrientation::Portrait, 1.0f, 480, "Default.png"},
             Case{false, all, ScreenOrientation::LandscapeLeft, 2.0f, 480, "Default@2x.png"},
             Case{false, all, ScreenOrientation::Portrait, 2.0f, 568, "Default-568h@2x.png"},
             Case{false, all, ScreenOrientation::Portrait, 1.0f, 568, "Default-568h.png"},
             // Only that one height has its own picture.
             Case{false, all, ScreenOrientation::Portrait, 2.0f, 667, "Default@2x.png"},
             Case{true, all, ScreenOrientation::Portrait, 1.0f, 1024, "Default-Portrait.png"},
             Case{true, all, ScreenOrientation::LandscapeRight, 2.0f, 1024, "Default-Landscape@2x.png"},
             Case{true, landscapeOnly, ScreenOrientation::Portrait, 1.0f, 1024, "Default-Landscape.png"},
             Case{true, portraitOnly, ScreenOrientation::LandscapeLeft, 1.0f, 1024, "Default-Portrait.png"},
             // One landscape listed is enough for the landscape picture.
             Case{true, portraitAndLeft, ScreenOrientation::LandscapeRight, 1.0f, 1024, "Default-Landscape.png"},
         })
        EXPECT_EQ(ChooseLaunchImageName(c.isTablet, c.supported, c.orientation, c.scale, c.pointHeight), c.name);
    EXPECT_TRUE(all.IsAutorotating());
    EXPECT_FALSE(portraitOnly.IsAutorotating());
}
} // namespace
