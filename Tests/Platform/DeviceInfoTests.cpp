#include "Platform/DeviceInfo.h"
#include "Platform/DeviceState.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

namespace
{
TEST(DeviceInfoTests, TheModelGivesTheGeneration)
{
    const std::pair<const char*, int> models[] = {
        {"iPhone1,1", 1},
        {"iPhone1,2", 2},
        {"iPhone2,1", 3},
        {"iPhone3,3", 8},
        {"iPhone4,1", 11},
        {"iPhone5,2", 13},
        {"iPod1,1", 4},
        {"iPod2,1", 5},
        {"iPod3,1", 6},
        {"iPod4,1", 9},
        {"iPod5,1", 14},
        {"iPad1,1", 7},
        {"iPad2,4", 10},
        {"iPad2,5", 15},
        {"iPad3,3", 12},
        {"iPad3,4", 16},
        {"iPad2,", 10},
        {"iPhone6,1", 10001},
        {"iPad4,1", 10002},
        {"iPod9,9", 10003},
        {"iPhone1,1x", 10001},
        {"x86_64", 0},
        {"", 0},
    };
    for (const auto& [model, generation] : models)
        EXPECT_EQ(GetDeviceGenerationOfModel(model), generation) << model;
}

TEST(DeviceInfoTests, TabletsHaveTheirOwnDensity)
{
    EXPECT_EQ(GetScreenDPIOfModel("iPad2,5", 2.0f), 334.0f);
    EXPECT_EQ(GetScreenDPIOfModel("iPad2,4", 1.0f), 130.0f);
    EXPECT_EQ(GetScreenDPIOfModel("iPhone4,1", 2.0f), 320.0f);
    EXPECT_EQ(GetScreenDPIOfModel("x86_64", 1.0f), 160.0f);
}

TEST(DeviceInfoTests, VersionsCompareNumberByNumber)
{
    EXPECT_TRUE(IsVersionInRange("5.1.1", "5.0", "6.0"));
    EXPECT_FALSE(IsVersionInRange("6.0", "5.0", "6.0"));
    EXPECT_TRUE(IsVersionInRange("5.0", "5.0", "6.0"));
    EXPECT_FALSE(IsVersionInRange("4.10", "5.0", "6.0"));
    EXPECT_TRUE(IsVersionInRange("10.2", "4.3", "11"));
    EXPECT_TRUE(IsVersionInRange("6.1.0-13-amd64", "6.1", "6.2"));
}

TEST(DeviceInfoTests, TheCopyBufferKeepsWhatWasCopied)
{
    SetCopyBuffer("Morik");
    EXPECT_EQ(GetCopyBuffer(), "Morik");
    SetCopyBuffer("");
    EXPECT_EQ(GetCopyBuffer(), "");
    EXPECT_FALSE(GetProcessorName().empty());
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
}

TEST(DeviceInfoTests, TheSystemLanguageIsTheLocalesLanguageWhateverItsRegion)
{
    const char* kept = std::getenv("LC_ALL");
    const std::string before = kept != nullptr ? kept : "";
    const std::pair<const char*, int> locales[] = {
        {"pt_PT.UTF-8", 28}, {"zh_CN", 6},  {"hr_HR", 31}, {"sr", 31},    {"de_DE@euro", 15}, {"iw_IL", 17},
        {"he", 17},          {"in_ID", 20}, {"id", 20},    {"xx_YY", 40}, {"C", 40},
    };
    for (const auto& [locale, language] : locales)
    {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(GetSystemLanguage(), language) << locale;
    }
    if (kept != nullptr)
        setenv("LC_ALL", before.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
} // namespace
