/*
 * Sets up the stack of meta flags for a walk and passes references to the functor.
 */
#include "Objects/Transfer/IDRemapTransfer.h"

namespace
{
constexpr std::size_t kUsualMetaFlagDepth = 4;
}

IDRemapTransfer::IDRemapTransfer(GenerateIDFunctor& functor, TransferFlags flags, bool writeBack)
    : TransferBase(flags), m_Functor(&functor), m_WriteBack(writeBack)
{
    m_MetaFlagStack.reserve(kUsualMetaFlagDepth);
    // This bottom entry gives GetMetaFlags, which reads the top, an answer outside any flagged
    // field.
    m_MetaFlagStack.push_back(kNoMetaFlags);
}

void IDRemapTransfer::TransferPPtr(std::int32_t& instanceID)
{
    // The functor is asked even when nothing is written back, since collecting IDs needs only the
    // call.
    const std::int32_t remapped = m_Functor->RemapID(instanceID, GetMetaFlags());
    if (m_WriteBack)
        instanceID = remapped;
}
