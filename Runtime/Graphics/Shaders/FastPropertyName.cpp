/*
 * Interns property names into ids and turns ids back into text. Init consults the map first, then
 * the built-in tables, and only then hands out the next ordinary number; GetName splits off the
 * class bits and reads either a constant table or the map. The map and its counter live in one
 * lazily created object under a mutex, and Cleanup drops it and advances the generation so that
 * kept names intern again.
 */
#include "Graphics/Shaders/FastPropertyName.h"

#include "Graphics/Shaders/BuiltinShaderParamNames.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace Fenwright
{
namespace
{
struct NameTable
{
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::int32_t, std::less<>> ids;
    std::int32_t nextOrdinary = 0;
};

// Guards g_Names: the loading thread interns the names of the materials it reads while the main thread draws.
std::mutex g_NamesMutex;
std::unique_ptr<NameTable> g_Names;
// Advanced under g_NamesMutex; read without it by kept names.
std::atomic<std::uint32_t> g_Generation{1};

// Under g_NamesMutex.
NameTable& Names()
{
    if (!g_Names)
        g_Names = std::make_unique<NameTable>();
    return *g_Names;
}

std::int32_t BuiltinID(std::uint32_t kind, int index)
{
    return static_cast<std::int32_t>(kind | static_cast<std::uint32_t>(index));
}
} // namespace

std::int32_t FastPropertyName::Init(std::string_view name)
{
    const std::lock_guard lock(g_NamesMutex);
    NameTable& names = Names();
    if (auto found = names.ids.find(name); found != names.ids.end())
        return found->second;

    std::int32_t id;
    // Aliases arrive with their entry's index: velto_CameraPosition gets 0x40000000 | 33 =
    // 0x40000021, and GetName answers _WorldSpaceCameraPos for it.
    if (auto vector = FindBuiltinVector(name))
        id = BuiltinID(kBuiltinVector, *vector);
    else if (auto matrix = FindBuiltinMatrix(name))
        id = BuiltinID(kBuiltinMatrix, *matrix);
    else if (auto texture = FindBuiltinTexture(name))
        id = BuiltinID(kBuiltinTexture, *texture);
    else
        id = names.nextOrdinary++;
    names.ids.emplace(std::string(name), id);
    return id;
}

std::string FastPropertyName::GetName(std::int32_t id)
{
    if (id == kNotInitialised)
        return "<noninit>";
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(id) & ~kClassMask);
    std::span<const std::string_view> table;
    switch (static_cast<std::uint32_t>(id) & kClassMask)
    {
    case kBuiltinVector:
        table = GetBuiltinVectorNames();
        break;
    case kBuiltinMatrix:
        table = GetBuiltinMatrixNames();
        break;
    case kBuiltinTexture:
        table = GetBuiltinTextureNames();
        break;
    // Ordinary ids have both class bits clear, and the map is keyed by name, so the reverse lookup
    // has to walk it.
    default: {
        const std::lock_guard lock(g_NamesMutex);
        for (const auto& [text, entry] : Names().ids)
        {
            if (entry == id)
                return text;
        }
        return "<noninit>";
    }
    }
    return index < table.size() ? std::string(table[index]) : "<noninit>";
}

void FastPropertyName::Cleanup()
{
    const std::lock_guard lock(g_NamesMutex);
    // The counter goes with the map, so ordinary ids start at 0 again.
    g_Names.reset();
    g_Generation.fetch_add(1, std::memory_order_acq_rel);
}

std::uint32_t FastPropertyName::GetGeneration()
{
    return g_Generation.load(std::memory_order_acquire);
}
} // namespace Fenwright
