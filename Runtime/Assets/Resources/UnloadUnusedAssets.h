// Frees every asset that nothing alive refers to, then closes the files that are no longer needed. The roots are the
// scene, the managers, open bundles and objects marked DontSave. Main thread only.
#pragma once

void UnloadUnusedAssets();
