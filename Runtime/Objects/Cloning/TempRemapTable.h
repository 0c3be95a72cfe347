// Which object is the clone of which, by instance ID, for the length of one clone operation. It lies in temporary
// memory, so it belongs on the stack of the thread that clones.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Objects/Object.h"
#include "Objects/Transfer/GenerateIDFunctor.h"

#include <span>

class TempRemapTable
{
public:
    struct Pair
    {
        InstanceID source;
        InstanceID clone;
    };

    TempRemapTable();

    // A source that is in the table already keeps its clone.
    void Insert(InstanceID source, InstanceID clone);
    // kNoInstanceID for what is not a source.
    InstanceID FindClone(InstanceID source) const;
    // By ascending source.
    std::span<const Pair> GetPairs() const { return {m_Pairs.data(), m_Pairs.size()}; }

private:
    dynamic_array<Pair> m_Pairs;
};

// Turns references to sources into references to their clones and leaves the rest. The table must outlive it.
class RemapFunctorTempRemapTable final : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}

    InstanceID RemapID(InstanceID instanceID, TransferMetaFlags) override;

private:
    const TempRemapTable& m_Table;
};
