#include "Player/GraphicsStartup.h"

#include <gmock/gmock.h>

namespace
{
TEST(GraphicsStartupTests, TheRenderingSizeFollowsTheTargetResolutionSetting)
{
    const DisplaySize screen{640, 960};
    struct Case
    {
        int setting;
        int generation;
        DisplaySize size;
    };
    for (const Case& c :
         {Case{0, 0, {640, 960}}, Case{3, 8, {384, 576}}, Case{3, 7, {320, 480}}, Case{3, 0, {480, 720}},
          Case{4, 8, {512, 768}}, Case{4, 7, {480, 720}}, Case{4, 0, {640, 960}}, Case{5, 0, {320, 480}},
          Case{6, 0, {640, 960}}, Case{7, 0, {768, 1024}}, Case{9, 0, {640, 960}}})
    {
        const DisplaySize size = ChooseRenderingSize(c.setting, c.generation, screen);
        EXPECT_EQ(size.width, c.size.width) << c.setting << " " << c.generation;
        EXPECT_EQ(size.height, c.size.height) << c.setting << " " << c.generation;
    }
}
} // namespace
