/*
 * Keeps the pairs in a flat array sorted by source ID, so that insertion and lookup both use a
 * binary search.
 */
#include "Objects/Cloning/TempRemapTable.h"

#include <algorithm>

namespace
{
constexpr std::size_t kInitialCapacity = 64;
} // namespace

TempRemapTable::TempRemapTable() : m_Pairs(MemoryLabel::SerializationTemp)
{
    m_Pairs.reserve(kInitialCapacity);
}

void TempRemapTable::Insert(InstanceID source, InstanceID clone)
{
    // Growing comes before the search, because moving the array would invalidate `place`. The
    // capacity doubles, from 64 to 128 and so on.
    if (m_Pairs.size() == m_Pairs.capacity())
        m_Pairs.reserve(2 * m_Pairs.capacity());

    const auto place = std::ranges::lower_bound(m_Pairs, source, {}, &Pair::source);
    if (place == m_Pairs.end() || place->source != source)
        m_Pairs.insert(place, Pair{source, clone});
}

InstanceID TempRemapTable::FindClone(InstanceID source) const
{
    const auto place = std::ranges::lower_bound(m_Pairs, source, {}, &Pair::source);
    return place != m_Pairs.end() && place->source == source ? place->clone : kNoInstanceID;
}

InstanceID RemapFunctorTempRemapTable::RemapID(InstanceID instanceID, TransferMetaFlags)
{
    const InstanceID clone = m_Table.FindClone(instanceID);
    // References to objects outside the cloned set have no entry and pass through unchanged.
    return clone != kNoInstanceID ? clone : instanceID;
}
