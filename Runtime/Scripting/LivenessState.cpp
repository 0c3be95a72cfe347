#include "Scripting/LivenessState.h"

#include "Core/Threads/Thread.h"
#include "Scripting/ScriptingWrapper.h"
#include "Scripting/StaticFieldData.h"
#include "Scripting/StoppedWorld.h"

#include <mono/metadata/attrdefs.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/profiler.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr std::size_t kMinimumCapacity = 1000;
constexpr std::size_t kFirstClassSlots = 4096;
constexpr std::size_t kArrayDrainInterval = 64;

enum class FieldKind
{
    None,
    Reference,
    Value,
};

bool IsStaticOrLiteral(MonoClassField* field)
{
    return (mono_field_get_flags(field) & (MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_LITERAL)) != 0;
}

// What a field of this type holds, as far as the walk cares: strings lead nowhere, enums and numbers are no
// references. `valueClass` receives the class of a struct held in place.
FieldKind ClassifyType(MonoType* type, MonoClass*& valueClass)
{
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_CLASS:
    case MONO_TYPE_OBJECT:
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_ARRAY:
        return FieldKind::Reference;
    case MONO_TYPE_GENERICINST:
        // Asked first, so that the class is looked up only for a struct, which was made with the class that holds it:
        // making a class of a generic type now would take the runtime's loader lock in the pause.
        if (!mono_type_generic_inst_is_valuetype(type))
            return FieldKind::Reference;
        [[fallthrough]];
    case MONO_TYPE_VALUETYPE: {
        MonoClass* klass = mono_class_from_mono_type(type);
        if (klass == nullptr)
            return FieldKind::None;
        if (!mono_class_is_valuetype(klass))
            return FieldKind::Reference;
        if (mono_class_is_enum(klass))
            return FieldKind::None;
        valueClass = klass;
        return FieldKind::Value;
    }
    default:
        return FieldKind::None;
    }
}

std::size_t SlotOf(const void* pointer, std::size_t mask)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(pointer);
    return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ULL >> 20) & mask;
}

std::size_t PowerOfTwoAtLeast(std::size_t count)
{
    std::size_t size = 1;
    while (size < count)
        size *= 2;
    return size;
}

void StopUnlessTheWorldIsStopped(const char* what)
{
    if (!IsWorldStoppedForThisThread())
        Thread::StopAtThreadRule(what, "outside work run with the world stopped");
}

MonoObject* ReadReference(const char* address)
{
    MonoObject* value = nullptr;
    std::memcpy(&value, address, sizeof(value));
    return value;
}

// The run-time table of every class outside the core library that code has used, in the order they were made: only
// such a class has static fields to walk. The classes that generic classes make for their type arguments are among
// them, though no assembly lists them. The runtime makes tables on any thread, and the walk reads the list with every
// other thread frozen wherever it was, so it takes no lock: an entry is claimed by its index, then filled; a chunk is
// published whole. An index claimed but not yet filled when the world stopped is skipped by that walk: its table was
// being made at that instant.
constexpr std::size_t kClassChunkSize = 4096;
constexpr std::size_t kClassChunkCount = 1024;
using ClassChunk = std::array<std::atomic<MonoVTable*>, kClassChunkSize>;
std::array<std::atomic<ClassChunk*>, kClassChunkCount> s_LaidOutClasses{};
std::atomic<std::size_t> s_LaidOutClassCount = 0;

ClassChunk* ChunkFor(std::size_t index)
{
    std::atomic<ClassChunk*>& slot = s_LaidOutClasses[index / kClassChunkSize];
    ClassChunk* chunk = slot.load(std::memory_order_acquire);
    if (chunk != nullptr)
        return chunk;
    // From the C library: the runtime's threads call in with its own locks held. Zeroed, so every entry starts null.
    auto* made = static_cast<ClassChunk*>(std::calloc(1, sizeof(ClassChunk)));
    if (made == nullptr)
        return nullptr;
    if (slot.compare_exchange_strong(chunk, made, std::memory_order_acq_rel))
        return made;
    std::free(made);
    return chunk;
}

bool IsOfCoreLibrary(MonoClass* klass)
{
    MonoImage* corlib = mono_get_corlib();
    return corlib == nullptr || mono_class_get_image(klass) == corlib;
}

void OnVTableLoaded(MonoProfiler* /*profiler*/, MonoVTable* vtable)
{
    if (IsOfCoreLibrary(mono_vtable_class(vtable)))
        return;
    const std::size_t index = s_LaidOutClassCount.fetch_add(1, std::memory_order_acq_rel);
    if (index >= kClassChunkSize * kClassChunkCount)
        return;
    if (ClassChunk* chunk = ChunkFor(index))
        (*chunk)[index % kClassChunkSize].store(vtable, std::memory_order_release);
}
} // namespace

void LivenessState::WatchClassLayouts()
{
    static const MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    mono_profiler_set_vtable_loaded_callback(profiler, OnVTableLoaded);
}

LivenessState::LivenessState(MonoClass* filter, std::size_t expectedCount, Callback callback, void* userData)
    : m_Filter(filter), m_Callback(callback), m_UserData(userData),
      m_Capacity(std::max(expectedCount, kMinimumCapacity) * 4), m_Classes(kFirstClassSlots)
{
    SizeTables();
}

void LivenessState::SizeTables()
{
    m_Found.clear();
    m_Found.reserve(m_Capacity);
    m_Stack.clear();
    m_Stack.reserve(m_Capacity);
    m_Visited.assign(PowerOfTwoAtLeast(m_Capacity * 2), nullptr);
}

void LivenessState::Reset()
{
    m_FirstIndex = 0;
    m_Found.clear();
    m_Stack.clear();
    std::fill(m_Visited.begin(), m_Visited.end(), nullptr);
    m_Overflowed = false;
    m_FoundOverflowed = false;
    m_ClassesOverflowed = false;
}

void LivenessState::Grow()
{
    if (IsWorldStoppedForThisThread())
        Thread::StopAtThreadRule("LivenessState::Grow", "with the world stopped");
    if (m_FoundOverflowed)
        m_Capacity *= 2;
    // The answers are made again: one that overflowed in the middle may be wrong.
    m_Classes.assign(m_ClassesOverflowed ? m_Classes.size() * 2 : m_Classes.size(), ClassEntry{});
    m_ClassCount = 0;
    SizeTables();
    Reset();
}

void LivenessState::BeginWalk()
{
    m_FirstIndex = m_Found.size();
    m_Stack.clear();
}

bool LivenessState::PassesFilter(MonoClass* klass) const
{
    return m_Filter == nullptr || klass == m_Filter || mono_class_is_subclass_of(klass, m_Filter, false);
}

bool LivenessState::HoldsReferences(MonoClass* klass)
{
    const std::size_t mask = m_Classes.size() - 1;
    std::size_t index = SlotOf(klass, mask);
    for (; m_Classes[index].klass != nullptr; index = (index + 1) & mask)
    {
        if (m_Classes[index].klass == klass)
            return m_Classes[index].holdsReferences;
    }
    if ((m_ClassCount + 1) * 2 > m_Classes.size())
    {
        m_ClassesOverflowed = true;
        m_Overflowed = true;
        return false;
    }
    // A struct cannot hold itself, so the recursion ends; the entry guards against cycles through classes. The
    // table is never rehashed in the pause, so the entry stays where it is.
    m_Classes[index] = ClassEntry{klass, true};
    ++m_ClassCount;
    bool holds = false;
    if (mono_class_get_rank(klass) > 0)
    {
        MonoClass* element = mono_class_get_element_class(klass);
        holds = !mono_class_is_valuetype(element) || HoldsReferences(element);
    }
    for (MonoClass* current = klass; current != nullptr && !holds; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            if (IsStaticOrLiteral(field))
                continue;
            MonoClass* valueClass = nullptr;
            const FieldKind kind = ClassifyType(mono_field_get_type(field), valueClass);
            if (kind == FieldKind::Reference || (kind == FieldKind::Value && HoldsReferences(valueClass)))
            {
                holds = true;
                break;
            }
        }
    }
    m_Classes[index].holdsReferences = holds;
    return holds;
}

void LivenessState::Mark(MonoObject* object)
{
    if (object == nullptr || m_Overflowed)
        return;
    const std::size_t mask = m_Visited.size() - 1;
    std::size_t slot = SlotOf(object, mask);
    for (; m_Visited[slot] != nullptr; slot = (slot + 1) & mask)
    {
        if (m_Visited[slot] == object)
            return;
    }
    MonoClass* klass = mono_object_get_class(object);
    const bool holdsReferences = klass != mono_get_string_class() && HoldsReferences(klass);
    if (m_Overflowed || (!holdsReferences && !PassesFilter(klass)))
        return;
    // The table has twice the slots of the room for found objects, so it always has a free one.
    if (m_Found.size() == m_Capacity)
    {
        m_FoundOverflowed = true;
        m_Overflowed = true;
        return;
    }
    m_Visited[slot] = object;
    m_Found.push_back(object);
    if (holdsReferences)
        m_Stack.push_back(object);
}

void LivenessState::Drain()
{
    while (!m_Stack.empty() && !m_Overflowed)
    {
        MonoObject* object = m_Stack.back();
        m_Stack.pop_back();
        Scan(object);
    }
}

void LivenessState::Scan(MonoObject* object)
{
    MonoClass* klass = mono_object_get_class(object);
    if (mono_class_get_rank(klass) > 0)
        ScanArray(reinterpret_cast<MonoArray*>(object), klass);
    else
        ScanFields(reinterpret_cast<const char*>(object), klass);
}

void LivenessState::ScanArray(MonoArray* array, MonoClass* arrayClass)
{
    MonoClass* element = mono_class_get_element_class(arrayClass);
    const bool valueElements = mono_class_is_valuetype(element);
    if (valueElements && (mono_class_is_enum(element) || !HoldsReferences(element)))
        return;
    const auto size = static_cast<int>(valueElements ? mono_class_array_element_size(element) : sizeof(MonoObject*));
    const std::uintptr_t length = mono_array_length(array);
    for (std::uintptr_t index = 0; index < length && !m_Overflowed; ++index)
    {
        const char* address = mono_array_addr_with_size(array, size, index);
        if (valueElements)
            ScanValue(address, element);
        else
            Mark(ReadReference(address));
        if ((index & (kArrayDrainInterval - 1)) == kArrayDrainInterval - 1)
        {
            ++m_ArrayDrains;
            Drain();
        }
    }
}

void LivenessState::ScanValue(const char* address, MonoClass* valueClass)
{
    // Field offsets count the object header, which a struct held in place does not have.
    ScanFields(address - sizeof(MonoObject), valueClass);
}

void LivenessState::ScanFields(const char* base, MonoClass* klass)
{
    for (MonoClass* current = klass; current != nullptr && !m_Overflowed; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            if (IsStaticOrLiteral(field))
                continue;
            MonoClass* valueClass = nullptr;
            const FieldKind kind = ClassifyType(mono_field_get_type(field), valueClass);
            const char* address = base + mono_field_get_offset(field);
            if (kind == FieldKind::Reference)
                Mark(ReadReference(address));
            else if (kind == FieldKind::Value && HoldsReferences(valueClass))
                ScanValue(address, valueClass);
        }
    }
}

void LivenessState::ScanStaticsOfClass(MonoClass* klass, MonoVTable* vtable)
{
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_LITERAL) != 0)
            continue;
        // Read in place. A thread's own static has no address here and is not walked.
        const auto* address = static_cast<const char*>(GetStaticFieldAddress(vtable, field));
        if (address == nullptr)
            continue;
        MonoClass* valueClass = nullptr;
        const FieldKind kind = ClassifyType(mono_field_get_type(field), valueClass);
        if (kind == FieldKind::Reference)
            Mark(ReadReference(address));
        else if (kind == FieldKind::Value && HoldsReferences(valueClass))
            ScanValue(address, valueClass);
    }
}

void LivenessState::FromStatics()
{
    StopUnlessTheWorldIsStopped("LivenessState::FromStatics");
    BeginWalk();
    const std::size_t count =
        std::min(s_LaidOutClassCount.load(std::memory_order_acquire), kClassChunkSize * kClassChunkCount);
    MonoDomain* domain = mono_domain_get();
    for (std::size_t index = 0; index < count && !m_Overflowed; ++index)
    {
        const ClassChunk* chunk = s_LaidOutClasses[index / kClassChunkSize].load(std::memory_order_acquire);
        MonoVTable* vtable =
            chunk != nullptr ? (*chunk)[index % kClassChunkSize].load(std::memory_order_acquire) : nullptr;
        if (vtable == nullptr)
            continue;
        MonoClass* klass = mono_vtable_class(vtable);
        if (mono_vtable_domain(vtable) != domain || IsOfCoreLibrary(klass))
            continue;
        ScanStaticsOfClass(klass, vtable);
        Drain();
    }
    Report();
}

void LivenessState::FromRoot(MonoObject* root)
{
    StopUnlessTheWorldIsStopped("LivenessState::FromRoot");
    BeginWalk();
    if (root != nullptr)
    {
        // Scanned in place: the root is the caller's, who keeps it.
        Scan(root);
        Drain();
    }
    Report();
}

void LivenessState::Report()
{
    if (m_Overflowed)
        return;
    std::array<MonoObject*, kReportBatch> batch{};
    int count = 0;
    for (std::size_t index = m_FirstIndex; index < m_Found.size(); ++index)
    {
        MonoObject* object = m_Found[index];
        if (!PassesFilter(mono_object_get_class(object)))
            continue;
        batch[count++] = object;
        if (count == kReportBatch)
        {
            m_Callback(batch.data(), count, m_UserData);
            count = 0;
        }
    }
    if (count > 0)
        m_Callback(batch.data(), count, m_UserData);
}
