// The floor of the benchmarks that draw the built game's screens through the software GL driver: a hand-written GL
// loop that clears a 607 x 1080 window and covers it with one textured quad, timed in the processor time of the
// calling thread and drawn to its end each frame (glFinish), as a present does.
#pragma once

// The main thread's processor time, in milliseconds.
double ThreadMilliseconds();
// The median milliseconds of such a frame; infinity when no window opened.
double MeasureOneQuadFloorMilliseconds();
