// A walk over the managed heap that finds which objects of one class managed code can still reach: from the static
// fields of every class outside the core library that code has used (each class that a generic class makes for its
// type arguments among them), or from one given object, it follows every field that can
// hold a reference, through arrays and structs held in place, and reports each reached object of the filter class
// (or of a subclass) once between resets. Static constructors never run for it. The walks run inside work run by
// RunWithWorldStopped (Scripting/StoppedWorld.h), where nothing they reach moves or changes and the objects they hand
// over stay valid until that work ends. They take no memory there: the state holds all they may use, made and grown
// outside the pause. A walk that meets more than there is room for stops and says so; grow the state and walk again.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class LivenessState
{
public:
    // Reports arrive in batches of at most kReportBatch objects.
    using Callback = void (*)(MonoObject** objects, int count, void* userData);
    static constexpr int kReportBatch = 64;

    // A null filter reports everything reached that was recorded. Room for `expectedCount` objects and more.
    LivenessState(MonoClass* filter, std::size_t expectedCount, Callback callback, void* userData);

    // Lets the statics walk find the classes that code has used, as the runtime lays them out; these include the
    // classes that generic classes make at run time, which no assembly lists. Called once, before the runtime starts.
    static void WatchClassLayouts();

    LivenessState(const LivenessState&) = delete;
    LivenessState& operator=(const LivenessState&) = delete;

    // Both with the world stopped for this thread.
    void FromStatics();
    // The root itself is scanned, not reported.
    void FromRoot(MonoObject* root);

    // Whether a walk since the last reset met more objects or classes than there was room for, so that it stopped
    // and its reports are incomplete.
    bool Overflowed() const { return m_Overflowed; }
    // Doubles the room of whatever ran out, then resets. Not with the world stopped.
    void Grow();
    // Forgets every object found, keeping the room; the next walk reports from scratch.
    void Reset();

    // How often the work stack was drained in the middle of an array; for tests.
    std::size_t GetArrayDrainCount() const { return m_ArrayDrains; }

private:
    void BeginWalk();
    void Mark(MonoObject* object);
    void Drain();
    void Scan(MonoObject* object);
    void ScanArray(MonoArray* array, MonoClass* arrayClass);
    // `base` is where the object's header is, or would be for a struct held in place.
    void ScanFields(const char* base, MonoClass* klass);
    void ScanValue(const char* address, MonoClass* valueClass);
    void ScanStaticsOfClass(MonoClass* klass, MonoVTable* vtable);
    void Report();

    bool HoldsReferences(MonoClass* klass);
    bool PassesFilter(MonoClass* klass) const;
    void SizeTables();

    struct ClassEntry
    {
        MonoClass* klass = nullptr;
        bool holdsReferences = false;
    };

    MonoClass* m_Filter;
    Callback m_Callback;
    void* m_UserData;

    std::size_t m_FirstIndex = 0;
    // Both at most m_Capacity long: every object on the stack is among those found.
    std::size_t m_Capacity;
    std::vector<MonoObject*> m_Found;
    std::vector<MonoObject*> m_Stack;
    // Open addressing, at most half full: twice as many slots as room for objects found.
    std::vector<const MonoObject*> m_Visited;
    std::vector<ClassEntry> m_Classes;
    std::size_t m_ClassCount = 0;
    bool m_Overflowed = false;
    bool m_ClassesOverflowed = false;
    bool m_FoundOverflowed = false;
    std::size_t m_ArrayDrains = 0;
};
