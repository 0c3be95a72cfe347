#include "Core/Files/FileBounds.h"
#include "Platform/DeviceIdentifier.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <tuple>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

TEST(DeviceIdentifierTests, OneIdentifierIsMadeAndKept)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("Preferences/device-id");
    const std::string first = LoadOrCreateDeviceIdentifier(path);
    EXPECT_THAT(first, testing::MatchesRegex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"));
    EXPECT_EQ(LoadOrCreateDeviceIdentifier(path), first);
    EXPECT_NE(LoadOrCreateDeviceIdentifier(folder.Path("other-id")), first);
}

void MakeSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    close(listener);
}

// Whatever lies where the identifier is kept and holds none is damaged: it is logged, kept aside as it was (a link
// as the link), and a new identifier is written in its place and kept from then on. So is a file past its bound,
// which is not read: sparse, it costs no disk.
TEST(DeviceIdentifierTests, WhatHoldsNoIdentifierIsKeptAsideAndReplaced)
{
    const auto identifierAndMore = [](const std::string& path) {
        std::ofstream(path) << "01234567-89AB-4DEF-8123-456789ABCDEF\n";
        fs::resize_file(path, 3 * 1024 * kMegabyte);
    };
    const std::tuple<const char*, std::function<void(const std::string&)>, const char*> damages[] = {
        {"a text", [](const std::string& path) { std::ofstream(path) << "../../etc/passwd\n"; }, "was damaged"},
        {"a link to a device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }, "was damaged"},
        {"a link to nothing", [](const std::string& path) { fs::create_symlink(path + "-gone", path); }, "was damaged"},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "was damaged"},
        {"a socket", MakeSocket, "was damaged"},
        {"an identifier in a file past its bound", identifierAndMore, "holds 3 GB, more than the 4 KB it may hold"},
    };
    for (const auto& [name, damage, fault] : damages)
    {
        TemporaryFolder folder;
        const std::string path = folder.Path("device-id");
        damage(path);
        const fs::file_type damagedType = fs::symlink_status(path).type();
        LogCapture log;
        const std::string identifier = LoadOrCreateDeviceIdentifier(path);
        EXPECT_EQ(identifier.size(), 36u) << name;
        EXPECT_TRUE(
            log.Contains("The device identifier file " + path + " " + fault + "; it is kept as " + path + ".damaged"))
            << name;
        EXPECT_EQ(fs::symlink_status(path + ".damaged").type(), damagedType) << name;
        EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::regular) << name;
        EXPECT_EQ(LoadOrCreateDeviceIdentifier(path), identifier) << name;
    }
}
} // namespace

namespace
{
// Where nothing can be written (a file stands in the folder's place) the process still gets an identifier, and the log
// says that it was not kept.
TEST(DeviceIdentifierTests, AnIdentifierThatCannotBeStoredIsStillGivenAndTheLogSaysSo)
{
    TemporaryFolder folder;
    std::ofstream(folder.Path("Preferences")) << "a file\n";
    const std::string path = folder.Path("Preferences/device-id");
    LogCapture log;
    EXPECT_EQ(LoadOrCreateDeviceIdentifier(path).size(), 36u);
    EXPECT_TRUE(log.Contains("The device identifier could not be stored in " + path));
    EXPECT_FALSE(fs::exists(path + ".part"));
}
} // namespace
