/*
 * Feeds argument lists to SetupCommandLine and checks what the queries, which all read the list
 * set last, find in them.
 */
#include "Core/Process/CommandLine.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

TEST(CommandLineTest, ValuesRunFromTheFirstOccurrenceToTheNextOption)
{
    // -X and -x name the same option, so x yields 1 and 2 from the first one, and the later 3 is
    // left out.
    static const char* const kArguments[] = {"morik", "-X", "1", "2", "-y", "-x", "3", "-last"};
    SetupCommandLine(std::size(kArguments), kArguments);

    EXPECT_THAT(GetCommandLineArgumentValues("x"), ElementsAre("1", "2"));
    EXPECT_THAT(GetCommandLineArgumentValues("y"), IsEmpty());
    EXPECT_THAT(GetCommandLineArgumentValues("absent"), IsEmpty());
    EXPECT_EQ(GetFirstCommandLineArgumentValue("x"), "1");
    EXPECT_EQ(GetFirstCommandLineArgumentValue("last"), "");
    // Without its first letter morik reads orik, but it has no dash and so is no option.
    EXPECT_FALSE(HasCommandLineArgument("orik"));
}

TEST(CommandLineTest, BatchAndAutomatedRunsAreNotInteractive)
{
    for (const char* option : {"-BatchMode", "-automated"})
    {
        const char* const arguments[] = {"morik", option};
        SetupCommandLine(2, arguments);
        EXPECT_FALSE(IsInteractiveRun()) << option;
        SetupCommandLine(0, nullptr);
        EXPECT_TRUE(IsInteractiveRun());
    }
}
