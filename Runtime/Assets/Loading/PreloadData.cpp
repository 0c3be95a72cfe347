/*
 * Transfers the base class's fields first, then the asset list, in every direction.
 */
#include "Assets/Loading/PreloadData.h"

#include "Objects/Transfer/Transfers.h"

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}

INSTANTIATE_OBJECT_TRANSFER(PreloadData);
