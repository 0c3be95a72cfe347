// What an IDRemapTransfer asks about each reference that it meets, null ones included.
#pragma once

#include "Core/TransferMetaFlags.h"

#include <cstdint>

class GenerateIDFunctor
{
public:
    virtual ~GenerateIDFunctor() = default;

    // Answers the instance ID that the reference should hold.
    virtual std::int32_t RemapID(std::int32_t instanceID, TransferMetaFlags metaFlags) = 0;
};
