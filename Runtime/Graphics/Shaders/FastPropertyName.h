// The id of a property that a shader reads by name. A name is interned once into a 32-bit id so that
// look-ups at draw time compare integers. The two top bits give the class of the id: an ordinary name,
// or a built-in vector, matrix or texture of the device, addressed by its index in the device's tables.
// The interning table lives for the process until Cleanup; ids taken before a Cleanup mean nothing after it, so
// code that keeps an id for good keeps a KeptPropertyName. Any thread: the loading thread interns the names of the
// materials it reads, so the table is locked.
#pragma once

#include "Graphics/Shaders/KeptName.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Fenwright
{
class FastPropertyName
{
public:
    static constexpr std::int32_t kNotInitialised = -1;
    static constexpr std::uint32_t kClassMask = 0xC0000000u;
    static constexpr std::uint32_t kBuiltinVector = 0x40000000u;
    static constexpr std::uint32_t kBuiltinMatrix = 0x80000000u;
    static constexpr std::uint32_t kBuiltinTexture = 0xC0000000u;

    // The id of `name`, interning it on first use.
    static std::int32_t Init(std::string_view name);
    // The text of `id`; "<noninit>" for -1 and for an ordinary id that no name has.
    static std::string GetName(std::int32_t id);
    // Forgets every name; the next Init hands out ids afresh and the generation moves on.
    static void Cleanup();
    // The count of cleanups so far, starting at 1.
    static std::uint32_t GetGeneration();

    static bool IsBuiltin(std::int32_t id) { return id != kNotInitialised && (id & kClassMask) != 0; }
    static bool IsBuiltinTexture(std::int32_t id)
    {
        return id != kNotInitialised && (static_cast<std::uint32_t>(id) & kClassMask) == kBuiltinTexture;
    }
};

// A property name kept in a static, whose id follows the table across a Cleanup.
using KeptPropertyName = KeptName<&FastPropertyName::Init, &FastPropertyName::GetGeneration>;
} // namespace Fenwright
