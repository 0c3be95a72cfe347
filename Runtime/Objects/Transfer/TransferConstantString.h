// The field of an object's name. It is stored like any string, but reading one takes a memory label.
#pragma once

#include "Core/Text/ConstantString.h"
#include "Core/TransferMetaFlags.h"

#include <string>

template <class TransferFunction>
void TransferConstantString(TransferFunction& transfer, ConstantString& data, const char* name, MemoryLabel label,
                            TransferMetaFlags metaFlags = kNoMetaFlags)
{
    if constexpr (!TransferFunction::IsRemapping())
    {
        std::string text(data.view());
        transfer.Transfer(text, name, metaFlags);
        if constexpr (TransferFunction::IsReading())
            data.Assign(text, label);
    }
}
