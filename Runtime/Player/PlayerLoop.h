// One frame of the engine: time, loading, the fixed steps, the script updates and the delayed calls, in a fixed order
// that the subsystems rely on. Every per-frame service is called at its place and returns at once when it has nothing
// to do. Main thread only.
#pragma once

// What a host of the loop has called twice a frame: after the renderers' queued updates, and after the engine's own
// update pass.
class PlayerLoopHook
{
public:
    virtual ~PlayerLoopHook() = default;
    virtual void Step() = 0;
};

// A frame that is asked for while one runs is refused with an error. Batch mode leaves out the cursor and the
// cameras; without rendering, every step that renders or prepares to is left out. The player runs it with neither.
void PlayerLoop(bool batchMode = false, bool performRendering = true, PlayerLoopHook* hook = nullptr);
