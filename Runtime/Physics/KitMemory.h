// Routes every allocation of the simulation to the engine heap, under the physics label. Installed once, before the
// simulation makes anything.
#pragma once

void InstallKitAllocator();
