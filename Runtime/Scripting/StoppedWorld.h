// Work on the main thread while every other thread that the script runtime knows stands still and its collector is
// held. The main thread asks the collector for a collection of the young objects and does the work in the collector's
// pause, after the collection has moved what it moves and before any thread runs again, so nothing on the managed
// heap moves or changes meanwhile. The threads that the engine started are kept out of managed code first, as by
// ScopedStopScriptingThreads, so that none is stopped in the middle of it.
//
// The work holds the collector's lock and every other thread of the runtime is frozen wherever it was, perhaps in the
// middle of an allocation or holding a lock: the work must not run managed code, make managed objects, take memory,
// take a lock or wait for another thread. Reading the heap and the runtime's descriptions of classes and fields into
// memory made ready beforehand is what it is for.
#pragma once

// Hooks the collector's pauses; once, before the runtime starts.
void WatchCollectorPauses();

// Main thread only. Runs `work(data)` with the world stopped and answers true; answers false and runs nothing when
// the runtime did not pause for it (no runtime, or the work would be nested in another).
bool RunWithWorldStopped(void (*work)(void* data), void* data);

template <class Work>
bool RunWithWorldStopped(Work& work)
{
    return RunWithWorldStopped([](void* data) { (*static_cast<Work*>(data))(); }, &work);
}

// Whether this thread is running work with the world stopped.
bool IsWorldStoppedForThisThread();
