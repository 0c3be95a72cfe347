// The graphics device of the player: made after the global managers are loaded, for the OpenGL ES version the
// player settings ask for, on the context that the display made current, together with the pool of temporary render
// textures; destroyed after every object, since textures and meshes give their device resources back as they go.
// Main thread only.
#pragma once

// False, with nothing made, when no context is current.
bool InitializeGfxDevice();
void CleanupGfxDevice();

// The renderer kind for the settings' choice of OpenGL ES version: 0 asks for 1.1, anything else for 2.0.
int GetRendererKindForSettings(int targetGlesGraphics);
