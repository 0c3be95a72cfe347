// A walk over the managed heap that finds which objects of one class managed code can still reach: from the static
// fields of every class outside the core library that code has used (each class that a generic class makes for its
// type arguments among them), or from one given object, it follows every field that can
// hold a reference, through arrays and structs held in place, and reports each reached object of the filter class
// (or of a subclass) once for the whole life of the state. Static constructors never run for it. A state lives inside
// work run by RunWithWorldStopped (Scripting/StoppedWorld.h): nothing the walk reaches moves or changes while it
// lives, and the objects it hands over are valid until that work ends.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class LivenessState
{
public:
    // Reports arrive in batches of at most kReportBatch objects.
    using Callback = void (*)(MonoObject** objects, int count, void* userData);
    static constexpr int kReportBatch = 64;

    // A null filter reports everything reached that was recorded. Only with the world stopped for this thread.
    LivenessState(MonoClass* filter, std::size_t expectedCount, Callback callback, void* userData);

    // Lets the statics walk find the classes that code has used, as the runtime lays them out; these include the
    // classes that generic classes make at run time, which no assembly lists. Called once, before the runtime starts.
    static void WatchClassLayouts();

    LivenessState(const LivenessState&) = delete;
    LivenessState& operator=(const LivenessState&) = delete;

    void FromStatics();
    // The root itself is scanned, not reported.
    void FromRoot(MonoObject* root);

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

    MonoClass* m_Filter;
    Callback m_Callback;
    void* m_UserData;

    std::size_t m_FirstIndex = 0;
    std::vector<MonoObject*> m_Found;
    std::vector<MonoObject*> m_Stack;
    std::unordered_set<const MonoObject*> m_Visited;
    std::unordered_map<MonoClass*, bool> m_HoldsReferences;
    std::size_t m_ArrayDrains = 0;
};
