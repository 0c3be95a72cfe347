// The offscreen video driver held for the whole test program, for tests that open windows with real GL: the GL
// libraries then stay loaded until the program ends, so the leak checker of the sanitiser builds can tell their own
// allocations, which they keep until exit, from the engine's.
#pragma once

// Starts the video subsystem on the offscreen driver once; later calls do nothing.
void HoldOffscreenVideo();
