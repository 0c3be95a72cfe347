// Carries the names of the user tags and layers in and out of files. The names themselves live
// in the process-wide tables of Tags.h, which reading a TagManager rebuilds. Main thread only.
#pragma once

#include "Objects/Managers/GlobalGameManager.h"

class TagManager final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager)

public:
    using GlobalGameManager::GlobalGameManager;

    // Leaves the built-in tags and layers defined, and no others.
    void ResetDefaults() override;
    bool SkipsDependencyScan() const override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
