/*
 * Checks what the platform layer reports about the machine: model generation, screen density,
 * system version, clock, memory, processor, copy buffer and language. Pure lookups run against
 * tables of inputs, while the system's own values are read a second time from Linux's /proc and
 * compared. The language tests work through environment variables, which the whole process shares,
 * so each saves them first and puts them back at the end.
 */
#include "Platform/DeviceInfo.h"
#include "Platform/DeviceState.h"
#include "Platform/RealtimeClock.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
TEST(DeviceInfoTests, TheModelGivesTheGeneration)
{
    // The number after the comma counts: "iPad2,4" gives 10 and "iPad2,5" gives 15. Names must
    // match whole, so "iPhone1,1x" is not generation 1 but falls to its family's value for other
    // models, 10001. A name of no family gives 0, as does an empty one.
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
    // The results fit a base density times the scale: 160 x 2 = 320 for the phone, 167 x 2 = 334
    // for "iPad2,5". An unknown model takes the base of 160.
    EXPECT_EQ(GetScreenDPIOfModel("iPad2,5", 2.0f), 334.0f);
    EXPECT_EQ(GetScreenDPIOfModel("iPad2,4", 1.0f), 130.0f);
    EXPECT_EQ(GetScreenDPIOfModel("iPhone4,1", 2.0f), 320.0f);
    EXPECT_EQ(GetScreenDPIOfModel("x86_64", 1.0f), 160.0f);
    // This machine is no tablet, and its pixels are the engine's.
    EXPECT_EQ(GetScreenDPI(), 160.0f);
}

TEST(DeviceInfoTests, VersionsCompareNumberByNumber)
{
    // The lower bound belongs to the range and the upper one does not: 5.0 is inside 5.0 to 6.0,
    // 6.0 is outside. Compared as text, "10.2" would sort before "4.3" and fall out of its range.
    EXPECT_TRUE(IsVersionInRange("5.1.1", "5.0", "6.0"));
    EXPECT_FALSE(IsVersionInRange("6.0", "5.0", "6.0"));
    EXPECT_TRUE(IsVersionInRange("5.0", "5.0", "6.0"));
    EXPECT_FALSE(IsVersionInRange("4.10", "5.0", "6.0"));
    EXPECT_TRUE(IsVersionInRange("10.2", "4.3", "11"));
    EXPECT_TRUE(IsVersionInRange("6.1.0-13-amd64", "6.1", "6.2"));
    // The system's own version, whatever it is, against ranges that hold it or lie above it.
    EXPECT_TRUE(IsIOSVersionInRange("0", "100000"));
    EXPECT_FALSE(IsIOSVersionInRange("100000", "200000"));
}

// Without a stepped clock, real time counts on the system's monotonic clock from the first question.
TEST(DeviceInfoTests, RealTimeCountsFromTheFirstQuestion)
{
    SetRealtimeClock(nullptr);
    const double first = GetRealtimeSinceStartup();
    EXPECT_GE(first, 0.0);
    // Another test in the process may have asked first, so the value is bounded, not exactly zero.
    // A raw monotonic reading would usually break the bound on a machine that has been up for
    // longer than a minute.
    EXPECT_LT(first, 60.0);
    EXPECT_GE(GetRealtimeSinceStartup(), first);
}

// What the kernel says of itself and of the machine.
TEST(DeviceInfoTests, TheSystemAndTheMachineAreDescribedAsTheKernelSeesThem)
{
    std::ifstream release("/proc/sys/kernel/osrelease");
    std::string version;
    std::getline(release, version);
    EXPECT_EQ(GetSystemName(), "Linux");
    EXPECT_EQ(GetSystemVersion(), version);
    EXPECT_EQ(GetOperatingSystemText(), "Linux " + version);

    std::ifstream memory("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    // Formatted reading skips the padding between the key and its number. The key is asserted
    // below because the figure counts only if this is the MemTotal line.
    memory >> key >> kilobytes;
    ASSERT_EQ(key, "MemTotal:");
    // Whole megabytes, rounded down: 2047 kB would give 1.
    EXPECT_EQ(GetPhysicalMemoryMB(), kilobytes / 1024);

    std::ifstream processor("/proc/cpuinfo");
    // Stays as the expected name where the kernel lists no "model name" line.
    std::string name = "UNKNOWN";
    for (std::string line; std::getline(processor, line);)
    {
        // Searching backwards from position 0 can match only at the start of the line. The first
        // processor listed decides the name.
        if (line.rfind("model name", 0) == 0)
        {
            name = line.substr(line.find(": ") + 2);
            break;
        }
    }
    EXPECT_EQ(GetProcessorName(), name);
}

TEST(DeviceInfoTests, TheCopyBufferKeepsWhatWasCopied)
{
    SetCopyBuffer("Morik");
    EXPECT_EQ(GetCopyBuffer(), "Morik");
    // An empty text replaces the earlier one; it is not ignored.
    SetCopyBuffer("");
    EXPECT_EQ(GetCopyBuffer(), "");
    EXPECT_FALSE(GetProcessorName().empty());
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
}

TEST(DeviceInfoTests, TheSystemLanguageIsTheLocalesLanguageWhateverItsRegion)
{
    const char* kept = std::getenv("LC_ALL");
    // Copied before the first setenv, which may invalidate the text getenv points to. The pointer
    // itself serves later only to tell whether the variable was set.
    const std::string before = kept != nullptr ? kept : "";
    // What follows the language code, be it region, encoding or modifier, does not change the
    // result. Old and new codes agree (iw and he give 17, in and id give 20), hr and sr share 31,
    // and an unknown code or "C" gives 40.
    const std::pair<const char*, int> locales[] = {
        {"pt_PT.UTF-8", 28},
        {"zh_CN", 6},
        {"hr_HR", 31},
        {"sr", 31},
        {"de_DE@euro", 15},
        {"iw_IL", 17},
        {"he", 17},
        {"in_ID", 20},
        {"id", 20},
        {"xx_YY", 40},
        {"C", 40},
        {"sr@latin", 31},
        // A tagged language and a capitalised one name the same languages.
        {"zh-Hans", 6},
        {"pt-PT", 28},
        {"EN_us", 10},
        {"De", 15},
        // Every other language the managed enum names.
        {"af_ZA", 0},
        {"ar_EG", 1},
        {"eu_ES", 2},
        {"be_BY", 3},
        {"bg_BG", 4},
        {"ca_ES", 5},
        {"cs_CZ", 7},
        {"da_DK", 8},
        {"nl_NL", 9},
        {"en_GB", 10},
        {"et_EE", 11},
        {"fo_FO", 12},
        {"fi_FI", 13},
        {"fr_FR", 14},
        {"el_GR", 16},
        {"hu_HU", 18},
        {"is_IS", 19},
        {"it_IT", 21},
        {"ja_JP", 22},
        {"ko_KR", 23},
        {"lv_LV", 24},
        {"lt_LT", 25},
        {"no_NO", 26},
        {"pl_PL", 27},
        {"ro_RO", 29},
        {"ru_RU", 30},
        {"sk_SK", 32},
        {"sl_SI", 33},
        {"es_ES", 34},
        {"sv_SE", 35},
        {"th_TH", 36},
        {"tr_TR", 37},
        {"uk_UA", 38},
        {"vi_VN", 39},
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

// Without a locale for everything, the one for messages says the language, and without that the default one.
TEST(DeviceInfoTests, TheLanguageFallsBackToTheMessagesLocaleThenTheDefaultOne)
{
    // Values are held as strings because each variable is unset right after it is read. All three
    // must go, or the machine's own locale would decide the results.
    std::vector<std::pair<const char*, std::string>> kept;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        kept.emplace_back(variable, value != nullptr ? value : "");
        unsetenv(variable);
    }
    // The variables are now set from the weakest to the strongest, so each step must override the
    // one before: 40 with none, 22 from LANG, 14 from LC_MESSAGES, 9 from LC_ALL.
    EXPECT_EQ(GetSystemLanguage(), 40);
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(GetSystemLanguage(), 22);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(GetSystemLanguage(), 14);
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(GetSystemLanguage(), 14) << "an empty locale says nothing";
    setenv("LC_ALL", "nl_NL", 1);
    EXPECT_EQ(GetSystemLanguage(), 9);
    for (const auto& [variable, value] : kept)
    {
        // An unset variable was stored as an empty string, so empty here means removing it again.
        if (value.empty())
            unsetenv(variable);
        else
            setenv(variable, value.c_str(), 1);
    }
}
} // namespace
