// Gathers the objects that can be reached through strong references, loading them where needed.
// Main thread only.
#pragma once

#include "Objects/Transfer/GenerateIDFunctor.h"

#include <set>
#include <vector>

class Object;

class IDCollectorFunctor final : public GenerateIDFunctor
{
public:
    // An object that is in `collected` already is not walked again.
    explicit IDCollectorFunctor(std::set<std::int32_t>& collected) : m_Collected(collected) {}

    // For a strong reference, adds its object and all that this strongly references. Changes no ID.
    std::int32_t RemapID(std::int32_t instanceID, TransferMetaFlags metaFlags) override;

private:
    void WalkPendingObjects();

    std::set<std::int32_t>& m_Collected;
    // Objects wait here so that a long chain of references cannot overflow the stack.
    std::vector<std::int32_t> m_Pending;
    bool m_IsWalking = false;
};

// Adds the object itself and everything that it strongly references, directly or not.
void CollectStrongReferences(const Object& object, std::set<std::int32_t>& collected);
