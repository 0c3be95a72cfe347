#include "Player/GraphicsStartup.h"

#include <gmock/gmock.h>

namespace
{
TEST(GraphicsStartupTests, TheRenderingSizeFollowsTheTargetResolutionSetting)
{
    // A screen of no fixed size's own, so that each fixed size differs from it.
    const DisplaySize screen{600, 900};
    struct Case
    {
        int setting;
        int generation;
        DisplaySize size;
    };
    for (const Case& c :
         {Case{0, 0, {600, 900}}, Case{3, 8, {360, 540}}, Case{3, 7, {300, 450}}, Case{3, 0, {450, 675}},
          Case{4, 8, {480, 720}}, Case{4, 7, {450, 675}}, Case{4, 0, {600, 900}}, Case{5, 0, {320, 480}},
          Case{6, 0, {640, 960}}, Case{7, 0, {768, 1024}}, Case{9, 0, {600, 900}}})
    {
        const DisplaySize size = ChooseRenderingSize(c.setting, c.generation, screen);
        EXPECT_EQ(size.width, c.size.width) << c.setting << " " << c.generation;
        EXPECT_EQ(size.height, c.size.height) << c.setting << " " << c.generation;
    }
}
} // namespace
