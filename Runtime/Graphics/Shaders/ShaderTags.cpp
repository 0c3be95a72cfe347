/*
 * Interns tag texts in a map made on first use, whose size supplies the next id, so ids run 0, 1,
 * 2 without gaps until a cleanup starts them over.
 */
#include "Graphics/Shaders/ShaderTags.h"

#include "Core/Text/Strings.h"

#include <atomic>
#include <memory>

namespace Fenwright
{
namespace
{
// The is_transparent member lets find take a string_view without building a string for it.
struct CaseInsensitiveLess
{
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const { return StrICmp(left, right) < 0; }
};

std::unique_ptr<std::map<std::string, int, CaseInsensitiveLess>> g_Tags;
// Atomic so that kept tags stay data-race free like kept property names; the table itself is the main thread's.
std::atomic<std::uint32_t> g_Generation{1};
} // namespace

int GetShaderTagID(std::string_view text)
{
    if (!g_Tags)
        g_Tags = std::make_unique<std::map<std::string, int, CaseInsensitiveLess>>();
    if (auto found = g_Tags->find(text); found != g_Tags->end())
        return found->second;
    const int id = static_cast<int>(g_Tags->size());
    g_Tags->emplace(std::string(text), id);
    return id;
}

std::string GetShaderTagName(int id)
{
    if (g_Tags)
    {
        // The map is ordered by text, so finding an id means walking it.
        for (const auto& [text, entry] : *g_Tags)
        {
            if (entry == id)
                return text;
        }
    }
    return "<unknown tag>";
}

void CleanupShaderTags()
{
    // After the reset an old id may come to stand for another text; the raised generation tells
    // holders that theirs is stale.
    g_Tags.reset();
    g_Generation.fetch_add(1, std::memory_order_acq_rel);
}

std::uint32_t GetShaderTagGeneration()
{
    return g_Generation.load(std::memory_order_acquire);
}
} // namespace Fenwright
