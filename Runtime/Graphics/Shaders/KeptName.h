// A name kept for the life of the process, most often in a function static, with the id it was interned to. An
// interning table hands out ids afresh after its cleanup, so an id taken before one names another text after it:
// the table counts its cleanups in a generation, and a kept name interns its text again when the generation has
// moved since it took its id. A read costs two atomic loads and a compare while the table stands. The text must
// outlive the kept name (a literal). Reads are safe on any thread on which the table itself may be used; a
// cleanup must not run while another thread reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace Fenwright
{
// `Intern` gives the id of a text, interning it on first use; `Generation` the table's count of cleanups, which
// never reads 0.
template <auto Intern, auto Generation>
class KeptName
{
public:
    using ID = decltype(Intern(std::string_view{}));
    static_assert(sizeof(ID) == sizeof(std::uint32_t));

    explicit constexpr KeptName(std::string_view text) : m_Text(text) {}
    KeptName(const KeptName&) = delete;
    KeptName& operator=(const KeptName&) = delete;

    // The id of the text in the table as it stands.
    ID Get() const
    {
        // The generation is read before the id is taken: a cleanup between the two leaves an entry of the older
        // generation, which the next read takes again.
        const std::uint32_t generation = Generation();
        const std::uint64_t kept = m_Kept.load(std::memory_order_acquire);
        if (static_cast<std::uint32_t>(kept >> 32) == generation)
            return static_cast<ID>(static_cast<std::uint32_t>(kept));
        const ID id = Intern(m_Text);
        m_Kept.store(std::uint64_t{generation} << 32 | static_cast<std::uint32_t>(id), std::memory_order_release);
        return id;
    }

private:
    std::string_view m_Text;
    // The generation in the high half, the id in the low half; generation 0 means no id was taken yet.
    mutable std::atomic<std::uint64_t> m_Kept{0};
};
} // namespace Fenwright
