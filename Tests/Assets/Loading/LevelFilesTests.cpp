/*
 * Checks that a level name is whatever follows "BuildPlayer-" in a file name, and empty without
 * that prefix.
 */
#include "Assets/Loading/LevelFiles.h"

#include <gtest/gtest.h>

TEST(LevelFilesTest, OnlyAFileOfABundleGivesALevelName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"BuildPlayer-Encore", "Encore"}, {"BuildPlayer-", ""}, {"Build", ""}, {"level1", ""}, {"", ""},
    };
    for (const auto& [fileName, levelName] : cases)
        EXPECT_EQ(GetStreamedLevelName(fileName), levelName) << fileName;
    // Composing and parsing must stay inverses.
    EXPECT_EQ(GetStreamedLevelName(GetStreamedLevelFileName("Stage")), "Stage");
}
