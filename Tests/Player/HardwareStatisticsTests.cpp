#include "Player/HardwareStatistics.h"

#include <gtest/gtest.h>

namespace
{
TEST(HardwareStatisticsTest, FormEscapingAndTheDriverText)
{
    EXPECT_EQ(FormEscape("Mesa & Co 640 x 960"), "Mesa+%26+Co+640+x+960");
    EXPECT_EQ(FormEscape("a@b;c:d<e>f=g?h\"i'j/k\\l!m#n%o+p"),
              "a%40b%3bc%3ad%3ce%3ef%3dg%3fh%22i%27j%2fk%5cl%21m%23n%25o%2bp");
    EXPECT_EQ(FormEscape("tab\there\x7f\xc3\xa9"), "tab%09here%7f%c3%a9");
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
    const std::string hash = HashHardwareStatistics(values);
    EXPECT_EQ(hash.size(), 32u);
    values.uuid = "abd";
    EXPECT_NE(HashHardwareStatistics(values), hash);
}
} // namespace
