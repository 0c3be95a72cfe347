// The main screen's part of graphics start-up: the rendering size the player settings choose for the screen, the
// screen manager laid out for it, and the first build of the main surface once the engine's graphics exist. Main
// thread only.
#pragma once

#include "Platform/PlatformDevice.h"

// The rendering size for the player setting `targetResolution` on a screen of `screen` pixels: a share of the screen
// for 3 and 4 (by the device generation), fixed sizes for 5 to 7, the screen's own otherwise.
DisplaySize ChooseRenderingSize(int targetResolution, int deviceGeneration, DisplaySize screen);

// Chooses the rendering size, gives the screen manager its native size and the display manager the buffer formats,
// and hands the display list to the scripts' side once they can hear it. False when there is no main screen.
bool InitGLESContext();
// Reads the context's capabilities, marks the graphics as up, builds the main surface at the screen manager's size,
// lets screenshots be taken from it, and binds its main target.
bool InitGLESSurface();

// The multisample count the main surface is built with: `fallback` until the first level runs, then the current
// quality level's anti-aliasing (the fallback when it is negative), at most 4.
int GetAntiAliasingSamples(int fallback);
void SetEngineStarted(bool isStarted);
// Waits for the GPU to finish what it was given, once the graphics device exists.
void FinishGpuWork();
bool IsEngineStarted();
