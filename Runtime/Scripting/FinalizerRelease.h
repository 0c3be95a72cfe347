// What a managed finalizer frees. Finalizers run on the runtime's own thread at any moment once nothing refers to
// their object, and that may be while the main thread is still inside an internal call that read the same native
// memory: the caller's reference is dead as soon as the call began, and a collection inside the call (an allocation
// of its result) can finalize the object. So a finalizer frees nothing itself: it clears its object's pointer and
// hands the release over, and the main thread runs what was handed over where no internal call is running, at the
// end of each frame and once the script runtime has stopped.
//
//     void AnimationCurve_Cleanup(MonoObject* self)
//     {
//         DeleteAfterFinalizer(GetCurve(self));
//         SetNativePointerOfField(self, kAnimationCurvePointerField, nullptr);
//     }
#pragma once

#include <cstddef>

using FinalizerRelease = void (*)(void* pointer);

// Any thread. `release` (pointer) runs once, on the main thread, at the next RunFinalizerReleases; nothing for a null
// pointer.
void ReleaseAfterFinalizer(FinalizerRelease release, void* pointer);

template <class T>
void DeleteAfterFinalizer(T* pointer)
{
    ReleaseAfterFinalizer(
        +[](void* object) { delete static_cast<T*>(object); }, pointer);
}

// Runs what was handed over, in order, and what those releases hand over in turn. Main thread, where no internal call
// is running: the end of the player loop, and after the runtime has stopped.
void RunFinalizerReleases();

// The releases waiting for RunFinalizerReleases. Any thread.
std::size_t CountFinalizerReleases();
