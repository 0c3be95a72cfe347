#include "Platform/DeviceIdentifier.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <fstream>

namespace
{
TEST(DeviceIdentifierTests, OneIdentifierIsMadeAndKept)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("Preferences/device-id");
    const std::string first = LoadOrCreateDeviceIdentifier(path);
    EXPECT_THAT(first, testing::MatchesRegex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"));
    EXPECT_EQ(LoadOrCreateDeviceIdentifier(path), first);
    EXPECT_NE(LoadOrCreateDeviceIdentifier(folder.Path("other-id")), first);
}

TEST(DeviceIdentifierTests, AStoredTextThatIsNoIdentifierIsReplaced)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("device-id");
    std::ofstream(path) << "../../etc/passwd\n";
    const std::string identifier = LoadOrCreateDeviceIdentifier(path);
    EXPECT_EQ(identifier.size(), 36u);
    EXPECT_EQ(LoadOrCreateDeviceIdentifier(path), identifier);
}
} // namespace
