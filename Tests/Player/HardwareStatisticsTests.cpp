#include "Player/HardwareStatistics.h"

#include "Core/Process/CommandLine.h"
#include "Core/Process/Preferences.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Platform/PlayerPreferences.h"
#include "Tests/Support/BuiltContentTest.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Web/WWW.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
TEST(HardwareStatisticsTest, FormEscapingAndTheDriverText)
{
    EXPECT_EQ(FormEscape("Mesa & Co 640 x 960"), "Mesa+%26+Co+640+x+960");
    EXPECT_EQ(FormEscape("a@b;c:d<e>f=g?h\"i'j/k\\l!m#n%o+p"),
              "a%40b%3bc%3ad%3ce%3ef%3dg%3fh%22i%27j%2fk%5cl%21m%23n%25o%2bp");
    EXPECT_EQ(FormEscape("tab\there\x7f\xc3\xa9"), "tab%09here%7f%c3%a9");
    EXPECT_EQ(FormEscape("\x1f~\x7e"), "%1f~~") << "the last control byte and the last plain one";
    EXPECT_EQ(FormEscape("plain-text_1.2~"), "plain-text_1.2~");

    EXPECT_EQ(RemoveDriverText("OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6"), "OpenGL ES 3.2");
    EXPECT_EQ(RemoveDriverText("Mesa 22.3.6 OpenGL ES", "Mesa 22.3.6"), "Mesa 22.3.6 OpenGL ES");
    EXPECT_EQ(RemoveDriverText("XMesa", "Mesa"), "XMesa") << "at position 1";
    EXPECT_EQ(RemoveDriverText("X Mesa", "Mesa"), "X") << "at position 2";
    EXPECT_EQ(RemoveDriverText("OpenGL ES 2.0", ""), "OpenGL ES 2.0");
}

TEST(HardwareStatisticsTest, TheBodyKeepsItsOrderAndTheHashFollowsTheDevice)
{
    HardwareStatistics values;
    values.os = "Linux 6.1";
    values.cpu = "x86_64";
    values.gfxVendor = "A&B";
    values.screenWidth = 640;
    values.screenHeight = 960;
    values.uuid = "abc";
    values.build = "0.0.0";
    const std::string body = FormatHardwareStatistics(values);
    EXPECT_EQ(body.substr(0, 52), "os=Linux+6.1&cpu=x86_64&gfxname=&gfxvendor=A%26B&gfx");
    EXPECT_NE(body.find("&screen=640+x+960&platform=8&flags=0&hash="), std::string::npos);
    EXPECT_NE(body.find("&uuid=abc&model=&velto=4.2.0f4&build=0.0.0"), std::string::npos);
    EXPECT_EQ(body.back(), '0');
    // The MD5 of the fixed text, the identifier, the system, the processor, the renderer, the vendor and the version,
    // worked out apart.
    const std::string hash = HashHardwareStatistics(values);
    EXPECT_EQ(hash, "689e35bc950e3be920d6552e4946ee79");
    EXPECT_NE(body.find("&hash=" + hash + "&"), std::string::npos);

    for (std::string HardwareStatistics::*field :
         {&HardwareStatistics::uuid, &HardwareStatistics::os, &HardwareStatistics::cpu, &HardwareStatistics::gfxName,
          &HardwareStatistics::gfxVendor, &HardwareStatistics::gfxVersion})
    {
        HardwareStatistics changed = values;
        changed.*field += "x";
        EXPECT_NE(HashHardwareStatistics(changed), hash);
    }
    HardwareStatistics otherDriver = values;
    otherDriver.gfxDriver = "Mesa";
    otherDriver.model = "x86_64";
    EXPECT_EQ(HashHardwareStatistics(otherDriver), hash) << "the driver and the model are not hashed";

    // The application's identifier is escaped, the device's is sent as it is.
    values.appId = "a b&c";
    values.uuid = "u v";
    EXPECT_NE(FormatHardwareStatistics(values).find("&appId=a+b%26c&uuid=u v&"), std::string::npos);
}

// What the device says, as the report gathers it: the version without the driver, whole megabytes of video memory,
// and with no build settings loaded, configuration 0 and version 0.0.0.
TEST(HardwareStatisticsTest, GatheringCleansTheVersionAndKnowsNoBuildWithoutSettings)
{
    const TemporaryFolder home;
    setenv("VELTO_HOME", home.Path().c_str(), 1);
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    caps.versionString = "OpenGL ES 2.0 Mesa 9";
    caps.driverLibraryString = "Mesa 9";
    caps.videoMemoryMB = 12.9f;
    const HardwareStatistics values = GatherHardwareStatistics();
    caps = saved;

    EXPECT_EQ(values.gfxVersion, "OpenGL ES 2.0");
    EXPECT_EQ(values.gfxDriver, "Mesa 9");
    EXPECT_EQ(values.vram, 12);
    EXPECT_EQ(values.flags, 0);
    EXPECT_EQ(values.build, "0.0.0");
    EXPECT_FALSE(values.uuid.empty());
}

class HardwareStatisticsSendTest : public BuiltContentTest
{
protected:
    // Starts an interactive player whose settings hold `playerSettings`, with a report host to send to.
    void StartWith(const char* playerSettings)
    {
        setenv("VELTO_HOME", m_Folder.Path("home").c_str(), 1);
        setenv("VELTO_STATISTICS_HOST", "127.0.0.1:9", 1);
        OpenPlayerPreferencesAt(m_Folder.Path("preferences"));
        SetupCommandLine(0, nullptr);
        m_Folder.Write("Content/Settings.yaml",
                       std::string("BuildSettings: { levels: [Scenes/Title] }\nPlayerSettings: ") + playerSettings);
        Build();
        StartPlayer();
    }

    ~HardwareStatisticsSendTest() override { ClosePlayerPreferences(); }
};

// A report goes once, to the configured host: the guard is set as it goes, and holds.
TEST_F(HardwareStatisticsSendTest, AReportGoesOnce)
{
    StartWith("{}");
    WWW* request = nullptr;
    SendHardwareStatistics(request);
    EXPECT_NE(request, nullptr);
    EXPECT_TRUE(GetPreferenceBool("StatsDone", false));
    WWW* again = nullptr;
    SendHardwareStatistics(again);
    EXPECT_EQ(again, nullptr) << "the guard holds";
    ReleaseHardwareStatisticsRequest(request);
    EXPECT_EQ(request, nullptr);
}

TEST_F(HardwareStatisticsSendTest, SettingsThatForbidTheReportSendNothingAndSetNoGuard)
{
    StartWith("{ enableHWStatistics: false }");
    WWW* request = nullptr;
    SendHardwareStatistics(request);
    EXPECT_EQ(request, nullptr);
    EXPECT_FALSE(GetPreferenceBool("StatsDone", false));
}
} // namespace
