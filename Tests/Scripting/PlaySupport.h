// What the runner does for the test assembly's Play between tests. Main thread only.
#pragma once

// Stops a log capture that a test began.
void EndPlayLogCapture();
