/*
 * Stores a package's bytes with the object and keeps a cache of linked data by prototype name,
 * which is built at run time and not transferred. SaveLinkedData fills the cache, and its blocks
 * live until the destructor.
 */
#include "Graphics/Procedural/SubstanceArchive.h"

#include "Core/Log/Log.h"
#include "Core/Memory/MemoryManager.h"
#include "Objects/Transfer/Transfers.h"

#include <cstring>

namespace
{
constexpr std::size_t kLinkedDataAlignment = 32;
} // namespace

SubstanceArchive::SubstanceArchive(MemoryLabel label) : Super(label) {}

SubstanceArchive::~SubstanceArchive()
{
    // The label must match the one SaveLinkedData allocates with.
    for (auto& [name, block] : m_LinkedDataCache)
        MemoryManager::DeallocateLabelled(block, MemoryLabel::Substance);
}

template <class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData");
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(SubstanceArchive);

bool SubstanceArchive::HasLinkedData(const std::string& prototypeName) const
{
    return m_LinkedDataCache.contains(prototypeName);
}

std::uint8_t* SubstanceArchive::GetLinkedData(const std::string& prototypeName) const
{
    auto found = m_LinkedDataCache.find(prototypeName);
    return found == m_LinkedDataCache.end() ? nullptr : found->second;
}

int SubstanceArchive::SaveLinkedData(const std::string& prototypeName, const std::uint8_t* data, std::size_t size)
{
    // An existing block is never overwritten: that would leak it, while pointers from
    // GetLinkedData may still be in use.
    if (HasLinkedData(prototypeName))
    {
        LogMessage("Trying to save linked substance data to a package that already has it", 0, "", 58, LogMode::Warning,
                   GetInstanceID());
        return 0;
    }
    void* block =
        MemoryManager::AllocateAligned(size, kLinkedDataAlignment, MemoryLabel::Substance, AllocateOptions::MayFail);
    // The allocation may fail, so null is handled before the copy and no empty entry enters the
    // cache.
    if (block == nullptr)
    {
        LogMessage("Could not allocate memory for a Substance package linked data", 0, "", 65, LogMode::Warning,
                   GetInstanceID());
        return 0;
    }
    // The caller keeps its own buffer, since the cache holds a copy.
    std::memcpy(block, data, size);
    m_LinkedDataCache[prototypeName] = static_cast<std::uint8_t*>(block);
    return 1;
}
