/*
 * Checks the joining, splitting and resolving of paths on made-up names, so the results must
 * follow from the text and the base folder. The base folder is shared by the process, and the one
 * test that changes it puts it back.
 */
#include "Core/Files/PathName.h"

#include <gmock/gmock.h>

#include <tuple>

TEST(PathNameTest, JoinsWithOneSeparator)
{
    for (const char* first : {"a", "a/"})
    {
        for (const char* second : {"b", "/b"})
            EXPECT_EQ(AppendPathName(first, second), "a/b");
    }
    // An empty side adds no separator, and a slash already there is not doubled.
    EXPECT_EQ(AppendPathName("", "/b"), "/b");
    EXPECT_EQ(AppendPathName("a", ""), "a");
    EXPECT_EQ(AppendPathName("/", "b"), "/b");
}

TEST(PathNameTest, SplitsAtTheLastSeparatorAndTheLastDotAfterIt)
{
    const struct
    {
        const char *path, *folder, *name, *stem, *extension;
    } cases[] = {
        {"a/b/x.tar.gz", "a/b", "x.tar.gz", "a/b/x.tar", "gz"},
        {"dir.d/file", "dir.d", "file", "dir.d/file", ""},
        {".hidden", "", ".hidden", "", "hidden"},
        {"a/", "a", "", "a/", ""},
    };
    // Only a dot after the last slash counts: "dir.d/file" has no extension, while ".hidden" is
    // all extension with an empty stem.
    for (const auto& [path, folder, name, stem, extension] : cases)
    {
        EXPECT_EQ(DeleteLastPathNameComponent(path), folder);
        EXPECT_EQ(GetLastPathNameComponent(path), name);
        EXPECT_EQ(DeletePathNameExtension(path), stem);
        EXPECT_EQ(GetPathNameExtension(path), extension);
        // Joining undoes the split; an empty extension must add no dot.
        EXPECT_EQ(AppendPathNameExtension(stem, extension), path);
    }
    EXPECT_THAT(FindSeparatedPathComponents("/a//bc/", '/'), testing::ElementsAre("a", "bc"));
}

TEST(PathNameTest, OnlyALeadingSlashMakesAPathAbsoluteAndOthersLieInTheBaseFolder)
{
    const std::string base = GetBaseFolder();
    SetBaseFolder("/data");
    // Resolving only prefixes: "./x" keeps its dot, and an empty path gives the base folder
    // without a trailing slash.
    for (const auto& [path, isAbsolute, absolute] : {std::tuple{"/", true, "/"},
                                                     {"/x/y", true, "/x/y"},
                                                     {"x", false, "/data/x"},
                                                     {"./x", false, "/data/./x"},
                                                     {"", false, "/data"}})
    {
        EXPECT_EQ(IsAbsoluteFilePath(path), isAbsolute) << path;
        EXPECT_EQ(MakeAbsolutePath(path), absolute) << path;
    }
    SetBaseFolder(base);
}
