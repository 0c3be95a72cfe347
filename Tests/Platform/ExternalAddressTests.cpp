// Which addresses go to the system's opener, and which of them it could not open.
#include "Core/Files/ApplicationPaths.h"
#include "Platform/ExternalAddress.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <thread>

TEST(ExternalAddress, OnlyWebAndMailAddressesGoOut)
{
    struct Case
    {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"http://127.0.0.1/pages/help.html", true},
        {"HTTPS://example.invalid/", true},
        {"mailto:support@morik.invalid?subject=Hello", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"http:", false},
        {"https://example.invalid/\nsecond line", false},
        {"", false},
        {"velto:close", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsExternallyOpenable(c.address), c.opened) << c.address;

    LogCapture log;
    EXPECT_FALSE(OpenURLExternally("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("Only web and mail addresses are opened"));
}

namespace
{
// The desktop's opener for one test: a script of that name first on the path, or none at all.
class OpenerOnPath
{
public:
    explicit OpenerOnPath(const char* script)
    {
        if (const char* path = std::getenv("PATH"))
            m_SavedPath = path;
        if (script != nullptr)
        {
            const std::string opener = m_Folder.Write("xdg-open", script);
            chmod(opener.c_str(), 0700);
        }
        setenv("PATH", m_Folder.Path().c_str(), 1);
    }
    ~OpenerOnPath() { setenv("PATH", m_SavedPath.c_str(), 1); }

    // The first line of the file `name` that the opener writes in its folder, once it is there (empty after two
    // seconds without it).
    std::string WaitForLineOf(const char* name) const
    {
        std::string line;
        for (int attempt = 0; attempt < 100 && line.empty(); ++attempt)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::ifstream file(m_Folder.Path(name));
            std::getline(file, line);
        }
        return line;
    }

    // What the waiter has kept by the time the opener has surely ended.
    static std::vector<std::string> WaitForUnopened()
    {
        std::vector<std::string> unopened;
        for (int attempt = 0; attempt < 100 && unopened.empty(); ++attempt)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            unopened = TakeUnopenedAddresses();
        }
        return unopened;
    }

private:
    TemporaryFolder m_Folder;
    std::string m_SavedPath;
};

constexpr const char* kMail = "mailto:support@morik.invalid?subject=Hello&body=Hi%20there";
} // namespace

TEST(ExternalAddress, AnAddressThatNothingOpensIsKeptToTellThePlayer)
{
    TakeUnopenedAddresses();
    {
        // The opener answers and opens it: nothing to tell.
        OpenerOnPath opener("#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/handed\"\n");
        EXPECT_TRUE(OpenURLExternally(kMail));
        EXPECT_EQ(opener.WaitForLineOf("handed"), kMail);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(TakeUnopenedAddresses().empty());
    }
    {
        // The opener finds nothing that handles mail, as it says by its exit code.
        OpenerOnPath opener("#!/bin/sh\nexit 3\n");
        EXPECT_TRUE(OpenURLExternally(kMail));
        EXPECT_THAT(OpenerOnPath::WaitForUnopened(), testing::ElementsAre(kMail));
    }
    {
        // No opener on the computer at all.
        OpenerOnPath opener(nullptr);
        LogCapture log;
        EXPECT_FALSE(OpenURLExternally("https://example.invalid/news.html"));
        EXPECT_TRUE(log.Contains("The address could not be handed to the system"));
        EXPECT_THAT(TakeUnopenedAddresses(), testing::ElementsAre("https://example.invalid/news.html"));
    }
}

// The message says what was missing and names no address to write to instead: nothing tells whether one is read.
TEST(ExternalAddress, TheMessageSaysWhatWasMissingAndSendsThePlayerNowhereElse)
{
    EXPECT_EQ(DescribeUnopenedAddress(kMail), "No mail program is set up on\nthis computer, so the mail\ncould not be "
                                              "written.");
    EXPECT_EQ(DescribeUnopenedAddress("MAILTO:?subject=Reminder"),
              "No mail program is set up on\nthis computer, so the mail\ncould not be written.");
    EXPECT_EQ(DescribeUnopenedAddress("http://127.0.0.1/update.html"),
              "No web browser is set up on\nthis computer, so the page\ncould not be opened.");
}

// The game makes its own files for its user alone; the opener it starts, and the browser that may start, get the
// user's own mask.
TEST(ExternalAddress, TheOpenerRunsWithTheUsersOwnFileMask)
{
    const mode_t before = umask(S_IWGRP | S_IWOTH);
    MakeNewFilesPrivate();
    {
        // The path names no other program, so the shell alone writes it.
        OpenerOnPath opener("#!/bin/sh\numask > \"${0%/*}/mask\"\n");
        EXPECT_TRUE(OpenURLExternally(kMail));
        EXPECT_EQ(opener.WaitForLineOf("mask"), "0022");
        OpenerOnPath::WaitForUnopened();
    }
    umask(before);
}
