// Up to ten arguments of one managed call, in the form the runtime takes them. Values are copied in; managed
// references are held only for the length of the call, on the stack, where the collector sees them. A stack object.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <array>
#include <cstdint>
#include <string_view>

class ScriptingArguments
{
public:
    static constexpr int kMaxArguments = 10;

    enum class Kind
    {
        Boolean = 0,
        Int = 1,
        Float = 2,
        String = 3,
        Object = 4,
        Array = 6,
        Record = 7,
    };

    ScriptingArguments() = default;
    ScriptingArguments(const ScriptingArguments&) = delete;
    ScriptingArguments& operator=(const ScriptingArguments&) = delete;

    // An eleventh argument is refused with an error, and the call then fails its check.
    void AddBoolean(bool value);
    void AddInt(int value);
    void AddFloat(float value);
    // Invalid UTF-8 becomes the empty string.
    void AddString(std::string_view text);
    void AddObject(MonoObject* object);
    void AddArray(MonoArray* array);
    // A value-type parameter, passed from its box, which the caller keeps alive for the call.
    void AddRecord(MonoObject* boxed);

    int GetCount() const { return m_Count; }
    Kind GetKind(int index) const { return m_Kinds[index]; }
    void* GetPointer(int index) const { return m_Pointers[index]; }
    // What the runtime receives.
    void** GetPointers() { return m_Pointers.data(); }
    // Leaves out the arguments from `count` on.
    void Truncate(int count);
    bool IsOverfull() const { return m_IsOverfull; }

private:
    bool Reserve();
    void AddReference(void* reference, Kind kind);

    std::array<std::uint64_t, kMaxArguments> m_Values{};
    std::array<void*, kMaxArguments> m_Pointers{};
    std::array<Kind, kMaxArguments> m_Kinds{};
    int m_Count = 0;
    bool m_IsOverfull = false;
};
