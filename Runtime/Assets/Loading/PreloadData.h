// The first object of a level's shared-assets file: the assets to load before the level itself.
#pragma once

#include "Objects/NamedObject.h"
#include "Objects/PPtr.h"

#include <vector>

class PreloadData final : public NamedObject
{
    DECLARE_OBJECT_CLASS(PreloadData, NamedObject)

public:
    static constexpr std::int32_t kPathID = 1;

    explicit PreloadData(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool SkipsDependencyScan() const override { return true; }

    const std::vector<PPtr<Object>>& GetAssets() const { return m_Assets; }

private:
    std::vector<PPtr<Object>> m_Assets;
};
