// Starts the engine in two halves, around the creation of the graphics device. The runtime initialisers have run and
// the classes are listed before the first. Main thread only.
#pragma once

bool InitializeEngineNoGraphics();

// Needs the persistent manager. Does its work once for each InitializeEngineNoGraphics.
bool InitializeEngineGraphics();
