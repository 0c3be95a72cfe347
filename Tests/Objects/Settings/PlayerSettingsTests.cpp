#include "Objects/Settings/PlayerSettings.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Tests/Support/ObjectTest.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Writes a stored form field by field, as the transfers lay it out.
class StoredForm
{
public:
    StoredForm& Bool(bool value)
    {
        m_Bytes.push_back(value ? 1 : 0);
        return *this;
    }

    StoredForm& Int(std::int32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_Bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        return *this;
    }

    StoredForm& Float(float value) { return Int(std::bit_cast<std::int32_t>(value)); }

    StoredForm& String(const std::string& text)
    {
        Int(static_cast<std::int32_t>(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return Align();
    }

    StoredForm& Align()
    {
        m_Bytes.resize((m_Bytes.size() + 3) / 4 * 4);
        return *this;
    }

    const Bytes& GetBytes() const { return m_Bytes; }

private:
    Bytes m_Bytes;
};

// The stored values that the tests vary; the rest are those of a new object.
struct Varied
{
    std::int32_t targetResolution = 0;
    std::int32_t colorSpace = 0;
    // Portrait, upside down, landscape right, landscape left.
    std::array<bool, 4> rotations{true, true, true, true};
    // 4:3, 5:4, 16:10, 16:9, others.
    std::array<bool, 5> aspectRatios{true, true, true, true, true};
};

Bytes StoredOptions(const Varied& varied = {})
{
    StoredForm form;
    form.Bool(false).Align();                               // AndroidProfiler
    form.Int(0).Int(2).Int(1).Int(varied.targetResolution); // orientation, device, GLES graphics, resolution
    form.Int(60).Align();                                   // accelerometer frequency
    form.String("").Align().String("").Align();             // company and product
    form.Int(0).Int(0);                                     // no default cursor: file and path ID
    form.Float(0).Float(0);                                 // cursor hotspot
    form.Int(1024).Int(768).Int(960).Int(600);              // screen sizes, then those for the web
    form.Int(1).Int(varied.colorSpace);                     // rendering path, colour space
    form.Bool(true).Bool(false).Align();                    // multithreaded rendering, DX11
    form.Int(-1).Int(-1).Int(1);                            // activity indicators, resolution dialog
    for (const bool rotates : varied.rotations)
        form.Bool(rotates);
    form.Bool(true).Bool(true).Bool(false).Align(); // OS autorotation, 32-bit colour, 24-bit depth
    // Full screen, native resolution, background, single screen, iPod music, recording, statistics, player log,
    // stripped physics, single instance, resizable, the reserved flag, GPU skinning, then four console flags.
    for (const bool flag : {true, true, false, false, false, false, true, true, false, false, false, false, true, false,
                            false, false, false})
        form.Bool(flag);
    form.Align();
    form.Int(2).Int(0).Bool(false).Align();   // mac full screen, speech database, head orientation
    form.Int(-1).Int(0);                      // Hio2 usage, loading-screen placement
    form.Float(1).Float(1).Float(1).Float(1); // loading-screen background
    form.Int(1000).String("").Align();        // loading-screen period and file
    form.Float(0).Float(0).Float(0).Float(0); // loading-screen rectangle
    for (const bool supported : varied.aspectRatios)
        form.Bool(supported);
    form.Align();
    form.String("com.Company.ProductName").Align();
    return form.GetBytes();
}

class PlayerSettingsTest : public ObjectTest
{
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        m_Settings = CreateObject<PlayerSettings>();
    }

    Bytes Write() const
    {
        dynamic_array<std::uint8_t> buffer;
        WriteObjectToBuffer(*m_Settings, buffer, kNoTransferFlags);
        return {buffer.begin(), buffer.end()};
    }

    PlayerSettings* m_Settings = nullptr;
};

TEST_F(PlayerSettingsTest, ANewObjectStoresEveryDefaultInItsPlace)
{
    EXPECT_EQ(Write(), StoredOptions());

    TypeTree tree;
    BuildTypeTree(*m_Settings, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Version, 2);
    for (const char* field :
         {"defaultScreenOrientation", "targetResolution", "defaultCursor", "cursorHotspot", "defaultScreenWidthWeb",
          "m_RenderingPath", "m_ActiveColorSpace", "allowedAutorotateToPortraitUpsideDown", "use24BitDepthBuffer",
          "runInBackground", "Override IPod Music", "Prepare IOS For Recording", "enableHWStatistics", "gpuSkinning",
          "m_SupportedAspectRatios.16:10", "m_SupportedAspectRatios.Others", "iPhoneBundleIdentifier"})
        EXPECT_NE(FindTypeTreeNodeByPath(tree, field), nullptr) << field;
    const TypeTree* cursor = FindTypeTreeNodeByPath(tree, "defaultCursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetType(), "PPtr<Texture2D>");
}

// Two old resolution numbers are renumbered as they are read; any other stays. A colour space below gamma is gamma.
TEST_F(PlayerSettingsTest, OldResolutionNumbersAreRenumberedAndTheColourSpaceKeptInRange)
{
    for (const auto& [stored, current] : {std::pair{1, 6}, {2, 0}, {3, 3}, {6, 6}})
    {
        ASSERT_TRUE(ReadObjectFromBuffer(*m_Settings, StoredOptions({.targetResolution = stored, .colorSpace = -2}),
                                         kNoTransferFlags));
        m_Settings->CheckConsistency();
        EXPECT_EQ(m_Settings->GetOptions().targetResolution, current) << stored;
        EXPECT_EQ(m_Settings->GetOptions().activeColorSpace, ColorSpace::Gamma) << stored;
    }
}

TEST_F(PlayerSettingsTest, EachOrientationAndAspectRatioHasItsOwnFlag)
{
    ASSERT_TRUE(ReadObjectFromBuffer(
        *m_Settings,
        StoredOptions({.rotations = {true, true, true, false}, .aspectRatios = {false, true, true, false, true}}),
        kNoTransferFlags));

    EXPECT_TRUE(m_Settings->GetAutoRotationAllowed(AutoRotation::Portrait));
    EXPECT_TRUE(m_Settings->GetAutoRotationAllowed(AutoRotation::PortraitUpsideDown));
    EXPECT_TRUE(m_Settings->GetAutoRotationAllowed(AutoRotation::LandscapeRight));
    EXPECT_FALSE(m_Settings->GetAutoRotationAllowed(AutoRotation::LandscapeLeft));
    const AspectRatios& ratios = m_Settings->GetOptions().supportedAspectRatios;
    EXPECT_EQ(
        (std::array{ratios.fourToThree, ratios.fiveToFour, ratios.sixteenToTen, ratios.sixteenToNine, ratios.others}),
        (std::array{false, true, true, false, true}));
}

// Until a device decides, the stored colour space is the active one where linear rendering is supported.
TEST_F(PlayerSettingsTest, TheStoredColourSpaceIsTakenWhereTheDeviceSupportsIt)
{
    ASSERT_TRUE(ReadObjectFromBuffer(*m_Settings, StoredOptions({.colorSpace = 1}), kNoTransferFlags));
    const ColorSpace active = GetActiveGraphicsSetting();
    const bool supported = IsLinearColorSpaceSupported();
    for (const auto& [isSupported, expected] : {std::pair{true, ColorSpace::Linear}, {false, ColorSpace::Gamma}})
    {
        SetLinearColorSpaceSupported(isSupported);
        SetActiveGraphicsSetting(ColorSpace::Unknown);
        m_Settings->OnLoaded(LoadMode::FromFile);
        EXPECT_EQ(GetActiveGraphicsSetting(), expected) << isSupported;
        EXPECT_EQ(m_Settings->GetActiveColorSpace(), expected) << isSupported;
    }
    SetLinearColorSpaceSupported(supported);
    SetActiveGraphicsSetting(active);
}
} // namespace
