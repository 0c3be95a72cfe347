// Which addresses go to the system's opener.
#include "Platform/ExternalAddress.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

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
