/*
 * Moves the options in and out of stored data, repairs values that are out of range, and settles
 * which colour space is in force. Reading and writing share PlayerSettings::Transfer, so its order
 * of calls is the binary layout. CheckConsistency has to run before OnLoaded, because OnLoaded can
 * pass the stored colour space on to the active graphics setting, and GetActiveColorSpace answers
 * from that setting afterwards. The setting lives outside the object, so it is shared state that
 * outlasts a reload.
 */
#include "Objects/Settings/PlayerSettings.h"

#include "Core/Log/Log.h"
#include "Objects/Managers/CursorRecord.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/TransferNameConversions.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>

namespace
{
constexpr int kLastRenderingPath = 2;

// Two of the resolution choices have been given other numbers.
int ToCurrentTargetResolution(int stored)
{
    // Neither result is itself a key, so running a value through twice does no harm: 1 becomes 6,
    // and 6 stays 6.
    constexpr std::pair<int, int> kRenumbered[] = {{1, 6}, {2, 0}};
    // The search compares the first of each pair; a number that is not listed ends at std::end and
    // is passed through as it is.
    const auto* found = std::ranges::find(kRenumbered, stored, &std::pair<int, int>::first);
    return found != std::end(kRenumbered) ? found->second : stored;
}
} // namespace

PlayerSettings* GetPlayerSettings()
{
    return GetManagerSlot<PlayerSettings>(ManagerSlot::PlayerSettings);
}

// The names are the stored keys, colons included, and have to stay as spelled. The closing Align
// pads after the five flags, so whoever walks this struct needs no Align of its own behind it.
template <class TransferFunction>
void AspectRatios::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(fourToThree, "4:3");
    transfer.Transfer(fiveToFour, "5:4");
    transfer.Transfer(sixteenToTen, "16:10");
    transfer.Transfer(sixteenToNine, "16:9");
    transfer.Transfer(others, "Others");
    transfer.Align();
}

// The binary transfers store no names, so position alone tells the fields apart. Swapping two
// calls, or dropping an Align, makes existing data land in the wrong fields. A new field needs the
// same place in the data that is read.
template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Options.androidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.Transfer(m_Options.defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(m_Options.targetDevice, "targetDevice");
    transfer.Transfer(m_Options.targetGlesGraphics, "targetGlesGraphics");
    transfer.Transfer(m_Options.targetResolution, "targetResolution");
    // Runs after the field was walked, whichever the direction, and so also after a write. That is
    // harmless, since a value renumbered at reading is not changed again.
    m_Options.targetResolution = ToCurrentTargetResolution(m_Options.targetResolution);
    transfer.Transfer(m_Options.accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(m_Options.companyName, "companyName");
    transfer.Transfer(m_Options.productName, "productName");
    // The member is a PPtr<Object>, but the transfer is told PPtr<Texture2D>, so the stored type
    // name does not follow the C++ type.
    transfer.TransferWithTypeName(m_Options.defaultCursor, "defaultCursor", "PPtr<Texture2D>");
    transfer.Transfer(m_Options.cursorHotspot, "cursorHotspot");
    transfer.Transfer(m_Options.defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(m_Options.defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(m_Options.defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(m_Options.defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_Options.renderingPath, "m_RenderingPath");
    transfer.Transfer(m_Options.activeColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_Options.multithreadedRendering, "m_MTRendering");
    transfer.Transfer(m_Options.useDX11, "m_UseDX11");
    transfer.Align();
    transfer.Transfer(m_Options.iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(m_Options.androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(m_Options.displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(m_Options.allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(m_Options.allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(m_Options.allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(m_Options.allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(m_Options.useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(m_Options.use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(m_Options.use24BitDepthBuffer, "use24BitDepthBuffer");
    // Pads after seven flags, so that the next run of flags starts on a fresh boundary.
    transfer.Align();
    transfer.Transfer(m_Options.defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(m_Options.defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(m_Options.runInBackground, "runInBackground");
    transfer.Transfer(m_Options.captureSingleScreen, "captureSingleScreen");
    // Stored names follow no single pattern: some have spaces, others an m_ prefix. A transfer
    // that matches by name needs them letter for letter.
    transfer.Transfer(m_Options.overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(m_Options.prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(m_Options.enableHWStatistics, "enableHWStatistics");
    transfer.Transfer(m_Options.usePlayerLog, "usePlayerLog");
    transfer.Transfer(m_Options.stripPhysics, "stripPhysics");
    transfer.Transfer(m_Options.forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(m_Options.resizableWindow, "resizableWindow");
    transfer.Transfer(m_Options.reservedFlag, "reservedFlag");
    transfer.Transfer(m_Options.gpuSkinning, "gpuSkinning");
    transfer.Transfer(m_Options.xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(m_Options.xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(m_Options.xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(m_Options.xboxEnableFitness, "xboxEnableFitness");
    // One Align closes the whole run of seventeen flags that began with defaultIsFullScreen; there
    // is no padding between them.
    transfer.Align();
    transfer.Transfer(m_Options.macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(m_Options.xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(m_Options.xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Align();
    transfer.Transfer(m_Options.wiiHio2Usage, "wiiHio2Usage");
    transfer.Transfer(m_Options.wiiLoadingScreenRectPlacement, "wiiLoadingScreenRectPlacement");
    transfer.Transfer(m_Options.wiiLoadingScreenBackground, "wiiLoadingScreenBackground");
    transfer.Transfer(m_Options.wiiLoadingScreenPeriod, "wiiLoadingScreenPeriod");
    transfer.Transfer(m_Options.wiiLoadingScreenFileName, "wiiLoadingScreenFileName");
    transfer.Transfer(m_Options.wiiLoadingScreenRect, "wiiLoadingScreenRect");
    transfer.Transfer(m_Options.supportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(m_Options.iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
}

// The Transfer template is defined in this source file, so it has to be instantiated here for
// other sources to link against it.
INSTANTIATE_OBJECT_TRANSFER(PlayerSettings);

void PlayerSettings::InitializeClass()
{
    // The second argument is the name found in data, the third the one Transfer asks for. If the
    // name in Transfer changes, this has to change with it.
    TransferNameConversions::Get().RegisterFieldRename(kClassName, "defaultWebScreenWidth", "defaultScreenWidthWeb");
    TransferNameConversions::Get().RegisterFieldRename(kClassName, "defaultWebScreenHeight", "defaultScreenHeightWeb");
}

// Being static, it finds the instance through its manager slot; with an empty slot the cursor is
// left alone.
void PlayerSettings::PostInitializeClass()
{
    if (const PlayerSettings* settings = GetPlayerSettings())
    {
        const PlayerOptions& options = settings->m_Options;
        SetDefaultCursor(options.defaultCursor.Get(), options.cursorHotspot.x, options.cursorHotspot.y);
    }
}

void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored -1 becomes 0 and a 7 becomes 2.
    m_Options.renderingPath = std::clamp(m_Options.renderingPath, 0, kLastRenderingPath);
    // Enum values compare by their numbers, so one outside Gamma to Linear moves to the nearer
    // end.
    m_Options.activeColorSpace = std::clamp(m_Options.activeColorSpace, ColorSpace::Gamma, ColorSpace::Linear);
}

// Settles the colour space at load if nothing has done so yet. One that is already set stays, even
// when the options just loaded ask for another.
void PlayerSettings::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    if (GetActiveGraphicsSetting() == ColorSpace::Unknown)
        SetActiveGraphicsSetting(GetActiveColorSpace());
}

// Although const, the first call can write the shared setting, and later calls answer from it.
// With Linear stored but not supported, the first call settles Gamma and the next answers Gamma
// without asking for support again. Calling this before the options are read would settle the
// default, Gamma.
ColorSpace PlayerSettings::GetActiveColorSpace() const
{
    if (const ColorSpace active = GetActiveGraphicsSetting(); active != ColorSpace::Unknown)
        return active;
    const ColorSpace chosen = IsLinearColorSpaceSupported() ? m_Options.activeColorSpace : ColorSpace::Gamma;
    SetActiveGraphicsSetting(chosen);
    return chosen;
}

bool PlayerSettings::GetAutoRotationAllowed(AutoRotation orientation) const
{
    // There is no default case, so a compiler can warn when an enumerator is added without a flag.
    switch (orientation)
    {
    case AutoRotation::Portrait:
        return m_Options.allowedAutorotateToPortrait;
    case AutoRotation::PortraitUpsideDown:
        return m_Options.allowedAutorotateToPortraitUpsideDown;
    case AutoRotation::LandscapeRight:
        return m_Options.allowedAutorotateToLandscapeRight;
    case AutoRotation::LandscapeLeft:
        return m_Options.allowedAutorotateToLandscapeLeft;
    }
    // Reached by a number cast to the enum that names no enumerator, such as 4; rotation is then
    // refused.
    LogError("orientation out of range");
    return false;
}
