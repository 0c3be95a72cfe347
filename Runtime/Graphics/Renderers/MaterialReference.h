// A stored reference to a material, kept by instance ID. Renderers and cameras hold materials this way, so that
// they need nothing of the material class to be loaded, copied or remapped.
#pragma once

#include "Objects/InstanceID.h"

struct MaterialReference
{
    InstanceID instanceID = kNoInstanceID;

    bool operator==(const MaterialReference&) const = default;

    static constexpr const char* GetTypeString() { return "PPtr<Material>"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID);
    }
};
