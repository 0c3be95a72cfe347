#include "Objects/NamedObject.h"

#include "Objects/Transfer/Transfers.h"

void NamedObject::SetName(std::string_view name)
{
    if (name != GetName())
        m_Name.Assign(name, GetMemoryLabel());
}

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConstantString(transfer, m_Name, "m_Name", GetMemoryLabel());
}

INSTANTIATE_OBJECT_TRANSFER(NamedObject);
