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
        {"https://example.invalid/\x7f", false},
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

    // The first line of the file `name` that the opener writes in its folder, once it is there (empty after a minute
    // without it).
    std::string WaitForLineOf(const char* name) const
    {
        std::string line;
        WaitFor([&] {
            std::ifstream file(m_Folder.Path(name));
            std::getline(file, line);
            return !line.empty();
        });
        return line;
    }

    // What the waiter has kept, once it has kept anything (empty after a minute of nothing).
    static std::vector<std::string> WaitForUnopened()
    {
        std::vector<std::string> unopened;
        WaitFor([&] {
            unopened = TakeUnopenedAddresses();
            return !unopened.empty();
        });
        return unopened;
    }

private:
    // Polls until `ready` answers true, or a minute has passed: a bound for a fault, however busy the machine.
    template <class Ready>
    static void WaitFor(Ready ready)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!ready() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    TemporaryFolder m_Folder;
    std::string m_SavedPath;
};

constexpr const char* kMail = "mailto:support@morik.invalid?subject=Hello&body=Hi%20there";
} // namespace

TEST(ExternalAddress, AnAddressThatNothingOpensIsKeptToTellThePlayer)
{
    TakeUnopenedAddresses();
    {
        // The opener answers and opens it: nothing to tell. A later address that it does not open is told, and is
        // all that is.
        OpenerOnPath opener("#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/handed\"\n"
                            "case \"$1\" in *later*) exit 3;; esac\n");
        EXPECT_TRUE(OpenURLExternally(kMail));
        EXPECT_EQ(opener.WaitForLineOf("handed"), kMail);
        EXPECT_TRUE(OpenURLExternally("mailto:?subject=later"));
        EXPECT_THAT(OpenerOnPath::WaitForUnopened(), testing::ElementsAre("mailto:?subject=later"));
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
        // The path names no other program, so the shell alone writes it; its failure says when it has ended.
        OpenerOnPath opener("#!/bin/sh\numask > \"${0%/*}/mask\"\nexit 3\n");
        EXPECT_TRUE(OpenURLExternally(kMail));
        EXPECT_EQ(opener.WaitForLineOf("mask"), "0022");
        EXPECT_THAT(OpenerOnPath::WaitForUnopened(), testing::ElementsAre(kMail));
    }
    umask(before);
}
