// What the managed requests still hold when the script runtime has stopped.
#pragma once

// The references of managed requests that were never finalized. After the runtime has stopped, main thread only.
void ReleaseUnfinalizedWebRequests();
