// The options that were chosen when the game was built: names, screen and orientation, buffer formats, and those of
// other platforms, which are only kept. Main thread only.
#pragma once

#include "Core/ColorSpace.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Rectf.h"
#include "Core/Math/Vector2f.h"
#include "Objects/Managers/GlobalGameManager.h"
#include "Objects/PPtr.h"

#include <string>

// Walked as a nested struct inside PlayerOptions. A new object starts with each flag true, so no
// ratio is ruled out until data says so.
struct AspectRatios
{
    bool fourToThree = true;
    bool fiveToFour = true;
    bool sixteenToTen = true;
    bool sixteenToNine = true;
    bool others = true;

    static constexpr const char* GetTypeString() { return "AspectRatios"; }

    // Defined in the source file, so it can be used only by code there or with transfers
    // instantiated there; PlayerSettings::Transfer is what calls it.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The fields stand in the order PlayerSettings::Transfer walks them, but they are transferred one
// by one. Moving a member here leaves the data format alone; moving its call in Transfer changes
// it.
struct PlayerOptions
{
    bool androidProfiler = false;

    int defaultScreenOrientation = 0;
    int targetDevice = 2;
    int targetGlesGraphics = 1;
    // In the current numbering once Transfer has run: a stored 1 is held as 6, a stored 2 as 0.
    int targetResolution = 0;
    int accelerometerFrequency = 60;

    std::string companyName;
    std::string productName;
    PPtr<Object> defaultCursor;
    // Handed over together with defaultCursor in PostInitializeClass.
    Vector2f cursorHotspot{0.0f, 0.0f};
    int defaultScreenWidth = 1024;
    int defaultScreenHeight = 768;
    // This and the height below are also accepted under the names that InitializeClass registers.
    int defaultScreenWidthWeb = 960;
    int defaultScreenHeightWeb = 600;
    // Within 0 to 2 once CheckConsistency has run.
    int renderingPath = 1;
    // The space asked for, not the one in force; renderers should ask GetActiveColorSpace, which
    // may answer Gamma where this says Linear.
    ColorSpace activeColorSpace = ColorSpace::Gamma;
    bool multithreadedRendering = true;
    bool useDX11 = false;

    int iosShowActivityIndicatorOnLoading = -1;
    int androidShowActivityIndicatorOnLoading = -1;
    int displayResolutionDialog = 1;
    // These four answer GetAutoRotationAllowed, one for each orientation.
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = false;

    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    // Has its own byte in the stored run of flags, between resizableWindow and gpuSkinning;
    // without it the flags after it would be read one byte early.
    bool reservedFlag = false;
    bool gpuSkinning = true;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;

    int macFullscreenMode = 2;
    std::uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;

    int wiiHio2Usage = -1;
    int wiiLoadingScreenRectPlacement = 0;
    ColorRGBAf wiiLoadingScreenBackground{1.0f, 1.0f, 1.0f, 1.0f};
    int wiiLoadingScreenPeriod = 1000;
    std::string wiiLoadingScreenFileName;
    Rectf wiiLoadingScreenRect{};
    AspectRatios supportedAspectRatios;
    std::string iPhoneBundleIdentifier = "com.Company.ProductName";

    // Not stored. Empty unless a host sets them.
    std::string absoluteURL;
    std::string srcValue;
};

enum class AutoRotation
{
    Portrait = 0,
    PortraitUpsideDown = 1,
    LandscapeRight = 2,
    LandscapeLeft = 3,
};

class PlayerSettings final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(PlayerSettings, GlobalGameManager)

public:
    using GlobalGameManager::GlobalGameManager;

    // Needs no instance, as it registers names only. PostInitializeClass below has an effect only
    // once the manager slot is filled.
    static void InitializeClass();
    static void PostInitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override;
    void OnLoaded(LoadMode mode) override;

    // Refers to the live options, so a holder of the reference sees a later SetRunInBackground or
    // reload.
    const PlayerOptions& GetOptions() const { return m_Options; }
    // Changes the object in memory; reading it from data again replaces the value.
    void SetRunInBackground(bool run) { m_Options.runInBackground = run; }
    bool GetAutoRotationAllowed(AutoRotation orientation) const;

    // The colour space rendering works in: the one the device start chose, else the chosen one where the device
    // supports it (gamma where not), which then stays.
    ColorSpace GetActiveColorSpace() const;

private:
    PlayerOptions m_Options;
};

// Null until the global managers are loaded.
PlayerSettings* GetPlayerSettings();
