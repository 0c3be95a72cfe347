// What the window shows from launch until the first level runs: the launch image of the game's folder over the
// splash colour, chosen for the device and its orientation, and, when a style is given, a loading indicator at its
// centre. It is drawn straight into the main window, before the rendering surface exists. Hiding is idempotent.
// Main thread only.
#pragma once

#include "Platform/ScreenManager.h"

#include <string>

// Which orientations the game lists as supported.
struct SupportedOrientations
{
    bool portrait = true;
    bool portraitUpsideDown = true;
    bool landscapeRight = true;
    bool landscapeLeft = true;

    // More than one is listed.
    bool IsAutorotating() const;
};

// The launch image's file name: on a tablet "Default-Portrait" or "Default-Landscape" for the orientation (the
// portrait one when landscape is not listed), on a phone "Default", "-568h" for a screen 568 points high; "@2x" when
// the screen has more than one pixel a point; then ".png".
std::string ChooseLaunchImageName(bool isTablet, const SupportedOrientations& supported, ScreenOrientation orientation,
                                  float scale, int screenPointHeight);

// Shows the launch image found in `folder` (the splash colour alone when there is none) in the main window.
void ShowSplashScreen(const std::string& folder);
void HideSplashScreen();
// A negative style shows none; so does a second call while one is shown.
void ShowActivityIndicator(int style);
void HideActivityIndicator();
