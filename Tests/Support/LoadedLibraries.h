// Libraries that the GL driver loads and unloads keep thread-local storage and allocations, which the leak checker
// of the sanitiser builds reads at exit: kept loaded to the end, they stay where the checker finds them and its
// suppressions can name them.
#pragma once

// Marks every library loaded so far never to be unloaded.
void KeepLoadedLibrariesLoaded();
