// One frame of the engine: time, loading, the fixed steps, the script updates and the delayed calls, in a fixed order
// that the subsystems rely on. Every per-frame service is called at its place and returns at once when it has nothing
// to do. Main thread only.
#pragma once

// A frame that is asked for while one runs is refused with an error.
void PlayerLoop();
