// Once a frame, before the player loop: the fingers of the touch table become the input manager's mouse, and the
// mouse's GUI events go to the GUI manager's queue. Main thread only.
#pragma once

void EmulateMouseFromTouches();
// Forgets the fingers and buttons of earlier frames, as after a restart of the player.
void ResetMouseEmulation();
