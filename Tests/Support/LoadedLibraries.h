// Libraries that the GL driver loads and unloads keep thread-local storage, which the leak checker of the sanitiser
// builds reads at exit. Kept loaded to the end, that storage stays where the checker finds it.
#pragma once

// Keeps every library loaded now loaded until the process ends. Call it once a GL window is open.
void KeepLoadedLibrariesLoaded();
