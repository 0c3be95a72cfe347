// What the cameras hear of the displays: when a screen goes, the cameras that drew into its buffers lose that
// target before the buffers are released. The player installs this as the display manager's disconnect listener.
#pragma once

class DisplayConnection;

// Every camera whose target colour or depth buffer is one of the display's goes back to having no target.
void ReleaseCamerasOfDisplay(DisplayConnection& display);
